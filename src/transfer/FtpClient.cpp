/*
 * Turns a stored proxy type number into the translated name that an error text can show.
 */
#include "transfer/FtpClient.h"

#include <QCoreApplication>

QString FtpProxyType::Name(qint32 type)
{
    switch (type) {
    case Open:
        return QCoreApplication::translate("TFtpClient", "Open");
    case Site:
        return QCoreApplication::translate("TFtpClient", "Site");
    case Transparent:
        return QCoreApplication::translate("TFtpClient", "Transparent");
    case UserPass:
        return QCoreApplication::translate("TFtpClient", "User/Pass");
    case UserSite:
        return QCoreApplication::translate("TFtpClient", "User/Site");
    default:
        // Numbers up to 1, negative ones included, mean the HTTP proxy; 9 gives "unknown (9)".
        return type <= 1 ? QCoreApplication::translate("TFtpClient", "HTTP Proxy With FTP") : QCoreApplication::translate("TFtpClient", "unknown (%1)").arg(type);
    }
}
