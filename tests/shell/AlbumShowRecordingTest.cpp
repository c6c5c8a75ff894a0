// Recording show times: the show measures how long each photo stays on
// screen, stores it rounded to milliseconds with one undo step a photo, keeps
// or drops a time on request, and never advances or wraps by itself.
#include "core/AlbumDocument.h"
#include "platform/sys/Convert.h"
#include "shell/AlbumShowFixture.h"
#include "showedit/frmRecording.h"
#include "support/QuietEditor.h"

#include <QImage>
#include <QWidget>
#include <vector>

using albumshowtest::AlbumShow;

namespace {

// Times are measured to the millisecond: reading the clock moves it on by
// no more than a microsecond.
class AlbumShowRecording : public AlbumShow {
protected:
    sys::VirtualClock clock_{5000.0, 1e-6};
};

void SetTimes(std::initializer_list<double> times)
{
    size_t i = 1;
    for (double t : times)
        if (i < shelltest::EditorAlbum().Photos().size())
            shelltest::EditorAlbum().Photos()[i++]->AutoShowNext = t;
}

frmRecording& Window()
{
    return forms::Instance<frmRecording>();
}

} // namespace

TEST_F(AlbumShowRecording, RecordingStoresEachTimeWithItsOwnUndoStepAndKeepsOrDropsTimesOnRequest)
{
    modKorvi::CfgStatusMessages = false;
    MakeAlbum("vvvvv", true);
    SetTimes({5, 5, 5, 0, 2});
    M().Album.Album_Changed = false;
    const int32_t undoBefore = shelltest::EditorAlbum().UndoSteps().Count();
    M().RecordTimesFromBegin();
    ASSERT_EQ(Shown(), 1);
    ASSERT_TRUE(forms::IsLoaded<frmRecording>());
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(Window().Caption(), QStringLiteral("AutoShow-Zeiten aufnehmen"));
    EXPECT_EQ(Window().lblRecording.Caption(), QStringLiteral("Ich nehme auf..."));
    EXPECT_FALSE(forms::Instance<frmEmpty>().mnuAutoShow.Enabled());

    // The photo's own 5 s pass without an automatic step.
    clock_.Advance(3.2567);
    EXPECT_TRUE(TicksUntil([] { return Window().lblTime.Caption() == sys::NumberToText(3.257); }))
        << Window().lblTime.Caption().toStdString();
    EXPECT_EQ(Shown(), 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), 2);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[1]->AutoShowNext, 3.257);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore + 1);
    EXPECT_TRUE(M().Album.Album_Changed);

    // S keeps the old time: nothing stored, no undo step.
    clock_.Advance(1);
    Key(Qt::Key_S);
    EXPECT_EQ(Shown(), 3);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[2]->AutoShowNext, 5);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore + 1);
    EXPECT_EQ(Window().lblTime.Caption(), sys::NumberToText(5));

    // W drops the time, with an undo step of its own; the next item has none either.
    Key(Qt::Key_W);
    EXPECT_EQ(Shown(), 4);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[3]->AutoShowNext, 0);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore + 2);
    EXPECT_EQ(Window().lblTime.Caption(), QStringLiteral("Keine"));
    EXPECT_FALSE(Window().Label1.Visible());

    // Stepping back stores the time too.
    clock_.Advance(1.5);
    Key(Qt::Key_Left);
    EXPECT_EQ(Shown(), 3);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[4]->AutoShowNext, 1.5);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore + 3);

    // Escape ends the show without storing the last photo's time.
    clock_.Advance(7);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ShowOpen());
    EXPECT_FALSE(forms::IsLoaded<frmRecording>());
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[3]->AutoShowNext, 0);

    // Each undo brings one photo's time back.
    const std::pair<int, double> undone[] = {{4, 0}, {3, 5}, {1, 5}};
    for (const auto& [item, time] : undone) {
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[size_t(item)]->AutoShowNext, time) << item;
    }
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore);
}

TEST_F(AlbumShowRecording, RecordingEndsAfterTheLastItemAndStartsWhereAsked)
{
    modKorvi::CfgStatusMessages = false;
    struct Case {
        const char* name;
        const char* album;
        int32_t marked; // 0: from the beginning
        int32_t first;  // the item recorded first
    };
    const Case cases[] = {
        {"from the beginning of a looping album", "vv", 0, 1},
        {"from a marked hidden item", "vhv", 2, 2},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.album, true);
        SetTimes({9, 9, 9});
        if (c.marked != 0) {
            M().Album.Album_MarkedPhoto = c.marked;
            M().RecordTimesFromCurrent();
        } else {
            M().RecordTimesFromBegin();
        }
        EXPECT_EQ(Shown(), c.first) << c.name;
        // Stepping on to the end: the show never wraps round while recording,
        // and the last time is stored as the show ends.
        for (int step = 0; step < 3 && ShowOpen(); ++step) {
            clock_.Advance(2);
            Key(Qt::Key_Right);
        }
        EXPECT_FALSE(ShowOpen()) << c.name;
        EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos().back()->AutoShowNext, 2) << c.name;
    }
}

TEST_F(AlbumShowRecording, FertigEndsTheRecordingAndKeepsTheLastPhotosTime)
{
    modKorvi::CfgStatusMessages = false;
    MakeAlbum("vv");
    SetTimes({4, 4});
    M().RecordTimesFromBegin();
    clock_.Advance(1);
    Key(Qt::Key_Space);
    clock_.Advance(1);
    QWidget* face = Window().ctlButton1.Face().Widget();
    const QPointF at(face->width() / 2.0, face->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, face->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(face, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, face->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(face, &release);
    EXPECT_FALSE(ShowOpen());
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[1]->AutoShowNext, 1);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[2]->AutoShowNext, 4);
}

TEST_F(AlbumShowRecording, WOutsideRecordingChangesNothing)
{
    modKorvi::CfgStatusMessages = false;
    MakeAlbum("vv");
    SetTimes({5, 5});
    M().Album.Album_Changed = false;
    const int32_t undoBefore = shelltest::EditorAlbum().UndoSteps().Count();
    M().StartShow(1, false, false);
    Key(Qt::Key_W);
    EXPECT_EQ(Shown(), 1);
    EXPECT_DOUBLE_EQ(shelltest::EditorAlbum().Photos()[1]->AutoShowNext, 5);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoBefore);
    EXPECT_FALSE(M().Album.Album_Changed);
}

TEST_F(AlbumShowRecording, TheWindowShowsAllThreeLinesOfItsHint)
{
    modKorvi::CfgStatusMessages = false;
    MakeAlbum("vv", true);
    M().RecordTimesFromBegin();
    ASSERT_TRUE(forms::IsLoaded<frmRecording>());
    // The heights of the bands of rows with dark text pixels in the hint as
    // it reaches the screen: one a line, the last as high as the first (its
    // letters reach as far up and down), not cut off at the bottom.
    const QImage hint = Window().Label2.Widget()->grab().toImage();
    std::vector<int> bands;
    bool inLine = false;
    for (int y = 0; y < hint.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < hint.width() && !dark; ++x)
            dark = qGray(hint.pixel(x, y)) < 128;
        if (dark && !inLine)
            bands.push_back(0);
        if (dark)
            ++bands.back();
        inLine = dark;
    }
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_GE(bands[2], bands[0]);
    EXPECT_FALSE(inLine) << "the last line runs to the bottom edge";
    // The hint ends above the status line.
    EXPECT_LE(Window().Label2.Top() + Window().Label2.Height(), Window().lblRecording.Top());
}
