#pragma once
// Asks how picture, video or sound files are taken into the album: linked
// where they lie, copied into the album's photos folder, or moved there; and,
// when items are added, where they go in the album. It unloads itself on
// OK and Abbrechen; its answers stay readable afterwards.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <cstdint>

namespace forms {
class Form;
}

// After the dialog closed on one chosen file: the file as the album stores
// it. A copy goes into the photos folder under a name no other file there
// has (the dialog Owner is disabled meanwhile); a path inside the photos
// folder is written with the folder's token. False when the dialog was
// cancelled, nothing was chosen or the copy failed: File is then unchanged.
bool TakeChosenFile(QString& File, const QString& PhotosFolder, forms::Form& Owner);

class frmAddPhotos : public forms::ModalDialog<frmAddPhotos> {
public:
    frmAddPhotos();

    forms::Label Label1;
    forms::OptionButton Option1; // link
    forms::OptionButton Option2; // copy
    forms::OptionButton Option3; // move
    forms::Frame Frame2;
    forms::Label Label2{&Frame2, QStringLiteral("Wo möchten Sie die Photos einfügen?")};
    forms::OptionButton Option4{&Frame2, QStringLiteral("Am Anfang des Albums")};
    forms::OptionButton Option5{&Frame2, QStringLiteral("Am Ende des Albums")};
    forms::OptionButton Option6{&Frame2, QStringLiteral("Vor dem ausgewählten Photo/Video")};
    forms::PictureBox Picture1;
    forms::Shape Shape1;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;

    // Answers.
    static inline bool DlgBack_OKClicked = false;
    static inline uint8_t DlgBack_ChosenOption = 0; // 1 link, 2 copy, 3 move
    static inline int32_t DlgBack_InsertPos = 3;    // 1 beginning, 2 before the current item, 3 end

    // Set-up, in this order: SetPosSelectionVis, one of the modes, InitSetting.
    // Vis: the dialog asks where the items go; BeforeCurrent: before the
    // current item is one of the places (one item is selected).
    void SetPosSelectionVis(bool Vis, bool BeforeCurrent = false);
    void MultiPhotos();
    void OnlyOnePhoto();
    void OnlyVideos();
    void ReplacePhoto();
    void ReplaceVideo();
    void Sound();
    void InitSetting(const QString& SrcPath);

    // The help topic of the mode shown.
    QString HelpTopic() const;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Command1_Click();
    void Command2_Click();

private:
    void SetTexts(const QString& caption, const QString& o1, const QString& o2, const QString& o3,
                  const QString& l1, const QString& l2);
    void DrawIcon(int32_t Icon);
    bool replaceMode_ = false;
    bool soundMode_ = false;
    bool severalFiles_ = false;
    bool removable_ = false;
};
