/*
 * Shows help pages in text browser widgets, one for a single page or one for each frame of a
 * frameset, and keeps the history that back and forward walk through. Navigate and a clicked link
 * both end in Request, which asks the host and queues Load on the event loop; Load reads the page,
 * fills one frame or rebuilds the views through LoadTop, records a Snapshot and raises the events.
 * Back, forward and home skip that queue: they move the index and call Restore at once. The views,
 * history and progress counts live in Impl, while the print target is one setting for the whole
 * process.
 */
#include "platform/help/WebBrowser.h"

#include "platform/help/HelpFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <utility>
#include <vector>

namespace help {

namespace {

// A function-local static, made on first use: SetPrintToFile writes through the reference and
// PrintDocument reads it, so the setting covers every control in the process.
QString& PrintFile()
{
    static QString file;
    return file;
}

// Finds an attribute of a tag by a pattern with three alternatives: value in double quotes, in
// single quotes, or bare up to a space or ">". For <frame src='a.htm'> and "src" the second group
// holds a.htm. An absent attribute and an empty one both give an empty text.
QString Attribute(const QString& tag, const char* name)
{
    const QRegularExpression re(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(QLatin1String(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return QString();
    // A group that took no part starts at -1, while a quoted empty value has a real start; testing
    // the start finds the alternative that matched even when its text is empty.
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    return QString();
}

// The title's text is run through a text document so that entities such as &amp; come out as plain
// characters. Without a title element the capture is empty, and so is the result.
QString TitleOf(const QString& html)
{
    // The lazy match stops at the first closing tag, and the dot option lets a title run over
    // several lines.
    static const QRegularExpression re(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    QTextDocument text;
    text.setHtml(re.match(html).captured(1));
    return text.toPlainText().trimmed();
}

// The frames of a frameset page: name, page and size ("200", "30%", "*").
struct FrameOfSet {
    QString name;
    QString src;
    QString size;
};

// How a frameset divides the control: frames side by side when columns is true, otherwise one
// below the other, in page order.
struct FramesetLayout {
    bool columns = true;
    std::vector<FrameOfSet> frames;
};

// Reads the frameset tag and the frames after it. For cols="200,*" and two frames it gives columns
// with the sizes "200" and "*"; a frame beyond the end of the list gets "*". Returns false when
// the page has no frameset tag or no frame follows it, and LoadTop then shows it as an ordinary
// page.
bool ParseFrameset(const QString& html, FramesetLayout& frameSet)
{
    static const QRegularExpression setTag(QStringLiteral("<frameset\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The word boundary keeps this pattern from matching a frameset tag, where "frame" is followed
    // by another letter.
    static const QRegularExpression frameTag(QStringLiteral("<frame\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch set = setTag.match(html);
    if (!set.hasMatch())
        return false;
    // The cols attribute wins when it is given; rows counts only without it. With neither, the
    // frames are stacked and the first size is an empty text, which LoadTop treats like "*".
    QString sizes = Attribute(set.captured(), "cols");
    frameSet.columns = !sizes.isEmpty();
    if (!frameSet.columns)
        sizes = Attribute(set.captured(), "rows");
    const QStringList sizeList = sizes.split(QLatin1Char(','));
    auto frames = frameTag.globalMatch(html, set.capturedEnd());
    for (int i = 0; frames.hasNext(); ++i) {
        const QString tag = frames.next().captured();
        frameSet.frames.push_back({Attribute(tag, "name"), Attribute(tag, "src"),
                               i < sizeList.size() ? sizeList[i].trimmed() : QStringLiteral("*")});
    }
    return !frameSet.frames.empty();
}

QString ErrorPageHtml()
{
    return QStringLiteral("<html><body><h2>Seite nicht gefunden</h2>"
                          "<p>Diese Seite ist im Handbuch nicht enthalten.</p></body></html>");
}

// One frame: a text browser that shows a page of the help file and takes its
// style sheets and pictures from there too.
class FrameView : public QTextBrowser {
public:
    FrameView(const QString& frameName, QWidget* parent) : QTextBrowser(parent), name(frameName)
    {
        setObjectName(frameName);
        // A click then only emits anchorClicked and the browser loads nothing by itself;
        // FollowLink decides where the link goes.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
    }

    // What a view is to show: a page that was read, the built-in error page, or nothing because
    // the host cancelled the error.
    enum Content { Page, ErrorPage, Blank };

    // Shows the page at url; false when the help file has none there.
    bool Show(const QString& address)
    {
        QByteArray data;
        const bool found = ReadHelpFile(address, data);
        Show(address, data, found ? Page : ErrorPage);
        return found;
    }

    // Shows the page read from address, the error page, or nothing.
    void Show(const QString& address, const QByteArray& data, Content content)
    {
        // The address must be set before setHtml: loadResource resolves the page's pictures and
        // style sheets against it. It is kept for an error or blank page too, so history and
        // FrameURL report the address that was asked for.
        url = address;
        targets.clear();
        baseTarget.clear();
        title.clear();
        if (content != Page) {
            setHtml(content == ErrorPage ? ErrorPageHtml() : QString());
            return;
        }
        const QString html = QString::fromUtf8(data);
        ReadTargets(html);
        title = TitleOf(html);
        setHtml(html);
        // ReadHelpFile ignores the fragment, so the jump to the anchor is made here, once the
        // document has been filled.
        const QString fragment = QUrl(address).fragment();
        if (!fragment.isEmpty())
            scrollToAnchor(fragment);
    }

    // The frame a link goes to ("" for none given).
    QString TargetOf(const QUrl& link) const { return targets.value(link.toString(), baseTarget); }

    QString name;
    QString url;
    QString title;

protected:
    // Called by the text document for what the page refers to. Relative names are resolved against
    // the page's own address; what the help file lacks, or a picture that cannot be decoded, gives
    // an invalid QVariant.
    QVariant loadResource(int type, const QUrl& resource) override
    {
        QByteArray data;
        if (!ReadHelpFile(QUrl(url).resolved(resource).toString(), data))
            return QVariant();
        if (type == QTextDocument::ImageResource) {
            QImage picture;
            return picture.loadFromData(data) ? QVariant(picture) : QVariant();
        }
        if (type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }

private:
    // The text document keeps no link targets: they are read from the page.
    void ReadTargets(const QString& html)
    {
        static const QRegularExpression anchor(QStringLiteral("<a\\b[^>]*>"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression base(QStringLiteral("<base\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
        // The page's default target; without a base tag the match is empty and so is the target.
        // With <base target="main">, a link that names no target goes to "main".
        baseTarget = Attribute(base.match(html).captured(), "target");
        auto links = anchor.globalMatch(html);
        while (links.hasNext()) {
            const QString tag = links.next().captured();
            const QString href = Attribute(tag, "href");
            const QString target = Attribute(tag, "target");
            // Only links with a target of their own are stored. The key passes through QUrl so
            // that it has the same spelling as the one TargetOf builds from a clicked link. When
            // an address occurs twice, the later tag's target replaces the earlier one.
            if (!href.isEmpty() && !target.isEmpty())
                targets.insert(QUrl(href).toString(), target);
        }
    }

    QHash<QString, QString> targets;
    QString baseTarget;
};

// Prints to the PDF file when one is set, otherwise to the default printer. Returns false when
// there is no default printer, the printer is not valid, or it reports an error after printing.
bool PrintDocument(const QTextDocument& document, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile());
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("Tesmo Korvi"));
    if (!printer.isValid())
        return false;
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace

struct WebBrowser::Impl {
    // One step of the history: the address of the whole control's page and, for a frameset, the
    // name and address of each frame at that moment.
    struct Entry {
        QString top;
        std::vector<std::pair<QString, QString>> frames;
    };

    WebBrowser* owner = nullptr;
    // The control's widget: parent of the views and context of the queued loads and signal
    // connections.
    QWidget* host = nullptr;
    QBoxLayout* layout = nullptr;
    std::vector<QPointer<FrameView>> views; // one unnamed view, or the frames
    bool frameset = false;
    QString topUrl;
    QString topTitle;
    // Points at one of the views without owning it, so ClearViews must reset it together with
    // them.
    FrameView* lastLoaded = nullptr;
    std::vector<Entry> history;
    // The place of the current entry in history, -1 until the first load has been recorded.
    int index = -1;
    // Navigations accepted by the host but not yet loaded; a count, since several may wait at
    // once.
    int pending = 0;
    // The states last announced by CommandStateChange, kept so that UpdateCommands raises the
    // event only on a change.
    bool canBack = false;
    bool canForward = false;
    // Pages of the navigation being loaded: shown so far, and in all as far
    // as known.
    int progress = 0;
    int progressMax = 1;

    // Finds a view by name in any letter case. The empty name finds the single page's view, which
    // is created without a name; nullptr when nothing matches.
    FrameView* View(const QString& name) const
    {
        for (const auto& view : views)
            if (view && view->name.compare(name, Qt::CaseInsensitive) == 0)
                return view;
        return nullptr;
    }

    void ClearViews()
    {
        for (auto& view : views)
            if (view) {
                // Deletion waits for the event loop, so the old view is taken out of the layout
                // and hidden now; otherwise it would still take up room beside its successors.
                layout->removeWidget(view);
                view->hide();
                view->deleteLater(); // a link of it may be what is being followed
            }
        views.clear();
        lastLoaded = nullptr;
    }

    // Adds a view at the end of the layout. A fixed size above 0 is a width or a height depending
    // on the layout's direction, so the direction must be set before the call.
    FrameView* AddView(const QString& name, int stretch, int fixed)
    {
        auto* view = new FrameView(name, host);
        if (fixed > 0) {
            if (layout->direction() == QBoxLayout::LeftToRight)
                view->setFixedWidth(fixed);
            else
                view->setFixedHeight(fixed);
        }
        layout->addWidget(view, stretch);
        view->show();
        QObject::connect(view, &QTextBrowser::anchorClicked, host,
                         [this, view](const QUrl& link) { FollowLink(view, link); });
        // The pointer on a link shows where it leads; off the link, nothing.
        QObject::connect(view, &QTextBrowser::highlighted, host, [this, view](const QUrl& link) {
            forms::Raise(owner->StatusTextChange,
                         link.isEmpty() ? QString() : QUrl(view->url).resolved(link).toString());
        });
        views.emplace_back(view);
        return view;
    }

    void BeginDownload()
    {
        progress = 0;
        progressMax = 1;
        forms::Raise(owner->DownloadBegin);
        forms::Raise(owner->ProgressChange, 0, progressMax);
    }

    void PageShown()
    {
        ++progress;
        // Restore does not know beforehand how many frames will change, so the maximum grows
        // along: a second page after a maximum of 1 is reported as 2 of 2.
        progressMax = qMax(progressMax, progress);
        forms::Raise(owner->ProgressChange, progress, progressMax);
    }

    void EndDownload()
    {
        forms::Raise(owner->ProgressChange, -1, progressMax);
        forms::Raise(owner->DownloadComplete);
    }

    // The help file holds no page at url: the host may keep the error page
    // away. Frame is the frame that was to show it ("" the whole control).
    FrameView::Content Missing(const QString& frame, const QString& url)
    {
        bool cancel = false;
        forms::Raise(owner->NavigateError, frame, url, frame, navErrorNotFound, cancel);
        return cancel ? FrameView::Blank : FrameView::ErrorPage;
    }

    void RaiseTitle()
    {
        // A page without a title is named by its address.
        forms::Raise(owner->TitleChange, topTitle.isEmpty() ? topUrl : topTitle);
    }

    // Shows the page read from url in the whole control; a frameset gets its
    // frames with their first pages. Returns the frames that loaded, for
    // their events.
    std::vector<FrameView*> LoadTop(const QString& url, const QByteArray& data, FrameView::Content content)
    {
        // The old views go first, since the new page may need a different number of them. For a
        // single page the returned list stays empty; Load adds the entry for the control itself in
        // both cases.
        ClearViews();
        topUrl = url;
        FramesetLayout frameSet;
        const QString html = QString::fromUtf8(data);
        frameset = content == FrameView::Page && ParseFrameset(html, frameSet);
        std::vector<FrameView*> loaded;
        if (!frameset) {
            FrameView* view = AddView(QString(), 1, 0);
            view->Show(url, data, content);
            topTitle = view->title;
            lastLoaded = view;
            PageShown();
            return loaded;
        }
        topTitle = TitleOf(html);
        // The frameset page counts as one: with three frames the maximum is 4, and progress stands
        // at 1 before the first frame is filled.
        progressMax = 1 + int(frameSet.frames.size());
        PageShown();
        layout->setDirection(frameSet.columns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (const FrameOfSet& frame : frameSet.frames) {
            // "30%" becomes a stretch of 30 and at least 1, "200" a fixed 200 pixels without
            // stretch. "*" and text that is no positive number take a stretch of 100, so in
            // "200,*" the second frame gets all the remaining room.
            int stretch = 1;
            int fixed = 0;
            if (frame.size.endsWith(QLatin1Char('%')))
                stretch = qMax(1, frame.size.chopped(1).toInt());
            else if (frame.size != QLatin1String("*") && frame.size.toInt() > 0) {
                fixed = frame.size.toInt();
                stretch = 0;
            } else
                stretch = 100;
            FrameView* view = AddView(frame.name, stretch, fixed);
            const QString address = QUrl(url).resolved(QUrl(frame.src)).toString();
            QByteArray page;
            // A missing page concerns its own frame only: the host may turn that frame blank, and
            // the other frames still load.
            const FrameView::Content shown =
                ReadHelpFile(address, page) ? FrameView::Page : Missing(frame.name, address);
            view->Show(address, page, shown);
            PageShown();
            loaded.push_back(view);
        }
        return loaded;
    }

    Entry Snapshot() const
    {
        Entry entry;
        entry.top = topUrl;
        if (frameset)
            for (const auto& view : views)
                if (view)
                    entry.frames.emplace_back(view->name, view->url);
        return entry;
    }

    // Brings back a history entry at once, without BeforeNavigate2 or a new entry. The index must
    // already point at it, because UpdateCommands derives the commands from the index.
    void Restore(const Entry& entry)
    {
        BeginDownload();
        // When the same frameset is still shown, its views are kept and only frames whose address
        // differs are loaded again. A table of contents beside the changed page thus keeps its
        // scroll position.
        const bool top = entry.top != topUrl || !frameset;
        if (top) {
            QByteArray data;
            const bool found = ReadHelpFile(entry.top, data);
            LoadTop(entry.top, data, found ? FrameView::Page : FrameView::ErrorPage);
        }
        // After a reload through LoadTop the frames show their first pages; this replaces those
        // that had moved on when the entry was recorded.
        for (const auto& [name, url] : entry.frames)
            if (FrameView* view = View(name); view && view->url != url) {
                view->Show(url);
                lastLoaded = view;
                PageShown();
            }
        UpdateCommands();
        if (top)
            RaiseTitle();
        EndDownload();
    }

    void UpdateCommands()
    {
        // With three entries and index 1 both directions are open; at index 2 only back is. Each
        // new state is stored before its event, so a handler that causes another update does not
        // get the same change twice.
        const bool back = index > 0;
        const bool forward = index >= 0 && index + 1 < static_cast<int>(history.size());
        if (forward != canForward) {
            canForward = forward;
            forms::Raise(owner->CommandStateChange, CSC_NAVIGATEFORWARD, forward);
        }
        if (back != canBack) {
            canBack = back;
            forms::Raise(owner->CommandStateChange, CSC_NAVIGATEBACK, back);
        }
    }

    // Asks the owner, then loads from the event loop, as a browser does.
    void Request(const QString& origin, const QString& url, int flags, const QString& target)
    {
        bool cancel = false;
        forms::Raise(owner->BeforeNavigate2, origin, url, flags, target, cancel);
        if (cancel)
            return;
        // Counted before the timer and taken back before Load, so Busy covers the wait only;
        // handlers raised by Load see it true only if further requests are waiting.
        ++pending;
        // With the host widget as context, Qt drops the call if the widget is destroyed first. The
        // delay also lets a click handler return before the view it came from is replaced.
        QTimer::singleShot(0, host, [this, url, flags, target] {
            --pending;
            Load(url, flags, target);
        });
    }

    void Load(const QString& url, int flags, const QString& target)
    {
        // A target that names no existing frame gives no view, and the page then loads into the
        // whole control.
        FrameView* view = target.isEmpty() ? nullptr : View(target);
        BeginDownload();
        QByteArray data;
        const FrameView::Content content =
            ReadHelpFile(url, data) ? FrameView::Page : Missing(view ? view->name : QString(), url);
        if (content == FrameView::Blank) {
            // The host keeps the error page away: what was shown stays.
            EndDownload();
            return;
        }
        // The pages that arrived, by frame name and address; the host's
        // handlers may navigate on.
        std::vector<std::pair<QString, QString>> completed;
        if (view) {
            view->Show(url, data, content);
            lastLoaded = view;
            PageShown();
            completed.emplace_back(view->name, view->url);
        } else {
            for (const FrameView* frame : LoadTop(url, data, content))
                completed.emplace_back(frame->name, frame->url);
            // The control's own entry comes last, so the host hears of the frames before the page
            // that holds them.
            completed.emplace_back(QString(), topUrl);
        }
        // The flag replaces the current entry; on the very first load there is none to replace, so
        // an entry is added even with the flag.
        if ((flags & navNoHistory) && index >= 0) {
            history[index] = Snapshot();
        } else {
            // Drops the entries ahead of the current one. With five entries and index 1, two
            // remain, the new one becomes the third and the index moves to 2.
            history.resize(index + 1);
            history.push_back(Snapshot());
            ++index;
        }
        UpdateCommands();
        for (const auto& [frame, address] : completed)
            forms::Raise(owner->NavigateComplete2, frame, address);
        if (!view)
            RaiseTitle();
        EndDownload();
        for (const auto& [frame, address] : completed)
            forms::Raise(owner->DocumentComplete, frame, address);
    }

    void FollowLink(FrameView* view, const QUrl& link)
    {
        // A jump inside the page shown.
        if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
            // Only scrolls: no request, event or history entry, and the view's address stays as it
            // was.
            view->scrollToAnchor(link.fragment());
            return;
        }
        QString target = view->TargetOf(link);
        // Without a target, or with "_self", the link stays in its own frame, or in the whole
        // control for a single page. Other names starting with "_", such as "_top", mean the whole
        // control; any other name is passed on as a frame name.
        if (target.isEmpty() || target.compare(QLatin1String("_self"), Qt::CaseInsensitive) == 0)
            target = frameset ? view->name : QString();
        else if (target.startsWith(QLatin1Char('_')))
            target.clear();
        Request(view->name, QUrl(view->url).resolved(link).toString(), 0, target);
    }
};

WebBrowser::WebBrowser(forms::Container* container) : Control(new QWidget, container), d_(new Impl)
{
    d_->owner = this;
    d_->host = Widget();
    d_->layout = new QBoxLayout(QBoxLayout::LeftToRight, d_->host);
    d_->layout->setContentsMargins(0, 0, 0, 0);
    d_->layout->setSpacing(1);
    // An unnamed empty view stands ready before the first navigation, so lookups by the empty name
    // succeed. It needs the host and layout set above.
    d_->AddView(QString(), 1, 0);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString& URL, int Flags, const QString& TargetFrameName)
{
    QString target = TargetFrameName;
    if (target.compare(QLatin1String("_top"), Qt::CaseInsensitive) == 0)
        target.clear();
    const FrameView* frame = target.isEmpty() ? nullptr : d_->View(target);
    // A target that is not a known frame falls back to the control's page as base. From a page at
    // .../doc/a/x.htm, "../y.htm" leads to .../doc/y.htm.
    const QString base = frame ? frame->url : d_->topUrl;
    d_->Request(QString(), QUrl(base).resolved(QUrl(URL)).toString(), Flags, target);
}

bool WebBrowser::GoBack()
{
    if (!CanGoBack())
        return false;
    // The index moves first, because Restore works out the new command states from it.
    --d_->index;
    d_->Restore(d_->history[d_->index]);
    return true;
}

bool WebBrowser::GoForward()
{
    if (!CanGoForward())
        return false;
    ++d_->index;
    d_->Restore(d_->history[d_->index]);
    return true;
}

bool WebBrowser::GoHome()
{
    if (d_->index <= 0)
        return false;
    // Later entries are kept, so GoForward can return to them.
    d_->index = 0;
    d_->Restore(d_->history.front());
    return true;
}

bool WebBrowser::CanGoBack() const
{
    return d_->index > 0;
}

bool WebBrowser::CanGoForward() const
{
    return d_->index >= 0 && d_->index + 1 < static_cast<int>(d_->history.size());
}

bool WebBrowser::Busy() const
{
    return d_->pending > 0;
}

QString WebBrowser::LocationURL() const
{
    // Stays the frameset's address while links change the pages in its frames.
    return d_->topUrl;
}

QString WebBrowser::LocationName() const
{
    return d_->topTitle;
}

QStringList WebBrowser::FrameNames() const
{
    QStringList names;
    if (d_->frameset)
        for (const auto& view : d_->views)
            if (view)
                names << view->name;
    return names;
}

QString WebBrowser::FrameURL(const QString& frame) const
{
    if (frame.isEmpty())
        return d_->topUrl;
    // A frame name is looked up only while a frameset is shown; otherwise the result is empty.
    const FrameView* view = d_->frameset ? d_->View(frame) : nullptr;
    return view ? view->url : QString();
}

QString WebBrowser::FrameText(const QString& frame) const
{
    const FrameView* view = d_->View(frame);
    return view ? view->toPlainText() : QString();
}

// Walks the document's text fragments for a link whose href is spelled exactly as given, not
// resolved. It moves the view's text cursor and scrolls as a side effect.
QPoint WebBrowser::LinkPosition(const QString& frame, const QString& href)
{
    FrameView* view = d_->View(frame);
    if (!view)
        return QPoint(-1, -1);
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(view->document());
            // Aims at the middle character of the link: a fragment at position 10 with length 9
            // gives 14.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            view->setTextCursor(cursor);
            view->ensureCursorVisible();
            // Measured after scrolling, since the rectangle is relative to the visible area. A
            // link still outside it is passed over and the next match is tried.
            const QPoint centre = view->cursorRect(cursor).center();
            if (!view->viewport()->rect().contains(centre))
                continue;
            return view->viewport()->mapTo(d_->host, centre);
        }
    return QPoint(-1, -1);
}

bool WebBrowser::ExecWB(int Command, int /*Options*/)
{
    // Printing never asks: there is no print dialog to offer.
    if (Command != OLECMDID_PRINT)
        return false;
    const FrameView* view = d_->frameset ? d_->lastLoaded : d_->View(QString());
    if (!view)
        return false;
    // A frame's page without a title is printed under the title of the whole control.
    return PrintDocument(*view->document(), view->title.isEmpty() ? d_->topTitle : view->title);
}

void SetPrintToFile(const QString& pdfFile)
{
    PrintFile() = pdfFile;
}

} // namespace help
