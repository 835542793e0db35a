/*
 * Wraps bytes as MIME data for the system clipboard and reads them back, fetching the clipboard
 * afresh on every call and keeping no state.
 */
#include "shell/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TDesktopClipboard::SetData(const QString& format, const QByteArray& bytes)
{
    // The clipboard takes ownership in setMimeData, so nothing is deleted here.
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TDesktopClipboard::HasFormat(const QString& format) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(format);
}

QByteArray TDesktopClipboard::Data(const QString& format) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(format) : QByteArray();
}
