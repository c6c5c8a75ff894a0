// Menus: captions with key texts, checks, hidden and default items, popups,
// owner-drawn items.
#include "platform/forms/Menu.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;

namespace {

// Builds menus on a form and checks the Qt menus made from them: texts, states, separators,
// painting and position. The form here is the common test data, with one menu for the bar and one
// hidden there that serves as a popup; Click handlers write to a log that tells which item ran.
// Some tests build a popup and inspect its actions directly. Others open it through PopupMenu,
// which returns only when the popup has closed, so the steps that look at it or choose from it are
// put on a timer beforehand.
class frmMenus : public Form {
public:
    frmMenus()
    {
        mnuFileSave.SetDefault(true);
        mnuFileAuto.SetChecked(true);
        mnuFileHidden.SetVisible(false);
        mnuFileOff.SetEnabled(false);
        mnuPopup.SetVisible(false);
        mnuFileSave.Click = [this] { log << QStringLiteral("save"); };
        mnuPopupTwo.Click = [this] { log << QStringLiteral("two"); };
    }
    // Members are constructed in the order they are declared, so a parent menu stands before the
    // items that take its address. The same order is the order of the items in the popup, which
    // the tests address by index.
    Menu mnuFile{this, QStringLiteral("&Datei")};
    Menu mnuFileSave{&mnuFile, QStringLiteral("&Speichern\tStrg+S")};
    Menu mnuFileSep{&mnuFile, QStringLiteral("-")};
    Menu mnuFileAuto{&mnuFile, QStringLiteral("Automatisch sichern")};
    Menu mnuFileHidden{&mnuFile, QStringLiteral("Versteckt")};
    Menu mnuFileOff{&mnuFile, QStringLiteral("Gesperrt")};
    Menu mnuPopup{this, QStringLiteral("Kontext")};
    Menu mnuPopupOne{&mnuPopup, QStringLiteral("Eins")};
    Menu mnuPopupTwo{&mnuPopup, QStringLiteral("Zwei")};
    // An item becomes a submenu by being the parent of another item, here mnuPopupMoreA.
    Menu mnuPopupMore{&mnuPopup, QStringLiteral("Mehr")};
    Menu mnuPopupMoreA{&mnuPopupMore, QStringLiteral("Unterpunkt")};
    QStringList log;
};

QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

TEST(Menu, ItemsShowKeyTextsChecksAndHideHiddenOnes)
{
    frmMenus form;
    QMenu* popup = form.mnuFile.BuildPopup();
    // The hidden item is left out altogether, while the disabled one keeps its place, so
    // "Gesperrt" has index 3 here.
    EXPECT_EQ(Texts(popup), (QStringList{"&Speichern\tStrg+S", "-", "Automatisch sichern", "Gesperrt"}));
    const QList<QAction*> actions = popup->actions();
    EXPECT_TRUE(actions[0]->font().bold()); // the default item
    EXPECT_FALSE(actions[2]->font().bold());
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_FALSE(actions[3]->isEnabled());
    // A separator carries no text, which would turn it into a section heading.
    EXPECT_TRUE(actions[1]->text().isEmpty());
    // Changes show the next time the menu opens.
    form.mnuFileHidden.SetVisible(true);
    form.mnuFileAuto.SetChecked(false);
    popup = form.mnuFile.BuildPopup();
    // The four from before plus "Versteckt", which comes in behind the checked item, so index 2
    // still means "Automatisch sichern".
    EXPECT_EQ(popup->actions().size(), 5);
    EXPECT_FALSE(popup->actions()[2]->isChecked());
    popup->actions()[0]->trigger();
    EXPECT_EQ(form.log, QStringList{"save"});
}

TEST(Menu, MenuBarShowsVisibleTopMenusOnly)
{
    frmMenus form;
    form.Show();
    DoEvents();
    // The menu bar takes room above the inner area.
    EXPECT_LT(form.ScaleHeight(), form.Widget()->height());
    // The popup menu is already hidden in the constructor, so this hides the last top menu, and
    // the bar must give its room back to the inner area.
    form.mnuFile.SetVisible(false);
    DoEvents();
    EXPECT_EQ(form.ScaleHeight(), form.Widget()->height());
}

TEST(Menu, PopupRunsTheChosenItemAndDrawsTheDefaultBold)
{
    frmMenus form;
    form.Show();
    bool defaultBold = false;
    // Queued before PopupMenu is called, as that call does not return while the popup is open; the
    // timer fires in the event loop running inside it.
    QTimer::singleShot(20, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        defaultBold = shown->actions().at(1)->font().bold();
        shown->actions().at(1)->trigger();
        // Triggering an action from code does not close its menu, so the popup is closed here to
        // let PopupMenu return.
        shown->close();
    });
    form.PopupMenu(form.mnuPopup, vbPopupMenuRightButton, 10, 10, &form.mnuPopupTwo);
    EXPECT_TRUE(defaultBold);
    EXPECT_EQ(form.log, QStringList{"two"});
    // The bold look was for that popup only.
    EXPECT_FALSE(form.mnuPopupTwo.Action()->font().bold());
    // Submenus are built from their items.
    QMenu* popup = form.mnuPopup.BuildPopup();
    ASSERT_NE(popup->actions().at(2)->menu(), nullptr);
    EXPECT_EQ(Texts(popup->actions().at(2)->menu()), QStringList{"Unterpunkt"});
}

