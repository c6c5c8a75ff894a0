#pragma once
// A web browser control for the pages of the compiled help file (HelpFile.h):
// a page, or a frameset whose frames each show a page, in text browsers.
// It loads nothing but addresses of the open help file; any other address
// ends in an error page. Navigation works like a classic browser control:
// BeforeNavigate2 may cancel, the page arrives later from the event loop
// and is announced by NavigateComplete2, and a history list serves back and
// forward.

#include "platform/forms/Control.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace help {

// Navigation flag: the page takes the place of the current history entry.
constexpr int navNoHistory = 2;
// NavigateError status: the help file holds no page at the address.
constexpr int navErrorNotFound = 404;
// CommandStateChange commands.
constexpr int CSC_NAVIGATEFORWARD = 1;
constexpr int CSC_NAVIGATEBACK = 2;
// ExecWB: print, without asking the user.
constexpr int OLECMDID_PRINT = 6;
constexpr int OLECMDEXECOPT_DONTPROMPTUSER = 2;

class WebBrowser : public forms::Control {
public:
    explicit WebBrowser(forms::Container* container = nullptr);
    ~WebBrowser() override;

    // Loads URL into the frame TargetFrameName ("" or "_top": the whole
    // control). Relative addresses are taken from the target frame's page.
    void Navigate(const QString& URL, int Flags = 0, const QString& TargetFrameName = QString());
    // Go through the history list, or to its first entry; false when there
    // is nothing to go to.
    bool GoBack();
    bool GoForward();
    bool GoHome();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // A navigation is waiting to be loaded.
    bool Busy() const;

    // The address and title of the whole control's document.
    QString LocationURL() const;
    QString LocationName() const;
    // The frames of a frameset (empty for a single page); the address and
    // the plain text of a frame's page ("" is the whole control's page).
    QStringList FrameNames() const;
    QString FrameURL(const QString& frame) const;
    QString FrameText(const QString& frame) const;
    // The centre of the first link to href in a frame, scrolled into view,
    // in the control's pixels (-1, -1 when there is none).
    QPoint LinkPosition(const QString& frame, const QString& href);

    // OLECMDID_PRINT prints the page of the whole control (with frames: the
    // frame that loaded last) on the default printer; false on failure.
    bool ExecWB(int Command, int Options);

    // Events; Frame names the frame the event is about ("" for the control).
    // A navigation raises BeforeNavigate2 (Cancel stops it), then from the
    // event loop DownloadBegin, ProgressChange for each page shown (pages
    // shown of pages known; -1 when all are there), NavigateError for a page
    // the help file lacks (Cancel: no error page; a navigation of the control
    // or a frame then leaves what was shown), NavigateComplete2 for each
    // frame loaded and the page itself, TitleChange when the control's page
    // changed, DownloadComplete and DocumentComplete in the order of
    // NavigateComplete2. Back, forward and home raise the download events and
    // TitleChange only.
    std::function<void(const QString& Frame, const QString& URL, int Flags, const QString& TargetFrameName,
                       bool& Cancel)>
        BeforeNavigate2;
    std::function<void(int Command, bool Enable)> CommandStateChange;
    std::function<void(const QString& Frame, const QString& URL)> DocumentComplete;
    std::function<void()> DownloadBegin;
    std::function<void()> DownloadComplete;
    std::function<void(const QString& Frame, const QString& URL)> NavigateComplete2;
    std::function<void(const QString& Frame, const QString& URL, const QString& TargetFrameName,
                       int StatusCode, bool& Cancel)>
        NavigateError;
    std::function<void(int Progress, int ProgressMax)> ProgressChange;
    // The address of the link under the pointer; empty when it leaves.
    std::function<void(const QString& Text)> StatusTextChange;
    // The title of the control's page (its address when it has none).
    std::function<void(const QString& Text)> TitleChange;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// Printing goes into this PDF file instead of the default printer (empty:
// the printer again). For tests.
void SetPrintToFile(const QString& pdfFile);

} // namespace help
