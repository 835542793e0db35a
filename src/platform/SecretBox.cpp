/*
 * Seals short texts with libsodium's secretbox and opens them again, using one key kept in a file.
 * Protect loads the key, making it first if there is none, and encodes nonce, MAC and ciphertext
 * as Base64 behind the prefix; Open undoes this, and Unprotect and IsProtected are built on its
 * answer. Only Protect makes a key, so reading a stored text leaves a missing key file missing.
 * The key stays in m_key after the first successful load and is wiped by the destructor.
 */
#include "platform/SecretBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacSize = crypto_secretbox_MACBYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

void EnsureSodium()
{
    // sodium_init returns 1 when the library was already started, so only a negative value is a
    // failure. The static runs it once; after a failure each later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw ESecretError(QCoreApplication::translate("SecretBox", "the cryptography library could not start").toStdString());
}

[[noreturn]] void Fail(const QString& keyFile, const QString& why)
{
    throw ESecretError(QCoreApplication::translate("SecretBox", "Cannot use the key file \"%1\": %2").arg(keyFile, why).toStdString());
}

// Call it before anything else that may change errno.
QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A single write may take only part of the data, so the loop goes on from where it stopped; a
// signal's EINTR is retried.
bool WriteAll(int fd, const unsigned char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, static_cast<size_t>(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

bool ReadAll(int fd, unsigned char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file before size bytes is a failure too, as when the file shrinks after its size
        // was checked.
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

// The key bytes of a file that is a regular file of exactly the key's size.
// A key file that others may read is made owner-only on the way.
QByteArray ReadKeyFile(const QString& path)
{
    // An empty result stands for every failure: no file, wrong type or size, or a short read. The
    // caller cannot tell them apart.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray key;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kKeySize) {
        if (st.st_mode & (S_IRWXG | S_IRWXO))
            (void)::fchmod(fd, S_IRUSR | S_IWUSR);
        key.resize(kKeySize);
        if (!ReadAll(fd, reinterpret_cast<unsigned char*>(key.data()), kKeySize)) {
            // Part of a key may have been read already; it is wiped before the buffer is let go.
            sodium_memzero(key.data(), static_cast<size_t>(key.size()));
            key.clear();
        }
    }
    ::close(fd);
    return key;
}

}  // namespace

SecretBox::SecretBox(const QString& keyFile)
    : m_keyFile(keyFile)
{
}

SecretBox::~SecretBox()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), static_cast<size_t>(m_key.size()));
}

QString SecretBox::Prefix()
{
    return QStringLiteral("tarvo-secret:1:");
}

// A failed load leaves m_key empty, so the next call reads the file again. That lets Protect call
// this a second time after MakeKey.
bool SecretBox::LoadKey()
{
    if (!m_key.isEmpty())
        return true;
    EnsureSodium();
    m_key = ReadKeyFile(m_keyFile);
    return !m_key.isEmpty();
}

// Leaves m_key alone: the caller must load the key from the file afterwards. It also relies on
// LoadKey having run first, since that starts libsodium before the random bytes are drawn.
void SecretBox::MakeKey()
{
    const QFileInfo info(m_keyFile);
    if (!QDir().mkpath(info.absolutePath()))
        Fail(m_keyFile, QCoreApplication::translate("SecretBox", "its folder cannot be created"));

    // Written in full under a temporary name and then linked into place, so that
    // another copy of the program never reads half a key, and a key that another
    // copy made first is kept rather than replaced.
    QByteArray temp = QFile::encodeName(m_keyFile + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        Fail(m_keyFile, ErrnoText());
    unsigned char key[kKeySize];
    randombytes_buf(key, sizeof key);
    // Synced before the link below, so that the final name is not given to contents still on their
    // way to disk.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key, kKeySize) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    // Taken now because close and unlink may overwrite errno.
    const QString writeError = ErrnoText();
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        Fail(m_keyFile, writeError);
    }
    const QByteArray target = QFile::encodeName(m_keyFile);
    // link does not replace an existing name, so EEXIST means another copy's key is there and
    // counts as success.
    if (::link(temp.constData(), target.constData()) != 0 && errno != EEXIST) {
        // File systems without hard links: a rename, unless a key appeared meanwhile.
        if (!QFileInfo::exists(m_keyFile) && ::rename(temp.constData(), target.constData()) != 0) {
            const QString why = ErrnoText();
            ::unlink(temp.constData());
            Fail(m_keyFile, why);
        }
    }
    ::unlink(temp.constData());
}

