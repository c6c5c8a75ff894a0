/*
 * Loads the album's page, loop and photo source settings into controls and writes them back on OK.
 * Form_Load fills the controls, and ShowSource maps a stored source to the option buttons and the
 * path field. Until OK the edits live in the controls alone; cmdOK_Click then hands the source to
 * the callback, adds the old values of the other settings to the newest undo step and assigns the
 * new ones. That order is what lets a single undo restore everything.
 */
#include "editing/frmAlbSett.h"

#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CUndoStep.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviDialogs.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modKorviShowFolder.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/gdi/Gdi.h"
#include "shell/modKorviHelp.h"

namespace {

const QString HelpTopic = QStringLiteral("usage_albsettings");
const QString PhotosToken = QStringLiteral("<AlbumPhotosPath>");

// The album values the dialog edits besides the photo source, as undo names.
const char* const EditedValues[] = {"Infinite", "MediumDescription", "PhotosPerSinglePage",
                                    "PhotosPerDoublePage"};

// Accepts any letter case and one closing slash of either kind. A token followed by a subfolder
// does not match and is shown as an ordinary folder.
bool IsPhotosToken(const QString& path)
{
    const QString d = path.toLower();
    return d == QLatin1String("<albumphotospath>") || d == QLatin1String("<albumphotospath>\\") ||
           d == QLatin1String("<albumphotospath>/");
}

} // namespace

// Only a reference to Album is kept, so the document must outlive the dialog.
frmAlbSett::frmAlbSett(AlbumDocument& Album, std::function<void(const QString&)> ChangeSource)
    : Frame3(this, QStringLiteral("Seitenansicht")), Frame2(this, QStringLiteral("Show")),
      Frame1(this, QStringLiteral("Standard-Photoquelle")), Picture1(this), Picture2(this), Picture3(this),
      cmdOK(this, QStringLiteral("cmdOK")), cmdCancel(this, QStringLiteral("cmdCancel")),
      btnHelp(this, QStringLiteral("btnHelp")), album_(Album), changeSource_(std::move(ChangeSource))
{
    SetCaption(QStringLiteral("Albumeinstellungen"));
    SetBorderStyle(forms::vbFixedDialog);
    KeyPreview = true;
    Move(0, 0, 540, 452);

    Frame3.Move(66, 8, 462, 84);
    Label4.Move(12, 26, 170, 20);
    cmbSinglePhotos.Move(186, 22, 264, 24);
    Label3.Move(12, 54, 170, 20);
    cmbDoublePhotos.Move(186, 50, 264, 24);

    Frame2.Move(66, 100, 462, 54);
    chkInfinite.Move(12, 24, 440, 22);

    Frame1.Move(66, 162, 462, 234);
    Option1.Move(12, 24, 300, 20);
    Option2.Move(12, 52, 130, 20);
    Text1.Move(146, 50, 304, 22);
    Command1.SetCaption(QStringLiteral("Auswählen..."));
    btnAuto.SetCaption(QStringLiteral("Automatisch"));
    ctlButton1.SetCaption(QStringLiteral("Photoordner öffnen"));
    Command1.Move(146, 80, 110, 28);
    btnAuto.Move(262, 80, 110, 28);
    ctlButton1.Move(146, 114, 226, 28);
    Label1.Move(12, 152, 440, 18);
    Text2.Move(12, 172, 438, 22);
    Label2.Move(12, 198, 440, 32);
    Label2.SetWordWrap(true);
    Label2.SetCaption(QStringLiteral(
        "Wenn sich die Photoquelle auf einem Wechselmedium befindet, wird diese Beschreibung in der Meldung "
        "angezeigt, die Sie aufruft, das Wechselmedium einzulegen."));

    // Each icon beside its frame: the page view, the endless show, the photo folder.
    Picture3.Move(14, 16, 40, 40);
    Picture1.Move(14, 108, 40, 40);
    Picture2.Move(14, 170, 40, 40);

    cmdOK.SetCaption(QStringLiteral("OK"));
    cmdCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    cmdOK.Move(232, 408, 92, 30);
    cmdCancel.Move(334, 408, 92, 30);
    btnHelp.Move(436, 408, 92, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);

    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    btnAuto.Click = [this] { btnAuto_Click(); };
    ctlButton1.Click = [this] { ctlButton1_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(HelpTopic); };
}

void frmAlbSett::Form_Load()
{
    // Neither option, and an empty grey field, until a source is shown.
    Text1.SetEnabled(false);
    Text1.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    ShowSource(album_.Album_DefPath);
    Text2.SetText(album_.Album_MediumDescription);

    const std::pair<forms::PictureBox*, int32_t> icons[] = {
        {&Picture1, 11}, {&Picture2, 10}, {&Picture3, 35}};
    for (const auto& [box, icon] : icons) {
        box->SetWidth(40);
        box->SetHeight(40);
        box->Cls();
        modKorvi::DrawStripIcon(icon, box->hDC(), 0, 0, 40, 255);
        box->Refresh();
    }

    cmbDoublePhotos.Clear();
    for (const char* item :
         {"2 Photos (1 links, 1 rechts)", "3 Photos (2 links, 1 rechts)", "4 Photos (2 links, 2 rechts)",
          "5 Photos (3 links, 2 rechts)", "6 Photos (3 links, 3 rechts)"})
        cmbDoublePhotos.AddItem(QString::fromUtf8(item));
    // The list starts at 2 photos, so the index is the count less 2: 4 photos select index 2, the
    // third entry.
    cmbDoublePhotos.SetListIndex(album_.Album_PhotosPerDoublePage - 2);
    cmbSinglePhotos.Clear();
    cmbSinglePhotos.AddItem(QStringLiteral("1 Photo"));
    for (int n = 2; n <= 9; ++n)
        cmbSinglePhotos.AddItem(QStringLiteral("%1 Photos").arg(n));
    // This list starts at 1 photo, so the index is the count less 1, for counts from 1 to 9.
    cmbSinglePhotos.SetListIndex(album_.Album_PhotosPerSinglePage - 1);
    chkInfinite.SetValue(album_.Album_Infinite ? forms::vbChecked : forms::vbUnchecked);
}

