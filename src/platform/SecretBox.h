// Keeps stored passwords out of the clear: a secret is sealed under a per-user
// random key and stored as a fixed prefix followed by Base64. The key lives in a
// key file readable by its owner only (mode 0600), made on first use.
#pragma once

#include "base/KernelErrors.h"

#include <QByteArray>
#include <QString>

#include <optional>

// No key could be read or made; the text says which file and why, never a secret.
class ESecretError : public EWriteError {
public:
    using EWriteError::EWriteError;
};

class SecretBox {
public:
    explicit SecretBox(const QString& keyFile);
    ~SecretBox();
    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    static QString Prefix();

    // The text to store. An empty secret is stored empty: there is nothing to
    // hide, and no key is made for it. Raises ESecretError when no key can be had.
    QString Protect(const QString& secret);
    // The secret behind a stored text. A text that does not open under the key
    // (a password typed into the file by hand, or one sealed under another key)
    // is taken as the password itself.
    QString Unprotect(const QString& stored);
    // Whether the text opens under the key.
    bool IsProtected(const QString& stored);

private:
    std::optional<QString> Open(const QString& stored);
    bool LoadKey();
    void MakeKey();

    QString m_keyFile;
    QByteArray m_key;  // empty until read or made
};
