/*
 * Builds Qt menus from a tree of Menu objects and shows them in a form's menu bar or as popups.
 * Each Menu has a QAction whose trigger raises Click, whichever way the item is chosen. Setters
 * store a value and pass it to that action through Apply; Fill lays out the popup from the items
 * each time it is built or opens. Top-level menus are listed in their form, the others in their
 * parent, and both lists hold plain pointers that the destructor removes.
 */
#include "platform/forms/Menu.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"
#include "platform/forms/MenuLook.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>
#include <utility>

namespace forms {

namespace {

// The widget of an owner-drawn item: measures and draws through the item's
// handlers. It stands in the menu as the widget action shown; the keyboard
// highlights and chooses that one.
class OwnerItemWidget : public QWidget {
public:
    OwnerItemWidget(Menu* item, QAction* action, QWidgetAction* shown, bool isDefault)
        : item_(item), action_(action), shown_(shown), default_(isDefault)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        int width = 120, height = 20;
        detail::BusyScope scope(item->ParentForm());
        // The handler starts from 120 by 20 and may change both; the clamp below keeps the fixed
        // size between 1 and 4000 pixels.
        Raise(item->MeasureItem, width, height);
        setFixedSize(std::clamp(width, 1, 4000), std::clamp(height, 1, 4000));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage surface(size(), QImage::Format_RGB32);
        surface.fill(detail::ToColor(PopupMenuColors().background));
        gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(surface);
        gdi::HDC dc = gdi::CreateBitmapDC(bitmap);
        int state = 0;
        auto* menu = qobject_cast<QMenu*>(parentWidget());
        // Lit by the mouse or by the keyboard: the menu's active action is the widget action, not
        // the item's own action_.
        if (underMouse() || (menu && menu->activeAction() == shown_))
            state |= ODS_SELECTED;
        if (!item_->Enabled())
            state |= ODS_GRAYED | ODS_DISABLED;
        if (item_->Checked())
            state |= ODS_CHECKED;
        if (default_)
            state |= ODS_DEFAULT;
        const gdi::RECT rect{0, 0, width(), height()};
        {
            detail::BusyScope scope(item_->ParentForm());
            Raise(item_->DrawItem, dc, rect, state);
        }
        QPainter painter(this);
        // The handler drew into the bitmap, not the widget, so its image is copied before the
        // context and the bitmap are deleted.
        painter.drawImage(0, 0, bitmap->image);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
    // The selected look depends on underMouse(), so entering and leaving each need a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !item_->Enabled() || !rect().contains(e->position().toPoint()))
            return;
        // Close the whole menu chain, then run the item.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        action_->trigger();
    }

private:
    Menu* item_;
    QAction* action_;
    QWidgetAction* shown_;
    bool default_;
};

gdi::COLORREF FromColor(const QColor& c)
{
    return gdi::RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

} // namespace

MenuColors PopupMenuColors()
{
    // A popup menu's ground is the style's base colour, as its entries draw it.
    const QPalette palette = QApplication::palette("QMenu");
    return {FromColor(palette.color(QPalette::Active, QPalette::Base)),
            FromColor(palette.color(QPalette::Active, QPalette::Text)),
            FromColor(palette.color(QPalette::Active, QPalette::Highlight)),
            FromColor(palette.color(QPalette::Active, QPalette::HighlightedText))};
}

Menu::Menu(Form* form, const QString& caption)
    : form_(form), action_(std::make_unique<QAction>()), caption_(caption)
{
    QObject::connect(action_.get(), &QAction::triggered, [this] {
        detail::BusyScope scope(ParentForm());
        Raise(Click);
    });
    // Only a top-level menu enters the form's list and changes its bar.
    if (form_) {
        form_->menus_.push_back(this);
        form_->RebuildMenuBar();
    }
    Apply(nullptr);
}

Menu::Menu(Menu* parent, const QString& caption)
    : parent_(parent), action_(std::make_unique<QAction>()), caption_(caption)
{
    QObject::connect(action_.get(), &QAction::triggered, [this] {
        detail::BusyScope scope(ParentForm());
        Raise(Click);
    });
    if (parent_)
        parent_->items_.push_back(this);
    Apply(nullptr);
}

Menu::~Menu()
{
    // Items are not owned: they outlive this menu and become tops of their own, so they must not
    // keep a pointer to it.
    for (Menu* item : items_)
        item->parent_ = nullptr;
    if (parent_)
        parent_->items_.erase(std::remove(parent_->items_.begin(), parent_->items_.end(), this),
                              parent_->items_.end());
    // Taken off the list first, so that the rebuilt bar no longer refers to this menu's action or
    // popup.
    if (form_) {
        auto& menus = form_->menus_;
        menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
        form_->RebuildMenuBar();
    }
    popup_.reset();
}

Form* Menu::ParentForm() const
{
    // Items below the top find their form by climbing; the result is null when the topmost menu
    // has none.
    const Menu* top = this;
    while (top->parent_)
        top = top->parent_;
    return top->form_;
}

void Menu::Apply(const Menu* defaultItem)
{
    QAction* a = action_.get();
    a->setSeparator(IsSeparator());
    // A separator with a text would be drawn as a section heading.
    a->setText(IsSeparator() ? QString() : caption_);
    // Checkable only while checked, and set before setChecked, which Qt ignores on an action that
    // is not checkable. Qt toggles such an action when it is triggered; checked_ stays as it was,
    // and the next Apply restores the mark.
    a->setCheckable(checked_);
    a->setChecked(checked_);
    a->setEnabled(enabled_);
    a->setVisible(visible_);
    QFont font = a->font();
    font.setBold(default_ || defaultItem == this);
    a->setFont(font);
}

void Menu::Changed()
{
    // Applied without a one-time default, so only default_ keeps an item bold here. Items inside a
    // menu need no rebuild, as Fill applies them anew when it opens.
    Apply(nullptr);
    if (form_)
        form_->RebuildMenuBar();
}

void Menu::SetCaption(const QString& caption)
{
    caption_ = caption;
    Changed();
}

void Menu::SetChecked(bool checked)
{
    checked_ = checked;
    Changed();
}

void Menu::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Changed();
}

