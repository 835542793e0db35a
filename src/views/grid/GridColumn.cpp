/*
 * Sorts value types into two nested sets by listing the accepted ones: every numeric type is also
 * ordered, and an unlisted type such as Bool is in neither.
 */
#include "views/grid/GridColumn.h"

bool IsNumericType(int valueType)
{
    switch (valueType) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool IsOrderedType(int valueType)
{
    return IsNumericType(valueType) || valueType == QMetaType::QDateTime || valueType == QMetaType::QDate
        || valueType == QMetaType::QTime || valueType == QMetaType::QString;
}
