// A data module on private folders for one test, in the edition the test asks
// for, answering the kernel's questions from a script.
#pragma once

#include "base/Edition.h"
#include "platform/AppPaths.h"
#include "shell/Tdm.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace shelltest {

class TEditionScope {
public:
    explicit TEditionScope(quint8 edition)
        : m_previous(EditionCode())
    {
        SetEditionCode(edition);
    }
    ~TEditionScope() { SetEditionCode(m_previous); }
    TEditionScope(const TEditionScope&) = delete;
    TEditionScope& operator=(const TEditionScope&) = delete;

private:
    quint8 m_previous;
};

// TARVO_HOME points into a folder of this test alone while the fixture lives.
class TShellFixture {
public:
    explicit TShellFixture(quint8 edition = Edition::Desk)
        : m_edition(edition)
        , m_previousHome(qgetenv("TARVO_HOME"))
    {
        qputenv("TARVO_HOME", m_home.path().toLocal8Bit());
        dm = std::make_unique<Tdm>(Paths(), &prompt);
    }
    ~TShellFixture()
    {
        dm.reset();
        qputenv("TARVO_HOME", m_previousHome);
    }
    TShellFixture(const TShellFixture&) = delete;
    TShellFixture& operator=(const TShellFixture&) = delete;

    AppPaths Paths() const { return AppPaths(QCoreApplication::applicationFilePath(), QStringLiteral("tarvo-desk")); }
    QString Home() const { return m_home.path(); }

    TScriptedPrompt prompt;
    std::unique_ptr<Tdm> dm;

private:
    TEditionScope m_edition;
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};

}  // namespace shelltest
