// What publishing asks of the window it runs under: message boxes and the
// status bar, always on the window's own thread.
#pragma once

#include "transfer/TransferCallbacks.h"

#include <QString>

class IPublishUi {
public:
    virtual ~IPublishUi() = default;
    // The status bar text; an empty text clears it.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& title, const QString& text) = 0;
};
