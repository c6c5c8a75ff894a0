// Editing the photo on screen during the album show, by its keys: each edit
// changes the item at once, files exactly one undo step that brings it
// back, and marks the album changed for the main window.
#include "core/AlbumDocument.h"
#include "core/CGradation.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Beep.h"
#include "shell/AlbumShowFixture.h"
#include "support/QuietEditor.h"
#include "support/RecordingSound.h"
#include "support/TextTyping.h"
#include "support/UndoSteps.h"

using albumshowtest::AlbumShow;
using testsupport::NewestUndoStep;

namespace {

// Drives a running show by its keys. A test builds an album with MakeAlbum, one letter per item (v
// shown, h hidden) and items counted from 1, starts the show and presses a key. It then compares
// the item, the text of the newest undo step and the two changed flags, and often calls
// UndoRedo(true) to see the old value return.
class AlbumShowEdits : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        // Off, so that an edit does not announce itself in LastWarning; the test of the status
        // messages turns them on for itself.
        modKorvi::CfgStatusMessages = false;
        // Several tests compare the number of undo steps with a fixed count, so the history has to
        // start empty.
        shelltest::EditorAlbum().ClearUndoHistory();
        // The handler holds a pointer to this fixture, which is why TearDown takes it out before
        // the fixture goes.
        forms::SetBeepHandler([this] { ++beeps_; });
    }
    void TearDown() override
    {
        forms::SetBeepHandler(nullptr);
        // Some tests have closed the show themselves by now; an open one is unloaded before the
        // base class clears up beneath it.
        if (ShowOpen())
            forms::Unload<frmPresentation>();
        AlbumShow::TearDown();
    }
    // The show started at item 1 with the main window unchanged.
    void Start()
    {
        // Cleared after the album is built, so that a flag found set later comes from the edit and
        // not from the preparation.
        M().Album.Album_Changed = false;
        M().ChangedDuringShow = false;
        M().StartShow(1, false, false);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // the wrong item on screen.
        ASSERT_EQ(Shown(), 1);
    }
    int beeps_ = 0;
};

} // namespace

TEST_F(AlbumShowEdits, TurnKeysTurnTheShownPhotoByQuarterTurnsWithOneUndoStepEach)
{
    struct Case {
        Qt::Key key;
        int32_t before, after;
    };
    // Angles stay within 0 to 270: L takes 90 away, so 0 becomes 270; R adds 90, so 270 becomes 0;
    // T adds 180, so 270 becomes 450 and wraps to 90.
    const Case cases[] = {
        {Qt::Key_L, 0, 270}, {Qt::Key_R, 270, 0},  {Qt::Key_T, 270, 90},
        {Qt::Key_R, 0, 90},  {Qt::Key_T, 90, 270},
    };
    for (const Case& c : cases) {
        MakeAlbum("vv");
        // Written straight into the item, past the show, so the starting angle files no undo step
        // of its own.
        shelltest::EditorAlbum().Photos()[1]->Arc = c.before;
        Start();
        Key(c.key);
        EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Arc, c.after) << c.key;
        // The step holds the value from before the edit, the one undo writes back: after L from 0
        // it reads Arc=0 although the item now has 270.
        EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 1 Arc=%1; 2 1").arg(c.before))
            << c.key;
        EXPECT_TRUE(M().Album.Album_Changed);
        EXPECT_TRUE(M().ChangedDuringShow);
        EXPECT_EQ(Shown(), 1) << "the photo stays on screen";
        Key(Qt::Key_Escape);
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Arc, c.before) << c.key;
    }
    // The turned photo is drawn turned: a wide picture stands upright.
    MakeAlbum("vv");
    Start();
    // Taken before the turn, as the viewer's sizes change with it: turned upright, the wide
    // picture has to fit the screen by its height and so becomes narrower than before.
    const int32_t wide = Show().Viewer.CurrPhotoWidth;
    Key(Qt::Key_R);
    EXPECT_LT(Show().Viewer.CurrPhotoWidth, wide);
    EXPECT_GT(Show().Viewer.CurrPhotoHeight, Show().Viewer.CurrPhotoWidth);
}

