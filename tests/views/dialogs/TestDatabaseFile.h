// A database file for tests that check what a dialog's controller wrote:
// created new, or opened again for a fresh kernel to read back.
#pragma once

#include "platform/DatabaseFile.h"

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<DatabaseFile> OpenTestDatabaseFile(const QString& path, bool create)
{
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    auto file = create ? DatabaseFile::Create(path, &status, &error)
                       : DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, false, &status, &error);
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}
