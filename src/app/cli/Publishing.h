// What the tool needs to publish like the windows: the program's settings
// (mail server, the columns of to-do pages), a stand-in for the window the
// mail and upload code reports to, which writes to standard error instead, and
// the wait for the transfers, which run on threads of their own.
#pragma once

#include "exchange/PublishUi.h"
#include "persistence/TMApplicationPropManager.h"

#include <QStringList>

class AppPaths;
class TPublisher;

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
    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& title, const QString& text) override;
};

// Returns once every transfer the publisher started is over, with its reports
// delivered to the publisher's window stand-in. The tool has no window loop, so
// it turns one here while it waits (the core never does).
void WaitForTransfers(TPublisher& publisher);
