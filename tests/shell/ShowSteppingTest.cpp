// The album show keeps up with the user's keys: a step onto a photo whose
// preload is still being decoded waits for it without holding the window,
// so Esc and the other step keys act at once meanwhile; and step keys
// pressed while a step still runs take their steps without transitions, so
// the show stops where the user stopped.
#include "platform/gdi/PictureInBackground.h"
#include "shell/AlbumShowFixture.h"
#include "support/FlatJpeg.h"
#include "support/HeldWorkers.h"
#include "support/PngRows.h"
#include "support/TestHome.h"
#include "support/ThreadReads.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

using albumshowtest::AlbumShow;
using albumshowtest::ItemColour;

namespace {

// A 16-bit PNG of 4,200 x 4,000 in the colour of item i: more pixels than
// are decoded on the window's thread.
QString SixteenBitPhoto(int i)
{
    const QColor c = ItemColour(i);
    std::vector<uint8_t> row;
    for (int x = 0; x < 4200; ++x)
        for (const int v : {c.red(), c.green(), c.blue()})
            row.insert(row.end(), {uint8_t(v), uint8_t(v)});
    const QString file = testsupport::HomeDir() + QStringLiteral("/tief%1.png").arg(i);
    QFile out(file);
    const QByteArray png =
        testsupport::PngWritten(4200, 4000, PNG_COLOR_TYPE_RGB, 16, false, [&](int) { return row.data(); });
    return out.open(QIODevice::WriteOnly) && out.write(png) == png.size() ? file : QString();
}

// Lets the held workers go after a long while, should a key wait for them:
// the test then fails instead of hanging.
class Rescue {
public:
    explicit Rescue(testsupport::HeldWorkers& held)
        : thread_([this, &held] {
              if (stop_.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
                  came_ = true;
                  held.LetGo();
              }
          })
    {
    }
    ~Rescue()
    {
        stop_.set_value();
        thread_.join();
    }
    // The workers were let go by the rescue, not by the test.
    bool Came() const { return came_; }

private:
    std::promise<void> stop_;
    std::atomic<bool> came_{false};
    std::thread thread_;
};

} // namespace

TEST_F(AlbumShow, TheStepOntoAHeldSixteenBitPreloadIsPendingAndEscAndTheStepKeysActMeanwhile)
{
    struct Case {
        const char* name;
        // Keys pressed while the preload of item 2 is held, each with the
        // item on screen afterwards (0: the show ended).
        std::vector<std::pair<int, int32_t>> held;
        // The item on screen once the decode went on (0: the show ended).
        int32_t arrived;
    };
    constexpr int Left = Qt::Key_Left, Right = Qt::Key_Right, Home = Qt::Key_Home, End = Qt::Key_End,
                  Escape = Qt::Key_Escape;
    const Case cases[] = {
        {"Escape ends the show", {{Right, 1}, {Escape, 0}}, 0},
        {"the photo comes once it has arrived", {{Right, 1}}, 2},
        {"Right again goes on past it", {{Right, 1}, {Right, 3}}, 3},
        {"Left goes back from it", {{Right, 1}, {Left, 1}}, 1},
        {"End and Home jump", {{Right, 1}, {End, 4}, {Home, 1}}, 1},
    };
    const QString deep = SixteenBitPhoto(2);
    ASSERT_FALSE(deep.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum("vvvv");
        shelltest::EditorAlbum().Photos()[2]->SetFileName(deep);
        testsupport::HeldWorkers held;
        Rescue rescue(held);
        M().StartShow(1, false, false);
        ASSERT_TRUE(TicksUntil([] { return Shown() == 1; }));
        ASSERT_TRUE(ShowsColourOf(1));
        int n = 0;
        for (const auto& [key, expected] : c.held) {
            ++n;
            Key(key);
            EXPECT_FALSE(rescue.Came()) << "key " << n << " waited for the held decode";
            EXPECT_EQ(Shown(), expected) << "key " << n;
            if (expected != 0) {
                EXPECT_TRUE(ShowsColourOf(expected)) << "key " << n;
            }
        }
        if (c.arrived == 0) {
            EXPECT_EQ(M().SelAfterShow, 1) << "the photo list marks the item that was on screen";
        }
        held.LetGo();
        gdi::WaitForBackgroundPictures();
        if (c.arrived == 0) {
            Ticks();
            EXPECT_FALSE(ShowOpen());
            continue;
        }
        EXPECT_TRUE(TicksUntil([&] { return Shown() == c.arrived && ShowsColourOf(c.arrived); })) << Shown();
        // A step superseded before its photo arrived never comes on the screen.
        Ticks();
        EXPECT_EQ(Shown(), c.arrived);
        EXPECT_TRUE(ShowsColourOf(c.arrived));
        EXPECT_FALSE(Show().Viewer.PicLoadFailed);
        CloseShowWindows();
    }
}

namespace {

// A key pressed and let go at a time of the window system (milliseconds).
void KeyAt(int key, uint64_t ms)
{
    QWidget* surface = forms::Instance<frmPresentation>().Viewer.UserControl.Widget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    press.setTimestamp(ms);
    QApplication::sendEvent(surface, &press);
    if (!forms::IsLoaded<frmPresentation>())
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    release.setTimestamp(ms + 1);
    QApplication::sendEvent(forms::Instance<frmPresentation>().Viewer.UserControl.Widget(), &release);
}

} // namespace

