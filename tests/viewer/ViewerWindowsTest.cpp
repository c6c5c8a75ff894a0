// The viewer's windows as a user meets them: the welcome window, the title
// page with its keys, clicks and menu, the show and the page view over it,
// and the goodbye window.
#include "ViewerFixture.h"

#include "core/AlbumDocument.h"
#include "display/VideoClips.h"
#include "support/ShowStepping.h"
#include "support/UrlCatcher.h"
#include "viewer/ViewerAlbumFile.h"

#include <QKeySequence>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

using namespace viewertest;

namespace {

// Plays a user at the viewer with key presses and clicks, then checks which windows are loaded,
// what they show and which photo is active. SetUp puts a cover design into the photos folder; a
// test then writes an album and begins either at the welcome window through StartViewer or at the
// title page through OpenTitlePage. The loaded windows are shared state kept by the forms library,
// so tests that loop over cases unload what one case opened before the next begins. Menus are
// scripted: ChooseNextPopup has to come before the right-click that opens the menu, and LastPopup
// afterwards tells what that menu offered.
class ViewerWindows : public ViewerFixture {
protected:
    // The base SetUp comes first, because the files written below go into the folder that
    // PhotosFolder names.
    void SetUp() override
    {
        ViewerFixture::SetUp();
        // A cover design with borders of 10, 20, 30 and 40 pixels and red texts.
        QImage cover(200, 150, QImage::Format_RGB32);
        // This green is 0x14783C, the value the geometry test reads back from the title page.
        cover.fill(qRgb(20, 120, 60));
        // A fatal failure in SetUp keeps the test's body from running, so no test starts without
        // its cover picture.
        ASSERT_TRUE(cover.save(PhotosFolder() + QStringLiteral("/deckel.png")));
        // The 255 is a COLORREF with red in its low byte, so the texts are pure red; the geometry
        // test expects the same number from ForeColor.
        WriteFile(PhotosFolder() + QStringLiteral("/Default.kcv"),
                  "Deckel\r\ndeckel.png\r\n10\r\n20\r\n30\r\n40\r\n255\r\n00000\r\n");
    }

    // The window is looked up at each call and not kept, because tests unload and reopen it, and a
    // stored reference would then point to a window that is gone.
    static ViewerMain& Main() { return forms::Instance<ViewerMain>(); }
    static frmPresentation& Show() { return forms::Instance<frmPresentation>(); }
    static QWidget* TitleSurface() { return Main().picTitle.Widget(); }
    // Ends whatever runs over the title page.
    static void BackToTitle()
    {
        // Both kinds of show are unloaded without asking which one runs; the key test also comes
        // here after keys that start nothing.
        forms::Unload<frmPresentation>();
        forms::Unload<frmPageView>();
        // Events still waiting are handled here, before the next key or click is sent.
        forms::DoEvents();
    }
};

} // namespace

