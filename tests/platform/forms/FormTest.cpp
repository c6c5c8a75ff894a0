// Forms: load and unload order, single instances, modal showing, keys.
#include "platform/forms/Form.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "support/MouseAt.h"
#include "support/RunUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace forms;

namespace {

// A form that writes down its events.
class RecForm : public Form {
public:
    RecForm() { ++created; }
    ~RecForm() override { ++destroyed; }
    void Form_Load() override { log << QStringLiteral("Load"); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        log << QStringLiteral("QueryUnload %1").arg(UnloadMode);
        Cancel = cancelQuery ? 1 : 0;
    }
    void Form_Unload(int& Cancel) override
    {
        log << QStringLiteral("Unload");
        Cancel = cancelUnload ? 1 : 0;
    }
    QStringList log;
    bool cancelQuery = false;
    bool cancelUnload = false;
    inline static int created = 0;
    inline static int destroyed = 0;
};

void SendKey(QWidget* widget, int key, const QString& text = QString(),
             Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(Form, UnloadAsksQueryUnloadThenUnloadAndHonoursCancel)
{
    RecForm form;
    form.Show();
    ASSERT_TRUE(form.Loaded());
    form.cancelQuery = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.Loaded());
    EXPECT_TRUE(form.Visible());
    form.cancelQuery = false;
    form.cancelUnload = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.Loaded());
    form.cancelUnload = false;
    EXPECT_TRUE(form.Unload());
    EXPECT_FALSE(form.Loaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.log,
              (QStringList{"Load", "QueryUnload 1", "QueryUnload 1", "Unload", "QueryUnload 1", "Unload"}));
    // Unloading an unloaded form asks nothing.
    EXPECT_TRUE(form.Unload());
    EXPECT_EQ(form.log.size(), 6);
}

TEST(Form, CloseBoxAsksWithControlMenuMode)
{
    RecForm form;
    form.Show();
    form.cancelQuery = true;
    QCloseEvent close;
    QApplication::sendEvent(form.Widget(), &close);
    EXPECT_TRUE(form.Loaded());
    EXPECT_TRUE(form.Visible());
    form.cancelQuery = false;
    QCloseEvent close2;
    QApplication::sendEvent(form.Widget(), &close2);
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(form.log.at(1), QStringLiteral("QueryUnload 0"));
}

namespace {

// Work aside that first waits until the window's events have run once.
void AfterTheWindowTurned(const std::function<void()>& then)
{
    std::atomic<bool> turned{false};
    QTimer::singleShot(0, [&] { turned = true; });
    RunAside([&] {
        while (!turned)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        then();
    });
}

} // namespace

TEST(Form, AWindowAskedToCloseWhileWorkRunsAsideClosesAfterIt)
{
    // The window's events run meanwhile, the request to close among them:
    // the window stays until the work is done, then closes as asked.
    RecForm form;
    form.Show();
    QCoreApplication::postEvent(form.Widget(), new QCloseEvent);
    AfterTheWindowTurned([] {});
    const bool loadedAfterWork = form.Loaded();
    EXPECT_TRUE(loadedAfterWork) << "not while the work ran";
    testsupport::RunUntil([&] { return !form.Loaded(); });
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(form.log, (QStringList{"Load", "QueryUnload 0", "Unload"}));
}

TEST(Form, WhatWorkAsideHandsToTheWindowAsItEndsIsDoneWhenRunAsideReturns)
{
    // The work waits until the window has turned, hands the window a job
    // and ends: the caller goes on with the job done, not behind it.
    QObject window;
    bool handed = false;
    AfterTheWindowTurned([&] {
        QMetaObject::invokeMethod(
            &window, [&] { handed = true; }, Qt::QueuedConnection);
    });
    EXPECT_TRUE(handed);
}

