// Editing photos of the page view through the photo menu of a right click:
// each edit changes the item, files one undo step and shows the page again;
// moving a photo keeps the page breaks where they were.
#include "core/AlbumDocument.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Beep.h"
#include "shell/AlbumShowFixture.h"
#include "show/frmPageView.h"
#include "showedit/EditorHosts.h"
#include "support/QuietEditor.h"
#include "support/TextTyping.h"
#include "support/UndoSteps.h"

using albumshowtest::AlbumShow;
using testsupport::NewestUndoStep;

namespace {

// The main window as the page view's opener, with a book of a fixed size
// (the main window itself is not laid out in these tests).
class BookHost : public PageViewHost {
public:
    AlbumDocument& Album() override { return main().Album(); }
    QSize WindowSize() override { return QSize(1000, 700); }
    QRect BookRect() override { return QRect(40, 40, 920, 620); }
    int32_t PhotosPerSinglePage() override { return main().PhotosPerSinglePage(); }
    int32_t PhotosPerDoublePage() override { return main().PhotosPerDoublePage(); }
    QString CompletePath(const QString& Path) override { return main().CompletePath(Path); }
    void CopyScreenToDC(gdi::HDC, int32_t, int32_t) override {}
    std::shared_ptr<gdi::Picture> ClosingPicture() override { return nullptr; }
    bool AnimateClosing() override { return false; }
    int32_t ShowMode() override { return main().ShowMode(); }
    void ChangeShowMode(int32_t NewMode) override { main().ChangeShowMode(NewMode); }
    void StartShowAt(int32_t AlbumIndex) override { main().StartShowAt(AlbumIndex); }
    bool HasIconBar() override { return false; }
    void ShowHelp(const QString& Topic) override { main().ShowHelp(Topic); }
    void PopupMenu(frmPageView& View, bool OnPhoto, int32_t X, int32_t Y, bool DefaultNext) override
    {
        main().PopupMenu(View, OnPhoto, X, Y, DefaultNext);
    }
    void PageViewUnloaded() override { main().PageViewUnloaded(); }
    // The editor's host, showing the main window's album.
    static PageViewHost& main() { return EditorPageViewHost(shelltest::EditorAlbum()); }
};

class PageViewEdits : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        shelltest::EditorAlbum().ClearUndoHistory();
        M().Album.Album_PhotosPerDoublePage = 4;
        forms::SetBeepHandler([this] { ++beeps_; });
    }
    void TearDown() override
    {
        forms::SetBeepHandler(nullptr);
        forms::Unload<frmPageView>();
        AlbumShow::TearDown();
    }
    static frmPageView& View() { return forms::Instance<frmPageView>(); }
    void Open(const char* album)
    {
        MakeAlbum(album);
        for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i)
            shelltest::EditorAlbum().Photos()[i]->PageBreakAfter = album[i - 1] == 'b';
        M().Album.Album_Changed = false;
        M().ChangedDuringShow = false;
        forms::Instance<frmPageView>().Host = &host_;
        M().StartPageView(1, false, 2, true);
        ASSERT_TRUE(forms::IsLoaded<frmPageView>());
    }
    // The album items of the page on screen, "|" after a page break.
    static QString Page()
    {
        const CPage& page = View().CurrentPage();
        QString out;
        for (int32_t i = 1; i <= page.PhotoCount(); ++i) {
            if (i > 1)
                out += i - 1 == page.PageBreakAfter ? QStringLiteral("|") : QStringLiteral(",");
            out += QString::number(page.Photo(i));
        }
        return out;
    }
    // A right click on a photo of the page, choosing an entry of its menu.
    void Choose(int32_t photoOnPage, forms::Menu& entry)
    {
        frmPageView& view = View();
        const CPage& page = view.CurrentPage();
        const QRect area = view.PageArea();
        const QPointF at(area.left() + page.PhotoLeft(photoOnPage) + page.PhotoWidth(photoOnPage) / 2.0,
                         area.top() + page.PhotoTop(photoOnPage) + page.PhotoHeight(photoOnPage) / 2.0);
        QString menuShown;
        frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) {
            menuShown = menu.Caption();
            if (entry.Enabled() && entry.Click)
                entry.Click();
        };
        QWidget* w = view.WindowPicture().Widget();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        frmEmpty::PopupScript = nullptr;
        EXPECT_EQ(menuShown, QStringLiteral("PageViewPhotoMenu"));
    }
    static frmEmpty& Menus() { return forms::Instance<frmEmpty>(); }
    int beeps_ = 0;
    BookHost host_;
};

} // namespace