// Follows one whole run with keys alone: Return twice, then Escape three times. Each key goes to
// the window that the key before has opened, so the checks for an opened window are ASSERTs; going
// on without that window would make no sense.
TEST_F(ViewerWindows, WelcomeTitleShowTitleGoodbye)
{
    WriteAlbumOfPhotos(3);
    frmCommercial& welcome = StartViewer();
    EXPECT_TRUE(welcome.StartMode());
    EXPECT_EQ(welcome.Caption(), QStringLiteral("Produkthinweis"));
    EXPECT_EQ(welcome.Label4.Caption(), QStringLiteral("Herzlich willkommen!"));
    EXPECT_TRUE(welcome.Label1.Caption().startsWith(
        QStringLiteral("Das Album, das Sie nun betrachten werden, wurde mit Tesmo Korvi 3 erstellt!")))
        << welcome.Label1.Caption().toStdString();
    EXPECT_EQ(welcome.Command1.Caption(), QStringLiteral("Vorführung jetzt starten"));
    EXPECT_FALSE(forms::IsLoaded<ViewerMain>()) << "no other window while the welcome window is open";

    Key(welcome.ClientWidget(), Qt::Key_Return);
    ASSERT_TRUE(forms::IsLoaded<ViewerMain>());
    EXPECT_FALSE(forms::IsLoaded<frmCommercial>());
    EXPECT_EQ(Main().lblAlbumCaption.Caption(), QStringLiteral("Sommer am See"));
    EXPECT_TRUE(Main().lblAlbumCaption.Visible());

    Key(Main().ClientWidget(), Qt::Key_Return);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 1);

    Key(Show().Viewer.UserControl.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    ASSERT_TRUE(forms::IsLoaded<ViewerMain>()) << "Escape in the show goes back to the title page";

    Key(Main().ClientWidget(), Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<ViewerMain>());
    // ViewerMenus is a form of its own. If it outlived the title page, the check at the end that
    // no form is loaded would fail.
    EXPECT_FALSE(forms::IsLoaded<ViewerMenus>());
    ASSERT_TRUE(forms::IsLoaded<frmCommercial>());
    // The goodbye window is of the same class as the welcome window and differs by StartMode. It
    // has to be fetched anew, since the one behind the reference welcome was unloaded long before.
    frmCommercial& goodbye = forms::Instance<frmCommercial>();
    EXPECT_FALSE(goodbye.StartMode());
    EXPECT_EQ(goodbye.Label4.Caption(), QStringLiteral("Auf Wiedersehen!"));
    EXPECT_EQ(goodbye.Command1.Caption(), QStringLiteral("Jetzt beenden"));

    Key(goodbye.ClientWidget(), Qt::Key_Escape);
    EXPECT_TRUE(forms::LoadedForms().isEmpty()) << "the last window closed: the program ends";
}

TEST_F(ViewerWindows, EveryWayOfClosingTheWelcomeWindowOpensTheAlbum)
{
    WriteAlbumOfPhotos(1);
    // The ways are the button, Escape, three labels, the bare client area and the window's own
    // close. Label2 is not among them: it is the link, which asks a question and leaves the window
    // open.
    const std::function<void(frmCommercial&)> ways[] = {
        [](frmCommercial& w) { Press(w.Command1.Widget(), QPoint(5, 5)); },
        [](frmCommercial& w) { Key(w.ClientWidget(), Qt::Key_Escape); },
        [](frmCommercial& w) { Press(w.Label1.Widget(), QPoint(5, 5)); },
        [](frmCommercial& w) { Press(w.Label3.Widget(), QPoint(5, 5)); },
        [](frmCommercial& w) { Press(w.Label4.Widget(), QPoint(5, 5)); },
        [](frmCommercial& w) { Press(w.ClientWidget(), QPoint(301, 520)); },
        [](frmCommercial& w) { w.Widget()->close(); },
    };
    int way = 0;
    for (const auto& close : ways) {
        // A failure names the way by its index from 0, so 5 stands for the click on the client
        // area.
        SCOPED_TRACE(way++);
        close(StartViewer());
        EXPECT_TRUE(forms::IsLoaded<ViewerMain>());
        EXPECT_FALSE(forms::IsLoaded<frmCommercial>());
        forms::Unload<ViewerMain>();
        // A way that works has already closed this window. It is unloaded all the same, so that a
        // way that failed leaves nothing behind for the next round.
        forms::Unload<frmCommercial>();
        forms::DoEvents();
    }
}

