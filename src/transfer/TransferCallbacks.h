// What a mail or FTP client may do while it works on the transfer thread.
#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Given to a session on the transfer thread. The reports are handed to the
// thread that started the session; nothing here touches a window or the kernel.
struct TTransferCallbacks {
    // The client's own status text ("Connecting to …").
    std::function<void(const QString&)> Status;
    // The item of the session at this position is done (a mail sent, a page stored).
    std::function<void(int)> ItemDone;
    // Set when the session is to stop; a client looks at it while it waits.
    const std::atomic<bool>* Cancel = nullptr;

    bool Cancelled() const { return Cancel && Cancel->load(); }
};