TEST_F(AlbumShowEdits, BrightnessAndContrastKeysChangeTheToneCurve)
{
    MakeAlbum("vv");
    // Any index but 0 would do; the brightness key has to set it to 0, which could not be seen if
    // it started there.
    shelltest::EditorAlbum().Photos()[1]->ThumbNailIndex = 3;
    Start();
    // Ten steps brighter leave levels above 255 in the curve.
    for (int n = 0; n < 10; ++n)
        Key(Qt::Key_Plus);
    // A press adds 10 levels to the whole curve, so ten of them lift 0 to 100 and 255 to 355. The
    // curve keeps values over 255 on purpose of the way back: cut off at 255, the top would come
    // down to 155 after ten Minus presses and the curve would not be the identity again.
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Gradation->Value(0), 100);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Gradation->Value(255), 355);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->ThumbNailIndex, 0) << "the thumbnail is made again";
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("8 1=curve; 2 1"));
    // Ten presses are ten steps; quick repeats of the same key are not merged into one.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 10);
    // Back down to the identity: the curve counts as unset again.
    for (int n = 0; n < 10; ++n)
        Key(Qt::Key_Minus);
    // IsSet goes by the levels and not by whether the curve was ever touched.
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[1]->Gradation->IsSet());
    // More contrast steepens the curve around its middle; 0 resets it all.
    Key(Qt::Key_K);
    const CGradation& k = *shelltest::EditorAlbum().Photos()[1]->Gradation;
    EXPECT_LT(k.Value(20), 20);
    EXPECT_GT(k.Value(235), 235);
    // The curve was unset before K, and a step files that state as identity; a curve that was set
    // is filed as curve, as after the 0 key below.
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("8 1=identity; 2 1"));
    Key(Qt::Key_Plus);
    Key(Qt::Key_0);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[1]->Gradation->IsSet());
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("8 1=curve; 2 1"));
    // Undo brings back the exact curve before each step.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Gradation->Value(128), k.Value(128) + 10);
    // The first undo took back the 0 key; these two take back Plus and then K, which leads to the
    // unset curve.
    shelltest::EditorAlbum().UndoRedo(true);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[1]->Gradation->IsSet());
    // Undoing all the way does not clear the flags: the album still counts as changed.
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
}

TEST_F(AlbumShowEdits, PictureEditsOnAnItemWithoutAPictureOnlyBeep)
{
    MakeAlbum("vv");
    // Emptied before the show starts, so the viewer meets the item without a picture from the
    // outset.
    shelltest::EditorAlbum().Photos()[1]->SetFileName(QString()); // an empty page
    Start();
    // Ten keys give ten beeps, one for each refused edit, so the count below has to grow with this
    // list.
    for (Qt::Key key : {Qt::Key_R, Qt::Key_L, Qt::Key_T, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_K, Qt::Key_J,
                        Qt::Key_0, Qt::Key_C, Qt::Key_PageUp})
        Key(key);
    EXPECT_EQ(beeps_, 10);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Arc, 0);
}

// A photo whose file is missing or cannot be read shows a stand-in: zoom and
// cut beep and open nothing, as on an item without a picture; nothing
// measured on the stand-in reaches the album.
TEST_F(AlbumShowEdits, ZoomAndCutOnAPhotoThatCouldNotBeLoadedOnlyBeep)
{
    struct Case {
        const char* what;
        QByteArray content; // empty: the file is gone
    };
    const Case cases[] = {{"missing file", QByteArray()}, {"not a picture", QByteArray("kein Bild")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum("vv");
        const QString file = shelltest::EditorAlbum().Photos()[1]->FileName();
        // Removed in both cases; the second then writes a text under the same name, so the name
        // still looks like a picture and only the content is wrong.
        QFile::remove(file);
        if (!c.content.isEmpty()) {
            // The file closes at the end of this block, which puts its bytes on disk before the
            // show tries to load it.
            QFile broken(file);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(c.content);
        }
        Start();
        // The counter runs on through the cases; without this the second would end at 4 instead of
        // 2.
        beeps_ = 0;
        for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_C}) {
            Key(key);
            EXPECT_FALSE(forms::IsLoaded<frmShowZoom>()) << key;
            EXPECT_FALSE(forms::IsLoaded<frmPresCut>()) << key;
        }
        EXPECT_EQ(beeps_, 2);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
        EXPECT_FALSE(M().Album.Album_Changed);
        EXPECT_EQ(Shown(), 1);
        Key(Qt::Key_Escape);
    }
}

TEST_F(AlbumShowEdits, HidingThePhotoGoesOnToTheNextOne)
{
    MakeAlbum("vvv");
    Start();
    Key(Qt::Key_H);
    EXPECT_TRUE(shelltest::EditorAlbum().Photos()[1]->HideInShow);
    EXPECT_EQ(Shown(), 2);
    // The step names item 1, the one that was hidden, although the show already stands at item 2.
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 1 HideInShow=False"));
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[1]->HideInShow);
}

