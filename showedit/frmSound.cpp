/*
 * Edits the sound settings of the item marked in the editor's album. Form_Load copies the item's
 * fields into the controls and the two static cut values, and everything up to OK works on those
 * copies. Choosing a file resets the cut, and the trimming dialog reads the cut values and writes
 * them back. OK records the old fields in one undo step, writes the new ones to the item and tells
 * the editor, so closing the dialog any other way leaves the item as it was.
 */
#include "showedit/frmSound.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "editing/frmAddPhotos.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"
#include "showedit/ShowEditorWindow.h"
#include "showedit/frmSoundCut.h"

#include <cstdlib>

namespace {

// The editor's open album.
AlbumDocument& EditorAlbum()
{
    return ShowEditor().EditorAlbum();
}

// The number in a box as a whole number without its sign; false when the
// text is no number or its size leaves the 32-bit range.
bool ReadCount(const forms::TextBox& Box, int32_t& Out)
{
    double value = 0;
    if (!sys::TextToNumber(Box.Text(), &value))
        return false;
    // Halves go to the even neighbour before the sign is dropped: -2.5 gives 2 and 3.5 gives 4.
    const double whole = std::abs(sys::RoundHalfEven(value));
    // Written as a negated test so that a NaN is refused too. The check has to come before the
    // cast, which is undefined for values an int32_t cannot hold.
    if (!(whole <= 2147483647.0))
        return false;
    Out = int32_t(whole);
    return true;
}

// A count stored when its box is ticked, else 0; an unreadable number keeps
// the field as it was.
void StoreCount(const forms::CheckBox& Check, const forms::TextBox& Box, int32_t& Field)
{
    if (Check.Value() != forms::vbChecked) {
        Field = 0;
        return;
    }
    int32_t value = 0;
    if (ReadCount(Box, value))
        Field = value;
}

} // namespace

