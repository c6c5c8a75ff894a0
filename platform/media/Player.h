#pragma once
// Sound and video playback: one player plays one file. It opens a file, plays
// it from a position to a position, pauses, stops and closes, tells its mode,
// length and position, calls a status handler at a set interval while it
// plays and once when it stops, and hands each video frame over as a
// picture. The volume is that of our own output stream, never the system's.
//
// Playback needs no sound device: without one it runs silently with true
// positions and ends on time.

#include "platform/gdi/Picture.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace media {

// The extensions (lower case, no dot) of the video files the player opens:
// the classic containers and MPEG-4 with H.264.
QStringList VideoFileTypes();

// The player's mode; the numbers are the classic device mode numbers.
enum class Mode : int {
    NotReady = 524, // nothing open
    Stopped = 525,  // open, not playing (also after the end or a stop)
    Playing = 526,
    Paused = 529,
};

// Units of positions, lengths and the play range. Frames count the frames
// of a video; a file without video always counts in milliseconds.
enum class TimeFormat { Milliseconds, Frames };

// Result of Open.
enum class OpenResult {
    Ok,
    FileMissing, // no such file, or not readable
    Unsupported, // not a media file, or no decoder for it
    Busy,        // the file or the sound output is held by another program
    Failed,      // anything else (the backend gave up or took too long)
};

class Player {
public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Opens a file (closing the one open before) and waits until its length
    // is known. Pending events other than user input run meanwhile.
    OpenResult Open(const QString& path);
    // Starts opening a file (closing the one open before) and returns at
    // once, without letting any event run: Ok when the backend is at work
    // on it, and the opened handler then tells the outcome from the event
    // loop; anything else at once (no handler call) when the file is
    // missing or nothing can be played. Close gives an open under way up.
    OpenResult BeginOpen(const QString& path);
    // A file is being opened: not open yet, nor failed.
    bool Opening() const;
    // Stops and closes the open file; the mode becomes NotReady.
    void Close();
    bool IsOpen() const;
    QString FileName() const;
    // A text for the last failure of Open, empty after success.
    QString ErrorText() const;

    // Plays from `from` to `to` in the time format; -1 for `from` plays from
    // the present position, -1 for `to` plays to the end of the file. A
    // start at or beyond the end starts at 0. False when nothing is open.
    bool Play(int32_t from = -1, int32_t to = -1);
    // Holds playback; Resume goes on to the same end.
    void Pause();
    void Resume();
    // Stops where it is; the position stays.
    void Stop();
    // Moves to a position (clamped into the file). A video that is not
    // playing shows the frame there once this returns.
    void Seek(int32_t position);
    // The same without waiting: returns at once, and `shown` runs from the
    // event loop once the frame there is shown (or after a second at the
    // latest). A newer seek, a play or Close gives it up: `shown` never runs.
    void BeginSeek(int32_t position, std::function<void()> shown);

    Mode GetMode() const;
    void SetTimeFormat(TimeFormat format);
    TimeFormat GetTimeFormat() const;
    int32_t Length() const;
    int32_t Position() const;
    int32_t LengthMs() const;
    int32_t PositionMs() const;

    // Video only: frames per second (0 without video), natural size.
    bool HasVideo() const;
    double FrameRate() const;
    QSize VideoSize() const;
    // The frame now shown (RGB32), null without video or before the first.
    QImage CurrentFrame() const;
    // The same made at `size` in one pass (a 4K frame made whole first and
    // then scaled takes the window's thread far longer).
    QImage CurrentFrame(QSize size) const;
    // The same as a picture (null where CurrentFrame is null).
    std::shared_ptr<gdi::Picture> CurrentFramePicture() const
    {
        return gdi::Picture::FromImage(CurrentFrame());
    }
    std::shared_ptr<gdi::Picture> CurrentFramePicture(QSize size) const
    {
        return gdi::Picture::FromImage(CurrentFrame(size));
    }
    // While a video plays: the number of the frame shown last, counted in
    // frames of the clip (also when the time format is milliseconds); -1
    // until the first frame of this play has arrived, or when not playing.
    int32_t ShownFrame() const;
    // A still position of a video is exact to the frame: Seek returns once
    // the frame of that number is shown (or after a second at the latest).

