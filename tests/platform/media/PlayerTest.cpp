#include "platform/media/Player.h"
#include "MediaFiles.h"
#include "support/RunUntil.h"
#include "support/SlowHandOver.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

using media::Mode;
using media::OpenResult;
using media::Player;
using media::TimeFormat;
using testsupport::RunFor;
using testsupport::RunUntil;

namespace {

class PlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        wav = testsupport::HomeDir() + QStringLiteral("/tone.wav");
        ASSERT_TRUE(mediatest::WriteSineWav(wav, 1.5));
        player.SetStatusHandler([this] {
            positions.push_back(player.PositionMs());
            modes.push_back(player.GetMode());
        });
        player.SetDoneHandler([this] { ++doneCount; });
    }

    QString wav;
    Player player;
    std::vector<int32_t> positions;
    std::vector<Mode> modes;
    int doneCount = 0;
};

} // namespace

TEST_F(PlayerTest, PlaysWavToItsEndWithRisingPositions)
{
    ASSERT_EQ(player.Open(wav), OpenResult::Ok) << player.ErrorText().toStdString();
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    EXPECT_NEAR(player.LengthMs(), 1500, 5);
    EXPECT_EQ(player.PositionMs(), 0);
    EXPECT_FALSE(player.HasVideo());
    // Frames do not apply to a sound: it keeps counting milliseconds.
    player.SetTimeFormat(TimeFormat::Frames);
    EXPECT_NEAR(player.Length(), 1500, 5);

    player.SetStatusInterval(10);
    QElapsedTimer real;
    real.start();
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(player.GetMode(), Mode::Playing);
    ASSERT_TRUE(RunUntil([&] { return doneCount > 0; }, 6000));
    const qint64 took = real.elapsed();
    RunFor(50);

    // It took the sound's time, not less, and not much more.
    EXPECT_GE(took, 1300);
    EXPECT_LT(took, 3500);
    EXPECT_EQ(doneCount, 1);
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    EXPECT_EQ(player.PositionMs(), player.LengthMs());

    ASSERT_GE(positions.size(), 20u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GT(positions[positions.size() / 2], 300);
    EXPECT_LT(positions[positions.size() / 2], 1300);
    EXPECT_EQ(positions.back(), player.LengthMs());
    EXPECT_EQ(modes.back(), Mode::Stopped);
    EXPECT_EQ(std::count(modes.begin(), modes.end(), Mode::Stopped), 1);
}

TEST_F(PlayerTest, PlayFromToStopsAtTheToPositionAndCanPlayAgain)
{
    ASSERT_EQ(player.Open(wav), OpenResult::Ok);
    player.SetStatusInterval(10);
    QElapsedTimer real;
    real.start();
    ASSERT_TRUE(player.Play(300, 800));
    ASSERT_TRUE(RunUntil([&] { return doneCount > 0; }, 5000));
    const qint64 took = real.elapsed();
    EXPECT_GE(took, 400);
    EXPECT_LT(took, 2000);
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    EXPECT_EQ(player.PositionMs(), 800);
    RunFor(50);
    ASSERT_FALSE(positions.empty());
    for (int32_t p : positions) {
        EXPECT_GE(p, 300);
        EXPECT_LE(p, 800);
    }
    EXPECT_EQ(positions.back(), 800);

    // Played again from the end of the last play to the end of the file.
    ASSERT_TRUE(player.Play(-1, -1));
    ASSERT_TRUE(RunUntil([&] { return doneCount > 1; }, 5000));
    EXPECT_EQ(player.PositionMs(), player.LengthMs());
    // From the very end it starts over at 0.
    positions.clear();
    ASSERT_TRUE(player.Play(-1, 200));
    ASSERT_TRUE(RunUntil([&] { return doneCount > 2; }, 5000));
    EXPECT_EQ(player.PositionMs(), 200);
    EXPECT_LE(positions.front(), 200);

    // A "to" before the "from" is refused; an equal one plays nothing.
    EXPECT_FALSE(player.Play(900, 500));
    ASSERT_TRUE(player.Play(600, 600));
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    EXPECT_EQ(player.PositionMs(), 600);
}

TEST_F(PlayerTest, PauseResumeStopAndClose)
{
    ASSERT_EQ(player.Open(wav), OpenResult::Ok);
    ASSERT_TRUE(player.Play(0, -1));
    RunFor(300);
    player.Pause();
    EXPECT_EQ(player.GetMode(), Mode::Paused);
    const int32_t paused = player.PositionMs();
    EXPECT_GT(paused, 100);
    EXPECT_LT(paused, 1000);
    RunFor(300);
    EXPECT_EQ(player.PositionMs(), paused);

    player.Resume();
    EXPECT_EQ(player.GetMode(), Mode::Playing);
    RunFor(200);
    player.Stop();
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    const int32_t stopped = player.PositionMs();
    EXPECT_GT(stopped, paused);
    RunFor(200);
    EXPECT_EQ(player.PositionMs(), stopped);
    EXPECT_EQ(doneCount, 0); // stopping by hand is not the end

    player.Seek(1200);
    EXPECT_EQ(player.PositionMs(), 1200);
    player.Seek(99999);
    EXPECT_EQ(player.PositionMs(), player.LengthMs());

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.GetMode(), Mode::NotReady);
    EXPECT_EQ(player.LengthMs(), 0);
    EXPECT_EQ(player.PositionMs(), 0);
    EXPECT_TRUE(player.FileName().isEmpty());
    EXPECT_FALSE(player.Play());
    player.Stop();
    player.Close(); // closing twice is harmless
}

