// Editing the photo on screen during the album show, by its keys: each edit
// changes the item at once, files exactly one undo step that brings it
// back, and marks the album changed for the main window.
#include "core/CGradation.h"
#include "core/modKorviUndo.h"
#include "platform/forms/Beep.h"
#include "shell/AlbumShowFixture.h"
#include "support/TextTyping.h"
#include "support/UndoSteps.h"

using albumshowtest::AlbumShow;
using modAlsoInViewer::Photos;
using testsupport::NewestUndoStep;

namespace {

class AlbumShowEdits : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        modKorvi::CfgStatusMessages = false;
        modKorvi::UndoList.Clear();
        modKorvi::RedoList.Clear();
        forms::SetBeepHandler([this] { ++beeps_; });
    }
    void TearDown() override
    {
        forms::SetBeepHandler(nullptr);
        if (ShowOpen())
            forms::Unload<frmPresentation>();
        AlbumShow::TearDown();
    }
    // The show started at item 1 with the main window unchanged.
    void Start()
    {
        M().Album_Changed = false;
        M().ChangedDuringShow = false;
        M().StartShow(1, false, false);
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
    const Case cases[] = {
        {Qt::Key_L, 0, 270}, {Qt::Key_R, 270, 0}, {Qt::Key_T, 270, 90}, {Qt::Key_R, 0, 90}, {Qt::Key_T, 90, 270},
    };
    for (const Case& c : cases) {
        MakeAlbum("vv");
        Photos[1]->Arc = c.before;
        Start();
        Key(c.key);
        EXPECT_EQ(Photos[1]->Arc, c.after) << c.key;
        EXPECT_EQ(NewestUndoStep(), QStringLiteral("1 1 Arc=%1; 2 1").arg(c.before)) << c.key;
        EXPECT_TRUE(M().Album_Changed);
        EXPECT_TRUE(M().ChangedDuringShow);
        EXPECT_EQ(Shown(), 1) << "the photo stays on screen";
        Key(Qt::Key_Escape);
        modKorvi::UndoRedo(true);
        EXPECT_EQ(Photos[1]->Arc, c.before) << c.key;
    }
    // The turned photo is drawn turned: a wide picture stands upright.
    MakeAlbum("vv");
    Start();
    const int32_t wide = Show().Viewer.CurrPhotoWidth;
    Key(Qt::Key_R);
    EXPECT_LT(Show().Viewer.CurrPhotoWidth, wide);
    EXPECT_GT(Show().Viewer.CurrPhotoHeight, Show().Viewer.CurrPhotoWidth);
}