TEST(Form, SingleInstanceIsFreshAfterUnload)
{
    RecForm::created = RecForm::destroyed = 0;
    RecForm& first = Instance<RecForm>();
    EXPECT_EQ(&first, &Instance<RecForm>());
    EXPECT_TRUE(IsLoaded<RecForm>());
    EXPECT_EQ(first.log, QStringList{"Load"});
    first.Tag = QStringLiteral("old");
    EXPECT_TRUE(Unload<RecForm>());
    EXPECT_FALSE(IsLoaded<RecForm>());
    RecForm& second = Instance<RecForm>();
    EXPECT_TRUE(second.Tag.isEmpty());
    EXPECT_EQ(second.log, QStringList{"Load"});
    EXPECT_EQ(RecForm::created, 2);
    DoEvents();
    EXPECT_EQ(RecForm::destroyed, 1);
    // A cancelled unload keeps the instance.
    second.cancelQuery = true;
    EXPECT_FALSE(Unload<RecForm>());
    EXPECT_EQ(&second, &Instance<RecForm>());
    second.cancelQuery = false;
    EXPECT_TRUE(Unload(second));
    DoEvents();
    EXPECT_EQ(RecForm::destroyed, 2);
}

TEST(Form, AReferenceReadsNullOnceItsFormIsDestroyed)
{
    const FormRef none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.Gone());
    auto form = std::make_unique<Form>();
    Form* const held = form.get();
    const FormRef ref(held);
    EXPECT_EQ(ref.Get(), held);
    EXPECT_FALSE(ref.Gone());
    form.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref.Gone());
    // A form made next, at the same place in memory as a rule, is another.
    form = std::make_unique<Form>();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref.Gone());
}

namespace {

// A form that holds what other forms draw with; referring to it loads it.
class PartsForm : public Form {};

// A main window whose box redraws from the parts form as it loses the
// keyboard, and whose closing unloads the parts form.
class PartsUsingForm : public Form {
public:
    PartsUsingForm() : box(this)
    {
        box.Move(10, 10, 50, 20);
        box.LostFocus = [] { Instance<PartsForm>(); };
    }
    void Form_Unload(int&) override { forms::Unload<PartsForm>(); }
    TextBox box;
};

} // namespace

// The program ends when its last window closes: a form that the closing
// itself loaded again by the way (the box with the keyboard redraws from it
// as the window goes) goes too, unless it is shown; a form loaded before
// the closing, which the closing left alone, stays.
TEST(Form, TheLastWindowsClosingLeavesNoFormLoadedByTheWay)
{
    const struct {
        const char* what;
        bool showParts;
        bool otherWindowBefore;
        bool partsLeft;
    } cases[] = {
        {"the parts form loaded again by the way", false, false, false},
        {"the parts form shown as the window goes", true, false, true},
        {"another form loaded before the closing", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<RecForm> other;
        if (c.otherWindowBefore) {
            other = std::make_unique<RecForm>();
            other->Load();
        }
        PartsUsingForm main;
        Instance<PartsForm>();
        main.Show();
        main.Widget()->activateWindow();
        ASSERT_TRUE(testsupport::RunUntil([&] { return main.Widget()->isActiveWindow(); }));
        main.box.SetFocus();
        ASSERT_TRUE(testsupport::RunUntil([&] { return main.box.Widget()->hasFocus(); }));
        if (c.showParts)
            main.box.LostFocus = [] { Instance<PartsForm>().Show(); };
        EXPECT_TRUE(main.Unload());
        EXPECT_FALSE(main.Loaded());
        EXPECT_EQ(IsLoaded<PartsForm>(), c.partsLeft);
        EXPECT_EQ(LoadedForms().isEmpty(), !c.partsLeft && !c.otherWindowBefore);
        forms::Unload<PartsForm>();
        if (other)
            other->Unload();
        ASSERT_TRUE(LoadedForms().isEmpty());
        DoEvents();
    }
}

TEST(Form, ModalShowReturnsWhenHiddenOrUnloaded)
{
    RecForm form;
    QTimer::singleShot(30, [&] {
        EXPECT_TRUE(form.Visible());
        form.Hide();
    });
    form.Show(vbModal);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.Loaded());

    RecForm owner;
    owner.Show();
    QTimer::singleShot(30, [&] { form.Unload(); });
    form.Show(vbModal, &owner);
    EXPECT_FALSE(form.Loaded());
    EXPECT_TRUE(owner.Visible());
}