TEST_F(PlayerTest, OpenFailuresAreCleanAndThePlayerStaysUsable)
{
    const QString home = testsupport::HomeDir();
    ASSERT_TRUE(mediatest::WriteFile(home + QStringLiteral("/text.wav"), "Dies ist keine Klangdatei.\r\n"));
    ASSERT_TRUE(mediatest::WriteFile(home + QStringLiteral("/empty.mp3"), QByteArray()));
    ASSERT_TRUE(
        mediatest::WriteFile(home + QStringLiteral("/cut.wav"), QByteArray("RIFF\x24\x10\0\0WAVEfmt ", 16)));
    struct Case {
        QString path;
        OpenResult result;
    };
    const Case cases[] = {
        {home + QStringLiteral("/missing.wav"), OpenResult::FileMissing},
        {home, OpenResult::FileMissing},
        {QString(), OpenResult::FileMissing},
        {home + QStringLiteral("/text.wav"), OpenResult::Unsupported},
        {home + QStringLiteral("/empty.mp3"), OpenResult::Unsupported},
        {home + QStringLiteral("/cut.wav"), OpenResult::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(player.Open(c.path), c.result);
        EXPECT_FALSE(player.ErrorText().isEmpty());
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.GetMode(), Mode::NotReady);
        EXPECT_FALSE(player.Play());
    }
    // A failed open closes what was open before; a good one works after.
    ASSERT_EQ(player.Open(wav), OpenResult::Ok) << player.ErrorText().toStdString();
    EXPECT_TRUE(player.ErrorText().isEmpty());
    EXPECT_EQ(player.Open(home + QStringLiteral("/text.wav")), OpenResult::Unsupported);
    EXPECT_FALSE(player.IsOpen());
    ASSERT_EQ(player.Open(wav), OpenResult::Ok);
    ASSERT_TRUE(player.Play(1300, -1));
    EXPECT_TRUE(RunUntil([&] { return doneCount > 0; }, 5000));
}

TEST_F(PlayerTest, HandlersMayCloseOrDeleteThePlayer)
{
    auto owned = std::make_unique<Player>();
    ASSERT_EQ(owned->Open(wav), OpenResult::Ok);
    int statusCalls = 0;
    owned->SetStatusInterval(10);
    owned->SetStatusHandler([&] {
        if (++statusCalls == 3)
            owned->Close(); // as a show stops its sound from the status event
    });
    ASSERT_TRUE(owned->Play());
    ASSERT_TRUE(RunUntil([&] { return !owned->IsOpen(); }, 3000));

    ASSERT_EQ(owned->Open(wav), OpenResult::Ok);
    bool deleted = false;
    owned->SetDoneHandler([&] {
        owned.reset();
        deleted = true;
    });
    ASSERT_TRUE(owned->Play(1200, -1));
    ASSERT_TRUE(RunUntil([&] { return deleted; }, 5000));
    RunFor(100); // nothing of the deleted player runs any more
}

TEST_F(PlayerTest, PlaysMidiThroughTheSynthesizer)
{
    const QString mid = testsupport::HomeDir() + QStringLiteral("/note.mid");
    ASSERT_TRUE(mediatest::WriteOneNoteMidi(mid));
    ASSERT_EQ(player.Open(mid), OpenResult::Ok) << player.ErrorText().toStdString();
    EXPECT_NEAR(player.LengthMs(), 1000, 20);
    ASSERT_TRUE(player.Play(600, -1));
    ASSERT_TRUE(RunUntil([&] { return doneCount > 0; }, 5000));
    EXPECT_EQ(player.PositionMs(), player.LengthMs());
}

TEST(ProgramVolume, ClampsAndKeepsPlayerVolumesApart)
{
    Player a;
    a.SetVolume(1500);
    EXPECT_EQ(a.Volume(), 1000);
    a.SetVolume(-3);
    EXPECT_EQ(a.Volume(), 0);
    a.SetVolume(400);
    media::SetProgramVolume(250);
    EXPECT_EQ(media::ProgramVolume(), 250);
    EXPECT_EQ(a.Volume(), 400);
    media::SetProgramVolume(2000);
    EXPECT_EQ(media::ProgramVolume(), 1000);
}

