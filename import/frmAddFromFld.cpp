#include "import/frmAddFromFld.h"

#include "import/modFileScan.h"
#include "platform/sys/Background.h"
#include "shell/modKorviHelp.h"

namespace {

const QString HelpTopic = QStringLiteral("usage_addfromfld");

} // namespace

frmAddFromFld::frmAddFromFld()
{
    SetCaption(QStringLiteral("Photos/Videos aus einem Ordner hinzufügen"));
    SetBorderStyle(forms::vbFixedDialog);
    KeyPreview = true;
    // Wide enough for the type box to show the longest list of types whole.
    Move(0, 0, 640, 409);
    Label1.Move(16, 16, 608, 17);
    tree.Move(16, 40, 608, 257);
    Label2.Move(16, 307, 73, 17);
    cmbTypes.Move(88, 304, 536, 21);
    chkSubflds.Move(16, 336, 608, 17);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.Move(343, 368, 89, 25);
    btnCancel.Move(439, 368, 89, 25);
    btnHelp.Move(535, 368, 89, 25);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
    cmbTypes.Click = [this] { cmbTypes_Click(); };
    tree.Click = [this] { tree_Click(); };
}

frmAddFromFld::~frmAddFromFld()
{
    CancelWalk();
}

void frmAddFromFld::Form_Load()
{
    SelectedFiles.reset();
    focusPlaced_ = false;
    for (const QString& text : modFileScan::TypeChoiceTexts(
             QStringLiteral("Bilder und Videos (%1, %2)"), QStringLiteral("Bilder (%1)"),
             QStringLiteral("Videos (%1)"), QStringLiteral("Alle Dateien (*.*)")))
        cmbTypes.AddItem(text);
    cmbTypes.SetListIndex(0);
    chkSubflds.SetValue(forms::vbUnchecked);
    chkSubflds.SetEnabled(true);
}

void frmAddFromFld::Form_Resize()
{
    // The type box takes the focus first: a tree that gets it makes its
    // first folder the current one, and no folder is chosen for the user.
    if (!focusPlaced_) {
        focusPlaced_ = true;
        cmbTypes.SetFocus();
    }
}

void frmAddFromFld::cmbTypes_Click()
{
    FileTypes = modFileScan::TypesOfChoice(cmbTypes.ListIndex());
}

void frmAddFromFld::tree_Click()
{
    // The check mark stays as it is; it only cannot be changed without sub-folders.
    chkSubflds.SetEnabled(tree.CurrentPathHasSubFlds());
}

void frmAddFromFld::btnOK_Click()
{
    const QString folder = tree.CurrentPath();
    if (folder.isEmpty() || Collecting())
        return;
    // The files are collected on a worker thread, so that a large or slow
    // folder tree leaves the window responsive and Abbrechen still works.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    walkCancel_ = cancel;
    auto found = std::make_shared<QStringList>();
    const QStringList types = FileTypes;
    const bool subFolders = chkSubflds.Value() == forms::vbChecked;
    btnOK.SetEnabled(false);
    SetMousePointer(forms::vbArrowHourglass);
    sys::RunInBackground(
        [=] {
            modFileScan::WalkFolders(folder, subFolders, cancel.get(), [&](const QString& path, const QString&) {
                if (modFileScan::IsWantedType(types, path))
                    *found << path;
            });
        },
        alive_,
        [this, cancel, found] {
            if (cancel->load() || walkCancel_ != cancel)
                return;
            walkCancel_.reset();
            SetMousePointer(forms::vbDefault);
            btnOK.SetEnabled(true);
            SelectedFiles = std::make_unique<CStringStack>();
            SelectedFiles->SizeStep = std::max<int32_t>(int32_t(found->size()), 1);
            for (const QString& path : *found)
                SelectedFiles->AddItem(path);
            Hide();
        });
}

void frmAddFromFld::CancelWalk()
{
    if (walkCancel_)
        walkCancel_->store(true);
    walkCancel_.reset();
}

void frmAddFromFld::btnCancel_Click()
{
    Unload();
}

void frmAddFromFld::Form_Unload(int&)
{
    CancelWalk();
    SelectedFiles.reset();
}

void frmAddFromFld::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(HelpTopic, false);
}

void frmAddFromFld::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, HelpTopic, false);
}
