// The manual program: its command line, the help window with the help
// file's frameset, the back, forward and print links, the refusal of every
// address outside the help file, and the pages of every topic.
#include "core/QStringPrint.h"
#include "manual/HelpTopics.h"
#include "manual/frmHelp.h"
#include "manual/frmPrint.h"
#include "manual/modHelp.h"
#include "platform/forms/Application.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Dialogs.h"
#include "platform/help/HelpFile.h"
#include "platform/shell/Launch.h"
#include "support/FakeLauncher.h"
#include "support/FocusInput.h"
#include "support/ProductIcon.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

// Runs the manual program in the test's own process: Open hands a command line to modHelp::Main,
// ClickLink sends mouse events to a frame, Settle waits for the browsers, and MainURL tells which
// page came of it. The application path, the beep handler, the print target and the open help file
// belong to the process and not to the fixture, so what a test sets there has to be undone in
// TearDown.
class Manual : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path ends in a slash because the help file's name is appended to it as it stands.
        modHelp::AppPath = testsupport::BuildDir() + QStringLiteral("/bin/");
        // The handler holds a pointer to this fixture and therefore must not outlive it; TearDown
        // takes it out again.
        forms::SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The windows go first, and the events they leave behind run while the beep handler and
        // the help file are still in place. Closing the file before that would take it from under
        // a window that may still be reading.
        forms::Unload<frmHelp>();
        forms::Unload<frmPrint>();
        forms::DoEvents();
        forms::SetBeepHandler(nullptr);
        // A PDF path set by a print test would otherwise still apply to the next test's printing.
        help::SetPrintToFile(QString());
        help::CloseHelpFile();
        modHelp::AppPath.clear();
    }

    // Lets the browser load what it was asked for.
    static void Settle()
    {
        // Events already posted run first, so that a load they start is seen by Busy below. A
        // window that is not loaded counts as settled; IsLoaded is asked before Instance so that
        // its browser is not touched.
        forms::DoEvents();
        testsupport::RunUntil([] {
            return (!forms::IsLoaded<frmHelp>() || !forms::Instance<frmHelp>().Browser.Busy()) &&
                   (!forms::IsLoaded<frmPrint>() || !forms::Instance<frmPrint>().Browser.Busy());
        });
    }

    static frmHelp& Open(const QString& commandLine)
    {
        // Goes through the program's own entry point, so the parsing of the command line is tested
        // along with the window. The reference is good until frmHelp is unloaded; tests that open
        // the manual in a loop unload it at the end of each pass, so that the next command line
        // meets a new window.
        modHelp::Main(commandLine);
        Settle();
        return forms::Instance<frmHelp>();
    }

    static QString MainURL()
    {
        // Asks for the document inside the frame. LocationURL of the browser is no substitute: it
        // stays at frames.htm while pages change within the frameset.
        return forms::Instance<frmHelp>().Browser.FrameDocumentURL(QStringLiteral("main"));
    }
    // The name is appended unchanged, so comparisons with it depend on letter case: usage_show.HTM
    // and usage_show.htm are two different addresses here.
    static QString Page(const QString& name) { return modHelp::BaseURL + name; }

    // A click on a link of a frame, through the frame's own mouse events.
    static void ClickLink(const QString& frame, const QString& href)
    {
        // The ASSERT macros need a function returning void, and a failed one leaves just this
        // function: the calling test goes on with its next line and may then report further
        // failures that follow from the missing click.
        help::WebBrowser* browser = forms::Instance<frmHelp>().Browser.Browser();
        ASSERT_NE(browser, nullptr);
        // The position is in the coordinates of the browser's widget, with (-1, -1) standing for a
        // link that the frame does not have.
        const QPoint at = browser->LinkPosition(frame, href);
        ASSERT_NE(at, QPoint(-1, -1)) << "no link " << href.toStdString() << " in " << frame.toStdString();
        // The event is sent straight to a widget, past the window system, so the widget under the
        // point has to be found here and the point converted into that widget's own coordinates.
        QWidget* target = browser->Widget()->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPointF local = target->mapFrom(browser->Widget(), at);
        const QPointF global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // A release reports the buttons still held afterwards, hence NoButton, where the press
        // reports the left one. The text browser follows a link on the release that ends a press,
        // so both events are needed.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        Settle();
    }

    // Beeps since the test began. Nothing resets the count between steps, so a test with a loop
    // compares it with the value it had before the step.
    int beeps = 0;
    // Takes web addresses that would otherwise go to the desktop and keeps them in urls. Several
    // tests have a local variable of the same name, which hides this one.
    testsupport::UrlCatcher browser{{QStringLiteral("http"), QStringLiteral("https")}};
};

// These three must be spelled exactly as in the pages: they serve to find the links in a frame, to
// look for the href in the HTML, and to leave these links out when references to files are
// checked.
const QString kBack = QStringLiteral("javascript:history.back(1)");
const QString kForward = QStringLiteral("javascript:history.forward(1)");
const QString kPrint = QStringLiteral("tkv:print");

