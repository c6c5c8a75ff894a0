// The shelf view's drawing in its smallest form: the shelf keeps its album
// lists; drawing counts the request and shows the shelf's back buffer.
#include "shell/frmMain.h"

void frmMain::DrawRegal(bool DoRefresh, bool)
{
    ++DrawRegalCount;
    if (DoRefresh)
        picRegal.Refresh();
}