TEST_F(PageViewEdits, TurningAndTonesChangeThePhotoWithOneUndoStepEach)
{
    Open("vvvv");
    shelltest::EditorAlbum().Photos()[2]->ThumbNailIndex = 2;
    Choose(2, Menus().mnuPageViewTurnLeft);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->Arc, 270);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 2 Arc=0; 2 2"));
    Choose(2, Menus().mnuPageViewTurn180);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->Arc, 90);
    Choose(3, Menus().mnuPageViewBrighter);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[3]->Gradation->Value(0), 10);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("8 3=identity; 2 3"));
    Choose(3, Menus().mnuPageViewContrastLess);
    EXPECT_GT(shelltest::EditorAlbum().Photos()[3]->Gradation->Value(0), 10);
    Choose(3, Menus().mnuPageViewBrightStandard);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[3]->Gradation->IsSet());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 5);
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_TRUE(M().ChangedDuringShow);
    EXPECT_EQ(Page(), QStringLiteral("1,2,3,4"));
    for (int n = 0; n < 5; ++n)
        shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->Arc, 0);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[3]->Gradation->IsSet());
}

// Zoom and cut from the menu of a photo whose file is gone (no picture can
// be loaded from it) beep and open nothing; the photos beside it still open.
TEST_F(PageViewEdits, ZoomAndCutOnAPhotoThatCouldNotBeLoadedOnlyBeep)
{
    Open("vvvv");
    QFile::remove(shelltest::EditorAlbum().Photos()[2]->FileName());
    for (forms::Menu* entry : {&Menus().mnuPageViewZoomIn, &Menus().mnuPageViewCut}) {
        Choose(2, *entry);
        EXPECT_FALSE(forms::IsLoaded<frmShowZoom>()) << entry->Caption().toStdString();
        EXPECT_FALSE(forms::IsLoaded<frmPresCut>()) << entry->Caption().toStdString();
    }
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
    Choose(3, Menus().mnuPageViewCut);
    EXPECT_TRUE(forms::IsLoaded<frmShowZoom>()) << "a photo that loads is cut";
    EXPECT_EQ(beeps_, 2);
    AlbumShow::CloseShowWindows();
}

TEST_F(PageViewEdits, APageBreakAndHidingLayThePageOutAgain)
{
    Open("vvvvvv");
    EXPECT_EQ(Page(), QStringLiteral("1,2,3,4"));
    Choose(1, Menus().mnuPageViewPageBreak);
    EXPECT_TRUE(shelltest::EditorAlbum().Photos()[1]->PageBreakAfter);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 1 PageBreakAfter=False"));
    EXPECT_EQ(Page(), QStringLiteral("1|2,3"));
    EXPECT_TRUE(M().Album.Album_Changed);
    Choose(3, Menus().mnuPageViewRemoveFromShow);
    EXPECT_TRUE(shelltest::EditorAlbum().Photos()[3]->HideInShow);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 3 HideInShow=False"));
    EXPECT_EQ(View().FadeSteps, 5);
    EXPECT_EQ(Page(), QStringLiteral("1|2,4"));
}

