// The album show's sound player on the program's media player.
#include "show/ShowSound.h"

#include "platform/media/Player.h"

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
        player_.SetDoneHandler([this] {
            // The show never asks for a stop at a "to" position: there this is
            // the end of the file.
            if (Ended)
                Ended();
        });
    }

    bool Open(const QString& Path) override { return player_.Open(Path) == media::OpenResult::Ok; }
    bool CanPlay() const override { return media::PlaybackAvailable(); }
    void Play(int32_t From) override { player_.Play(From, -1); }
    void PlayTo(int32_t From, int32_t To) override { player_.Play(From, To); }
    void Stop() override { player_.Stop(); }
    void Close() override { player_.Close(); }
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
    media::Player player_;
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