TEST_F(Manual, CommandLineChoosesTheTopicAndWhetherTheWindowStaysOnTop)
{
    struct Case {
        const char* line;
        const char* page;
        bool onTop;
    };
    // The option counts as a word of its own, in either letter case and after leading blanks. In
    // "-ausage_show" the blank is missing, so the whole text is taken for a topic, becomes
    // -ausage_show.htm and leads to the error page, without staying on top. A name that already
    // ends in .htm, in either case, gets no second ending.
    const Case cases[] = {
        {"", "welcome.htm", false},
        {"-a usage_addfromcam", "usage_addfromcam.htm", true},
        {"-A usage_addfromcam", "usage_addfromcam.htm", true},
        {"   -a usage_show", "usage_show.htm", true},
        {"-ausage_show", "-ausage_show.htm", false},
        {"usage_show", "usage_show.htm", false},
        {"usage_show.htm", "usage_show.htm", false},
        {"usage_show.HTM", "usage_show.HTM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        frmHelp& window = Open(QString::fromLatin1(c.line));
        EXPECT_EQ(window.Caption(), QStringLiteral("Handbuch zu Tesmo Korvi"));
        EXPECT_EQ(window.Browser.LocationURL(), Page(QStringLiteral("frames.htm")));
        EXPECT_EQ(MainURL(), Page(QString::fromLatin1(c.page)));
        // Names are found in any letter case, as the programs may write them.
        EXPECT_EQ(window.Browser.Browser()
                      ->FrameText(QStringLiteral("main"))
                      .contains(QStringLiteral("Seite nicht gefunden")),
                  QByteArray(c.page).startsWith("-a"));
        EXPECT_EQ(window.TopMost(), c.onTop);
        EXPECT_TRUE(window.Visible());
        forms::Unload<frmHelp>();
        forms::DoEvents();
    }
}

// Esc and Ctrl+W close the manual wherever the user clicked into it (it may
// lie above a full-screen show, without a frame to close it by); other keys
// leave it open.
TEST_F(Manual, EscAndCtrlWCloseTheManualFromWhereTheKeyboardIs)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool closes;
    };
    const Case cases[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, true},
        {"W alone", Qt::Key_W, Qt::NoModifier, false},
        {"Shift+Esc", Qt::Key_Escape, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmHelp& window = Open(QStringLiteral("-a usage_show"));
        help::WebBrowser* browser = window.Browser.Browser();
        ASSERT_NE(browser, nullptr);
        // A click into the page being read, away from its links.
        QWidget* page = browser->Widget();
        // The click, 20 pixels in from the lower right corner, brings the keyboard focus into the
        // page. The key then goes to whatever has the focus and not to the window directly, since
        // a shortcut that works just from the window itself would not be enough.
        testsupport::ClickWhereSeen(page, QPoint(page->width() - 20, page->height() - 20));
        testsupport::KeyWhereFocused(c.key, c.mods);
        forms::DoEvents();
        // The window may be gone by now, so the test asks whether it is loaded and no longer uses
        // the reference to it.
        EXPECT_EQ(forms::IsLoaded<frmHelp>(), !c.closes);
        // Needed for the keys that leave the manual open; otherwise the next row would start with
        // the old window.
        forms::Unload<frmHelp>();
        forms::DoEvents();
    }
}

TEST_F(Manual, TheFirstNavigationLoadsTheTopicIntoTheMainFrame)
{
    frmHelp& window = Open(QStringLiteral("-a usage_addfromcam"));
    help::WebBrowser* browser = window.Browser.Browser();
    ASSERT_NE(browser, nullptr);
    // The comparison includes the order of the frames: the table of contents first, then the page.
    EXPECT_EQ(browser->FrameNames(), (QStringList{QStringLiteral("contents"), QStringLiteral("main")}));
    EXPECT_EQ(browser->FrameURL(QStringLiteral("contents")), Page(QStringLiteral("contents.htm")));
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_addfromcam.htm")));
    EXPECT_TRUE(browser->FrameText(QStringLiteral("main")).contains(QStringLiteral("Kamera")));
    // Only the frameset's own first pages went by: nothing to go back to.
    EXPECT_FALSE(browser->CanGoBack());
    // One navigation bar, the main frame's: the table of contents beside it has none.
    for (const QString& link : {kBack, kForward, kPrint}) {
        EXPECT_NE(browser->LinkPosition(QStringLiteral("main"), link), QPoint(-1, -1)) << link.toStdString();
        EXPECT_EQ(browser->LinkPosition(QStringLiteral("contents"), link), QPoint(-1, -1))
            << link.toStdString();
    }
    testsupport::SaveSnapshot(window.Grab(), QStringLiteral("manuo-usage_addfromcam"));
}

// A page asked for from above a full-screen window tells at once that the
// manual stays above it: the note lies whole in the window as it opens, on
// a screen of 1024 x 768 less a panel and the window's title.
TEST_F(Manual, TheNoteThatTheManualStaysAboveLiesWholeInTheOpenedPage)
{
    // Just the beginning of the sentence. The check further down measures the whole paragraph that
    // contains it.
    const QString note = QStringLiteral("Dieses Handbuch bleibt über der");
    for (const char* topic : {"usage_show", "usage_pageview", "usage_edit_autoshow"}) {
        SCOPED_TRACE(topic);
        frmHelp& window = Open(QStringLiteral("-a ") + QLatin1String(topic));
        // The state is set back to normal first so that the size that follows applies. The height
        // of 700 leaves 68 of the 768 pixels for the panel and the title.
        window.SetWindowState(forms::vbNormal);
        window.Move(0, 0, 1024, 700);
        Settle();
        // The main frame, showing the page asked for.
        const QString shown = window.Browser.Browser()->FrameText(QStringLiteral("main"));
        ASSERT_TRUE(shown.contains(note));
        const QTextBrowser* page = nullptr;
        // The object name alone is not relied on to pick the right widget: its text must also
        // equal what the browser reports for the main frame.
        for (const QTextBrowser* frame : window.Widget()->findChildren<QTextBrowser*>())
            if (frame->objectName() == QLatin1String("main") && frame->toPlainText() == shown)
                page = frame;
        ASSERT_NE(page, nullptr) << "no frame shows the page";
        // The search works within single paragraphs, so the words of the note must stand together
        // in one of them. A null cursor means they were not found.
        const QTextCursor found = page->document()->find(note);
        ASSERT_FALSE(found.isNull());
        // The layout gives the paragraph's place in the document; taking off the scroll position
        // turns it into a place in the visible part. A paragraph from 40 to 90 stays there when
        // nothing is scrolled, but with the page scrolled by 60 it begins at -20 and fails the
        // first check below.
        const QRectF block = page->document()->documentLayout()->blockBoundingRect(found.block()).translated(
            0, -page->verticalScrollBar()->value());
        EXPECT_GE(block.top(), 0);
        EXPECT_LE(block.bottom(), page->viewport()->height())
            << "the note reaches " << block.bottom() << " px down a page of " << page->viewport()->height();
        // Each page is asked for by a manual of its own.
        forms::Unload<frmHelp>();
        Settle();
    }
}

