// Bitmap menu: item sizes, pieces copied from the menu skin, hooking and
// unhooking a menu; window icons.
#include "core/GetIconModule.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modBitMenu.h"
#include "gfx/modWindowIcon.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "support/Snapshot.h"

#include <QIcon>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using gdi::RGB;

namespace {

// The width is 52 columns for the icons and two pieces of 320, normal from 52 and selected from
// 372. The height is one entry of 50 and three of 35, 155 in all.
constexpr int kSkinWidth = 692;
constexpr int kSkinHeight = 50 + 3 * 35;

// Every skin pixel tells where it lies: red and blue the x, green the y.
gdi::COLORREF Marker(int x, int y)
{
    // Red takes the low eight bits of x and blue the rest above 0x80: x = 372 gives red 116 and
    // blue 129. Within the skin y stays below 155 and x below 692, so no two pixels share a
    // colour. Blue is at most 130, so no marker is the white of a canvas either.
    return RGB(x & 0xFF, y, 0x80 | (x >> 8));
}

void MakeMarkerSkin(COffScreenDC& skin)
{
    skin.Create(nullptr, kSkinWidth, kSkinHeight);
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x)
            gdi::SetPixel(skin.hdc(), x, y, Marker(x, y));
}

// A white drawing surface on which each pixel that DrawItem leaves alone can be recognised.
class Canvas {
public:
    Canvas(int w, int h)
    {
        surface.Create(nullptr, w, h);
        const gdi::RECT all{0, 0, w, h};
        gdi::HBRUSH white = gdi::CreateSolidBrush(RGB(255, 255, 255));
        gdi::FillRect(surface.hdc(), &all, white);
        gdi::DeleteObject(white);
    }
    gdi::COLORREF At(int x, int y) const { return gdi::GetPixel(surface.hdc(), x, y); }
    COffScreenDC surface;
};

} // namespace

