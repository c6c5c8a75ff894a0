/*
 * Asks whether files are linked, copied or moved into the album, and turns the answer for one file
 * into the path to store. Form_Load resets the answers, a mode method sets the wording and the
 * flags behind the help topic and the warning, and InitSetting preselects copying for temporary or
 * removable sources. Option clicks write into the static DlgBack values, which do not depend on
 * the form's lifetime. TakeChosenFile reads them after the dialog has closed and does the copying;
 * the dialog itself touches no files.
 */
#include "editing/frmAddPhotos.h"

#include "core/CPhoto.h"
#include "core/modKorviPaths.h"
#include "editing/RemovableMedium.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "shell/modKorviHelp.h"

frmAddPhotos::frmAddPhotos()
    : Label1(this, QStringLiteral("[whatdo]")), Option1(this, QStringLiteral("[link]")),
      Option2(this, QStringLiteral("[copy]")), Option3(this, QStringLiteral("[move]")), Frame2(this),
      Picture1(this), Shape1(this), Command1(this, QStringLiteral("Command1")),
      Command2(this, QStringLiteral("Command2")), btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("[title]"));
    SetBorderStyle(forms::vbFixedDialog);
    // The form sees keys before the focused control does, so the help key works wherever the focus
    // is.
    KeyPreview = true;
    // The window ends as far below its buttons as right of them.
    Move(0, 0, 460, 284);
    Label1.Move(70, 14, 376, 34);
    Label1.SetWordWrap(true);
    Option1.Move(70, 52, 376, 22);
    Option2.Move(70, 76, 376, 22);
    Option3.Move(70, 100, 376, 22);
    Frame2.SetBorderStyle(0);
    Frame2.Move(60, 130, 390, 100);
    Label2.Move(10, 4, 376, 20);
    Option4.Move(10, 26, 366, 22);
    Option5.Move(10, 50, 366, 22);
    Option6.Move(10, 74, 366, 22);
    // Never shown: its top, 140, marks the row the buttons move up to when Frame2 is hidden.
    Shape1.Move(0, 140, 10, 10);
    Shape1.SetVisible(false);
    Command1.SetCaption(QStringLiteral("OK"));
    Command2.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    Command1.Move(150, 240, 92, 30);
    Command2.Move(252, 240, 92, 30);
    btnHelp.Move(354, 240, 92, 30);
    Command1.SetDefault(true);
    Option1.Click = [this] { DlgBack_ChosenOption = 1, Command1.SetEnabled(true); };
    Option2.Click = [this] { DlgBack_ChosenOption = 2, Command1.SetEnabled(true); };
    Option3.Click = [this] { DlgBack_ChosenOption = 3, Command1.SetEnabled(true); };
    Option4.Click = [this] { DlgBack_InsertPos = 1, Command1.SetEnabled(true); };
    // The position codes do not follow the order of the options: the end is 3, and before the
    // current item is 2.
    Option5.Click = [this] { DlgBack_InsertPos = 3, Command1.SetEnabled(true); };
    Option6.Click = [this] { DlgBack_InsertPos = 2, Command1.SetEnabled(true); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [this] { modKorvi::ShowHelpTopic(HelpTopic()); };
}

// Has to run before the mode methods and InitSetting: it draws icon 12 over theirs, clears
// soundMode_ and selects Option1 again.
void frmAddPhotos::Form_Load()
{
    // The answers are static and still hold those of the previous dialog.
    DlgBack_OKClicked = false;
    DlgBack_ChosenOption = 0;
    soundMode_ = false;
    // Centres the 40 pixel icon in the margin left of the options: 70 / 2 - 20 = 15, which leaves
    // 15 pixels on either side.
    Picture1.Move(Option1.Left() / 2 - 20, Label1.Top(), 40, 40);
    DrawIcon(12);
    Option1.SetValue(true);
    Option5.SetValue(true);
    // Matches the two options just selected, link and end of album, so OK without a further click
    // has valid answers.
    DlgBack_ChosenOption = 1;
    DlgBack_InsertPos = 3;
    Command1.SetEnabled(true);
}

void frmAddPhotos::DrawIcon(int32_t Icon)
{
    // Some modes draw a second icon after Form_Load's, so the earlier one is cleared first.
    Picture1.Cls();
    modKorvi::DrawStripIcon(Icon, Picture1.hDC(), 0, 0, 40, 255);
    Picture1.Refresh();
}