void Menu::SetVisible(bool visible)
{
    visible_ = visible;
    Changed();
}

void Menu::SetDefault(bool isDefault)
{
    default_ = isDefault;
    Changed();
}

void Menu::SetOwnerDraw(bool ownerDraw)
{
    // Read by Fill, so it shows the next time the parent's popup is filled.
    ownerDraw_ = ownerDraw;
}

QMenu* Menu::BuildPopup(const Menu* defaultItem)
{
    // Created once and then refilled, so the pointer returned stays valid, and owned by this Menu,
    // until the Menu is destroyed.
    if (!popup_) {
        popup_ = std::make_unique<QMenu>();
        // Qt would otherwise merge separators itself; Fill decides which ones are shown.
        popup_->setSeparatorsCollapsible(false);
        popup_->setTitle(caption_);
        // The items are laid out anew whenever the menu opens.
        QObject::connect(popup_.get(), &QMenu::aboutToShow, popup_.get(), [this] { Fill(shownDefault_); });
    }
    // Kept for the refill on opening, which would otherwise lose the bold item. Filling now as
    // well lets the caller measure the popup before it is shown.
    shownDefault_ = defaultItem;
    Fill(defaultItem);
    return popup_.get();
}

void Menu::Fill(const Menu* defaultItem)
{
    QMenu* popup = popup_.get();
    // Qt deletes the actions the popup owns, which are the widget actions of owner-drawn items;
    // the items' own actions have no such owner and survive.
    popup->clear();
    popup->setTitle(caption_);
    // A separator shows only between two groups of shown items: where the
    // items between two separators are hidden, one of them stays.
    QAction* separatorDue = nullptr;
    for (Menu* item : items_) {
        item->Apply(defaultItem);
        if (!item->visible_)
            continue;
        if (item->IsSeparator()) {
            // A separator only waits here. For A, separator 1, hidden B, separator 2, C, the
            // second replaces the first and goes in before C. One ahead of all shown items is
            // dropped, and one at the end is never added.
            if (!popup->actions().isEmpty())
                separatorDue = item->action_.get();
            continue;
        }
        if (separatorDue)
            popup->addAction(std::exchange(separatorDue, nullptr));
        if (item->ownerDraw_) {
            // An owner-drawn item stands in for the item's action.
            auto* widgetAction = new QWidgetAction(popup);
            widgetAction->setEnabled(item->enabled_);
            auto* widget = new OwnerItemWidget(item, item->action_.get(), widgetAction,
                                               item->default_ || defaultItem == item);
            // The action takes over the widget, and Qt places it in the menu, which is why
            // paintEvent finds the QMenu as its parent.
            widgetAction->setDefaultWidget(widget);
            // Chosen from the keyboard (Return on the highlighted entry), the
            // shown action runs the item; the highlight follows the keys.
            QObject::connect(widgetAction, &QAction::triggered, item->action_.get(), &QAction::trigger);
            // With the widget as context, the connection ends when a later fill deletes the
            // widget.
            QObject::connect(popup, &QMenu::hovered, widget, [widget](QAction*) { widget->update(); });
            popup->addAction(widgetAction);
            continue;
        }
        if (!item->items_.empty()) {
            // Fills the whole branch below, level by level, with the same default item.
            QMenu* sub = item->BuildPopup(defaultItem);
            QAction* subAction = sub->menuAction();
            // The entry shown is the submenu's own action, which Apply does not reach, so its
            // state and font are copied over.
            subAction->setEnabled(item->enabled_);
            subAction->setFont(item->action_->font());
            popup->addAction(subAction);
            continue;
        }
        popup->addAction(item->action_.get());
    }
}

