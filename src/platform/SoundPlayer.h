// Plays a sound file for the person at the desk (the reminder sound chosen in
// the task editor). Windows and the data module see only this; the one on the
// system's audio lives with the data module, so no library below it depends on
// an audio stack.
#pragma once

#include <QString>

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    // Starts the file and returns at once: the window keeps working while it
    // plays. A sound still playing stops first. A file that cannot be played
    // is reported by the implementation, never thrown.
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
};
