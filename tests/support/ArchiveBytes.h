// Archive records in memory: what a writer produces, and a reader over bytes.
#pragma once

#include "base/Arch.h"

#include <QBuffer>
#include <QByteArray>

#include <functional>

namespace testing_support {

// The bytes a writer puts through an archive in write mode.
inline QByteArray Written(const std::function<void(TTMArch&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TTMArch arch(&buffer);
    arch.SetMode(TTMArch::Writing);
    write(arch);
    return buffer.data();
}

// An archive in read mode over a copy of some bytes.
struct ArchiveReader {
    explicit ArchiveReader(const QByteArray& bytes, qint32 version = -1)
        : data(bytes)
        , buffer(&data)
        , arch(&buffer)
    {
        buffer.open(QIODevice::ReadOnly);
        arch.SetVersion(version);
    }
    bool AtEnd() const { return buffer.atEnd(); }
    qint64 Left() const { return buffer.size() - buffer.pos(); }

    QByteArray data;
    QBuffer buffer;
    TTMArch arch;
};

}  // namespace testing_support