TEST_F(PageViewEdits, MovingAPhotoSkipsHiddenItemsAndSwapsThePageBreaks)
{
    // Item 2 ends the left page; moving item 4 back over the hidden item 3
    // puts it at place 2, where the page break stays.
    Open("vbhvv");
    EXPECT_EQ(Page(), QStringLiteral("1,2|4,5"));
    const auto moved = shelltest::EditorAlbum().Photos()[4];
    Choose(3, Menus().mnuPageViewMoveBack);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2], moved);
    EXPECT_TRUE(shelltest::EditorAlbum().Photos()[2]->PageBreakAfter);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[4]->PageBreakAfter);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()),
              QStringLiteral("1 4 PageBreakAfter=False; 1 2 PageBreakAfter=True; 4 4=2"));
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_EQ(Page(), QStringLiteral("1,2|3,5"));
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[4], moved);
    EXPECT_FALSE(shelltest::EditorAlbum().Photos()[4]->PageBreakAfter);
    EXPECT_TRUE(shelltest::EditorAlbum().Photos()[2]->PageBreakAfter);

    // Past either end of the album: a beep and nothing else.
    const int32_t steps = shelltest::EditorAlbum().UndoSteps().Count();
    Choose(1, Menus().mnuPageViewMoveBack);
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), steps);
}

TEST_F(PageViewEdits, ACaptionIsEditedInPlaceUnderOrOverItsPhoto)
{
    Open("vvvv");
    shelltest::EditorAlbum().Photos()[2]->Caption = QStringLiteral("Hafen");
    shelltest::EditorAlbum().Photos()[3]->TitleFormat = 1; // above the photo
    frmPageView& view = View();
    const QRect area = view.PageArea();
    Choose(3, Menus().mnuPageViewEditText);
    forms::TextBox& box = view.txtEdit;
    ASSERT_TRUE(box.Visible());
    const CPage& page = view.CurrentPage();
    EXPECT_EQ(box.Top(), area.top() + page.PhotoTop(3) - 10) << "10 above the cell";
    EXPECT_EQ(box.Left(), area.left() + page.PhotoLeft(3));
    EXPECT_EQ(box.Width(), page.PhotoWidth(3));
    EXPECT_EQ(box.BackColor(), gdi::COLORREF(0xFFFFFF)) << "the right page is white";
    // Two rows on a page of a spread: the caption font shrinks to 16.
    EXPECT_EQ(box.FontSize(), 16);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(box.Widget(), &esc);
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);

    // Below the photo, on the grey left page; Enter stores the caption alone.
    Choose(2, Menus().mnuPageViewEditText);
    ASSERT_TRUE(box.Visible());
    EXPECT_EQ(box.Text(), QStringLiteral("Hafen"));
    // 20 below the picture, but ending at most 10 below the cell.
    const int32_t under =
        area.top() + page.PhotoTop(2) + page.PhotoInnerTop(2) + page.PhotoInnerHeight(2) + 20;
    const int32_t lowest = area.top() + page.PhotoTop(2) + page.PhotoHeight(2) + 10 - box.Height();
    EXPECT_EQ(box.Top(), std::min(under, lowest));
    EXPECT_EQ(box.BackColor(), gdi::COLORREF(0xE3E3E3));
    testsupport::TypeText(box, QStringLiteral("Kai\n"));
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->Caption, QStringLiteral("Kai"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->TitleFormat, -1);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()), QStringLiteral("1 2 Caption=\"Hafen\""));
    EXPECT_TRUE(M().ChangedDuringShow);
}

// ---------------------------------------------------------------- the menus