TEST(Menu, OwnerDrawnItemsAreMeasuredAndDrawnThroughAContext)
{
    frmMenus form;
    // Declared after the form, so it is destroyed before the parent menu it points to.
    Menu item(&form.mnuPopup, QStringLiteral("Gezeichnet"));
    item.SetOwnerDraw(true);
    item.SetChecked(true);
    int measured = 0, drawn = 0, drawnState = 0;
    gdi::RECT drawnRect;
    item.MeasureItem = [&](int& Width, int& Height) {
        ++measured;
        Width = 140;
        Height = 36;
    };
    item.DrawItem = [&](gdi::HDC dc, const gdi::RECT& rect, int state) {
        ++drawn;
        drawnRect = rect;
        drawnState = state;
        gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(200, 0, 0));
        gdi::FillRect(dc, &rect, brush);
        gdi::DeleteObject(brush);
    };
    // The argument names the default item, which is where ODS_DEFAULT in the drawn state comes
    // from; ODS_CHECKED comes from SetChecked above.
    QMenu* popup = form.mnuPopup.BuildPopup(&item);
    // Measuring happens while the popup is built, before it is shown.
    EXPECT_EQ(measured, 1);
    popup->popup(QPoint(0, 0));
    DoEvents();
    const QImage shot = popup->grab().toImage();
    popup->close();
    EXPECT_GE(drawn, 1);
    // The item stands below three others, yet its rectangle ends at exactly the measured 140 and
    // 36: DrawItem gets coordinates relative to the item, not to the menu.
    EXPECT_EQ(drawnRect.right, 140);
    EXPECT_EQ(drawnRect.bottom, 36);
    EXPECT_TRUE(drawnState & ODS_CHECKED);
    EXPECT_TRUE(drawnState & ODS_DEFAULT);
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = 0; x < shot.width() && !red; ++x)
            red = shot.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_TRUE(red);
}

