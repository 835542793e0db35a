/*
 * These tests check that SecretBox turns a secret into a prefixed text that only the same key file
 * opens again. Protect() creates the key file when it is first needed, while Unprotect() reads an
 * existing one and returns its input unchanged if the text does not open. The tests therefore seal
 * first and then remove, alter or swap the text or the key file. The key file is the only state
 * that boxes share, so a new box on the same path stands for the next start of the program.
 */
#include "platform/SecretBox.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SecretBoxTest : public ::testing::Test {
protected:
    // The cfg folder does not exist at first, so the box has to create it along with the key.
    QString KeyFile() const { return m_dir.filePath(QStringLiteral("cfg/secret.key")); }

    static QFileDevice::Permissions ModeBits(const QString& path)
    {
        // Qt also reports what the current user may do, in separate flags. Masking them out leaves
        // the nine mode bits, which can be compared exactly.
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        return QFile::permissions(path) & all;
    }

    QTemporaryDir m_dir;
};

const auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

TEST_F(SecretBoxTest, SealedSecretsOpenAgainAndShowNothingOfThemselves)
{
    // Besides short and long texts this covers letters beyond ASCII and a character that takes two
    // UTF-16 units.
    const QString secrets[] = {QStringLiteral("pw#1"), QStringLiteral("correct horse battery staple"),
                               QStringLiteral("\u00fcml\u00e4ut \u65e5\u672c \U0001F600"), QString(300, u'x')};
    SecretBox box(KeyFile());
    for (const QString& s : secrets) {
        const QString stored = box.Protect(s);
        EXPECT_TRUE(stored.startsWith(SecretBox::Prefix()));
        EXPECT_FALSE(stored.contains(s)) << s.toStdString();
        EXPECT_TRUE(box.IsProtected(stored));
        EXPECT_EQ(box.Unprotect(stored), s);
        // A fresh nonce each time: equal secrets do not give equal texts.
        EXPECT_NE(box.Protect(s), stored);
        // Another box on the same key file opens it too (the next start of the program).
        EXPECT_EQ(SecretBox(KeyFile()).Unprotect(stored), s);
    }
}

TEST_F(SecretBoxTest, TheKeyIsMadeOnFirstUseReadableByItsOwnerOnly)
{
    SecretBox box(KeyFile());
    // An empty secret stays empty and needs no key, so no key file appears yet.
    EXPECT_EQ(box.Protect(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(KeyFile()));
    box.Protect(QStringLiteral("x"));
    ASSERT_TRUE(QFileInfo(KeyFile()).isFile());
    EXPECT_EQ(QFileInfo(KeyFile()).size(), 32);
    EXPECT_EQ(ModeBits(KeyFile()), kOwnerOnly);
    // No temporary file is left beside it.
    EXPECT_EQ(QFileInfo(KeyFile()).dir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("secret.key")});
}

TEST_F(SecretBoxTest, TextsThatDoNotOpenAreTakenAsThePasswordItself)
{
    SecretBox box(KeyFile());
    const QString sealed = box.Protect(QStringLiteral("secret"));
    QString tampered = sealed;
    // An A becomes B and anything else becomes A, so the character is certain to change while
    // remaining a Base64 letter.
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == u'A' ? u'B' : u'A';
    // This is the same secret sealed under a different key file, so it is well formed but must not
    // open here.
    const QString other = SecretBox(m_dir.filePath(QStringLiteral("other.key"))).Protect(QStringLiteral("secret"));

    // The cases run from text without the prefix, through a bare prefix and broken or very short
    // data after it, to sealed texts that are altered, foreign or missing their first character.
    const QString texts[] = {
        QStringLiteral("plain password"), QString(), SecretBox::Prefix(), SecretBox::Prefix() + QStringLiteral("not*base64"),
        SecretBox::Prefix() + QStringLiteral("AAAA"), tampered, other, sealed.mid(1),
    };
    for (const QString& t : texts) {
        EXPECT_FALSE(box.IsProtected(t)) << t.toStdString();
        EXPECT_EQ(box.Unprotect(t), t) << t.toStdString();
    }
}

TEST_F(SecretBoxTest, WithoutAKeyFileNothingOpensAndNoKeyIsMadeByReading)
{
    const QString sealed = SecretBox(KeyFile()).Protect(QStringLiteral("secret"));
    QFile::remove(KeyFile());
    SecretBox box(KeyFile());
    // With the key gone, a sealed text comes back as it is. Making a new key here would not help,
    // since it could not open the text.
    EXPECT_EQ(box.Unprotect(sealed), sealed);
    EXPECT_FALSE(QFileInfo::exists(KeyFile()));
}

TEST_F(SecretBoxTest, AKeyFileOthersCouldReadIsMadeOwnerOnly)
{
    const QString sealed = SecretBox(KeyFile()).Protect(QStringLiteral("secret"));
    // Mode 0644: group and others may read.
    QFile::setPermissions(KeyFile(), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Opening a secret is enough to tighten the mode; no new key is made, as the old text still
    // opens.
    EXPECT_EQ(SecretBox(KeyFile()).Unprotect(sealed), QStringLiteral("secret"));
    EXPECT_EQ(ModeBits(KeyFile()), kOwnerOnly);
}

TEST_F(SecretBoxTest, ADamagedKeyFileIsLeftAloneAndSealingFailsWithAClearMessage)
{
    // The test writes the key file itself, so it also has to make the folder.
    QDir().mkpath(QFileInfo(KeyFile()).absolutePath());
    QFile key(KeyFile());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // Five bytes, where a whole key has 32.
    key.write("short");
    key.close();

    SecretBox box(KeyFile());
    try {
        box.Protect(QStringLiteral("secret"));
        ADD_FAILURE() << "sealed under a damaged key";
    } catch (const ESecretError& e) {
        // The message names the key file so that the user knows which one is damaged.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(KeyFile())) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("secret\""))) << e.what();
    }
    // Still five bytes: the file was not replaced by a new key. Texts sealed under the original
    // key would be lost if it were overwritten.
    EXPECT_EQ(QFileInfo(KeyFile()).size(), 5);
    EXPECT_EQ(box.Unprotect(QStringLiteral("plain")), QStringLiteral("plain"));
}