QString SecretBox::Protect(const QString& secret)
{
    if (secret.isEmpty())
        return QString();
    if (!LoadKey()) {
        // A file that exists but did not load is left untouched, for replacing it would make every
        // text sealed under its key unreadable.
        if (QFileInfo::exists(m_keyFile))
            Fail(m_keyFile, QCoreApplication::translate("SecretBox", "it is not a key of this program or cannot be read; remove it "
                                                               "to have a new key made (passwords must then be typed again)"));
        MakeKey();
        // Read back rather than kept from MakeKey, because the file may hold the key another copy
        // made first.
        if (!LoadKey())
            Fail(m_keyFile, QCoreApplication::translate("SecretBox", "the new key cannot be read back"));
    }

    QByteArray plain = secret.toUtf8();
    // Layout: nonce, MAC, ciphertext. An 8-byte password takes 24 + 16 + 8 = 48 bytes, which
    // become 64 Base64 characters.
    QByteArray sealed(kNonceSize + kMacSize + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh nonce for each call, as secretbox must not use one twice under the same key; the
    // same secret therefore gives a different text each time.
    randombytes_buf(nonce, kNonceSize);
    crypto_secretbox_easy(nonce + kNonceSize, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(m_key.constData()));
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));

    // The length includes the closing NUL (65 for those 48 bytes), at which fromLatin1 below
    // stops.
    QByteArray text(static_cast<qsizetype>(sodium_base64_ENCODED_LEN(sealed.size(), kBase64)), Qt::Uninitialized);
    sodium_bin2base64(text.data(), static_cast<size_t>(text.size()),
                      reinterpret_cast<const unsigned char*>(sealed.constData()),
                      static_cast<size_t>(sealed.size()), kBase64);
    return Prefix() + QString::fromLatin1(text.constData());
}

std::optional<QString> SecretBox::Open(const QString& stored)
{
    if (!stored.startsWith(Prefix()))
        return std::nullopt;
    const QByteArray text = stored.mid(Prefix().size()).toLatin1();
    // Base64 decodes to fewer bytes than it has characters, so the text's own length is room
    // enough.
    QByteArray sealed(text.size(), Qt::Uninitialized);
    size_t sealedSize = 0;
    const char* end = nullptr;
    // With an end pointer given, decoding stops at the first foreign character without an error,
    // so the end is compared as well. The minimum of 40 bytes keeps the size subtractions below
    // from going under zero.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(sealed.data()), static_cast<size_t>(sealed.size()),
                          text.constData(), static_cast<size_t>(text.size()), nullptr, &sealedSize, &end, kBase64)
            != 0
        || end != text.constData() + text.size() || sealedSize < size_t(kNonceSize + kMacSize))
        return std::nullopt;
    if (!LoadKey())
        return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const size_t cipherSize = sealedSize - kNonceSize;
    QByteArray plain(static_cast<qsizetype>(cipherSize - kMacSize), Qt::Uninitialized);
    // The MAC is checked first: another key or a changed byte makes this fail instead of giving
    // garbled text.
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + kNonceSize,
                                                  cipherSize, nonce,
                                                  reinterpret_cast<const unsigned char*>(m_key.constData()));
    if (opened != 0)
        return std::nullopt;
    const QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return secret;
}

QString SecretBox::Unprotect(const QString& stored)
{
    // When the key file is missing, a sealed text comes back whole, prefix included.
    return Open(stored).value_or(stored);
}

bool SecretBox::IsProtected(const QString& stored)
{
    // Does a full decryption, so the prefix alone is not enough for true.
    return Open(stored).has_value();
}
