// The album show's sound player on the program's media player.
#include "show/ShowSound.h"

#include "platform/media/Player.h"

#include <functional>
#include <optional>
#include <utility>

namespace {

class PlayerSound : public ShowSoundDevice {
public:
    PlayerSound()
    {
        player_.SetTimeFormat(media::TimeFormat::Milliseconds);
        player_.SetStatusInterval(10);
        player_.SetStatusHandler([this] {
            if (StatusUpdate && player_.GetMode() == media::Mode::Playing)
                StatusUpdate();
        });
        player_.SetOpenedHandler([this](media::OpenResult result) { TakeOpenResult(result); });
        player_.SetDoneHandler([this] {
            // The show never asks for a stop at a "to" position: there this is
            // the end of the file.
            if (Ended)
                Ended();
        });
    }

    bool Busy() const override { return busy_; }
    bool BeginOpen(const QString& Path) override
    {
        Forget();
        path_ = Path;
        const media::OpenResult result = player_.BeginOpen(Path);
        busy_ = result == media::OpenResult::Busy;
        return result == media::OpenResult::Ok;
    }
    bool CanPlay() const override { return media::PlaybackAvailable(); }
    void Play(int32_t From) override { PlayTo(From, -1); }
    void PlayTo(int32_t From, int32_t To) override
    {
        if (player_.Opening()) {
            pending_ = {From, To};
            return;
        }
        player_.Play(From, To);
    }
    void Stop() override
    {
        pending_.reset();
        player_.Stop();
    }
    void Close() override
    {
        Forget();
        player_.Close();
    }
    bool Playing() const override { return player_.GetMode() == media::Mode::Playing; }
    int32_t Length() const override { return player_.LengthMs(); }
    int32_t Position() const override { return player_.PositionMs(); }

    bool ReadVolume(int32_t& Value, int32_t& Min, int32_t& Max) override
    {
        Value = media::ProgramVolume();
        Min = 0;
        Max = 1000;
        return true;
    }
    bool SetVolume(int32_t Value) override
    {
        media::SetProgramVolume(Value);
        return true;
    }

private:
    struct Range {
        int32_t from, to;
    };

    void Forget()
    {
        pending_.reset();
        path_.clear();
        retried_ = false;
    }
    // The outcome of BeginOpen: the play asked for meanwhile starts; a file
    // the backend gave up on gets a second try, as it may only have been
    // slow. The handlers may let this player go: they are called last, each
    // from a copy.
    void TakeOpenResult(media::OpenResult result)
    {
        if (path_.isEmpty())
            return;
        busy_ = result == media::OpenResult::Busy;
        if (result == media::OpenResult::Ok) {
            const std::optional<Range> play = std::exchange(pending_, std::nullopt);
            path_.clear();
            if (play)
                player_.Play(play->from, play->to);
            if (const std::function<void()> opened = Opened)
                opened();
            return;
        }
        if (!retried_) {
            retried_ = true;
            if (player_.BeginOpen(path_) == media::OpenResult::Ok)
                return;
        }
        Forget();
        if (const std::function<void()> failed = OpenFailed)
            failed();
    }

    media::Player player_;
    QString path_;                // the file BeginOpen is at work on
    std::optional<Range> pending_; // the play asked for before it was open
    bool retried_ = false;
    bool busy_ = false; // the last open found the file or the output in use
};

} // namespace

ShowSoundFactory& SoundDeviceFactory()
{
    static ShowSoundFactory factory;
    return factory;
}

std::unique_ptr<ShowSoundDevice> MakeSoundDevice()
{
    if (SoundDeviceFactory())
        if (std::unique_ptr<ShowSoundDevice> device = SoundDeviceFactory()())
            return device;
    return std::make_unique<PlayerSound>();
}
