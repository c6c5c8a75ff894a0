#pragma once
// The browser control of the manual's windows: the help file's web browser,
// created when the window is made, with its members and events passed
// through under their own names. Without a help file there is no browser,
// and a label tells the user why; every member then does nothing.

#include "platform/forms/Controls.h"
#include "platform/help/WebBrowser.h"

#include <QString>
#include <functional>
#include <memory>

class ctlBrowser {
public:
    explicit ctlBrowser(forms::Container* container);
    ~ctlBrowser();
    ctlBrowser(const ctlBrowser&) = delete;
    ctlBrowser& operator=(const ctlBrowser&) = delete;

    // Places the control; the browser fills it.
    void Move(int left, int top, int width, int height);

    bool Busy() const;
    QString LocationName() const;
    QString LocationURL() const;
    void GoBack();
    void GoForward();
    void GoHome();
    void Navigate(const QString& URL, int Flags = 0, const QString& TargetFrameName = QString());
    // The address of the document shown in a frame of the page.
    QString FrameDocumentURL(const QString& FrameName) const;
    // The web browser itself (null when it was not created).
    help::WebBrowser* Browser() const { return iBrowser.get(); }

    // Events, as the browser raises them (help::WebBrowser); pDisp names the
    // frame ("" for the whole page).
    std::function<void(const QString& pDisp, const QString& URL, int Flags, const QString& TargetFrameName,
                       bool& Cancel)>
        BeforeNavigate2;
    std::function<void(int Command, bool Enable)> CommandStateChange;
    std::function<void(const QString& pDisp, const QString& URL)> DocumentComplete;
    std::function<void()> DownloadBegin;
    std::function<void()> DownloadComplete;
    std::function<void(const QString& pDisp, const QString& URL)> NavigateComplete2;
    std::function<void(const QString& pDisp, const QString& URL, const QString& Frame, int StatusCode,
                       bool& Cancel)>
        NavigateError;
    std::function<void(int Progress, int ProgressMax)> ProgressChange;
    std::function<void(const QString& Text)> StatusTextChange;
    std::function<void(const QString& Text)> TitleChange;

    forms::Label Label1;

private:
    void UserControl_Initialize(forms::Container* container);

    std::unique_ptr<help::WebBrowser> iBrowser;
};