namespace {

// A host that closes the book with its animation and notes each closing
// picture the animation asks for.
class ClosingHost : public BookHost {
public:
    bool AnimateClosing() override { return true; }
    std::shared_ptr<gdi::Picture> ClosingPicture() override
    {
        ++closingPictures;
        return nullptr;
    }
    int closingPictures = 0;
};

class PageViewMenus : public PageViewEdits {
protected:
    void SetUp() override
    {
        PageViewEdits::SetUp();
        modKorvi::CfgStatusMessages = false;
        savedAnimateZoom_ = modKorvi::CfgAnimateZoom;
        modKorvi::CfgAnimateZoom = false;
    }
    void TearDown() override
    {
        CloseShowWindows();
        modKorvi::CfgAnimateZoom = savedAnimateZoom_;
        PageViewEdits::TearDown();
    }
    // A right click beside the photos, choosing an entry of the page menu.
    void ChooseBeside(forms::Menu& entry)
    {
        QString menuShown;
        frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) {
            menuShown = menu.Caption();
            if (entry.Enabled() && entry.Click)
                entry.Click();
        };
        QWidget* w = View().WindowPicture().Widget();
        const QPointF at(5, 300);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        frmEmpty::PopupScript = nullptr;
        EXPECT_EQ(menuShown, QStringLiteral("PageViewMenu"));
    }
    // What the user meets, one part each, always in this order: the page
    // view's pages and the items on screen, or the show and its item; the
    // album's order (items by their first place); each item's turn, tone,
    // hiding and page break; the caption box and the window over the book.
    QStringList State() const
    {
        QString order, arcs, tones, hidden;
        for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i) {
            const CPhoto& p = *shelltest::EditorAlbum().Photos()[i];
            order += (i > 1 ? QStringLiteral(",") : QString()) +
                     QString::number(
                         std::find(album_.begin(), album_.end(), shelltest::EditorAlbum().Photos()[i]) -
                         album_.begin());
            arcs += QStringLiteral(" %1").arg(p.Arc);
            tones += p.Gradation->IsSet()
                         ? QStringLiteral(" %1/%2").arg(p.Gradation->Value(20)).arg(p.Gradation->Value(235))
                         : QStringLiteral(" -");
            hidden += p.HideInShow       ? QStringLiteral("h")
                      : p.PageBreakAfter ? QStringLiteral("b")
                                         : QStringLiteral("v");
        }
        const bool open = forms::IsLoaded<frmPageView>();
        const bool zoom = forms::IsLoaded<frmShowZoom>();
        return {open ? QStringLiteral("%1 pages %2").arg(View().Sides).arg(Page())
                     : QStringLiteral("book closed"),
                ShowOpen() ? QStringLiteral("show at %1").arg(Shown()) : QStringLiteral("no show"),
                QStringLiteral("order ") + order,
                QStringLiteral("arc") + arcs,
                QStringLiteral("tone") + tones,
                hidden,
                open && View().txtEdit.Visible() ? QStringLiteral("caption box")
                                                 : QStringLiteral("no caption box"),
                !zoom ? QStringLiteral("no view")
                      : QStringLiteral("%1 view of %2")
                            .arg(forms::Instance<frmShowZoom>().CutMode() ? QStringLiteral("cut")
                                                                          : QStringLiteral("zoom"))
                            .arg(forms::Instance<frmShowZoom>().PhotoIndex())};
    }
    // The parts of the state that changed, as they are afterwards.
    static QString Changes(const QStringList& before, const QStringList& after)
    {
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before.value(i))
                changed << after[i];
        return changed.join(QStringLiteral(", "));
    }

    std::vector<std::shared_ptr<CPhoto>> album_;
    ClosingHost closingHost_;
    bool savedAnimateZoom_ = true;
};

} // namespace

