// The background sound of the album show: which item's sound plays while the
// user steps, where it starts and ends, repeats and fades, and the volume
// keys. A recording player stands in for the real one; one case plays a
// real file through the program's media player.
#include "core/AlbumDocument.h"
#include "platform/media/MediaFiles.h"
#include "shell/AlbumShowFixture.h"
#include "show/ShowSound.h"
#include "support/QuietEditor.h"
#include "support/RecordingSound.h"
#include "support/RunUntil.h"

#include <QFileInfo>

using albumshowtest::AlbumShow;

namespace {

using testsupport::RecordingSound;
using testsupport::RunUntil;
using testsupport::SoundLog;

class AlbumShowSound : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        modKorvi::CfgStatusMessages = false;
        SoundDeviceFactory() = [this] { return std::make_unique<RecordingSound>(log); };
    }
    void TearDown() override
    {
        if (ShowOpen())
            forms::Unload<frmPresentation>();
        SoundDeviceFactory() = nullptr;
        AlbumShow::TearDown();
    }
    static void SetSound(int item, const char* file)
    {
        shelltest::EditorAlbum().Photos()[size_t(item)]->SoundFile =
            QStringLiteral("<AlbumPhotosPath>/") + QString::fromUtf8(file);
    }
    // The player reports where it is, as it does every 10 ms while playing.
    void PlayerAt(int32_t position)
    {
        log.position = position;
        ASSERT_NE(log.device, nullptr);
        log.device->StatusUpdate();
    }
    SoundLog log;
};

} // namespace

TEST_F(AlbumShowSound, EachItemsSoundStartsAndEndsAsTheUserSteps)
{
    struct Step {
        int key;
        QStringList calls; // what the player was told meanwhile
        int32_t playing;   // the item whose sound is open afterwards
    };
    struct Case {
        const char* name;
        const char* album;
        std::function<void()> sounds;
        QStringList atStart;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"an item without a sound lets it play on; its own item does not restart it; stepping back before it "
         "stops it",
         "vvvv",
         [] { SetSound(2, "eins.mp3"); },
         {},
         {{Qt::Key_Right, {"Open eins.mp3", "Play 0"}, 2},
          {Qt::Key_Right, {}, 2},
          {Qt::Key_Left, {}, 2},
          {Qt::Key_Left, {"Stop", "Close"}, 0}}},
        {"another item's sound replaces the open one; a start beyond the file plays from its beginning",
         "vvv",
         [] {
             SetSound(1, "eins.mp3");
             shelltest::EditorAlbum().Photos()[1]->SoundStart = 1500;
             SetSound(2, "zwei.mp3");
             shelltest::EditorAlbum().Photos()[2]->SoundStart = 70000;
         },
         {"Open eins.mp3", "Play 1500"},
         {{Qt::Key_Right, {"Stop", "Close", "Open zwei.mp3", "Play 0"}, 2}}},
        {"a sound for three items ends before the third one after it, hidden items counted",
         "vvhvvv",
         [] {
             SetSound(2, "eins.mp3");
             shelltest::EditorAlbum().Photos()[2]->SoundEndPhotos = 3;
         },
         {},
         {{Qt::Key_Right, {"Open eins.mp3", "Play 0"}, 2},
          {Qt::Key_Right, {}, 2},
          {Qt::Key_Right, {"Stop", "Close"}, 0}}},
        {"the largest item count never ends the sound early",
         "vvv",
         [] {
             SetSound(1, "eins.mp3");
             shelltest::EditorAlbum().Photos()[1]->SoundEndPhotos = INT32_MAX;
         },
         {"Open eins.mp3", "Play 0"},
         {{Qt::Key_End, {}, 1}}},
        {"a file that cannot be played is tried twice, and again when its item comes back",
         "vv",
         [] { SetSound(1, "kaputt.mp3"); },
         {"Open kaputt.mp3", "Open kaputt.mp3"},
         {{Qt::Key_Right, {}, 0}, {Qt::Key_Left, {"Open kaputt.mp3", "Open kaputt.mp3"}, 0}}},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.album);
        c.sounds();
        M().StartShow(1, false, false);
        ASSERT_TRUE(ShowOpen()) << c.name;
        EXPECT_EQ(log.Take(), c.atStart) << c.name;
        int n = 0;
        for (const Step& step : c.steps) {
            ++n;
            Key(step.key);
            EXPECT_EQ(log.Take(), step.calls) << c.name << ", step " << n;
            EXPECT_EQ(Show().PlayingSoundItem(), step.playing) << c.name << ", step " << n;
        }
        forms::Unload<frmPresentation>();
        log.Take();
    }
}