// The pages of the album's edit mode name the keys for undo, redo and save.
TEST_F(Manual, TheEditModePagesNameTheKeysForUndoRedoAndSave)
{
    for (const char* topic : {"usage_alb_edit", "usage_alb_photos"}) {
        SCOPED_TRACE(topic);
        frmHelp& window = Open(QStringLiteral("-a ") + QLatin1String(topic));
        // The frame's plain text is searched, so it makes no difference whether the page sets the
        // keys in bold.
        const QString text = window.Browser.Browser()->FrameText(QStringLiteral("main"));
        for (const char* keys : {"Strg+Z", "Strg+Y", "Strg+S"})
            EXPECT_TRUE(text.contains(QLatin1String(keys))) << keys;
        forms::Unload<frmHelp>();
        forms::DoEvents();
    }
}

TEST_F(Manual, TheWindowCarriesTheProductsIcon)
{
    frmHelp& window = Open(QString());
    testsupport::ExpectProductIcon(window.Widget()->windowIcon());
}

TEST_F(Manual, BackAndForwardWalkTheHistoryAndBeepAtItsEnds)
{
    Open(QStringLiteral("usage_show"));
    // The topic is the first entry of the history, because the frameset's own welcome page does
    // not count. Back has nowhere to go, so it beeps and the page stays.
    ClickLink(QStringLiteral("main"), kBack);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_show.htm")));

    ClickLink(QStringLiteral("contents"), QStringLiteral("usage_pageview.htm"));
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_pageview.htm")));
    ClickLink(QStringLiteral("main"), kBack);
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_show.htm")));
    ClickLink(QStringLiteral("main"), kForward);
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_pageview.htm")));
    // Still the one beep from the start: the steps back and forward that found a page made no
    // sound. The next Forward stands at the end of the history and makes the second.
    EXPECT_EQ(beeps, 1);
    ClickLink(QStringLiteral("main"), kForward);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_pageview.htm")));
    EXPECT_EQ(forms::Instance<frmHelp>().Browser.LocationURL(), Page(QStringLiteral("frames.htm")));
}

// What the browser reports while the manual loads its frameset and then the
// topic into the main frame: addresses relative to the help file's folder.
class BrowserEvents {
public:
    // Puts recorders in place of the browser's callbacks, each adding one line to events, so the
    // list shows the order in which they were called. What was set before is replaced, except for
    // NavigateComplete2, which is passed on.
    explicit BrowserEvents(ctlBrowser& browser)
    {
        // Works on a copy because remove changes the string in place. The help file's base address
        // is cut out, so that the base followed by welcome.htm is recorded as welcome.htm.
        auto name = [](const QString& url) { return QString(url).remove(modHelp::BaseURL); };
        browser.DownloadBegin = [this] { events << QStringLiteral("DownloadBegin"); };
        browser.DownloadComplete = [this] { events << QStringLiteral("DownloadComplete"); };
        browser.ProgressChange = [this](int progress, int max) {
            events << QStringLiteral("ProgressChange %1 %2").arg(progress).arg(max);
        };
        // The window's own handler loads the topic; it goes on working.
        browser.NavigateComplete2 = [this, name, window = browser.NavigateComplete2](const QString& frame,
                                                                                     const QString& url) {
            // The earlier handler was copied into the capture before the assignment replaced it.
            // The line is recorded before that handler is called, because it starts the next
            // navigation, whose events must not come ahead of this one.
            events << QStringLiteral("NavigateComplete2 %1 %2").arg(frame, name(url));
            window(frame, url);
        };
        browser.TitleChange = [this](const QString& text) {
            events << QStringLiteral("TitleChange ") + text;
        };
        browser.DocumentComplete = [this, name](const QString& frame, const QString& url) {
            events << QStringLiteral("DocumentComplete %1 %2").arg(frame, name(url));
        };
        browser.NavigateError = [this, name](const QString& frame, const QString& url, const QString& target,
                                             int status, bool& cancel) {
            events << QStringLiteral("NavigateError %1 %2 %3 %4").arg(frame, name(url), target).arg(status);
            // Read when the error occurs, so a test can change the field between two navigations
            // without setting the callbacks again.
            cancel = cancelErrors;
        };
        browser.StatusTextChange = [this, name](const QString& text) {
            events << QStringLiteral("StatusTextChange ") + name(text);
        };
    }
    QStringList events;
    bool cancelErrors = false;
};

