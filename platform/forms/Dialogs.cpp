/*
 * Shows the program's message boxes and its file, folder and font dialogs, with German wording,
 * through one replaceable handler. Free functions such as MsgBox() and SaveFileDialog() pass a
 * request to whatever Dialogs() returns, and some tidy the result before the caller sees it. That
 * handler is QtDialogHandler, which builds Qt widgets, unless SetDialogHandler() has installed
 * another, such as ScriptedDialogs, which plays back queued answers and records the calls. Both
 * handlers take a box's buttons and its Escape meaning from ButtonAnswers() and EscapeAnswer(), so
 * a scripted box accepts the same answers as a shown one. The installed handler and the program
 * title are shared by the whole process.
 */
#include "platform/forms/Dialogs.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/forms/TaskbarHint.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {

// Built on first use, so it exists whenever Dialogs() falls back to it, even during static
// initialisation.
QtDialogHandler& DefaultHandler()
{
    static QtDialogHandler handler;
    return handler;
}

// The installed handler, or null for the default one. It is not owned: whoever installs a handler
// keeps it alive until it is replaced.
DialogHandler* current = nullptr;

// Kept inside a function so that the string is constructed before its first reader or writer,
// whatever the order of static initialisation.
QString& ProgramTitleText()
{
    static QString title;
    return title;
}

} // namespace

// The text is stored first for later boxes, which read it through ProgramTitle(); the two helpers
// then get to work on the windows themselves.
void SetProgramTitle(const QString& title)
{
    ProgramTitleText() = title;
    detail::NameWindowsAfter(title);
    detail::LeaveOwnedWindowsOutOfTaskbar();
}

// Gathers the pictures into one icon, from which Qt picks the best size for each use. Null
// pictures are skipped; if nothing is left, an empty icon is set.
void SetProgramIcon(const QList<gdi::AlphaImage>& sizes)
{
    QIcon icon;
    for (const gdi::AlphaImage& picture : sizes)
        if (!picture.IsNull())
            icon.addPixmap(QPixmap::fromImage(picture.Image()));
    QApplication::setWindowIcon(icon);
}

// Falls back to Qt's application name while no title, or an empty one, has been set.
QString ProgramTitle()
{
    const QString& title = ProgramTitleText();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The default button is held in bits 8 to 11 of style, counted from zero. With two buttons, 0x100
// gives 1, the second button; 0x200 gives 2, which is out of range and falls back to 0. The result
// can therefore index ButtonAnswers() directly.
int MessageBoxRequest::DefaultIndex() const
{
    const int index = (style & 0xF00) >> 8;
    return index < int(ButtonAnswers(Buttons()).size()) ? index : 0;
}

// The order matters: it is the order in which buttons are added, and DefaultIndex() counts along
// it. An unknown button set becomes a single OK, so the list is never empty.
std::vector<int32_t> ButtonAnswers(int32_t buttons)
{
    switch (buttons) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

// The answer for a box closed without a click. For each button set it must be one of the values
// ButtonAnswers() lists, or BuildMessageBox() would find no button to tie Escape to. A box with
// only OK therefore answers vbOK.
int32_t EscapeAnswer(int32_t buttons)
{
    switch (buttons) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNo:
        return vbNo;
    default:
        return vbOK;
    }
}

// Captions may hold "&" to mark the shortcut letter; code that needs plain text has to strip it.
// An unknown answer gives an empty caption.
QString ButtonCaption(int32_t answer)
{
    switch (answer) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("Abbrechen");
    // The setup's questions tell the user to click "Abbrechen" to stop, so
    // Abort carries that caption (there is never a Cancel beside it).
    case vbAbort:
        return QStringLiteral("Abbrechen");
    case vbRetry:
        return QStringLiteral("Wiederholen");
    case vbIgnore:
        return QStringLiteral("Ignorieren");
    // J and N answer a question as its underlined letters show.
    case vbYes:
        return QStringLiteral("&Ja");
    case vbNo:
        return QStringLiteral("&Nein");
    default:
        return QString();
    }
}

