/*
 * Supplies the defaults a data source can override, the common ordering of values, and the gate
 * through which changes are reported. The defaults refuse writes and offer no lookup by id, icon,
 * custom order or sort key. Between the outermost beginFullUpdate and endFullUpdate, single
 * changes are not signalled; the finishing signal stands for them all.
 */
#include "views/grid/GridDataSource.h"

#include <QDateTime>

bool GridDataSource::findsRecordsById() const
{
    return false;
}

int GridDataSource::recordOfId(const QString&) const
{
    return -1;
}

bool GridDataSource::setValue(int, int, const QVariant&)
{
    return false;
}

QIcon GridDataSource::icon(int, int) const
{
    return {};
}

bool GridDataSource::hasCustomCompare(int, bool) const
{
    return false;
}

int GridDataSource::compare(int recordA, int recordB, int columnId, bool) const
{
    return compareValues(value(recordA, columnId), value(recordB, columnId));
}

bool GridDataSource::hasSortKey(int, bool) const
{
    return false;
}

QVariant GridDataSource::sortKey(int, int, bool) const
{
    return {};
}

namespace {

// Needs only operator<, and gives -1, 0 or 1.
template <typename T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsTextType(int type)
{
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

}  // namespace

int GridDataSource::compareValues(const QVariant& a, const QVariant& b)
{
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    // The arguments are swapped to put Null first: with only a Null this is Sign(false, true), so
    // -1; two Nulls give 0.
    if (aNull || bNull)
        return Sign(bNull, aNull);  // Null first
    const int aType = a.metaType().id();
    const int bType = b.metaType().id();
    if (IsTextType(aType) && IsTextType(bType))
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    if (aType == QMetaType::QDateTime && bType == QMetaType::QDateTime)
        return Sign(a.toDateTime(), b.toDateTime());
    if (aType == QMetaType::QDate && bType == QMetaType::QDate)
        return Sign(a.toDate(), b.toDate());
    if (aType == QMetaType::Bool && bType == QMetaType::Bool)
        return Sign(a.toBool(), b.toBool());
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Text is kept out even when it reads as a number, so the text "10" against the number 9 is
    // compared as text below and comes first.
    if (aNumber && bNumber && !IsTextType(aType) && !IsTextType(bType))
        return Sign(x, y);
    // Pairs of times and pairs of unlike types, such as a date with a date and time, also end
    // here.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

void GridDataSource::beginFullUpdate()
{
    if (m_updateDepth++ == 0)
        emit fullUpdateStarting();
}

void GridDataSource::endFullUpdate()
{
    // An end without a begin is ignored, which keeps the depth from going below zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0)
        emit fullUpdateFinished();
}

void GridDataSource::recordChanged(int record)
{
    if (m_updateDepth == 0)
        emit recordValuesChanged(record);
}

void GridDataSource::recordsInserted(int first, int count)
{
    if (m_updateDepth == 0 && count > 0)
        emit recordsWereInserted(first, count);
}

void GridDataSource::recordsRemoved(int first, int count)
{
    if (m_updateDepth == 0 && count > 0)
        emit recordsWereRemoved(first, count);
}
