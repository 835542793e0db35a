// Loading a large database creates a few million small objects; with the heap
// of the allocator on huge pages that takes about half the time (fewer page
// faults and address-translation misses). The C library turns this on only
// through its start-up settings, so the tool starts itself once more with
// them when the database named on its command line is large.
#pragma once

// Returns only when the program goes on as it is: when the settings are in
// place already, the database is small or missing, or starting anew failed.
void RestartWithHugePagesForLargeDatabase(int argc, char** argv);