// Lets a key handler answer a yes/no question. J or N in either case is consumed by setting
// KeyAscii to 0 before the callback runs, so the key is already spent if the callback opens
// another window. Other keys leave KeyAscii untouched and call nothing.
void AnswerByLetter(int& KeyAscii, const std::function<void()>& yes, const std::function<void()>& no)
{
    const bool isYes = KeyAscii == 'J' || KeyAscii == 'j';
    if (!isYes && KeyAscii != 'N' && KeyAscii != 'n')
        return;
    KeyAscii = 0;
    (isYes ? yes : no)();
}

// Splits "description|patterns|description|patterns" into pairs. "Text|*.txt; *.log|Alle|*.*"
// gives two entries, the first with the patterns "*.txt" and "*.log".
std::vector<FileFilter> ParseFilter(const QString& filter)
{
    std::vector<FileFilter> result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A description without a pattern part at the end is dropped, because i + 1 must still be a
    // valid index.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.description = parts[i].trimmed();
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                f.patterns << pattern;
        }
        // An entry without a usable pattern is kept and matches everything. Dropping it would
        // shift the positions that filterIndex counts.
        if (f.patterns.isEmpty())
            f.patterns << QStringLiteral("*");
        result.push_back(f);
    }
    return result;
}

// Gives one Qt filter for each ParseFilter() entry, in the same order, so that a filter's position
// means the same in both. "Bilder (*.bmp;*.jpg)|*.bmp;*.jpg" becomes "Bilder (*.bmp *.jpg)". "*.*"
// is turned into "*", since Qt would otherwise want a dot in the name and hide files without an
// extension.
QStringList QtNameFilters(const QString& filter)
{
    QStringList result;
    for (const FileFilter& f : ParseFilter(filter)) {
        QStringList patterns;
        for (const QString& p : f.patterns)
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        // Qt reads the patterns from the last parentheses of the text, so the
        // description's own "(*.a;*.b)" is replaced by the usable list.
        QString description = f.description;
        // Matches just a bracketed group at the very end, so brackets in the middle of a
        // description survive. Being static, it is compiled once.
        static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        description.remove(trailing);
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

namespace {

// Puts the message on the clipboard when Ctrl+C reaches its box.
class CopyMessage : public QObject {
public:
    // The box is the parent and deletes the filter along with itself.
    CopyMessage(QObject* box, const QString& message) : QObject(box), message_(message) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The event type is tested first, because the cast to QKeyEvent is valid only for key
        // events.
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        QGuiApplication::clipboard()->setText(message_);
        return true;
    }

private:
    QString message_;
};

// The height a box's text may take on a screen of the given height: the
// rest holds the title bar, the margins and the buttons, with room to spare.
int TextHeightOnScreen(int screenHeight)
{
    // A screen 1080 high leaves 860 for the text; one 300 high would leave 80 and gets the minimum
    // of 100.
    return std::max(100, screenHeight - 220);
}

// The part of a line that fits in height at width, cut at a word, with "…".
QString CutLine(const QString& line, const QFontMetrics& metrics, int width, int height)
{
    // Measures with the ellipsis attached, as that is what will be shown. The rectangle's huge
    // height keeps it from limiting the result; only the width forces wrapping.
    const auto fits = [&](qsizetype length) {
        const QString part = line.left(length) + QStringLiteral(" …");
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, part).height() <= height;
    };
    // Binary search for the longest beginning that fits. Everything up to low is taken to fit and
    // everything above high is known not to. The middle is rounded up so that low = middle always
    // makes progress: with low 4 and high 5 it tries 5, where rounding down would try 4 forever.
    qsizetype low = 0, high = line.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    qsizetype cut = low;
    // The search starts at the cut itself, so when the cut falls exactly behind a word, that word
    // stays whole. Without a blank to go back to, a single long word is cut in the middle.
    const qsizetype blank = line.lastIndexOf(u' ', cut);
    if (blank > 0 && cut < line.size())
        cut = blank;
    return line.left(cut).trimmed() + QStringLiteral(" …");
}

// The text of a box as it is shown: whole when it fits on the screen, else
// its beginning and its last line (the question, as a rule) with "…" between,
// so that no box is taller than the screen and its buttons stay in view.
QString FitToScreen(const QString& text, const QFont& font, const QRect& screen)
{
    const QFontMetrics metrics(font);
    // The narrowest a box lays its text out: the wrapped text is at its tallest.
    const int width = std::max(200, std::min(500, screen.width() / 2) - 100);
    // The height available to the text including the ellipsis and the last line, which are both
    // paid for out of it below.
    const int room = TextHeightOnScreen(screen.height());
    // An empty line is measured as a blank, because it still takes up a row in the box although
    // empty text has no height.
    const auto height = [&](const QString& part) {
        return metrics
            .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                          part.isEmpty() ? QStringLiteral(" ") : part)
            .height();
    };
    if (height(text) <= room)
        return text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString ellipsis = QStringLiteral("…");
    // What is still free for the beginning of the text. The ellipsis is paid for up front, so
    // there is room for it wherever the text breaks off.
    int left = room - height(ellipsis);
    // The last line stays when it takes at most a third of the room.
    QString last;
    // In a room of 860 the last line may be up to 286 high. A taller one, or the only line, is
    // treated like the rest and may be cut.
    if (lines.size() > 1 && height(lines.last()) <= room / 3) {
        last = lines.last();
        left -= height(last);
    }
    QStringList shown;
    const qsizetype firstLines = last.isEmpty() ? lines.size() : lines.size() - 1;
    // Takes whole lines until one no longer fits, then ends by setting left to 0. With rows 16
    // high, a room of 860 and a one-row last line, 828 is left: 51 one-row lines use 816, and the
    // remaining 12 are too little to cut another line into.
    for (qsizetype i = 0; i < firstLines && left > 0; ++i) {
        const int h = height(lines[i]);
        if (h <= left) {
            shown << lines[i];
            left -= h;
            continue;
        }
        if (left >= metrics.lineSpacing())
            shown << CutLine(lines[i], metrics, width, left);
        left = 0;
    }
    // CutLine() already ends in an ellipsis; a second one is added only when the text broke off
    // between two lines.
    if (shown.isEmpty() || !shown.last().endsWith(ellipsis))
        shown << ellipsis;
    if (!last.isEmpty())
        shown << last;
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// Builds the box without showing it, so it can be looked at or run by the caller, who owns it.
// Each button carries its answer as a property, and the default and Escape buttons are set from
// the request.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request)
{
    // A box asked for without an owner belongs to the window the user works in.
    auto box = std::make_unique<QMessageBox>(request.owner ? request.owner : QApplication::activeWindow());
    box->setWindowTitle(request.title.isEmpty() ? ProgramTitle() : request.title);
    QString text = request.prompt;
    // Pairs must be replaced before single carriage returns. The other way round, "a\r\nb" would
    // become "a\n\nb" and gain an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Left to itself, Qt guesses whether a text is rich text; a prompt containing something like
    // "<b>" would lose those characters.
    box->setTextFormat(Qt::PlainText);
    // If no screen is known at all, the text is shown unshortened.
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    box->setText(screen ? FitToScreen(text, box->font(), screen->availableGeometry()) : text);
    switch (request.Icon()) {
    case vbCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    // The answers and the Escape answer come from the same button set, so the loop below meets the
    // Escape button exactly once.
    const std::vector<int32_t> answers = ButtonAnswers(request.Buttons());
    const int32_t escape = EscapeAnswer(request.Buttons());
    for (size_t i = 0; i < answers.size(); ++i) {
        const int32_t answer = answers[i];
        // The role tells Qt how to arrange the button for the platform. It does not identify the
        // answer: Retry and Ignore both stay at ActionRole.
        QMessageBox::ButtonRole role = QMessageBox::ActionRole;
        switch (answer) {
        case vbOK:
            role = QMessageBox::AcceptRole;
            break;
        case vbCancel:
        case vbAbort:
            role = QMessageBox::RejectRole;
            break;
        case vbYes:
            role = QMessageBox::YesRole;
            break;
        case vbNo:
            role = QMessageBox::NoRole;
            break;
        default:
            role = QMessageBox::ActionRole;
            break;
        }
        QPushButton* button = box->addButton(ButtonCaption(answer), role);
        // QtDialogHandler::MessageBox() reads this property back after the click, so its name must
        // match there.
        button->setProperty("answer", answer);
        if (int(i) == request.DefaultIndex())
            box->setDefaultButton(button);
        if (answer == escape)
            box->setEscapeButton(button);
    }
    // Ctrl+C copies the message as the system's message boxes do: title,
    // text and buttons between lines of dashes.
    QStringList captions;
    // The shortcut mark is removed, so "&Ja" is copied as "Ja".
    for (const int32_t answer : answers)
        captions << ButtonCaption(answer).remove(QLatin1Char('&'));
    const QString line = QStringLiteral("---------------------------\n");
    // Uses the full text, not what FitToScreen() left of it, so a message too long for the screen
    // can still be copied whole.
    const QString copied = line + box->windowTitle() + QLatin1Char('\n') + line + text + QLatin1Char('\n') +
                           line + captions.join(QStringLiteral("   ")) + QLatin1Char('\n') + line;
    box->installEventFilter(new CopyMessage(box.get(), copied));
    return box;
}

// Runs the box modally and returns the clicked button's answer. When Qt reports no clicked button,
// the box counts as left by Escape, so the caller still gets an answer that the button set offers.
int32_t QtDialogHandler::MessageBox(const MessageBoxRequest& request)
{
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (clicked == nullptr)
        return EscapeAnswer(request.Buttons());
    return clicked->property("answer").toInt();
}

namespace {

// Qt's file list writes sizes and dates in the system's locale; the dialog
// speaks German, so its details are written the German way ("3,22 KiB",
// "14.12.26 09:00"), whatever the locale is.
class GermanFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The model's own value is fetched first and handed on for every role, column or cell that
        // is not rewritten below. A cell the model leaves blank stays blank.
        QVariant shown = QIdentityProxyModel::data(index, role);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || shown.toString().isEmpty())
            return shown;
        // The file model knows only its own indexes, so the proxy's index has to be translated
        // before asking for size or date.
        const QModelIndex source = mapToSource(index);
        const QLocale german(QLocale::German, QLocale::Germany);
        // In QFileSystemModel column 1 is the size and column 3 the date of the last change; name
        // and type pass through unchanged.
        switch (source.column()) {
        case 1:
            return german.formattedDataSize(files->size(source));
        case 3:
            return german.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return shown;
        }
    }
};

