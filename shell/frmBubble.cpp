#include "shell/frmBubble.h"

#include "gfx/COffScreenDC.h"
#include "shell/modKorviHelp.h"

frmBubble::frmBubble() = default;
frmBubble::~frmBubble() = default;

frmBubble& frmBubble::Create()
{
    static std::vector<std::unique_ptr<frmBubble>> bubbles;
    bubbles.push_back(std::make_unique<frmBubble>());
    return *bubbles.back();
}

void frmBubble::Init(forms::Form* OnForm, int32_t, int32_t, int32_t, const QString&, const QString&, int32_t)
{
    host_ = OnForm;
}

frmBubble::Placement frmBubble::Place(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return {};
}

QRegion frmBubble::Shape(int32_t, int32_t, int32_t, int32_t)
{
    return {};
}

void frmBubble::Form_Load() {}
void frmBubble::Form_Unload(int&) {}
void frmBubble::Form_KeyDown(int&, int) {}
void frmBubble::Form_MouseDown(int, int, float, float) {}
void frmBubble::tmrHide_Timer() {}
void frmBubble::DrawBubbleShape(COffScreenDC&, int32_t, int32_t) {}
void frmBubble::CloseByUser() {}