TEST_F(ViewerWindows, TheAlbumIsReadWhileTheWindowsThreadRuns)
{
    WriteAlbumOfPhotos(3);
    frmCommercial& welcome = StartViewer();
    // The album's reading waits until a timer of the window's thread has
    // fired; read on the window's thread, it would wait in vain until it
    // gives up after a while.
    std::atomic<bool> reading{false};
    // The value tells who ended the wait: true from the timer, false from the reader that gave up.
    std::promise<bool> letGo; // true: by the window's thread
    std::shared_future<bool> goOn = letGo.get_future().share();
    // A promise takes a value only once, and a second set_value would throw. The timer beats every
    // 5 ms and the reader may give up at the same moment, so the first call of release wins and
    // later ones do nothing.
    std::once_flag once;
    const auto release = [&](bool byWindow) { std::call_once(once, [&] { letGo.set_value(byWindow); }); };
    // Runs where the album is read and holds the reading up. After ten seconds it releases itself
    // with false, so a reading that blocks the window's thread makes the test fail instead of
    // hang.
    viewer::ReadingForTesting = [&] {
        // Set before the wait begins, because the timer releases only once it sees this flag;
        // beats from before the reading do not count.
        reading = true;
        if (goOn.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            release(false);
    };
    // The timer belongs to the test's own thread and fires only while that thread handles its
    // events, which is just what the test wants to prove.
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        if (reading)
            release(true);
    });
    beat.start(5);
    Key(welcome.ClientWidget(), Qt::Key_Return);
    beat.stop();
    // The hook refers to local variables of this test, so it is taken out before they end, and
    // before the ASSERT below, which may leave the test early.
    viewer::ReadingForTesting = nullptr;

    // Has to stand before goOn.get(): if the hook never ran, nobody has set the promise, and get
    // would wait forever.
    ASSERT_TRUE(reading) << "the album was not read";
    EXPECT_TRUE(goOn.get()) << "the window's thread stood still while the album was read";
    ASSERT_TRUE(forms::IsLoaded<ViewerMain>());
    EXPECT_EQ(Main().lblAlbumCaption.Caption(), QStringLiteral("Sommer am See"));
}

TEST_F(ViewerWindows, TheLinkAsksBeforeTheBrowserOpens)
{
    WriteAlbumOfPhotos(1);
    // Collects the https addresses that would go to the browser, so the test can see both that
    // none was opened and which one was.
    testsupport::UrlCatcher browser({QStringLiteral("https")});
    frmCommercial& welcome = StartViewer();
    const QString title = QStringLiteral("Internet-Link zu ") + frmCommercial::LinkAddress;
    {
        // The handler's scope is declared after the dialogs it is given, so it ends before they
        // are destroyed.
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbCancel);
        forms::ScopedDialogHandler scope(dialogs);
        Press(welcome.Label2.Widget(), QPoint(200, 5));
        // Besides counting the questions, this ASSERT guards the access to the first call in the
        // lines below.
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, title);
        EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(
            QStringLiteral("Wenn Sie diesen Link verwenden, wird Ihr Browser")));
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbOKCancel);
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbInformation);
        EXPECT_TRUE(browser.urls.isEmpty());
    }
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        // The picture is the second way to the same link; this time the answer is OK and exactly
        // one address must arrive.
        Press(welcome.Image1.Widget(), QPoint(150, 80));
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        ASSERT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(browser.urls[0].toString(), frmCommercial::LinkAddress);
    }
    EXPECT_TRUE(forms::IsLoaded<frmCommercial>()) << "the window stays open";
    EXPECT_FALSE(forms::IsLoaded<ViewerMain>());
}

