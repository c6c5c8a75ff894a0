// The add menu's picture entries: the skin recoloured with the menu colours,
// prepared once, three entries measured and drawn from it.
#include "QuietStart.h"
#include "core/modKorviGlobals.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modBitMenu.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviAddMenu.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

using gdi::RGB;

namespace {

constexpr gdi::COLORREF kMenu = RGB(240, 240, 240);
constexpr gdi::COLORREF kMenuText = RGB(0, 0, 0);
constexpr gdi::COLORREF kHigh = RGB(0, 120, 215);
constexpr gdi::COLORREF kHighText = RGB(255, 255, 255);
constexpr gdi::COLORREF kIcon = RGB(200, 100, 50);

// A skin whose icon column is one colour and whose masks are white in row 0,
// black in row 1 and grey (51) in row 2.
void MakeSkin(COffScreenDC& skin)
{
    skin.Create(nullptr, 692, 155);
    for (int y = 0; y < 155; ++y)
        for (int x = 0; x < 692; ++x) {
            const int m = y == 0 ? 255 : y == 1 ? 0 : 51;
            gdi::SetPixel(skin.hdc(), x, y, x < 52 ? kIcon : RGB(m, m, m));
        }
}

gdi::COLORREF Mix(gdi::COLORREF a, gdi::COLORREF b, int m)
{
    auto ch = [&](int shift) {
        return (((a >> shift) & 0xFF) * m + ((b >> shift) & 0xFF) * (255 - m)) / 255;
    };
    return RGB(ch(0), ch(8), ch(16));
}

class AddMenu : public ::testing::Test {
protected:
    void SetUp() override { savedAppPath_ = modKorvi::AppPath; }
    void TearDown() override
    {
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>();
        modKorvi::AppPath = savedAppPath_;
    }
    QString savedAppPath_;
};

} // namespace

TEST_F(AddMenu, MasksMixIconsAndTextsWithTheMenuColours)
{
    COffScreenDC skin;
    MakeSkin(skin);
    modKorvi::PrepareAddMenuParts(skin, kMenu, kMenuText, kHigh, kHighText);
    struct Case {
        int x;                      // column probed
        gdi::COLORREF white, black; // what a white and a black mask give
        gdi::COLORREF grey;         // what the grey mask (51) gives
    };
    const Case cases[] = {
        {52, kIcon, kMenu, Mix(kIcon, kMenu, 51)},
        {103, kIcon, kMenu, Mix(kIcon, kMenu, 51)},
        {104, kMenuText, kMenu, Mix(kMenuText, kMenu, 51)},
        {371, kMenuText, kMenu, Mix(kMenuText, kMenu, 51)},
        {372, kIcon, kHigh, Mix(kIcon, kHigh, 51)},
        {424, kHighText, kHigh, Mix(kHighText, kHigh, 51)},
        {691, kHighText, kHigh, Mix(kHighText, kHigh, 51)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gdi::GetPixel(skin.hdc(), c.x, 0), c.white) << c.x;
        EXPECT_EQ(gdi::GetPixel(skin.hdc(), c.x, 1), c.black) << c.x;
        const gdi::COLORREF grey = gdi::GetPixel(skin.hdc(), c.x, 2);
        for (int shift : {0, 8, 16}) // rounding of the mix may differ by one
            EXPECT_NEAR(int((grey >> shift) & 0xFF), int((c.grey >> shift) & 0xFF), 1) << c.x;
        // The whole height is prepared, the hidden fourth row included.
        EXPECT_EQ(gdi::GetPixel(skin.hdc(), c.x, 154), gdi::GetPixel(skin.hdc(), c.x, 2)) << c.x;
    }
    // The icons themselves stay.
    EXPECT_EQ(gdi::GetPixel(skin.hdc(), 0, 1), kIcon);
}

