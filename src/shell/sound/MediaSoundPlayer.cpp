#include "shell/sound/MediaSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace {

const char* const TextContext = "TMediaSoundPlayer";
const QLatin1String WaveSuffix("wav");

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString CannotRead(const QString& path)
{
    return QCoreApplication::translate(TextContext, "The sound file '%1' cannot be read.").arg(Shown(path));
}

QString CannotPlay(const QString& path, const QString& reason)
{
    if (reason.isEmpty())
        return QCoreApplication::translate(TextContext, "The sound file '%1' could not be played.").arg(Shown(path));
    return QCoreApplication::translate(TextContext, "The sound file '%1' could not be played: %2")
        .arg(Shown(path), reason);
}

QString NoDecoder(const QString& path)
{
    return CannotPlay(path, QCoreApplication::translate(TextContext, "no decoder for sound files is installed."));
}

// Qt's GStreamer backend fails hard (a null element in the media player's own
// constructor) on a system without the base decoder plugins; such a system
// lists no format it can decode, so ask before building a player.
bool CanDecodeMedia()
{
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

QString NoDevice(const QString& path)
{
    return QCoreApplication::translate(TextContext, "No sound output is available to play '%1'.").arg(Shown(path));
}

}  // namespace

// One file being loaded or played. Destroying it stops the sound and drops
// whatever its multimedia objects would still signal. It reports at most once,
// so a broken file gives one message however many ways the backend says so.
class TMediaSoundPlayer::Playback {
public:
    Playback(QString path, std::function<void(const QString&)> report)
        : m_path(std::move(path))
        , m_report(std::move(report))
    {
    }
    virtual ~Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

protected:
    const QString& Path() const { return m_path; }
    void Fail(const QString& message)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_report(message);
    }
    // Called once the file is decoded: a machine without audio output says so
    // instead of handing the sound to a device that does not exist.
    template <typename Start>
    void StartWhenLoaded(Start start)
    {
        if (!HasOutputDevice())
            Fail(NoDevice(m_path));
        else
            start();
    }

private:
    QString m_path;
    std::function<void(const QString&)> m_report;
    bool m_failed = false;
};

class TMediaSoundPlayer::WavePlayback final : public Playback {
public:
    WavePlayback(const QString& path, std::function<void(const QString&)> report)
        : Playback(path, std::move(report))
    {
        // Connected before the source is set: a cached sample may be ready at once.
        QObject::connect(&m_effect, &QSoundEffect::statusChanged, &m_effect, [this] {
            switch (m_effect.status()) {
            case QSoundEffect::Ready:
                StartWhenLoaded([this] { m_effect.play(); });
                break;
            case QSoundEffect::Error:
                Fail(CannotPlay(Path(), QString()));
                break;
            default:
                break;
            }
        });
        m_effect.setSource(QUrl::fromLocalFile(path));
    }

private:
    QSoundEffect m_effect;
};

class TMediaSoundPlayer::MediaPlayback final : public Playback {
public:
    MediaPlayback(const QString& path, std::function<void(const QString&)> report)
        : Playback(path, std::move(report))
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
            [this](QMediaPlayer::Error, const QString& reason) { Fail(CannotPlay(Path(), reason)); });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia)
                StartWhenLoaded([this] { m_player.play(); });
            else if (status == QMediaPlayer::InvalidMedia)
                Fail(CannotPlay(Path(), m_player.errorString()));
        });
        m_player.setSource(QUrl::fromLocalFile(path));
    }

private:
    // The output outlives the player that plays into it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

TMediaSoundPlayer::TMediaSoundPlayer(TErrorSink reportError)
    : m_reportError(std::move(reportError))
    , m_context(std::make_unique<QObject>())
{
}

TMediaSoundPlayer::~TMediaSoundPlayer()
{
    // The sound stops before the context goes, with the reports still queued on it.
    m_current.reset();
}

void TMediaSoundPlayer::Play(const QString& path)
{
    Stop();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        Report(CannotRead(path));
        return;
    }
    auto report = [this](const QString& message) { Report(message); };
    if (IsWaveFile(path))
        m_current = std::make_unique<WavePlayback>(file.absoluteFilePath(), report);
    else if (CanDecodeMedia())
        m_current = std::make_unique<MediaPlayback>(file.absoluteFilePath(), report);
    else
        Report(NoDecoder(path));
}

void TMediaSoundPlayer::Stop()
{
    m_current.reset();
}

bool TMediaSoundPlayer::HasOutputDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool TMediaSoundPlayer::IsWaveFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(WaveSuffix, Qt::CaseInsensitive) == 0;
}

void TMediaSoundPlayer::Report(const QString& message)
{
    // Queued: the sink may open a modal message box, which must not run inside
    // Play() or inside a multimedia object's own signal.
    QMetaObject::invokeMethod(
        m_context.get(), [this, message] {
            if (m_reportError)
                m_reportError(message);
        },
        Qt::QueuedConnection);
}