frmSound::frmSound()
    : Label2(this,
             QStringLiteral("Legen Sie hier den Sound fest, der mit diesem Photo abgespielt werden soll.")),
      Picture1(this), Label1(this, QStringLiteral("Sounddatei:")), txtFile(this),
      Command1(this, QStringLiteral("Auswählen...")),
      Command3(this, QStringLiteral("Sound von Photo entfernen")),
      Label4(this,
             QStringLiteral("Klicken Sie auf \"Auswählen...\", um eine Sounddatei für dieses Photo "
                            "auszuwählen. Anschließend werden hier erweiterte Einstellungsmöglichkeiten "
                            "angezeigt.")),
      Frame1(this), cmdOK(this, QStringLiteral("OK")), cmdCancel(this, QStringLiteral("Abbrechen")),
      btnHelp(this, QStringLiteral("Hilfe"))
{
    SetCaption(QStringLiteral("Sound"));
    SetBorderStyle(forms::vbFixedDialog);
    KeyPreview = true;
    Move(0, 0, 470, 392);
    Label2.SetWordWrap(true);
    Label2.Move(64, 12, 394, 36);
    Label1.Move(64, 58, 100, 18);
    txtFile.Move(64, 78, 394, 22);
    Command1.Move(64, 106, 120, 26);
    Command3.Move(192, 106, 200, 26);
    Label4.SetWordWrap(true);
    Label4.Move(64, 146, 394, 50);
    Frame1.SetCaption(QStringLiteral("Soundeinstellungen"));
    Frame1.Move(12, 142, 446, 192);
    // From here to chkRepeat the positions count from the corner of Frame1, the parent given to
    // these controls in the class. Hiding the frame therefore hides them all together.
    Command2.Move(12, 24, 120, 26);
    chkEndPhotos.Move(12, 62, 200, 22);
    txtPhotos.Move(216, 62, 70, 22);
    Label3.Move(292, 65, 80, 18);
    chkFadeIn.Move(12, 94, 200, 22);
    txtFadeIn.Move(216, 94, 70, 22);
    Label7.Move(292, 97, 40, 18);
    chkFadeOut.Move(12, 126, 200, 22);
    txtFadeOut.Move(216, 126, 70, 22);
    Label8.Move(292, 129, 40, 18);
    chkRepeat.Move(12, 158, 300, 22);
    cmdOK.Move(178, 350, 88, 30);
    cmdCancel.Move(274, 350, 88, 30);
    btnHelp.Move(370, 350, 88, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);

    // The settings take the place of the hint once there is a file.
    txtFile.Change = [this] {
        Frame1.SetVisible(!txtFile.Text().isEmpty());
        Label4.SetVisible(txtFile.Text().isEmpty());
    };
    for (forms::Label* label : {&Label3, &Label7, &Label8})
        label->SetBackStyle(0);
    chkEndPhotos.Click = [this] { ShowBoxState(chkEndPhotos, txtPhotos); };
    chkFadeIn.Click = [this] { ShowBoxState(chkFadeIn, txtFadeIn); };
    chkFadeOut.Click = [this] { ShowBoxState(chkFadeOut, txtFadeOut); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    // Nothing has to be restored: the item is written in cmdOK_Click alone, and the next Form_Load
    // overwrites the static cut values.
    cmdCancel.Click = [this] { Unload(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_edit_sound")); };
}

void frmSound::ShowBoxState(const forms::CheckBox& Check, forms::TextBox& Box)
{
    // The number stays in the box while it is disabled, so ticking the box again brings it back.
    // StoreCount ignores that number as long as the tick is off.
    const bool on = Check.Value() == forms::vbChecked;
    Box.SetEnabled(on);
    Box.SetBackColor(gdi::GetSysColor(on ? gdi::COLOR_WINDOW : gdi::COLOR_BTNFACE));
}

void frmSound::Form_Load()
{
    const AlbumDocument& album = EditorAlbum();
    const std::shared_ptr<CPhoto> item = album.PhotoAt(album.Album_MarkedPhoto);
    // Without a marked item the controls show the values of a default CPhoto, and cmdOK_Click then
    // stores nothing.
    const CPhoto none;
    const CPhoto& p = item ? *item : none;
    txtFile.SetText(p.SoundFile);
    // Set here as well as in txtFile.Change, so that the right one of frame and hint shows even if
    // setting the text does not raise Change.
    Frame1.SetVisible(!p.SoundFile.isEmpty());
    Label4.SetVisible(p.SoundFile.isEmpty());
    // A value below 1 means the setting is off; the box then holds a suggestion for when the user
    // ticks it. A stored fade of 0 shows an unticked box with 1000, a fade of 250 a ticked box
    // with 250.
    const auto preset = [](forms::CheckBox& check, forms::TextBox& box, int32_t value, const QString& unset) {
        check.SetValue(value < 1 ? forms::vbUnchecked : forms::vbChecked);
        box.SetText(value < 1 ? unset : QString::number(value));
        ShowBoxState(check, box);
    };
    preset(chkEndPhotos, txtPhotos, p.SoundEndPhotos, QStringLiteral("1"));
    // The cut has no control in this dialog. It lives in the static members, which frmSoundCut
    // changes on its own OK and cmdOK_Click stores.
    SoundCutStart = p.SoundStart;
    SoundCutEnd = p.SoundEnd;
    preset(chkFadeOut, txtFadeOut, p.SoundFadeOut, QStringLiteral("1000"));
    preset(chkFadeIn, txtFadeIn, p.SoundFadeIn, QStringLiteral("1000"));
    chkRepeat.SetValue(p.SoundRepeat ? forms::vbChecked : forms::vbUnchecked);
    // The icon in the margin left of the text.
    Picture1.Move(Label2.Left() / 2 - 20, Label2.Top(), 40, 40);
    Picture1.SetAutoRedraw(true);
    Picture1.Cls();
    modKorvi::DrawStripIcon(5, Picture1.hDC(), 0, 0, 40, 255);
    Picture1.Refresh();
}

void frmSound::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_edit_sound"));
}

// Chooses a sound file and asks whether it is linked or copied into the
// album's photos folder.
void frmSound::Command1_Click()
{
    const AlbumDocument& album = EditorAlbum();
    forms::OpenFileRequest request;
    request.title = QStringLiteral("Sounddatei auswählen");
    if (!album.Album_DefPath.isEmpty())
        request.initialFolder = modKorvi::WithoutTrailingSeparator(album.CompletePath(album.Album_DefPath));
    request.filter =
        QStringLiteral("Sounddateien (*.mp3;*.wav;*.mid;*.rmi;*.wma)|*.mp3;*.wav;*.mid;*.rmi;*.wma|"
                       "Alle Dateien (*.*)|*.*");
    request.filterIndex = 1;
    request.owner = Widget();
    const forms::OpenFileResult chosen = forms::OpenFileDialog(request);
    // Cancelling here keeps the present file together with its cut.
    if (chosen.cancelled || chosen.files.isEmpty())
        return;
    QString file = chosen.files.first();
    {
        frmAddPhotos& ask = forms::Instance<frmAddPhotos>();
        // The question dialog is prepared for a single sound file before ShowModal, which returns
        // once the user has answered. TakeChosenFile comes after it for that reason.
        ask.SetPosSelectionVis(false);
        ask.Sound();
        ask.InitSetting(file);
        ask.ShowModal(this);
    }
    // On false the text and the cut stay as they are, so the old file never ends up with a cleared
    // cut.
    if (!TakeChosenFile(file, album.GetAlbumPhotosPath(album.Album_FileName), *this))
        return;
    // A new file plays whole, whatever part of the old one was chosen.
    SoundCutStart = 0;
    SoundCutEnd = 0;
    txtFile.SetText(file);
}

// Opens the trimming dialog on the file now in the text box, which may differ from the one stored
// in the item. When Init returns false, that dialog has already shown its message and unloaded
// itself, so it must not be shown. Its result arrives in the static cut values, so nothing is read
// back here.
void frmSound::Command2_Click()
{
    frmSoundCut& cut = forms::Instance<frmSoundCut>();
    if (cut.Init(SoundCutStart, SoundCutEnd, EditorAlbum().CompletePath(txtFile.Text())))
        cut.ShowModal(this);
}

void frmSound::Command3_Click()
{
    // Clearing the text hides the settings through txtFile.Change. The cut and the number boxes
    // keep their values, and the item keeps its file until OK.
    txtFile.SetText(QString());
}

// Stores the seven sound fields of the marked item as one undo step.
void frmSound::cmdOK_Click()
{
    AlbumDocument& album = EditorAlbum();
    const int32_t index = album.Album_MarkedPhoto;
    const std::shared_ptr<CPhoto> item = album.PhotoAt(index);
    if (item) {
        auto step = std::make_shared<CUndoStep>();
        // The step takes the old values from the item, so it has to be filled before the
        // assignments below. A field newly stored here must also join this list, or undo would not
        // bring it back.
        step->AddProperties(index, *item,
                            {"SoundFile", "SoundEnd", "SoundEndPhotos", "SoundFadeIn", "SoundFadeOut",
                             "SoundRepeat", "SoundStart"});
        item->SoundFile = txtFile.Text();
        // A ticked box holding 0 stores 0, which Form_Load shows as unticked the next time.
        StoreCount(chkEndPhotos, txtPhotos, item->SoundEndPhotos);
        item->SoundStart = SoundCutStart;
        item->SoundEnd = SoundCutEnd;
        StoreCount(chkFadeIn, txtFadeIn, item->SoundFadeIn);
        StoreCount(chkFadeOut, txtFadeOut, item->SoundFadeOut);
        item->SoundRepeat = chkRepeat.Value() != forms::vbUnchecked;
        album.PushUndoStep(step);
        album.Album_Changed = true;
        ShowEditor().ItemLooksChanged(index);
    }
    Unload();
}
