// The kernel's failures. Load and save catch them at the boundary where the
// program reports them ("Error while reading file."); nothing else should.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

class EKernelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes that cannot be read as the format says: too few of them, a length
// that points beyond the data, a value outside what the format allows.
class EReadError : public EKernelError {
public:
    using EKernelError::EKernelError;
};

// The stream did not take all the bytes (a full disk, a closed device).
class EWriteError : public EKernelError {
public:
    using EKernelError::EKernelError;
};

// An arithmetic value outside the range a computation can handle.
class ERangeError : public EKernelError {
public:
    using EKernelError::EKernelError;
};

// A position outside a list.
class EListIndexError : public EKernelError {
public:
    using EKernelError::EKernelError;
};

// A mail or upload that failed: its text is what the user is shown.
class EPublishError : public EKernelError {
public:
    explicit EPublishError(const QString& message)
        : EKernelError(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};
