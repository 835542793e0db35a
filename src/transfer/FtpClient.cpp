#include "transfer/FtpClient.h"

QString FtpProxyType::Name(qint32 type)
{
    switch (type) {
    case Open:
        return QStringLiteral("Open");
    case Site:
        return QStringLiteral("Site");
    case Transparent:
        return QStringLiteral("Transparent");
    case UserPass:
        return QStringLiteral("User/Pass");
    case UserSite:
        return QStringLiteral("User/Site");
    default:
        return type <= 1 ? QStringLiteral("HTTP Proxy With FTP") : QStringLiteral("unknown (%1)").arg(type);
    }
}
