// The sound player on Qt Multimedia: wave files through a sound effect (short,
// low latency), every other format through a media player. Nothing here waits
// for the sound: loading and playing run in the background and failures come
// back later as one message each. Qt Multimedia's headers stay in the .cpp so
// that only this small library builds against them.
#pragma once

#include "platform/SoundPlayer.h"

#include <functional>
#include <memory>

class QObject;

class TMediaSoundPlayer final : public ISoundPlayer {
public:
    // Receives each failure as a sentence for the person; called from the event
    // loop, never from inside Play() or a multimedia signal.
    using TErrorSink = std::function<void(const QString& message)>;

    explicit TMediaSoundPlayer(TErrorSink reportError);
    ~TMediaSoundPlayer() override;
    TMediaSoundPlayer(const TMediaSoundPlayer&) = delete;
    TMediaSoundPlayer& operator=(const TMediaSoundPlayer&) = delete;

    void Play(const QString& path) override;
    void Stop() override;

    // Whether the system offers any audio output at all (none on a build machine).
    static bool HasOutputDevice();
    // Whether a file plays through the low-latency wave path.
    static bool IsWaveFile(const QString& path);

private:
    class Playback;
    class WavePlayback;
    class MediaPlayback;

    void Report(const QString& message);

    TErrorSink m_reportError;
    std::unique_ptr<QObject> m_context;  // queued reports die with the player
    std::unique_ptr<Playback> m_current;
};
