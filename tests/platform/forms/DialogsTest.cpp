/*
 * Checks the dialogs from two sides. For the program's side, a ScriptedDialogs with queued answers
 * is put in force by a ScopedDialogHandler; MsgBox, OpenFileDialog and the others then take their
 * answers from it in order, and its recorded calls show what was asked. For the user's side, tests
 * build the real message box with BuildMessageBox and press keys in it, or open Qt's file dialogs
 * through QtDialogHandler. Those dialogs block until closed, so a timer that reads and rejects
 * them has to be started before the call.
 */
#include "platform/forms/Dialogs.h"
#include "core/QStringPrint.h"
#include "support/RunUntil.h"
#include "support/WidgetInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "support/Snapshot.h"

using namespace forms;

namespace {

// Gives the captions with their "&" marks still in them, so a comparison also covers the access
// keys.
QStringList ButtonTexts(const QMessageBox& box)
{
    // Left to right as the box lays them out is the platform's business; the
    // order they were added is the order of the button set.
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    return texts;
}

} // namespace

// A style number holds the button set, the icon and the default button together. The record splits
// it again, so the test can look at the icon and the buttons apart.
TEST(Dialogs, ScriptedHandlerAnswersAndRecordsAYesNoCancelBox)
{
    ScriptedDialogs dialogs;
    // Answers are queued before the code under test asks. The script is declared before the scope
    // and so outlives it, which keeps the handler in force valid to the end.
    dialogs.Answer(vbNo);
    ScopedDialogHandler scope(dialogs);

    const QString text = QStringLiteral("Urlaub 2004\r\n\r\nMöchten Sie die Änderungen speichern?");
    EXPECT_EQ(MsgBox(text, vbYesNoCancel | vbQuestion, QStringLiteral("Tesmo Korvi 3")), vbNo);

    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const ScriptedDialogs::Call& call = dialogs.Calls()[0];
    EXPECT_EQ(call.kind, ScriptedDialogs::Kind::MessageBox);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.title, QStringLiteral("Tesmo Korvi 3"));
    EXPECT_EQ(call.icon, vbQuestion);
    EXPECT_EQ(call.buttons, vbYesNoCancel);
    EXPECT_FALSE(call.unexpected);
    // Zero shows that the script was used up, so no expected question was left out.
    EXPECT_EQ(dialogs.Remaining(), 0);
}

// Scopes nest like a stack: when the inner one ends, the outer handler is in force again, not the
// default one.
TEST(Dialogs, ScopedHandlerPutsThePreviousOneBack)
{
    ScriptedDialogs outer;
    ScriptedDialogs inner;
    outer.Answer(vbOK);
    ScopedDialogHandler a(outer);
    {
        ScopedDialogHandler b(inner);
        EXPECT_EQ(&Dialogs(), &inner);
    }
    EXPECT_EQ(&Dialogs(), &outer);
    // The answer can come only from outer, since inner was given none.
    EXPECT_EQ(MsgBox(QStringLiteral("x")), vbOK);
}

// A box without a scripted answer must not be answered with a guess. It throws, with the box's
// text in the message, so that a failing test names the question.
TEST(Dialogs, OverAskingIsReportedWithTheText)
{
    ScriptedDialogs dialogs;
    dialogs.Answer(vbOK);
    ScopedDialogHandler scope(dialogs);
    MsgBox(QStringLiteral("erste"), vbExclamation, QStringLiteral("T"));
    // Caught by hand and not with EXPECT_THROW, because the message itself is examined.
    try {
        MsgBox(QStringLiteral("Zweite Meldung"), vbExclamation, QStringLiteral("T"));
        FAIL() << "the second box was answered without a script";
    } catch (const std::logic_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("Zweite Meldung")), -1) << e.what();
    }
    // The question is recorded as well as thrown, so it can still be found if code in between
    // swallows the exception.
    ASSERT_EQ(dialogs.Unexpected().size(), 1u);
    EXPECT_EQ(dialogs.Unexpected()[0].text, QStringLiteral("Zweite Meldung"));
}

