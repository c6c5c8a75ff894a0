// Cover designs: reading Covers/<name>.kcv and drawing the design picture
// through the nine-region border painter.
#include "show/CCover.h"

#include "core/CPhoto.h"
#include "core/SideFileFormats.h"
#include "core/modKorviGlobals.h"
#include "gfx/modStretchBrd.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/sys/Convert.h"
#include "platform/sys/TextFile.h"
#include "show/modPageView.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// The text colour a cover starts with until a design file sets its own; with all three bytes equal
// it reads the same in either byte order.
constexpr int32_t White = 0xFFFFFF;

// A design or picture name stays inside its folder.
bool IsPlainName(const QString& name)
{
    // A name is appended to the folder path as it is, so separators, "." and ".." are refused
    // here. An empty name is refused too and so ends in the fall-back to "Default".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QString CCover::CoversFolder()
{
    return modKorvi::AppPath + QStringLiteral("Covers/");
}

bool CCover::IsFirstPhoto() const
{
    // Relies on LoadFrom having trimmed PicName; before the first load PicName is empty and the
    // answer is false.
    return PicName.compare(QLatin1String("*first"), Qt::CaseInsensitive) == 0;
}

void CCover::Load(QString Name, const CPhoto* FirstItem,
                  const std::function<QString(const QString&)>& CompletePath, std::function<void()> Arrived)
{
    LoadFrom(CoversFolder(), std::move(Name), FirstItem, CompletePath, std::move(Arrived));
}

// Each pass of the loop clears the cover, reads the design file if there is one and then gets the
// picture. A failed picture starts one second pass with "Default"; if that fails as well, Pic
// stays null and Draw paints nothing.
void CCover::LoadFrom(const QString& Folder, QString Name, const CPhoto* FirstItem,
                      const std::function<QString(const QString&)>& CompletePath, std::function<void()> Arrived)
{
    // The token of an earlier read goes first, so that a photo still on its way does not land in
    // the cover loaded now.
    reading_.reset();
    bool retried = false;
    for (;;) {
        // Reset.
        Pic.reset();
        // Cleared on every pass, otherwise the borders, modes and caption of a design whose
        // picture failed would stay with "Default".
        LeftBrd = TopBrd = RightBrd = BottomBrd = 0;
        ForeColor = White;
        Caption.clear();
        LeftMode = TopMode = RightMode = BottomMode = CenterMode = 0;

        // The design file; without one the name is a picture's name.
        QString pictureName = Name;
        QStringList lines;
        // Without a design file all borders and modes stay 0 and the text white: "wood.jpg" with
        // no "wood.jpg.kcv" is loaded directly as a picture of the folder.
        if (!Folder.isEmpty() && IsPlainName(Name) &&
            sys::ReadTextLines(Folder + Name + QStringLiteral(".kcv"), &lines)) {
            const sidefiles::CoverDesign design = sidefiles::ReadCoverDesign(lines);
            Caption = design.caption;
            pictureName = design.picture;
            LeftBrd = design.leftBorder;
            TopBrd = design.topBorder;
            RightBrd = design.rightBorder;
            BottomBrd = design.bottomBorder;
            ForeColor = design.foreColor;
            LeftMode = design.leftMode;
            TopMode = design.topMode;
            RightMode = design.rightMode;
            BottomMode = design.bottomMode;
            CenterMode = design.centerMode;
        }

        // Trimmed before the test for "*first", which compares the whole text.
        PicName = pictureName.trimmed();

        // The picture: one of the folder, or the album's first photo.
        bool failed = false;
        if (!IsFirstPhoto()) {
            // The name is checked again because it may now come from the design file instead of
            // the caller.
            Pic = !Folder.isEmpty() && IsPlainName(PicName) ? gdi::LoadArtwork(Folder + PicName) : nullptr;
            failed = Pic == nullptr;
        } else {
            // No item, or one of ItemType 1, counts as a failure. An item with an empty file name
            // does not: Pic stays null and there is no fall-back.
            if (!FirstItem || FirstItem->ItemType == 1) {
                failed = true;
            } else if (!FirstItem->FileName().isEmpty()) {
                const QString& stored = FirstItem->FileName();
                const QString file = CompletePath ? CompletePath(stored) : stored;
                // Drawn at most as large as the screen.
                const QSize screen = forms::Screen.Bounds().size();
                // Without a callback the photo is decoded before LoadFrom returns, and a failure
                // takes the loop's fall-back.
                if (!Arrived) {
                    Pic = gdi::LoadPicture(file, screen);
                } else {
                    // Only the existence of the token matters, not its number: PictureComing tests
                    // it, and it has to exist before the read is started with it.
                    reading_ = std::make_shared<int>(0);
                    std::optional<gdi::BackgroundPicture> now = gdi::ReadPictureForWindow(
                        file, [screen](QSize) { return screen; }, reading_,
                        [this, Folder, Arrived](gdi::BackgroundPicture read) {
                            // Released before Arrived runs, so the callback finds PictureComing
                            // false whether the photo came or "Default" replaced it.
                            reading_.reset();
                            if (read.picture)
                                Pic = std::move(read.picture);
                            else
                                LoadFrom(Folder, QStringLiteral("Default"), nullptr, {});
                            Arrived();
                        });
                    // The photo comes later: the token stays, Pic is null for now, and a failure
                    // is dealt with in the callback, not by this loop.
                    if (!now)
                        return;
                    // The photo was ready at once, so nothing is pending and Arrived is not
                    // called; the caller finds the result on return.
                    reading_.reset();
                    Pic = std::move(now->picture);
                }
                failed = Pic == nullptr;
            }
        }

        // One fall-back to the design "Default".
        if (!failed || retried)
            return;
        retried = true;
        Name = QStringLiteral("Default");
    }
}

void CCover::Draw(forms::PictureBox& ObjDest, int32_t xDest, int32_t yDest, int32_t WidthDest,
                  int32_t HeightDest, bool DoCls) const
{
    // Clearing comes before the checks, so a cover without a picture still leaves an empty
    // surface.
    if (DoCls)
        ObjDest.Cls();
    if (!Pic || !Pic->Handle())
        return;
    const int32_t pw = Pic->PixelSize().width();
    const int32_t ph = Pic->PixelSize().height();
    if (pw <= 0 || ph <= 0 || WidthDest <= 0 || HeightDest <= 0)
        return;

    if (!IsFirstPhoto()) {
        // Nine regions: corners copied, edges and middle by their modes.
        modStretchBrd::PaintBorderPicture(ObjDest, xDest, yDest, WidthDest, HeightDest, Pic.get(), 0, 0, pw,
                                          ph, LeftBrd, TopBrd, RightBrd, BottomBrd, gdi::SRCCOPY, LeftMode,
                                          TopMode, RightMode, BottomMode, CenterMode);
    } else if (DoCls) {
        // The first photo across the whole width, centred vertically.
        const int32_t h = sys::CLng(double(WidthDest) / (double(pw) / double(ph)));
        // The height follows from the width alone and xDest and yDest are not used. On 800 x 600 a
        // 1000 x 500 photo becomes 400 high at top 100; a 500 x 1000 photo becomes 1600 high at
        // top -500, so its upper and lower parts are cut off.
        ObjDest.PaintPicture(*Pic, 0, float((HeightDest - h) / 2), float(WidthDest), float(h), 0, 0,
                             float(pw), float(ph), gdi::SRCCOPY);
    } else {
        // Fills exactly the given rectangle, so the photo's proportions are not kept.
        ObjDest.PaintPicture(*Pic, float(xDest), float(yDest), float(WidthDest), float(HeightDest), 0, 0,
                             float(pw), float(ph), gdi::SRCCOPY);
    }
}

QRect CCover::DrawOnPage(forms::PictureBox& Page, int32_t ShowMode, int32_t Width, int32_t Height) const
{
    if (Width <= 100 || Height <= 100)
        return QRect(0, 0, Width, Height);
    // The whole page, unless a page view puts its frame here. For 1000 x 700, mode 2 asks for a
    // frame at 510, 10 of 480 x 680 and mode 3 for one at 115, 10 of 875 x 680.
    int32_t x = 0, y = 0, w = Width, h = Height;
    const gdi::HDC dc = Page.hDC();
    if (ShowMode == 2)
        modPageView::DrawPreviewFrame(dc, Width / 2 + 10, 10, Width / 2 - 20, Height - 20, x, y, w, h);
    else if (ShowMode == 3)
        modPageView::DrawPreviewFrame(dc, 115, 10, Width - 125, Height - 20, x, y, w, h);
    // Only mode 1 clears; in the page views clearing would wipe out the frame just drawn.
    Draw(Page, x, y, w, h, ShowMode == 1);
    return QRect(x + LeftBrd, y + TopBrd, w - LeftBrd - RightBrd, h - TopBrd - BottomBrd);
}

void ApplyCoverFont(forms::Label& Label, const QString& Name, int32_t Size, int32_t Style,
                    int32_t DefaultSize)
{
    // Only negative values mean "not set": style 0 is kept as plain text and size 0 is passed on.
    // Style 5 gives bold and underline.
    const int32_t s = Style > -1 ? Style : 2;
    Label.SetFont(Name.isEmpty() ? QStringLiteral("Times New Roman") : Name,
                  float(Size > -1 ? Size : DefaultSize), (s & 1) != 0, (s & 2) != 0);
    Label.SetFontUnderline((s & 4) != 0);
    Label.SetFontStrikethru((s & 8) != 0);
}
