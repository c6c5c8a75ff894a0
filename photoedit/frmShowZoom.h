#pragma once
// The zoom and cut view over the album show or the page view: one photo of
// the album on the whole screen. In zoom mode the user zooms and scrolls,
// and zooming out below the starting size closes it; in cut mode the user
// edits the photo's cut frame, with the cut tool window beside it, and OK
// stores the frame as the photo's cut with one undo step. The window that
// opened it is hidden meanwhile and comes back when it closes.

#include "controls/ctlButton.h"
#include "display/QzPicView.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <cstdint>
#include <memory>

class AlbumDocument;

class frmShowZoom : public forms::Form {
public:
    frmShowZoom();
    ~frmShowZoom() override;

    // Zooming out below this factor closes the zoom view (0: never).
    double StartZoom = 0;
    bool Loaded = false;
    // The page view opened the window (else the show).
    bool InPageView = false;
    // The angle of the cut frame in degrees while it is edited.
    float CutArc = 0;

    std::unique_ptr<QzPicView> picView;
    // The corner box over the meeting scroll bars; the mouse on it opens the menu.
    forms::PictureBox cmdClose;
    forms::Image imgGreen;
    forms::Frame fraMenu;
    ctlButton cmd1to1;
    ctlButton cmdClose2;

    // Item Index of Album in zoom mode, or in cut mode with its cut frame.
    void Init(AlbumDocument& Album, int32_t Index);
    void InitToCut(AlbumDocument& Album, int32_t Index);
    int32_t PhotoIndex() const { return photoIndex_; }
    bool CutMode() const { return cutMode_; }
    bool CutChanged() const { return cutChanged_; }

    // The cut commands.
    void CutOK();
    void CutCancel();
    void CutAll();
    void CutScreen();
    void Cut1To1();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void LoadPhoto(int32_t Index);
    void StoreCut();
    void FrameChanged();
    void cmdClose_Resize();
    void cmdClose_MouseMove();
    void cmd1to1_Click();
    void picView_KeyDown(int& KeyCode, int Shift);
    void picView_BeforeZoom(double& Factor, bool& Cancel);
    void picView_Zoomed();

    AlbumDocument* album_ = nullptr;
    int32_t photoIndex_ = 0;
    bool cutMode_ = false;
    bool cutChanged_ = false;
    bool OneToOneZoom = false;
    bool CloseAfterZoom = false;
};