// An empty path changes nothing here, which leaves both options unselected when Form_Load shows an
// album without a source.
void frmAlbSett::ShowSource(const QString& DefPath)
{
    if (IsPhotosToken(DefPath)) {
        Option1.SetValue(true);
        // Called outright, so the state of the field does not rest on SetValue raising a click.
        Option1_Click();
        // For display only: while Option1 is selected, OK stores the token and not this folder.
        Text1.SetText(album_.GetAlbumPhotosPath(album_.Album_FileName));
    } else if (!DefPath.isEmpty()) {
        Text1.SetText(DefPath);
        Option2.SetValue(true);
        Option2_Click();
    }
}

void frmAlbSett::Option1_Click()
{
    Text1.SetEnabled(false);
    Text1.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
}

void frmAlbSett::Option2_Click()
{
    // The text stays, so after a switch from Option1 the album's own photo folder is the starting
    // point for editing.
    Text1.SetEnabled(true);
    Text1.SetBackColor(gdi::GetSysColor(gdi::COLOR_WINDOW));
}

void frmAlbSett::Command1_Click()
{
    const QString folder = modKorvi::BrowseForFolder(
        Widget(),
        QStringLiteral("Bitte wählen Sie den Ordner aus, der als Standard-Photoquelle dienen soll"));
    // An empty result means no folder was chosen, and the field keeps its text.
    if (!folder.isEmpty())
        Text1.SetText(folder);
}

void frmAlbSett::btnAuto_Click()
{
    // A proposal only: the album keeps its folder and its changed mark.
    const QString kept = album_.Album_DefPath;
    const bool wasChanged = album_.Album_Changed;
    // Takes the undo entries of the trial run and is dropped at the end of the method, without
    // being added to the album's history here.
    CUndoStep scratch;
    modKorvi::AutoSetDefPath(album_, scratch);
    const QString proposal = album_.Album_DefPath;
    // AutoSetDefPath works on the live album, so its result is read and then taken back. Only
    // these two values are restored; if it came to change another one, that would have to be saved
    // and put back here as well.
    album_.Album_DefPath = kept;
    album_.Album_Changed = wasChanged;
    // Compared with the album's stored source, not with the field: a proposal equal to it leaves
    // the user's unsaved entry in place.
    if (proposal != kept)
        ShowSource(proposal);
}

void frmAlbSett::ctlButton1_Click()
{
    const QString folder = album_.GetAlbumPhotosPath(album_.Album_FileName);
    if (folder.isEmpty())
        return;
    // The folder may not exist yet, so it is created on demand. The second test covers a failed
    // creation, after which nothing is opened.
    if (!modKorvi::DirExists(folder))
        modKorvi::MakeFolderPath(folder);
    if (modKorvi::DirExists(folder))
        modKorvi::ShowFolder(folder, Widget());
}

void frmAlbSett::cmdOK_Click()
{
    // Stays empty when neither option is selected, and is passed on like that.
    QString source;
    if (Option1.Value())
        source = PhotosToken;
    else if (Option2.Value())
        source = Text1.Text();
    // Has to come first: it creates the undo step that the values below join. Called later, they
    // would be added to whatever step was newest before.
    changeSource_(source);

    // The four values join the folder's step: one undo brings all back.
    if (const std::shared_ptr<CUndoStep> step = album_.NewestUndoStep())
        for (const char* name : EditedValues)
            step->AddItem(CUndoStep::AlbumPropChanged, 0, QString::fromLatin1(name),
                          AlbumProperties::Get(album_, QStringLiteral("Album_") + QString::fromLatin1(name)));
    // Assigned only after the loop has recorded the old values; the other way round, undo would
    // bring back the new ones. The names gain a prefix there, so Infinite is read as
    // Album_Infinite.
    album_.Album_Infinite = chkInfinite.Value() == forms::vbChecked;
    album_.Album_MediumDescription = Text2.Text();
    // Reverses the offsets of Form_Load: index 2 means 3 photos in the single list and 4 in the
    // double one.
    album_.Album_PhotosPerSinglePage = cmbSinglePhotos.ListIndex() + 1;
    album_.Album_PhotosPerDoublePage = cmbDoublePhotos.ListIndex() + 2;
    // Set on every OK, even when no value differs from before.
    album_.Album_Changed = true;
    Unload();
}

void frmAlbSett::cmdCancel_Click()
{
    Unload();
}

void frmAlbSett::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, HelpTopic);
}