TEST_F(AlbumShowSound, TheSoundFileIsFoundInTheAlbumsPhotosFolder)
{
    MakeAlbum("v");
    shelltest::EditorAlbum().Photos()[1]->SoundFile = QStringLiteral("<albumphotospath>/musik.mp3");
    M().StartShow(1, false, false);
    EXPECT_EQ(log.openedPath, Show().AlbumPhotosPath + QStringLiteral("/musik.mp3"));
}

TEST_F(AlbumShowSound, ASoundThatEndsByItselfRepeatsOrStartsAgainWithItsItem)
{
    MakeAlbum("vv");
    SetSound(1, "eins.mp3");
    shelltest::EditorAlbum().Photos()[1]->SoundStart = 2000;
    M().StartShow(1, false, false);
    log.Take();
    log.device->Ended();
    EXPECT_EQ(log.Take(), (QStringList{"Stop", "Close"}));
    EXPECT_EQ(Show().PlayingSoundItem(), 0);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(log.Take(), (QStringList{"Open eins.mp3", "Play 2000"}));
    forms::Unload<frmPresentation>();
    log.Take();

    // Repeating: from its start position again, at the end of the file and at
    // its own end position, never fading out there.
    shelltest::EditorAlbum().Photos()[1]->SoundRepeat = true;
    shelltest::EditorAlbum().Photos()[1]->SoundFadeOut = 3000;
    shelltest::EditorAlbum().Photos()[1]->SoundEnd = 30000;
    M().StartShow(1, false, false);
    log.Take();
    log.device->Ended();
    PlayerAt(29999);
    PlayerAt(30000);
    EXPECT_EQ(log.Take(), (QStringList{"Play 2000", "Play 2000"}));
    EXPECT_TRUE(log.volumes.empty());
    EXPECT_EQ(Show().PlayingSoundItem(), 1);
}

TEST_F(AlbumShowSound, FadesRampTheProgramsVolumeAndGiveItBack)
{
    // In: 500 ms are five steps from the minimum to the volume the user had.
    MakeAlbum("vvv");
    SetSound(1, "eins.mp3");
    shelltest::EditorAlbum().Photos()[1]->SoundFadeIn = 500;
    log.volume = 800;
    M().StartShow(1, false, false);
    EXPECT_EQ(log.volumes, std::vector<int32_t>{0});
    EXPECT_TRUE(RunUntil([&] { return log.volumes.size() >= 6; }));
    EXPECT_EQ(log.volumes, (std::vector<int32_t>{0, 160, 320, 480, 640, 800}));
    forms::Unload<frmPresentation>();
    log.volumes.clear();

    // Out before the end of the file: 300 ms are three steps, from the first
    // report inside the last 300 ms; then the sound stops, and half a second
    // later the volume is the user's again.
    shelltest::EditorAlbum().Photos()[1]->SoundFadeIn = 0;
    shelltest::EditorAlbum().Photos()[1]->SoundFadeOut = 300;
    M().StartShow(1, false, false);
    log.Take();
    PlayerAt(59699);
    EXPECT_TRUE(log.volumes.empty());
    PlayerAt(59700);
    PlayerAt(59750); // a running fade goes on undisturbed
    EXPECT_TRUE(RunUntil([&] { return log.calls.contains(QStringLiteral("Close")); }));
    EXPECT_EQ(log.Take(), (QStringList{"Stop", "Close"}));
    EXPECT_EQ(log.volumes, (std::vector<int32_t>{533, 267, 0}));
    EXPECT_TRUE(RunUntil([&] { return log.volumes.size() == 4; }));
    EXPECT_EQ(log.volume, 800);
    forms::Unload<frmPresentation>();
    log.volumes.clear();

    // Out when the item count is reached, also for a repeating sound; a
    // fade shorter than one step ends at the first tick.
    shelltest::EditorAlbum().Photos()[1]->SoundRepeat = true;
    shelltest::EditorAlbum().Photos()[1]->SoundEndPhotos = 1;
    shelltest::EditorAlbum().Photos()[1]->SoundFadeOut = 40;
    M().StartShow(1, false, false);
    log.Take();
    Key(Qt::Key_Right);
    EXPECT_TRUE(RunUntil([&] { return log.calls.contains(QStringLiteral("Close")); }));
    EXPECT_EQ(log.volumes, std::vector<int32_t>{0});
    EXPECT_TRUE(RunUntil([&] { return log.volume == 800; }));
}