TEST_F(Manual, LoadingPagesReportsProgressTitleAndCompletion)
{
    // Calls Main directly instead of Open, because Open waits for the loading to end. The recorder
    // has to be in place before the first events run, or the loading of the frameset would be
    // missing from the list.
    modHelp::Main(QStringLiteral("usage_show"));
    frmHelp& window = forms::Instance<frmHelp>();
    BrowserEvents seen(window.Browser);
    Settle();
    // Joined to one text with a line for each event, so that a failure is printed as a difference
    // by lines. The frameset counts three steps, itself and its two pages, and the topic one; a
    // progress of -1 ends each load. The frameset's own frame name is empty, which explains the
    // two blanks before frames.htm, and its pages are reported before it.
    EXPECT_EQ(seen.events.join(u'\n').toStdString(),
              QStringList({
                              // The frameset with its two first pages.
                              QStringLiteral("DownloadBegin"),
                              QStringLiteral("ProgressChange 0 1"),
                              QStringLiteral("ProgressChange 1 3"),
                              QStringLiteral("ProgressChange 2 3"),
                              QStringLiteral("ProgressChange 3 3"),
                              QStringLiteral("NavigateComplete2 contents contents.htm"),
                              QStringLiteral("NavigateComplete2 main welcome.htm"),
                              QStringLiteral("NavigateComplete2  frames.htm"),
                              QStringLiteral("TitleChange Handbuch zu Tesmo Korvi"),
                              QStringLiteral("ProgressChange -1 3"),
                              QStringLiteral("DownloadComplete"),
                              QStringLiteral("DocumentComplete contents contents.htm"),
                              QStringLiteral("DocumentComplete main welcome.htm"),
                              QStringLiteral("DocumentComplete  frames.htm"),
                              // The topic into the main frame.
                              QStringLiteral("DownloadBegin"),
                              QStringLiteral("ProgressChange 0 1"),
                              QStringLiteral("ProgressChange 1 1"),
                              QStringLiteral("NavigateComplete2 main usage_show.htm"),
                              QStringLiteral("ProgressChange -1 1"),
                              QStringLiteral("DownloadComplete"),
                              QStringLiteral("DocumentComplete main usage_show.htm"),
                          })
                  .join(u'\n')
                  .toStdString());
    // The title is still the frameset's: loading the topic into a frame reported no TitleChange.
    EXPECT_EQ(window.Browser.LocationName(), QStringLiteral("Handbuch zu Tesmo Korvi"));

    // A page the help file lacks: the error page, unless the host keeps it away.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // The order of the two passes matters. The cancelled error comes first and leaves the
        // history as it was, so CanGoBack is false; the second pass adds the error page and makes
        // it true. The other way round, the entry from the first pass would spoil the check in the
        // second.
        seen.events.clear();
        seen.cancelErrors = cancel;
        window.Browser.Navigate(Page(QStringLiteral("fehlt.htm")), 0, QStringLiteral("main"));
        Settle();
        // Ends the test before an entry is read that a shorter list would not have.
        ASSERT_GE(seen.events.size(), 3);
        EXPECT_EQ(seen.events[2], QStringLiteral("NavigateError main fehlt.htm main 404"));
        EXPECT_EQ(seen.events.contains(QStringLiteral("DocumentComplete main fehlt.htm")), !cancel);
        EXPECT_EQ(seen.events.last(), cancel ? QStringLiteral("DownloadComplete")
                                             : QStringLiteral("DocumentComplete main fehlt.htm"));
        // A cancelled error leaves the old page in place. Otherwise the frame takes on the address
        // of the page that is lacking, although it shows the error text.
        EXPECT_EQ(MainURL(), Page(cancel ? QStringLiteral("usage_show.htm") : QStringLiteral("fehlt.htm")));
        EXPECT_EQ(window.Browser.Browser()
                      ->FrameText(QStringLiteral("main"))
                      .contains(QStringLiteral("Seite nicht gefunden")),
                  !cancel);
        EXPECT_EQ(window.Browser.Browser()->CanGoBack(), !cancel);
    }

    // Home is the first page of the history: the topic the manual opened with.
    seen.events.clear();
    // There is no Settle here: the page and the events are checked right after the call, so GoHome
    // has to finish before it returns.
    window.Browser.GoHome();
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_show.htm")));
    // Going home reports progress, but neither NavigateComplete2 nor DocumentComplete as Navigate
    // does. The five entries are the full list.
    EXPECT_EQ(seen.events,
              (QStringList{QStringLiteral("DownloadBegin"), QStringLiteral("ProgressChange 0 1"),
                           QStringLiteral("ProgressChange 1 1"), QStringLiteral("ProgressChange -1 1"),
                           QStringLiteral("DownloadComplete")}));
    EXPECT_FALSE(window.Browser.Browser()->CanGoBack());
    // Home moves the position within the history and does not cut it off: the error page from the
    // loop still lies ahead.
    EXPECT_TRUE(window.Browser.Browser()->CanGoForward());
}

TEST_F(Manual, ThePointerOnALinkShowsWhereItLeads)
{
    frmHelp& window = Open(QStringLiteral("usage_show"));
    // Set up after Open has settled, so that the list holds just what the pointer causes.
    BrowserEvents seen(window.Browser);
    help::WebBrowser* browser = window.Browser.Browser();
    ASSERT_NE(browser, nullptr);
    const QPoint link =
        browser->LinkPosition(QStringLiteral("contents"), QStringLiteral("usage_pageview.htm"));
    ASSERT_NE(link, QPoint(-1, -1));
    QWidget* viewport = browser->Widget()->childAt(link);
    ASSERT_NE(viewport, nullptr);
    // Takes a point in the viewport's coordinates. No button is held, so this is a hover and not a
    // drag.
    auto move = [&](QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    move(viewport->mapFrom(browser->Widget(), link));
    // Off every link: the right edge, beside the short link lines.
    move(QPointF(viewport->width() - 2, viewport->mapFrom(browser->Widget(), link).y()));
    // Exactly two reports: the link's address, then an empty text that clears the status line when
    // the pointer leaves the link.
    EXPECT_EQ(seen.events, (QStringList{QStringLiteral("StatusTextChange usage_pageview.htm"),
                                        QStringLiteral("StatusTextChange ")}));
}

// The title a PDF file carries in its document information.
QString PdfTitle(const QByteArray& pdf)
{
    // Takes the first title entry in the file; without one the result is an empty string, which
    // the caller's check for the topic's name then rejects.
    const int at = pdf.indexOf("/Title");
    if (at < 0)
        return QString();
    const int open = pdf.indexOf('(', at);
    // The end is sought as a parenthesis followed by a line break, because a title may contain
    // parentheses itself, written with a backslash. In "(Fotos \(neu\))" the search thus passes
    // over the inner ones.
    const int close = pdf.indexOf(")\n", open);
    // The bytes between the parentheses: with the opening one at 10 and the closing one at 17,
    // these are the six from 11 to 16.
    QByteArray raw = pdf.mid(open + 1, close - open - 1);
    // The backslashes go before the bytes are paired below. One left in between would shift each
    // pair after it by a byte.
    raw.replace("\\(", "(").replace("\\)", ")").replace("\\\\", "\\");
    // These two bytes mark UTF-16 with the high byte first, so 00 4B becomes 0x004B, the letter K.
    // The casts to uchar keep bytes from 0x80 upwards from turning negative where char is signed.
    // The loop starts behind the mark and ignores a single byte left at the end.
    if (raw.startsWith("\xfe\xff")) {
        QString text;
        for (int i = 2; i + 1 < raw.size(); i += 2)
            text += QChar((uchar(raw[i]) << 8) | uchar(raw[i + 1]));
        return text;
    }
    return QString::fromLatin1(raw);
}

TEST_F(Manual, ThePrintLinkPrintsTheMainFramesPageAlone)
{
    const QString pdf = testsupport::HomeDir() + QStringLiteral("/printed.pdf");
    help::SetPrintToFile(pdf);
    // No answer is prepared, as a successful print is expected to ask and report nothing.
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    Open(QStringLiteral("usage_addfromcam"));
    ClickLink(QStringLiteral("main"), kPrint);
    Settle();

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The character after "/Page" is part of the search so that "/Type /Pages", the node that
    // holds the page tree, is not counted as a page.
    EXPECT_GE(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 1);
    // The topic's page, not the frameset around it.
    EXPECT_TRUE(PdfTitle(data).contains(QStringLiteral("Kamera"))) << PdfTitle(data).toStdString();
    EXPECT_NE(PdfTitle(data), QStringLiteral("Handbuch zu Tesmo Korvi"));
    EXPECT_TRUE(script.Calls().empty());
    EXPECT_FALSE(forms::IsLoaded<frmPrint>());
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_addfromcam.htm")));
}

TEST_F(Manual, APrintThatFailsIsReportedOnceAndTheWindowGoesOn)
{
    // The folder is never created, so the PDF cannot be written.
    help::SetPrintToFile(testsupport::HomeDir() + QStringLiteral("/no such folder/printed.pdf"));
    forms::ScriptedDialogs script;
    script.Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);
    Open(QStringLiteral("usage_show"));
    ClickLink(QStringLiteral("main"), kPrint);
    Settle();
    // Must hold before the first entry is read, and also shows that the failure is reported once
    // and not again for each step of the printing.
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text, QStringLiteral("Beim Drucken ist ein Fehler eingetreten."));
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Drucken"));
    EXPECT_EQ(script.Calls()[0].icon, forms::vbExclamation);
    EXPECT_FALSE(forms::IsLoaded<frmPrint>());
    // A link still works afterwards, so the failed print has not left the help window blocked.
    ClickLink(QStringLiteral("contents"), QStringLiteral("usage_pageview.htm"));
    EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_pageview.htm")));
}