TEST(Form, UnloadingAnInstanceFromItsOwnHandlerIsSafe)
{
    RecForm::destroyed = 0;
    RecForm& form = Instance<RecForm>();
    CommandButton button(&form, QStringLiteral("Schließen"));
    bool after = false;
    button.Click = [&] {
        Unload(form);
        DoEvents(); // the form must outlive its running handler
        after = form.log.contains(QStringLiteral("Unload"));
    };
    form.Show();
    static_cast<QAbstractButton*>(button.Widget())->click();
    EXPECT_TRUE(after);
    EXPECT_EQ(RecForm::destroyed, 0);
    button.SetContainer(nullptr);
    // Destroyed soon after the handler ended.
    testsupport::RunUntil([] { return RecForm::destroyed != 0; });
    EXPECT_EQ(RecForm::destroyed, 1);
}

TEST(Form, GeometryInPixelsAndResizeEvent)
{
    struct F : Form {
        int resized = 0;
        void Form_Resize() override { ++resized; }
    } form;
    form.Load();
    form.Move(10, 20, 300, 200);
    EXPECT_EQ(form.resized, 1); // also while hidden
    form.Move(30, 40, 300, 200);
    EXPECT_EQ(form.resized, 1); // moving only
    EXPECT_EQ(form.Left(), 30);
    EXPECT_EQ(form.Top(), 40);
    EXPECT_EQ(form.ScaleWidth(),
              form.Width() - (form.Widget()->frameGeometry().width() - form.Widget()->width()));
    form.Show();
    DoEvents();
    EXPECT_EQ(form.resized, 2); // the first showing lays out once more
    EXPECT_EQ(form.ScaleWidth(), form.Widget()->width());
}

TEST(Form, FixedDialogsOpenCentredUnlessPlaced)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        int border;
        int left, top; // where the form was moved before it is shown
        bool centred;
    } cases[] = {
        {"dialog sized only", vbFixedDialog, 0, 0, true},
        {"dialog placed", vbFixedDialog, 30, 40, false},
        {"sizable window", vbSizable, 0, 0, false},
    };
    for (const Case& c : cases) {
        Form form;
        form.SetBorderStyle(c.border);
        form.Load();
        form.Move(c.left, c.top, 300, 200);
        form.Show();
        DoEvents();
        if (c.centred) {
            // Centred to within the window frame added at the first showing.
            const QPoint offset =
                QRect(form.Left(), form.Top(), form.Width(), form.Height()).center() - area.center();
            EXPECT_LE(offset.manhattanLength(), 8) << c.name;
        } else {
            EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(c.left, c.top)) << c.name;
        }
        // Only the first showing centres: a dialog the user moved stays there.
        form.Hide();
        form.Move(5, 6);
        form.Show();
        DoEvents();
        EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(5, 6)) << c.name;
    }
}

TEST(Form, HandlersThatThrowDoNotEndTheProgram)
{
    struct F : Form {
        void Form_Load() override { throw std::runtime_error("load failed"); }
        void Form_Resize() override { throw 42; }
    } form;
    form.Show();
    EXPECT_TRUE(form.Loaded());
    CommandButton button(&form, QStringLiteral("OK"));
    int clicks = 0;
    button.Click = [&] {
        ++clicks;
        throw std::logic_error("click failed");
    };
    static_cast<QAbstractButton*>(button.Widget())->click();
    static_cast<QAbstractButton*>(button.Widget())->click();
    EXPECT_EQ(clicks, 2);
    Timer timer(&form, 5);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw std::runtime_error("tick failed");
    };
    testsupport::RunUntil([&] { return ticks >= 2; });
    EXPECT_GE(ticks, 2);
    form.Move(0, 0, 200, 150);
    DoEvents();
    // The timers of an unloaded form stop.
    timer.OnTimer = [&] { ++ticks; };
    form.Unload();
    const int before = ticks;
    testsupport::RunFor(50);
    EXPECT_EQ(ticks, before);
}

