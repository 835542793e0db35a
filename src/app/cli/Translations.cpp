/*
 * Loads the catalogue matching a locale from the program's resources and installs it.
 */
#include "cli/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Where the build puts the compiled catalogues (tarvo_<language>.qm).
const char* const kCatalogueFolder = ":/i18n";
const char* const kCatalogueName = "tarvo";
const char* const kNameSeparator = "_";

}  // namespace

bool InstallTranslations(const QLocale& locale)
{
    // The application object must already exist, as it owns the translator; one that fails is
    // deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QLatin1String(kCatalogueName), QLatin1String(kNameSeparator),
                         QLatin1String(kCatalogueFolder))
        && QCoreApplication::installTranslator(translator)) {
        return true;
    }
    delete translator;
    return false;
}