// The two errors treat the queue differently, and the order of the calls below depends on it.
TEST(Dialogs, ScriptErrorsAreReported)
{
    // An answer of the wrong kind, and a button the box does not have.
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(QStringLiteral("/tmp")).Answer(vbYes);
    ScopedDialogHandler scope(dialogs);
    // The folder answer does not fit a message box. It stays in the queue, and the folder dialog
    // below still receives it.
    EXPECT_THROW(MsgBox(QStringLiteral("a")), std::logic_error);
    dialogs.AnswerCancel(); // folder answer is still first
    EXPECT_EQ(ChooseFolderDialog({}), QStringLiteral("/tmp"));
    // Here the kind fits but the button is missing. This answer is used up by the failure, as the
    // next box already gets the cancel queued behind it.
    EXPECT_THROW(MsgBox(QStringLiteral("b"), vbOKCancel), std::logic_error); // Yes is not on it
    // The two refused boxes count; the folder dialog between them was answered properly and does
    // not. On a box with only Yes and No, the cancel queued above then comes out as No.
    EXPECT_EQ(dialogs.Unexpected().size(), 2u);
    // Cancel answers a box as Escape does.
    EXPECT_EQ(MsgBox(QStringLiteral("c"), vbYesNo), vbNo);
}

// The answers are used up in the order they were chained: files, cancel, folder, font. The calls
// must come in that same order.
TEST(Dialogs, ScriptedFileFolderAndFontAnswers)
{
    ScriptedDialogs dialogs;
    FontChoice font{QStringLiteral("Liberation Serif"), 14, true, false, true, false};
    // The 2 is the filter the user is taken to have chosen, counted from 1, and comes back as
    // filterIndex.
    dialogs.AnswerFiles({QStringLiteral("/a/1.jpg"), QStringLiteral("/a/2.jpg")}, 2)
        .AnswerCancel()
        .AnswerFolder(QStringLiteral("/home/x/Bilder"))
        .AnswerFont(font);
    ScopedDialogHandler scope(dialogs);

    OpenFileRequest open;
    open.title = QStringLiteral("Photo(s)/Video(s) hinzufügen");
    open.filter = QStringLiteral("JPEG (*.jpg)|*.jpg|Alle Dateien (*.*)|*.*");
    open.multiSelect = true;
    const OpenFileResult opened = OpenFileDialog(open);
    EXPECT_FALSE(opened.cancelled);
    EXPECT_EQ(opened.files.size(), 2);
    EXPECT_EQ(opened.filterIndex, 2);
    // The same request gives another outcome because the queue has moved on to the cancel.
    EXPECT_TRUE(OpenFileDialog(open).cancelled);
    EXPECT_EQ(ChooseFolderDialog({QStringLiteral("Ordner"), QString(), nullptr}),
              QStringLiteral("/home/x/Bilder"));
    const FontResult chosen = ChooseFontDialog({});
    EXPECT_FALSE(chosen.cancelled);
    EXPECT_EQ(chosen.font, font);
    // Four dialogs were asked and four recorded, the cancelled one included.
    ASSERT_EQ(dialogs.Calls().size(), 4u);
    EXPECT_EQ(dialogs.Calls()[0].title, open.title);
    EXPECT_EQ(dialogs.Calls()[0].filter, open.filter);
}