void frmAddPhotos::SetPosSelectionVis(bool Vis, bool BeforeCurrent)
{
    // Set before the early return, so Option6 follows BeforeCurrent even when the frame's
    // visibility stays as it is.
    Option6.SetVisible(BeforeCurrent);
    // Keeps the height from shrinking twice: the first hiding takes the frame's 100 off 284, and a
    // repeated call must not take off another 100.
    if (Vis == Frame2.Visible())
        return;
    Frame2.SetVisible(Vis);
    if (!Vis) {
        SetHeight(Height() - Frame2.Height());
        // Only the top changes. The buttons then end at 140 + 30 = 170 in a window 184 high, the
        // same 14 pixels of margin as before.
        for (ctlButton* b : {&Command1, &Command2, &btnHelp})
            b->Move(b->Face().Left(), Shape1.Top(), b->Face().Width(), b->Face().Height());
    }
}

void frmAddPhotos::SetTexts(const QString& caption, const QString& o1, const QString& o2, const QString& o3,
                            const QString& l1, const QString& l2)
{
    SetCaption(caption);
    Option1.SetCaption(o1);
    Option2.SetCaption(o2);
    // An empty o3 means the mode offers no moving, as when replacing an item or choosing a sound.
    // An empty l2 leaves Label2's caption alone, since those modes have no position to ask for.
    Option3.SetVisible(!o3.isEmpty());
    if (!o3.isEmpty())
        Option3.SetCaption(o3);
    Label1.SetCaption(l1);
    if (!l2.isEmpty())
        Label2.SetCaption(l2);
}

void frmAddPhotos::MultiPhotos()
{
    SetTexts(QStringLiteral("Photos hinzufügen"), QStringLiteral("Verknüpfungen zu Originalphotos einfügen"),
             QStringLiteral("Photos in Photoordner des Albums kopieren"),
             QStringLiteral("In Photoordner des Albums verschieben und Originale entfernen"),
             QStringLiteral("Wie möchten Sie mit den Photodateien verfahren?"),
             QStringLiteral("Wo möchten Sie die Photos einfügen?"));
    // Each mode sets all three flags, so nothing remains of a mode chosen earlier on the same
    // form.
    replaceMode_ = soundMode_ = false;
    severalFiles_ = true;
}

void frmAddPhotos::OnlyOnePhoto()
{
    SetTexts(QStringLiteral("Photo hinzufügen"), QStringLiteral("Verknüpfung zu Originalphoto einfügen"),
             QStringLiteral("Photo in Photoordner des Albums kopieren"),
             QStringLiteral("In Photoordner des Albums verschieben und Original entfernen"),
             QStringLiteral("Wie möchten Sie mit der Photodatei verfahren?"),
             QStringLiteral("Wo möchten Sie das Photo einfügen?"));
    replaceMode_ = soundMode_ = false;
    severalFiles_ = false;
}

void frmAddPhotos::OnlyVideos()
{
    SetTexts(QStringLiteral("Video(s) hinzufügen"),
             QStringLiteral("Verknüpfung(en) zu Originalvideo(s) einfügen"),
             QStringLiteral("Video(s) in Photoordner des Albums kopieren"),
             QStringLiteral("In Photoordner des Albums verschieben und Original(e) entfernen"),
             QStringLiteral("Wie möchten Sie mit der Videodatei/den Videodateien verfahren?"),
             QStringLiteral("Wo möchten Sie das Video/die Videos einfügen?"));
    replaceMode_ = soundMode_ = false;
    // The files may be several: the warning speaks of several.
    severalFiles_ = true;
}

void frmAddPhotos::ReplacePhoto()
{
    SetTexts(QStringLiteral("Photo ersetzen"), QStringLiteral("Verknüpfung zu Originalphoto verwenden"),
             QStringLiteral("Photo in Photoordner des Albums kopieren"), QString(),
             QStringLiteral("Wie möchten Sie mit der neuen Photodatei verfahren?"), QString());
    // Replaces the icon Form_Load drew; the modes that add items keep that one.
    DrawIcon(31);
    replaceMode_ = true;
    soundMode_ = severalFiles_ = false;
}

void frmAddPhotos::ReplaceVideo()
{
    SetTexts(QStringLiteral("Video ersetzen"), QStringLiteral("Verknüpfung zu Originalvideo verwenden"),
             QStringLiteral("Video in Photoordner des Albums kopieren"), QString(),
             QStringLiteral("Wie möchten Sie mit der neuen Videodatei verfahren?"), QString());
    DrawIcon(31);
    replaceMode_ = true;
    soundMode_ = severalFiles_ = false;
}

void frmAddPhotos::Sound()
{
    SetTexts(QStringLiteral("Sounddatei auswählen"), QStringLiteral("Verknüpfung zu Sounddatei verwenden"),
             QStringLiteral("Sounddatei in Photoordner des Albums kopieren"), QString(),
             QStringLiteral("Wie möchten Sie mit der Sounddatei verfahren?"), QString());
    DrawIcon(5);
    soundMode_ = true;
    replaceMode_ = severalFiles_ = false;
}

