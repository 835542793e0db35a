// The queue of pages waiting for upload: each entry a local temporary file and
// its name on the server. A failed upload leaves the pages not yet stored in the
// queue, in their order, to go first next time.
#pragma once

#include "exchange/FtpClient.h"

#include <QString>

#include <deque>
#include <memory>

class IPublishUi;

struct TFTPFileInfo {
    QString LocalPath;   // a temporary file, removed once uploaded
    QString RemoteName;  // the file name on the server
};

// Owns its records: removing one frees it.
class TFTPFileInfoList {
public:
    void Add(const QString& localPath, const QString& remoteName);
    int Count() const { return static_cast<int>(m_items.size()); }
    const TFTPFileInfo& Item(int index) const { return *m_items.at(static_cast<size_t>(index)); }
    void Delete(int index);
    bool Contains(const QString& localPath) const;

private:
    std::deque<std::unique_ptr<TFTPFileInfo>> m_items;
};

class TFtpUploadQueue {
public:
    TFtpUploadQueue(IFtpClient& client, IPublishUi& ui);
    // Pages still waiting are temporary files nobody else will remove.
    ~TFtpUploadQueue();
    TFtpUploadQueue(const TFtpUploadQueue&) = delete;
    TFtpUploadQueue& operator=(const TFtpUploadQueue&) = delete;

    void QueueUpload(const QString& localPath, const QString& remoteName);
    const TFTPFileInfoList& Queue() const { return m_queue; }

    // Uploads every queued page in order; true when the queue is empty at the
    // end. Does nothing while an upload is under way: pages queued meanwhile go
    // out with it.
    bool UploadQueued(const TFtpSettings& settings);

private:
    void Status(const QString& text);

    IFtpClient& m_client;
    IPublishUi& m_ui;
    TFTPFileInfoList m_queue;
    bool m_uploading = false;
};
