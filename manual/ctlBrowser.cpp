/*
 * Wraps the help file's web browser so that its host can use it whether or not a help file was
 * found. The constructor makes the label first, then the browser if there is an address for it;
 * from then on a null iBrowser marks the state without help, and the members test it before
 * passing a call on. Events run the other way, from the browser through lambdas to the host's
 * handlers.
 */
#include "manual/ctlBrowser.h"

#include "platform/help/HelpFile.h"

ctlBrowser::ctlBrowser(forms::Container* container)
    : Label1(container,
             QStringLiteral("Die Hilfedatei korvo.qch wurde nicht gefunden oder kann nicht gelesen "
                            "werden. Bitte installieren Sie Tesmo Korvi erneut, um das Handbuch "
                            "zu betrachten."))
{
    Label1.SetWordWrap(true);
    UserControl_Initialize(container);
}

// iBrowser is declared last and so destroyed first, while the handlers and the label its lambdas
// reach through this still exist.
ctlBrowser::~ctlBrowser() = default;

void ctlBrowser::UserControl_Initialize(forms::Container* container)
{
    // The browser shows the pages of the help file: without one it is not made.
    if (help::HelpFileAddress().isEmpty())
        return;
    iBrowser = std::make_unique<help::WebBrowser>(container);
    // The lambdas read the host's handlers when an event comes, not now, so a host may set them
    // after construction, as its own constructor does.
    iBrowser->BeforeNavigate2 = [this](const QString& pDisp, const QString& URL, int Flags,
                                       const QString& TargetFrameName, bool& Cancel) {
        // The host sees the browser's Cancel and its answer is written back.
        bool cancel = Cancel;
        forms::Raise(BeforeNavigate2, pDisp, URL, Flags, TargetFrameName, cancel);
        Cancel = cancel;
    };
    iBrowser->CommandStateChange = [this](int Command, bool Enable) {
        forms::Raise(CommandStateChange, Command, Enable);
    };
    iBrowser->DocumentComplete = [this](const QString& pDisp, const QString& URL) {
        forms::Raise(DocumentComplete, pDisp, URL);
    };
    iBrowser->DownloadBegin = [this] { forms::Raise(DownloadBegin); };
    iBrowser->DownloadComplete = [this] { forms::Raise(DownloadComplete); };
    iBrowser->NavigateComplete2 = [this](const QString& pDisp, const QString& URL) {
        forms::Raise(NavigateComplete2, pDisp, URL);
    };
    iBrowser->NavigateError = [this](const QString& pDisp, const QString& URL, const QString& Frame,
                                     int StatusCode, bool& Cancel) {
        // Starts from the browser's value, so a host that leaves it alone changes nothing.
        bool cancel = Cancel;
        forms::Raise(NavigateError, pDisp, URL, Frame, StatusCode, cancel);
        Cancel = cancel;
    };
    iBrowser->ProgressChange = [this](int Progress, int ProgressMax) {
        forms::Raise(ProgressChange, Progress, ProgressMax);
    };
    iBrowser->StatusTextChange = [this](const QString& Text) { forms::Raise(StatusTextChange, Text); };
    iBrowser->TitleChange = [this](const QString& Text) { forms::Raise(TitleChange, Text); };
    // Reached only with a browser made; after the early return above the label stays in view.
    iBrowser->SetVisible(true);
    Label1.SetVisible(false);
}

void ctlBrowser::Move(int left, int top, int width, int height)
{
    // The label keeps a margin of 8 on each side: a width of 300 leaves 284, and one of 10 gives 0
    // instead of -6.
    Label1.Move(left + 8, top + 8, qMax(0, width - 16), qMax(0, height - 16));
    if (iBrowser)
        iBrowser->Move(left, top, width, height);
}

bool ctlBrowser::Busy() const
{
    return iBrowser && iBrowser->Busy();
}

QString ctlBrowser::LocationName() const
{
    return iBrowser ? iBrowser->LocationName() : QString();
}

QString ctlBrowser::LocationURL() const
{
    return iBrowser ? iBrowser->LocationURL() : QString();
}

void ctlBrowser::GoBack()
{
    if (iBrowser)
        iBrowser->GoBack();
}

void ctlBrowser::GoForward()
{
    if (iBrowser)
        iBrowser->GoForward();
}

void ctlBrowser::GoHome()
{
    if (iBrowser)
        iBrowser->GoHome();
}

void ctlBrowser::Navigate(const QString& URL, int Flags, const QString& TargetFrameName)
{
    // Without a browser the address is dropped, not kept for later.
    if (iBrowser)
        iBrowser->Navigate(URL, Flags, TargetFrameName);
}

QString ctlBrowser::FrameDocumentURL(const QString& FrameName) const
{
    return iBrowser ? iBrowser->FrameURL(FrameName) : QString();
}