TEST_F(ViewerWindows, TitlePageGeometryAt1024x768)
{
    WriteAlbumOfPhotos(2);
    ViewerMain& m = OpenTitlePage();
    m.Move(0, 0, 1024, 768);
    // The rectangles below hold only if the client area is as large as the window itself, so the
    // test stops here when a frame takes part of it.
    ASSERT_EQ(m.ScaleWidth(), 1024);
    ASSERT_EQ(m.ScaleHeight(), 768);
    // The frame's inner rectangle, less the cover's borders (10, 20, 30, 40),
    // and the labels in it: the caption above the comment.
    const struct {
        const char* entry;
        QRect inside;
        QRect caption;
        QRect comment;
    } modes[] = {
        {"Seitenansicht (Eine Seite)", QRect(132, 36, 823, 646), QRect(157, 230, 774, 155),
         QRect(157, 391, 774, 252)},
        {"Seitenansicht (Zwei Seiten)", QRect(539, 36, 416, 646), QRect(551, 230, 391, 155),
         QRect(551, 391, 391, 252)},
        {"Album-Show", QRect(10, 20, 984, 708), QRect(40, 232, 925, 170), QRect(40, 409, 925, 276)},
    };
    const auto rect = [](const forms::Control& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.entry);
        ChooseNextPopup(QString::fromUtf8(mode.entry));
        Press(TitleSurface(), QPoint(600, 300), Qt::RightButton);
        EXPECT_EQ(LastPopup().bold, QStringLiteral("Erstes Bild\tEingabetaste"));
        EXPECT_FALSE(forms::IsLoaded<frmPresentation>() || forms::IsLoaded<frmPageView>())
            << "nothing starts";
        // In the show mode the cover takes the whole window: from (10, 20) it is 1024 - 10 - 30 =
        // 984 wide and 768 - 20 - 40 = 708 high. Both page modes end at the same right edge, 132 +
        // 823 = 539 + 416 = 955.
        EXPECT_EQ(m.CoverInside(), mode.inside);
        EXPECT_EQ(rect(m.lblAlbumCaption), mode.caption);
        EXPECT_EQ(rect(m.lblAlbumComment), mode.comment);
        // The cover's green inside its frame; in the page modes the desk beside the book.
        const QImage page = m.picTitle.Surface();
        // Two pixels inside the corner keep clear of the edge, and the mask takes off the alpha
        // byte, which pixel also returns.
        EXPECT_EQ(page.pixel(mode.inside.left() + 2, mode.inside.top() + 2) & 0xFFFFFF, 0x14783Cu);
        // The inner rectangle starts at 132 or 539 in the page modes and at 10 in the show. The
        // point (40, 400) therefore lies beside the book in the first two and on the cover in the
        // last, which is left out.
        if (mode.inside.left() > 100) {
            EXPECT_NE(page.pixel(40, 400) & 0xFFFFFF, 0u) << "the desk, not black";
        }
    }
    EXPECT_EQ(m.lblAlbumCaption.ForeColor(), gdi::COLORREF(255));
}

TEST_F(ViewerWindows, TitleFontsFollowTheStyleBits)
{
    // 15 has its four lowest bits set and must switch on all four styles of the caption, while 0
    // leaves the comment plain. Title settings reach lblAlbumCaption, subtitle settings
    // lblAlbumComment.
    WriteAlbumOfPhotos(1, " TitleFontStyle=15\r\n SubtitleFontStyle=0\r\n SubtitleFontSize=31\r\n");
    ViewerMain& m = OpenTitlePage();
    EXPECT_TRUE(m.lblAlbumCaption.FontBold());
    EXPECT_TRUE(m.lblAlbumCaption.FontItalic());
    EXPECT_TRUE(m.lblAlbumCaption.FontUnderline());
    EXPECT_TRUE(m.lblAlbumCaption.FontStrikethru());
    EXPECT_EQ(m.lblAlbumCaption.FontSize(), 26.0f);
    EXPECT_FALSE(m.lblAlbumComment.FontItalic());
    EXPECT_FALSE(m.lblAlbumComment.FontBold());
    EXPECT_EQ(m.lblAlbumComment.FontSize(), 31.0f);
}

TEST_F(ViewerWindows, AnAlbumWithoutCommentPutsTheCaptionLowerAndLarger)
{
    WriteAlbum("<Header>\r\n Caption=Nur Titel\r\n</Header>\r\n");
    ViewerMain& m = OpenTitlePage();
    m.Move(0, 0, 1024, 768);
    ChooseNextPopup(QStringLiteral("Album-Show"));
    Press(TitleSurface(), QPoint(600, 300), Qt::RightButton);
    ASSERT_EQ(m.CoverInside(), QRect(10, 20, 984, 708));
    // With a comment, the same window and mode put the caption at 232 with a height of 170. Alone
    // it starts at 268 and reaches down to 268 + 418 = 686.
    EXPECT_EQ(m.lblAlbumCaption.Top(), 268);
    EXPECT_EQ(m.lblAlbumCaption.Height(), 418);
}