// The dialog as the program shows it: German details in its file list,
// each readable whole at the dialog's first size, the name taking the rest.
void UseGermanDetails(QFileDialog& dialog)
{
    // The proxy goes in before the columns are measured, so that the header is set up on the model
    // it will show. The dialog owns the proxy.
    dialog.setProxyModel(new GermanFileDetails(&dialog));
    dialog.resize(800, 500);
    // Finds the detail list by the object name Qt gives it. If there is no such child, the columns
    // keep Qt's widths.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    const QFontMetrics metrics = list->fontMetrics();
    // Room for the cell's margins on both sides, with some to spare: a style margin of 2 gives 4 *
    // (2 + 1) = 12 pixels.
    const int margins = 4 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    QHeaderView* header = list->header();
    // A column is as wide as its widest text or its heading.
    const auto fit = [&](int column, const QString& widest) {
        const QString heading = header->model()->headerData(column, Qt::Horizontal).toString();
        return std::max(metrics.horizontalAdvance(widest) + margins,
                        header->fontMetrics().horizontalAdvance(heading) + 2 * margins);
    };
    // Otherwise the last column would compete with the name for the spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Sizes are counted in steps of 1024, so 1.023,99 is about the longest number before the next
    // unit takes over. The other two samples likewise stand for long entries of their columns.
    header->resizeSection(1, fit(1, QStringLiteral("1.023,99 KiB")));
    header->resizeSection(2, fit(2, QStringLiteral("Ordner-Verknüpfung")));
    header->resizeSection(3, fit(3, QStringLiteral("28.12.26 20:48")));
}