TEST_F(PageViewMenus, EachEntryActsOnTheBookOrOnThePhotoItWasOpenedOn)
{
    frmEmpty& m = Menus();
    struct Case {
        forms::Menu* entry;
        int sides;    // the book opened with two pages (5,6,7,8) or one (4,5,6) at item 5
        bool onPhoto; // the menu of the page's third photo (item 7, or 6 in one page), else the page menu
        const char* changes; // what changed
    };
    const Case cases[] = {
        {&m.mnuNextPage1, 2, false, "2 pages 9,10"},
        {&m.mnuPrevPage1, 2, false, "2 pages 1,2,3,4"},
        {&m.mnuPageViewPresModeShow, 2, false, "book closed, show at 5"},
        {&m.mnuPageViewPresMode2Pages, 1, false, "2 pages 1,2,3,4"},
        {&m.mnuPageViewPresMode1Page, 2, false, "1 pages 4,5,6"},
        {&m.mnuNextPage2, 2, true, "2 pages 9,10"},
        {&m.mnuPrevPage2, 2, true, "2 pages 1,2,3,4"},
        {&m.mnuPageViewPhotoPresModeShow, 2, true, "book closed, show at 7"},
        {&m.mnuPageViewPhotoPresMode2Pages, 1, true, "2 pages 5,6,7,8"},
        {&m.mnuPageViewPhotoPresMode1Page, 2, true, "1 pages 7,8,9"},
        {&m.mnuPageViewTurnLeft, 2, true, "arc 0 0 0 0 0 0 270 0 0 0"},
        {&m.mnuPageViewTurn180, 2, true, "arc 0 0 0 0 0 0 180 0 0 0"},
        {&m.mnuPageViewTurnRight, 2, true, "arc 0 0 0 0 0 0 90 0 0 0"},
        {&m.mnuPageViewDarker, 2, true, "tone - - - - - - 10/225 - - -"},
        {&m.mnuPageViewBrighter, 2, true, "tone - - - - - - 30/245 - - -"},
        {&m.mnuPageViewContrastLess, 2, true, "tone - - - - - - 28/226 - - -"},
        {&m.mnuPageViewContrastMore, 2, true, "tone - - - - - - 10/244 - - -"},
        {&m.mnuPageViewBrightStandard, 2, true, ""},
        {&m.mnuPageViewZoomIn, 2, true, "zoom view of 7"},
        {&m.mnuPageViewZoomOut, 2, true, ""}, // off while no zoom view is open
        {&m.mnuPageViewMoveBack, 2, true, "order 1,2,3,4,5,7,6,8,9,10"},
        {&m.mnuPageViewMoveForward, 2, true, "order 1,2,3,4,5,6,8,7,9,10"},
        {&m.mnuPageViewCut, 2, true, "cut view of 7"},
        {&m.mnuPageViewEditText, 2, true, "caption box"},
        {&m.mnuPageViewRemoveFromShow, 2, true, "2 pages 5,6,8,9, vvvvvvhvvv"},
        {&m.mnuPageViewPageBreak, 2, true, "2 pages 5,6,7, vvvvvvbvvv"},
        {&m.mnuPageViewClose2, 2, true, "book closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->Caption().toStdString() + (c.onPhoto ? " on a photo" : " beside the photos"));
        forms::Unload<frmPageView>();
        CloseShowWindows();
        MakeAlbum("vvvvvvvvvv");
        album_ = shelltest::EditorAlbum().Photos();
        M().Album.Album_ShowMode = 4 - c.sides;
        forms::Instance<frmPageView>().Host = &host_;
        M().StartPageView(5, false, c.sides, true);
        ASSERT_TRUE(forms::IsLoaded<frmPageView>());
        const QStringList before = State();
        if (c.onPhoto)
            Choose(3, *c.entry);
        else
            ChooseBeside(*c.entry);
        EXPECT_EQ(Changes(before, State()), QString::fromUtf8(c.changes));
    }
    // Closing from the menu closes the book with its animation.
    MakeAlbum("vvvv");
    forms::Instance<frmPageView>().Host = &closingHost_;
    M().StartPageView(1, false, 2, true);
    ASSERT_TRUE(forms::IsLoaded<frmPageView>());
    Choose(1, m.mnuPageViewClose2);
    EXPECT_FALSE(forms::IsLoaded<frmPageView>());
    EXPECT_EQ(closingHost_.closingPictures, 1);
}