// The question about replacing goes through the handler in force like any other box, so its answer
// stands in the script between two file answers.
TEST(Dialogs, SaveAsksBeforeReplacingAnExistingFile)
{
    const QString folder = QDir::currentPath();
    // Only the existence of the file matters, so it stays empty.
    QFile existing(folder + QStringLiteral("/Album.kvb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    ScriptedDialogs dialogs;
    // "Album" gets the default extension, exists, No asks again; the second
    // choice is new and taken at once.
    dialogs.AnswerSaveFile(folder + QStringLiteral("/Album"))
        .Answer(vbNo)
        .AnswerSaveFile(folder + QStringLiteral("/Neu.kvb"));
    ScopedDialogHandler scope(dialogs);
    SaveFileRequest request;
    request.title = QStringLiteral("Speichern");
    request.defaultExtension = QStringLiteral("kvb");
    SaveFileResult result = SaveFileDialog(request);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.file, folder + QStringLiteral("/Neu.kvb"));
    // File dialog, question, file dialog again: after No, SaveFileDialog goes back to asking
    // instead of returning as cancelled.
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    // The question names the file with the extension that was added and without its folder.
    EXPECT_EQ(dialogs.Calls()[1].text,
              QStringLiteral("Die Datei \"Album.kvb\" existiert bereits.\r\nMöchten Sie sie ersetzen?"));
    EXPECT_EQ(dialogs.Calls()[1].buttons, vbYesNo);
    // The second dialog starts from the name just refused, extension included, so the user can
    // change it instead of typing it anew.
    EXPECT_EQ(dialogs.Calls()[2].fileName, QStringLiteral("Album.kvb"));

    // Yes takes the existing file.
    dialogs.AnswerSaveFile(folder + QStringLiteral("/Album.kvb")).Answer(vbYes);
    // The script is filled again after its first answers were used up; the handler stays in force
    // meanwhile.
    result = SaveFileDialog(request);
    EXPECT_EQ(result.file, folder + QStringLiteral("/Album.kvb"));
}

// Builds each box without showing it and checks its captions, default button, escape answer and
// icon against the style.
TEST(Dialogs, DefaultMessageBoxHasGermanButtons)
{
    struct Case {
        int32_t style;
        QStringList captions;
        QString defaultCaption;
        // The answer given for Escape: Cancel where the box has one, otherwise No or Abort, and OK
        // on a box that has nothing else.
        int32_t escape;
        QMessageBox::Icon icon;
    };
    // The last row asks for the third button of a box that has two, and the first becomes the
    // default. "Abbrechen" stands for both Cancel and Abort, so the caption does not settle the
    // answer, and the escape column is compared by number.
    const std::vector<Case> cases = {
        {vbOKOnly, {"OK"}, "OK", vbOK, QMessageBox::NoIcon},
        {vbOKCancel | vbInformation, {"OK", "Abbrechen"}, "OK", vbCancel, QMessageBox::Information},
        {vbYesNo | vbExclamation | vbDefaultButton2, {"&Ja", "&Nein"}, "&Nein", vbNo, QMessageBox::Warning},
        {vbYesNoCancel | vbQuestion, {"&Ja", "&Nein", "Abbrechen"}, "&Ja", vbCancel, QMessageBox::Question},
        {vbAbortRetryIgnore | vbExclamation | vbDefaultButton2,
         {"Abbrechen", "Wiederholen", "Ignorieren"},
         "Wiederholen",
         vbAbort,
         QMessageBox::Warning},
        {vbRetryCancel | vbCritical | vbDefaultButton3,
         {"Wiederholen", "Abbrechen"},
         "Wiederholen",
         vbCancel,
         QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        MessageBoxRequest request;
        // The prompt holds a CR LF and something that looks like markup, to check both conversions
        // further down.
        request.prompt = QStringLiteral("Zeile 1\r\nZeile <b>2</b>");
        request.title = QStringLiteral("Titel");
        request.style = c.style;
        std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
        QStringList texts = ButtonTexts(*box);
        // Both lists are sorted before the comparison, since the order in which Qt returns the
        // buttons is not the point here.
        texts.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(texts, expected);
        // ASSERT, because the next line would dereference a null button.
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), c.defaultCaption);
        ASSERT_NE(box->escapeButton(), nullptr);
        // Each button carries its answer as the property "answer", which is how a clicked button
        // is turned back into a vbYes or vbNo.
        EXPECT_EQ(box->escapeButton()->property("answer").toInt(), c.escape);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Titel"));
        EXPECT_EQ(box->text(), QStringLiteral("Zeile 1\nZeile <b>2</b>"));
        // With Qt's automatic format the text could be taken for HTML and the tags would vanish;
        // names and paths in a message must show as they are.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
    }
}

