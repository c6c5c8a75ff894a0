/*
 * Lets the user choose when a photo's continuous animation ends and hands the choice back through
 * static DlgBack_ members, which stay readable after the window has unloaded. Init turns the given
 * settings into control states, the change handlers keep the seconds box in step with Check2, and
 * cmdOK_Click turns the states back into answers. The text colour of the seconds box is shared
 * state: txtStopAfter_Change sets it and cmdOK_Click reads it as the verdict on the number.
 */
#include "photoedit/frmFunimationSettings.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr gdi::COLORREF Black = 0;
// COLORREF keeps red in the lowest byte, so 0x0000FF is red and not blue.
constexpr gdi::COLORREF Red = 0x0000FF;
constexpr gdi::COLORREF White = 0xFFFFFF;


} // namespace

frmFunimationSettings::frmFunimationSettings()
    : Label1(this, QStringLiteral("Hier können Sie einstellen, ob bzw. wann die Daueranimation dieses Photos "
                                  "vorzeitig beendet werden soll. Wenn Sie keine der folgenden Optionen wählen, "
                                  "läuft die Daueranimation während der ganzen Zeit, in der das Photo in der "
                                  "Show angezeigt wird.")),
      Check1(this, QStringLiteral("Bei erstem Mausklick/Tastendruck Daueranimation beenden")),
      Label2(this, QStringLiteral("Wenn Sie diese Option wählen, wird erst nach einem weiteren "
                                  "Mausklick/Tastendruck das nächste Photo angezeigt.")),
      Check2(this, QStringLiteral("Daueranimation automatisch beenden nach")), txtStopAfter(this),
      Label3(this, QStringLiteral("Sekunden")), cmdOK(this, QStringLiteral("OK")),
      cmdCancel(this, QStringLiteral("Abbrechen")), btnHelp(this, QStringLiteral("Hilfe"))
{
    SetCaption(QStringLiteral("Einstellungen für die Daueranimation"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 440, 262);
    KeyPreview = true;
    Label1.SetWordWrap(true);
    Label1.Move(12, 12, 416, 64);
    Check1.Move(12, 84, 416, 22);
    Label2.SetWordWrap(true);
    Label2.Move(32, 108, 396, 36);
    Check2.Move(12, 154, 280, 22);
    txtStopAfter.Move(296, 154, 60, 22);
    Label3.Move(364, 157, 64, 18);
    cmdOK.Move(148, 218, 88, 30);
    cmdCancel.Move(244, 218, 88, 30);
    btnHelp.Move(340, 218, 88, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    Check2.Click = [this] { Check2_Click(); };
    txtStopAfter.Change = [this] { txtStopAfter_Change(); };
    txtStopAfter.GotFocus = [this] { txtStopAfter_GotFocus(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

void frmFunimationSettings::Form_Load()
{
    // Only cmdOK_Click sets this to true, so closing the window in another way counts as
    // cancelled.
    DlgBack_OKClicked = false;
}

void frmFunimationSettings::Init(bool StopAtClick, double StopAfter, bool NotDefined)
{
    if (NotDefined) {
        Check1.SetValue(forms::vbGrayed);
        Check2.SetValue(forms::vbGrayed);
        txtStopAfter.SetText(QString());
    } else {
        Check1.SetValue(StopAtClick ? forms::vbChecked : forms::vbUnchecked);
        // Zero stands for no time limit: the option is then off and 5 is offered as a starting
        // value. With 2.5 the option is on and the box shows 2.5.
        Check2.SetValue(StopAfter != 0 ? forms::vbChecked : forms::vbUnchecked);
        txtStopAfter.SetText(StopAfter == 0 ? QStringLiteral("5") : sys::NumberToText(StopAfter));
    }
    // Called directly so that the box fits the values just set, whether or not SetValue raises
    // Click.
    Check2_Click();
}

void frmFunimationSettings::Check2_Click()
{
    // Grey counts as on, so the seconds can still be edited while the choice is undecided.
    const bool on = Check2.Value() != forms::vbUnchecked;
    txtStopAfter.SetEnabled(on);
    txtStopAfter.SetBackColor(on ? White : gdi::GetSysColor(gdi::COLOR_BTNFACE));
}

void frmFunimationSettings::txtStopAfter_Change()
{
    double seconds = 0;
    const bool valid = sys::TextToNumber(txtStopAfter.Text(), &seconds) && seconds > 0;
    txtStopAfter.SetForeColor(valid ? Black : Red);
}

void frmFunimationSettings::txtStopAfter_GotFocus()
{
    // Entering the box means wanting the limit, so a grey option becomes checked here and OK will
    // read the number.
    Check2.SetValue(forms::vbChecked);
    txtStopAfter.SetSelStart(0);
    txtStopAfter.SetSelLength(int(txtStopAfter.Text().size()));
}

void frmFunimationSettings::cmdOK_Click()
{
    // A grey box gives false here and true in the matching NDef answer, so a reader has to look at
    // the NDef answer first.
    DlgBack_StopAtClick = Check1.Value() == forms::vbChecked;
    DlgBack_NDefStopAtClick = Check1.Value() == forms::vbGrayed;
    DlgBack_NDefStopAfter = Check2.Value() == forms::vbGrayed;
    if (Check2.Value() == forms::vbChecked) {
        double seconds = 0;
        // The colour covers the range, which conversion alone does not: "-3" converts but is red.
        // The second conversion fetches the value. On failure the window stays open and
        // DlgBack_OKClicked is still false.
        if (txtStopAfter.ForeColor() != Black || !sys::TextToNumber(txtStopAfter.Text(), &seconds)) {
            forms::MsgBox(QStringLiteral("Sie haben eine ungültige Zahl eingegeben. Bitte geben Sie eine Zahl ein, "
                                         "die größer als 0 ist."),
                          forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Tesmo Korvi 3"), Widget());
            txtStopAfter.SetFocus();
            return;
        }
        DlgBack_StopAfter = seconds;
    } else {
        DlgBack_StopAfter = 0;
    }
    Unload();
    DlgBack_OKClicked = true;
}

void frmFunimationSettings::cmdCancel_Click()
{
    DlgBack_OKClicked = false;
    Unload();
}

void frmFunimationSettings::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_edit_funimsettings"));
}

void frmFunimationSettings::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == forms::vbKeyF1)
        btnHelp_Click();
}
