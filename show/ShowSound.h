#pragma once
// The player of the album show's background sound and the volume its fades
// ramp; the sound trimming dialog plays parts of a file through it too. The show asks only for what it needs: open a file, play it from a
// position, stop and close it, its mode, length and position in
// milliseconds, a status call every 10 ms while it plays and a call when it
// has ended by itself. The volume is the program's own, never the system's.
// Another player (a test's, for one) can take its place.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ShowSoundDevice {
public:
    virtual ~ShowSoundDevice() = default;

    // Opens a file, closing the one open before; false when it cannot be played.
    virtual bool Open(const QString& Path) = 0;
    // The last Open failed because the file or the sound output is held by
    // another program.
    virtual bool Busy() const { return false; }
    // The same for the show, which must not wait for it: returns at once,
    // false when the file cannot be played at all. The player may still be
    // at work on the file then: Play waits for it, Length is 0 until it is
    // known, and a file that turns out unplayable is told through
    // OpenFailed, from the event loop.
    virtual bool BeginOpen(const QString& Path) { return Open(Path); }
    // False when this computer plays no sound at all (its media plugins are
    // missing): then no file opens, and the show goes on without a word.
    virtual bool CanPlay() const { return true; }
    // Plays from a position (ms) to the end of the file, or to To (ms).
    virtual void Play(int32_t From) = 0;
    virtual void PlayTo(int32_t From, int32_t To) = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    virtual bool Playing() const = 0;
    virtual int32_t Length() const = 0;
    virtual int32_t Position() const = 0;

    // The volume control: its present value and its bounds; false when there is none.
    virtual bool ReadVolume(int32_t& Value, int32_t& Min, int32_t& Max) = 0;
    virtual bool SetVolume(int32_t Value) = 0;

    // Every 10 ms while playing.
    std::function<void()> StatusUpdate;
    // Playback reached the end of the file by itself.
    std::function<void()> Ended;
    // A file that BeginOpen took on cannot be played after all.
    std::function<void()> OpenFailed;
};

// Makes the show's sound player; empty means the program's media player.
using ShowSoundFactory = std::function<std::unique_ptr<ShowSoundDevice>()>;
ShowSoundFactory& SoundDeviceFactory();
std::unique_ptr<ShowSoundDevice> MakeSoundDevice();