TEST_F(Manual, AnAddressOutsideTheHelpFileIsNeverLoaded)
{
    struct Case {
        const char* address;
        bool toDesktopBrowser;
    };
    // Web addresses go to the desktop whatever the letter case of their scheme; the others are
    // refused with one beep. The last row has the scheme of Qt's help files but another namespace,
    // which shows that the scheme alone does not let an address in.
    const Case cases[] = {
        {"https://www.tesmo.example/neu", true}, {"HTTP://www.tesmo.example/", true},
        {"file:///etc/passwd", false},           {"/etc/passwd", false},
        {"../../../etc/passwd", false},          {"tkv:format", false},
        {"javascript:alert(1)", false},          {"qthelp://other.namespace/manual/welcome.htm", false},
    };
    frmHelp& window = Open(QStringLiteral("usage_show"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const int beepsBefore = beeps;
        // Without this, an address caught in an earlier row would be counted for the present one.
        browser.urls.clear();
        window.Browser.Navigate(QString::fromLatin1(c.address), 0, QStringLiteral("main"));
        Settle();
        EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_show.htm")));
        EXPECT_EQ(window.Browser.LocationURL(), Page(QStringLiteral("frames.htm")));
        if (c.toDesktopBrowser) {
            ASSERT_EQ(browser.urls.size(), 1);
            // Compared as QUrl, which puts the scheme into lower case, so it does not matter in
            // which form "HTTP:" was handed on.
            EXPECT_EQ(browser.urls[0], QUrl(QString::fromLatin1(c.address)));
            EXPECT_EQ(beeps, beepsBefore);
        } else {
            EXPECT_TRUE(browser.urls.isEmpty());
            EXPECT_EQ(beeps, beepsBefore + 1);
        }
    }
}

// A web link goes to the desktop's launcher; one that finds no browser (it
// ends with an error) is said at the help window, in German, as the editor
// says it; one that opens the page says nothing.
TEST_F(Manual, AWebLinkThatNoBrowserOpensIsSaid)
{
    const QString address = QStringLiteral("https://www.tesmo.example/neu");
    // The page goes to the desktop, not to the test's catcher.
    shell::UnsetUrlHandler(QStringLiteral("https"));
    frmHelp& window = Open(QStringLiteral("usage_show"));
    for (const int status : {3, 0}) {
        SCOPED_TRACE(status);
        forms::ScriptedDialogs script;
        // An answer is prepared just for the pass that expects a message.
        if (status != 0)
            script.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(script);
        const testsupport::FakeLauncher launcher(status);
        const int beepsBefore = beeps;
        window.Browser.Navigate(address, 0, QStringLiteral("main"));
        Settle();
        EXPECT_EQ(launcher.TakeArguments(), QStringList{address});
        // The message depends on how the launcher ends. Looking at the dialogs before its end
        // would prove nothing, least of all in the pass that expects none.
        EXPECT_TRUE(launcher.WaitForEnd());
        EXPECT_EQ(MainURL(), Page(QStringLiteral("usage_show.htm")));
        // A web link is not a refused address, so even the failed launch makes no beep.
        EXPECT_EQ(beeps, beepsBefore);
        if (status == 0) {
            EXPECT_TRUE(script.Calls().empty());
            continue;
        }
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, QStringLiteral("Ihr Browser konnte nicht gestartet werden oder es "
                                                         "wurde kein unterstützter Browser gefunden."));
        EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Internet-Link zu ") + address);
        EXPECT_EQ(script.Calls()[0].icon, forms::vbExclamation);
    }
}

TEST_F(Manual, WithoutAHelpFileTheWindowShowsWhyAndNothingElse)
{
    // The folder exists but holds no help file, so the program's start gets as far as looking for
    // it.
    QDir().mkpath(testsupport::HomeDir() + QStringLiteral("/program"));
    modHelp::AppPath = testsupport::HomeDir() + QStringLiteral("/program/");
    frmHelp& window = Open(QStringLiteral("-a usage_show"));
    EXPECT_TRUE(window.Visible());
    // Without a help file there is no inner browser at all. Code that calls Browser() has to allow
    // for null, as the other tests do with their ASSERT before using it.
    EXPECT_EQ(window.Browser.Browser(), nullptr);
    EXPECT_TRUE(window.Browser.Label1.Visible());
    EXPECT_TRUE(window.Browser.Label1.Caption().contains(QStringLiteral("korvo.qch")));
    EXPECT_EQ(window.Browser.LocationURL(), QString());
}

