#pragma once
// The player of the album show's background sound and the volume its fades
// ramp; the sound trimming dialog plays parts of a file through it too. The
// show asks only for what it needs: open a file, play it from a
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

    // Starts opening a file, closing the one open before, and returns at
    // once: nothing waits for the player, which may still be at work on the
    // file. False when the file cannot be played at all. Play waits for the
    // file, Length is 0 until it is known; Opened tells when it is open, and
    // a file that turns out unplayable is told through OpenFailed, both from
    // the event loop.
    virtual bool BeginOpen(const QString& Path) = 0;
    // The last open failed because the file or the sound output is held by
    // another program.
    virtual bool Busy() const { return false; }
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
    // The file that BeginOpen took on is open: its length is known.
    std::function<void()> Opened;
    // A file that BeginOpen took on cannot be played after all.
    std::function<void()> OpenFailed;
};

// Makes the show's sound player; empty means the program's media player.
using ShowSoundFactory = std::function<std::unique_ptr<ShowSoundDevice>()>;
ShowSoundFactory& SoundDeviceFactory();
std::unique_ptr<ShowSoundDevice> MakeSoundDevice();
