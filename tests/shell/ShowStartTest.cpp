// Starting the presentation from the main window: the dispatch by show mode,
// the checks before the show, the start commands, the cover's mouse actions
// and the removable-medium prompt.
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "editing/frmCD.h"
#include "photoedit/frmNotFound.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ScreenSaver.h"
#include "platform/sys/System.h"
#include "shell/AlbumViewPage.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/ButtonClick.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ShowStart : public ::testing::Test {
protected:
    void SetUp() override { main_ = &shelltest::LoadMainWindowQuietly(); }
    void TearDown() override
    {
        frmCD::ScriptedUser = nullptr;
        frmNotFound::ScriptedUser = nullptr;
        shelltest::UnloadMainWindowQuietly();
    }
    frmMain& M() { return *main_; }

    // n items, the ones listed hidden in the show.
    void MakeAlbum(int n, std::initializer_list<int> hidden = {}, const QString& folder = QString())
    {
        const auto& photos = shelltest::EditorAlbum().Photos();
        shelltest::EditorAlbum().ClearPhotos();
        for (int i = 1; i <= n; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(folder + QStringLiteral("/bild%1.jpg").arg(i));
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        for (int i : hidden)
            photos[size_t(i)]->HideInShow = true;
    }

    static QString Started() { return shelltest::StartedShow(); }
    static void CloseAll()
    {
        forms::Unload<frmPresentation>();
        forms::Unload<frmPageView>();
    }

    frmMain* main_ = nullptr;
    sys::VirtualClock clock_; // the show's transitions take no time
};

} // namespace

TEST_F(ShowStart, PresentationGoesToTheShowOrThePageViewByTheShowMode)
{
    MakeAlbum(5, {5}); // the last item hidden: a start there searches backward
    struct Case {
        int mode;
        int photo;
        bool backwards;
        bool onStartPage;
        const char* started;
    };
    const Case cases[] = {
        {1, 3, false, false, "show at 3"},
        {1, 5, true, true, "show at 4"},
        {2, 3, false, true, "view 2 at 1,2,3,4 opened"},
        {3, 5, true, false, "view 1 at 4"},
    };
    for (const Case& c : cases) {
        M().Album.Album_ShowMode = c.mode;
        M().StartPresentation(c.photo, c.backwards, false, c.onStartPage);
        EXPECT_EQ(Started(), QString::fromUtf8(c.started)) << c.mode;
        CloseAll();
    }
}

TEST_F(ShowStart, ShowPreparesTheWindowAndHidesThePointer)
{
    MakeAlbum(2);
    M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Alben/Sommer.kvb");
    M().Album_SelectionItemType = 1; // videos selected: the edit page lets go of them
    M().Album_EditPhotoMode = true;
    M().StartShow(2, false, false);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    frmPresentation& show = forms::Instance<frmPresentation>();
    EXPECT_EQ(show.AlbumPhotosPath, M().Album.GetAlbumPhotosPath(M().Album.Album_FileName));
    EXPECT_TRUE(show.Visible());
    EXPECT_TRUE(show.tmrHideMouse.Enabled());
    EXPECT_FALSE(M().Album_EditPhotoMode) << "the properties page replaces the video's view";
    // Ending the show tells the main window the item shown last.
    show.CancelShow();
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(M().SelAfterShow, 2);
}

TEST_F(ShowStart, HiddenOrEmptyAlbumsStartNothingUnlessTheChecksAreSkipped)
{
    struct Case {
        int items;
        std::initializer_list<int> hidden;
        int mode;
        bool noCheck;
        bool starts;
    };
    const Case cases[] = {
        {0, {}, 1, false, false},    {3, {1, 2, 3}, 1, false, false}, {3, {1, 2, 3}, 2, false, false},
        {3, {1, 3}, 1, false, true}, {3, {1, 2, 3}, 1, true, true},   {3, {1, 2, 3}, 3, true, true},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.items, c.hidden);
        M().Album.Album_ShowMode = c.mode;
        M().StartPresentation(1, false, c.noCheck, false);
        EXPECT_EQ(!Started().isEmpty(), c.starts) << c.items << " " << c.mode << " " << c.noCheck;
        CloseAll();
    }
}

