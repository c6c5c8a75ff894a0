#pragma once
// The hidden print window: its browser loads one page of the help file and
// prints it on the default printer, then the window goes.

#include "manual/ctlBrowser.h"
#include "platform/forms/Form.h"

class frmPrint : public forms::Form {
public:
    frmPrint();

    ctlBrowser Browser;

private:
    void Browser_NavigateComplete2(const QString& pDisp, const QString& URL);
};
