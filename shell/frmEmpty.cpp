#include "shell/frmEmpty.h"

#include "core/modKorviGlobals.h"
#include "platform/gdi/Picture.h"

frmEmpty::frmEmpty() : picButtons(this)
{
    SetCaption(QStringLiteral("Tesmo Korvi"));
    picButtons.SetVisible(false);
    picButtons.SetAutoRedraw(true);
    picButtons.Move(0, 0, 80, 170);
}

frmEmpty::~frmEmpty() = default;

void frmEmpty::Form_Load()
{
    // The skin lies in the program folder; without it the cells stay blank.
    if (auto skin = gdi::LoadPicture(modKorvi::AppPath + QStringLiteral("buttons.kxg"))) {
        const QSize size = skin->PixelSize();
        picButtons.Move(0, 0, std::max(80, size.width()), std::max(170, size.height()));
        picButtons.SetPicture(skin.get());
    }
}