// Where GStreamer lacks the plugins Qt's backend builds its players from, or
// Qt's media backend itself does not load (a runtime carried without them),
// no file opens, the player says why, and nothing crashes. Each case in a
// process of its own, started with no plugins of that kind at all.
struct MissingPlugins {
    const char* name;
    void (*leaveOut)(const QString& empty, const QString& home);
};

class PlayerWithout : public testing::TestWithParam<MissingPlugins> {};

TEST_P(PlayerWithout, NoFileOpensAndNothingCrashes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString home = testsupport::HomeDir();
            const QString empty = home + QStringLiteral("/no-plugins");
            QDir().mkpath(empty);
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
            GetParam().leaveOut(empty, home);
            const QString wav = home + QStringLiteral("/tone.wav");
            if (!mediatest::WriteSineWav(wav, 0.5))
                std::_Exit(2);
            Player player;
            const bool refused = player.Open(wav) == OpenResult::Failed && !player.IsOpen() &&
                                 !player.ErrorText().isEmpty() &&
                                 player.BeginOpen(wav) == OpenResult::Failed && !media::PlaybackAvailable();
            std::_Exit(refused ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PlayerWithout,
    testing::Values(MissingPlugins{"GStreamerPlugins",
                                   [](const QString& empty, const QString& home) {
                                       qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", QFile::encodeName(empty));
                                       qunsetenv("GST_PLUGIN_PATH_1_0");
                                       qunsetenv("GST_PLUGIN_PATH");
                                       qputenv("GST_REGISTRY_1_0",
                                               QFile::encodeName(home + QStringLiteral("/registry.bin")));
                                   }},
                    MissingPlugins{"QtMediaBackend",
                                   [](const QString& empty, const QString&) {
                                       QCoreApplication::setLibraryPaths({empty});
                                   }}),
    [](const testing::TestParamInfo<MissingPlugins>& info) { return std::string(info.param.name); });

// An open that must not wait returns at once without running any event; its
// outcome comes later from the event loop, and the file plays then. What
// fails at once says so at once, and a close gives an open up for good.
TEST_F(PlayerTest, BeginOpenReturnsAtOnceAndTellsItsOutcomeLater)
{
    std::vector<OpenResult> outcomes;
    player.SetOpenedHandler([&](OpenResult r) { outcomes.push_back(r); });
    bool posted = false;
    QMetaObject::invokeMethod(qApp, [&] { posted = true; }, Qt::QueuedConnection);
    ASSERT_EQ(player.BeginOpen(wav), OpenResult::Ok);
    EXPECT_FALSE(posted) << "an event ran inside BeginOpen";
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(player.Opening());
    EXPECT_FALSE(player.IsOpen());
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }, 15000));
    EXPECT_EQ(outcomes, std::vector<OpenResult>{OpenResult::Ok});
    EXPECT_FALSE(player.Opening());
    EXPECT_TRUE(player.IsOpen());
    EXPECT_NEAR(player.LengthMs(), 1500, 50);
    ASSERT_TRUE(player.Play(1000, -1));
    EXPECT_TRUE(RunUntil([&] { return doneCount > 0; }, 5000));

    outcomes.clear();
    EXPECT_EQ(player.BeginOpen(testsupport::HomeDir() + QStringLiteral("/missing.wav")), OpenResult::FileMissing);
    EXPECT_FALSE(player.Opening());
    ASSERT_EQ(player.BeginOpen(wav), OpenResult::Ok);
    player.Close();
    EXPECT_FALSE(player.Opening());
    RunFor(500);
    EXPECT_TRUE(outcomes.empty()) << "a closed open still told its outcome";
    EXPECT_FALSE(player.IsOpen());
}

using testsupport::SlowHandOver;

// While a new backend is slow to take its file, BeginOpen has returned and
// the window's events and keys are handled; the file opens and plays once
// the backend has it.
TEST_F(PlayerTest, ASlowHandOverHoldsNeitherTheCallerNorTheEvents)
{
    SlowHandOver slow;
    std::vector<OpenResult> outcomes;
    player.SetOpenedHandler([&](OpenResult r) { outcomes.push_back(r); });
    ASSERT_EQ(player.BeginOpen(wav), OpenResult::Ok);
    EXPECT_EQ(slow.left, 0) << "BeginOpen waited for the backend to take the file";
    QObject window;
    int keys = 0;
    class KeyCounter : public QObject {
    public:
        explicit KeyCounter(int& count) : count_(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            count_ += e->type() == QEvent::KeyPress;
            return false;
        }
        int& count_;
    } counter(keys);
    window.installEventFilter(&counter);
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(RunUntil([&] { return keys > 0 && slow.entered > 0; }, 20000));
    EXPECT_TRUE(slow.Holding()) << "the key was handled only after the hand-over";
    EXPECT_TRUE(player.Opening());
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.Play());
    RunFor(100);
    EXPECT_TRUE(outcomes.empty());
    slow.held = false;
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }, 15000));
    EXPECT_EQ(outcomes, std::vector<OpenResult>{OpenResult::Ok});
    EXPECT_NEAR(player.LengthMs(), 1500, 50);
    ASSERT_TRUE(player.Play(1200, -1));
    EXPECT_TRUE(RunUntil([&] { return doneCount > 0; }, 5000));
}