void frmAddPhotos::InitSetting(const QString& SrcPath)
{
    // Works on a lowered copy with forward slashes, so D:\Temp\a.jpg is matched as d:/temp/a.jpg.
    // SrcPath itself stays as given, because the mount lookup below compares case.
    const QString lower = QString(SrcPath).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
    if (lower.contains(QLatin1String("/temp")) || lower.contains(QLatin1String("/tmp/")))
        Option2.SetValue(true);
    // Cleared on each call, so the warning in Command1_Click depends on the latest source only.
    // The volume name is needed just for the call; an empty result means a fixed disk.
    removable_ = false;
    QString volume;
    if (!modKorvi::RemovableMediumOf(SrcPath, volume).isEmpty()) {
        Option2.SetValue(true);
        removable_ = true;
    }
}

QString frmAddPhotos::HelpTopic() const
{
    if (replaceMode_)
        return QStringLiteral("usage_replacephoto");
    if (soundMode_)
        return QStringLiteral("usage_addsound");
    return QStringLiteral("usage_addphotos");
}

void frmAddPhotos::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, HelpTopic());
}

void frmAddPhotos::Command1_Click()
{
    // Only linking needs the warning: copied or moved files no longer depend on the medium being
    // present.
    if (Option1.Value() && removable_) {
        const QString text =
            severalFiles_
                ? QStringLiteral(
                      "Die Dateien befinden sich auf einem nicht-eingebauten Speichermedium (z.B. CD, "
                      "USB-Stick, Digitalkamera). Wenn Sie nur Verknüpfungen zu diesen Dateien ins Album "
                      "einfügen, sind die entsprechenden Photos/Videos nur verfügbar, wenn das "
                      "Speichermedium eingelegt bzw. angeschlossen ist.")
                : QStringLiteral(
                      "Die Datei befindet sich auf einem nicht-eingebauten Speichermedium (z.B. CD, "
                      "USB-Stick, Digitalkamera). Wenn Sie nur eine Verknüpfung zu dieser Datei ins Album "
                      "einfügen, ist ") +
                      (soundMode_ ? QStringLiteral("der Sound") : QStringLiteral("das Photo/Video")) +
                      QStringLiteral(
                          " nur verfügbar, wenn das Speichermedium eingelegt bzw. angeschlossen ist.");
        // Cancelling the warning leaves the dialog open with DlgBack_OKClicked still false, so
        // another option can be chosen.
        if (forms::MsgBox(text, forms::vbOKCancel | forms::vbInformation, QStringLiteral("Tesmo Korvi 3"),
                          Widget()) == forms::vbCancel)
            return;
    }
    DlgBack_OKClicked = true;
    Unload();
}

void frmAddPhotos::Command2_Click()
{
    // DlgBack_OKClicked keeps the false from Form_Load, which is how the caller recognises a
    // cancelled dialog.
    Unload();
}

bool TakeChosenFile(QString& File, const QString& PhotosFolder, forms::Form& Owner)
{
    if (!frmAddPhotos::DlgBack_OKClicked || frmAddPhotos::DlgBack_ChosenOption == 0)
        return false;
    // All work is done on this local copy and File is assigned only at the end, so every return of
    // false leaves it unchanged. A linked file skips the copying and goes straight to the token
    // step.
    QString file = File;
    if (frmAddPhotos::DlgBack_ChosenOption == 2) {
        if (PhotosFolder.isEmpty())
            return false;
        modKorvi::MakeFolderPath(PhotosFolder);
        // The target name is made unique within the folder, so a copy does not replace another
        // item's file of the same name.
        const QString target = modKorvi::CombinePath(
            PhotosFolder, modKorvi::GetUniqueFileName(PhotosFolder, modKorvi::GetFilePart(file), true));
        forms::Screen.SetMousePointer(forms::vbHourglass);
        Owner.SetEnabled(false);
        const sys::FileOpResult copied =
            shell::CopyFiles({file}, target, sys::FOF_NOCONFIRMATION, Owner.Widget());
        // The owner and the mouse pointer are restored before the result is examined; returning on
        // a failed copy ahead of this would leave the owner disabled.
        Owner.SetEnabled(true);
        Owner.ZOrder(0);
        forms::Screen.SetMousePointer(forms::vbDefault);
        // Both the reported result and the file on disk must confirm the copy before the album is
        // given its path.
        if (!copied.Ok() || !modKorvi::FileExists(target))
            return false;
        file = target;
    }
    // Applies to links too: a file that already lies in the photos folder is stored with the
    // token.
    File = modKorvi::TokenizePhotosPath(file, PhotosFolder);
    return true;
}
