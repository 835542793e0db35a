#include "exchange/FtpUploadQueue.h"

#include "exchange/PublishErrors.h"
#include "exchange/PublishUi.h"

#include <QFile>

void TFTPFileInfoList::Add(const QString& localPath, const QString& remoteName)
{
    auto item = std::make_unique<TFTPFileInfo>();
    item->LocalPath = localPath;
    item->RemoteName = remoteName;
    m_items.push_back(std::move(item));
}

void TFTPFileInfoList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
}

bool TFTPFileInfoList::Contains(const QString& localPath) const
{
    for (const auto& item : m_items) {
        if (item->LocalPath == localPath)
            return true;
    }
    return false;
}

TFtpUploadQueue::TFtpUploadQueue(IFtpClient& client, IPublishUi& ui)
    : m_client(client)
    , m_ui(ui)
{
}

TFtpUploadQueue::~TFtpUploadQueue()
{
    for (int i = 0; i < m_queue.Count(); ++i)
        QFile::remove(m_queue.Item(i).LocalPath);
}

void TFtpUploadQueue::QueueUpload(const QString& localPath, const QString& remoteName)
{
    m_queue.Add(localPath, remoteName);
}

bool TFtpUploadQueue::UploadQueued(const TFtpSettings& settings)
{
    if (m_queue.Count() == 0)
        return true;
    if (m_uploading || m_client.Connected())
        return false;
    m_uploading = true;
    bool uploaded = true;
    m_ui.ShowStatus(QStringLiteral("Putting data to ftp..."));
    try {
        TTransferCallbacks callbacks;
        callbacks.Status = [this](const QString& text) { Status(text); };
        callbacks.Idle = [this] { m_ui.ProcessEvents(); };
        m_client.Connect(settings, callbacks);
        while (m_queue.Count() > 0) {
            const TFTPFileInfo& page = m_queue.Item(0);
            m_client.Upload(page.LocalPath, page.RemoteName);
            QFile::remove(page.LocalPath);
            m_queue.Delete(0);
        }
        m_client.Disconnect();
    } catch (const std::exception& error) {
        uploaded = false;
        if (m_client.Connected())
            m_client.Disconnect();
        m_ui.ShowStatus(QString());
        const EPublishError* own = dynamic_cast<const EPublishError*>(&error);
        m_ui.Error(QStringLiteral("Error"), own ? own->Message() : QString::fromUtf8(error.what()));
    }
    m_ui.ShowStatus(QString());
    m_uploading = false;
    return uploaded;
}

void TFtpUploadQueue::Status(const QString& text)
{
    m_ui.ShowStatus(QStringLiteral("FTP: ") + text);
    m_ui.ProcessEvents();
}