TEST_F(ShowStart, StartCommandsChooseTheirItem)
{
    MakeAlbum(5, {1, 2, 3, 4, 5});
    M().Album.Album_ShowMode = 1;
    // Preview: the current item, else the first selected one; no checks.
    M().Album.Album_MarkedPhoto = 4;
    M().PhotoPreview();
    EXPECT_EQ(Started(), QStringLiteral("show at 4"));
    CloseAll();
    M().Album.Album_MarkedPhoto = 0;
    shelltest::EditorAlbum().Photos()[3]->Selected = true;
    shelltest::EditorAlbum().Photos()[5]->Selected = true;
    M().Album.SelectedCount = 2;
    M().PhotoPreview();
    EXPECT_EQ(Started(), QStringLiteral("show at 3"));
    CloseAll();
    M().Album.SelectedCount = 0;
    // Nothing marked or selected: the show has nothing to show and closes at once.
    M().PhotoPreview();
    EXPECT_EQ(Started(), QString());
    CloseAll();

    // First and last, with the checks.
    MakeAlbum(5, {5});
    M().StartPresLast();
    EXPECT_EQ(Started(), QStringLiteral("show at 4"));
    CloseAll();
    M().Album.Album_ShowMode = 2;
    M().StartPresFirst();
    EXPECT_EQ(Started(), QStringLiteral("view 2 at 1,2,3,4 opened"));
}

TEST_F(ShowStart, CoverClicksStartFirstOrLastOrOpenTheCoverMenu)
{
    MakeAlbum(4, {1, 4}); // hidden ends: the first is searched forward, the last backward
    M().Album.Album_ShowMode = 1;
    const float x = 300, y = 400; // far below the icon bar
    M().ViewPage().MouseDown(forms::vbLeftButton, 0, x, y);
    EXPECT_EQ(Started(), QStringLiteral("show at 2"));
    CloseAll();
    M().ViewPage().MouseDown(forms::vbMiddleButton, 0, x, y);
    EXPECT_EQ(Started(), QStringLiteral("show at 3"));
    CloseAll();
    // Other pages do nothing.
    forms::Raise(M().picPage[1].MouseDown, forms::vbLeftButton, 0, x, y);
    EXPECT_EQ(Started(), QString());

    frmEmpty& menus = forms::Instance<frmEmpty>();
    struct Case {
        int mode;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {1, "Starten mit erstem Photo", "Starten mit letztem Photo"},
        {2, "Starten mit erster Seite", "Starten mit letzter Seite"},
        {3, "Starten mit erster Seite", "Starten mit letzter Seite"},
    };
    for (const Case& c : cases) {
        forms::Menu* popped = nullptr;
        forms::Menu* defaultItem = nullptr;
        frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* d, int, int, int) {
            popped = &menu;
            defaultItem = d;
        };
        M().Album.Album_ShowMode = c.mode;
        M().ViewPage().MouseDown(forms::vbRightButton, 0, x, y);
        EXPECT_EQ(popped, &menus.mnuCover);
        EXPECT_EQ(defaultItem, &menus.mnuCoverFirst);
        EXPECT_EQ(menus.mnuCoverFirst.Caption(), QString::fromUtf8(c.first));
        EXPECT_EQ(menus.mnuCoverLast.Caption(), QString::fromUtf8(c.last));
        EXPECT_EQ(menus.mnuCoverPresModeShow.Checked(), c.mode == 1);
        EXPECT_EQ(menus.mnuCoverPresMode2Pages.Checked(), c.mode == 2);
        EXPECT_EQ(menus.mnuCoverPresMode1Page.Checked(), c.mode == 3);
        EXPECT_EQ(Started(), QString());
    }
}

TEST_F(ShowStart, IconBarSwitchesTheModeWithoutStartingAndLabelsForwardTheirClicks)
{
    MakeAlbum(2);
    ASSERT_NE(M().ViewPage().IconBar(), nullptr);
    M().Album.Album_ShowMode = 1;
    auto iconX = [&](int icon) {
        return float(M().ViewPage().IconBar()->LeftOnDest + M().ViewPage().IconBar()->LeftOnSrc +
                     icon * M().ViewPage().IconBar()->IconSpace + 20);
    };
    M().ViewPage().MouseDown(forms::vbLeftButton, 0, iconX(2), 10);
    EXPECT_EQ(M().Album.Album_ShowMode, 2);
    EXPECT_EQ(Started(), QString());
    // The icon of the current mode does nothing.
    M().ViewPage().MouseDown(forms::vbLeftButton, 0, iconX(2), 10);
    EXPECT_EQ(M().Album.Album_ShowMode, 2);
    EXPECT_EQ(Started(), QString());

    // A click on the caption label acts at the label's position plus the
    // point within it on the page: here on icon 3.
    auto press = [](forms::Label& label, QPoint at) {
        QWidget* w = label.Widget();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    };
    M().ViewPage().CaptionLabel().Move(int(iconX(3)) - 10, 2, 200, 30);
    press(M().ViewPage().CaptionLabel(), QPoint(10, 5));
    EXPECT_EQ(M().Album.Album_ShowMode, 3);
    EXPECT_EQ(Started(), QString());
    // Below the bar the comment label starts the presentation.
    M().ViewPage().CommentLabel().Move(100, 300, 200, 30);
    press(M().ViewPage().CommentLabel(), QPoint(0, 0));
    EXPECT_EQ(Started(), QStringLiteral("view 1 at 1,2 opened"));
}