TEST_F(AlbumShowEdits, BrightnessAndContrastKeysChangeTheToneCurve)
{
    MakeAlbum("vv");
    Photos[1]->ThumbNailIndex = 3;
    Start();
    // Ten steps brighter leave levels above 255 in the curve.
    for (int n = 0; n < 10; ++n)
        Key(Qt::Key_Plus);
    EXPECT_EQ(Photos[1]->Gradation->Value(0), 100);
    EXPECT_EQ(Photos[1]->Gradation->Value(255), 355);
    EXPECT_EQ(Photos[1]->ThumbNailIndex, 0) << "the thumbnail is made again";
    EXPECT_EQ(NewestUndoStep(), QStringLiteral("8 1=curve; 2 1"));
    EXPECT_EQ(modKorvi::UndoList.Count(), 10);
    // Back down to the identity: the curve counts as unset again.
    for (int n = 0; n < 10; ++n)
        Key(Qt::Key_Minus);
    EXPECT_FALSE(Photos[1]->Gradation->IsSet());
    // More contrast steepens the curve around its middle; 0 resets it all.
    Key(Qt::Key_K);
    const CGradation& k = *Photos[1]->Gradation;
    EXPECT_LT(k.Value(20), 20);
    EXPECT_GT(k.Value(235), 235);
    EXPECT_EQ(NewestUndoStep(), QStringLiteral("8 1=identity; 2 1"));
    Key(Qt::Key_Plus);
    Key(Qt::Key_0);
    EXPECT_FALSE(Photos[1]->Gradation->IsSet());
    EXPECT_EQ(NewestUndoStep(), QStringLiteral("8 1=curve; 2 1"));
    // Undo brings back the exact curve before each step.
    modKorvi::UndoRedo(true);
    EXPECT_EQ(Photos[1]->Gradation->Value(128), k.Value(128) + 10);
    modKorvi::UndoRedo(true);
    modKorvi::UndoRedo(true);
    EXPECT_FALSE(Photos[1]->Gradation->IsSet());
    EXPECT_TRUE(M().Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
}

TEST_F(AlbumShowEdits, PictureEditsOnAnItemWithoutAPictureOnlyBeep)
{
    MakeAlbum("vv");
    Photos[1]->SetFileName(QString()); // an empty page
    Start();
    for (Qt::Key key : {Qt::Key_R, Qt::Key_L, Qt::Key_T, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_K, Qt::Key_J,
                        Qt::Key_0, Qt::Key_C, Qt::Key_PageUp})
        Key(key);
    EXPECT_EQ(beeps_, 10);
    EXPECT_EQ(modKorvi::UndoList.Count(), 0);
    EXPECT_FALSE(M().Album_Changed);
    EXPECT_EQ(Photos[1]->Arc, 0);
}

TEST_F(AlbumShowEdits, HidingThePhotoGoesOnToTheNextOne)
{
    MakeAlbum("vvv");
    Start();
    Key(Qt::Key_H);
    EXPECT_TRUE(Photos[1]->HideInShow);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(NewestUndoStep(), QStringLiteral("1 1 HideInShow=False"));
    EXPECT_TRUE(M().Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
    modKorvi::UndoRedo(true);
    EXPECT_FALSE(Photos[1]->HideInShow);
}

TEST_F(AlbumShowEdits, ShiftArrowsMoveThePhotoInTheAlbumButNotPastItsEnds)
{
    struct Case {
        const char* name;
        const char* album;
        bool loops;
        int32_t start;
        Qt::Key key;
        int32_t shownAfter; // 0: refused
    };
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
        M().Album_Changed = false;
        M().StartShow(c.start, false, false);
        ASSERT_EQ(Shown(), c.start) << c.name;
        const auto moved = Photos[size_t(c.start)];
        const int32_t stepsBefore = modKorvi::UndoList.Count();
        Key(c.key, Qt::ShiftModifier);
        if (c.shownAfter == 0) {
            EXPECT_EQ(Photos[size_t(c.start)], moved) << c.name;
            EXPECT_EQ(modKorvi::UndoList.Count(), stepsBefore) << c.name;
            EXPECT_FALSE(M().Album_Changed) << c.name;
            // Said also with status messages off.
            EXPECT_EQ(Show().Viewer.LastWarning, c.key == Qt::Key_Right
                                                     ? QStringLiteral("Ist letztes Photo. Vorschieben nicht möglich.")
                                                     : QStringLiteral("Ist erstes Photo. Zurückschieben nicht möglich."))
                << c.name;
        } else {
            EXPECT_EQ(Photos[size_t(c.shownAfter)], moved) << c.name;
            EXPECT_EQ(Shown(), c.shownAfter) << c.name;
            EXPECT_EQ(NewestUndoStep(), QStringLiteral("4 %1=%2").arg(c.start).arg(c.shownAfter)) << c.name;
            EXPECT_TRUE(M().Album_Changed) << c.name;
            modKorvi::UndoRedo(true);
            EXPECT_EQ(Photos[size_t(c.start)], moved) << c.name;
        }
        Key(Qt::Key_Escape);
    }
}

TEST_F(AlbumShowEdits, StatusMessagesAnnounceEachEditOnThePhoto)
{
    modKorvi::CfgStatusMessages = true;
    MakeAlbum("vv");
    Start();
    struct Case {
        Qt::Key key;
        const char* text;
    };
    const Case cases[] = {
        {Qt::Key_R, "Das Photo wird gedreht..."},
        {Qt::Key_Plus, "Die Helligkeit wird geändert..."},
        {Qt::Key_0, "Helligkeit und Kontrast werden zurückgesetzt..."},
        {Qt::Key_J, "Der Kontrast wird geändert..."},
    };
    for (const Case& c : cases) {
        Show().Viewer.LastWarning.clear();
        Key(c.key);
        EXPECT_EQ(Show().Viewer.LastWarning, QString::fromUtf8(c.text));
    }
}

namespace {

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
    Photos[1]->Caption = QStringLiteral("Am Strand");
    M().Album_Header_TitleFmt = 3; // the item defers to the album's style
    Start();
    Key(Qt::Key_E);
    frmPresentation& show = Show();
    forms::TextBox& box = show.txtEdit;
    ASSERT_TRUE(box.Visible());
    EXPECT_TRUE(show.picEdit.Visible());
    EXPECT_EQ(box.Text(), QStringLiteral("Am Strand"));
    EXPECT_EQ(box.SelLength(), 9) << "typing replaces the caption";
    EXPECT_EQ(box.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(box.FontSize(), 22);
    EXPECT_TRUE(box.FontItalic());
    EXPECT_FALSE(show.tmrShowNext.Enabled());

    // Where the box lies for each style, from the album's style 3 on.
    const int32_t SW = show.ScaleWidth(), SH = show.ScaleHeight(), H = box.Height();
    const auto place = [&] { return QRect(box.Left(), box.Top(), box.Width(), box.Height()); };
    const QRect top(5, 10, SW - 10, H), bottom(5, SH - H - 10, SW - 10, H), middle(5, SH / 2 - H / 2, SW - 10, H);
    EXPECT_EQ(place(), top);
    EXPECT_EQ(show.picEdit.Top(), box.Top() - 10);
    EXPECT_EQ(show.picEdit.Height(), H + 20);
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
    EXPECT_EQ(modKorvi::UndoList.Count(), 0);

    // A new text is stored with the style shown, as the item's own.
    Key(Qt::Key_E);
    testsupport::TypeText(box, QStringLiteral("Abends"));
    KeyInto(box, Qt::Key_Tab, QStringLiteral("\t"));
    KeyInto(box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Photos[1]->Caption, QStringLiteral("Abends"));
    EXPECT_EQ(Photos[1]->TitleFormat, 4);
    EXPECT_EQ(NewestUndoStep(), QStringLiteral("1 1 Caption=\"Am Strand\"; 1 1 TitleFormat=-1"));
    EXPECT_TRUE(M().Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
    modKorvi::UndoRedo(true);
    EXPECT_EQ(Photos[1]->Caption, QStringLiteral("Am Strand"));
    EXPECT_EQ(Photos[1]->TitleFormat, -1);

    // Esc drops what was typed; the automatic advance stays stopped.
    Key(Qt::Key_E);
    testsupport::TypeText(box, QStringLiteral("weg"));
    KeyInto(box, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(Photos[1]->Caption, QStringLiteral("Am Strand"));
    EXPECT_FALSE(show.tmrShowNext.Enabled());
}
