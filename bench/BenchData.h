// A realistic database of N tasks in 1,000 categories for the benchmarks.
#pragma once

#include "document/TMFacade.h"

#include <memory>

// Builds the database into a fresh kernel: 100 top-level categories of 9
// sub-categories each, tasks spread over them with varied priority, status,
// due dates, notes and a few repeating ones.
std::unique_ptr<TTMFacade> MakeDatabase(int taskCount);