TEST_F(AlbumShowEdits, ShiftArrowsMoveThePhotoInTheAlbumButNotPastItsEnds)
{
    struct Case {
        const char* name;
        const char* album;
        bool loops;
        int32_t start;
        Qt::Key key;
        // Both the photo's new place in the album and the item on screen, because the show follows
        // the photo it moves.
        int32_t shownAfter; // 0: refused
    };
    // In vhvv the photo at 1 has to pass the hidden item and the next visible one, or nothing
    // would change for the viewer: it lands at 3, and the items from 2 and 3 move up to 1 and 2.
    // The ends refuse a move in a looping album as well.
    const Case cases[] = {
        {"forward over a hidden item", "vhvv", false, 1, Qt::Key_Right, 3},
        {"back", "vvv", false, 2, Qt::Key_Left, 1},
        {"forward from the last", "vvv", false, 3, Qt::Key_Right, 0},
        {"back from the first", "vvv", false, 1, Qt::Key_Left, 0},
        {"forward from the last of a looping album", "vvv", true, 3, Qt::Key_Right, 0},
        {"back from the first of a looping album", "vvv", true, 1, Qt::Key_Left, 0},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.album, c.loops);
        M().Album.Album_Changed = false;
        M().StartShow(c.start, false, false);
        ASSERT_EQ(Shown(), c.start) << c.name;
        // Held by pointer, so the photo can be recognised at its new place whatever its index is.
        const auto moved = shelltest::EditorAlbum().Photos()[size_t(c.start)];
        // Compared with the count just before the key, so a refusal is proved whatever the history
        // held at that point.
        const int32_t stepsBefore = shelltest::EditorAlbum().UndoSteps().Count();
        Key(c.key, Qt::ShiftModifier);
        if (c.shownAfter == 0) {
            EXPECT_EQ(shelltest::EditorAlbum().Photos()[size_t(c.start)], moved) << c.name;
            EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), stepsBefore) << c.name;
            EXPECT_FALSE(M().Album.Album_Changed) << c.name;
            // Said also with status messages off.
            EXPECT_EQ(Show().Viewer.LastWarning,
                      c.key == Qt::Key_Right
                          ? QStringLiteral("Ist letztes Photo. Vorschieben nicht möglich.")
                          : QStringLiteral("Ist erstes Photo. Zurückschieben nicht möglich."))
                << c.name;
        } else {
            EXPECT_EQ(shelltest::EditorAlbum().Photos()[size_t(c.shownAfter)], moved) << c.name;
            EXPECT_EQ(Shown(), c.shownAfter) << c.name;
            // The step notes where the photo came from and where it went, as in 4 1=3 for the
            // first case; undo needs both to carry it back.
            EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()),
                      QStringLiteral("4 %1=%2").arg(c.start).arg(c.shownAfter))
                << c.name;
            EXPECT_TRUE(M().Album.Album_Changed) << c.name;
            shelltest::EditorAlbum().UndoRedo(true);
            EXPECT_EQ(shelltest::EditorAlbum().Photos()[size_t(c.start)], moved) << c.name;
        }
        Key(Qt::Key_Escape);
    }
}

TEST_F(AlbumShowEdits, StatusMessagesAnnounceEachEditOnThePhoto)
{
    // Has to come after SetUp, which turns the messages off.
    modKorvi::CfgStatusMessages = true;
    MakeAlbum("vv");
    Start();
    struct Case {
        Qt::Key key;
        const char* text;
    };
    // The keys run on in one show, each on what the last one left, so the 0 key finds the brighter
    // curve from Plus to reset.
    const Case cases[] = {
        {Qt::Key_R, "Das Photo wird gedreht..."},
        {Qt::Key_Plus, "Die Helligkeit wird geändert..."},
        {Qt::Key_0, "Helligkeit und Kontrast werden zurückgesetzt..."},
        {Qt::Key_J, "Der Kontrast wird geändert..."},
    };
    for (const Case& c : cases) {
        // Emptied before the key, so that a text left from the key before cannot pass for the new
        // one.
        Show().Viewer.LastWarning.clear();
        Key(c.key);
        EXPECT_EQ(Show().Viewer.LastWarning, QString::fromUtf8(c.text));
    }
}

