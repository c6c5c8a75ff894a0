#pragma once
// The help window: the help file's frameset, whose frame "main" shows the
// topic asked for. Back, forward and print links of the pages are handled
// here; only pages of the help file are ever shown in it.

#include "manual/ctlBrowser.h"
#include "platform/forms/Form.h"

#include <QString>

class frmHelp : public forms::Form {
public:
    frmHelp();

    // The page the frame "main" shows once the frameset has arrived.
    void Navigate(const QString& TopicID);

    ctlBrowser Browser;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void Browser_BeforeNavigate2(const QString& pDisp, const QString& URL, int Flags,
                                 const QString& TargetFrameName, bool& Cancel);
    void Browser_CommandStateChange(int Command, bool Enable);
    void Browser_NavigateComplete2(const QString& pDisp, const QString& URL);

    QString PendingURL;
    bool CanGoForward = false;
    bool CanGoBack = false;
};