// The keys of the title page: forward keys start at the first item, backward
// keys at the last one that is shown (the last item here is hidden).
TEST_F(ViewerWindows, TitlePageKeysStartFromTheFirstOrTheLastItem)
{
    // Four photos with the last one hidden: backward keys must arrive at 3, not at 4.
    WriteAlbumOfPhotos(4, QByteArray(), "  HideInShow=1\r\n");
    ViewerMain& m = OpenTitlePage();
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int32_t shown; // 0: nothing starts
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1},    {Qt::Key_Space, Qt::NoModifier, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 1},  {Qt::Key_Home, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::NoModifier, 1},     {Qt::Key_Down, Qt::NoModifier, 1},
        {Qt::Key_Plus, Qt::KeypadModifier, 1},  {Qt::Key_Plus, Qt::NoModifier, 1},
        {Qt::Key_Backspace, Qt::NoModifier, 3}, {Qt::Key_PageUp, Qt::NoModifier, 3},
        {Qt::Key_End, Qt::NoModifier, 3},       {Qt::Key_Left, Qt::NoModifier, 3},
        {Qt::Key_Up, Qt::NoModifier, 3},        {Qt::Key_Minus, Qt::KeypadModifier, 3},
        {Qt::Key_Minus, Qt::NoModifier, 3},     {Qt::Key_A, Qt::NoModifier, 0},
        {Qt::Key_F4, Qt::ControlModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        Key(m.ClientWidget(), c.key, c.mods);
        if (c.shown == 0) {
            // Ctrl+F4 is among these cases; the check after the loop shows that it did not end the
            // program, as Alt+F4 does.
            EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
        } else {
            ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
            EXPECT_EQ(Show().ActivePhoto, c.shown);
        }
        BackToTitle();
    }
    EXPECT_TRUE(forms::IsLoaded<ViewerMain>());
}

TEST_F(ViewerWindows, EscapeWithAnyModifierAndAltF4EndTheProgram)
{
    WriteAlbumOfPhotos(1);
    // The first element names std::pair so that the list's type can be deduced; the other elements
    // are converted to it.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                    {Qt::Key_Escape, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                    {Qt::Key_Escape, Qt::KeyboardModifiers(Qt::AltModifier)},
                                    {Qt::Key_F4, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        // Opened anew in each round, since the key under test has just ended the title page.
        ViewerMain& m = OpenTitlePage();
        Key(m.ClientWidget(), key, mods);
        EXPECT_FALSE(forms::IsLoaded<ViewerMain>());
        EXPECT_TRUE(forms::IsLoaded<frmCommercial>());
        forms::Unload<frmCommercial>();
        forms::DoEvents();
    }
}

TEST_F(ViewerWindows, TitlePageMouseButtonsAndLabels)
{
    WriteAlbumOfPhotos(3);
    ViewerMain& m = OpenTitlePage();
    Press(TitleSurface(), QPoint(20, 20), Qt::LeftButton);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 1);
    BackToTitle();
    Press(TitleSurface(), QPoint(20, 20), Qt::MiddleButton);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 3);
    BackToTitle();
    // A press on a label is a press on the window.
    Press(m.lblAlbumComment.Widget(), QPoint(5, 5), Qt::MiddleButton);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 3);
    BackToTitle();
    // "Letztes Bild" from the title menu.
    ChooseNextPopup(QStringLiteral("Letztes Bild"));
    // The choice is given without its key; in the menu the entry reads "Letztes Bild", a tab and
    // the name of the key.
    Press(m.lblAlbumCaption.Widget(), QPoint(5, 5), Qt::RightButton);
    // The parentheses around the list keep the macro from taking its commas as separators of
    // arguments.
    EXPECT_EQ(
        LastPopup().texts,
        (QStringList{QStringLiteral("Erstes Bild\tEingabetaste"), QStringLiteral("Letztes Bild\tRücktaste"),
                     QStringLiteral("Album-Show"), QStringLiteral("Seitenansicht (Zwei Seiten)"),
                     QStringLiteral("Seitenansicht (Eine Seite)"), QStringLiteral("Album beenden")}));
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 3);
}

