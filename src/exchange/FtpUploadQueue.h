// The queue of pages waiting for upload: each entry a local temporary file and
// its name on the server. A failed upload leaves the pages not yet stored in the
// queue, in their order, to go first next time. The session runs on the
// transfer thread; the queue itself, the window it reports to and its signal
// stay on the thread that owns it.
#pragma once

#include "exchange/PublishWorker.h"
#include "transfer/FtpClient.h"

#include <QObject>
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

class TFtpUploadQueue : public QObject {
    Q_OBJECT
public:
    TFtpUploadQueue(IFtpClient& client, IPublishUi& ui, QObject* parent = nullptr);
    // Stops an upload under way; pages still waiting are temporary files
    // nobody else will remove.
    ~TFtpUploadQueue() override;

    void QueueUpload(const QString& localPath, const QString& remoteName);
    // Every page not yet stored, those of an upload under way first.
    const TFTPFileInfoList& Queue() const { return m_queue; }

    // Starts uploading every queued page in order and returns at once; true
    // when an upload started, and Finished follows. Nothing starts for an empty
    // queue or while an upload is under way: pages queued meanwhile go up in a
    // session of their own right after it.
    bool UploadQueued(const TFtpSettings& settings);
    // From UploadQueued's start until Finished.
    bool Busy() const { return m_uploading; }
    // Stops the upload under way; the pages not yet stored stay queued, and no
    // error is shown.
    void Cancel();

signals:
    // The upload is over: true when every page was stored.
    void Finished(bool uploaded);

private:
    void StartSession();
    void PageStored(int index);
    void SessionFinished(TTransferWorker::Outcome outcome, const QString& error);
    void Status(const QString& text);

    IFtpClient& m_client;
    IPublishUi& m_ui;
    TFTPFileInfoList m_queue;
    TFtpSettings m_settings;
    bool m_uploading = false;
    bool m_cancelled = false;
    // Last, so that its session has stopped before anything above goes.
    TTransferWorker m_worker;
};