// A player closed, given another file or let go while its backend still
// takes a file gives that backend up at once, without waiting for it (it is
// taken apart once it has the file): that file is never answered for,
// nothing crashes, the file given meanwhile is the one that opens, and the
// player is usable afterwards.
TEST_F(PlayerTest, AnOpenGivenUpDuringItsHandOverNeverAnswers)
{
    const QString shortWav = testsupport::HomeDir() + QStringLiteral("/short.wav");
    ASSERT_TRUE(mediatest::WriteSineWav(shortWav, 0.5));
    enum class Then { Close, OpenAnother, LetGo };
    for (const Then then : {Then::Close, Then::OpenAnother, Then::LetGo}) {
        SCOPED_TRACE(int(then));
        SlowHandOver slow(800);
        auto owned = std::make_unique<Player>();
        std::vector<std::pair<OpenResult, QString>> outcomes;
        owned->SetOpenedHandler([&](OpenResult r) { outcomes.emplace_back(r, owned->FileName()); });
        ASSERT_EQ(owned->BeginOpen(wav), OpenResult::Ok);
        ASSERT_TRUE(RunUntil([&] { return slow.entered > 0; }, 20000));
        ASSERT_TRUE(slow.Holding()) << "BeginOpen waited for the backend to take the file";
        switch (then) {
        case Then::Close:
            owned->Close();
            EXPECT_FALSE(owned->Opening());
            EXPECT_TRUE(slow.Holding()) << "Close waited for the backend to take the file";
            break;
        case Then::OpenAnother:
            ASSERT_EQ(owned->BeginOpen(shortWav), OpenResult::Ok);
            EXPECT_TRUE(owned->Opening());
            break;
        case Then::LetGo:
            owned.reset();
            break;
        }
        slow.held = false;
        RunFor(500);
        if (then == Then::OpenAnother) {
            ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }, 15000));
            RunFor(200);
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].first, OpenResult::Ok);
            EXPECT_EQ(outcomes[0].second, shortWav);
            EXPECT_NEAR(owned->LengthMs(), 500, 50);
        } else {
            EXPECT_TRUE(outcomes.empty()) << "an open given up told its outcome";
        }
        if (owned) {
            EXPECT_EQ(owned->Open(wav), OpenResult::Ok);
            EXPECT_NEAR(owned->LengthMs(), 1500, 50);
        }
    }
}

// The first open of a new account, whose list of media plugins GStreamer
// still has to make (seconds of work), returns at once with the check under
// way off the window's thread; the file opens once it is done, and an open
// closed meanwhile never tells an outcome. The exit code of the process.
int OpenInANewAccount()
{
    const QString home = testsupport::HomeDir();
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    qputenv("GST_REGISTRY_1_0", QFile::encodeName(home + QStringLiteral("/new-registry.bin")));
    const QString wav = home + QStringLiteral("/tone.wav");
    if (!mediatest::WriteSineWav(wav, 0.5))
        return 2;
    Player given;
    Player player;
    std::vector<OpenResult> outcomes;
    std::vector<OpenResult> givenOutcomes;
    given.SetOpenedHandler([&](OpenResult r) { givenOutcomes.push_back(r); });
    player.SetOpenedHandler([&](OpenResult r) { outcomes.push_back(r); });
    if (given.BeginOpen(wav) != OpenResult::Ok || player.BeginOpen(wav) != OpenResult::Ok)
        return 3;
    if (media::PlaybackKnown() || !player.Opening() || player.IsOpen())
        return 4; // the window waited for the list
    given.Close();
    if (!RunUntil([&] { return !outcomes.empty(); }, 60000))
        return 5;
    RunFor(200);
    const bool opened = outcomes == std::vector<OpenResult>{OpenResult::Ok} && player.IsOpen() &&
                        std::abs(player.LengthMs() - 500) < 50 && givenOutcomes.empty() && !given.IsOpen();
    return opened ? 0 : 6;
}

TEST(PlayerOfANewAccount, BeginOpenDoesNotWaitForThePluginList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(OpenInANewAccount()), testing::ExitedWithCode(0), "");
}
