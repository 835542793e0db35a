#include "exchange/FtpUploadQueue.h"

#include "exchange/PublishUi.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

namespace {

// One page of a session as the transfer thread gets it: its bytes, or why the
// local file could not be read (the session ends there, as if storing it had
// failed).
struct TOutgoingPage {
    QString RemoteName;
    QByteArray Content;
    QString Error;
};

TOutgoingPage ReadPage(const TFTPFileInfo& info)
{
    TOutgoingPage page{info.RemoteName, {}, {}};
    QFile file(info.LocalPath);
    if (file.open(QIODevice::ReadOnly)) {
        page.Content = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return page;
    }
    page.Content.clear();
    page.Error = QCoreApplication::translate("TFtpUploadQueue", "Cannot read \"%1\": %2").arg(info.LocalPath, file.errorString());
    return page;
}

}  // namespace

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

TFtpUploadQueue::TFtpUploadQueue(IFtpClient& client, IPublishUi& ui, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_ui(ui)
{
    connect(&m_worker, &TTransferWorker::Status, this, &TFtpUploadQueue::Status);
    connect(&m_worker, &TTransferWorker::ItemDone, this, &TFtpUploadQueue::PageStored);
    connect(&m_worker, &TTransferWorker::Finished, this, &TFtpUploadQueue::SessionFinished);
}

TFtpUploadQueue::~TFtpUploadQueue()
{
    // The session works on bytes read beforehand; it reads no file.
    for (int i = 0; i < m_queue.Count(); ++i)
        QFile::remove(m_queue.Item(i).LocalPath);
}

void TFtpUploadQueue::QueueUpload(const QString& localPath, const QString& remoteName)
{
    m_queue.Add(localPath, remoteName);
}

bool TFtpUploadQueue::UploadQueued(const TFtpSettings& settings)
{
    if (m_queue.Count() == 0 || m_uploading)
        return false;
    m_settings = settings;
    m_uploading = true;
    m_cancelled = false;
    StartSession();
    return true;
}

void TFtpUploadQueue::Cancel()
{
    if (!m_uploading)
        return;
    m_cancelled = true;
    m_worker.Cancel();
}

void TFtpUploadQueue::StartSession()
{
    m_ui.ShowStatus(QCoreApplication::translate("TFtpUploadQueue", "Putting data to ftp..."));
    // Read here, so that the transfer thread touches no file.
    std::vector<TOutgoingPage> pages;
    pages.reserve(static_cast<size_t>(m_queue.Count()));
    for (int i = 0; i < m_queue.Count(); ++i)
        pages.push_back(ReadPage(m_queue.Item(i)));
    // One login for all the pages, in order.
    m_worker.Start([client = &m_client, settings = m_settings, pages = std::move(pages)](
                       const TTransferCallbacks& callbacks) {
        RunClientSession(*client, settings, pages, callbacks, [](IFtpClient& ftp, const TOutgoingPage& page) {
            ftp.Upload(page.Content, page.RemoteName);
        });
    });
}

void TFtpUploadQueue::PageStored(int)
{
    // Pages are stored in queue order and new ones only join at the end, so
    // the page just stored is the first one.
    if (m_queue.Count() == 0)
        return;
    QFile::remove(m_queue.Item(0).LocalPath);
    m_queue.Delete(0);
}

void TFtpUploadQueue::SessionFinished(TTransferWorker::Outcome outcome, const QString& error)
{
    m_ui.ShowStatus(QString());
    if (outcome == TTransferWorker::Outcome::Failed) {
        m_ui.Error(QCoreApplication::translate("TFtpUploadQueue", "Error"), error);
        m_ui.ShowStatus(QString());
    }
    const bool uploaded = outcome == TTransferWorker::Outcome::Done;
    if (uploaded && !m_cancelled && m_queue.Count() > 0) {
        StartSession();
        return;
    }
    m_uploading = false;
    emit Finished(uploaded && !m_cancelled && m_queue.Count() == 0);
}

void TFtpUploadQueue::Status(const QString& text)
{
    m_ui.ShowStatus(QStringLiteral("FTP: ") + text);
}