// Every topic that a program opens has its page, with the back, forward
// and print links, and no page links to a file the help file lacks.
TEST_F(Manual, EveryTopicHasItsPageInTheHelpFile)
{
    // Opens the help file without a window. The address returned is the prefix of its pages, and
    // is empty when the file could not be opened. TearDown closes it.
    const QString base = help::OpenHelpFile(modHelp::AppPath + modHelp::HelpFileName);
    ASSERT_FALSE(base.isEmpty());
    const QStringList contents = help::HelpFileContents();
    for (const char* topic : modHelp::HelpTopics) {
        SCOPED_TRACE(topic);
        QByteArray page;
        ASSERT_TRUE(help::ReadHelpFile(base + QLatin1String(topic) + QStringLiteral(".htm"), page));
        const QString html = QString::fromUtf8(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>")));
        for (const QString& link : {kBack, kForward, kPrint})
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"%1\"").arg(link)));
    }
    // Captures an address up to a "#": "usage_show.htm#keys" gives usage_show.htm, and a plain
    // "#keys" within the same page gives no match.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
    for (const QString& file : contents) {
        if (!file.endsWith(QLatin1String(".htm")))
            continue;
        QByteArray page;
        ASSERT_TRUE(help::ReadHelpFile(file, page));
        auto refs = reference.globalMatch(QString::fromUtf8(page));
        while (refs.hasNext()) {
            const QString ref = refs.next().captured(1);
            // These are commands to the help window and have no file behind them.
            if (ref == kBack || ref == kForward || ref == kPrint)
                continue;
            // A relative reference is resolved against the page it stands in, since the contents
            // are listed with full addresses. A web address resolves to itself and would therefore
            // be reported here as well.
            EXPECT_TRUE(contents.contains(QUrl(file).resolved(QUrl(ref)).toString()))
                << file.toStdString() << " refers to " << ref.toStdString();
        }
    }
}

// Hands each source file (*.cpp, *.h) below the product's folders to visit,
// with its name and text.
void ForEachSource(std::initializer_list<const char*> folders,
                   const std::function<void(const QString& name, const QString& text)>& visit)
{
    for (const char* folder : folders) {
        // The source folder is a string literal set by the build and is joined with the slash at
        // compile time. A folder that does not exist simply yields no files, which is why the
        // caller also checks that it found something.
        QDirIterator files(QStringLiteral(KORVI_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                // Reported without ending the run, so the remaining files are still visited.
                ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
                continue;
            }
            visit(file.fileName(), QString::fromUtf8(file.readAll()));
        }
    }
}

// A topic that the code opens is in the list the pages are checked against.
TEST_F(Manual, TheTopicsTheCodeOpensAreListed)
{
    QStringList listed;
    for (const char* topic : modHelp::HelpTopics)
        listed << QLatin1String(topic);
    // Two ways to name a topic: a literal beginning with "usage_" anywhere, or the first fitting
    // literal in a call of ShowHelpTopic or HelpKeyDown, sought no further than the next
    // semicolon. In ShowHelpTopic(this, "welcome") the second group holds welcome; a lone
    // "usage_show" fills the first. One group is filled per match, so the code below takes
    // whichever is not empty.
    static const QRegularExpression literal(
        QStringLiteral("\"(usage_[a-z0-9_]+)\"|(?:ShowHelpTopic|HelpKeyDown)\\([^;]*?\"([a-z0-9_]+)\""));
    int found = 0;
    ForEachSource({"core", "gfx", "controls", "shell", "library", "display", "show", "editing", "photoedit",
                   "import", "viewer", "setup"},
                  [&](const QString& name, const QString& text) {
                      auto matches = literal.globalMatch(text);
                      while (matches.hasNext()) {
                          const auto m = matches.next();
                          const QString topic = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                          ++found;
                          EXPECT_TRUE(listed.contains(topic)) << topic.toStdString() << " in " << name.toStdString();
                      }
                  });
    // Guards against a pattern or a list of folders that no longer fits the sources: with no
    // matches the loop would check nothing and pass.
    EXPECT_GT(found, 0);
}

