#pragma once
// Menus built in code: a form's menu bar and popup menus. Captions carry "&"
// before the access key and, after a tab, the key text ("&Speichern\tStrg+S");
// the caption "-" is a separator. Items can be checked, disabled, hidden,
// drawn bold as the default item, or drawn by their owner into a device
// context of the drawing layer.

#include "platform/gdi/Gdi.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace forms {

class Form;

// States an owner-drawn item is drawn in.
enum : int {
    ODS_SELECTED = 0x1,
    ODS_GRAYED = 0x2,
    ODS_DISABLED = 0x4,
    ODS_CHECKED = 0x8,
    ODS_DEFAULT = 0x20
};

class Menu {
public:
    // A menu of a form's menu bar (shown there while Visible).
    Menu(Form* form, const QString& caption);
    // An item of a menu.
    Menu(Menu* parent, const QString& caption);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Drawn bold as the menu's default item.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }
    QString Tag;

    Menu* Parent() const { return parent_; }
    const std::vector<Menu*>& Items() const { return items_; }

    // Owner-drawn item: MeasureItem gives its size in pixels, DrawItem draws
    // it into a context of that size (rect at 0, 0) in the given ODS_ state.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw);
    std::function<void(int& Width, int& Height)> MeasureItem;
    std::function<void(gdi::HDC dc, const gdi::RECT& rect, int state)> DrawItem;

    std::function<void()> Click;

    // The popup of this menu's items as it would show now (for the runtime
    // and tests); built anew on every call.
    QMenu* BuildPopup(const Menu* defaultItem = nullptr);
    QAction* Action() const { return action_.get(); }
    Form* ParentForm() const;

private:
    friend class Form;
    void Fill(const Menu* defaultItem);
    void Changed();
    void Apply(const Menu* defaultItem);
    Form* form_ = nullptr;
    Menu* parent_ = nullptr;
    std::vector<Menu*> items_;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> popup_;
    QString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    bool ownerDraw_ = false;
    const Menu* shownDefault_ = nullptr;
};

} // namespace forms