// Turns the selected filter back into a position counted from 1, as requests use it: the second
// filter gives 2. A filter that is not in the list gives 1.
int FilterIndexOf(const QFileDialog& dialog, const QStringList& filters)
{
    const qsizetype i = filters.indexOf(dialog.selectedNameFilter());
    return i < 0 ? 1 : int(i) + 1;
}

// The setup shared by the open and save dialogs. Empty title, folder or filter leave Qt's defaults
// in place. The Qt filters are handed back through filters, because FilterIndexOf() needs the same
// list after the dialog has closed.
void PrepareFileDialog(QFileDialog& dialog, const QString& title, const QString& folder,
                       const QString& filter, int filterIndex, QStringList& filters)
{
    UseGermanDetails(dialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!folder.isEmpty())
        dialog.setDirectory(QDir::fromNativeSeparators(folder));
    filters = QtNameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // With three filters, an index of 0 becomes 1 and 7 becomes 3. Clamping needs a non-empty
        // list, or its upper bound would lie below the lower one.
        const int index = std::clamp(filterIndex, 1, int(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
}

} // namespace

// The result is filled only when the dialog was accepted with at least one file; otherwise it goes
// back as constructed.
OpenFileResult QtDialogHandler::OpenFile(const OpenFileRequest& request)
{
    QFileDialog dialog(request.owner);
    QStringList filters;
    PrepareFileDialog(dialog, request.title, request.initialFolder, request.filter, request.filterIndex,
                      filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    OpenFileResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.cancelled = false;
    result.files = dialog.selectedFiles();
    result.filterIndex = FilterIndexOf(dialog, filters);
    return result;
}

SaveFileResult QtDialogHandler::SaveFile(const SaveFileRequest& request)
{
    QFileDialog dialog(request.owner);
    QStringList filters;
    PrepareFileDialog(dialog, request.title, request.initialFolder, request.filter, request.filterIndex,
                      filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked by SaveFileDialog(), in German.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Comes after PrepareFileDialog() has set the folder, so that a bare file name is placed in
    // it.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    SaveFileResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.cancelled = false;
    result.file = dialog.selectedFiles().first();
    result.filterIndex = FilterIndexOf(dialog, filters);
    return result;
}

// An empty string means that nothing was chosen. There are no filters here, so the dialog is set
// up directly instead of through PrepareFileDialog().
QString QtDialogHandler::ChooseFolder(const FolderRequest& request)
{
    QFileDialog dialog(request.owner);
    UseGermanDetails(dialog);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(QDir::fromNativeSeparators(request.initialFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::cleanPath(dialog.selectedFiles().first());
}

FontResult QtDialogHandler::ChooseFont(const FontRequest& request)
{
    QFont font(request.initial.name);
    // Qt accepts only point sizes above zero; without one the font keeps its default size.
    if (request.initial.size > 0)
        font.setPointSizeF(request.initial.size);
    font.setBold(request.initial.bold);
    font.setItalic(request.initial.italic);
    font.setUnderline(request.initial.underline);
    font.setStrikeOut(request.initial.strikeOut);
    QFontDialog dialog(font, request.owner);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    FontResult result;
    if (dialog.exec() != QDialog::Accepted)
        return result;
    const QFont chosen = dialog.selectedFont();
    result.cancelled = false;
    result.font.name = chosen.family();
    result.font.size = chosen.pointSizeF();
    result.font.bold = chosen.bold();
    result.font.italic = chosen.italic();
    result.font.underline = chosen.underline();
    result.font.strikeOut = chosen.strikeOut();
    return result;
}

// Looked up anew on each call, so a newly installed handler takes effect with the next dialog.
DialogHandler& Dialogs()
{
    return current != nullptr ? *current : DefaultHandler();
}

// Returns the previous handler so the caller can put it back later. That may be null, which is
// also the value that brings the default back.
DialogHandler* SetDialogHandler(DialogHandler* handler)
{
    DialogHandler* previous = current;
    current = handler;
    return previous;
}

// The title is settled before the request reaches the handler, so a scripted handler records the
// title a user would see. BuildMessageBox() repeats the fallback for requests that reach it
// directly.
int32_t MsgBox(const QString& prompt, int32_t style, const QString& title, QWidget* owner)
{
    MessageBoxRequest request;
    request.prompt = prompt;
    request.style = style;
    request.title = title.isEmpty() ? ProgramTitle() : title;
    request.owner = owner;
    return Dialogs().MessageBox(request);
}

// Callers can rely on a result that is not cancelled having at least one file, whichever handler
// answered.
OpenFileResult OpenFileDialog(const OpenFileRequest& request)
{
    OpenFileResult result = Dialogs().OpenFile(request);
    if (!result.cancelled && result.files.isEmpty())
        result.cancelled = true;
    return result;
}

// Repeats the dialog until the user cancels or settles on a name that may be used. Changes go into
// the copy ask, while title, extension and prompt setting are read from the caller's request.
SaveFileResult SaveFileDialog(const SaveFileRequest& request)
{
    SaveFileRequest ask = request;
    for (;;) {
        SaveFileResult result = Dialogs().SaveFile(ask);
        if (result.cancelled || result.file.isEmpty()) {
            result.cancelled = true;
            return result;
        }
        // Accepts the default extension with or without its dot: ".txt" and "txt" both give "txt".
        const QString extension = request.defaultExtension.startsWith(QLatin1Char('.'))
                                      ? request.defaultExtension.mid(1)
                                      : request.defaultExtension;
        // With "txt", "Brief" becomes "Brief.txt" while "Brief.doc" stays. "Brief." also stays:
        // its suffix is empty, but the typed dot asks for no extension. This has to happen before
        // the check for an existing file, which must see the final name.
        if (!extension.isEmpty() && QFileInfo(result.file).suffix().isEmpty() &&
            !result.file.endsWith(QLatin1Char('.')))
            result.file += QLatin1Char('.') + extension;
        const QFileInfo info(result.file);
        // Without overwritePrompt the name is returned at once, and neither question nor folder
        // message appears.
        if (!request.overwritePrompt || !info.exists())
            return result;
        // A folder cannot be replaced by a file, so there is no question here, only a message
        // before the dialog returns.
        if (info.isDir()) {
            MsgBox(QStringLiteral("Der Name \"%1\" gehört zu einem Ordner. Bitte wählen Sie einen anderen "
                                  "Dateinamen.")
                       .arg(info.fileName()),
                   vbOKOnly | vbExclamation, request.title, request.owner);
        } else {
            // "Nein" is the default button, so pressing Enter by reflex replaces nothing. The
            // question goes through MsgBox() and hence the current handler: a script needs an
            // answer for it after the one for the save dialog.
            const int32_t answer = MsgBox(
                QStringLiteral("Die Datei \"%1\" existiert bereits.\r\nMöchten Sie sie ersetzen?")
                    .arg(info.fileName()),
                vbYesNo | vbExclamation | vbDefaultButton2,
                request.title.isEmpty() ? QStringLiteral("Speichern unter") : request.title, request.owner);
            if (answer == vbYes)
                return result;
        }
        // Ask again, starting where the user was.
        ask.initialFolder = info.absolutePath();
        // The name includes an extension added above, so the user sees the name that was objected
        // to.
        ask.fileName = info.fileName();
        ask.filterIndex = result.filterIndex;
    }
}

QString ChooseFolderDialog(const FolderRequest& request)
{
    return Dialogs().ChooseFolder(request);
}

FontResult ChooseFontDialog(const FontRequest& request)
{
    return Dialogs().ChooseFont(request);
}

// --- scripted handler for tests ---

QString ScriptedDialogs::KindName(Kind kind)
{
    switch (kind) {
    case Kind::MessageBox:
        return QStringLiteral("message box");
    case Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case Kind::SaveFile:
        return QStringLiteral("save-file dialog");
    case Kind::ChooseFolder:
        return QStringLiteral("folder dialog");
    case Kind::ChooseFont:
        return QStringLiteral("font dialog");
    }
    return QString();
}

// Answers are used up in the order they were queued. Each of these functions returns the object so
// that calls can be chained.
ScriptedDialogs& ScriptedDialogs::Answer(int32_t messageBoxAnswer)
{
    script_.push_back(messageBoxAnswer);
    return *this;
}

// The last field marks the entry as meant for opening, so a save dialog that comes up in its place
// is noticed.
ScriptedDialogs& ScriptedDialogs::AnswerFiles(const QStringList& files, int filterIndex)
{
    script_.push_back(Files{files, filterIndex, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerSaveFile(const QString& file, int filterIndex)
{
    script_.push_back(Files{QStringList{file}, filterIndex, true});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerFolder(const QString& folder)
{
    script_.push_back(Folder{folder});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerFont(const FontChoice& font)
{
    script_.push_back(font);
    return *this;
}

// Fits each kind of dialog; a message box turns it into its Escape answer.
ScriptedDialogs& ScriptedDialogs::AnswerCancel()
{
    script_.push_back(Cancel{});
    return *this;
}

// The calls recorded by Fail(). They can still be checked afterwards if the exception was caught
// on the way.
std::vector<ScriptedDialogs::Call> ScriptedDialogs::Unexpected() const
{
    std::vector<Call> result;
    for (const Call& c : calls_)
        if (c.unexpected)
            result.push_back(c);
    return result;
}

// Never returns. The call is recorded before the throw, so it shows up in Unexpected() even when
// the exception is swallowed.
void ScriptedDialogs::Fail(Call call, const QString& problem)
{
    call.unexpected = true;
    call.problem = problem;
    calls_.push_back(call);
    // All four values go into a single arg() call, which fills them in one pass. Chained calls
    // would also replace a "%1" that happens to stand in a title or text.
    const QString message =
        QStringLiteral("Unexpected %1 \"%2\": %3%4")
            .arg(KindName(call.kind), call.title, problem,
                 call.text.isEmpty() ? QString() : QStringLiteral(" (text: \"%1\")").arg(call.text));
    throw std::logic_error(message.toStdString());
}

// Takes the next answer if fits accepts it and records the call. Fail() throws, so front() is
// never reached on an empty script, and an answer of the wrong kind stays in the queue.
ScriptedDialogs::Entry ScriptedDialogs::Next(Call call, bool (*fits)(const Entry&), const char* wanted)
{
    if (script_.empty())
        Fail(call, QStringLiteral("no answer left in the script"));
    if (!fits(script_.front()))
        Fail(call, QStringLiteral("the next scripted answer is not %1").arg(QLatin1String(wanted)));
    Entry entry = script_.front();
    script_.pop_front();
    calls_.push_back(call);
    return entry;
}

// Records what a real box would show, then answers from the script. Cancel works even without a
// Cancel button: a yes/no box gives vbNo, a box with only OK gives vbOK.
int32_t ScriptedDialogs::MessageBox(const MessageBoxRequest& request)
{
    Call call;
    call.kind = Kind::MessageBox;
    call.title = request.title;
    call.text = request.prompt;
    call.icon = request.Icon();
    call.buttons = request.Buttons();
    call.defaultIndex = request.DefaultIndex();
    const Entry entry = Next(
        call,
        [](const Entry& e) {
            return std::holds_alternative<int32_t>(e) || std::holds_alternative<Cancel>(e);
        },
        "a button");
    if (std::holds_alternative<Cancel>(entry))
        return EscapeAnswer(call.buttons);
    const int32_t answer = std::get<int32_t>(entry);
    const std::vector<int32_t> offered = ButtonAnswers(call.buttons);
    if (std::find(offered.begin(), offered.end(), answer) == offered.end()) {
        // Next() has already recorded this call as a normal one. It is taken out again because
        // Fail() adds it anew with the problem noted; otherwise it would be listed twice.
        calls_.pop_back();
        QStringList names;
        for (int32_t a : offered)
            names << ButtonCaption(a);
        Fail(call, QStringLiteral("scripted answer %1 is not one of its buttons (%2)")
                       .arg(answer)
                       .arg(names.join(QStringLiteral(", "))));
    }
    return answer;
}

// Only entries queued by AnswerFiles() or AnswerCancel() fit. On Cancel the requested filter index
// is handed back unchanged.
OpenFileResult ScriptedDialogs::OpenFile(const OpenFileRequest& request)
{
    Call call;
    call.kind = Kind::OpenFile;
    call.title = request.title;
    call.filter = request.filter;
    call.initialFolder = request.initialFolder;
    const Entry entry = Next(
        call,
        [](const Entry& e) {
            return std::holds_alternative<Cancel>(e) ||
                   (std::holds_alternative<Files>(e) && !std::get<Files>(e).save);
        },
        "a list of files");
    OpenFileResult result;
    result.filterIndex = request.filterIndex;
    if (const Files* files = std::get_if<Files>(&entry)) {
        result.cancelled = false;
        result.files = files->files;
        result.filterIndex = files->filterIndex;
    }
    return result;
}

SaveFileResult ScriptedDialogs::SaveFile(const SaveFileRequest& request)
{
    Call call;
    call.kind = Kind::SaveFile;
    call.title = request.title;
    call.filter = request.filter;
    call.initialFolder = request.initialFolder;
    call.fileName = request.fileName;
    const Entry entry = Next(
        call,
        [](const Entry& e) {
            return std::holds_alternative<Cancel>(e) ||
                   (std::holds_alternative<Files>(e) && std::get<Files>(e).save);
        },
        "a file to save");
    SaveFileResult result;
    result.filterIndex = request.filterIndex;
    if (const Files* files = std::get_if<Files>(&entry)) {
        result.cancelled = false;
        // AnswerSaveFile() queues exactly one name; value(0) would give an empty string for an
        // empty list instead of failing.
        result.file = files->files.value(0);
        result.filterIndex = files->filterIndex;
    }
    return result;
}

// Cancel gives an empty string, just as QtDialogHandler does.
QString ScriptedDialogs::ChooseFolder(const FolderRequest& request)
{
    Call call;
    call.kind = Kind::ChooseFolder;
    call.title = request.title;
    call.initialFolder = request.initialFolder;
    const Entry entry = Next(
        call,
        [](const Entry& e) { return std::holds_alternative<Cancel>(e) || std::holds_alternative<Folder>(e); },
        "a folder");
    if (const Folder* folder = std::get_if<Folder>(&entry))
        return folder->path;
    return QString();
}

FontResult ScriptedDialogs::ChooseFont(const FontRequest& request)
{
    Call call;
    call.kind = Kind::ChooseFont;
    call.title = request.title;
    const Entry entry = Next(
        call,
        [](const Entry& e) {
            return std::holds_alternative<Cancel>(e) || std::holds_alternative<FontChoice>(e);
        },
        "a font");
    FontResult result;
    // After Cancel the result still carries the font the request started with.
    result.font = request.initial;
    if (const FontChoice* font = std::get_if<FontChoice>(&entry)) {
        result.cancelled = false;
        result.font = *font;
    }
    return result;
}

} // namespace forms