    // Volume of this player, 0 (silent) to 1000 (full), on a loudness scale:
    // equal steps sound equally large. Default 1000.
    void SetVolume(int volume);
    int Volume() const;

    // Called every `ms` milliseconds while playing, and once when playing
    // stops for any reason (its end, the "to" position, Stop, Pause, Close).
    // Handlers run from the event loop, after the call or backend event that
    // caused them; they may stop, close, reopen or delete the player.
    void SetStatusInterval(int ms);
    int StatusInterval() const;
    void SetStatusHandler(std::function<void()> handler);
    // Called when playback reached its "to" position or the end by itself.
    void SetDoneHandler(std::function<void()> handler);
    // Called with the outcome of every open that got under way (BeginOpen or
    // Open), from the event loop; Ok means the file is open now.
    void SetOpenedHandler(std::function<void(OpenResult)> handler);
    // Called with every new video frame (RGB32).
    void SetFrameHandler(std::function<void(const QImage&)> handler);
    // The size the frame handler is given frames at, each made on a worker
    // from the frame (the newest only, when frames come faster than they
    // are made); empty (the default): the frame's own size.
    void SetFrameSize(QSize size);
    QSize FrameSize() const;
    // The same with each frame as a picture; an empty handler removes it.
    void SetFramePictureHandler(std::function<void(const gdi::Picture&)> handler)
    {
        if (!handler) {
            SetFrameHandler({});
            return;
        }
        SetFrameHandler([handler = std::move(handler)](const QImage& frame) {
            if (const auto picture = gdi::Picture::FromImage(frame))
                handler(*picture);
        });
    }
    // While a video plays, the status handler is also called (from the event
    // loop) after every new frame, so hosts see each frame's position.
    void SetStatusOnFrames(bool on);

private:
    friend void SetProgramVolume(int volume);
    friend void CheckPlaybackAhead();
    class Impl;
    std::unique_ptr<Impl> d;
};

// False when this computer cannot play sound and video at all: Qt's media
// backend does not load, or the media plugins the backend builds its players
// from are missing. Then every Open
// fails, and no backend is built (it would not survive it).
// The first answer may take seconds (GStreamer builds its list of plugins
// anew for a new account and after every plugin update): it waits for the
// check that CheckPlaybackAhead started, or makes it.
bool PlaybackAvailable();
// Starts finding out on a worker whether playback is available, so that
// the window's thread never waits for it; a program calls it as it starts.
// Until the answer is there, BeginOpen lets the open wait for it.
void CheckPlaybackAhead();
// The answer of PlaybackAvailable is there: asking takes no time.
bool PlaybackKnown();

// The volume of everything the program plays, 0 to 1000, on the same scale;
// it multiplies every player's own volume. The program's stand-in for a
// mixer's master control: fades and volume keys change this, never the
// system's volume. Default 1000.
void SetProgramVolume(int volume);
int ProgramVolume();

// For tests: runs on the thread that gives a new backend its file, just
// before it does (a slow hand-over is one that sleeps here).
extern std::function<void()> SetSourceDelayForTesting;
// For tests: the backends being given their file, or given up and not yet
// taken apart (one given up is stopped by its own thread once it has the
// file, and taken apart then).
int HandOversUnderway();
// For tests: while it returns true, a seek does not see the frames the
// backend brings, as with a backend slow to seek: it waits on for its frame
// until its time is over (or it is given up).
extern std::function<bool()> HoldSeekFramesForTesting;
// For tests: the seeks of every player waiting for their frame.
int SeeksWaiting();
// For tests: how long an open may go without its backend getting on with
// the file before it is given up, in milliseconds (0: the player's own).
extern int OpenStallMsForTesting;
// For tests: while set, what the backend says about a file being opened goes
// unheard, as with a backend that never decides on the file.
extern bool UndecidedBackendForTesting;

} // namespace media