// The letter alone must be enough, without Alt. The third row has No as the default and the focus
// on it, and J still answers Yes.
TEST(Dialogs, JAndNAnswerAQuestion)
{
    // Typed where the keyboard is (the default button), the letters answer
    // as the buttons' underlined letters show; another letter answers nothing.
    struct Case {
        int32_t style;
        Qt::Key key;
        int32_t answer; // 0: none
    };
    const Case cases[] = {
        {vbYesNoCancel | vbQuestion, Qt::Key_J, vbYes},
        {vbYesNoCancel | vbQuestion, Qt::Key_N, vbNo},
        {vbYesNo | vbExclamation | vbDefaultButton2, Qt::Key_J, vbYes},
        {vbYesNo | vbExclamation, Qt::Key_N, vbNo},
        {vbYesNoCancel | vbQuestion, Qt::Key_A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " key " << c.key);
        MessageBoxRequest request;
        request.prompt = QStringLiteral("Möchten Sie die Änderungen speichern?");
        request.style = c.style;
        std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
        box->show();
        testsupport::PressKey(box->defaultButton(), c.key);
        // The button shows itself pressed for a moment before it answers.
        testsupport::RunUntil([&] { return box->clickedButton() != nullptr; });
        QAbstractButton* clicked = box->clickedButton();
        EXPECT_EQ(clicked ? clicked->property("answer").toInt() : 0, c.answer);
    }
}

