// The edition the program runs as. Each main() fixes it; everything below asks
// here, so tests can run any edition in one binary.
#pragma once

#include <QString>
#include <QtGlobal>

namespace Edition {
constexpr quint8 Solo = 0;  // single-user
constexpr quint8 Desk = 1;  // full; the default build
constexpr quint8 Crew = 2;  // team
}  // namespace Edition

quint8 EditionCode();
void SetEditionCode(quint8 code);
QString EditionTitle();
bool IsSingleUserEdition();
bool IsFullEdition();
bool IsTeamEdition();
