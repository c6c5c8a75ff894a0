#pragma once
// The dialog through which the user picks photos and videos on a removable
// drive (a camera mounted as a drive, a memory card in a card reader, a USB
// stick): it watches for removable drives, lists the chosen drive's files,
// filtered by type and grouped by folder or by creation day, previews the
// focused picture and hands back the full paths of the selected files. OK
// only hides it; the caller reads SelectedFiles and then unloads it.

#include "controls/ctlButton.h"
#include "core/CStringStack.h"
#include "display/QzPicView.h"
#include "import/QzNewList.h"
#include "import/modFileScan.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/TreeView.h"
#include "platform/shell/Drives.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>

class frmAddFromCam : public forms::Form {
public:
    frmAddFromCam();
    ~frmAddFromCam() override;

    forms::Label Label7{this, QStringLiteral("&Laufwerk:")};
    forms::ComboBox lstDrives{this, forms::vbComboDropdownList};
    forms::Label Label12{this, QStringLiteral("Meine Kamera/Karte wird nicht angezeigt!")};
    forms::Line linLabel12{this};
    forms::Label lblStatus{this};
    QzNewList List{this};
    forms::Frame fraInfos{this};
    forms::Label Label6{&fraInfos, QStringLiteral("Wählen Sie ein Photo aus, um eine Vorschau zu sehen.")};
    QzPicView View{&fraInfos};
    forms::Frame fraLoading{this};
    forms::Image Image1{&fraLoading};
    forms::Label Label3{&fraLoading, QStringLiteral("Bitte warten Sie, die Liste wird erstellt...")};
    forms::Frame fraNoFound{this};
    forms::Image imgNoFound1{&fraNoFound};
    forms::Label lblNoFound1{&fraNoFound, QStringLiteral("Kein Wechsellaufwerk gefunden")};
    forms::Label lblNoFound2{&fraNoFound};
    forms::Image imgNoFound2{&fraNoFound};
    forms::Label lblNoFound3{&fraNoFound};
    forms::Label lblNoFound4{&fraNoFound};
    forms::Label lblNoFound5{&fraNoFound};
    forms::Label lblNoFound6{&fraNoFound};
    forms::Label Label11{&fraNoFound, QStringLiteral("Klicken Sie in diesem Fall hier für weitere Informationen.")};
    forms::Line linLabel11{&fraNoFound};
    forms::Frame fraBottom{this};
    forms::Label Label1{&fraBottom, QStringLiteral("Dateien &gruppieren:")};
    forms::ComboBox cmbGroup{&fraBottom, forms::vbComboDropdownList};
    forms::Label Label2{&fraBottom, QStringLiteral("Dateien &anzeigen:")};
    forms::ComboBox cmbTypes{&fraBottom, forms::vbComboDropdownList};
    forms::Frame fraButtons{this};
    ctlButton btnOK{&fraButtons, QStringLiteral("btnOK")};
    ctlButton btnCancel{&fraButtons, QStringLiteral("btnCancel")};
    ctlButton btnHelp{&fraButtons, QStringLiteral("btnHelp")};
    forms::Timer tmrAutoReload{this, 5000};

    // The root folder of the drive listed; empty when no drive is chosen.
    // Kept from one opening of the dialog to the next.
    static inline QString CurrentDrive;
    // The removable drives (their roots) found by the previous drive poll.
    static inline QSet<QString> DrivePresent;
    // The paths OK collected, in the selection's order; null while the
    // dialog is open, after Abbrechen and once it is unloaded.
    std::unique_ptr<CStringStack> SelectedFiles;

    bool FormShown = false;
    QString PreviewFile;
    QStringList FileTypes; // lower case, no dot; empty: every file

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void cmbTypes_Click();
    void cmbGroup_Click();
    void lstDrives_Click();
    void Label11_MouseDown(int Button, int Shift, float X, float Y);
    void Label12_MouseDown(int Button, int Shift, float X, float Y);
    void tmrAutoReload_Timer();
    void List_GetIcon(int32_t Item, const QString& Caption, const QString& TagKey, int16_t AcColumn,
                      const QString& Tag2, int32_t& NewIcon, bool& LinkIcon, int32_t& Out_ImList);
    void List_GetSimpleIcon(int32_t Item, const QString& Caption, const QString& TagKey, int16_t AcColumn,
                            const QString& Tag2, int32_t& NewIcon, bool& LinkIcon, int32_t& Out_ImList);
    void List_SelectionChange();

    // The text of a drive's entry in the drive box: its volume name and its
    // place, or the place alone.
    static QString DriveEntryText(const shell::Drive& Drive);
    // A scan is running.
    bool Scanning() const { return scanCancel_ != nullptr; }

private:
    void Layout();
    void ReloadList();
    void RefreshDrives();
    void ApplyDrives(const QList<shell::Drive>& Found);
    void SetupColumns();
    void ScanFiles(const QString& Root, int Mode);
    void FillFileList(const modFileScan::ScanResult& Result, int Mode);
    void CancelScan();
    // The icon number of a file (by its own icon, or by its extension's,
    // negated) in the dialog's picture list; 0 when there is none.
    int32_t GetShellIcon(const QString& Name, bool byExtension, bool large);

    forms::ImageList shellIcons_;
    QList<shell::Drive> drives_;              // the entries of lstDrives, in order
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<std::atomic<bool>> scanCancel_; // the running scan's stop flag
    bool fillingDrives_ = false;
    bool drivesKnown_ = false; // a drive poll has answered since the dialog was loaded
    QString listedDrive_;      // the drive the list was last read from
    QString listedVolume_;     // and its volume name
};
