// The catalogue of the user's language for the texts of the tool and the core.
#pragma once

#include <QLocale>

// Installs on the running application the translation for `locale` that the
// build compiled into the program, if there is one; English, the source
// language, needs none. Returns whether a translation was installed.
bool InstallTranslations(const QLocale& locale = QLocale::system());