namespace {
class KeyForm : public Form {
public:
    KeyForm()
    {
        txtName.Move(10, 10, 100, 21);
        cmdOK.SetDefault(true);
        cmdCancel.SetCancel(true);
        cmdOK.Click = [this] { log << QStringLiteral("OK"); };
        cmdCancel.Click = [this] { log << QStringLiteral("Abbrechen"); };
        txtName.KeyDown = [this](int& KeyCode, int) { log << QStringLiteral("txt down %1").arg(KeyCode); };
        txtName.KeyPress = [this](int& KeyAscii) {
            log << QStringLiteral("txt press %1").arg(KeyAscii);
            if (KeyAscii == 'a')
                KeyAscii = 'A';
        };
    }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        log << QStringLiteral("form down %1 %2").arg(KeyCode).arg(Shift);
        if (KeyCode == vbKeyF1)
            KeyCode = 0;
    }
    void Form_KeyPress(int& KeyAscii) override { log << QStringLiteral("form press %1").arg(KeyAscii); }
    TextBox txtName{this};
    CommandButton cmdOK{this, QStringLiteral("OK")};
    CommandButton cmdCancel{this, QStringLiteral("Abbrechen")};
    QStringList log;
};
} // namespace

TEST(Form, EnterAndEscapePressDefaultAndCancelButtons)
{
    KeyForm form;
    form.Show();
    SendKey(form.txtName.Widget(), Qt::Key_Return, QStringLiteral("\r"));
    SendKey(form.txtName.Widget(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(form.log, (QStringList{"OK", "Abbrechen"}));
    // On the form itself as well; a disabled default button takes no Enter.
    form.log.clear();
    SendKey(form.ClientWidget(), Qt::Key_Return, QStringLiteral("\r"));
    form.cmdOK.SetEnabled(false);
    SendKey(form.txtName.Widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form.log.first(), QStringLiteral("OK"));
    EXPECT_FALSE(form.log.mid(1).contains(QStringLiteral("OK")));
    EXPECT_TRUE(form.cmdOK.Default());
    EXPECT_TRUE(form.cmdCancel.Cancel());
}

TEST(Form, ReturnPressesTheButtonWithTheDefaultFrame)
{
    // Return after a click on another button: the button that carries the
    // default frame takes it, not the one the click left the keyboard with;
    // only a form without a usable default button gives it to the focus.
    struct Case {
        const char* name;
        bool withDefault;
        bool defaultEnabled;
        QString expected;
    } cases[] = {
        {"a default button", true, true, QStringLiteral("OK")},
        {"no default button", false, true, QStringLiteral("Auswählen...")},
        {"a disabled default button", true, false, QStringLiteral("Auswählen...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyForm form;
        CommandButton cmdChoose{&form, QStringLiteral("Auswählen...")};
        cmdChoose.Move(10, 40, 90, 25);
        cmdChoose.Click = [&] { form.log << QStringLiteral("Auswählen..."); };
        form.cmdOK.SetDefault(c.withDefault);
        form.cmdOK.SetEnabled(c.defaultEnabled);
        form.Show();
        DoEvents();
        QWidget* button = cmdChoose.Widget();
        testsupport::ClickAt(button, button->rect().center());
        // A click from the window system leaves the keyboard with the button.
        button->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        form.log.clear();
        SendKey(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form.log, QStringList{c.expected});
    }
}

TEST(Form, KeyPreviewSeesKeysFirstAndCanSwallowThem)
{
    KeyForm form;
    form.Show();
    SendKey(form.txtName.Widget(), Qt::Key_B, QStringLiteral("b"));
    EXPECT_TRUE(form.log.isEmpty() || !form.log.first().startsWith(QStringLiteral("form")));
    form.log.clear();
    form.KeyPreview = true;
    SendKey(form.txtName.Widget(), Qt::Key_B, QStringLiteral("b"), Qt::ShiftModifier);
    EXPECT_EQ(form.log, (QStringList{"form down 66 1", "txt down 66", "form press 98", "txt press 98"}));
    form.log.clear();
    SendKey(form.txtName.Widget(), Qt::Key_F1);
    EXPECT_EQ(form.log, QStringList{"form down 112 0"});
    // Tab reaches the key events of a control that wants it.
    form.log.clear();
    form.KeyPreview = false;
    SendKey(form.txtName.Widget(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_TRUE(form.log.isEmpty());
    form.txtName.SetWantTab(true);
    SendKey(form.txtName.Widget(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(form.log, (QStringList{"txt down 9", "txt press 9"}));
    // A handler that changes KeyAscii changes the typed character.
    form.txtName.SetText(QString());
    SendKey(form.txtName.Widget(), Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(form.txtName.Text(), QStringLiteral("A"));
    // Characters whose keys have no classic key code are typed all the same.
    form.KeyPreview = true;
    form.txtName.SetText(QString());
    form.log.clear();
    SendKey(form.txtName.Widget(), Qt::Key_Question, QStringLiteral("?"), Qt::ShiftModifier);
    SendKey(form.txtName.Widget(), Qt::Key_Colon, QStringLiteral(":"), Qt::ShiftModifier);
    SendKey(form.txtName.Widget(), Qt::Key_Bar, QStringLiteral("|"));
    EXPECT_EQ(form.txtName.Text(), QStringLiteral("?:|"));
    EXPECT_EQ(form.log, (QStringList{"form press 63", "txt press 63", "form press 58", "txt press 58",
                                     "form press 124", "txt press 124"}));
}

namespace {
// A picture box inside another, as views lie on the pages of a window.
class NestedForm : public Form {
public:
    NestedForm()
    {
        KeyPreview = true;
        picPage.Move(0, 0, 200, 100);
        picView.Move(10, 10, 100, 50);
        picPage.KeyDown = [this](int& KeyCode, int) { log << QStringLiteral("page down %1").arg(KeyCode); };
        picView.KeyDown = [this](int& KeyCode, int) { log << QStringLiteral("view down %1").arg(KeyCode); };
    }
    void Form_KeyDown(int& KeyCode, int) override { log << QStringLiteral("form down %1").arg(KeyCode); }
    PictureBox picPage{this};
    PictureBox picView{&picPage};
    QStringList log;
};
} // namespace

TEST(Form, AKeyThatNobodySwallowsReachesTheFormAndTheControlOnce)
{
    // F1 in a view starts the help once: the key does not climb on to the
    // page around the view and to the window a second and third time.
    NestedForm form;
    form.Show();
    SendKey(form.picView.Widget(), Qt::Key_F1);
    EXPECT_EQ(form.log, (QStringList{"form down 112", "view down 112"}));
    form.log.clear();
    SendKey(form.picPage.Widget(), Qt::Key_F1);
    EXPECT_EQ(form.log, (QStringList{"form down 112", "page down 112"}));
    form.log.clear();
    SendKey(form.ClientWidget(), Qt::Key_F1);
    EXPECT_EQ(form.log, QStringList{"form down 112"});
    // Without the first look the window hears what the view leaves, after it.
    form.KeyPreview = false;
    form.log.clear();
    SendKey(form.picView.Widget(), Qt::Key_F1);
    EXPECT_EQ(form.log, (QStringList{"view down 112", "form down 112"}));
}

// A key that the window system hands the window reaches the form once,
// also when none of its controls has the focus any more: a window disabled
// for a while (while help bubbles come up over it) loses it. The control
// that had the focus before gets it back, so the key reaches it too (the
// shelf tree moves on Down after the bubbles), unless it was hidden
// meanwhile.
TEST(Form, KeysForTheWindowReachTheFormWhereverTheFocusWent)
{
    const struct {
        const char* what;
        bool viewFocused;
        bool disabledAWhile;
        bool viewHiddenMeanwhile;
        bool viewTabStopDisabledAtShow;
        QStringList heard;
    } cases[] = {
        {"the inner area has the focus", false, false, false, false, {"form down 116"}},
        {"the window was disabled a while", false, true, false, false, {"form down 116"}},
        {"the view had the focus", true, false, false, false, {"form down 116", "view down 116"}},
        {"the view had the focus before the window was disabled a while", true, true, false, false,
         {"form down 116", "view down 116"}},
        {"the view was hidden while the window was disabled", true, true, true, false, {"form down 116"}},
        {"the window came up disabled: the first control Tab reaches", false, false, false, true,
         {"form down 116", "view down 116"}},
    };
    for (const auto& c : cases) {
        NestedForm form;
        if (c.viewTabStopDisabledAtShow) {
            form.picView.SetTabStop(true);
            form.SetEnabled(false);
        }
        form.Show();
        QApplication::processEvents();
        QApplication::processEvents();
        if (c.viewTabStopDisabledAtShow)
            form.SetEnabled(true);
        if (c.viewFocused)
            form.picView.SetFocus();
        if (c.disabledAWhile) {
            form.SetEnabled(false);
            if (c.viewHiddenMeanwhile)
                form.picView.SetVisible(false);
            form.SetEnabled(true);
        }
        ASSERT_NE(form.Widget()->windowHandle(), nullptr) << c.what;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(form.Widget()->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(form.Widget()->windowHandle(), &release);
        EXPECT_EQ(form.log, c.heard) << c.what;
        form.Unload();
    }
}

namespace {

// A tool window that the user drags by its background.
class ToolWindow : public Form {
public:
    void Form_MouseDown(int Button, int, float, float) override
    {
        if (Button == vbLeftButton)
            DragByBackground();
    }
    void Form_MouseMove(int, int, float, float) override { ++moves; }
    void Form_MouseUp(int, int, float, float) override { ++ups; }
    void Form_Click() override { ++clicks; }
    int moves = 0, ups = 0, clicks = 0;
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

} // namespace

TEST(Form, DraggingTheBackgroundMovesTheWindow)
{
    ToolWindow tool;
    tool.Move(100, 100, 300, 60);
    tool.Show();
    QWidget* client = tool.ClientWidget();
    QWidget* window = tool.Widget();
    const QPoint start = window->pos();
    const QPoint grab = client->mapToGlobal(QPoint(20, 10));
    SendMouse(client, QEvent::MouseButtonPress, QPoint(20, 10), grab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseMove, QPoint(20, 10), grab + QPoint(35, -12), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(window->pos(), start + QPoint(35, -12));
    SendMouse(client, QEvent::MouseMove, QPoint(20, 10), grab + QPoint(50, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window->pos(), start + QPoint(50, 40));
    SendMouse(client, QEvent::MouseButtonRelease, QPoint(20, 10), grab + QPoint(50, 40), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(tool.moves, 0) << "the drag's moves belong to the window system";
    EXPECT_EQ(tool.ups, 0);
    EXPECT_EQ(tool.clicks, 0);
    // Once released the window stays where it was put.
    SendMouse(client, QEvent::MouseMove, QPoint(5, 5), grab + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(50, 40));
    EXPECT_EQ(tool.moves, 1);
}
