// The cover font dialog and the caption font dialog, opened by their buttons
// on the cover page and the property panel: the lists, what each opens
// with, the storing rules (defaults as "" and -1), the grey style boxes of a
// mixed selection, the preview with the show's shadow and rim, one undo step
// or none, and help.
#include "DialogHelp.h"
#include "DialogLook.h"
#include "core/AlbumDocument.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "editing/PhotoListPage.h"
#include "editing/PhotosPageFixture.h"
#include "gfx/modCaptionText.h"
#include "photoedit/frmCoverFont.h"
#include "photoedit/frmCptFont.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TextTyping.h"
#include "support/WidgetInput.h"

#include <QLineEdit>
#include <QListView>
#include <QWidget>
#include <functional>

namespace {

using testsupport::ClickButton;
using testsupport::RetypeText;

// The caption font of one item, as stored.
struct Font {
    // An empty name stands for the built-in font, which the dialogs show as "Times New Roman".
    QString name;
    // -1 stands for the default size, which depends on the place: 22 for captions and the
    // subtitle, 26 for the title.
    int32_t size;
    // A sum of bits: 1 bold, 2 italic, 4 underlined, 8 struck through, 16 shadow, 32 rim. -1
    // stands for the built-in style, which counts as 2.
    int32_t style;
    // Compares the stored form exactly, so a style of 2 differs from -1 although both look italic.
    // The storing tests depend on this to see that a default goes back to -1.
    bool operator==(const Font&) const = default;
};

// Google Test finds this by argument lookup and prints a failed comparison as, say, "DejaVu Sans"
// 30 1 instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Font& f)
{
    return os << '"' << f.name.toStdString() << "\" " << f.size << " " << f.style;
}

// Clicks a three-state box until it shows the wanted state (a click turns
// an unchecked box checked and any other unchecked).
void ClickUntil(forms::CheckBox& box, int state)
{
    // Two clicks are the longest way, from grey over unchecked to checked. The bound ends the loop
    // if a box ignores clicks; nothing is reported here, so the test's later checks have to show
    // it.
    for (int i = 0; i < 3 && box.Value() != state; ++i)
        testsupport::Click(box);
}

// Looks for one pixel of exactly this colour. Blended pixels at the edges of letters don't count,
// and an empty image gives false.
bool HasColour(const QImage& image, gdi::COLORREF colour)
{
    // Row by row, stopping at the first hit, so the full scan is paid just when the colour is
    // absent.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (gdi::PixelToColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Drives both font dialogs through the buttons of the main window. A test fills the photos or the
// album with stored font values, hands a script to CaptionDialog or CoverDialog, and reads the
// stored values again after the dialog has run. The script hooks are static members of the dialog
// classes, so they are shared by all tests and must be empty again when a test ends.
class FontDialogs : public editingtest::PhotosPage {
protected:
    // The hooks go first, since a script may refer to locals of the finished test. The dialogs are
    // unloaded before the base class takes down what they work on.
    void TearDown() override
    {
        frmCptFont::ScriptedUser = nullptr;
        frmCoverFont::ScriptedUser = nullptr;
        // Some tests take the dialog through forms::Instance and leave it loaded. Unloading it
        // here keeps its control values out of the next test.
        forms::Unload<frmCptFont>();
        forms::Unload<frmCoverFont>();
        PhotosPage::TearDown();
    }
    // Makes exactly these photos the selection, by their numbers from 1. Select({1, 2}) marks
    // photo 1 as the current one, Select({}) leaves no current photo.
    void Select(std::initializer_list<int> items)
    {
        // The upper bound is itself a photo number, hence <=. Clearing all first means that
        // nothing of an earlier Select remains.
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            P(i).Selected = false;
        for (int i : items)
            P(i).Selected = true;
        // The flags were set behind the list's back, so it has to be told before a dialog opens on
        // the selection.
        M().PhotoList().SelsChanged(0, true);
        // An empty list has no first element to read, so it must be tested before begin() is
        // dereferenced.
        M().Album.Album_MarkedPhoto = items.size() > 0 ? *items.begin() : 0;
    }
    // Reads the raw values, without turning "" or -1 into what they stand for.
    Font CaptionFont(int i) { return {P(i).CaptionFontName, P(i).CaptionFontSize, P(i).CaptionFontStyle}; }
    // Writes straight into the photo, past the dialog. This records no undo step, so steps counted
    // later come from the dialog.
    void SetCaptionFont(int i, const Font& f)
    {
        P(i).CaptionFontName = f.name;
        P(i).CaptionFontSize = f.size;
        P(i).CaptionFontStyle = f.style;
    }
    // Opens the caption font dialog by the panel's button and lets `user` act in it.
    void CaptionDialog(const std::function<void(frmCptFont&)>& user)
    {
        // The hook must be in place before the click, because the dialog runs inside it. Capturing
        // by reference is enough, as the hook is emptied again before `user` goes out of scope. A
        // script that just reads values need not press a button.
        frmCptFont::ScriptedUser = [&](frmCptFont& d) {
            d.Show();
            user(d);
        };
        ClickButton(M().btnCptFont);
        frmCptFont::ScriptedUser = nullptr;
    }
    // Works like CaptionDialog, with `subtitle` choosing which of the two cover fonts the dialog
    // edits.
    void CoverDialog(bool subtitle, const std::function<void(frmCoverFont&)>& user)
    {
        frmCoverFont::ScriptedUser = [&](frmCoverFont& d) {
            d.Show();
            user(d);
        };
        // The font buttons lie on the cover page, so that page is brought up before one of them is
        // clicked.
        M().SetRegisterPage(0);
        ClickButton(subtitle ? M().btnCoverSubtitleFont : M().btnCoverTitleFont);
        frmCoverFont::ScriptedUser = nullptr;
    }
};

// ---------------------------------------------------------------- the caption font

TEST_F(FontDialogs, CaptionFontOpensWithWhatTheSelectionShares)
{
    // One photo for each "p". The three fonts are chosen so that photos 1 and 2 share the size 30
    // but neither name nor style, while photo 3 has nothing but defaults.
    MakeAlbum(QStringLiteral("ppp"));
    SetCaptionFont(1, {QStringLiteral("DejaVu Sans"), 30, 1});
    SetCaptionFont(2, {QStringLiteral("Liberation Serif"), 30, -1});
    SetCaptionFont(3, {QString(), -1, -1});
    // The blanks around the text show that the dialog trims the caption before using it as its
    // sample.
    P(1).Caption = QStringLiteral("  Am Strand  ");

    Select({1});
    CaptionDialog([](frmCptFont& d) {
        EXPECT_EQ(d.cmbFont.Text(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("30"));
        EXPECT_EQ(d.chkBold.Value(), forms::vbChecked);
        EXPECT_EQ(d.chkItalic.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.SampleText, QStringLiteral("Am Strand"));
        EXPECT_EQ(d.Caption(), QStringLiteral("Schriftart für die Photobeschriftung"));
        // The lists: the installed fonts, and the sizes 8 .. 150.
        EXPECT_GT(d.cmbFont.ListCount(), 0);
        // The rows count from 0, so the 35 sizes end with row 34.
        EXPECT_EQ(d.cmbFontSize.ListCount(), 35);
        EXPECT_EQ(d.cmbFontSize.List(0), QStringLiteral("8"));
        EXPECT_EQ(d.cmbFontSize.List(9), QStringLiteral("18"));
        EXPECT_EQ(d.cmbFontSize.List(17), QStringLiteral("36"));
        EXPECT_EQ(d.cmbFontSize.List(34), QStringLiteral("150"));
    });

    // Names differ, sizes agree; bold and italic differ.
    Select({1, 2});
    // Style 1 is bold alone and -1 counts as 2, italic alone. Both bits differ between the photos,
    // so both boxes are grey; the shadow bit is off in both, so its box is plainly unchecked. With
    // two photos selected, the caption of photo 1 is not used as the sample.
    CaptionDialog([](frmCptFont& d) {
        EXPECT_EQ(d.cmbFont.Text(), QString());
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("30"));
        EXPECT_EQ(d.chkBold.Value(), forms::vbGrayed);
        EXPECT_EQ(d.chkItalic.Value(), forms::vbGrayed);
        EXPECT_EQ(d.chkShadowed.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.SampleText, frmCptFont::StandardSample());
    });

    // The built-in font shows as its name, 22 and italic.
    Select({3});
    // Photo 3 stores "", -1 and -1. The dialog must show what these stand for, not an empty name
    // or a bare -1.
    CaptionDialog([](frmCptFont& d) {
        EXPECT_EQ(d.cmbFont.Text(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("22"));
        EXPECT_EQ(d.chkItalic.Value(), forms::vbChecked);
        EXPECT_EQ(d.chkShadowed.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.SampleText, frmCptFont::StandardSample());
    });
}

TEST_F(FontDialogs, CaptionFontStoringRules)
{
    // Both photos are selected while the script runs, so one row can show how a single OK treats
    // two different starting fonts.
    struct Case {
        const char* what;
        Font first, second;
        std::function<void(frmCptFont&)> user;
        Font firstAfter, secondAfter;
    };
    const Font plain{QString(), -1, -1};
    // The expected styles are sums of bits. From -1, which counts as 2, shadow gives 2 + 16 = 18;
    // taking it away leaves 2, which is stored as -1 again. In the grey case 3 is bold and italic
    // and the other photo is italic alone, so the bold box opens grey.
    const Case cases[] = {
        {"shadow on a built-in style gives 18",
         plain,
         plain,
         [](frmCptFont& d) { ClickUntil(d.chkShadowed, forms::vbChecked); },
         {QString(), -1, 18},
         {QString(), -1, 18}},
        {"shadow off again gives 2, stored as -1",
         {QString(), -1, 18},
         {QString(), -1, 18},
         [](frmCptFont& d) { ClickUntil(d.chkShadowed, forms::vbUnchecked); },
         plain,
         plain},
        {"a grey box keeps each photo's bit",
         {QString(), -1, 3},
         plain,
         [](frmCptFont&) {},
         {QString(), -1, 3},
         plain},
        {"ticking a grey box sets the bit in all",
         {QString(), -1, 3},
         plain,
         [](frmCptFont& d) { ClickUntil(d.chkBold, forms::vbChecked); },
         {QString(), -1, 3},
         {QString(), -1, 3}},
        {"the built-in font in any letter case is stored as the default",
         {QStringLiteral("DejaVu Sans"), 30, 33},
         {QStringLiteral("DejaVu Sans"), 30, 33},
         [](frmCptFont& d) {
             // The name is compared trimmed and without regard to case, and 22 is the default
             // size. Style 33 is 1 + 32; with both bits off and italic on it becomes 2. All three
             // values therefore end as defaults.
             RetypeText(d.cmbFont, QStringLiteral(" times NEW roman "));
             RetypeText(d.cmbFontSize, QStringLiteral("22"));
             ClickUntil(d.chkBold, forms::vbUnchecked);
             ClickUntil(d.chkItalic, forms::vbChecked);
             ClickUntil(d.chkOutlined, forms::vbUnchecked);
         },
         plain,
         plain},
        {"differing names stay, an empty or bad size stays",
         {QStringLiteral("DejaVu Sans"), 12, -1},
         {QStringLiteral("Liberation Sans"), 14, -1},
         [](frmCptFont& d) {
             // The names differ, so the name field opens empty and each photo keeps its own. "abc"
             // is no size, so 12 and 14 stay. Underlining still applies: 2 + 4 = 6.
             RetypeText(d.cmbFontSize, QStringLiteral("abc"));
             ClickUntil(d.chkUnderlined, forms::vbChecked);
         },
         {QStringLiteral("DejaVu Sans"), 12, 6},
         {QStringLiteral("Liberation Sans"), 14, 6}},
        {"a typed name and size",
         plain,
         plain,
         [](frmCptFont& d) {
             // The style boxes are not touched, so the style must stay -1 and not turn into a
             // written-out 2.
             RetypeText(d.cmbFont, QStringLiteral("DejaVu Serif"));
             RetypeText(d.cmbFontSize, QStringLiteral("40"));
         },
         {QStringLiteral("DejaVu Serif"), 40, -1},
         {QStringLiteral("DejaVu Serif"), 40, -1}},
    };
    for (const Case& c : cases) {
        // A new album for each case, so that no font of the case before is left in the photos.
        MakeAlbum(QStringLiteral("pp"));
        SetCaptionFont(1, c.first);
        SetCaptionFont(2, c.second);
        Select({1, 2});
        // From here on the history and the changed flag show the work of this dialog alone.
        shelltest::EditorAlbum().ClearUndoHistory();
        M().Album.Album_Changed = false;
        // OK is pressed here after the case's own actions, so the scripts in the table must not
        // close the dialog.
        CaptionDialog([&](frmCptFont& d) {
            c.user(d);
            ClickButton(d.btnOK);
        });
        EXPECT_EQ(CaptionFont(1), c.firstAfter) << c.what;
        EXPECT_EQ(CaptionFont(2), c.secondAfter) << c.what;
        // One step when something changed, none otherwise; undo brings all back.
        const bool changed = !(c.firstAfter == c.first && c.secondAfter == c.second);
        // The case with the untouched grey box is the one that changes nothing: OK must then
        // record no step and leave the album unchanged.
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), changed ? 1 : 0) << c.what;
        EXPECT_EQ(M().Album.Album_Changed, changed) << c.what;
        // Without a change there is no step to take back. Otherwise one undo must restore both
        // photos together.
        if (changed) {
            shelltest::EditorAlbum().UndoRedo(true);
            EXPECT_EQ(CaptionFont(1), c.first) << c.what;
            EXPECT_EQ(CaptionFont(2), c.second) << c.what;
        }
    }
}

TEST_F(FontDialogs, CaptionFontWithoutSelectionResetCancelAndHelp)
{
    MakeAlbum(QStringLiteral("pp"));
    // Style 5 is 1 + 4, bold and underlined, so it differs from the default in both of these bits
    // and in italic.
    SetCaptionFont(1, {QStringLiteral("DejaVu Sans"), 30, 5});
    Select({});
    M().Album.Album_Changed = false;
    // The dialog is opened directly here, without a script: Init reads the selection, then Show
    // brings it up.
    frmCptFont& d = forms::Instance<frmCptFont>();
    d.Init();
    d.Show();
    // With no photo to read a style from, the boxes open grey, the state in which OK leaves a bit
    // as it is.
    for (int bit : {1, 2, 4, 8, 16, 32})
        EXPECT_EQ(d.CaptionStyleBox(bit)->Value(), forms::vbGrayed) << bit;
    ClickButton(d.btnOK);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);

