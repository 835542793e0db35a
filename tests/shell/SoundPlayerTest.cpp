// The sound player on the real Qt Multimedia stack: files it cannot read or
// decode give one message each, delivered from the event loop; a good wave
// file loads cleanly, and a machine without audio output says so instead of
// crashing. The data module wires it to the task editor's play button.
#include "ShellTestSupport.h"

#include "shell/sound/MediaSoundPlayer.h"
#include "views/taskedit/FrmTask.h"
#include "views/taskedit/TMTaskEditController.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

constexpr int SampleRate = 8000;
constexpr int ToneHz = 440;
constexpr int ToneMs = 100;
// Long enough for the backend to load a file and say what it thinks of it.
constexpr int SettleMs = 3000;

// A mono 16-bit PCM wave file of a short tone, header written field by field.
void WriteWave(const QString& path)
{
    const int samples = SampleRate * ToneMs / 1000;
    const quint16 channels = 1;
    const quint16 bitsPerSample = 16;
    const quint16 blockAlign = channels * bitsPerSample / 8;
    const quint32 dataBytes = samples * blockAlign;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << channels << quint32(SampleRate) << quint32(SampleRate * blockAlign)
        << blockAlign << bitsPerSample;
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * std::numbers::pi * ToneHz * i / SampleRate));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct TPlayerFixture {
    QTemporaryDir folder;
    QStringList messages;
    TMediaSoundPlayer player{[this](const QString& message) { messages.append(message); }};

    QString Path(const char* name) const { return folder.filePath(QLatin1String(name)); }
    QString Shown(const char* name) const { return QDir::toNativeSeparators(Path(name)); }
};

}  // namespace

TEST(SoundPlayer, FileThatCannotBeReadIsReportedFromTheEventLoop)
{
    TPlayerFixture f;
    ASSERT_TRUE(QDir(f.folder.path()).mkdir(QStringLiteral("folder.wav")));
    for (const char* name : {"missing.wav", "missing.mp3", "folder.wav"}) {
        SCOPED_TRACE(name);
        f.messages.clear();
        f.player.Play(f.Path(name));
        EXPECT_TRUE(f.messages.isEmpty()) << "no message box inside Play()";
        ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.messages.isEmpty(); }));
        EXPECT_EQ(f.messages.size(), 1);
        EXPECT_EQ(f.messages.first(), QStringLiteral("The sound file '%1' cannot be read.").arg(f.Shown(name)));
    }
}

TEST(SoundPlayer, GeneratedWaveFileLoadsWithoutError)
{
    TPlayerFixture f;
    WriteWave(f.Path("tone.wav"));
    f.player.Play(f.Path("tone.wav"));
    if (TMediaSoundPlayer::HasOutputDevice()) {
        QTest::qWait(SettleMs);
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join(QLatin1Char('\n')).toStdString();
    } else {
        // The file was decoded (the message comes only once it is ready), and
        // the missing device is said in words rather than a crash.
        ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.messages.isEmpty(); }, SettleMs));
        EXPECT_EQ(f.messages.first(), QStringLiteral("No sound output is available to play '%1'.").arg(f.Shown("tone.wav")));
    }
    f.player.Stop();
    QTest::qWait(ToneMs);
    EXPECT_LE(f.messages.size(), 1) << "stopping says nothing more";
}

TEST(SoundPlayer, FileThatCannotBeDecodedGivesOneMessage)
{
    // Wave files and every other format take different paths through Qt.
    for (const char* name : {"noise.wav", "noise.ogg", "noise.mp3"}) {
        SCOPED_TRACE(name);
        TPlayerFixture f;
        WriteBytes(f.Path(name), QByteArray("RIFF this is not a sound file at all"));
        f.player.Play(f.Path(name));
        ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.messages.isEmpty(); }, SettleMs));
        EXPECT_TRUE(f.messages.first().startsWith(
            QStringLiteral("The sound file '%1' could not be played").arg(f.Shown(name))))
            << f.messages.first().toStdString();
        QTest::qWait(ToneMs);
        EXPECT_EQ(f.messages.size(), 1);
    }
}

TEST(SoundPlayer, SecondSoundReplacesTheFirst)
{
    TPlayerFixture f;
    WriteBytes(f.Path("noise.wav"), QByteArray("RIFF this is not a wave file at all"));
    WriteWave(f.Path("tone.wav"));
    f.player.Play(f.Path("noise.wav"));
    f.player.Play(f.Path("tone.wav"));
    QTest::qWait(SettleMs);
    // The first was dropped before it loaded: its failure is never heard of.
    const QStringList expected = TMediaSoundPlayer::HasOutputDevice()
        ? QStringList()
        : QStringList{QStringLiteral("No sound output is available to play '%1'.").arg(f.Shown("tone.wav"))};
    EXPECT_EQ(f.messages, expected);
}

TEST(SoundPlayer, DataModuleGivesTheTaskEditorAPlayerThatReportsThroughThePrompt)
{
    shelltest::TShellFixture shell;
    ASSERT_NE(shell.dm->SoundPlayer(), nullptr);
    // A folder exists, so the editor lets it through; the player cannot read it.
    const QString folder = QDir(shell.Home()).filePath(QStringLiteral("not-a-sound.wav"));
    ASSERT_TRUE(QDir().mkpath(folder));
    shell.dm->TaskEditor()->SetDialogRunner([&folder](TFrmTask& form) {
        form.findChild<QCheckBox*>(QStringLiteral("eIsReminder"))->click();
        form.findChild<QLineEdit*>(QStringLiteral("eReminderFile"))->setText(folder);
        form.findChild<QToolButton*>(QStringLiteral("eReminderFilePlay"))->click();
        return false;
    });
    shell.dm->TaskEditor()->CreateNewTask();
    ASSERT_TRUE(QTest::qWaitFor([&shell] { return !shell.prompt.Messages.isEmpty(); }));
    EXPECT_EQ(shell.prompt.Messages.size(), 1);
    EXPECT_EQ(shell.prompt.Messages.first(),
        QStringLiteral("The sound file '%1' cannot be read.").arg(QDir::toNativeSeparators(folder)));
}
