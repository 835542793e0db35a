/*
 * Holds a database in memory as two byte arrays: readers see the committed one while a save fills
 * the other, which replaces it only on commit.
 */
#include "base/DatabaseStream.h"

TMemoryDatabaseStream::TMemoryDatabaseStream(const QByteArray& contents)
    : m_contents(contents)
{
    m_reader.setBuffer(&m_contents);
    m_reader.open(QIODevice::ReadOnly);
}

QIODevice* TMemoryDatabaseStream::Device()
{
    return &m_reader;
}

QIODevice* TMemoryDatabaseStream::BeginWrite()
{
    m_writer.close();
    m_pending.clear();
    m_writer.setBuffer(&m_pending);
    m_writer.open(QIODevice::WriteOnly);
    return &m_writer;
}

void TMemoryDatabaseStream::CommitWrite()
{
    m_writer.close();
    // QBuffer refuses setBuffer while open, so the reader closes before it is attached again.
    m_reader.close();
    m_contents = m_pending;
    m_pending.clear();
    m_reader.setBuffer(&m_contents);
    m_reader.open(QIODevice::ReadOnly);
}

void TMemoryDatabaseStream::AbortWrite()
{
    m_writer.close();
    m_pending.clear();
}
