#include "exchange/CSVNumber.h"

#include "base/DateTexts.h"

#include <QLocale>

#include <cmath>

namespace CSVNumber {

namespace {

QLocale NumberLocale()
{
    QLocale locale = DateTexts::Locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

QString Format(double value)
{
    return NumberLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

bool Parse(const QString& text, double* value)
{
    bool ok = false;
    const double read = NumberLocale().toDouble(text.trimmed(), &ok);
    // Infinities and NaN would poison every sum and duration text built on them.
    if (!ok || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

double ParseOrZero(const QString& text)
{
    double value = 0.0;
    return Parse(text, &value) ? value : 0.0;
}

}  // namespace CSVNumber
