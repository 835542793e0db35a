// What publishing asks of the window it runs under: message boxes, the status
// bar, and a turn of the event loop while the network keeps it waiting.
#pragma once

#include <QString>

#include <functional>

class IPublishUi {
public:
    virtual ~IPublishUi() = default;
    // The status bar text; an empty text clears it.
    virtual void ShowStatus(const QString& text) = 0;
    // Lets pending window messages run, so the window stays responsive.
    virtual void ProcessEvents() = 0;
    virtual void Information(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& title, const QString& text) = 0;
};

// What a mail or FTP client reports while it works.
struct TTransferCallbacks {
    // The client's own status text ("Connecting to …").
    std::function<void(const QString&)> Status;
    // Called at least every 50 ms while the client waits for the network.
    std::function<void()> Idle;
};
