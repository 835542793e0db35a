/*
 * Turns cell values and summary results into display text. The column's display kind is looked at
 * first and can settle the text alone; otherwise the value's own type decides, with dates and
 * numbers written in the given locale. Summary text takes the same path through GridValueText,
 * using a copy of the column whose kind may be replaced, and then puts a label before the result.
 * Nothing is stored between calls.
 */
#include "views/grid/GridValueText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextDocumentFragment>

#include <cmath>

namespace {

constexpr double AverageScale = 100;  // averages to two decimals

// Cuts at the first newline and trims afterwards, so a carriage return left before the newline
// goes too. Text that begins with a newline gives an empty result.
QString FirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

QString NumberText(const QVariant& value, const QLocale& locale)
{
    const int type = value.metaType().id();
    // The shortest form that still reads back as the same number, without an exponent: 0.1 shows
    // as 0.1 and 2.50 as 2.5.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (IsNumericType(type))
        return locale.toString(value.toLongLong());
    return value.toString();
}

}  // namespace

QString GridValueText(const GridColumn& column, const QVariant& value, const QLocale& locale)
{
    // Must come before the conversions below: a Null in a progress bar column would otherwise read
    // as 0%.
    if (value.isNull())
        return {};
    const int type = value.metaType().id();
    switch (column.kind) {
    case GridDisplayKind::CheckBox:
        return {};
    case GridDisplayKind::ProgressBar:
        // Only %1 is a placeholder; the percent sign after it stays, so 42 becomes 42%.
        return QCoreApplication::translate("TableGrid", "%1%").arg(locale.toString(value.toInt()));
    case GridDisplayKind::Memo:
        return FirstLine(value.toString());
    case GridDisplayKind::RichText:
        // The markup is converted before the cut, so the first line is that of the rendered text
        // and not of the HTML source.
        return FirstLine(QTextDocumentFragment::fromHtml(value.toString()).toPlainText());
    default:
        break;
    }
    if (type == QMetaType::QDateTime)
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    if (type == QMetaType::QDate)
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    if (IsNumericType(type))
        return NumberText(value, locale);
    return value.toString();
}

// Keeps the line breaks, unlike GridValueText, and converts other kinds without the locale.
QString GridPlainText(const GridColumn& column, const QVariant& value)
{
    if (column.kind == GridDisplayKind::RichText)
        return QTextDocumentFragment::fromHtml(value.toString()).toPlainText().trimmed();
    return value.toString().trimmed();
}

QString GridSummaryText(const GridColumn& column, GridSummaryKind kind, const QVariant& value, const QLocale& locale)
{
    if (kind == GridSummaryKind::None)
        return {};
    // Sums and averages are numbers even over a column shown otherwise.
    GridColumn shown = column;
    QVariant showing = value;
    // A count of 3 over a progress bar column would read 3%, and over a check box column would be
    // empty, if the column's kind were kept. Min and Max are values of the column itself and keep
    // its look.
    if (kind != GridSummaryKind::Min && kind != GridSummaryKind::Max)
        shown.kind = GridDisplayKind::Number;
    if (kind == GridSummaryKind::Average && !value.isNull())
        showing = std::round(value.toDouble() * AverageScale) / AverageScale;
    // A Null result leaves the label with nothing after it.
    const QString text = showing.isNull() ? QString() : GridValueText(shown, showing, locale);
    switch (kind) {
    case GridSummaryKind::Sum:
        return QCoreApplication::translate("TableGrid", "Sum: %1").arg(text);
    case GridSummaryKind::Min:
        return QCoreApplication::translate("TableGrid", "Min: %1").arg(text);
    case GridSummaryKind::Max:
        return QCoreApplication::translate("TableGrid", "Max: %1").arg(text);
    case GridSummaryKind::Count:
        return QCoreApplication::translate("TableGrid", "Count: %1").arg(text);
    case GridSummaryKind::Average:
        return QCoreApplication::translate("TableGrid", "Avg: %1").arg(text);
    default:
        return {};
    }
}

QString GridSummaryKindCaption(GridSummaryKind kind)
{
    switch (kind) {
    case GridSummaryKind::Sum:
        return QCoreApplication::translate("TableGrid", "Sum");
    case GridSummaryKind::Min:
        return QCoreApplication::translate("TableGrid", "Min");
    case GridSummaryKind::Max:
        return QCoreApplication::translate("TableGrid", "Max");
    case GridSummaryKind::Count:
        return QCoreApplication::translate("TableGrid", "Count");
    case GridSummaryKind::Average:
        return QCoreApplication::translate("TableGrid", "Average");
    case GridSummaryKind::None:
        return QCoreApplication::translate("TableGrid", "None");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added without a caption.
    return {};
}
