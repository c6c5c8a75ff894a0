#pragma once
// The page view of the open album. In this form it keeps what it was asked
// to do (sides, the photo to start with, the commands of its menus) and
// ends as the main window expects; the pages themselves come later.

#include "platform/forms/Form.h"

#include <QStringList>
#include <cstdint>

class frmPageView : public forms::Form {
public:
    frmPageView();

    int32_t Sides = 2;          // 1 or 2 pages side by side
    int32_t MenuPhotoIndex = 0; // photo on the page the photo menu was opened on
    int32_t StartPhoto = 0;     // arguments of the last Start
    bool StartFromStartPage = false;
    // Every command received, in order: "Start(1,1)", "GoToNextPage", ...
    QStringList Calls;

    // Builds the first page with album item WithPhoto and plays the opening.
    void Start(int32_t WithPhoto, bool FromStartPage);
    void GoToNextPage();
    void GoToPrevPage();
    void ChangePresMode(int32_t NewMode, int32_t forPhotoIndex);
    void DoTurn(int32_t PhotoIndexOnPage, int32_t Arc);
    void DoBright(int32_t PhotoIndexOnPage, int32_t Amount);
    void ChangeContrast(int32_t PhotoIndexOnPage, int32_t Amount);
    void ZoomIn(int32_t PhotoIndexOnPage);
    void MovePhoto(int32_t PhotoIndexOnPage, bool Back);
    void DoCut(int32_t PhotoIndexOnPage);
    void DoEditText(int32_t PhotoIndexOnPage);
    void HideFromShow(int32_t PhotoIndexOnPage);
    void TogglePageBreakAfter(int32_t PhotoIndexOnPage);
    void CloseMe(bool Animation);
    void ContextHelp();

    void Form_Unload(int& Cancel) override;

private:
    void ChangedPhoto();
};