TEST_F(ShowStart, MediumCheckPassesWhatNeedsNoMedium)
{
    const QString home = testsupport::HomeDir();
    QDir().mkpath(home + QStringLiteral("/Bilder"));
    QFile(home + QStringLiteral("/Bilder/bild1.jpg")).open(QIODevice::WriteOnly);
    int prompts = 0;
    frmCD::ScriptedUser = [&](frmCD&) { ++prompts; };
    struct Case {
        QString defPath;
        QString folder; // of the items
    };
    const Case cases[] = {
        {QString(), home},
        {QStringLiteral("<AlbumPhotosPath>"), home},
        {QStringLiteral("//server/share/Bilder"), home}, // network path: no test
        {QStringLiteral("E:\\Bilder"), home},            // drive letter of another system
        {home + QStringLiteral("/Bilder/"), home + QStringLiteral("/Bilder")},
        {home + QStringLiteral("/Fehlt"), home + QStringLiteral("/Fehlt")}, // fixed disk: shows anyway
    };
    for (const Case& c : cases) {
        MakeAlbum(1, {}, c.folder);
        M().Album.Album_DefPath = c.defPath;
        EXPECT_TRUE(M().CheckPhotoMedium()) << c.defPath.toStdString();
    }
    EXPECT_EQ(prompts, 0);
}

TEST_F(ShowStart, MissingRemovableMediumIsAskedForUntilConfirmedOrCancelled)
{
    const QString medium = QStringLiteral("/media/") + sys::UserName() + QStringLiteral("/KORVI-TEST-URLAUB");
    const QString folder = medium + QStringLiteral("/Bilder");
    MakeAlbum(2, {}, folder);
    M().Album.Album_DefPath = folder + QLatin1Char('/');
    M().Album.Album_ShowMode = 1;

    // Confirming without inserting asks again; cancelling starts nothing.
    QStringList answers{QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("cancel")};
    QStringList drives;
    frmCD::ScriptedUser = [&](frmCD& prompt) {
        drives << prompt.Label2.Caption();
        EXPECT_EQ(prompt.Label1.Caption(), QStringLiteral("Die Photos dieses Albums befinden sich auf einem "
                                                          "Wechselmedium"));
        const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
        if (answer == QLatin1String("ok"))
            testsupport::ClickButton(prompt.cmdOK);
        else if (answer == QLatin1String("search"))
            testsupport::ClickButton(prompt.ctlButton1);
        else
            testsupport::ClickButton(prompt.cmdCancel);
    };
    M().StartPresentation(1, false, false, false);
    EXPECT_EQ(Started(), QString());
    EXPECT_EQ(drives, QStringList(3, QStringLiteral("in Laufwerk %1").arg(medium)));

    // The album's description of the medium names it.
    M().Album.Album_MediumDescription = QStringLiteral("Urlaub 2004");
    drives.clear();
    QString intro;
    frmCD::ScriptedUser = [&](frmCD& prompt) {
        drives << prompt.Label2.Caption();
        intro = prompt.Label1.Caption();
        testsupport::ClickButton(prompt.cmdCancel);
    };
    M().StartPresentation(1, false, false, false);
    EXPECT_EQ(drives, QStringList{QStringLiteral("Urlaub 2004 (in Laufwerk %1)").arg(medium)});
    EXPECT_TRUE(intro.endsWith(QLatin1String("Wechselmedium:")));
    M().Album.Album_MediumDescription.clear();
    frmCD::ScriptedUser = [&](frmCD& prompt) {
        drives << prompt.Label2.Caption();
        const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
        testsupport::ClickButton(answer == QLatin1String("search") ? prompt.ctlButton1 : prompt.cmdCancel);
    };

    // A search that finds nothing leads to the prompt again. The search asks
    // where to look for the missing photos; here the user cancels it.
    drives.clear();
    int searches = 0;
    frmNotFound::ScriptedUser = [&](frmNotFound& where) {
        ++searches;
        testsupport::ClickButton(where.btnCancel);
    };
    answers = {QStringLiteral("search"), QStringLiteral("cancel")};
    M().StartPresentation(1, false, false, false);
    EXPECT_EQ(Started(), QString());
    EXPECT_EQ(drives.size(), 2);
    EXPECT_EQ(searches, 1);

    // Search runs the file search and repeats all checks: here the search
    // points the album at a folder that exists.
    const QString found = testsupport::HomeDir() + QStringLiteral("/Gefunden");
    QDir().mkpath(found);
    drives.clear();
    answers = {QStringLiteral("search")};
    frmCD::ScriptedUser = [&](frmCD& prompt) {
        drives << prompt.Label2.Caption();
        if (!answers.isEmpty() && answers.takeFirst() == QLatin1String("search")) {
            testsupport::ClickButton(prompt.ctlButton1);
            M().Album.Album_DefPath = found; // what the search would find
            MakeAlbum(2, {}, found);
        } else {
            testsupport::ClickButton(prompt.cmdCancel);
        }
    };
    M().StartPresentation(1, false, false, false);
    EXPECT_EQ(drives.size(), 1);
    EXPECT_EQ(Started(), QStringLiteral("show at 1"));
}