// A text as a window shows it: without the mark of its access key, the
// marks of a drop-down or of the manual's arrows, the blanks around it and a
// trailing colon.
QString Shown(QString text)
{
    // Names from the manual and captions from the windows both go through here, so a change
    // affects the two sides alike. The ellipsis character becomes three dots, making either
    // spelling equal.
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("…"), QStringLiteral("..."));
    for (const QChar mark : {QChar(0x25BE), QChar(0x25C0), QChar(0x25B6)})
        text.remove(mark);
    // The blanks go first so that a colon before them is seen as the last character, and once more
    // at the end for a blank before the colon: " Titel : " becomes "Titel :", then "Titel ", then
    // "Titel".
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The text of a piece of a page: entities as the browser shows them.
QString PageText(QString html)
{
    static const QRegularExpression numbered(QStringLiteral("&#(\\d+);"));
    // Replacing shortens the text and moves what follows, so the search starts again each time:
    // "&#220;" becomes Ü. Just decimal numbers are handled.
    for (auto m = numbered.match(html); m.hasMatch(); m = numbered.match(html))
        html.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    // The ampersand comes last. Done earlier, "&amp;lt;", which a browser shows as "&lt;", would
    // become "<".
    return html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The captions of one window or part of one, as it shows them:
// - "bar:<bar>": a bar of the main window, whose captions come from the
//   artwork source of the designs ("<object> <bar> <look> ... | <caption>",
//   a "\n" breaking the caption's line);
// - "addmenu": the entries of the add menu, from its artwork source;
// - "nav": the links of the manual's navigation bar, from a page of the help file;
// - else a source file of the window, named without its ending: the texts
//   of its .cpp and .h.
QStringList CaptionsOf(const QString& source, const QString& helpBase)
{
    QStringList captions;
    // Reads the lines of an artwork source that have a caption, for the given bar or, with an
    // empty name, for the whole file.
    const auto artwork = [&](const char* looks, const QString& bar) {
        QFile file(QStringLiteral(KORVI_SOURCE_DIR "/") + QLatin1String(looks));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << looks;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const qsizetype cut = line.indexOf(QLatin1Char('|'));
            if (line.startsWith(QLatin1Char('#')) || cut < 0)
                continue;
            // The bar is the second word of the line once runs of blanks are reduced to one.
            if (!bar.isEmpty() && line.simplified().section(QLatin1Char(' '), 1, 1) != bar)
                continue;
            // The separator is the two characters backslash and n as written in the file, not a
            // line break. A caption "Neues\nAlbum" is entered as "Neues" and as "Neues Album", so
            // the manual may use the first line alone or the whole; without a break the same text
            // is entered twice, which does no harm.
            const QStringList lines = line.mid(cut + 1).split(QStringLiteral("\\n"));
            captions << Shown(lines.first()) << Shown(lines.join(QLatin1Char(' ')));
        }
    };
    if (source.startsWith(QLatin1String("bar:"))) {
        artwork("data/designs/default.txt", source.mid(4));
    } else if (source == QLatin1String("addmenu")) {
        artwork("data/addmenu/addmenu.txt", QString());
    } else if (source == QLatin1String("nav")) {
        QByteArray page;
        EXPECT_TRUE(help::ReadHelpFile(helpBase + QStringLiteral("welcome.htm"), page));
        // The dot does not match a line break, so the navigation paragraph has to stand on one
        // line of the page. If it is not found, the list stays empty and the caller reports that.
        static const QRegularExpression bar(QStringLiteral("<p class=\"nav\">(.*?)</p>"));
        static const QRegularExpression link(QStringLiteral("<a [^>]*>(.*?)</a>"));
        auto links = link.globalMatch(bar.match(QString::fromUtf8(page)).captured(1));
        while (links.hasNext())
            captions << Shown(PageText(links.next().captured(1)));
    } else {
        // Matches a C++ string literal, taking a backslash together with the character after it,
        // so that an escaped quote does not end the text.
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        for (const char* ending : {".cpp", ".h"}) {
            QFile file(QStringLiteral(KORVI_SOURCE_DIR "/") + source + QLatin1String(ending));
            // A window may have just one of the two files. If neither can be read the list is
            // empty, and the caller reports the source by name.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto texts = literal.globalMatch(QString::fromUtf8(file.readAll()));
            while (texts.hasNext())
                captions << Shown(
                    texts.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")));
        }
    }
    // Empty literals are common in source code. Left in, they would hide from the caller that a
    // source has no captions.
    captions.removeAll(QString());
    return captions;
}

// Whether a name is the caption exactly; a "%1" of a caption filled in at
// run time stands for any text ("Bildschirmformat (%1:%2)").
bool IsThisCaption(const QString& name, const QString& caption)
{
    if (!caption.contains(QLatin1Char('%')))
        return name == caption;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList parts;
    // The fixed parts are escaped because captions contain characters with a meaning in patterns,
    // such as parentheses. "Bildschirmformat (%1:%2)" is cut into "Bildschirmformat (", ":" and
    // ")", and joined again it fits "Bildschirmformat (16:9)" but not "Bildschirmformat (:9)", as
    // each placeholder stands for at least one character.
    for (const QString& part : caption.split(placeholder))
        parts << QRegularExpression::escape(part);
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".+?"))))
        .match(name)
        .hasMatch();
}

