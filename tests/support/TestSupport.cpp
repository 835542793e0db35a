/*
 * Gives the test programs their shared starting instant and turns bytes into hex text and back for
 * comparisons.
 */
#include "support/TestSupport.h"

namespace testing_support {

// 10:30 on 15 May 2024, a Wednesday; expected texts such as the mail Date header are spelled from
// it.
TDateTime DefaultNow()
{
    return Dt(2024, 5, 15, 10, 30, 0);
}

QByteArray Hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QString ToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

}  // namespace testing_support
