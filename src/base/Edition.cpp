/*
 * Keeps the running edition in one atomic byte that starts as Desk. The title and the three
 * edition questions each read it afresh, so their answers follow the last code set.
 */
#include "base/Edition.h"

#include <atomic>

namespace {
// Read by transfer threads too.
std::atomic<quint8> g_edition{Edition::Desk};
}

quint8 EditionCode()
{
    return g_edition;
}

void SetEditionCode(quint8 code)
{
    g_edition = code;
}

QString EditionTitle()
{
    switch (g_edition) {
    case Edition::Solo:
        return QStringLiteral("Tarvo Solo");
    case Edition::Crew:
        return QStringLiteral("Tarvo Crew");
    default:
        return QStringLiteral("Tarvo Desk");
    }
}

bool IsSingleUserEdition()
{
    return g_edition == Edition::Solo;
}

bool IsFullEdition()
{
    return g_edition == Edition::Desk;
}

bool IsTeamEdition()
{
    return g_edition == Edition::Crew;
}
