/*
 * Checks how TTMArch turns integers, doubles, bools, bytes and strings into bytes and back.
 * Writing lambdas run through Written, which yields the bytes for comparison or for a Reader to
 * read again. Damaged input and a device that runs out of room must end in EReadError and
 * EWriteError. The last tests repeat this with buffering on, where bytes may wait in the archive
 * until Flush.
 */
#include "base/Arch.h"
#include "base/KernelErrors.h"
#include "support/ArchiveBytes.h"
#include "support/TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using testing_support::Hex;
using testing_support::ToHex;
using testing_support::Written;
using Reader = testing_support::ArchiveReader;

namespace {

// A device that accepts a fixed number of bytes and then refuses, like a full disk.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room)
        : m_room(room)
    {
        // QIODevice::write refuses a device that is not open, so without this writeData would
        // never be reached.
        open(QIODevice::WriteOnly);
    }

protected:
    // Pure virtual in QIODevice, so it needs a body even though the device is opened for writing
    // only.
    qint64 readData(char*, qint64) override { return -1; }
    // Takes what still fits and reports a short count before it fails outright: with room for 2, a
    // request for 4 returns 2 and the next one returns -1.
    qint64 writeData(const char*, qint64 len) override
    {
        if (m_room <= 0)
            return -1;
        const qint64 n = std::min(len, m_room);
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

}  // namespace

TEST(ArchivePrimitives, WriteTheDocumentedBytes)
{
    struct Case {
        const char* what;
        std::function<void(TTMArch&)> write;
        const char* hex;
    };
    // A string is a four-byte little-endian length and then its text. The length counts encoded
    // bytes, not characters: U+0416 alone gives length 2, the euro sign length 1.
    const Case cases[] = {
        {"string abc", [](TTMArch& a) { a.WriteString(QStringLiteral("abc")); }, "03 00 00 00 61 62 63"},
        {"empty string", [](TTMArch& a) { a.WriteString(QString()); }, "00 00 00 00"},
        {"int32 -1", [](TTMArch& a) { a.WriteInt32(-1); }, "FF FF FF FF"},
        {"int32 little-endian", [](TTMArch& a) { a.WriteInt32(0x01020304); }, "04 03 02 01"},
        {"double 1.0", [](TTMArch& a) { a.WriteDouble(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {"bools", [](TTMArch& a) { a.WriteBool(true); a.WriteBool(false); }, "01 00"},
        {"byte", [](TTMArch& a) { a.WriteByte(0xA5); }, "A5"},
        {"euro sign in Windows-1252", [](TTMArch& a) { a.WriteString(QString(QChar(0x20AC))); }, "01 00 00 00 80"},
        {"text outside Windows-1252 as UTF-8", [](TTMArch& a) { a.WriteString(QString(QChar(0x0416))); },
         "02 00 00 00 D0 96"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(Written(c.write)), QString::fromLatin1(c.hex)) << c.what;
}

TEST(ArchivePrimitives, ReadBackWhatWasWritten)
{
    // Mixes characters that Windows-1252 has with one it lacks, the snowman, so forcing the text
    // into that code page would break the round trip.
    const QString text = QStringLiteral("Grüße – ☃ and more");
    Reader r(Written([&](TTMArch& a) {
        a.WriteInt32(-123456);
        a.WriteBool(true);
        a.WriteDouble(45000.75);
        a.WriteString(text);
        a.WriteByte(7);
        a.WriteString(QString());
    }));
    // The bytes carry no type marks, so the reads must follow the order of the writes.
    EXPECT_EQ(r.arch.ReadInt32(), -123456);
    EXPECT_TRUE(r.arch.ReadBool());
    EXPECT_EQ(r.arch.ReadDouble(), 45000.75);
    EXPECT_EQ(r.arch.ReadString(), text);
    EXPECT_EQ(r.arch.ReadByte(), 7);
    EXPECT_EQ(r.arch.ReadString(), QString());
    // Shows that the reads consumed exactly what was written, with nothing left over.
    EXPECT_TRUE(r.buffer.atEnd());
}

TEST(ArchivePrimitives, AnyNonZeroByteReadsAsTrue)
{
    Reader r(Hex("02 00 FF"));
    EXPECT_TRUE(r.arch.ReadBool());
    EXPECT_FALSE(r.arch.ReadBool());
    EXPECT_TRUE(r.arch.ReadBool());
}

TEST(ArchivePrimitives, DamagedDataRaisesTheReadError)
{
    struct Case {
        const char* what;
        const char* hex;
        std::function<void(TTMArch&)> read;
    };
    // As little-endian lengths, FF FF FF FF is -1 and FF FF FF 7F is 2147483647, here with a
    // single byte behind it.
    const Case cases[] = {
        {"int32 from three bytes", "01 02 03", [](TTMArch& a) { a.ReadInt32(); }},
        {"double from seven bytes", "00 00 00 00 00 00 F0", [](TTMArch& a) { a.ReadDouble(); }},
        {"bool from nothing", "", [](TTMArch& a) { a.ReadBool(); }},
        {"byte from nothing", "", [](TTMArch& a) { a.ReadByte(); }},
        {"negative string length", "FF FF FF FF", [](TTMArch& a) { a.ReadString(); }},
        {"string longer than the data", "05 00 00 00 61 62", [](TTMArch& a) { a.ReadString(); }},
        {"huge string length", "FF FF FF 7F 61", [](TTMArch& a) { a.ReadString(); }},
        {"string length cut short", "05 00", [](TTMArch& a) { a.ReadString(); }},
    };
    for (const Case& c : cases) {
        // A new reader per case, so a failed read leaves no position behind for the next.
        Reader r(Hex(c.hex));
        EXPECT_THROW(c.read(r.arch), EReadError) << c.what;
    }
}

TEST(ArchivePrimitives, AFullDiskRaisesTheWriteError)
{
    FullDisk disk(6);
    TTMArch arch(&disk);
    // Takes 4 of the 6 bytes and must succeed. The string then needs 4 + 6 = 10 bytes and finds
    // room for 2.
    arch.WriteInt32(1);
    EXPECT_THROW(arch.WriteString(QStringLiteral("abcdef")), EWriteError);
}

TEST(ArchivePrimitives, SettingTheModeForgetsTheVersion)
{
    QBuffer buffer;
    TTMArch arch(&buffer);
    EXPECT_EQ(arch.GetMode(), TTMArch::Reading);
    EXPECT_EQ(arch.Version(), -1);
    EXPECT_EQ(arch.EditionCode(), 0);
    // Without a version set first, the -1 expected below could simply be the initial value.
    arch.SetVersion(21);
    arch.SetMode(TTMArch::Writing);
    EXPECT_EQ(arch.GetMode(), TTMArch::Writing);
    EXPECT_EQ(arch.Version(), -1);
}

TEST(ArchivePrimitives, BufferedReadingAndWritingGiveTheSameBytes)
{
    // Strings on both sides of the read-ahead size, and many small primitives.
    const QString big(70000, QLatin1Char('x'));
    // Makes 20000 bytes of integers, 4 + 70000 for the big string, 8 for the double and 4 + 4 for
    // the tail.
    auto writeAll = [&](TTMArch& a) {
        for (int i = 0; i < 5000; ++i)
            a.WriteInt32(i);
        a.WriteString(big);
        a.WriteDouble(2.5);
        a.WriteString(QStringLiteral("tail"));
    };
    const QByteArray plain = Written(writeAll);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TTMArch writer(&out);
    writer.SetBuffered(true);
    writeAll(writer);
    // Needed before out.data() is compared, since the archive may still hold bytes back.
    writer.Flush();
    EXPECT_EQ(out.data(), plain);

    Reader r(plain);
    r.arch.SetBuffered(true);
    // ASSERT stops at the first wrong integer instead of reporting thousands that follow from it.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(r.arch.ReadInt32(), i);
    EXPECT_EQ(r.arch.ReadString(), big);
    EXPECT_EQ(r.arch.ReadDouble(), 2.5);
    EXPECT_EQ(r.arch.ReadString(), QStringLiteral("tail"));
    // Reading ahead must not hide the end of the data.
    EXPECT_THROW(r.arch.ReadByte(), EReadError);

    // A length beyond the data is still refused before anything is allocated.
    Reader cut(plain.left(20000 + 4 + 100));
    cut.arch.SetBuffered(true);
    for (int i = 0; i < 5000; ++i)
        cut.arch.ReadInt32();
    // The cut keeps all the integers and the string's length, but only 100 of the 70000 bytes it
    // announces.
    EXPECT_THROW(cut.arch.ReadString(), EReadError);
}

TEST(ArchivePrimitives, BufferedWritesThatTheDiskRefusesFailOnFlush)
{
    FullDisk disk(100);
    TTMArch arch(&disk);
    arch.SetBuffered(true);
    arch.WriteString(QString(200, QLatin1Char('y')));  // held back
    // The string takes 4 + 200 = 204 bytes against room for 100, yet the write above must not
    // throw; the refusal surfaces only here.
    EXPECT_THROW(arch.Flush(), EWriteError);
}
