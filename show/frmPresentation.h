#pragma once
// The full-screen album show. In this form it keeps what it was asked to do
// (the photo to show, recording, the commands of its menus) and ends as the
// main window expects; the show itself comes later.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class frmPresentation : public forms::Form {
public:
    frmPresentation();

    // The album's photos folder, for expanding stored paths.
    QString AlbumPhotosPath;
    // Hides the mouse pointer while enabled.
    forms::Timer tmrHideMouse{this, 2000, false};

    // The arguments of the last ShowPhoto.
    struct ShowPhotoArgs {
        int32_t Index = 0;
        bool SearchBackward = false;
        bool IsPreload = false;
        bool NoCheck = false;
        bool AnimateBackward = false;
    };
    ShowPhotoArgs LastShowPhoto;
    int32_t CurrentPhoto = 0; // the item shown last, 0 none
    bool Recording = false;   // show times are being recorded
    // Every command received, in order: "ShowPhoto(3,1,0,0,1)", "DoRecord", ...
    QStringList Calls;

    void ShowPhoto(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck, bool AnimateBackward);
    void DoRecord();
    void ShowRecordForm();
    void ShowNext(bool ForceNextPhoto);
    void ShowPrevious();
    // 2 two pages, 3 one page: ends the show and opens the page view.
    void SetPresMode(int32_t NewMode);
    void StartStopAutoShow();
    void RecSkip();
    void RecNoTime();
    void DoTurn(bool ToTheRight, bool turn180);
    void DoBright(int32_t Amount);
    void ChangeContrast(int32_t Amount);
    void VolUp();
    void VolDown();
    void ZoomIn();
    void DoMove(bool ToTheRight);
    void CutPhoto();
    void EditText();
    void HidePhoto();
    void ContextHelp();
    // Ends the show.
    void CancelShow();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool holdsScreenSaver_ = false;
    // A photo was turned or its tones changed: the main window refreshes after the show.
    void ChangedPhoto();
};