TEST(Menu, OwnerDrawnItemsAreHighlightedAndChosenFromTheKeyboard)
{
    frmMenus form;
    form.Show();
    // Two picture entries before the text ones, as the add menu has them.
    Menu first(&form.mnuPopup, QStringLiteral("Bild eins"));
    Menu second(&form.mnuPopup, QStringLiteral("Bild zwei"));
    std::vector<int> selectedDraws; // which picture entry was drawn highlighted
    for (Menu* item : {&first, &second}) {
        item->SetOwnerDraw(true);
        item->MeasureItem = [](int& Width, int& Height) {
            Width = 120;
            Height = 30;
        };
        // The loop variable is captured by value, as it changes with the next round; the handlers
        // run long after the loop.
        item->DrawItem = [&selectedDraws, item, &first](gdi::HDC, const gdi::RECT&, int state) {
            if (state & ODS_SELECTED)
                selectedDraws.push_back(item == &first ? 1 : 2);
        };
    }
    second.Click = [&] { form.log << QStringLiteral("bild zwei"); };
    // With the text items hidden only the two picture entries remain, so the first Down reaches
    // one and the second Down the other.
    form.mnuPopupOne.SetVisible(false);
    form.mnuPopupTwo.SetVisible(false);
    form.mnuPopupMore.SetVisible(false);
    QTimer::singleShot(30, [&] {
        QWidget* shown = QApplication::activePopupWidget();
        ASSERT_NE(shown, nullptr);
        for (int key : {Qt::Key_Down, Qt::Key_Down}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(shown, &press);
            // Paints at once, so that the highlight of this key is recorded before the next key
            // moves it on.
            shown->repaint();
            DoEvents();
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);
    });
    // Ends the popup if the Return key did not, so that a failure shows up in the checks below
    // instead of leaving PopupMenu waiting forever. It captures nothing, as it may fire after this
    // test's variables are gone.
    QTimer::singleShot(3000, [] {
        if (QWidget* shown = QApplication::activePopupWidget())
            shown->close();
    });
    form.PopupMenu(form.mnuPopup, 0, 10, 10);
    EXPECT_EQ(form.log, QStringList{"bild zwei"});
    ASSERT_FALSE(selectedDraws.empty());
    EXPECT_EQ(selectedDraws.back(), 2);
    // The last entry alone would not show that the highlight passed over the first picture on its
    // way.
    EXPECT_NE(std::find(selectedDraws.begin(), selectedDraws.end(), 1), selectedDraws.end());
}

TEST(Menu, BottomAlignedPopupEndsAtThePoint)
{
    frmMenus form;
    form.Move(50, 50, 400, 300);
    form.Show();
    DoEvents();
    QRect shownAt;
    QTimer::singleShot(30, [&] {
        QWidget* shown = QApplication::activePopupWidget();
        ASSERT_NE(shown, nullptr);
        // Taken while the popup is still open, since the checks run after it has closed.
        shownAt = shown->geometry();
        shown->close();
    });
    form.PopupMenu(form.mnuPopup, PopupMenuBottomAlign, 20, 250);
    const QPoint point = form.ClientWidget()->mapToGlobal(QPoint(20, 250));
    EXPECT_EQ(shownAt.left(), point.x());
    // Top plus height is the edge itself; QRect's bottom() would be one less, for example 149 for
    // a top of 100 and a height of 50.
    EXPECT_EQ(shownAt.top() + shownAt.height(), point.y());
}

// A separator shows only between two groups of shown items: hidden items
// never leave two separators in a row, nor one at the menu's top or end.
TEST(Menu, SeparatorsStandOnlyBetweenShownItems)
{
    struct Case {
        const char* name;
        std::vector<int> hidden; // of the items A, B, C, D
        QStringList shown;
    };
    // In the second case hiding B and C would leave A, -, -, D, and only one separator may remain.
    // In the third and fourth a separator would open or close the menu and must go.
    const Case cases[] = {
        {"all shown", {}, {"A", "-", "B", "C", "-", "D"}},
        {"the group between two separators hidden", {1, 2}, {"A", "-", "D"}},
        {"the first group hidden", {0}, {"B", "C", "-", "D"}},
        {"the last group hidden", {3}, {"A", "-", "B", "C"}},
        {"all but one group hidden", {0, 3}, {"B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding an item lasts, so each case starts with a new form and new items.
        Form form;
        Menu popup{&form, QStringLiteral("Kontext")};
        Menu a{&popup, QStringLiteral("A")};
        Menu first{&popup, QStringLiteral("-")};
        Menu b{&popup, QStringLiteral("B")};
        Menu cItem{&popup, QStringLiteral("C")};
        Menu second{&popup, QStringLiteral("-")};
        Menu d{&popup, QStringLiteral("D")};
        // The separators are left out so that the numbers in hidden count A to D as 0 to 3.
        Menu* items[] = {&a, &b, &cItem, &d};
        for (const int i : c.hidden)
            items[i]->SetVisible(false);
        EXPECT_EQ(Texts(popup.BuildPopup()), c.shown);
    }
}
