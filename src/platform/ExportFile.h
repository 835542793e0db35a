// The file an export writes: a CSV file, an XML data file, a to-do page. A
// regular file, or a name not taken yet, is replaced the way the database is
// saved (SafeFileWriter), so a failed export leaves an earlier file as it was.
// A pipe, a device or standard output ("-") cannot be replaced and is written
// into. An export never lands on a database: a file that is a database open in
// this process, or that another program holds locked for writing, is refused.
#pragma once

#include "platform/DescriptorWriter.h"

#include <QString>

#include <memory>

class SafeFileWriter;

class ExportFile {
public:
    // The name that stands for standard output.
    static const QString& StandardOutput();

    explicit ExportFile(const QString& path);
    // Drops what was not committed.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool Open();
    // Where the contents go; valid after Open.
    QIODevice* Device() { return m_device; }
    // Puts every byte in place.
    bool Commit();
    // Why Open, a write to Device() or Commit failed.
    QString ErrorString() const;

private:
    bool WriteInto(int fd);
    bool Replace();
    bool Fail(const QString& why);

    QString m_path;
    std::unique_ptr<SafeFileWriter> m_replacement;
    int m_fd = -1;   // a pipe, a device or standard output, written into
    DescriptorWriter m_direct;
    QIODevice* m_device = nullptr;
    QString m_error;
};
