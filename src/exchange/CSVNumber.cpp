#include "exchange/CSVNumber.h"

#include "kernel/DateTexts.h"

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

double ParseOrZero(const QString& text)
{
    bool ok = false;
    const double value = NumberLocale().toDouble(text.trimmed(), &ok);
    // Infinities and NaN would poison every sum and duration text built on them.
    return ok && std::isfinite(value) ? value : 0.0;
}

}  // namespace CSVNumber
