#pragma once
// A sound player that plays nothing: it notes what it is asked to do and
// answers from a log the test sets (length, position, volume, which files
// fail to open). Stands in for the program's media player through
// SoundDeviceFactory.
#include "show/ShowSound.h"

#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <vector>

namespace testsupport {

// What the show did with its player, and the player's answers.
struct SoundLog {
    QStringList calls; // "Open eins.mp3", "Play 0", "Stop", "Close"
    std::vector<int32_t> volumes;
    int32_t volume = 1000, volumeMin = 0, volumeMax = 1000;
    bool hasVolume = true;
    int32_t length = 60000;
    int32_t position = 0;
    QString openedPath;
    ShowSoundDevice* device = nullptr;

    QStringList Take() { return std::exchange(calls, QStringList()); }
};

class RecordingSound : public ShowSoundDevice {
public:
    explicit RecordingSound(SoundLog& log) : log_(log) { log_.device = this; }
    ~RecordingSound() override { log_.device = nullptr; }

    // Opens at once, and says so before it returns.
    bool BeginOpen(const QString& Path) override
    {
        const QString name = QFileInfo(Path).fileName();
        log_.openedPath = Path;
        log_.calls << QStringLiteral("Open ") + name;
        // A file the player cannot play, and one another program holds.
        busy_ = name.startsWith(QStringLiteral("belegt"));
        const bool open = !name.startsWith(QStringLiteral("kaputt")) && !busy_;
        if (open && Opened)
            Opened();
        return open;
    }
    bool Busy() const override { return busy_; }
    void Play(int32_t From) override
    {
        log_.calls << QStringLiteral("Play %1").arg(From);
        log_.position = From;
        playing_ = true;
    }
    void PlayTo(int32_t From, int32_t To) override
    {
        log_.calls << QStringLiteral("Play %1-%2").arg(From).arg(To);
        log_.position = From;
        playing_ = true;
    }
    void Stop() override
    {
        log_.calls << QStringLiteral("Stop");
        playing_ = false;
    }
    void Close() override { log_.calls << QStringLiteral("Close"); }
    bool Playing() const override { return playing_; }
    // Playback reached its end without being asked to stop.
    void EndByItself() { playing_ = false; }
    int32_t Length() const override { return log_.length; }
    int32_t Position() const override { return log_.position; }
    bool ReadVolume(int32_t& Value, int32_t& Min, int32_t& Max) override
    {
        if (!log_.hasVolume)
            return false;
        Value = log_.volume;
        Min = log_.volumeMin;
        Max = log_.volumeMax;
        return true;
    }
    bool SetVolume(int32_t Value) override
    {
        log_.volume = Value;
        log_.volumes.push_back(Value);
        return true;
    }

private:
    SoundLog& log_;

    bool playing_ = false;
    bool busy_ = false;
};

} // namespace testsupport