TEST_F(ViewerWindows, TheShowTakesOnlyItsOwnKeysAndMenu)
{
    WriteAlbumOfPhotos(3);
    ViewerMain& m = OpenTitlePage();
    Key(m.ClientWidget(), Qt::Key_Return);
    frmPresentation& show = Show();
    QWidget* screen = show.Viewer.UserControl.Widget();
    // Counts the title page and the show too, so the later comparison finds any window that a key
    // has opened in addition.
    const size_t loadedBefore = forms::LoadedForms().size();
    // Photo commands of the album program do nothing here: no turn, no
    // hiding, no caption box, no cut view, no tone; the first photo stays.
    for (int key : {Qt::Key_R, Qt::Key_L, Qt::Key_H, Qt::Key_E, Qt::Key_C, Qt::Key_W, Qt::Key_F1, Qt::Key_0,
                    Qt::Key_Plus, Qt::Key_K})
        Key(screen, key);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(show.ActivePhoto, 1);
    // The first photo has index 1 here, the same number that ActivePhoto uses.
    EXPECT_EQ(Main().Album.Photos()[1]->Arc, 0);
    EXPECT_FALSE(Main().Album.Photos()[1]->HideInShow);
    EXPECT_FALSE(Main().Album.Photos()[1]->Gradation->IsSet());
    EXPECT_FALSE(show.txtEdit.Visible());
    EXPECT_EQ(forms::LoadedForms().size(), loadedBefore) << "no window opened over the show";
    Key(screen, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(show.ActivePhoto, 2) << "Shift with an arrow is the plain arrow";

    // S switches AutoShow off and on; the menu's check mark follows.
    ViewerMenus& menus = forms::Instance<ViewerMenus>();
    EXPECT_TRUE(menus.mnuAutoShow.Checked());
    Key(screen, Qt::Key_S);
    // AutoShowOff and the menu's check mark are opposites: off means true here and no check mark
    // there.
    EXPECT_TRUE(show.AutoShowOff());
    EXPECT_FALSE(menus.mnuAutoShow.Checked());
    Key(screen, Qt::Key_S);
    EXPECT_FALSE(show.AutoShowOff());
    EXPECT_TRUE(menus.mnuAutoShow.Checked());

    // The right-click menu, with the next photo as its default.
    ChooseNextPopup(QStringLiteral("Vorheriges Bild"));
    // The show stands on photo 2 after the arrow key, so the chosen entry for the previous photo
    // leads back to 1.
    Press(screen, QPoint(50, 50), Qt::RightButton);
    EXPECT_EQ(LastPopup().bold, QStringLiteral("Nächstes Bild\tEingabetaste"));
    EXPECT_EQ(LastPopup().texts.first(), QStringLiteral("Nächstes Bild\tEingabetaste"));
    EXPECT_TRUE(LastPopup().checked.contains(QStringLiteral("Album-Show")));
    EXPECT_EQ(show.ActivePhoto, 1);

    // "Album beenden" ends the whole program.
    ChooseNextPopup(QStringLiteral("Album beenden"));
    Press(screen, QPoint(50, 50), Qt::RightButton);
    // Unlike Escape, which returns to the title page, this entry closes the title page as well.
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    EXPECT_FALSE(forms::IsLoaded<ViewerMain>());
    EXPECT_TRUE(forms::IsLoaded<frmCommercial>());
}

TEST_F(ViewerWindows, PageViewOpensOverTheTitlePageAndChangesItsPages)
{
    // The checks below tie the modes to their numbers: 2 shows two pages, 3 one page and 1 the
    // album show.
    WriteAlbumOfPhotos(9, " PresentationMode=2\r\n");
    ViewerMain& m = OpenTitlePage();
    Key(m.ClientWidget(), Qt::Key_Return);
    ASSERT_TRUE(forms::IsLoaded<frmPageView>());
    frmPageView& view = forms::Instance<frmPageView>();
    EXPECT_EQ(view.Sides, 2);
    EXPECT_EQ(view.OSD(), nullptr) << "no icon bar";
    QWidget* page = view.WindowPicture().Widget();

    // The menu: on a photo or beside them the same, the page mode checked.
    ChooseNextPopup(QStringLiteral("Seitenansicht (Eine Seite)"));
    Press(page, QPoint(view.BookRect().right() - 5, 300), Qt::RightButton);
    // LastPopup holds the menu as it was when it opened, so two pages are still checked, although
    // the choice has by now changed the view to one.
    EXPECT_EQ(LastPopup().checked, QStringList{QStringLiteral("Seitenansicht (Zwei Seiten)")});
    EXPECT_EQ(LastPopup().bold, QStringLiteral("Nächste Seite\tNach-Rechts"));
    EXPECT_EQ(view.Sides, 1);
    EXPECT_EQ(m.PresentationMode, 3);
    // The mode shown already changes nothing: the book is not drawn again.
    const QPoint mark(view.BookRect().center());
    // A magenta pixel serves as a trace: drawing the book again would wipe it out. Its red and
    // blue are equal, so it reads 0xFF00FF in gdi's byte order and in Qt's.
    gdi::SetPixel(view.WindowPicture().hDC(), mark.x(), mark.y(), gdi::RGB(255, 0, 255));
    ChooseNextPopup(QStringLiteral("Seitenansicht (Eine Seite)"));
    Press(page, QPoint(5, 300), Qt::RightButton);
    // The default entry follows the side that was clicked: at the left edge it is the previous
    // page, near the book's right edge it was the next one.
    EXPECT_EQ(LastPopup().bold, QStringLiteral("Vorherige Seite\tNach-Links"));
    EXPECT_EQ(view.Sides, 1);
    EXPECT_EQ(view.WindowPicture().Surface().pixel(mark) & 0xFFFFFFu, 0xFF00FFu);

    // Escape closes the book: the title page is back.
    Key(page, Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<frmPageView>());
    EXPECT_TRUE(forms::IsLoaded<ViewerMain>());

    // The album show from the page view's menu.
    Key(m.ClientWidget(), Qt::Key_Return);
    ChooseNextPopup(QStringLiteral("Album-Show"));
    Press(forms::Instance<frmPageView>().WindowPicture().Widget(), QPoint(5, 300), Qt::RightButton);
    EXPECT_FALSE(forms::IsLoaded<frmPageView>());
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(Show().ActivePhoto, 1);
    EXPECT_EQ(m.PresentationMode, 1);
}

TEST_F(ViewerWindows, AnAlbumWithoutItemsStartsNoShow)
{
    WriteAlbum("<Header>\r\n Caption=Leer\r\n</Header>\r\n");
    ViewerMain& m = OpenTitlePage();
    Key(m.ClientWidget(), Qt::Key_Return);
    // A click on this spot starts the show in an album with photos; here neither it nor Return may
    // do so.
    Press(TitleSurface(), QPoint(20, 20));
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    EXPECT_TRUE(m.lblAlbumCaption.Visible());
}

// The show of a viewer album of short videos, stepped on and off them as
// fast as keys go three hundred times, lives through every step and goes
// back to the title page on Esc.
TEST_F(ViewerWindows, TheShowLivesThroughStepsOnAndOffShortVideos)
{
    QByteArray text = "<Header>\r\n Caption=Teich\r\n</Header>\r\n<Photos>\r\n";
    for (const int frames : {5, 1}) {
        const QString name = QStringLiteral("Teich%1.mp4").arg(frames);
        // QFile::copy returns false when the target exists or the source is missing, so the album
        // never names a clip that is not there.
        ASSERT_TRUE(QFile::copy(videotest::Clip({testclips::Codec::H264Mp4, frames, 25, 160, 120}),
                                PhotosFolder() + u'/' + name));
        text += " <Photo>\r\n  FileName=<AlbumPhotosPath>\\" + name.toUtf8() +
                "\r\n  ItemType=1\r\n  AutoShowNext=1\r\n </Photo>\r\n";
    }
    WritePhoto(QStringLiteral("Ufer.jpg"), qRgb(30, 90, 200));
    text += " <Photo>\r\n  FileName=<AlbumPhotosPath>\\Ufer.jpg\r\n  AutoShowNext=0\r\n </Photo>\r\n</Photos>\r\n";
    WriteAlbum(text);
    ViewerMain& m = OpenTitlePage();
    Key(m.ClientWidget(), Qt::Key_Return);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());

    // The callback moves the test's clock on by 0.05 at a time, so no real time has to pass. A
    // result below 300 means that the show was gone before all steps were done.
    EXPECT_EQ(testsupport::StepOnAndOffVideos(300, [this] { clock_.Advance(0.05); }), 300) << "the show ended";
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    Key(Show().Viewer.UserControl.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    EXPECT_TRUE(forms::IsLoaded<ViewerMain>());
}