TEST(Dialogs, CtrlCCopiesTheMessageAsTheSystemsBoxesDo)
{
    MessageBoxRequest request;
    request.prompt =
        QStringLiteral("\"a.jpg\" konnte nicht kopiert werden.\r\nDer Datenträger ist schreibgeschützt.");
    request.title = QStringLiteral("Fehler beim Kopieren");
    request.style = vbYesNo | vbExclamation;
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->show();
    // Emptied after the box is shown, so that what is found later can only come from the key
    // press.
    QApplication::clipboard()->clear();
    // The key reaches the button that has the focus, and goes up to the box.
    testsupport::PressKey(box->defaultButton(), Qt::Key_C, Qt::ControlModifier);
    // The copy has title, text and buttons between dashed lines, with "\n" for line ends and
    // without the "&" marks, so "&Ja" becomes "Ja".
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("---------------------------\nFehler beim Kopieren\n---------------------------\n"
                       "\"a.jpg\" konnte nicht kopiert werden.\nDer Datenträger ist schreibgeschützt.\n"
                       "---------------------------\nJa   Nein\n---------------------------\n"));
    // Other keys copy nothing.
    QApplication::clipboard()->clear();
    // The clipboard was emptied again just before, otherwise the first copy would still be found
    // and hide a failure.
    testsupport::PressKey(box->defaultButton(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

// A message longer than the screen is tall is shown cut in a box the screen
// holds whole, its buttons in view: its beginning, "…" and, where it is
// short, its last line (the question); Ctrl+C still copies all of it.
TEST(Dialogs, ABoxIsNeverTallerThanTheScreen)
{
    // Three hundred lines stand for a message with many breaks; the names below make one paragraph
    // that is long only through wrapping. The two need different cuts.
    QStringList lines;
    for (int n = 1; n <= 300; ++n)
        lines << QStringLiteral("Zeile %1 mit etwas Text").arg(n);
    QStringList names;
    for (int n = 1; n <= 300; ++n)
        names << QStringLiteral("Urlaubsfoto_%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
    struct Case {
        const char* what;
        QString prompt;
        QString last; // the end of what the box shows
    };
    // The first text ends in a short line, which is kept after the "…". The second has no such
    // line, its whole length being one paragraph, so the box ends with the "…" itself.
    const Case cases[] = {
        {"many lines and a question", lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nWeiter?"),
         QStringLiteral("…\nWeiter?")},
        {"one long paragraph", QStringLiteral("Gleiche Namen: ") + names.join(QStringLiteral(", ")),
         QStringLiteral(" …")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxRequest request;
        request.prompt = c.prompt;
        request.title = QStringLiteral("Titel");
        request.style = vbYesNo | vbQuestion;
        // The box's lines end with "\n" alone.
        const QString whole = QString(c.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
        box->show();
        // Lets the box be laid out and placed, because its frame and the buttons' positions are
        // not reliable before.
        QApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        // A height that fits is not enough: the box could still stand partly off the screen, so
        // each button is checked at its place on it.
        for (QAbstractButton* button : box->buttons())
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString() << " out of sight";
        EXPECT_TRUE(box->text().startsWith(whole.left(40))) << box->text().toStdString();
        EXPECT_TRUE(box->text().endsWith(c.last)) << box->text().toStdString();
        QApplication::clipboard()->clear();
        testsupport::PressKey(box->defaultButton(), Qt::Key_C, Qt::ControlModifier);
        // The copy is compared with the full prompt, so the box must keep the whole text beside
        // the shortened one it shows.
        EXPECT_TRUE(QApplication::clipboard()->text().contains(whole));
    }
}

// A filter string is a row of pairs, description and patterns, all divided by "|". Qt wants one
// string per filter, with the patterns in brackets and blanks between them.
TEST(Dialogs, FilterStringsBecomeQtNameFilters)
{
    struct Case {
        QString filter;
        QStringList expected;
    };
    // A pattern list in the description is replaced, not repeated. "*.*" becomes "*", since for Qt
    // the former demands a dot in the name. A blank after ";" is dropped, an empty pattern means
    // all files, and a description without its pair gives nothing.
    const std::vector<Case> cases = {
        {QStringLiteral("Bilder (*.jpg;*.bmp)|*.jpg;*.bmp|Alle Dateien (*.*)|*.*"),
         {QStringLiteral("Bilder (*.jpg *.bmp)"), QStringLiteral("Alle Dateien (*)")}},
        {QStringLiteral("Sounddateien|*.mp3; *.wav"), {QStringLiteral("Sounddateien (*.mp3 *.wav)")}},
        {QStringLiteral("Ohne Muster|"), {QStringLiteral("Ohne Muster (*)")}},
        {QString(), {}},
        {QStringLiteral("Halbes Paar"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(QtNameFilters(c.filter), c.expected);
    }
    const std::vector<FileFilter> parsed = ParseFilter(QStringLiteral("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg"));
    ASSERT_EQ(parsed.size(), 1u);
    // ParseFilter keeps the description as written; only QtNameFilters rewrites its bracketed
    // part.
    EXPECT_EQ(parsed[0].description, QStringLiteral("JPEG (*.jpg;*.jpeg)"));
    EXPECT_EQ(parsed[0].patterns, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}));
}

// Opens the real dialogs and reads the words on their labels and buttons, so it covers text that
// Qt supplies and no request contains.
TEST(Dialogs, QtsOwnFileDialogsSpeakGerman)
{
    // The dialogs as the user meets them: what Qt draws itself is German too.
    struct Seen {
        QStringList labels;
        QStringList buttons;
    };
    // Must be called before the dialog is opened. The handler's call blocks in its own event loop,
    // the timer fires inside that loop, and reject() then lets the call return. The pointer has to
    // stay valid until then, which the local variables of the test do.
    const auto look = [](Seen* seen) {
        QTimer::singleShot(0, [seen] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                seen->labels << l->text();
            // Push buttons alone are read, as the dialog's tool buttons show icons and would add
            // empty texts.
            for (QAbstractButton* b : dialog->findChildren<QPushButton*>())
                seen->buttons << b->text();
            dialog->reject();
        });
    };
    QtDialogHandler handler;
    Seen open;
    look(&open);
    OpenFileRequest request;
    request.title = QStringLiteral("Photos hinzufügen");
    request.initialFolder = QDir::tempPath();
    request.filter = QStringLiteral("Bilder (*.jpg)|*.jpg");
    // Cancelled because the timer rejected the dialog, which also shows that it was found.
    EXPECT_TRUE(handler.OpenFile(request).cancelled);
    EXPECT_TRUE(open.labels.contains(QStringLiteral("Suchen in:"))) << open.labels.join(u'|').toStdString();
    EXPECT_TRUE(open.labels.contains(QStringLiteral("Datei&name:"))) << open.labels.join(u'|').toStdString();
    EXPECT_TRUE(open.buttons.contains(QStringLiteral("Abbrechen"))) << open.buttons.join(u'|').toStdString();
    EXPECT_FALSE(open.labels.contains(QStringLiteral("Look in:")));

    Seen folder;
    look(&folder);
    FolderRequest folderRequest;
    folderRequest.initialFolder = QDir::tempPath();
    EXPECT_TRUE(handler.ChooseFolder(folderRequest).isEmpty());
    EXPECT_TRUE(folder.buttons.contains(QStringLiteral("Abbrechen")))
        << folder.buttons.join(u'|').toStdString();
}

// Reads the detail list of both dialogs from its model and measures the cells on the screen, so a
// right text that is cut off fails as well.
TEST(Dialogs, FileDialogsListSizesAndDatesInGerman)
{
    // A photo of 1,000,000 bytes, last changed on 14 December 2026 at 9:00;
    // the file list of the open and the folder dialog shows its details as
    // the user reads them there, whatever the system's locale writes, each
    // whole in its column at the dialog's first size.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir(QStringLiteral("Urlaub"));
    QFile photo(folder.filePath(QStringLiteral("bild.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray(1000000, 'x'));
    // The bytes must be written out before the time is set; if they were written on closing, the
    // file would get the current time instead.
    photo.flush();
    ASSERT_TRUE(
        photo.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QFileDevice::FileModificationTime));
    photo.close();

    struct Row {
        QString size;
        QString date;
        bool whole = false; // both shown whole on the screen
    };
    // Starts a timer that outlives this function and looks into whatever dialog is open by then.
    // Like the reader in the test above, it has to be started before the blocking call.
    const auto readList = [](const QString& name, const QString& snapshot, Row* row) {
        // The list fills in the background: read it once the file is in it.
        auto* poll = new QTimer;
        // Shared, because the timer's function holds a copy and goes on using it after readList
        // has returned.
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QObject::connect(poll, &QTimer::timeout, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* list = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            if (list) {
                const QAbstractItemModel* model = list->model();
                for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
                    if (model->index(r, 0, list->rootIndex()).data().toString() != name)
                        continue;
                    // In Qt's file system model, column 1 is the size and column 3 the date; the
                    // type stands between them.
                    row->size = model->index(r, 1, list->rootIndex()).data().toString();
                    row->date = model->index(r, 3, list->rootIndex()).data().toString();
                    // A cell inside the list's visible part, wider than its
                    // text with the margins a cell keeps.
                    const int margin =
                        2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
                    // The cell must also lie within the viewport, so a column that can only be
                    // reached by scrolling counts as cut off.
                    const auto whole = [&](int column, const QString& text) {
                        const QRect cell = list->visualRect(model->index(r, column, list->rootIndex()));
                        return cell.left() >= 0 && cell.right() < list->viewport()->width() &&
                               list->fontMetrics().horizontalAdvance(text) + margin <= cell.width();
                    };
                    row->whole = whole(1, row->size) && whole(3, row->date);
                }
            }
            // The date serves as the sign that the row was read, since a folder has no size to
            // wait for. After 20 seconds the dialog is closed anyway, and the empty row fails the
            // comparisons instead of blocking the run.
            if (dialog && row->date.isEmpty() && waited->elapsed() < 20000)
                return;
            if (dialog) {
                // The picture is taken before reject(), while the dialog is still as the user
                // would see it.
                testsupport::SaveSnapshot(dialog->grab().toImage(), snapshot);
                dialog->reject();
            }
            poll->stop();
            // Deleted later because this code runs inside the timer's own signal.
            poll->deleteLater();
        });
        poll->start(20);
    };

    QtDialogHandler handler;
    Row open;
    readList(QStringLiteral("bild.jpg"), QStringLiteral("file-dialog-details"), &open);
    OpenFileRequest request;
    request.initialFolder = folder.path();
    request.filter = QStringLiteral("Bilder (*.jpg)|*.jpg");
    EXPECT_TRUE(handler.OpenFile(request).cancelled);
    // 1,000,000 / 1024 is 976.5625, shown with two decimals and a comma.
    EXPECT_EQ(open.size, QStringLiteral("976,56 KiB"));
    EXPECT_EQ(open.date, QStringLiteral("14.12.26 09:00"));
    EXPECT_TRUE(open.whole) << "the size or the date is cut off";

    Row urlaub;
    readList(QStringLiteral("Urlaub"), QStringLiteral("folder-dialog-details"), &urlaub);
    FolderRequest folderRequest;
    folderRequest.initialFolder = folder.path();
    EXPECT_TRUE(handler.ChooseFolder(folderRequest).isEmpty());
    EXPECT_EQ(urlaub.size, QString());
    // The folder's time was not set by the test, so the expected date is read from the file system
    // and written in the form the photo's date has above.
    const QDateTime changed = QFileInfo(folder.filePath(QStringLiteral("Urlaub"))).lastModified();
    EXPECT_EQ(urlaub.date, changed.toString(QStringLiteral("dd.MM.yy HH:mm")));
    EXPECT_TRUE(urlaub.whole) << "the date is cut off";
}