    Select({1});
    CaptionDialog([](frmCptFont& d) {
        // Reset puts the defaults into the controls alone. Bit 2 is the single ticked box, and the
        // photo is not written before OK.
        ClickButton(d.btnReset);
        EXPECT_EQ(d.cmbFont.Text(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("22"));
        for (int bit : {1, 2, 4, 8, 16, 32})
            EXPECT_EQ(d.CaptionStyleBox(bit)->Value(), bit == 2 ? forms::vbChecked : forms::vbUnchecked)
                << bit;
        // Help has to be asked for while the dialog is still open. The two entries are the
        // button's topic and then that of F1.
        EXPECT_EQ(photoedittest::HelpTopicsOpened(d, d.btnHelp),
                  (QStringList{"usage_photocptfont", "usage_photocptfont"}));
        ClickButton(d.btnCancel);
    });
    // Cancel after Reset must drop the defaults shown in the dialog: the photo keeps all three
    // stored values.
    EXPECT_EQ(CaptionFont(1), (Font{QStringLiteral("DejaVu Sans"), 30, 5}));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(FontDialogs, TheEditFieldsShowTheClickedRowAndWhatIsTyped)
{
    MakeAlbum(QStringLiteral("p"));
    Select({1});
    CaptionDialog([](frmCptFont& d) {
        // Name and size use the same kind of box, so both go through the same clicks and typing.
        for (forms::ComboBox* box : {&d.cmbFont, &d.cmbFontSize}) {
            QWidget* combo = box->Widget();
            QListView* list = nullptr;
            // findChildren also looks into nested widgets. The parent check keeps just a view that
            // lies directly in the box.
            for (QListView* v : combo->findChildren<QListView*>())
                if (v->parentWidget() == combo)
                    list = v;
            // A failed ASSERT leaves this lambda alone, not the test, and skips the remaining
            // steps of the script.
            ASSERT_NE(list, nullptr);
            auto* edit = combo->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // A click on the list's third row, as the mouse gives it.
            const QModelIndex row = list->model()->index(2, 0);
            // visualRect gives viewport coordinates, so the mouse events go to the viewport and
            // not to the list itself.
            const QPoint at = list->visualRect(row).center();
            testsupport::SendMouse(list->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton,
                                   Qt::LeftButton);
            // For a release Qt reports the buttons still held, which is none; the press before it
            // carries the left button.
            testsupport::SendMouse(list->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton,
                                   Qt::NoButton);
            forms::DoEvents();
            EXPECT_EQ(box->Text(), row.data().toString());
            // The box's own text and the visible line edit are checked apart, since one could be
            // right while the other is stale.
            EXPECT_EQ(edit->text(), row.data().toString());
            // The field lies on top, above the list, where the user looks.
            EXPECT_EQ(edit->geometry().top(), 2);
            // bottom() is the last pixel row inside the field, top + height - 1.
            EXPECT_LE(edit->geometry().bottom(), list->geometry().top());
            // childAt returns the topmost child at that point, so this fails if the list or
            // another child covers the field.
            EXPECT_EQ(combo->childAt(QPoint(8, edit->geometry().center().y())), edit);
            // "12" is typed into the font name box as well: what the user types must stand there
            // even when it is no row of the list. The position is checked again because typing
            // must not move the field.
            testsupport::ClearText(edit);
            testsupport::TypeText(edit, QStringLiteral("12"));
            EXPECT_EQ(edit->text(), QStringLiteral("12"));
            EXPECT_EQ(edit->geometry().top(), 2);
        }
        ClickButton(d.btnCancel);
    });
}

TEST_F(FontDialogs, ShadowAndRimLieWhereTheShowDrawsThem)
{
    struct Case {
        // Each call is one print of the text, and their order counts: later prints cover earlier
        // ones.
        int32_t size, style;
        std::vector<std::array<int32_t, 3>> calls; // x, y, colour: 1 text, 2 fill, 3 shadow
    };
    // The shadow comes first and lies under the letters, by 0 at size 8 and by 2 at size 22. With
    // a rim (48 = 16 + 32) the shadow at size 8 moves out to 1. The rim is eight prints in the
    // text colour around the spot, and the fill at (0, 0) comes last, on top. Italic alone needs a
    // single print.
    const Case cases[] = {
        {8, 16, {{0, 0, 3}, {0, 0, 1}}},
        {22, 16, {{2, 2, 3}, {0, 0, 1}}},
        {8,
         48,
         {{1, 1, 3},
          {-1, -1, 1},
          {0, -1, 1},
          {1, -1, 1},
          {-1, 1, 1},
          {0, 1, 1},
          {1, 1, 1},
          {-1, 0, 1},
          {1, 0, 1},
          {0, 0, 2}}},
        {22,
         32,
         {{-1, -1, 1},
          {0, -1, 1},
          {1, -1, 1},
          {-1, 1, 1},
          {0, 1, 1},
          {1, 1, 1},
          {-1, 0, 1},
          {1, 0, 1},
          {0, 0, 2}}},
        {22, 2, {{0, 0, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::array<int32_t, 3>> calls;
        modCaptionText::PrintStyled(
            [&](int32_t x, int32_t y, gdi::COLORREF colour) {
                // Taking off the start point 10, 20 leaves the bare offset: a print at 12, 22 is
                // recorded as 2, 2.
                calls.push_back({x - 10, y - 20, int32_t(colour)});
            },
            10, 20, c.size, c.style, 1, 2, 3);
        EXPECT_EQ(calls, c.calls) << c.size << " " << c.style;
    }

    // The dialog's preview: on a white show background an outlined caption
    // is white letters in a black rim, with the shadow in grey.
    MakeAlbum(QStringLiteral("p"));
    Select({1});
    // A global setting that the preview reads, so it has to be set before the dialog draws.
    modAlsoInViewer::CfgBlackBackground = false;
    frmCptFont& d = forms::Instance<frmCptFont>();
    d.Init();
    d.Show();
    ClickUntil(d.chkOutlined, forms::vbChecked);
    ClickUntil(d.chkShadowed, forms::vbChecked);
    RetypeText(d.cmbFontSize, QStringLiteral("40"));
    const QImage preview = d.picPreview.Surface();
    // A pixel near the corner, away from the letters, shows the background.
    EXPECT_EQ(gdi::PixelToColor(preview.pixel(2, 2)), gdi::RGB(255, 255, 255));
    // HasColour wants exact matches, so the rim and the shadow must each have at least one fully
    // covered pixel.
    EXPECT_TRUE(HasColour(preview, gdi::RGB(0, 0, 0)));
    EXPECT_TRUE(HasColour(preview, gdi::RGB(127, 127, 127)));
    // Put back for the tests that run later in the same process. The checks above are EXPECTs, so
    // this line is reached even when one of them fails.
    modAlsoInViewer::CfgBlackBackground = true;

    // The program's look has to be loaded before the dialog is made, so the old instance must go
    // first. The reference `d` must not be used after this.
    forms::Unload<frmCptFont>();
    photoedittest::UseProgramLook();
    P(1).Caption = QStringLiteral("Der erste Morgen am Strand");
    frmCptFont& look = forms::Instance<frmCptFont>();
    // Show is left to SaveDialogSnapshot, which also lets pending events run before the picture is
    // taken.
    look.Init();
    ClickUntil(look.chkShadowed, forms::vbChecked);
    photoedittest::SaveDialogSnapshot(look, "photoedit_caption_font");
}

// ---------------------------------------------------------------- the cover fonts

TEST_F(FontDialogs, CoverFontStoringRules)
{
    // The cover has one font for the title and one for the subtitle, so a case needs a single font
    // before and after.
    struct Case {
        const char* what;
        bool subtitle;
        Font before;
        std::function<void(frmCoverFont&)> user;
        Font after;
    };
    // Title and subtitle share the default name and style but not the size: 22 is stored as -1 for
    // the subtitle and as 22 for the title, whose default is 26.
    const Case cases[] = {
        {"title defaults",
         false,
         {QStringLiteral("DejaVu Sans"), 40, 1},
         [](frmCoverFont& d) { ClickButton(d.btnReset); },
         {QString(), -1, -1}},
        {"subtitle default name in other case and with blanks",
         true,
         {QStringLiteral("DejaVu Sans"), 22, -1},
         [](frmCoverFont& d) { RetypeText(d.cmbFont, QStringLiteral("  TIMES new Roman ")); },
         {QString(), -1, -1}},
        {"title: 22 is no default there",
         false,
         {QString(), -1, -1},
         [](frmCoverFont& d) { RetypeText(d.cmbFontSize, QStringLiteral("22")); },
         {QString(), 22, -1}},
        {"a font of one's own",
         true,
         {QString(), -1, -1},
         [](frmCoverFont& d) {
             RetypeText(d.cmbFont, QStringLiteral("DejaVu Sans"));
             RetypeText(d.cmbFontSize, QStringLiteral("30"));
             // The boxes open with italic ticked alone. One click sets bold and one clears italic,
             // which leaves style 1.
             testsupport::Click(d.chkBold);
             testsupport::Click(d.chkItalic);
         },
         {QStringLiteral("DejaVu Sans"), 30, 1}},
        {"empty name, unusable size: only the style is stored",
         false,
         {QStringLiteral("DejaVu Sans"), 40, -1},
         [](frmCoverFont& d) {
             // An empty name and a size of 0 are not taken over, so "DejaVu Sans" and 40 stay.
             // Style -1 counts as 2, and striking through adds 8: 10.
             RetypeText(d.cmbFont, QString());
             RetypeText(d.cmbFontSize, QStringLiteral("0"));
             testsupport::Click(d.chkStrike);
         },
         {QStringLiteral("DejaVu Sans"), 40, 10}},
    };
    for (const Case& c : cases) {
        // References into the album, not copies: the same three names set the start, then read
        // what the dialog stored and later what undo gave back.
        QString& name = c.subtitle ? M().Album.Album_SubtitleFontName : M().Album.Album_TitleFontName;
        int32_t& size = c.subtitle ? M().Album.Album_SubtitleFontSize : M().Album.Album_TitleFontSize;
        int32_t& style = c.subtitle ? M().Album.Album_SubtitleFontStyle : M().Album.Album_TitleFontStyle;
        name = c.before.name, size = c.before.size, style = c.before.style;
        shelltest::EditorAlbum().ClearUndoHistory();
        M().Album.Album_Changed = false;
        CoverDialog(c.subtitle, [&](frmCoverFont& d) {
            EXPECT_EQ(d.Caption(), c.subtitle ? QStringLiteral("Untertitelschriftart")
                                              : QStringLiteral("Titelschriftart"));
            c.user(d);
            // OK comes after the case's actions, and the album is written there.
            ClickButton(d.btnOK);
        });
        EXPECT_EQ((Font{name, size, style}), c.after) << c.what;
        EXPECT_TRUE(M().Album.Album_Changed) << c.what;
        // An ASSERT, since the undo below makes sense just when there is exactly one step.
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1) << c.what;
        // Undo gives all three back, also those that did not change.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ((Font{name, size, style}), c.before) << c.what;
    }
}

TEST_F(FontDialogs, CoverFontOpensOnTheAlbumsFontAndSample)
{
    M().Album.Album_Header_Caption = QString();
    // Blanks in front and a "|" in the middle: the subtitle's sample is the trimmed part before
    // the bar.
    M().Album.Album_Header_Comment = QStringLiteral("  Sommer 2026 | am Meer");
    M().Album.Album_SubtitleFontName = QString();
    M().Album.Album_SubtitleFontSize = -1;
    M().Album.Album_SubtitleFontStyle = -1;
    CoverDialog(true, [](frmCoverFont& d) {
        EXPECT_EQ(d.SampleText, QStringLiteral("Sommer 2026"));
        EXPECT_EQ(d.cmbFont.Text(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("22"));
        EXPECT_EQ(d.chkItalic.Value(), forms::vbChecked);
        // Italic is the single bit of the default style, so the other boxes open unchecked.
        for (forms::CheckBox* box : {&d.chkBold, &d.chkUnderlined, &d.chkStrike})
            EXPECT_EQ(box->Value(), forms::vbUnchecked);
        // The preview follows the controls.
        RetypeText(d.cmbFont, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(d.picPreview.FontName, QStringLiteral("DejaVu Sans"));
        // While the size field holds no usable number, the preview keeps the size it had, here 22;
        // a valid 36 is taken at once.
        RetypeText(d.cmbFontSize, QStringLiteral("abc"));
        EXPECT_EQ(d.picPreview.FontSize, 22.0f);
        RetypeText(d.cmbFontSize, QStringLiteral("36"));
        EXPECT_EQ(d.picPreview.FontSize, 36.0f);
        testsupport::Click(d.chkBold);
        EXPECT_TRUE(d.picPreview.FontBold);
        // The letters must really be painted, not just the preview's font properties set.
        EXPECT_TRUE(HasColour(d.picPreview.Surface(), d.picPreview.ForeColor));
        // OK without a change leaves the album alone.
        ClickButton(d.btnReset);
    });
    CoverDialog(false, [](frmCoverFont& d) {
        // The album's caption is still empty here, so the title falls back to the standard sample.
        EXPECT_EQ(d.SampleText, frmCoverFont::StandardSample());
        EXPECT_EQ(d.cmbFontSize.Text(), QStringLiteral("26"));
        EXPECT_EQ(photoedittest::HelpTopicsOpened(d, d.btnHelp),
                  (QStringList{"usage_titlefont", "usage_titlefont"}));
        ClickButton(d.btnCancel);
    });

    // Called before the dialog opens, so that its buttons are made with the program's skin.
    photoedittest::UseProgramLook();
    M().Album.Album_Header_Caption = QStringLiteral("Sommerurlaub am Meer");
    CoverDialog(false, [](frmCoverFont& d) { photoedittest::SaveDialogSnapshot(d, "photoedit_cover_font"); });

    // An OK that changes nothing records no step.
    shelltest::EditorAlbum().ClearUndoHistory();
    // Cleared after the dialogs above, so that the last OK is judged alone.
    M().Album.Album_Changed = false;
    CoverDialog(false, [](frmCoverFont& d) { ClickButton(d.btnOK); });
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
}

} // namespace