TEST_F(AddMenu, PreparedOnceAndThreeEntriesDrawnFromTheSkin)
{
    frmMain& main = shelltest::LoadMainWindowQuietly();
    modKorvi::AppPath = testsupport::ProgramDataDir(); // the start-up set it to the test's folder
    frmEmpty& menus = forms::Instance<frmEmpty>();
    main.InitAddMenu();
    ASSERT_TRUE(main.AddMenuParts);
    ASSERT_FALSE(main.AddMenuParts->Invalid());
    EXPECT_GE(main.AddMenuParts->ScaleWidth(), 692);
    EXPECT_GE(main.AddMenuParts->ScaleHeight(), 155);
    const std::vector<forms::Menu*>& items = menus.NewAddMenu.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->OwnerDraw(), i < 3) << i;

    // A second preparation reads neither the skin nor the colours again.
    const COffScreenDC* parts = main.AddMenuParts.get();
    gdi::SetPixel(parts->hdc(), 60, 10, RGB(1, 2, 3));
    main.InitAddMenu();
    EXPECT_EQ(main.AddMenuParts.get(), parts);
    EXPECT_EQ(gdi::GetPixel(parts->hdc(), 60, 10), RGB(1, 2, 3));

    // While hooked, entry k is measured by its row and drawn from its strip:
    // the normal one at x 52, the highlighted one at x 372.
    modBitMenu::HookMenu(menus.NewAddMenu, *main.AddMenuParts);
    struct Case {
        int entry, height, sourceY;
    };
    for (const Case c : {Case{0, 50, 0}, Case{1, 35, 50}, Case{2, 35, 85}}) {
        int w = 0, h = 0;
        items[std::size_t(c.entry)]->MeasureItem(w, h);
        EXPECT_EQ(w, 285);
        EXPECT_EQ(h, c.height);
        for (int state : {0, int(forms::ODS_SELECTED)}) {
            COffScreenDC target;
            target.Create(nullptr, 285, c.height);
            items[std::size_t(c.entry)]->DrawItem(target.hdc(), gdi::RECT{0, 0, 285, c.height}, state);
            const int sourceX = state ? 372 : 52;
            for (const QPoint p : {QPoint(0, 0), QPoint(30, c.height / 2), QPoint(200, c.height - 1)})
                EXPECT_EQ(gdi::GetPixel(target.hdc(), p.x(), p.y()),
                          gdi::GetPixel(parts->hdc(), sourceX + p.x(), c.sourceY + p.y()))
                    << c.entry << " " << state << " " << p.x() << "," << p.y();
        }
    }

    // On the album page only the three picture entries show; on the photos
    // page the separator and "Mehr" follow.
    for (const bool photosPage : {false, true}) {
        menus.mnuAddS1.SetVisible(photosPage);
        menus.AddMenu.SetVisible(photosPage);
        QMenu* popup = menus.NewAddMenu.BuildPopup();
        EXPECT_EQ(popup->actions().size(), photosPage ? 5 : 3);
        if (!photosPage)
            continue;
        // The menu as it shows: the picture entries lie on the ground that
        // "Mehr" stands on, at the top of the entries, right of their texts.
        popup->adjustSize();
        const QImage shown = popup->grab().toImage();
        const QRect more = popup->actionGeometry(popup->actions()[4]);
        const QRgb ground = shown.pixel(more.right() - 30, more.top() + 1);
        for (int entry : {0, 1, 2}) {
            const QRect place = popup->actionGeometry(popup->actions()[entry]);
            EXPECT_EQ(shown.pixel(place.left() + 280, place.top() + 1), ground) << "entry " << entry;
        }
    }
    modBitMenu::UnhookMenu(menus.NewAddMenu);
}

TEST_F(AddMenu, AMissingSkinLeavesTheEntriesEmptyButUsable)
{
    frmMain& main = shelltest::LoadMainWindowQuietly();
    modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/nirgends/");
    main.InitAddMenu();
    ASSERT_TRUE(main.AddMenuParts);
    frmEmpty& menus = forms::Instance<frmEmpty>();
    EXPECT_TRUE(menus.NewAddMenu.Items()[0]->OwnerDraw());
    modBitMenu::HookMenu(menus.NewAddMenu, *main.AddMenuParts);
    COffScreenDC target;
    target.Create(nullptr, 285, 50);
    menus.NewAddMenu.Items()[0]->DrawItem(target.hdc(), gdi::RECT{0, 0, 285, 50}, 0);
    modBitMenu::UnhookMenu(menus.NewAddMenu);
}