// ---------------------------------------------------------------- on forms

void Form::RebuildMenuBar()
{
    if (!Widget())
        return;
    bool any = false;
    for (Menu* menu : menus_)
        any = any || menu->Visible();
    // No bar is made before there is a visible menu; one that exists is kept and merely hidden
    // below.
    if (!any && !menuBar_)
        return;
    if (!menuBar_)
        menuBar_ = new QMenuBar(Widget());
    auto* bar = static_cast<QMenuBar*>(menuBar_.data());
    bar->clear();
    for (Menu* menu : menus_) {
        if (!menu->Visible())
            continue;
        // A menu without items acts as a button: its own action sits in the bar and raises Click.
        if (menu->Items().empty()) {
            bar->addAction(menu->Action());
            continue;
        }
        QMenu* popup = menu->BuildPopup();
        QAction* action = bar->addMenu(popup);
        action->setEnabled(menu->Enabled());
    }
    bar->setVisible(any);
    // Comes last, when it is settled whether the bar is shown.
    LayoutClient();
}

void Form::PopupMenu(Menu& menu, int flags)
{
    // Without a client area the point does not matter, as the overload called next returns at
    // once.
    const QPoint at = client_ ? client_->mapFromGlobal(QCursor::pos()) : QPoint();
    PopupMenu(menu, flags, at.x(), at.y(), nullptr);
}

void Form::PopupMenu(Menu& menu, int flags, int x, int y, Menu* defaultMenu)
{
    if (!client_)
        return;
    detail::BusyScope scope(this);
    QMenu* popup = menu.BuildPopup(defaultMenu);
    QPoint at = ClientToScreen(QPoint(x, y));
    // Needs the popup already filled. With a width of 200, a menu asked for at 500 starts at 400
    // when centred and at 300 when right-aligned.
    const QSize size = popup->sizeHint();
    if (flags & vbPopupMenuCenterAlign)
        at.rx() -= size.width() / 2;
    else if (flags & vbPopupMenuRightAlign)
        at.rx() -= size.width();
    if (flags & PopupMenuBottomAlign)
        at.ry() -= size.height();
    // Returns only when the menu has closed, so the default item stays bold until then.
    popup->exec(at);
    // The bold look of a one-time default item goes again.
    for (Menu* item : menu.Items())
        item->Apply(nullptr);
}

} // namespace forms