// Every name the manual sets in bold is a caption of a window the page
// describes, exactly as that window shows it (a button, menu entry, option,
// list entry, tooltip or the window's own caption), or a key.
TEST_F(Manual, EveryNameSetInBoldIsACaptionOfTheWindowsItsPageDescribes)
{
    const QString helpBase = help::OpenHelpFile(modHelp::AppPath + modHelp::HelpFileName);
    ASSERT_FALSE(helpBase.isEmpty());
    // Parts of the programs that many pages describe.
    const std::map<QString, QStringList> groups = {
        {QStringLiteral("MainWindow"),
         {QStringLiteral("bar:title"), QStringLiteral("bar:albedit"), QStringLiteral("bar:library"),
          QStringLiteral("bar:bottom"), QStringLiteral("bar:welcome"), QStringLiteral("bar:page"),
          QStringLiteral("addmenu"), QStringLiteral("shell/frmMain"), QStringLiteral("shell/frmEmpty"),
          QStringLiteral("shell/frmEmptyMenus"), QStringLiteral("shell/modKorviAddMenu"),
          QStringLiteral("shell/frmMainStart"), QStringLiteral("shell/frmMainStartLists"),
          QStringLiteral("editing/frmMainEdit"), QStringLiteral("editing/frmMainEditBars"),
          QStringLiteral("editing/frmMainEditLayout"), QStringLiteral("core/modKorviEffects"),
          QStringLiteral("library/LibraryPageLibraryNewAlbum")}},
        {QStringLiteral("Show"),
         {QStringLiteral("show/frmPresentation"), QStringLiteral("show/CShowOSD"),
          QStringLiteral("shell/frmEmpty"), QStringLiteral("shell/frmEmptyMenus")}},
        {QStringLiteral("MessageBox"), {QStringLiteral("platform/forms/Dialogs")}},
    };
    // The windows each page describes.
    const std::map<QString, std::vector<const char*>> pages = {
        {"intro4", {"photoedit/frmNotFound", "MainWindow"}},
        {"start", {"MainWindow"}},
        {"welcome", {"MainWindow", "manual/frmHelp", "manual/frmPrint", "nav"}},
        {"usage_addfromcam", {"import/frmAddFromCam", "MainWindow"}},
        {"usage_addfromfld", {"import/frmAddFromFld", "MainWindow"}},
        {"usage_addphotos", {"editing/frmAddPhotos", "MainWindow"}},
        {"usage_addsound", {"editing/frmAddPhotos", "showedit/frmSound"}},
        {"usage_alb_edit", {"MainWindow"}},
        {"usage_alb_photos", {"MainWindow"}},
        {"usage_alb_photos_edit", {"MainWindow"}},
        {"usage_alb_photos_editvid", {"editing/QzVidView", "MainWindow"}},
        {"usage_alb_photos_props", {"MainWindow"}},
        {"usage_alb_view", {"MainWindow"}},
        {"usage_albsettings", {"editing/frmAlbSett", "MainWindow"}},
        {"usage_autoshow2", {"MainWindow"}},
        {"usage_camnotfound", {"import/frmAddFromCam"}},
        {"usage_deletealb", {"editing/frmDeleteAlbum", "MainWindow"}},
        {"usage_edit_animation", {"MainWindow"}},
        {"usage_edit_autoshow", {"showedit/frmRecording", "Show", "MainWindow"}},
        {"usage_edit_bright", {"photoedit/frmBright", "MainWindow"}},
        {"usage_edit_cut", {"MainWindow"}},
        {"usage_edit_cutmultiple", {"photoedit/frmCutMultiple", "MainWindow"}},
        {"usage_edit_funimation", {"MainWindow"}},
        {"usage_edit_funimsettings", {"photoedit/frmFunimationSettings"}},
        {"usage_edit_sound", {"showedit/frmSound", "MainWindow"}},
        {"usage_edit_sound_cut", {"showedit/frmSoundCut"}},
        {"usage_edit_titlefmt", {"MainWindow"}},
        {"usage_edit_turn", {"photoedit/frmTurn", "MainWindow"}},
        {"usage_edit_vidauto", {"MainWindow"}},
        {"usage_editfldobjs", {"MainWindow"}},
        {"usage_editshelves",
         {"library/frmEditShelves", "library/QzKoShelves", "library/frmShelfNames", "MainWindow"}},
        {"usage_lib_edit", {"MainWindow"}},
        {"usage_lib_view", {"MainWindow"}},
        {"usage_newalb", {"editing/frmNewAlbum"}},
        {"usage_photocptfont", {"photoedit/frmCptFont", "photoedit/FontDialogControls", "MainWindow"}},
        {"usage_renamealb", {"editing/frmRenameAlbum", "MainWindow"}},
        {"usage_replacephoto", {"editing/frmAddPhotos", "MainWindow"}},
        {"usage_saveas", {"editing/frmSaveAs", "MainWindow"}},
        {"usage_saveas_2", {"editing/frmSaveAs"}},
        {"usage_saveas_3", {"editing/frmSaveAs"}},
        {"usage_setphototitle", {"MainWindow"}},
        {"usage_settings", {"shell/frmSettings", "MainWindow"}},
        {"usage_show", {"Show", "MainWindow"}},
        {"usage_show_cut", {"photoedit/frmPresCut", "Show", "MainWindow"}},
        {"usage_show_edittext", {"Show", "MainWindow"}},
        {"usage_show_zoom", {"photoedit/frmShowZoom", "Show"}},
        {"usage_store_settings", {"photoedit/frmSavePicSet"}},
        {"usage_storeedits", {"photoedit/frmSavePicSet", "photoedit/frmPicSaveSet2", "MainWindow"}},
        {"usage_tidyphotofld", {"photoedit/frmOrphan", "MessageBox"}},
        {"usage_titlefont", {"photoedit/frmCoverFont", "photoedit/FontDialogControls", "MainWindow"}},
        {"usage_visual", {"photoedit/frmVisual", "MainWindow"}},
        {"usage_welcome", {"MainWindow"}},
    };
    // Captions already read, by source. The main window's sources belong to a large part of the
    // pages and would otherwise be read and searched anew for each.
    std::map<QString, QStringList> read;
    // Returns a reference into the map, which stays good when further sources are added. Since an
    // empty result is kept too, a wrongly written source is reported once and not for each page
    // that names it.
    const auto captionsOf = [&](const QString& source) -> const QStringList& {
        auto it = read.find(source);
        if (it == read.end()) {
            it = read.emplace(source, CaptionsOf(source, helpBase)).first;
            EXPECT_FALSE(it->second.isEmpty()) << "no captions in " << source.toStdString();
        }
        return it->second;
    };

    const QString keyName = QStringLiteral("(?:Strg|Umschalt|Alt|Entf|Esc|Eingabetaste|Leertaste|Rücktaste|"
                                           "Pos1|Ende|Bild auf|Bild ab|F\\d+|[A-Z0-9])");
    // The key names are put in at both places: one key, or several joined by "+", or a lone "+" or
    // "-". "Strg+Umschalt+F11" fits, "Strg+" does not. The anchors keep a caption that merely
    // contains a key's name from passing as a key.
    const QRegularExpression key(QStringLiteral("^(?:%1(?:\\+%1)*|[+-])$").arg(keyName));
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"));
    // Reads the pages from the source folder, not from the built help file, and without
    // subfolders.
    QDirIterator files(QStringLiteral(KORVI_SOURCE_DIR "/data/manual"), {QStringLiteral("*.htm")},
                       QDir::Files);
    int names = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QFileInfo(file.fileName()).completeBaseName();
        auto matches = bold.globalMatch(QString::fromUtf8(file.readAll()));
        // A page without bold names needs no entry in the table above.
        if (!matches.hasNext())
            continue;
        const auto row = pages.find(page);
        if (row == pages.end()) {
            ADD_FAILURE() << page.toStdString() << " names captions, but no windows are listed for it";
            continue;
        }
        QStringList captions;
        for (const char* source : row->second) {
            // A name in the table is either a group, which stands for its list of sources, or a
            // single source.
            const auto group = groups.find(QLatin1String(source));
            for (const QString& part :
                 group == groups.end() ? QStringList{QLatin1String(source)} : group->second)
                captions << captionsOf(part);
        }
        while (matches.hasNext()) {
            // The entities must be resolved first: Shown removes each ampersand and would turn
            // "&gt;" into "gt;".
            const QString name = Shown(PageText(matches.next().captured(1)));
            ++names;
            if (key.match(name).hasMatch())
                continue;
            EXPECT_TRUE(std::any_of(captions.cbegin(), captions.cend(),
                                    [&](const QString& caption) { return IsThisCaption(name, caption); }))
                << "\"" << name.toStdString() << "\" in " << page.toStdString()
                << ".htm is no caption of the windows it describes";
        }
    }
    // The count includes the keys. It makes the test fail if the folder or the pattern stops
    // yielding names, when the loops would otherwise pass without checking anything.
    EXPECT_GT(names, 100);
}

} // namespace
