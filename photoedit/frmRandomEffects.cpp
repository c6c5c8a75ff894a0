/*
 * Shows the effects as a tick list and keeps the choice in the user's registry as exclusions, one
 * value per unticked effect. Form_Load ties each row to its effect number and sets the ticks from
 * the stored values; the buttons then change only the list. OK compares each row with the
 * registry, writes or deletes where they differ, and has the random pool loaded again before
 * unloading.
 */
#include "photoedit/frmRandomEffects.h"

#include "core/modKorviEffects.h"
#include "core/modRegTools.h"
#include "shell/modKorviHelp.h"

namespace {

// The value's name is the effect number in decimal, such as "5". A missing value reads as 0, which
// means allowed, so an effect never excluded starts out ticked.
int32_t ExclusionOf(int32_t effect)
{
    return modRegTools::GetLong(modKorvi::RandomDontUseKey, QString::number(effect), 0,
                                registry::HKEY_CURRENT_USER);
}

} // namespace

frmRandomEffects::frmRandomEffects()
    : Label1(this, QStringLiteral("Hier können Sie einstellen, aus welchen Animationseffekten ein zufälliger "
                                  "Animationseffekt ausgewählt werden soll, wenn als Animationseffekt "
                                  "\"Zufällig\" gewählt wird.")),
      lstEffects(this), cmdSelAll(this, QStringLiteral("Alle auswählen")), cmdOK(this, QStringLiteral("OK")),
      cmdCancel(this, QStringLiteral("Abbrechen")), btnHelp(this, QStringLiteral("Hilfe"))
{
    SetCaption(QStringLiteral("Einstellungen für die Zufallsanimation"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 380, 470);
    Label1.Move(12, 12, 356, 48);
    Label1.SetWordWrap(true);
    Label1.SetBackStyle(0);
    lstEffects.SetCheckBoxes(true);
    lstEffects.Move(12, 66, 356, 340);
    KeyPreview = true;
    cmdSelAll.Move(12, 422, 110, 30);
    cmdOK.Move(128, 422, 76, 30);
    cmdCancel.Move(210, 422, 76, 30);
    btnHelp.Move(292, 422, 76, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);

    cmdSelAll.Click = [this] { cmdSelAll_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

void frmRandomEffects::Form_Load()
{
    lstEffects.Clear();
    modKorvi::FillEffects(lstEffects, -1);
    // Numbers must be given before rows are removed: afterwards row 0 holds effect 1 and row 1
    // holds effect 3.
    for (int i = 0; i < lstEffects.ListCount(); ++i)
        lstEffects.SetItemData(i, i);
    // Neither "(Kein)" nor the random transition itself can be drawn.
    lstEffects.RemoveItem(0);
    // The first removal moved the rows up by one, so index 1 is now effect 2.
    lstEffects.RemoveItem(1);
    for (int i = 0; i < lstEffects.ListCount(); ++i)
        lstEffects.SetChecked(i, ExclusionOf(lstEffects.ItemData(i)) == 0);
    lstEffects.SetListIndex(-1);
}

void frmRandomEffects::cmdSelAll_Click()
{
    for (int i = 0; i < lstEffects.ListCount(); ++i)
        lstEffects.SetChecked(i, true);
}

void frmRandomEffects::cmdOK_Click()
{
    for (int i = 0; i < lstEffects.ListCount(); ++i) {
        const int32_t effect = lstEffects.ItemData(i);
        const int32_t stored = ExclusionOf(effect);
        // An exclusion of 1 or more is left as it is. A negative one, say -1, also loads as
        // unticked and is rewritten as 1 here.
        if (!lstEffects.Checked(i)) {
            if (stored <= 0)
                modRegTools::SaveLong(modKorvi::RandomDontUseKey, QString::number(effect), 1,
                                      registry::HKEY_CURRENT_USER);
        } else if (stored != 0) {
            // Allowed effects have no value at all, rather than a stored 0.
            modRegTools::DeleteValue(modKorvi::RandomDontUseKey, QString::number(effect),
                                     registry::HKEY_CURRENT_USER);
        }
    }
    // Comes after the loop, when all exclusions are up to date in the registry.
    modKorvi::LoadRandomEffects();
    Unload();
}

void frmRandomEffects::cmdCancel_Click()
{
    Unload();
}

void frmRandomEffects::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_settings"));
}

void frmRandomEffects::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_settings"));
}
