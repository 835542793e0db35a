// Effort figures (days) in task CSV files: decimal numbers with the decimal
// separator of the user's locale, as the program shows numbers everywhere.
#pragma once

#include <QString>

namespace CSVNumber {

// The shortest text that reads back to the same value; no group separators.
QString Format(double value);
// Reads a finite number in the user's locale; blanks around it are allowed.
bool Parse(const QString& text, double* value);
// The value of a text, or 0 when it is not a finite number.
double ParseOrZero(const QString& text);

}  // namespace CSVNumber