namespace {

// Sends press and release straight to the box's widget, so it does not matter where the focus is.
// The text is the character that a real key press carries along, such as a tab for Tab, and has to
// be given by the caller.
void KeyInto(forms::TextBox& box, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box.Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box.Widget(), &release);
}

} // namespace

TEST_F(AlbumShowEdits, TheCaptionIsEditedInPlaceAndTabStepsThroughTheStyles)
{
    MakeAlbum("vv");
    shelltest::EditorAlbum().Photos()[1]->Caption = QStringLiteral("Am Strand");
    M().Album.Album_Header_TitleFmt = 3; // the item defers to the album's style
    Start();
    Key(Qt::Key_E);
    frmPresentation& show = Show();
    forms::TextBox& box = show.txtEdit;
    ASSERT_TRUE(box.Visible());
    EXPECT_TRUE(show.picEdit.Visible());
    EXPECT_EQ(box.Text(), QStringLiteral("Am Strand"));
    // Am Strand has nine characters, so the selection covers the whole text.
    EXPECT_EQ(box.SelLength(), 9) << "typing replaces the caption";
    EXPECT_EQ(box.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(box.FontSize(), 22);
    EXPECT_TRUE(box.FontItalic());
    // Editing stops the timer; otherwise the show could move on to the next item in the middle of
    // typing.
    EXPECT_FALSE(show.tmrShowNext.Enabled());

    // Where the box lies for each style, from the album's style 3 on.
    const int32_t SW = show.ScaleWidth(), SH = show.ScaleHeight(), H = box.Height();
    const auto place = [&] { return QRect(box.Left(), box.Top(), box.Width(), box.Height()); };
    const QRect top(5, 10, SW - 10, H), bottom(5, SH - H - 10, SW - 10, H),
        middle(5, SH / 2 - H / 2, SW - 10, H);
    EXPECT_EQ(place(), top);
    EXPECT_EQ(show.picEdit.Top(), box.Top() - 10);
    EXPECT_EQ(show.picEdit.Height(), H + 20);
    // Tab goes from style 3 to 4 and on, and the fifth press is back at 3. Top and bottom each
    // serve two of the five styles, so a place alone does not tell which style is set.
    const QRect afterTab[] = {middle, bottom, top, bottom, top};
    for (const QRect& want : afterTab) {
        KeyInto(box, Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_EQ(place(), want);
        EXPECT_TRUE(box.Visible());
    }
    // Five Tabs are round; Enter with the same text and style stores nothing.
    KeyInto(box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(box.Visible());
    EXPECT_FALSE(show.picEdit.Visible());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);

    // A new text is stored with the style shown, as the item's own.
    Key(Qt::Key_E);
    // The old caption is selected when the box opens, so the typed text replaces it without being
    // deleted first.
    testsupport::TypeText(box, QStringLiteral("Abends"));
    KeyInto(box, Qt::Key_Tab, QStringLiteral("\t"));
    KeyInto(box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Caption, QStringLiteral("Abends"));
    // One Tab from the album's style 3 gives 4. Caption and style share one undo step, so a single
    // undo restores both, with -1 meaning again that the album's style applies.
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->TitleFormat, 4);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()),
              QStringLiteral("1 1 Caption=\"Am Strand\"; 1 1 TitleFormat=-1"));
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Caption, QStringLiteral("Am Strand"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->TitleFormat, -1);

    // Esc drops what was typed; the automatic advance stays stopped.
    Key(Qt::Key_E);
    testsupport::TypeText(box, QStringLiteral("weg"));
    // Sent to the box, Esc only closes the box; the show stays open behind it, which the last
    // check relies on.
    KeyInto(box, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Caption, QStringLiteral("Am Strand"));
    EXPECT_FALSE(show.tmrShowNext.Enabled());
}

// ---------------------------------------------------------------- the show's menu