TEST(BitMenu, ItemsAreMeasuredByTheirPosition)
{
    struct Case {
        int32_t itemData, width, height;
    };
    // Item 0 is the tall heading entry and the others are 35 high. Position 7 lies beyond the
    // skin's four entries and is still measured like a small one.
    for (const Case c : {Case{0, 285, 50}, Case{1, 285, 35}, Case{2, 285, 35}, Case{7, 285, 35}}) {
        int w = 0, h = 0;
        modBitMenu::MeasureItem(c.itemData, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(BitMenu, ItemsAreCopiedFromTheirPieceOfTheSkin)
{
    COffScreenDC skin;
    MakeMarkerSkin(skin);
    struct Case {
        int32_t itemData;
        int state;
        gdi::RECT rect;
        int sourceX, sourceY, width, height;
    };
    // Source x is 52, or 372 when the selected bit is set, whatever other bits come with it.
    // Source y is 0 for item 0 and 50 + (n - 1) * 35 for item n, so item 2 starts at 85.
    const Case cases[] = {
        {0, 0, {0, 0, 285, 50}, 52, 0, 285, 50},
        {0, forms::ODS_SELECTED, {0, 0, 285, 50}, 372, 0, 285, 50},
        {2, 0, {0, 0, 285, 35}, 52, 85, 285, 35},
        {2, forms::ODS_SELECTED | forms::ODS_CHECKED, {0, 0, 285, 35}, 372, 85, 285, 35},
        {1, 0, {0, 0, 400, 60}, 52, 50, 320, 35}, // at most 320 wide and the item's height
    };
    for (const Case& c : cases) {
        Canvas canvas(420, 70);
        modBitMenu::DrawItem(skin.hdc(), c.itemData, canvas.surface.hdc(), c.rect, c.state);
        // The four corners and one point inside show a piece that is shifted, scaled or cut short.
        const std::pair<int, int> probes[] = {
            {0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}, {c.width / 2, 7}};
        for (const auto& [x, y] : probes)
            EXPECT_EQ(canvas.At(x, y), Marker(c.sourceX + x, c.sourceY + y))
                << "item " << c.itemData << " at " << x << "," << y;
        // The pixels just right of the piece and just below it must stay white, so nothing larger
        // than the expected size was copied.
        EXPECT_EQ(canvas.At(c.width, 0), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(0, c.height), RGB(255, 255, 255));
    }
    // The rectangle's corner is used as a size, as the menu hands it over.
    Canvas canvas(420, 70);
    // The corner (30, 20) means 30 wide and 20 high, starting at (10, 5). The last copied pixel is
    // therefore (39, 24), and column 40 stays white.
    modBitMenu::DrawItem(skin.hdc(), 1, canvas.surface.hdc(), gdi::RECT{10, 5, 30, 20}, 0);
    EXPECT_EQ(canvas.At(10, 5), Marker(52, 50));
    EXPECT_EQ(canvas.At(39, 24), Marker(52 + 29, 50 + 19));
    EXPECT_EQ(canvas.At(40, 5), RGB(255, 255, 255));
    // Nothing for an empty rectangle or an item far below the skin.
    Canvas empty(50, 50);
    modBitMenu::DrawItem(skin.hdc(), 1, empty.surface.hdc(), gdi::RECT{0, 0, 0, 35}, 0);
    // For this item 50 + (n - 1) * 35 does not fit into 32 bits; a wrapped result could land
    // inside the skin and copy something.
    modBitMenu::DrawItem(skin.hdc(), INT32_MAX, empty.surface.hdc(), gdi::RECT{0, 0, 40, 35}, 0);
    EXPECT_EQ(empty.At(0, 0), RGB(255, 255, 255));
}

namespace {

// The entries take mnuAdd's address, so mnuAdd has to be declared, and thereby constructed, before
// them. Their order gives the item numbers the skin is cut by: Photos 0, Ordner 1, Kamera 2.
class frmMenuHost : public forms::Form {
public:
    forms::Menu mnuAdd{this, QStringLiteral("Hinzufügen")};
    forms::Menu mnuPhotos{&mnuAdd, QStringLiteral("Photos")};
    forms::Menu mnuFolder{&mnuAdd, QStringLiteral("Ordner")};
    forms::Menu mnuCamera{&mnuAdd, QStringLiteral("Kamera")};
};

} // namespace

TEST(BitMenu, HookGivesTheItemsSkinHandlersAndUnhookTheirOldOnes)
{
    frmMenuHost form;
    for (forms::Menu* item : form.mnuAdd.Items())
        item->SetOwnerDraw(true);
    int ownMeasures = 0;
    // One entry gets a handler of its own and the others none, so the test can see both cases
    // restored: a handler put back and an empty one left empty.
    form.mnuFolder.MeasureItem = [&](int& w, int& h) {
        ++ownMeasures;
        w = 10;
        h = 10;
    };
    modBitMenu::UnhookMenu(form.mnuAdd); // before any hook: nothing happens
    EXPECT_FALSE(modBitMenu::IsHooked(form.mnuAdd));
    ASSERT_TRUE(form.mnuFolder.MeasureItem);
    EXPECT_FALSE(form.mnuPhotos.MeasureItem);

    COffScreenDC skin;
    MakeMarkerSkin(skin);
    modBitMenu::HookMenu(form.mnuAdd, skin);
    // If the second call saved the skin's handlers as the old ones, unhooking would put those
    // back, and the checks at the end of the test would fail.
    modBitMenu::HookMenu(form.mnuAdd, skin); // a second hook must not chain onto itself
    EXPECT_TRUE(modBitMenu::IsHooked(form.mnuAdd));
    int w = 0, h = 0;
    // The handlers are called directly, as the menu would call them. Photos is item 0 and gets the
    // tall size.
    form.mnuPhotos.MeasureItem(w, h);
    EXPECT_EQ(QSize(w, h), QSize(285, 50));
    form.mnuCamera.MeasureItem(w, h);
    EXPECT_EQ(QSize(w, h), QSize(285, 35));
    Canvas canvas(285, 35);
    form.mnuCamera.DrawItem(canvas.surface.hdc(), gdi::RECT{0, 0, 285, 35}, forms::ODS_SELECTED);
    // Kamera is item 2, so its selected piece starts at (372, 85) in the skin.
    EXPECT_EQ(canvas.At(3, 4), Marker(372 + 3, 85 + 4));

    // The menu as it pops up shows the skin's pieces.
    QMenu* popup = form.mnuAdd.BuildPopup();
    popup->popup(QPoint(0, 0));
    // The popup has to handle its pending events before its picture is taken.
    forms::DoEvents();
    const QImage shot = popup->grab().toImage();
    popup->close();
    bool found = false;
    // The popup's own margins are not known here, so the whole picture is searched. The colour
    // looked for belongs to skin pixel (62, 60) alone, which lies in the normal piece of item 1.
    for (int y = 0; y < shot.height() && !found; ++y)
        for (int x = 0; x < shot.width() && !found; ++x)
            found = gdi::PixelToColor(shot.pixel(x, y)) == Marker(52 + 10, 50 + 10);
    EXPECT_TRUE(found);

    modBitMenu::UnhookMenu(form.mnuAdd);
    EXPECT_FALSE(modBitMenu::IsHooked(form.mnuAdd));
    EXPECT_FALSE(form.mnuPhotos.MeasureItem);
    ASSERT_TRUE(form.mnuFolder.MeasureItem);
    form.mnuFolder.MeasureItem(w, h);
    // The count is 1 although the popup was built and shown in between: while the menu was hooked,
    // the entry's own handler was not called.
    EXPECT_EQ(ownMeasures, 1);
}

namespace {

// An "add" menu skin as the artwork lays it out, for people to look at.
void MakeMenuSkin(COffScreenDC& skin, const QStringList& captions)
{
    // Needs at least one caption, since the first one takes the 50 rows. Three captions give a
    // height of 50 + 2 * 35 = 120.
    skin.Create(nullptr, kSkinWidth, 50 + 35 * (int(captions.size()) - 1));
    gdi::HDC dc = skin.hdc();
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    for (int k = 0; k < captions.size(); ++k) {
        const int top = k == 0 ? 0 : 50 + (k - 1) * 35;
        const int height = k == 0 ? 50 : 35;
        for (const bool selected : {false, true}) {
            const int left = selected ? 372 : 52;
            const gdi::RECT all{left, top, left + 320, top + height};
            // The heading entry looks the same whether selected or not; only the smaller entries
            // change their face.
            gdi::HBRUSH face = gdi::CreateSolidBrush(k == 0     ? RGB(120, 86, 52)
                                                     : selected ? RGB(214, 180, 110)
                                                                : RGB(246, 238, 222));
            gdi::FillRect(dc, &all, face);
            gdi::DeleteObject(face);
            if (k > 0) {
                gdi::HBRUSH mark = gdi::CreateSolidBrush(RGB(170, 120, 60));
                // The box is 17 by 17 with 9 rows above and 9 below, which centres it in the 35
                // rows of an entry. It ends at column 29, clear of the text that starts at 40.
                const gdi::RECT box{left + 12, top + 9, left + 29, top + 26};
                gdi::FillRect(dc, &box, mark);
                gdi::DeleteObject(mark);
            }
            gdi::HFONT font =
                gdi::CreateFont(k == 0 ? -16 : -13, 0, 0, 0, k == 0 ? gdi::FW_BOLD : gdi::FW_NORMAL, 0, 0, 0,
                                0, 0, 0, gdi::ANTIALIASED_QUALITY, 0, QStringLiteral("Tahoma"));
            gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
            gdi::SetTextColor(dc, k == 0 ? RGB(255, 244, 220) : RGB(50, 34, 20));
            gdi::RECT text{left + (k == 0 ? 14 : 40), top, left + 320, top + height};
            gdi::DrawText(dc, captions[k], &text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
            // The font must be out of the context before it is deleted, so the earlier one is
            // selected back first.
            gdi::SelectObject(dc, old);
            gdi::DeleteObject(font);
        }
    }
}

} // namespace

TEST(BitMenu, Snapshot)
{
    frmMenuHost form;
    for (forms::Menu* item : form.mnuAdd.Items())
        item->SetOwnerDraw(true);
    COffScreenDC skin;
    // One caption for each of the menu's three entries, so every item number has a piece in the
    // skin.
    MakeMenuSkin(skin, {"Hinzufügen", "Photos aus einem Ordner", "Photos von der Kamera"});
    form.mnuPhotos.SetCaption(QStringLiteral("Hinzufügen"));
    modBitMenu::HookMenu(form.mnuAdd, skin);
    QMenu* popup = form.mnuAdd.BuildPopup();
    popup->popup(QPoint(0, 0));
    forms::DoEvents();
    const QImage shot = popup->grab().toImage();
    popup->close();
    // The skin is declared after the form and so is destroyed before it. Unhooking here takes the
    // skin's handlers off the menu while the skin still exists.
    modBitMenu::UnhookMenu(form.mnuAdd);
    // The entries alone need 120 rows; a frame around the popup may add to that.
    EXPECT_GE(shot.height(), 50 + 2 * 35);
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("gfx_bitmap_menu")).isEmpty());
}

TEST(WindowIcons, OnlyGivenIconsAreSet)
{
    forms::Form form;
    form.Show();
    // Two null icons must leave the window without an icon of its own.
    modWindowIcon::SetWindowIcons(form, nullptr, nullptr);
    EXPECT_TRUE(form.Widget()->windowIcon().isNull() ||
                form.Widget()->windowIcon().cacheKey() == QIcon().cacheKey());
    QImage big(32, 32, QImage::Format_ARGB32);
    // One flat colour lets a single pixel in the middle identify the icon.
    big.fill(QColor(200, 40, 40));
    GetIconModule::HICON bigIcon = GetIconModule::CreateIcon(big);
    modWindowIcon::SetWindowIcons(form, nullptr, bigIcon);
    const QImage shown = form.Widget()->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(shown.pixelColor(16, 16), QColor(200, 40, 40));
    // A destroyed icon is left out; the window keeps what it has.
    GetIconModule::DestroyIcon(bigIcon);
    // The destroyed handle is passed as the small icon and null as the large one, so neither may
    // replace the red icon set before.
    modWindowIcon::SetWindowIcons(form, bigIcon, nullptr);
    EXPECT_EQ(form.Widget()->windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(200, 40, 40));
}

TEST(WindowIcons, TheWindowKeepsBothSizes)
{
    forms::Form form;
    form.Show();
    auto icon = [](int size, QColor colour) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(colour);
        return GetIconModule::CreateIcon(picture);
    };
    GetIconModule::HICON small = icon(16, QColor(0, 0, 200));
    GetIconModule::HICON big = icon(32, QColor(200, 40, 40));
    modWindowIcon::SetWindowIcons(form, small, big);
    // Reads the window's current icon anew at each call and samples its middle. Small and large
    // icons differ in colour, so the result tells which picture served the size asked for.
    auto shown = [&](int size) {
        return form.Widget()->windowIcon().pixmap(size, size).toImage().pixelColor(size / 2, size / 2);
    };
    EXPECT_EQ(shown(16), QColor(0, 0, 200));
    EXPECT_EQ(shown(32), QColor(200, 40, 40));
    // A later large icon leaves the small one in place.
    GetIconModule::HICON green = icon(32, QColor(0, 160, 0));
    // Null for the small icon means "keep it", not "remove it": size 16 must stay blue while size
    // 32 turns green.
    modWindowIcon::SetWindowIcons(form, nullptr, green);
    EXPECT_EQ(shown(16), QColor(0, 0, 200));
    EXPECT_EQ(shown(32), QColor(0, 160, 0));
    // The test made these icons and destroys them itself, including the red one that the green one
    // replaced.
    for (GetIconModule::HICON h : {small, big, green})
        GetIconModule::DestroyIcon(h);
}
