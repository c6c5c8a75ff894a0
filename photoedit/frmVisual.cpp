#include "photoedit/frmVisual.h"
#include "shell/modKorviHelp.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "shell/frmMain.h"

namespace {

int Box(bool value)
{
    return value ? forms::vbChecked : forms::vbUnchecked;
}

bool Ticked(const forms::CheckBox& box)
{
    return box.Value() == forms::vbChecked;
}

bool ComplicatedAllowed()
{
    for (int32_t effect : frmVisual::ComplicatedEffects)
        if (modRegTools::GetLong(modKorvi::RandomDontUseKey, QString::number(effect), 0,
                                 registry::HKEY_CURRENT_USER) != 0)
            return false;
    return true;
}

} // namespace

frmVisual::frmVisual()
    : chkShadows(this, QStringLiteral("Schatten zeichnen")),
      chkAnimateAlbums(this, QStringLiteral("Alben im Regal animieren")),
      chkAnimateOpenAlbum(this, QStringLiteral("Öffnen eines Albums animieren")),
      chkShelfAnimation(this, QStringLiteral("Regalwechsel animieren")),
      chkBarAnimations(this, QStringLiteral("Schaltflächen animieren")),
      chkExtendedWelcome(this, QStringLiteral("Erweiterte Willkommensseite")),
      chkAnimateEditMode(this, QStringLiteral("Wechsel in den Bearbeitungsmodus animieren")),
      chkAnimateZoom(this, QStringLiteral("Zoomen animieren")),
      chkPageViewShadow(this, QStringLiteral("Seitenschatten in der Seitenansicht")),
      chkComplicatedEffects(this, QStringLiteral("Aufwendige Überblendeffekte verwenden")),
      cmdOK(this, QStringLiteral("OK")), cmdCancel(this, QStringLiteral("Abbrechen"))
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Visuelle Effekte"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 380, 340);
    int y = 12;
    for (forms::CheckBox* box : Boxes()) {
        box->Move(12, y, 350, 22);
        y += 26;
    }
    cmdOK.Move(172, y + 8, 90, 26);
    cmdCancel.Move(272, y + 8, 90, 26);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    SetCancelControl(&cmdCancel);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

std::array<forms::CheckBox*, 10> frmVisual::Boxes()
{
    return {&chkShadows,        &chkAnimateAlbums,     &chkAnimateOpenAlbum, &chkShelfAnimation,
            &chkBarAnimations,  &chkExtendedWelcome,   &chkAnimateEditMode,  &chkAnimateZoom,
            &chkPageViewShadow, &chkComplicatedEffects};
}

void frmVisual::Form_Load()
{
    const frmMain& main = forms::Instance<frmMain>();
    chkShadows.SetValue(Box(main.DrawShadows));
    chkAnimateAlbums.SetValue(Box(main.AnimateAlbums));
    chkAnimateOpenAlbum.SetValue(Box(main.AnimateOpenAlbum));
    chkShelfAnimation.SetValue(Box(!main.SettRegalDontAnimate));
    chkBarAnimations.SetValue(Box(main.BarAnimations));
    chkExtendedWelcome.SetValue(Box(main.ExtendedWelcomePage));
    chkAnimateEditMode.SetValue(Box(main.AnimateEditMode));
    chkAnimateZoom.SetValue(Box(modKorvi::CfgAnimateZoom));
    chkPageViewShadow.SetValue(Box(modAlsoInViewer::CfgPageViewShadow));
    chkComplicatedEffects.SetValue(Box(ComplicatedAllowed()));
}

void frmVisual::Analyse()
{
    ++AnalyseCount;
    for (forms::CheckBox* box : Boxes())
        box->SetValue(forms::vbChecked);
}

void frmVisual::cmdOK_Click()
{
    frmMain& main = forms::Instance<frmMain>();
    main.DrawShadows = Ticked(chkShadows);
    main.AnimateAlbums = Ticked(chkAnimateAlbums);
    main.AnimateOpenAlbum = Ticked(chkAnimateOpenAlbum);
    main.SettRegalDontAnimate = !Ticked(chkShelfAnimation);
    main.BarAnimations = Ticked(chkBarAnimations);
    main.ExtendedWelcomePage = Ticked(chkExtendedWelcome);
    main.AnimateEditMode = Ticked(chkAnimateEditMode);
    modKorvi::CfgAnimateZoom = Ticked(chkAnimateZoom);
    modAlsoInViewer::CfgPageViewShadow = Ticked(chkPageViewShadow);
    main.InitBarAnimations();
    // The complicated transitions are excluded from the random one, or allowed again, at once.
    const bool allow = Ticked(chkComplicatedEffects);
    for (int32_t effect : ComplicatedEffects) {
        if (allow)
            modRegTools::DeleteValue(modKorvi::RandomDontUseKey, QString::number(effect),
                                     registry::HKEY_CURRENT_USER);
        else
            modRegTools::SaveLong(modKorvi::RandomDontUseKey, QString::number(effect), 1,
                                  registry::HKEY_CURRENT_USER);
    }
    modKorvi::LoadRandomEffects();
    Unload();
}

void frmVisual::cmdCancel_Click()
{
    Unload();
}

void frmVisual::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_visual"));
}
