/*
 * Lists files that an album no longer needs and turns the user's choice into Result; it moves or
 * deletes nothing itself. Form_Load resets Result and empties both the list and its icons, so
 * AddItem has to be called after loading. AddItem gets each row's picture from IconIndexOf, which
 * keeps one icon per extension in IL. The buttons and the letter keys end in the same handlers,
 * which set Result and then unload.
 */
#include "photoedit/frmOrphan.h"
#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/Convert.h"

namespace {

constexpr int kInnerWidth = 484;
constexpr int kInnerHeight = 440;
const gdi::COLORREF kLinkColor = gdi::RGB(0, 0, 128);

} // namespace

frmOrphan::frmOrphan()
    : Picture1(this), lblAlbName(this), Label1(this), lblBeforeHelpLink(this, QStringLiteral("Im ")),
      lblHelpLink(this, QStringLiteral("Photoordner")), linHelpLink(this), Label5(this),
      Label3(this, QStringLiteral("Nicht mehr benötigte Dateien:")), lvList(this), Label4(this), Label2(this),
      cmdYes(this, QStringLiteral("cmdYes")), cmdNo(this, QStringLiteral("cmdNo")),
      cmdCancel(this, QStringLiteral("cmdCancel")), btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("Photoordner aufräumen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    KeyPreview = true;

    lblAlbName.Move(76, 14, 394, 24);
    lblAlbName.SetFont(QStringLiteral("MS Sans Serif"), 12, true);
    Label1.Move(76, 46, 394, 48);
    Label1.SetWordWrap(true);
    // The text has to begin with "Im Photoordner", because lblBeforeHelpLink and lblHelpLink
    // repeat these two words on top of it.
    Label1.SetCaption(
        QStringLiteral("Im Photoordner dieses Albums befinden sich Dateien, die nicht mehr benötigt "
                       "werden, da die zugehörigen Photos oder Videos nicht mehr im Album "
                       "enthalten sind."));
    // These link positions are provisional; Form_Load sets them again from the real text widths.
    lblBeforeHelpLink.Move(76, 46, 20, 16);
    lblHelpLink.Move(96, 46, 80, 16);
    lblHelpLink.SetAutoSize(true);
    lblHelpLink.SetForeColor(kLinkColor);
    lblHelpLink.SetMousePointer(forms::vbHandPointer);
    lblHelpLink.Click = [this] { lblHelpLink_Click(); };
    linHelpLink.SetBorderColor(kLinkColor);

    Label5.Move(76, 100, 394, 34);
    Label5.SetWordWrap(true);
    Label5.SetCaption(
        QStringLiteral("Wahrscheinlich haben Sie die betreffenden Photos aus dem Album gelöscht oder "
                       "die Photodateien durch andere ersetzt."));
    Label3.Move(76, 142, 394, 18);
    lvList.Move(76, 162, 394, 124);
    Label4.Move(76, 294, 394, 46);
    Label4.SetWordWrap(true);
    Label4.SetCaption(
        QStringLiteral("Sie können diese Dateien aus dem Photoordner in den Papierkorb verschieben "
                       "lassen. Dort können Sie sie wiederherstellen, bis Sie den Papierkorb leeren; "
                       "erst dann wird der Speicherplatz frei."));
    Label2.Move(76, 344, 394, 34);
    Label2.SetWordWrap(true);
    Label2.SetFont(QStringLiteral("MS Sans Serif"), 8, true);
    Label2.SetCaption(
        QStringLiteral("Möchten Sie diese nicht mehr benötigten Dateien in den Papierkorb verschieben?"));

    Picture1.SetBorderStyle(0);
    Picture1.SetAutoRedraw(true);

    cmdYes.SetCaption(QStringLiteral("Ja"));
    cmdNo.SetCaption(QStringLiteral("Nein"));
    cmdCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    cmdYes.Move(100, 396, 88, 30);
    cmdNo.Move(194, 396, 88, 30);
    cmdCancel.Move(288, 396, 88, 30);
    btnHelp.Move(382, 396, 88, 30);
    // Return keeps the files: deleting them takes a deliberate "Ja".
    cmdNo.SetDefault(true);
    // Escape leads to cmdCancel_Click and so to Result 0, unlike Return, which answers no.
    cmdCancel.SetCancel(true);
    cmdYes.Click = [this] { cmdYes_Click(); };
    cmdNo.Click = [this] { cmdNo_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmOrphan::~frmOrphan()
{
    // IL is declared after lvList and is therefore destroyed before it. Detaching it here keeps
    // the list view from holding a pointer to a dead icon list.
    lvList.SetSmallIcons(nullptr);
}

void frmOrphan::Form_Load()
{
    // The link lies over the first two words of the explanation.
    lblBeforeHelpLink.SetAutoSize(true);
    // AutoSize comes first, so that the width read on the next line is that of the text and the
    // link starts right behind "Im ".
    lblBeforeHelpLink.Move(Label1.Left(), Label1.Top());
    lblHelpLink.Move(lblBeforeHelpLink.Left() + lblBeforeHelpLink.Width(), Label1.Top());
    // The last pixel row of the link: a top of 46 and a height of 16 give 61.
    const int underline = lblHelpLink.Top() + lblHelpLink.Height() - 1;
    linHelpLink.SetPoints(lblHelpLink.Left(), underline, lblHelpLink.Left() + lblHelpLink.Width(), underline);
    // Closing the window without using a button therefore reads as cancel.
    Result = 0;
    DrawWindowIcon();
    lvList.Clear();
    // The icons go together with the rows, since the rows refer to them by index.
    IL.Clear();
    lvList.SetSmallIcons(&IL);
}

void frmOrphan::DrawWindowIcon()
{
    // With the name at 76 the 40 wide icon starts at 76 / 2 - 20 = 18, the middle of the left
    // margin.
    Picture1.Move(sys::IntDiv(lblAlbName.Left(), 2) - 20, lblAlbName.Top(), 40, 40);
    Picture1.SetBackColor(BackColor());
    Picture1.Cls();
    modKorvi::DrawStripIcon(10, Picture1.hDC(), 0, 0, 40, 255);
    Picture1.Refresh();
}

void frmOrphan::SetAlbName(const QString& AlbName)
{
    lblAlbName.SetCaption(AlbName);
}

int frmOrphan::IconIndexOf(const QString& FileName)
{
    // One icon per extension; a name without one is looked up under ".".
    const QString name = modKorvi::GetFilePart(FileName);
    // The last dot counts: "a.b.PNG" gives the key ".png", so upper and lower case share an icon.
    // The folder is cut off before, so a dot in a folder name does no harm.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    const QString key = u'.' + extension;
    const int known = IL.IndexOf(key);
    // Positions in IL count from 1 here; 0 means not found.
    if (known > 0)
        return known;
    const gdi::AlphaImage icon = shell::ExtensionIcon(extension, 16);
    // Index 0 leaves the row without a picture. Nothing is stored, so the next file with this
    // extension asks for the icon again.
    if (icon.IsNull())
        return 0;
    return IL.Add(icon, key);
}

void frmOrphan::AddItem(const QString& FileName)
{
    const QString name = modKorvi::GetFilePart(FileName);
    const int image = IconIndexOf(name);
    // The name serves as the row's key. If that is refused, the row is added without a key, so the
    // file still shows up in the list.
    if (!lvList.Add(name, name, image))
        lvList.Add(QString(), name, image);
}

void frmOrphan::AfterNoSave()
{
    // Replaces the constructor's guess that photos were deleted or exchanged, which does not fit
    // when the changes were discarded.
    Label5.SetCaption(
        QStringLiteral("Dabei handelt es sich wahrscheinlich um Dateien von Photos, die Sie "
                       "hinzugefügt haben, nachdem Sie das Album zum letzten Mal gespeichert haben."));
}

void frmOrphan::Form_KeyDown(int& KeyCode, int /*Shift*/)
{
    if (KeyCode == forms::vbKeyF1)
        btnHelp_Click();
}

void frmOrphan::Form_KeyPress(int& KeyAscii)
{
    // Y is treated as the J of "Ja", so both letters give the answer yes.
    if (KeyAscii == 'Y' || KeyAscii == 'y')
        KeyAscii = 'J';
    forms::AnswerByLetter(
        KeyAscii, [this] { cmdYes_Click(); }, [this] { cmdNo_Click(); });
}

void frmOrphan::cmdYes_Click()
{
    // Set before unloading, so that the answer is in place when the caller goes on.
    Result = 1;
    forms::Unload(*this);
}

void frmOrphan::cmdNo_Click()
{
    Result = 2;
    forms::Unload(*this);
}

void frmOrphan::cmdCancel_Click()
{
    Result = 0;
    forms::Unload(*this);
}

void frmOrphan::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_tidyphotofld"));
}

void frmOrphan::lblHelpLink_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_photofld"));
}
