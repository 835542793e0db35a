// What the tool needs to publish like the windows: the program's settings
// (mail server, the columns of to-do pages) and a stand-in for the window the
// mail and upload code reports to, which writes to standard error instead.
#pragma once

#include "exchange/PublishUi.h"
#include "persistence/TMApplicationPropManager.h"

#include <QStringList>

class AppPaths;

// The settings of the windows program of the running edition (Tarvo Solo,
// Desk or Crew each keep their own file); defaults where there is none.
// Raises ECliError (exit code 2) when the file exists but cannot be read.
void LoadProgramSettings(TTMApplicationPropManager& settings);
// The folders of that program (log files of the mail client).
AppPaths ProgramPaths();

class TCliPublishUi : public IPublishUi {
public:
    // Errors and warnings reported so far, for the exit code.
    QStringList Problems;

    void ShowStatus(const QString&) override {}
    void ProcessEvents() override {}
    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& title, const QString& text) override;
};
