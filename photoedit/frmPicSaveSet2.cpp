/*
 * Asks whether edits go into new files or overwrite the existing ones, and leaves the answer in
 * OKClicked, OverwriteOld and KeepUnaltered. Plural and Singular set the wording and two flags,
 * and ShowOption derives from these flags and the chosen option which controls are visible.
 * Form_Load starts with the plural form, so Singular has to be called after loading or its texts
 * are replaced. A timer moves the warning icon up and down for as long as the window lives.
 */
#include "photoedit/frmPicSaveSet2.h"

#include "platform/forms/SystemIcons.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr int kIconLeft = 16;
constexpr int kIconTop = 140;

void DrawIcon(forms::PictureBox& box, forms::SystemIcon icon, gdi::COLORREF back)
{
    // The colour comes before Cls, which fills the box with it; otherwise the icon would stand on
    // the old background.
    box.SetBackColor(back);
    box.Cls();
    forms::DrawSystemIcon(box.hDC(), 0, 0, icon);
    box.Refresh();
}

} // namespace

frmPicSaveSet2::frmPicSaveSet2()
    : Label1(this, QStringLiteral("Wo möchten Sie die Bearbeitungen speichern?")), Frame1(this),
      OptNewFile(&Frame1), optOldFile(&Frame1), Frame2(this), Picture1(this), Picture2(this), lblWarning(this),
      lblHint(this), lblWarning2(this),
      chkDontKeepUnaltered(this, QStringLiteral("Unbearbeitete Dateien ebenfalls in Photoordner kopieren")),
      btnOK(this, QStringLiteral("btnOK")), btnCancel(this, QStringLiteral("btnCancel")),
      btnHelp(this, QStringLiteral("btnHelp")), Timer1(this, 100, true)
{
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 470, 330);
    KeyPreview = true;

    Label1.Move(16, 14, 438, 20);
    Label1.SetFontBold(true);
    Frame1.Move(16, 40, 438, 80);
    OptNewFile.Move(12, 20, 416, 22);
    optOldFile.Move(12, 48, 416, 22);
    Frame2.Move(16, 130, 438, 2);
    // Both icons share one place, as do lblWarning and lblHint below. ShowOption shows one set at
    // a time, so they must not become visible together.
    for (forms::PictureBox* box : {&Picture1, &Picture2}) {
        box->Move(kIconLeft, kIconTop, 32, 32);
        box->SetBorderStyle(0);
        box->SetAutoRedraw(true);
    }
    lblWarning.Move(58, 140, 396, 84);
    lblWarning.SetWordWrap(true);
    lblWarning.SetFontBold(true);
    lblHint.Move(58, 140, 396, 70);
    lblHint.SetWordWrap(true);
    lblWarning2.Move(58, 212, 396, 34);
    lblWarning2.SetWordWrap(true);
    chkDontKeepUnaltered.Move(58, 250, 396, 22);

    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.Move(176, 286, 88, 30);
    btnCancel.Move(272, 286, 88, 30);
    btnHelp.Move(368, 286, 88, 30);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    OptNewFile.Click = [this] { OptNewFile_Click(); };
    optOldFile.Click = [this] { optOldFile_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
    // The timer was created enabled, so the icon starts moving without a further call.
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

frmPicSaveSet2::~frmPicSaveSet2() = default;

void frmPicSaveSet2::Form_Load()
{
    OKClicked = false;
    DrawIcon(Picture1, forms::SystemIcon::Exclamation, BackColor());
    DrawIcon(Picture2, forms::SystemIcon::Information, BackColor());
    // Sets both flags and all texts, so that the window is complete even if Singular is not
    // called.
    Plural();
    // The choice that leaves the old files alone is preselected on each load.
    OptNewFile.SetValue(true);
    // Needed again because the call inside Plural still saw the option from before this selection.
    ShowOption();
}

void frmPicSaveSet2::Plural()
{
    SetCaption(QStringLiteral("Bearbeitungen in Photodateien übernehmen"));
    OptNewFile.SetCaption(QStringLiteral("In neuen Dateien im Photoordner des Albums (empfohlen)"));
    optOldFile.SetCaption(QStringLiteral("In den bisherigen (Original-) Dateien"));
    lblWarning.SetCaption(
        QStringLiteral("Wenn Sie diese Option wählen, werden die bisherigen Dateien überschrieben und die "
                       "Bearbeitung kann nicht mehr rückgängig gemacht werden! Dabei können Bilddaten "
                       "unwiederbringlich verloren gehen!"));
    // Among several photos some may lie in the photos folder, so the warning about deleting the
    // originals later is shown for them all.
    inPhotoFolder_ = true;
    several_ = true;
    lblHint.SetCaption(
        QStringLiteral("Bei Photos, deren Photodateien sich bereits im Photoordner des Albums befinden, "
                       "bleiben die bisherige Versionen im Photoordner enthalten, bis Sie das Album "
                       "schließen. Dann werden Sie gefragt, ob Sie die überflüssigen Dateien aus dem "
                       "Photoordner löschen möchten."));
    lblWarning2.SetCaption(QStringLiteral("Wenn Sie dann die Originaldateien löschen (lassen), können "
                                          "Bildinformationen unwiederbringlich verloren gehen!"));
    ShowOption();
}

void frmPicSaveSet2::Singular(bool InPhotoFld)
{
    SetCaption(QStringLiteral("Bearbeitungen in Photodatei übernehmen"));
    OptNewFile.SetCaption(QStringLiteral("In einer neuen Datei im Photoordner des Albums (empfohlen)"));
    optOldFile.SetCaption(QStringLiteral("In der bisherigen (Original-) Datei"));
    lblWarning.SetCaption(
        QStringLiteral("Wenn Sie diese Option wählen, wird die bisherige Datei überschrieben und die "
                       "Bearbeitung kann nicht mehr rückgängig gemacht werden! Dabei können Bilddaten "
                       "unwiederbringlich verloren gehen!"));
    // Decides whether lblWarning2 can appear. An original outside the photos folder is not among
    // the files offered for deletion when the album closes, so that warning would not apply.
    inPhotoFolder_ = InPhotoFld;
    several_ = false;
    if (InPhotoFld) {
        lblHint.SetCaption(QStringLiteral(
            "Die bisherige Version der Photodatei bleibt im Photoordner des Albums enthalten, bis Sie das "
            "Album schließen. Dann werden Sie gefragt, ob Sie die überflüssigen Dateien aus dem Photoordner "
            "löschen möchten."));
        lblWarning2.SetCaption(QStringLiteral(
            "Wenn Sie dann die Originaldatei löschen lassen, können Bildinformationen unwiederbringlich "
            "verloren gehen!"));
    } else {
        // lblWarning2 keeps its former text here, which does not matter because inPhotoFolder_ is
        // false and ShowOption hides it.
        lblHint.SetCaption(QStringLiteral("Die Originaldatei bleibt bei dieser Aktion unangetastet."));
    }
    ShowOption();
}

void frmPicSaveSet2::ShowOption()
{
    // Asks the overwrite option, so having neither option selected counts as new files and the
    // overwrite warning stays hidden.
    const bool newFile = !optOldFile.Value();
    lblHint.SetVisible(newFile);
    Picture2.SetVisible(newFile);
    // With new files chosen, Singular(false) shows only the hint, Singular(true) adds this
    // warning, and Plural adds the check box as well.
    lblWarning2.SetVisible(newFile && inPhotoFolder_);
    chkDontKeepUnaltered.SetVisible(newFile && several_);
    lblWarning.SetVisible(!newFile);
    Picture1.SetVisible(!newFile);
}

void frmPicSaveSet2::OptNewFile_Click()
{
    ShowOption();
}

void frmPicSaveSet2::optOldFile_Click()
{
    ShowOption();
}

void frmPicSaveSet2::Timer1_Timer()
{
    hopped_ = !hopped_;
    // The top alternates between 140 and 143. The position is worked out from the constant each
    // time, so the icon cannot drift.
    Picture1.Move(kIconLeft, kIconTop + (hopped_ ? 3 : 0), 32, 32);
}

void frmPicSaveSet2::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_storeedits"));
}

void frmPicSaveSet2::btnOK_Click()
{
    OKClicked = true;
    OverwriteOld = optOldFile.Value();
    // The meaning is reversed: the box offers to copy unedited files as well, so a tick gives
    // KeepUnaltered = false. The controls are read before the window unloads.
    KeepUnaltered = chkDontKeepUnaltered.Value() != forms::vbChecked;
    Unload();
}

void frmPicSaveSet2::btnCancel_Click()
{
    // OverwriteOld and KeepUnaltered are not touched here, so they mean something only when
    // OKClicked is true.
    OKClicked = false;
    Unload();
}

void frmPicSaveSet2::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_storeedits"));
}