TEST_F(AlbumShowSound, ClosingTheShowDuringAFadeStopsTheSoundAndRestoresTheVolume)
{
    MakeAlbum("vv");
    SetSound(1, "eins.mp3");
    shelltest::EditorAlbum().Photos()[1]->SoundFadeIn = 10000;
    log.volume = 700;
    M().StartShow(1, false, false);
    EXPECT_EQ(log.volume, 0);
    // The volume keys wait for the fade.
    Key(Qt::Key_Q);
    EXPECT_EQ(log.volume, 0);
    log.Take();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ShowOpen());
    EXPECT_EQ(log.Take(), (QStringList{"Stop", "Close"}));
    EXPECT_EQ(log.volume, 700);
}

TEST_F(AlbumShowSound, QAndAChangeTheVolumeByOneFiftiethWithinItsRange)
{
    MakeAlbum("v");
    log.volumeMin = 0;
    log.volumeMax = 65535;
    struct Case {
        int32_t before;
        int key;
        int32_t after;
    };
    const Case cases[] = {
        {0, Qt::Key_Q, 1311}, {65000, Qt::Key_Q, 65535}, {30000, Qt::Key_A, 28689},
        {1000, Qt::Key_A, 0}, {65535, Qt::Key_A, 64224},
    };
    M().StartShow(1, false, false);
    for (const Case& c : cases) {
        log.volume = c.before;
        Key(c.key);
        EXPECT_EQ(log.volume, c.after) << c.before;
    }
    // Without a volume control the keys change nothing, and sounds still play.
    forms::Unload<frmPresentation>();
    log.hasVolume = false;
    log.volume = 500;
    SetSound(1, "eins.mp3");
    shelltest::EditorAlbum().Photos()[1]->SoundFadeIn = 1000;
    log.Take();
    M().StartShow(1, false, false);
    Key(Qt::Key_Q);
    EXPECT_EQ(log.volume, 500);
    EXPECT_EQ(log.Take(), (QStringList{"Open eins.mp3", "Play 0"}));
}

TEST_F(AlbumShowSound, ARealSoundPlaysAndItsEndIsNoticed)
{
    SoundDeviceFactory() = nullptr;
    MakeAlbum("vv");
    const QString wav = testsupport::HomeDir() + QStringLiteral("/Bilder/ton.wav");
    ASSERT_TRUE(mediatest::WriteSineWav(wav, 0.4));
    shelltest::EditorAlbum().Photos()[1]->SoundFile = wav;
    M().StartShow(1, false, false);
    ASSERT_EQ(Show().PlayingSoundItem(), 1);
    EXPECT_TRUE(RunUntil([] { return Show().PlayingSoundItem() == 0; }, 15000));
    EXPECT_EQ(Shown(), 1);
}

// The step to an item with a sound opens the file without handing events to
// the rest of the program: a call posted before the key runs after the step,
// and the sound still plays to its end.
TEST_F(AlbumShowSound, AStepThatStartsARealSoundRunsNoOtherEventMeanwhile)
{
    SoundDeviceFactory() = nullptr;
    MakeAlbum("vvv");
    const QString wav = testsupport::HomeDir() + QStringLiteral("/Bilder/ton.wav");
    ASSERT_TRUE(mediatest::WriteSineWav(wav, 0.6));
    shelltest::EditorAlbum().Photos()[2]->SoundFile = wav;
    M().StartShow(1, false, false);
    ASSERT_TRUE(RunUntil([] { return Shown() == 1; }));
    bool posted = false;
    QMetaObject::invokeMethod(
        qApp, [&posted] { posted = true; }, Qt::QueuedConnection);
    Key(Qt::Key_Right);
    EXPECT_FALSE(posted) << "an event ran inside the step that started the sound";
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(Show().PlayingSoundItem(), 2);
    EXPECT_TRUE(RunUntil([&posted] { return posted; }));
    EXPECT_TRUE(RunUntil([] { return Show().SoundPlaying(); }, 15000)) << "the sound never played";
    EXPECT_TRUE(RunUntil([] { return Show().PlayingSoundItem() == 0; }, 15000))
        << "the sound's end was not noticed";
    EXPECT_EQ(Shown(), 2);
}
