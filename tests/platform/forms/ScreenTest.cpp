// Screen, App, the overlay for drawing on the screen, the screen's picture,
// and window kinds of forms.
#include "platform/forms/Screen.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Overlay.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace forms;

TEST(Screen, SizesInTwipsAndPixels)
{
    EXPECT_EQ(Screen.TwipsPerPixelX, 15);
    EXPECT_EQ(Screen.TwipsPerPixelY, 15);
    EXPECT_EQ(Screen.Width(), Screen.Bounds().width() * 15);
    EXPECT_EQ(Screen.Height(), Screen.Bounds().height() * 15);
    EXPECT_TRUE(Screen.Bounds().contains(Screen.WorkArea()));
    EXPECT_GT(Screen.FontCount(), 0);
    EXPECT_FALSE(Screen.Fonts(0).isEmpty());
    EXPECT_TRUE(Screen.Fonts(-1).isEmpty());
}

// The font lists show what the desktop's font dialogs show: a family by its
// name, once, however many foundries deliver it.
TEST(Screen, FontFamiliesByTheirNamesAlone)
{
    const struct {
        QStringList installed, listed;
    } cases[] = {
        {{"C059 [UKWN]", "C059 [urw]", "DejaVu Sans"}, {"C059", "DejaVu Sans"}},
        {{"D050000L [URW ]", "D050000L [urw]"}, {"D050000L"}},
        {{"Noto Sans", "Noto Sans Mono"}, {"Noto Sans", "Noto Sans Mono"}},
        {{"[Brackets] Sans", "Odd [Name"}, {"[Brackets] Sans", "Odd [Name"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FamilyNames(c.installed).join(u'|').toStdString(), c.listed.join(u'|').toStdString());
    // A name chosen from the list draws with that family, not a stand-in.
    for (int i = 0; i < Screen.FontCount(); ++i) {
        const QString name = Screen.Fonts(i);
        EXPECT_FALSE(name.endsWith(u']')) << name.toStdString();
        gdi::LOGFONT font;
        font.lfHeight = -12;
        font.lfFaceName = name;
        EXPECT_EQ(gdi::FamilyName(gdi::ToQFont(font).family()), name) << name.toStdString();
    }
}

TEST(Screen, MousePointerForTheWholeProgram)
{
    Screen.SetMousePointer(vbHourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen.SetMousePointer(vbArrowHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    Screen.SetMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Screen.SetMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(App, PathNameAndTitle)
{
    EXPECT_EQ(App.Path(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(App.Path().endsWith(QLatin1Char('/')));
    EXPECT_EQ(App.EXEName(), QStringLiteral("test_platform_forms"));
    EXPECT_FALSE(App.PrevInstance());
    EXPECT_EQ(App.Title(), App.EXEName());
    App.SetTitle(QStringLiteral("Tesmo Korvi"));
    EXPECT_EQ(App.Title(), QStringLiteral("Tesmo Korvi"));
    App.SetTitle(QString());
}

TEST(Overlay, SeeThroughWhereNothingWasDrawn)
{
    ScreenOverlay overlay(QRect(100, 50, 200, 150));
    EXPECT_EQ(overlay.Area(), QRect(100, 50, 200, 150));
    const Qt::WindowFlags flags = overlay.Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    overlay.Show();
    EXPECT_TRUE(overlay.Visible());
    EXPECT_EQ(overlay.Presented().pixelColor(10, 10).alpha(), 0);
    // Outlines in screen coordinates.
    overlay.DrawRect(QRect(110, 60, 50, 40), gdi::RGB(255, 255, 0), 2);
    QImage shown = overlay.Presented();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(11, 11), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(59, 49), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(30, 30).alpha(), 0);
    // Drawing through the context of the drawing layer.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 255));
    const gdi::RECT r{100, 100, 120, 110};
    gdi::FillRect(overlay.hDC(), &r, brush);
    gdi::DeleteObject(brush);
    overlay.Refresh();
    shown = overlay.Presented();
    EXPECT_EQ(shown.pixelColor(105, 105), QColor(0, 0, 255));
    overlay.Clear();
    EXPECT_EQ(overlay.Presented().pixelColor(105, 105).alpha(), 0);
    EXPECT_EQ(overlay.Presented().pixelColor(10, 10).alpha(), 0);
    overlay.Hide();
    EXPECT_FALSE(overlay.Visible());
}

TEST(Overlay, ScreenPictureComposesOurWindows)
{
    Form a, b;
    a.SetBorderStyle(vbBSNone);
    b.SetBorderStyle(vbBSNone);
    a.SetBackColor(gdi::RGB(200, 0, 0));
    b.SetBackColor(gdi::RGB(0, 150, 0));
    a.Move(20, 30, 100, 80);
    b.Move(300, 200, 120, 60);
    a.Show();
    b.Show();
    DoEvents();
    const QImage picture = ScreenPicture();
    ASSERT_FALSE(picture.isNull());
    const QPoint origin = QGuiApplication::primaryScreen()->virtualGeometry().topLeft();
    EXPECT_EQ(picture.pixelColor(QPoint(60, 60) - origin), QColor(200, 0, 0));
    EXPECT_EQ(picture.pixelColor(QPoint(350, 230) - origin), QColor(0, 150, 0));
    EXPECT_EQ(picture.pixelColor(QPoint(250, 150) - origin), QColor(0, 0, 0));
}

TEST(Form, WindowKinds)
{
    Form owner;
    Form form;
    form.Load();
    form.SetBorderStyle(vbBSNone);
    EXPECT_TRUE(form.Widget()->windowFlags() & Qt::FramelessWindowHint);
    form.SetTopMost(true);
    EXPECT_TRUE(form.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.Widget()->windowFlags() & Qt::FramelessWindowHint);
    form.SetShowWithoutActivation(true);
    EXPECT_TRUE(form.Widget()->testAttribute(Qt::WA_ShowWithoutActivating));
    owner.Show();
    form.Show(vbModeless, &owner);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Widget()->parentWidget(), owner.Widget());
    EXPECT_TRUE(form.Widget()->isWindow());
    // A window region as the window's shape.
    form.Move(0, 0, 100, 100);
    gdi::HRGN region = gdi::CreateRectRgn(10, 10, 60, 60);
    form.SetRegion(region);
    gdi::DeleteObject(region);
    EXPECT_FALSE(form.Widget()->mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(form.Widget()->mask().contains(QPoint(50, 50)));
    form.SetRegion(QRegion(0, 0, 100, 100, QRegion::Ellipse));
    EXPECT_FALSE(form.Widget()->mask().contains(QPoint(1, 1)));
    form.SetRegion(QRegion());
    EXPECT_TRUE(form.Widget()->mask().isEmpty());
    // Unloading the owner leaves the owned window alive.
    owner.Unload();
    EXPECT_EQ(form.Widget()->parentWidget(), nullptr);
    EXPECT_TRUE(form.Visible());
    form.SetFullScreen(true);
    EXPECT_TRUE(form.FullScreen());
    form.SetMousePointer(vbCrosshair);
    EXPECT_EQ(form.ClientWidget()->cursor().shape(), Qt::CrossCursor);
}

// A window whose owner was unloaded is its own from then on: changing its
// kind or showing it again does not hand it back to the owner's window
// (hidden, or gone with its form).
TEST(Form, AWindowWhoseOwnerWentStaysItsOwn)
{
    struct Case {
        const char* name;
        void (*change)(Form&);
    } cases[] = {
        {"made to stay on top", [](Form& f) { f.SetTopMost(true); }},
        {"given another border", [](Form& f) { f.SetBorderStyle(vbFixedToolWindow); }},
        {"shown again", [](Form& f) { f.Show(); }},
    };
    for (const Case& c : cases) {
        auto owner = std::make_unique<Form>();
        owner->Show();
        Form form;
        form.SetBorderStyle(vbBSNone);
        form.Show(vbModeless, owner.get());
        ASSERT_EQ(form.Widget()->parentWidget(), owner->Widget()) << c.name;
        // Unloaded (its form still there), then gone.
        for (const bool gone : {false, true}) {
            form.Hide();
            if (gone)
                owner.reset();
            else
                owner->Unload();
            c.change(form);
            form.Show();
            DoEvents();
            const char* what = gone ? ", its owner gone" : ", its owner unloaded";
            EXPECT_EQ(form.Widget()->parentWidget(), nullptr) << c.name << what;
            EXPECT_TRUE(form.Widget()->isVisible()) << c.name << what;
        }
        form.Unload();
    }
}

// A full-screen form is in the full-screen state, covering the screen, each
// time it shows: also after the window manager dropped the state of its
// window while it was hidden (as window managers do with a window they no
// longer show).
TEST(Form, AFullScreenFormIsFullScreenEachTimeItShows)
{
    Form form;
    form.Load();
    form.SetFullScreen(true);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const char* when : {"first show", "shown again", "and again"}) {
        form.Show();
        DoEvents();
        QWidget* window = form.Widget();
        ASSERT_NE(window->windowHandle(), nullptr) << when;
        EXPECT_TRUE(window->windowHandle()->windowStates() & Qt::WindowFullScreen) << when;
        EXPECT_EQ(window->geometry(), screen) << when;
        EXPECT_TRUE(form.FullScreen()) << when;
        form.Hide();
        DoEvents();
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        window->setGeometry(20, 20, 300, 200);
    }
    form.Unload();
}

// A window shown for an owner (the cut tools for their zoom view) names the
// owner's window as the one it belongs to, the relation a window manager
// keeps it above its owner by; shown while the owner is not shown yet, it
// is shown again once the owner is: a window manager stacks a window where
// it maps it.
TEST(Form, OwnedWindowBelongsToItsOwnersWindow)
{
    struct ShowWatch : QObject {
        QWidget* owner = nullptr;
        std::vector<bool> ownerShown; // at each show of the owned window
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                ownerShown.push_back(owner->isVisible());
            return false;
        }
    };
    for (const bool ownerFirst : {false, true}) {
        Form owner;
        Form tools;
        owner.Load();
        tools.Load();
        tools.SetBorderStyle(vbFixedToolWindow);
        ShowWatch watch;
        watch.owner = owner.Widget();
        tools.Widget()->installEventFilter(&watch);
        if (ownerFirst)
            owner.Show();
        tools.Show(vbModeless, &owner);
        owner.Show();
        ASSERT_NE(tools.Widget()->windowHandle(), nullptr) << ownerFirst;
        EXPECT_EQ(tools.Widget()->windowHandle()->transientParent(), owner.Widget()->windowHandle())
            << ownerFirst;
        EXPECT_TRUE(tools.Visible()) << ownerFirst;
        ASSERT_FALSE(watch.ownerShown.empty()) << ownerFirst;
        EXPECT_TRUE(watch.ownerShown.back()) << "the owned window was last shown while its owner was hidden";
        tools.Unload();
        owner.Unload();
    }
}

// A plain window shown for an owner (the settings for the main window) is a
// dialog window of its owner's, the window type for which the window system
// writes the relation to the owner that a window manager keeps it above its
// owner by; its title bar keeps its buttons. Without an owner, or once the
// owner is gone, it is a plain window. A tool window without a caption has
// no title bar.
TEST(Form, OwnedPlainWindowIsItsOwnersDialogWindow)
{
    const struct {
        int borderStyle;
        bool owned;
        Qt::WindowType type;
        bool minMax;
        const char* caption;
        bool titleBar;
    } cases[] = {
        {vbSizable, true, Qt::Dialog, true, "Fenster", true},          // minimise and maximise kept
        {vbFixedDialog, true, Qt::Dialog, false, "Fenster", true},     // only the close button
        {vbFixedSingle, true, Qt::Dialog, false, "Fenster", true},     // only the close button
        {vbSizable, false, Qt::Window, true, "Fenster", true},         // no owner: a plain window
        {vbFixedToolWindow, true, Qt::Tool, false, "Werkzeuge", true}, // a tool window stays one
        {vbFixedToolWindow, true, Qt::Tool, false, "", false},         // no caption: no title bar
    };
    for (const auto& c : cases) {
        Form owner;
        Form form;
        owner.Load();
        form.Load();
        form.SetBorderStyle(c.borderStyle);
        form.SetCaption(QString::fromUtf8(c.caption));
        owner.Show();
        form.Show(vbModeless, c.owned ? &owner : nullptr);
        const Qt::WindowFlags flags = form.Widget()->windowFlags();
        EXPECT_EQ(form.Widget()->windowType(), c.type) << c.borderStyle << c.owned;
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.titleBar) << c.borderStyle << c.caption;
        EXPECT_EQ(bool(flags & Qt::WindowTitleHint), c.titleBar) << c.borderStyle << c.caption;
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.minMax) << c.borderStyle << c.owned;
        ASSERT_NE(form.Widget()->windowHandle(), nullptr) << c.borderStyle << c.owned;
        EXPECT_EQ(form.Widget()->windowHandle()->type(), c.type) << c.borderStyle << c.owned;
        EXPECT_EQ(form.Widget()->windowHandle()->transientParent(),
                  c.owned ? owner.Widget()->windowHandle() : nullptr)
            << c.borderStyle << c.owned;
        owner.Unload();
        EXPECT_TRUE(form.Visible()) << c.borderStyle << c.owned;
        EXPECT_EQ(form.Widget()->windowType(), c.type == Qt::Dialog ? Qt::Window : c.type)
            << c.borderStyle << c.owned;
        form.Unload();
    }
}

// A modal dialog asked while its owner's window is not shown yet (the
// questions of a first start) is a plain window of its own, which a task bar
// lists; shown modally for its owner once that is on the screen, it is the
// owner's dialog again.
TEST(Form, AModalDialogOfAHiddenOwnerIsAWindowOfItsOwn)
{
    Form owner;
    Form dialog;
    owner.Load();
    dialog.Load();
    dialog.SetBorderStyle(vbFixedDialog);
    dialog.SetCaption(QStringLiteral("Willkommen"));
    for (const bool ownerShown : {false, true}) {
        SCOPED_TRACE(ownerShown);
        if (ownerShown)
            owner.Show();
        Qt::WindowType type = Qt::Widget;
        QTimer::singleShot(0, [&] {
            type = dialog.Widget()->windowType();
            dialog.Hide();
        });
        dialog.Show(vbModal, &owner);
        EXPECT_EQ(type, ownerShown ? Qt::Dialog : Qt::Window);
    }
    // Shown without waiting, for an owner still hidden (a tool before its
    // view), it stays the owner's dialog.
    owner.Hide();
    dialog.Show(vbModeless, &owner);
    EXPECT_EQ(dialog.Widget()->windowType(), Qt::Dialog);
    dialog.Unload();
    owner.Unload();
}

// Every window is named to the window system (a task bar, a window list):
// by its caption, or with the program's title where the form has none (a
// borderless window, a tool window without a title bar), never with the
// program file's name. The caption itself stays as set.
TEST(Form, AWindowWithoutACaptionIsNamedWithTheProgramsTitle)
{
    SetProgramTitle(QStringLiteral("Tesmo Korvi"));
    const struct {
        int borderStyle;
        const char* caption;
        const char* name;
    } cases[] = {
        {vbBSNone, "", "Tesmo Korvi"},                        // the splash
        {vbBSNone, "Bearbeitungsmodus", "Bearbeitungsmodus"}, // a help bubble with its heading
        {vbFixedToolWindow, "", "Tesmo Korvi"},               // the cut tools
        {vbFixedDialog, "Neues Regal", "Neues Regal"},
        {vbSizable, "Reisen & Südtirol", "Reisen & Südtirol"},
    };
    for (const auto& c : cases) {
        Form form;
        form.Load();
        form.SetBorderStyle(c.borderStyle);
        form.SetCaption(QStringLiteral("vorher"));
        form.SetCaption(QString::fromUtf8(c.caption));
        form.Show();
        ASSERT_NE(form.Widget()->windowHandle(), nullptr) << c.caption;
        EXPECT_EQ(form.Widget()->windowHandle()->title(), QString::fromUtf8(c.name))
            << c.borderStyle << c.caption;
        EXPECT_EQ(form.Caption(), QString::fromUtf8(c.caption)) << c.borderStyle;
        form.Unload();
    }
    Form fresh;
    fresh.Load();
    fresh.Show();
    EXPECT_EQ(fresh.Widget()->windowHandle()->title(), QStringLiteral("Tesmo Korvi"));
    EXPECT_EQ(fresh.Caption(), QString());
    fresh.Unload();
    SetProgramTitle(QString());
}

// A tool window of a full-screen form (the cut tools of the zoom view)
// leaves the keyboard with the form: the window system is told it takes no
// keyboard (on X its input hint), as a window manager keeps a full-screen
// window above its panels only while it has the keyboard. Other owned
// windows take the keyboard as they open.
TEST(Form, ToolWindowOfAFullScreenFormLeavesItTheKeyboard)
{
    const struct {
        bool ownerFullScreen;
        int borderStyle;
        bool keysStayWithOwner;
    } cases[] = {
        {true, vbFixedToolWindow, true},
        {true, vbSizableToolWindow, true},
        {true, vbFixedDialog, false},
        {false, vbFixedToolWindow, false},
    };
    for (const auto& c : cases) {
        Form owner;
        Form tools;
        owner.Load();
        tools.Load();
        owner.SetFullScreen(c.ownerFullScreen);
        tools.SetBorderStyle(c.borderStyle);
        owner.Show();
        tools.Show(vbModeless, &owner);
        ASSERT_NE(tools.Widget()->windowHandle(), nullptr);
        EXPECT_EQ(bool(tools.Widget()->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus),
                  c.keysStayWithOwner)
            << c.ownerFullScreen << " " << c.borderStyle;
        EXPECT_EQ(tools.Widget()->testAttribute(Qt::WA_ShowWithoutActivating), c.keysStayWithOwner)
            << c.ownerFullScreen << " " << c.borderStyle;
        tools.Unload();
        owner.Unload();
    }
}

// A modal window shown for an owner that is not shown yet stays open, its
// modal loop running, when the owner is shown meanwhile.
TEST(Form, ModalOwnedWindowStaysWhenItsOwnerIsShown)
{
    Form owner;
    Form dialog;
    owner.Load();
    dialog.Load();
    bool stillShown = false;
    QTimer::singleShot(0, [&] {
        owner.Show();
        QTimer::singleShot(0, [&] {
            stillShown = dialog.Visible();
            dialog.Unload();
        });
    });
    dialog.Show(vbModal, &owner);
    EXPECT_TRUE(stillShown);
    owner.Unload();
}