namespace {

// Adds the show's context menu to the key tests. Choose plays the user with a right click, State
// describes the show and album as a fixed list of texts, and Changes keeps the entries that
// differ, so a menu entry is held to its whole effect, unwanted side effects included.
class AlbumShowMenu : public AlbumShowEdits {
protected:
    void SetUp() override
    {
        AlbumShowEdits::SetUp();
        // Set before a show opens, so that its sound device is a recording one. The devices made
        // here share sound_, where the volume can be read and set.
        SoundDeviceFactory() = [this] { return std::make_unique<testsupport::RecordingSound>(sound_); };
        // Away from silence, so that a step up and a step down both show: 520 and 480.
        sound_.volume = 500;
        savedAnimateZoom_ = modKorvi::CfgAnimateZoom;
        modKorvi::CfgAnimateZoom = false;
    }
    void TearDown() override
    {
        // The show goes first, while sound_ and the factory are still in place; the factory
        // captures this fixture and must not stay behind.
        CloseShowWindows();
        SoundDeviceFactory() = nullptr;
        modKorvi::CfgAnimateZoom = savedAnimateZoom_;
        AlbumShowEdits::TearDown();
    }
    // A right click on the photo, choosing an entry of the show's menu.
    static void Choose(forms::Menu& entry)
    {
        // Stays empty if the right click opens no menu, so the comparison at the end fails then as
        // well.
        QString shown;
        // Stands in for the popup and runs during the click, so the entry has acted when Click
        // returns. A disabled entry is passed over, as a user could not choose it either. The
        // script refers to local variables and is therefore removed before Choose returns.
        frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) {
            shown = menu.Caption();
            if (entry.Enabled() && entry.Click)
                entry.Click();
        };
        Click(Qt::RightButton);
        frmEmpty::PopupScript = nullptr;
        EXPECT_EQ(shown, QStringLiteral("PresentationContextMenu"));
    }
    // What the user meets, one part each, always in this order: the item on
    // screen, the album's order (items by their first place), each item's
    // turn, tone, hiding and show time, AutoShow, the photo's animated effect,
    // the caption box, the volume and the window over the show.
    QStringList State() const
    {
        QString order, arcs, tones, hidden, times;
        for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i) {
            const CPhoto& p = *shelltest::EditorAlbum().Photos()[i];
            // The digit is the item's index in album_, the order noted before the show. With item
            // 2 moved back the list reads 2134, and a hidden or edited item keeps its digit.
            order += QString::number(
                std::find(album_.begin(), album_.end(), shelltest::EditorAlbum().Photos()[i]) -
                album_.begin());
            arcs += QStringLiteral(" %1").arg(p.Arc);
            // Two levels tell brightness from contrast: brighter moves both the same way, 20 to 30
            // and 235 to 245, while more contrast draws them apart, to 10 and 244.
            tones += p.Gradation->IsSet()
                         ? QStringLiteral(" %1/%2").arg(p.Gradation->Value(20)).arg(p.Gradation->Value(235))
                         : QStringLiteral(" -");
            hidden += p.HideInShow ? QStringLiteral("h") : QStringLiteral("v");
            times += QStringLiteral(" %1").arg(p.AutoShowNext);
        }
        // Asked first, because the item on screen, AutoShow, the effect and the caption box can be
        // read only from an open show.
        const bool open = ShowOpen();
        const bool zoom = forms::IsLoaded<frmShowZoom>();
        return {open ? QStringLiteral("shown %1").arg(Shown()) : QStringLiteral("closed"),
                QStringLiteral("order ") + order,
                QStringLiteral("arc") + arcs,
                QStringLiteral("tone") + tones,
                hidden,
                QStringLiteral("times") + times,
                !open                  ? QStringLiteral("autoshow -")
                : Show().AutoShowOff() ? QStringLiteral("autoshow off")
                                       : QStringLiteral("autoshow on"),
                open && Show().Viewer.FunimationRunning ? QStringLiteral("effect running")
                                                        : QStringLiteral("effect still"),
                open && Show().txtEdit.Visible() ? QStringLiteral("caption box")
                                                 : QStringLiteral("no caption box"),
                QStringLiteral("volume %1").arg(sound_.volume),
                !zoom                                      ? QStringLiteral("no view")
                : forms::Instance<frmShowZoom>().CutMode() ? QStringLiteral("cut view")
                                                           : QStringLiteral("zoom view")};
    }
    // The parts of the state that changed, as they are afterwards.
    static QString Changes(const QStringList& before, const QStringList& after)
    {
        // Compares place by place, so State has to return the same parts in the same order at any
        // time. Where nothing changed the result is empty, which is what a case with an empty text
        // expects.
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before.value(i))
                changed << after[i];
        return changed.join(QStringLiteral(", "));
    }

    testsupport::SoundLog sound_;
    // Shared pointers, so an item taken out of the album stays alive and its address cannot turn
    // up again for another one.
    std::vector<std::shared_ptr<CPhoto>> album_;
    bool savedAnimateZoom_ = true;
};

} // namespace

