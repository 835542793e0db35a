/*
 * Ties the command line to the settings and the publishing code of the program. Settings are
 * loaded from the folders of the running edition, messages go to standard error, and warnings and
 * errors are collected as well. WaitForTransfers runs an event loop until the publisher is idle.
 */
#include "cli/Publishing.h"

#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "exchange/Publisher.h"
#include "platform/AppPaths.h"

#include <QEventLoop>

#include <cstdio>

namespace {

QString ProgramName()
{
    // The name decides which folders AppPaths yields; an edition other than Solo or Crew uses the
    // Desk name.
    switch (EditionCode()) {
    case Edition::Solo:
        return QStringLiteral("tarvo-solo");
    case Edition::Crew:
        return QStringLiteral("tarvo-crew");
    default:
        return QStringLiteral("tarvo-desk");
    }
}

void PrintLine(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

}  // namespace

AppPaths ProgramPaths()
{
    return AppPaths::ForApplication(ProgramName());
}

void LoadProgramSettings(TTMApplicationPropManager& settings)
{
    settings.SetPaths(ProgramPaths());
    try {
        settings.LoadSettings();
    } catch (const EKernelError& error) {
        throw FileError(QStringLiteral("%1: %2").arg(settings.SettingsFile(), QString::fromStdString(error.what())));
    }
}

void TCliPublishUi::Information(const QString& text)
{
    PrintLine(text);
}

void TCliPublishUi::Warning(const QString& text)
{
    Problems.append(text);
    PrintLine(text);
}

void TCliPublishUi::Error(const QString& title, const QString& text)
{
    const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    Problems.append(line);
    PrintLine(line);
}

void WaitForTransfers(TPublisher& publisher)
{
    // Without this test an idle publisher would leave the loop waiting for a signal that may not
    // come again.
    if (!publisher.Busy())
        return;
    // Idle is emitted from within this loop, so it cannot come before exec().
    QEventLoop loop;
    QObject::connect(&publisher, &TPublisher::Idle, &loop, &QEventLoop::quit);
    loop.exec();
}
