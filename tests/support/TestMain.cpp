// The main() of every test program: a fixed locale, a fixed clock and private
// folders, so that no test depends on the machine or the user running it.
#include "base/DateTexts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#ifdef TARVO_TEST_WIDGETS
#include <QApplication>
#endif
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QString base = home.path();
    for (const char* sub : {"home", "config", "data", "cache", "tarvo"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", (base + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("TARVO_HOME", (base + QStringLiteral("/tarvo")).toLocal8Bit());
    qputenv("TZ", "UTC");

#ifdef TARVO_TEST_WIDGETS
    // Widget tests need the GUI application, on the offscreen platform unless told
    // otherwise: ctest lists the tests before its environment applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DateTexts::SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Clock::Set(testing_support::DefaultNow());

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
