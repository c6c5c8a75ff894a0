#include "manual/frmHelp.h"

#include "gfx/IconCollection.h"
#include "gfx/modKorviWebLink.h"
#include "manual/frmPrint.h"
#include "manual/modHelp.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Screen.h"

frmHelp::frmHelp() : Browser(this)
{
    SetCaption(QStringLiteral("Handbuch zu Tesmo Korvi"));
    // Its closing keys reach it wherever in the pages the keyboard is.
    KeyPreview = true;
    // It opens maximized. Restored, and where the desktop does not maximize
    // it, it is centred on the work area and fills four fifths of it, so both
    // panes read well; never smaller than 7290 x 6030 twips.
    const QRect area = forms::Screen.WorkArea();
    const int clientWidth = qMax(486, area.width() * 4 / 5);
    const int clientHeight = qMax(402, area.height() * 4 / 5);
    Move(area.left() + qMax(0, (area.width() - clientWidth) / 2),
         area.top() + qMax(0, (area.height() - clientHeight) / 2), clientWidth, clientHeight);
    Browser.BeforeNavigate2 = [this](const QString& pDisp, const QString& URL, int Flags,
                                     const QString& TargetFrameName, bool& Cancel) {
        Browser_BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, Cancel);
    };
    Browser.CommandStateChange = [this](int Command, bool Enable) {
        Browser_CommandStateChange(Command, Enable);
    };
    Browser.NavigateComplete2 = [this](const QString& pDisp, const QString& URL) {
        Browser_NavigateComplete2(pDisp, URL);
    };
}

void frmHelp::Navigate(const QString& TopicID)
{
    PendingURL = modHelp::TopicAddress(modHelp::BaseURL, TopicID);
}

void frmHelp::Form_Load()
{
    // The program file carries no icon of its own: the product's icon is built in.
    SetIconSizes(IconCollection::ProductIconSizes());
    SetWindowState(forms::vbMaximized);
    Browser.Navigate(modHelp::BaseURL + QStringLiteral("frames.htm"), help::navNoHistory);
}

void frmHelp::Form_KeyDown(int& KeyCode, int Shift)
{
    // Esc and Ctrl+W close the manual, also where no window manager gives
    // it a frame with a close button (above a full-screen show).
    const bool close = (KeyCode == forms::vbKeyEscape && Shift == 0) ||
                       (KeyCode == 'W' && Shift == forms::vbCtrlMask);
    if (!close)
        return;
    KeyCode = 0;
    forms::Unload(*this);
}

void frmHelp::Form_Resize()
{
    Browser.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void frmHelp::Form_Unload(int& /*Cancel*/)
{
    forms::Unload<frmPrint>();
}

void frmHelp::Browser_NavigateComplete2(const QString& /*pDisp*/, const QString& /*URL*/)
{
    // The first completed navigation is the frameset's: the topic goes into "main".
    if (PendingURL.isEmpty())
        return;
    const QString address = PendingURL;
    PendingURL.clear();
    Browser.Navigate(address, help::navNoHistory, QStringLiteral("main"));
}

void frmHelp::Browser_CommandStateChange(int Command, bool Enable)
{
    if (Command == help::CSC_NAVIGATEFORWARD)
        CanGoForward = Enable;
    else if (Command == help::CSC_NAVIGATEBACK)
        CanGoBack = Enable;
}

void frmHelp::Browser_BeforeNavigate2(const QString& /*pDisp*/, const QString& URL, int /*Flags*/,
                                      const QString& /*TargetFrameName*/, bool& Cancel)
{
    const QString address = URL.toLower();
    if (address == QLatin1String("javascript:history.back(1)")) {
        Cancel = true;
        if (CanGoBack)
            Browser.GoBack();
        else
            forms::Beep();
    } else if (address == QLatin1String("javascript:history.forward(1)")) {
        Cancel = true;
        if (CanGoForward)
            Browser.GoForward();
        else
            forms::Beep();
    } else if (address == QLatin1String("tkv:print")) {
        Cancel = true;
        // A second browser prints the main frame's page alone, not the frameset.
        frmPrint& print = forms::Instance<frmPrint>();
        print.Browser.Navigate(Browser.FrameDocumentURL(QStringLiteral("main")));
    } else if (modHelp::BaseURL.isEmpty() || !address.startsWith(modHelp::BaseURL.toLower())) {
        // Only pages of the help file are shown here: a web page opens in the
        // desktop's browser, any other address is refused.
        Cancel = true;
        if (modHelp::IsWebAddress(URL))
            modKorvi::OpenWebPage(URL, Widget());
        else
            forms::Beep();
    }
}