TEST_F(AlbumShowMenu, EachEntryActsOnTheShowAndThePhotoOnScreen)
{
    // The table below points into this form, so frmEmpty has to stay loaded until the last case is
    // through.
    frmEmpty& menus = forms::Instance<frmEmpty>();
    struct Case {
        forms::Menu* entry;
        const char* how;     // "" plain, "moving" the photo's effect runs, "recording" show times recorded
        const char* changes; // what changed from the show at item 2 of four
    };
    // The expected texts follow the order of State, as in shown 3, vhvv for hiding item 2. Leaving
    // out a time sets item 2 to 0 while skipping keeps its 5, though both go on to item 3. Closing
    // changes two parts, because AutoShow has no value without a show.
    const Case cases[] = {
        {&menus.mnuEndFunimation, "moving", "effect still"}, // the photo stays
        {&menus.mnuPresNext, "moving", "shown 3, effect still"},
        {&menus.mnuPresNext, "", "shown 3"},
        {&menus.mnuPresPrev, "", "shown 1"},
        {&menus.mnuAutoShow, "", "autoshow off"},
        {&menus.mnuRecSkip, "recording", "shown 3"},
        {&menus.mnuRecNoTime, "recording", "shown 3, times 5 0 5 5"},
        {&menus.left90, "", "arc 0 270 0 0"},
        {&menus.turn180, "", "arc 0 180 0 0"},
        {&menus.right90, "", "arc 0 90 0 0"},
        {&menus.darker, "", "tone - 10/225 - -"},
        {&menus.brighter, "", "tone - 30/245 - -"},
        {&menus.mnuPhotoContrastLess, "", "tone - 28/226 - -"},
        {&menus.mnuPhotoContrastMore, "", "tone - 10/244 - -"},
        {&menus.normalbright, "", ""},
        {&menus.mnuVolUp, "", "volume 520"},
        {&menus.mnuVolDown, "", "volume 480"},
        {&menus.ZoomIn, "", "zoom view"},
        {&menus.ZoomOut, "", ""}, // off while no zoom view is open
        {&menus.mnuMoveBack, "", "shown 1, order 2134"},
        {&menus.mnuMoveForward, "", "shown 3, order 1324"},
        {&menus.CutPhoto, "", "cut view"},
        {&menus.mnuEditTitle, "", "caption box"},
        {&menus.mnuHide, "", "shown 3, vhvv"},
        {&menus.mnuShowPresModeShow, "", ""}, // the mode shown already
        {&menus.mnuPresClose, "", "closed, autoshow -"},
    };
    for (const Case& c : cases) {
        const QString how = QString::fromUtf8(c.how);
        SCOPED_TRACE(c.entry->Caption().toStdString() + " " + c.how);
        CloseShowWindows();
        MakeAlbum("vvvv");
        // Noted after the album is built and before the entry acts, or the digits would describe
        // the changed order.
        album_ = shelltest::EditorAlbum().Photos();
        // A time other than 0 on all items, so that the 0 from mnuRecNoTime stands out and a
        // change to the wrong item would be seen.
        for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i)
            shelltest::EditorAlbum().Photos()[i]->AutoShowNext = 5;
        if (how == QLatin1String("moving")) {
            // Set before the show starts, since the effect has to be running when item 2 comes up.
            shelltest::EditorAlbum().Photos()[2]->Funimation = 1;
            shelltest::EditorAlbum().Photos()[2]->FunimationStopAtClick = true;
        }
        sound_.volume = 500;
        // RecordTimesFromCurrent takes no item number and starts from the marked photo, while
        // StartShow is given its 2 directly.
        M().Album.Album_MarkedPhoto = 2;
        if (how == QLatin1String("recording"))
            M().RecordTimesFromCurrent();
        else
            M().StartShow(2, false, false);
        ASSERT_EQ(Shown(), 2);
        // Makes sure of the starting state: without a running effect, the cases that expect it to
        // end would prove nothing.
        ASSERT_EQ(Show().Viewer.FunimationRunning, how == QLatin1String("moving"));
        const QStringList before = State();
        Choose(*c.entry);
        // The state is read only once the effect has run out; a show closed meanwhile ends the
        // wait too, as there is no viewer left to ask.
        if (how == QLatin1String("moving")) // an effect asked to end plays its last frames
            TicksUntil([] { return !ShowOpen() || !Show().Viewer.FunimationRunning; });
        EXPECT_EQ(Changes(before, State()), QString::fromUtf8(c.changes));
    }
    // Ending the show marks the item that was on screen in the photo list.
    EXPECT_EQ(M().SelAfterShow, 2);
}
