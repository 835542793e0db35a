/*
 * Hashes passwords with libsodium and checks typed text against what is stored. Check lets
 * IsLegacyText choose between plain comparison and hash verification. Create and Check must turn
 * the password into the same UTF-8 bytes, or a correct one would not match.
 */
#include "persistence/PasswordVerifier.h"

#include "base/KernelErrors.h"

#include <sodium.h>

#include <QCoreApplication>

namespace PasswordVerifier {

namespace {

void InitSodium()
{
    // Repeated calls are harmless: sodium_init returns 1 once the library is running.
    if (sodium_init() < 0)
        throw EKernelError(QCoreApplication::translate("PasswordVerifier", "the cryptography library could not start").toStdString());
}

}  // namespace

bool IsLegacyText(const QString& stored)
{
    return stored.size() < 16 || !stored.startsWith(QLatin1String("$argon2id$"));
}

QString Create(const QString& password)
{
    InitSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The limits become part of the resulting text, and verification takes them from there, so
    // changing them leaves existing verifiers usable.
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw EKernelError(QCoreApplication::translate("PasswordVerifier", "not enough memory to protect the password").toStdString());
    return QString::fromLatin1(out);
}

bool Check(const QString& stored, const QString& typed)
{
    if (IsLegacyText(stored))
        return stored == typed;
    InitSodium();
    const QByteArray verifier = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(verifier.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace PasswordVerifier
