/*
 * Offers switches for the program's animations and shadows and can propose values by timing sample
 * drawing. Form_Load fills the boxes from the editor window's look, two global flags and registry
 * values for the costly transitions; btnOK_Click writes them back to the same places. The
 * automatic run only changes the boxes, so its proposal takes effect through OK like a manual
 * choice. While the proposal stands untouched, btnAutomatic stays pressed and lblAnalyzed takes
 * the place of Label2; the first click on a box ends that state.
 */
#include "photoedit/frmVisual.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "gfx/IconCollection.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modMixBlt.h"
#include "photoedit/EditorWindow.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/System.h"
#include "shell/modKorviHelp.h"

#include <algorithm>

namespace {

constexpr int kInnerWidth = 520;
constexpr int kInnerHeight = 520;

const QString kHelpTopic = QStringLiteral("usage_visual");

int Box(bool value)
{
    return value ? forms::vbChecked : forms::vbUnchecked;
}

// Checked or grey count as on.
bool On(const forms::CheckBox& box)
{
    return box.Value() != forms::vbUnchecked;
}

// The effect's number in decimal is the name of its registry value. Loading and storing both go
// through here, so they address the same entries.
QString EffectValue(int32_t effect)
{
    return QString::number(effect);
}

} // namespace

frmVisual::frmVisual()
    : Label1(this,
             QStringLiteral("Visuelle Effekte sind kleine Animationen und andere Spielereien, die die Arbeit "
                            "mit Tesmo Korvi angenehmer machen, jedoch auf langsameren Computern die "
                            "Leistung des Programms auch negativ beeinflussen können. Daher können Sie hier "
                            "einstellen, welche visuellen Effekte Sie verwenden möchten.")),
      fraGeneral(this, QStringLiteral("Allgemeines")),
      chkAnimateEditMode(&fraGeneral,
                         QStringLiteral("Wechsel zwischen Betrachtungs- und Bearbeitungsmodus animieren")),
      chkExtendedWelcomePage(&fraGeneral, QStringLiteral("Erweiterte Willkommensseite")),
      chkAnimateBars(&fraGeneral, QStringLiteral("&Benutzeroberfläche animieren")),
      fraLibrary(this, QStringLiteral("Albenbibliothek")),
      chkAnimateOpenAlbum(&fraLibrary, QStringLiteral("Alben beim Öffnen animieren")),
      chkAnimateShelves(&fraLibrary, QStringLiteral("&Regalwechsel animieren")),
      chkAnimateAlbums(&fraLibrary, QStringLiteral("&Alben bei Mausbewegung animieren")),
      chkDrawShadows(&fraLibrary, QStringLiteral("&Schatten hinter Alben zeichnen")),
      fraShow(this, QStringLiteral("Präsentation")),
      chkPageViewShadow(&fraShow, QStringLiteral("Schatten in Seitenansicht")),
      chkAniZoom(&fraShow, QStringLiteral("Beim Zoomen animieren")),
      chkCompliEffects(&fraShow,
                       QStringLiteral("Aufwändige Animationseffekte in Animation \"Zufällig\" zulassen")),
      Picture1(this), Picture2(this), Picture3(this),
      Label2(this,
             QStringLiteral("Wenn Sie auf \"Automatisch\" klicken, analysiert Tesmo Korvi die "
                            "Leistungsfähigkeit Ihres Systems und bestimmt die optimalen Einstellungen für "
                            "Sie.")),
      lblAnalyzed(this,
                  QStringLiteral("Die folgenden Einstellungen wurden von Tesmo Korvi anhand einer Analyse "
                                 "der Leistungsfähigkeit Ihres Systems ermittelt. Klicken Sie auf OK, um sie "
                                 "zu übernehmen, oder ändern Sie sie vorher Ihren Vorlieben entsprechend.")),
      btnAutomatic(this, QStringLiteral("btnAutomatic")), btnOK(this, QStringLiteral("btnOK")),
      btnCancel(this, QStringLiteral("btnCancel")), btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("Visuelle Effekte"));
    SetBorderStyle(forms::vbFixedDialog);
    // A provisional size; the height is set again below, once the wrapped texts have been
    // measured.
    Move(0, 0, kInnerWidth, kInnerHeight);
    KeyPreview = true;

    for (forms::Label* label : {&Label1, &Label2, &lblAnalyzed}) {
        label->SetWordWrap(true);
        label->SetBackStyle(forms::vbTransparent);
    }
    Label1.Move(12, 12, 496, 66);
    // Stacks the boxes 24 pixels apart and sizes the frame to their number: three boxes give 100,
    // four give 124. The tops passed below rely on this to leave 8 pixels between frames: 84 + 100
    // + 8 = 192 and 192 + 124 + 8 = 324. Another box in a frame means moving what lies below it.
    const auto frame = [](forms::Frame& f, int top, std::initializer_list<forms::CheckBox*> boxes) {
        f.Move(64, top, 444, 28 + 24 * int(boxes.size()));
        int y = 22;
        for (forms::CheckBox* box : boxes) {
            box->Move(12, y, 424, 22);
            y += 24;
        }
    };
    frame(fraGeneral, 84, {&chkAnimateEditMode, &chkExtendedWelcomePage, &chkAnimateBars});
    frame(fraLibrary, 192, {&chkAnimateOpenAlbum, &chkAnimateShelves, &chkAnimateAlbums, &chkDrawShadows});
    frame(fraShow, 324, {&chkPageViewShadow, &chkAniZoom, &chkCompliEffects});
    Picture1.Move(12, fraGeneral.Top() + 8, 40, 40);
    Picture2.Move(12, fraLibrary.Top() + 8, 40, 40);
    Picture3.Move(12, fraShow.Top() + 8, 40, 40);
    for (forms::PictureBox* picture : {&Picture1, &Picture2, &Picture3}) {
        picture->SetBorderStyle(0);
        picture->SetAutoRedraw(true);
    }
    // The texts under the frames take the height their wrapped lines need;
    // the buttons and the window's bottom follow the taller of them.
    int textBottom = 0;
    for (forms::Label* label : {&Label2, &lblAnalyzed}) {
        // The width is set before AutoSize, since the wrapping, and with it the height, depends on
        // it. Both labels share one place and are shown in turn.
        label->Move(12, 432, 496, 36);
        label->SetAutoSize(true);
        textBottom = std::max(textBottom, label->Top() + label->Height());
    }
    lblAnalyzed.SetVisible(false);

    btnAutomatic.SetCaption(QStringLiteral("Automatisch"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    // A text of the planned 36 pixels ends at 468, so the buttons sit at 478 and the window is 520
    // high. A text ending at 490 moves them to 500 and the window's height to 542.
    const int buttonsTop = std::max(478, textBottom + 10);
    btnAutomatic.Move(12, buttonsTop, 120, 30);
    btnOK.Move(244, buttonsTop, 84, 30);
    btnCancel.Move(334, buttonsTop, 84, 30);
    btnHelp.Move(424, buttonsTop, 84, 30);
    Move(0, 0, kInnerWidth, buttonsTop + 30 + 12);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    // One handler serves the whole list from Boxes(), so a new box must be entered there to end
    // the analysed state when clicked.
    for (forms::CheckBox* box : Boxes())
        box->Click = [this] { Box_Click(); };
    btnAutomatic.Click = [this] { btnAutomatic_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmVisual::~frmVisual() = default;

std::array<forms::CheckBox*, 10> frmVisual::Boxes()
{
    return {&chkAnimateEditMode, &chkExtendedWelcomePage, &chkAnimateBars, &chkAnimateOpenAlbum,
            &chkAnimateShelves,  &chkAnimateAlbums,       &chkDrawShadows, &chkPageViewShadow,
            &chkAniZoom,         &chkCompliEffects};
}

// Reads the current settings into the boxes. It overwrites what they hold, so it has to run before
// an analysis and not after it.
void frmVisual::Form_Load()
{
    const WindowLook look = TheEditorWindow().Look();
    chkAnimateEditMode.SetValue(Box(look.AnimateEditMode));
    chkExtendedWelcomePage.SetValue(Box(look.ExtendedWelcomePage));
    chkAnimateBars.SetValue(Box(look.BarAnimations));
    chkAnimateOpenAlbum.SetValue(Box(look.AnimateOpenAlbum));
    chkAnimateShelves.SetValue(Box(look.AnimateShelves));
    chkAnimateAlbums.SetValue(Box(look.AnimateAlbums));
    chkDrawShadows.SetValue(Box(look.DrawShadows));
    chkPageViewShadow.SetValue(Box(modAlsoInViewer::CfgPageViewShadow));
    chkAniZoom.SetValue(Box(modKorvi::CfgAnimateZoom));

    // All costly transitions allowed: ticked; all excluded: clear; some: grey.
    int excluded = 0;
    // Counts the effects marked as excluded by a nonzero value; an absent value falls back to 0
    // and counts as allowed.
    for (int32_t effect : CostlyEffects)
        excluded += modRegTools::GetLong(modKorvi::RandomDontUseKey, EffectValue(effect), 0,
                                         registry::HKEY_CURRENT_USER) != 0;
    chkCompliEffects.SetValue(excluded == 0                               ? forms::vbChecked
                              : excluded == int(std::size(CostlyEffects)) ? forms::vbUnchecked
                                                                          : forms::vbGrayed);
    DrawPictures();
}

void frmVisual::DrawPictures()
{
    for (forms::PictureBox* picture : {&Picture1, &Picture2, &Picture3}) {
        // The background colour is set before Cls, so that the box is cleared to the window's
        // colour and looks transparent around its icon.
        picture->SetBackColor(BackColor());
        picture->Cls();
    }
    modKorvi::DrawStripIcon(17, Picture1.hDC(), 0, 0, 40, 255);
    modKorvi::DrawStripIcon(16, Picture3.hDC(), 0, 0, 40, 255);
    // The program's own icon for the library.
    if (modKorvi::LargeIconCache)
        if (GetIconModule::HICON icon =
                modKorvi::LargeIconCache->GetIcon(modKorvi::AppPath + modKorvi::ExeFileName))
            modKorvi::DrawAlphaPicture(GetIconModule::IconImage(icon), Picture2.hDC(), 4, 4,
                                       IconCollection::LargeSize);
    for (forms::PictureBox* picture : {&Picture1, &Picture2, &Picture3})
        picture->Refresh();
}

// A box changed by hand after the automatic run means the settings are no longer the measured
// ones, so the window returns to its normal text. Without a preceding run there is nothing to take
// back.
void frmVisual::Box_Click()
{
    if (!btnAutomatic.Pressed)
        return;
    lblAnalyzed.SetVisible(false);
    Label2.SetVisible(true);
    btnAutomatic.Pressed = false;
    btnAutomatic.Draw();
}

// Starts the automatic run from outside. The form is loaded first, because a later Form_Load would
// replace the measured proposal with the stored settings.
void frmVisual::Analyse()
{
    if (!Loaded())
        Load();
    btnAutomatic_Click();
}

// Times up to nine alpha blends of a 430 x 64 area. The loop gives up after 0.35 s, but the pass
// mark is 0.30 s: nine blends in 0.32 s run to the end and still count as too slow.
bool frmVisual::TestInterface()
{
    const double t0 = sys::GetClock();
    for (int i = 0; i < 9; ++i) {
        modMixBlt::AlphaBlendBlt(picTest.hdc(), 0, 0, 430, 64, picSrc.hdc(), 0, 0, 220);
        if (sys::GetClock() - t0 > 0.35)
            break;
    }
    return sys::GetClock() - t0 <= 0.30;
}

// Times up to nine rounds of six masked and mixed blits, 54 in all. The clock is read only after a
// full round, so a slow computer spends the limit plus at most the rest of one round here.
bool frmVisual::TestShadows()
{
    const double t0 = sys::GetClock();
    gdi::HDC src = picSrc.hdc(), dst = picTest.hdc();
    for (int i = 0; i < 9; ++i) {
        modMixBlt::ColorMixBlt(dst, 0, 0, 68, 170, src, 0, 0, 0, 127);
        modMixBlt::ColorMaskBlt(dst, 0, 0, 106, 130, src, 0, 0, 0, src, 408, 170);
        modMixBlt::ColorMaskBlt(dst, 0, 0, 10, 59, src, 0, 0, 0, src, 0, 0);
        modMixBlt::ColorMixBlt(dst, 0, 0, 75, 60, src, 0, 0, 0, 127);
        modMixBlt::ColorMixBlt(dst, 0, 0, 75, 120, src, 0, 0, 0, 127);
        modMixBlt::ColorMixBlt(dst, 0, 0, 10, 76, src, 0, 0, 0, 127);
        if (sys::GetClock() - t0 > 0.25)
            break;
    }
    return sys::GetClock() - t0 <= 0.25;
}

// Times stretching across the whole screen-sized test bitmap, which is source and target at once;
// only the duration matters, not the picture. The result decides two boxes, the zoom animation and
// the costly transitions.
bool frmVisual::TestZoom(int32_t sx, int32_t sy)
{
    gdi::HDC dc = picTest.hdc();
    gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    gdi::SetStretchBltMode(dc, gdi::COLORONCOLOR);
    const double t0 = sys::GetClock();
    // Shrinking the lower right quarter step by step, then growing it back.
    for (int32_t i = 1; i <= 25; i += 2) {
        // On a 1920 x 1080 screen the small picture goes from 960 x 540 at i = 1 through 320 x 180
        // at i = 3 down to 38 x 21 at i = 25.
        const int32_t w = sx / (2 * i), h = sy / (2 * i);
        gdi::StretchBlt(dc, 0, 0, w, h, dc, sx / 2, sy / 2, sx / 2, sy / 2, gdi::SRCCOPY);
        gdi::StretchBlt(dc, 0, 0, sx, sy, dc, 0, 0, w, h, gdi::SRCCOPY);
        if (sys::GetClock() - t0 > 1.35)
            break;
    }
    // Both loops count from the same start time. If the first one broke off, the check at the top
    // ends this one before its first blit.
    for (int32_t i = 24; i >= 2; i -= 2) {
        if (sys::GetClock() - t0 > 1.35)
            break;
        const int32_t w = sx / (2 * i), h = sy / (2 * i);
        gdi::StretchBlt(dc, sx / 2, 0, w, h, dc, 0, 0, sx, sy, gdi::SRCCOPY);
        gdi::StretchBlt(dc, 0, 0, sx, sy, dc, sx / 2, 0, w, h, gdi::SRCCOPY);
    }
    return sys::GetClock() - t0 <= 2.0;
}

// Times masking a strip 240 pixels high across the screen's width, in two rows of tiles up to 199
// wide. The cost therefore grows with the screen.
bool frmVisual::TestWelcomePage(int32_t sx)
{
    gdi::HDC dc = picTest.hdc();
    const double t0 = sys::GetClock();
    for (int32_t x = 0;; x += 199) {
        // The last column is cut to what is left: at 1920 pixels nine full columns cover 1791 and
        // the tenth is 129 wide. The next width would be negative, which ends the loop.
        const int32_t w = std::min(sx - x, 199);
        if (w <= 0)
            break;
        modMixBlt::ColorMaskBlt(dc, x, 0, w, 120, dc, x, 0, gdi::RGB(255, 255, 255), picSrc.hdc(), 0, 0);
        modMixBlt::ColorMaskBlt(dc, x, 120, w, 120, dc, x, 120, gdi::RGB(255, 255, 255), picSrc.hdc(), 0, 0);
        if (sys::GetClock() - t0 > 1.0)
            break;
    }
    return sys::GetClock() - t0 <= 1.0;
}

// Measures the drawing speed and sets the boxes from it; nothing is stored. The time limits of the
// four tests add up to 2.95 s, and each may overrun by the step in progress, hence the wait
// cursor.
void frmVisual::btnAutomatic_Click()
{
    forms::WaitCursor hourglass;
    const QSize screen = sys::ScreenSize();
    const int32_t sx = std::max(screen.width(), 1), sy = std::max(screen.height(), 1);
    // A missing skin leaves the source empty; the workloads still run.
    picSrc.Create(nullptr, 1, 1);
    picSrc.LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("library.kxg"));
    picTest.Create(nullptr, sx, sy);
    // If either bitmap is missing, the tests are skipped through the && below and count as failed,
    // so the boxes that depend on them are cleared.
    const bool drawable = !picSrc.Invalid() && !picTest.Invalid();
    if (drawable)
        gdi::PatBlt(picTest.hdc(), 0, 0, sx, sy, gdi::BLACKNESS);

    const bool fast1 = drawable && TestInterface();
    const bool fast2 = drawable && TestShadows();
    const bool fast3 = drawable && TestZoom(sx, sy);
    const bool fast4 = drawable && TestWelcomePage(sx);
    // The test bitmap is as large as the screen and a member of the form, so it is released here
    // rather than kept until the form goes.
    picTest.Free();
    picSrc.Free();

    // No test covers these five, so they are ticked whatever the speed.
    for (forms::CheckBox* box : {&chkAnimateAlbums, &chkAnimateShelves, &chkAnimateOpenAlbum,
                                 &chkAnimateEditMode, &chkPageViewShadow})
        box->SetValue(forms::vbChecked);
    // Ticked or clear, but not grey: after an automatic run OK treats the costly transitions
    // alike, even if they were mixed before.
    chkCompliEffects.SetValue(Box(fast3));
    chkAniZoom.SetValue(Box(fast3));
    chkAnimateBars.SetValue(Box(fast1));
    chkDrawShadows.SetValue(Box(fast2));
    chkExtendedWelcomePage.SetValue(Box(fast4));

    lblAnalyzed.SetVisible(true);
    Label2.SetVisible(false);
    // Set after the boxes have their values. Should SetValue raise Click, Box_Click would
    // otherwise take the pressed state and the text back at once.
    btnAutomatic.Pressed = true;
    btnAutomatic.Draw();
}

void frmVisual::btnOK_Click()
{
    // Built anew and not from Look(), so a field added to WindowLook needs a line here and one in
    // Form_Load; otherwise OK would replace its current value with the default.
    WindowLook look;
    look.AnimateEditMode = On(chkAnimateEditMode);
    look.ExtendedWelcomePage = On(chkExtendedWelcomePage);
    look.BarAnimations = On(chkAnimateBars);
    look.AnimateOpenAlbum = On(chkAnimateOpenAlbum);
    look.AnimateShelves = On(chkAnimateShelves);
    look.AnimateAlbums = On(chkAnimateAlbums);
    look.DrawShadows = On(chkDrawShadows);
    // These two are not part of the look. They are written before SetLook, so the editor window
    // already finds the new values when it takes the look over.
    modAlsoInViewer::CfgPageViewShadow = On(chkPageViewShadow);
    modKorvi::CfgAnimateZoom = On(chkAniZoom);

    // The costly transitions: allowed, excluded, or (grey) left as they are.
    const int complicated = chkCompliEffects.Value();
    for (int32_t effect : CostlyEffects) {
        // Allowing removes the value, which Form_Load then reads as 0; excluding stores 1. Grey
        // meets neither branch, so each effect keeps its entry.
        if (complicated == forms::vbChecked)
            modRegTools::DeleteValue(modKorvi::RandomDontUseKey, EffectValue(effect),
                                     registry::HKEY_CURRENT_USER);
        else if (complicated == forms::vbUnchecked)
            modRegTools::SaveLong(modKorvi::RandomDontUseKey, EffectValue(effect), 1,
                                  registry::HKEY_CURRENT_USER);
    }
    // The running program draws its random transitions from the new choice at once.
    modKorvi::LoadRandomEffects();

    TheEditorWindow().SetLook(look);
    forms::Unload(*this);
}

void frmVisual::btnCancel_Click()
{
    // Settings are written only in btnOK_Click, so there is nothing to restore here, even after an
    // automatic run.
    forms::Unload(*this);
}

void frmVisual::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

void frmVisual::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}