TEST_F(ShowStart, SwitchingBetweenShowAndPageViewKeepsTheScreenSaverHeld)
{
    MakeAlbum(4);
    sys::VirtualClock clock; // the page view's animations take no time
    const int before = sys::ScreenSaverInhibitCount();
    M().Album.Album_ShowMode = 1;
    M().StartPresentation(1, false, true, false);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), before + 1);

    // The show's menu entry opens the page view at the photo; the show closes.
    frmEmpty& menus = forms::Instance<frmEmpty>();
    menus.mnuShowPresMode2Pages.Click();
    ASSERT_TRUE(forms::IsLoaded<frmPageView>());
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(M().Album.Album_ShowMode, 2);
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), before + 1);

    // Back: a right click on the page, "Album-Show" in its menu.
    QStringList popups;
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* bold, int, int, int) {
        popups << menu.Caption() + QLatin1Char('|') + (bold ? bold->Caption() : QString());
        menus.mnuPageViewPresModeShow.Click();
    };
    frmPageView& view = forms::Instance<frmPageView>();
    QWidget* surface = view.WindowPicture().Widget();
    const QPointF at(view.TurnBackX() - 5, view.PageArea().top() + 5); // off the photos
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    frmEmpty::PopupScript = nullptr;
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups[0].startsWith(QStringLiteral("PageViewMenu|&Vorherige Seite")))
        << popups[0].toStdString();
    EXPECT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_FALSE(forms::IsLoaded<frmPageView>());
    EXPECT_EQ(M().Album.Album_ShowMode, 1);
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), before + 1);

    CloseAll();
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), before);
}

TEST_F(ShowStart, ThePageViewsBookLiesOverThePageTheWindowShows)
{
    // Opened from the cover in view mode or from the album edit page in edit
    // mode, the book covers the window below its title bar (30 pixels), not
    // the hidden album view page.
    MakeAlbum(4);
    M().Move(0, 0, 1024, 768);
    struct Case {
        const char* name;
        bool edit;
        int32_t page;
    };
    const Case cases[] = {
        {"edit mode, the album edit page", true, 1},
        {"view mode, the cover", false, 2},
        {"edit mode after the cover", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M().EditMode = c.edit;
        M().ShowPage(c.page);
        M().Album.Album_ShowMode = 2;
        M().StartPresentation(1, false, true, true);
        ASSERT_TRUE(forms::IsLoaded<frmPageView>());
        const QRect belowTitle(M().ClientToScreen(QPoint(0, 30)),
                               QSize(M().ScaleWidth(), M().ScaleHeight() - 30));
        EXPECT_EQ(forms::Instance<frmPageView>().BookRect(), belowTitle);
        CloseAll();
    }
}