TEST_F(AlbumShow, StepKeysPressedWhileAStepRunsGoWithoutTransitionsAndTheShowStopsWhereTheUserStopped)
{
    struct Press {
        int key;
        // When the key was pressed, in milliseconds after the first one; -1:
        // after the show had stood still for a while.
        int64_t after;
        // Its step runs its transition; the item on screen afterwards.
        bool transition;
        int32_t shown;
    };
    constexpr int Left = Qt::Key_Left, Right = Qt::Key_Right, Space = Qt::Key_Space;
    const Press presses[] = {
        {Right, 0, true, 2},   // the first one
        {Right, 10, false, 3}, // pressed while the one before ran
        {Space, 20, false, 4}, //
        {Left, 30, false, 3},  // back as well
        {Right, -1, true, 4},  // pressed once the show stood still
        {Right, -1, true, 5},  //
    };
    MakeAlbum("vvvvvv");
    for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i)
        shelltest::EditorAlbum().Photos()[i]->Animation = 9; // a transition that takes its time on the clock
    M().StartShow(1, false, false);
    ASSERT_TRUE(TicksUntil([] { return Shown() == 1; }));
    QzKoViewer& v = Show().Viewer;
    int frames = 0;
    v.FrameShown = [&](int32_t) { ++frames; };
    const uint64_t first = 100000;
    uint64_t last = first;
    int n = 0;
    for (const Press& p : presses) {
        ++n;
        if (p.after < 0) {
            clock_.Advance(5);
            Ticks();
            last += 60000;
        } else {
            last = first + uint64_t(p.after);
        }
        frames = 0;
        KeyAt(p.key, last);
        EXPECT_EQ(Shown(), p.shown) << "key " << n;
        EXPECT_TRUE(ShowsColourOf(p.shown)) << "key " << n;
        if (p.transition) {
            EXPECT_GT(frames, 1) << "key " << n;
        } else {
            EXPECT_EQ(frames, 1) << "key " << n << " ran a transition";
        }
    }
    // Nothing steps on by itself afterwards.
    clock_.Advance(5);
    Ticks();
    EXPECT_EQ(Shown(), 5);
    v.FrameShown = nullptr;
}

TEST_F(AlbumShow, AJpegBehindTenMillionEmptySegmentsIsSteppedOntoWithoutWalkingThemAndEscEndsTheShow)
{
    // A photo of 1600 x 1600 behind 40 MB of empty comment segments: its
    // header is refused after a bounded walk, on a worker, and the show
    // tells so with its panel.
    QImage picture(1600, 1600, QImage::Format_RGB32);
    picture.fill(ItemColour(2));
    const QString plain = testsupport::HomeDir() + QStringLiteral("/schlicht.jpg");
    ASSERT_TRUE(picture.save(plain, "JPG", 90));
    QFile plainFile(plain);
    ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
    const QString hostile = testsupport::HomeDir() + QStringLiteral("/kommentare.jpg");
    ASSERT_TRUE(testsupport::WriteJpegBehindSegments(hostile, plainFile.readAll(), 10'000'000));

    struct Case {
        const char* name;
        // The workers are held while the keys are pressed: Esc comes while
        // the photo is still being read.
        bool held;
    };
    const Case cases[] = {
        {"Esc while it is read", true},
        {"Esc once the show tells it could not be loaded", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum("vvv");
        shelltest::EditorAlbum().Photos()[2]->SetFileName(hostile);
        std::optional<testsupport::HeldWorkers> held;
        std::optional<Rescue> rescue;
        if (c.held) {
            held.emplace();
            rescue.emplace(*held);
        }
        // What the window's thread reads from the show's start (which reads
        // the photo ahead) to its end: never the segments.
        const testsupport::ThreadReads reads = testsupport::ReadsOfThisThreadDuring([&] {
            M().StartShow(1, false, false);
            ASSERT_TRUE(TicksUntil([] { return Shown() == 1; }));
            if (!c.held) {
                // The photo read ahead, refused: "Die Bilddatei konnte nicht geladen werden."
                ASSERT_TRUE(TicksUntil([] { return !Show().Viewer.PreloadPending(); }));
                EXPECT_TRUE(Show().Viewer.PicLoadFailed);
            }
            Key(Qt::Key_Right);
            if (c.held) {
                EXPECT_EQ(Shown(), 1) << "the step waits for the photo being read";
            } else {
                ASSERT_TRUE(TicksUntil([] { return Shown() == 2 && !Show().Viewer.LoadPending(); }));
                EXPECT_FALSE(ShowsColourOf(2)) << "the panel on the back colour, not the photo";
            }
            Key(Qt::Key_Escape);
            EXPECT_FALSE(ShowOpen());
        });
        ASSERT_GE(reads.calls, 0) << "the kernel counts no reads";
        EXPECT_LT(reads.bytes, 1 << 20);
        EXPECT_LT(reads.calls, 2000);
        if (held) {
            EXPECT_FALSE(rescue->Came()) << "a key waited for the held reading";
            held->LetGo();
        }
        gdi::WaitForBackgroundPictures();
        Ticks();
        EXPECT_FALSE(ShowOpen());
        CloseShowWindows();
    }
}
