/*
 * Runs copy, move, rename, delete and trash operations on real files in two folders below the test
 * home, and checks both the returned result and what is left on the disk. A scripted dialog
 * handler stands in for the user: answers are queued before the call that will ask, and the
 * recorded questions are examined after it. Conditions that are hard to bring about, such as a
 * rename refused between file systems, a folder flush that fails or a slow medium, are put in
 * through hooks in sys::detail. Those hooks are global and outlive a test, so each test that sets
 * one clears it again.
 */
#include "platform/shell/FileOps.h"
#include "ShellTestUtil.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/Trash.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace shell;
using sys::FILEOP_CANCELLED;
using sys::FILEOP_NO_SOURCE;
using sys::FILEOP_TARGET_EXISTS;
using sys::FileOpResult;
using sys::FO_COPY;
using sys::FOF_ALLOWUNDO;
using sys::FOF_MULTIDESTFILES;
using sys::FOF_NOCONFIRMATION;
using sys::FOF_NOERRORUI;
using sys::FOF_RENAMEONCOLLISION;
using sys::FOF_SILENT;
using sys::HomeTrashFolder;
using sys::MoveToTrash;
using sys::SplitPathList;
using sys::TrashResult;
namespace detail = sys::detail;
using namespace shelltest;
using forms::ScopedDialogHandler;
using forms::ScriptedDialogs;

namespace {

// Mutes progress and error messages, but not questions: a collision or a deletion still asks under
// these flags, so a test has to queue an answer for it.
constexpr int32_t kQuiet = FOF_SILENT | FOF_NOERRORUI;

// Gives each test a source folder, a target folder and a script of dialog answers. A question
// without an answer and an answer without a question both fail the test in TearDown, so a test
// that queues nothing also proves that nothing was asked.
class FileOps : public testing::Test {
protected:
    void SetUp() override
    {
        src = Home() + QStringLiteral("/quelle");
        dst = Home() + QStringLiteral("/ziel");
        // Both folders exist before the test body runs. That matters for targets: a file sent to
        // dst lands inside it, while a path such as dst/neu.jpg that does not exist becomes the
        // file's new name.
        QDir().mkpath(src);
        QDir().mkpath(dst);
    }
    // Every question must be scripted; every script must be used.
    void TearDown() override
    {
        EXPECT_EQ(dialogs.Remaining(), 0);
        EXPECT_TRUE(dialogs.Unexpected().empty());
    }

    QString src;
    QString dst;
    ScriptedDialogs dialogs;
    // Declared after dialogs because it is built from it. Members are destroyed in reverse order,
    // so the handler's scope ends before the script it was given.
    ScopedDialogHandler scope{dialogs};
};

} // namespace

TEST_F(FileOps, CopiesFilesListsWildcardsAndFoldersRecursively)
{
    Write(src + "/a.jpg", "AAA");
    Write(src + "/B.JPG", "BB");
    Write(src + "/c.png", "C");
    Write(src + "/Unter/tief/d.jpg", "DDDD");

    // One file to a full path; a backslash is part of a name, no separator.
    EXPECT_FALSE(CopyFiles({src + "\\a.jpg"}, dst + "/neu.jpg", kQuiet).Ok());
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, dst + "/neu.jpg", kQuiet).Ok());
    EXPECT_EQ(Read(dst + "/neu.jpg"), "AAA");
    // A wildcard into a folder that does not exist yet.
    EXPECT_TRUE(CopyFiles({src + "/*.jpg"}, dst + "/bilder", kQuiet).Ok());
    // B.JPG arrives although the pattern is written in lower case, so the wildcard ignores case;
    // the absent c.png shows that it still filters.
    EXPECT_EQ(Read(dst + "/bilder/B.JPG"), "BB");
    EXPECT_FALSE(QFile::exists(dst + "/bilder/c.png"));
    // A folder with everything below it; the source stays.
    EXPECT_TRUE(CopyFiles({src + "/Unter"}, dst, kQuiet).Ok());
    EXPECT_EQ(Read(dst + "/Unter/tief/d.jpg"), "DDDD");
    EXPECT_EQ(Read(src + "/Unter/tief/d.jpg"), "DDDD");
    // A NUL-separated list as the classic calls pass it.
    EXPECT_EQ(SplitPathList(src + "/a.jpg" + QChar(0) + src + "/c.png" + QChar(0) + QChar(0)),
              (QStringList{src + "/a.jpg", src + "/c.png"}));
    // Separate targets for each source.
    EXPECT_TRUE(FileOperation(FO_COPY, {src + "/a.jpg", src + "/c.png"}, {dst + "/1.jpg", dst + "/x/2.png"},
                              kQuiet | FOF_MULTIDESTFILES)
                    .Ok());
    // The folder x was not there before: a target's missing parent is made on the way.
    EXPECT_EQ(Read(dst + "/x/2.png"), "C");
    // A source that is gone fails alone: the others still reach their own targets.
    const FileOpResult partly = FileOperation(FO_COPY, {src + "/a.jpg", src + "/weg.jpg", src + "/c.png"},
                                              {dst + "/3.jpg", dst + "/4.jpg", dst + "/5.png"},
                                              kQuiet | FOF_MULTIDESTFILES);
    // The result as a whole carries the code of the one failure, while the failed list names just
    // the source it happened to.
    EXPECT_EQ(partly.code, FILEOP_NO_SOURCE);
    EXPECT_EQ(partly.failed, QStringList{src + "/weg.jpg"});
    EXPECT_EQ(Read(dst + "/3.jpg"), "AAA");
    EXPECT_EQ(Read(dst + "/5.png"), "C");
    EXPECT_FALSE(QFile::exists(dst + "/4.jpg"));
    // Nothing is left behind by the copying.
    EXPECT_EQ(QDir(dst).entryList(QDir::Hidden | QDir::Files).filter(".korvi-copy").size(), 0);
}

TEST_F(FileOps, AFolderCopyLetsTheWindowsThreadRunFromItsStart)
{
    // Twenty photos, each copied as slowly as onto a stick: the copy takes
    // a good part of a second; its progress would show after one.
    for (int i = 0; i < 20; ++i)
        Write(src + QStringLiteral("/Fotos/%1.jpg").arg(i), "JPEG");
    // beats counts every tick; beatsWhileCopying is the count as last seen from inside the copy,
    // so ticks that come after the copy cannot make the test pass.
    int beats = 0, beatsWhileCopying = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    // A timer fires only when its thread's event loop gets to run, so each tick is proof that this
    // thread was not blocked.
    beat.start(5);
    QElapsedTimer copying;
    detail::CopiedBlockForTesting = [&](const QString&) {
        QThread::msleep(20);
        // Twenty pauses of 20 ms add up to about 400 ms if each small photo is one block, well
        // inside the 900 ms, so the reading normally covers the whole copy.
        if (copying.elapsed() < 900) // before any progress shows
            beatsWhileCopying = beats;
    };
    // The hook reads this timer, so it has to be running before the first block is copied.
    copying.start();
    // Flags of 0 leave the progress display on, the way a user's copy runs; kQuiet would take a
    // different road.
    const FileOpResult copied = CopyFiles({src + "/Fotos"}, dst, 0);
    // Cleared as soon as the call returns: the lambda holds references to locals of this test, and
    // a later copy would call it after they are gone.
    detail::CopiedBlockForTesting = nullptr;
    beat.stop();

    EXPECT_TRUE(copied.Ok());
    EXPECT_EQ(Read(dst + "/Fotos/19.jpg"), "JPEG");
    EXPECT_GT(beatsWhileCopying, 0) << "the window's thread stood still while the copy began";
}

// A copy long enough for its progress window, of photos with short names
// and with names longer than the window: the window keeps its width and its
// "Abbrechen" its place from the first name to the last; a long name is
// shortened to fit.
TEST_F(FileOps, TheProgressWindowKeepsItsPlaceWhateverTheNames)
{
    const QString longName = QStringLiteral("Urlaub am Gardasee mit der ganzen Familie und den Nachbarn, "
                                            "Sonnenuntergang über dem Wasser vom Balkon aus");
    QStringList sources;
    for (int i = 0; i < 12; ++i) {
        // Even numbers get a short name and odd ones the long name, so 0.jpg is followed by a name
        // of over a hundred characters ending in 1.jpg. Neighbouring files thus make the label
        // switch between both lengths while the window is open.
        const QString name =
            i % 2 ? QStringLiteral("%1 %2.jpg").arg(longName).arg(i) : QStringLiteral("%1.jpg").arg(i);
        Write(src + u'/' + name, "JPEG");
        sources << src + u'/' + name;
    }
    // One sighting of the progress window, taken during a copied block and compared with the
    // others once the copy is over.
    struct Seen {
        QString label;
        QPoint cancel;
        int width;
    };
    std::vector<Seen> seen;
    detail::CopiedBlockForTesting = [&](const QString&) {
        // Twelve pauses of 150 ms make at least 1.8 s, so with the window appearing after one
        // second several blocks are left in which to see it.
        QThread::msleep(150); // a slow stick: the progress shows after a second
        // The copy gives no handle to its window, so it is looked for among the application's
        // top-level widgets. Blocks copied before it is visible record nothing.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(window);
            if (!progress || !progress->isVisible())
                continue;
            const auto labels = progress->findChildren<QLabel*>();
            const auto buttons = progress->findChildren<QPushButton*>();
            // Inside a lambda a failed ASSERT leaves only the lambda, not the test. It guards the
            // two [0] accesses below, and the copy itself runs on.
            ASSERT_EQ(labels.size(), 1);
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), QStringLiteral("Abbrechen"));
            // The size hint is the room the text wants; if that exceeds the label's width, the
            // name is cut off on the screen.
            EXPECT_LE(labels[0]->sizeHint().width(), labels[0]->width()) << labels[0]->text().toStdString();
            // The button's position is taken in screen coordinates, so a window that moves is
            // noticed as well as a layout that shifts inside it.
            seen.push_back({labels[0]->text(), buttons[0]->mapToGlobal(QPoint(0, 0)), progress->width()});
        }
    };
    const FileOpResult copied = CopyFiles(sources, dst, 0);
    detail::CopiedBlockForTesting = nullptr;

    EXPECT_TRUE(copied.Ok());
    // With fewer than two sightings the comparisons below would hold without having compared
    // anything.
    ASSERT_GE(seen.size(), 2u);
    bool shortSeen = false, longSeen = false;
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.label.toStdString());
        // The long name starts with this word, so it identifies a long name even in shortened
        // form, provided the shortening keeps the beginning.
        shortSeen = shortSeen || !s.label.contains(QStringLiteral("Urlaub"));
        longSeen = longSeen || s.label.contains(QStringLiteral("Urlaub"));
        EXPECT_EQ(s.cancel, seen.front().cancel);
        EXPECT_EQ(s.width, seen.front().width);
    }
    EXPECT_TRUE(shortSeen && longSeen) << "the copy showed names of one length only";
}

TEST_F(FileOps, CopyKeepsTimeAndNeverRunsIntoItself)
{
    Write(src + "/a.jpg", "AAA");
    // Thirty days back is far enough that a copy stamped with the current time cannot match by
    // accident.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        // The inner scope closes the file before it is copied, so no open handle can still touch
        // its time.
        QFile f(src + "/a.jpg");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, dst, kQuiet).Ok());
    // Compared in whole seconds, because file systems differ in how finely they store a time.
    EXPECT_EQ(QFileInfo(dst + "/a.jpg").lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // Onto itself: a copy with a new name.
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, src, kQuiet).Ok());
    // This suffix belongs to a copy onto itself. A collision with a different file under
    // FOF_RENAMEONCOLLISION is numbered instead, as in "a (2).jpg".
    EXPECT_EQ(Read(src + "/a - Kopie.jpg"), "AAA");
    // A folder into its own sub-folder fails and creates nothing endless.
    const FileOpResult r = CopyFiles({src}, src + "/innen", kQuiet);
    EXPECT_FALSE(r.Ok());
    // The source folder is called quelle, so a copy would appear as innen/quelle. If it then met
    // its own target as part of the source, the next level would be innen/quelle/innen, which is
    // the path looked for here.
    EXPECT_FALSE(QFile::exists(src + "/innen/quelle/innen"));
}

// The same move is tried three times with No, Cancel and Yes. The first two must leave both files
// as they were, which is also what lets the next try start without a new set-up.
TEST_F(FileOps, MoveOntoAnExistingFileAsks)
{
    Write(src + "/a.jpg", "neu");
    Write(dst + "/a.jpg", "alt");

    // Queued before the call, because the question is asked and answered while MoveFiles is still
    // running.
    dialogs.Answer(forms::vbNo);
    FileOpResult r = MoveFiles({src + "/a.jpg"}, dst, FOF_SILENT);
    // Refusing one file shows up as anyAborted; cancelling, further down, shows up in the result's
    // code.
    EXPECT_TRUE(r.anyAborted);
    EXPECT_EQ(Read(src + "/a.jpg"), "neu");
    EXPECT_EQ(Read(dst + "/a.jpg"), "alt");
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(
        dialogs.Calls()[0].text,
        QStringLiteral("Die Datei \"%1/a.jpg\" existiert bereits.\r\nMöchten Sie sie ersetzen?").arg(dst));
    EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNoCancel);

    // Even "no confirmation" does not make a move replace silently.
    dialogs.Answer(forms::vbCancel);
    r = MoveFiles({src + "/a.jpg"}, dst, FOF_SILENT | FOF_NOCONFIRMATION);
    EXPECT_EQ(r.code, FILEOP_CANCELLED);
    EXPECT_EQ(Read(src + "/a.jpg"), "neu");
    EXPECT_EQ(Read(dst + "/a.jpg"), "alt");

    dialogs.Answer(forms::vbYes);
    r = MoveFiles({src + "/a.jpg"}, dst, FOF_SILENT);
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(QFile::exists(src + "/a.jpg"));
    EXPECT_EQ(Read(dst + "/a.jpg"), "neu");
}

TEST_F(FileOps, CopyCollisionsAskReplaceOrRename)
{
    Write(src + "/a.jpg", "neu");
    Write(dst + "/a.jpg", "alt");
    dialogs.Answer(forms::vbNo);
    // The question comes up in spite of kQuiet, since neither of its two flags answers a
    // collision.
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, dst, kQuiet).anyAborted);
    EXPECT_EQ(Read(dst + "/a.jpg"), "alt");

    // No answer is queued here or for the next copy, so a question in either would fail the test
    // in TearDown. The new file takes the number and the existing one keeps its name and content.
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, dst, kQuiet | FOF_RENAMEONCOLLISION).Ok());
    EXPECT_EQ(Read(dst + "/a (2).jpg"), "neu");
    EXPECT_EQ(Read(dst + "/a.jpg"), "alt");

    // For a copy FOF_NOCONFIRMATION does replace the existing file without asking, unlike for a
    // move, where the question still comes.
    EXPECT_TRUE(CopyFiles({src + "/a.jpg"}, dst, kQuiet | FOF_NOCONFIRMATION).Ok());
    EXPECT_EQ(Read(dst + "/a.jpg"), "neu");
}

TEST_F(FileOps, MovesFoldersAndMergesIntoExistingOnes)
{
    Write(src + "/Album_photos/1.jpg", "1");
    Write(src + "/Album_photos/sub/2.jpg", "2");
    // The target already holds a folder of this name with a file of its own. No file names
    // collide, so the two are merged without a question.
    Write(dst + "/Album_photos/alt.jpg", "alt");
    EXPECT_TRUE(MoveFiles({src + "/Album_photos"}, dst, kQuiet).Ok());
    EXPECT_EQ(Read(dst + "/Album_photos/sub/2.jpg"), "2");
    EXPECT_EQ(Read(dst + "/Album_photos/alt.jpg"), "alt");
    // The whole source folder has to go, its sub-folder included, and not just the files in it.
    EXPECT_FALSE(QFile::exists(src + "/Album_photos"));
}

TEST_F(FileOps, FailedMoveKeepsTheSource)
{
    Write(src + "/a.jpg", "A");
    Write(Home() + "/eine-datei", "kein Ordner");
    // The target folder cannot exist: a file stands where its parent would be.
    dialogs.Answer(forms::vbOK); // the error message
    // FOF_SILENT alone leaves error messages on, hence the answer queued above. The second move
    // below runs with kQuiet and has to fail without showing one.
    FileOpResult r = MoveFiles({src + "/a.jpg"}, Home() + "/eine-datei/ordner/a.jpg", FOF_SILENT);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(Read(src + "/a.jpg"), "A");
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbCritical);
    EXPECT_TRUE(dialogs.Calls()[0].text.contains(QStringLiteral("konnte nicht verschoben werden")));

    // A missing source fails without touching anything.
    r = MoveFiles({src + "/fehlt.jpg"}, dst, kQuiet);
    EXPECT_EQ(r.code, FILEOP_NO_SOURCE);
}

TEST_F(FileOps, MoveAcrossFileSystemsCopiesThenDeletes)
{
    const QString other = QStringLiteral("/dev/shm");
    struct stat a, b;
    // Equal device numbers mean both folders lie on one file system, where a plain rename could do
    // the move and copying would go untested. The test is then skipped and not passed.
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(Home()).constData(), &a) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    QTemporaryDir there(other + QStringLiteral("/korvi-XXXXXX"));
    ASSERT_TRUE(there.isValid());
    // 3 << 20 is 3 × 1,048,576 = 3,145,728 bytes, so the size check below would notice a copy that
    // broke off early.
    Write(src + "/ordner/a.jpg", QByteArray(3 << 20, 'x'));
    Write(src + "/ordner/b.jpg", "b");
    Write(there.path() + "/ordner/b.jpg", "alt");
    // One answer is enough: of the two files only b.jpg already exists in the target.
    dialogs.Answer(forms::vbNo); // keep the old b.jpg
    const FileOpResult r = MoveFiles({src + "/ordner"}, there.path(), kQuiet);
    // The move is partial: a.jpg has gone over while b.jpg was declined, and anyAborted is how the
    // caller learns that something stayed behind.
    EXPECT_TRUE(r.anyAborted);
    EXPECT_EQ(Read(there.path() + "/ordner/a.jpg").size(), 3 << 20);
    EXPECT_FALSE(QFile::exists(src + "/ordner/a.jpg"));
    // The skipped file stays where it was, with its folder.
    EXPECT_EQ(Read(src + "/ordner/b.jpg"), "b");
    EXPECT_EQ(Read(there.path() + "/ordner/b.jpg"), "alt");
}

TEST_F(FileOps, AMoveAcrossFileSystemsRemovesEachSourceOnlyWhenItsCopyIsOnTheDisk)
{
    // Every rename out of the source folder is refused as between two file
    // systems: each file is copied, and its source removed after that.
    detail::RenameFaultForTesting = [this](const QString& from, const QString&) {
        // The hook returns the error the rename is to fail with, or 0 to let it go ahead. The
        // slash limits it to what lies below src, so renames that start within dst still work.
        return from.startsWith(src + "/") ? EXDEV : 0;
    };
    // Keeps each disk step in the order it happened; the checks below rest on positions in this
    // list.
    std::vector<std::pair<detail::DiskStep, QString>> steps;
    detail::DiskStepForTesting = [&](detail::DiskStep step, const QString& path) {
        steps.emplace_back(step, path);
    };
    // Clears the hooks in its destructor, which also runs when an ASSERT leaves the test early.
    // Being declared after steps, it is destroyed first, so no hook is left pointing at a list
    // that is gone.
    struct Reset {
        ~Reset()
        {
            detail::RenameFaultForTesting = nullptr;
            detail::DiskStepForTesting = nullptr;
        }
    } reset;

    struct Case {
        const char* name;
        const char* source;                                     // below src
        const char* target;                                     // below dst
        std::vector<std::pair<const char*, const char*>> files; // each source file and its copy
        int answers;                                            // "Ja" to replacing an existing file
    };
    Write(dst + "/alt/c.jpg", "alt");
    // The three targets cover three ways of naming one: empty means dst itself, neu.jpg does not
    // exist and becomes the new name, and alt is an existing folder, so that c.jpg ends up as
    // alt/c.jpg, where a file already waits.
    const Case cases[] = {
        {"a card's folder with a folder inside",
         "DCIM",
         "",
         {{"DCIM/a.jpg", "DCIM/a.jpg"}, {"DCIM/100/b.jpg", "DCIM/100/b.jpg"}},
         0},
        {"one file under a new name", "e.jpg", "neu.jpg", {{"e.jpg", "neu.jpg"}}, 0},
        {"one file over an existing one", "c.jpg", "alt", {{"c.jpg", "alt/c.jpg"}}, 1},
    };
    Write(src + "/DCIM/a.jpg", QByteArray(2 << 20, 'a'));
    Write(src + "/DCIM/100/b.jpg", "b");
    Write(src + "/e.jpg", "e");
    Write(src + "/c.jpg", "c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a flush recorded for an earlier case could be found in a later one.
        steps.clear();
        for (int n = 0; n < c.answers; ++n)
            dialogs.Answer(forms::vbYes);
        const FileOpResult r = MoveFiles({src + "/" + c.source}, dst + "/" + c.target, kQuiet);
        EXPECT_TRUE(r.Ok()) << r.code;
        for (const auto& [from, to] : c.files) {
            SCOPED_TRACE(from);
            const QString source = src + "/" + from, copy = dst + "/" + to;
            EXPECT_FALSE(QFile::exists(source));
            EXPECT_TRUE(QFile::exists(copy));
            // Finds the moment the source was removed. The two searches below end at this point,
            // so they see only what came before; for them, getting removed back means "not found
            // in time".
            const auto removed =
                std::find(steps.begin(), steps.end(), std::make_pair(detail::DiskStep::FileRemoved, source));
            // Has to stop the test: with end() as the limit, the searches below would also accept
            // flushes that prove nothing about the order.
            ASSERT_NE(removed, steps.end()) << "the source was not removed";
            const auto flushed =
                std::find(steps.begin(), removed, std::make_pair(detail::DiskStep::FileFlushed, copy));
            EXPECT_NE(flushed, removed) << "the source went before its copy's data was on the disk";
            // Starts at the file's own flush, so a flush of the folder made earlier, for another
            // file, does not count. A passing order is FileFlushed for the copy, FolderFlushed for
            // its folder, then FileRemoved for the source.
            const auto placed =
                std::find(flushed, removed,
                          std::make_pair(detail::DiskStep::FolderFlushed, QFileInfo(copy).absolutePath()));
            EXPECT_NE(placed, removed) << "the source went before its copy's place was on the disk";
        }
    }
    EXPECT_EQ(Read(dst + "/alt/c.jpg"), "c");
}

TEST_F(FileOps, AFolderFlushThatFailsKeepsTheSourceAndSaysWhy)
{
    // A move between two file systems whose target folder cannot be flushed
    // (a card pulled, a disk failing): the copy's place may not be on the
    // disk, so the source must stay, and the user is told why.
    detail::RenameFaultForTesting = [this](const QString& from, const QString&) {
        return from.startsWith(src + "/") ? EXDEV : 0;
    };
    // Only dst itself fails; flushing any other folder goes through with 0.
    detail::FolderFlushFaultForTesting = [this](const QString& folder) { return folder == dst ? EIO : 0; };
    struct Reset {
        ~Reset()
        {
            detail::RenameFaultForTesting = nullptr;
            detail::FolderFlushFaultForTesting = nullptr;
        }
    } reset;
    // Written once for both cases. The copy can use it only because the failed move before it left
    // the source in place.
    Write(src + "/a.jpg", "A");
    struct Case {
        const char* what;
        // MoveFiles and CopyFiles share this signature. Default arguments do not apply through a
        // function pointer, so the parent widget is passed as nullptr in the call.
        FileOpResult (*run)(const QStringList&, const QString&, int32_t, QWidget*);
        const char* told;
    };
    const Case cases[] = {{"move", &MoveFiles, "konnte nicht verschoben werden"},
                          {"copy", &CopyFiles, "konnte nicht kopiert werden"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.Answer(forms::vbOK); // the error message
        // The recorded dialogs add up over both cases, so the check is for one more than before
        // and not for a total of one.
        const size_t before = dialogs.Calls().size();
        const FileOpResult r = c.run({src + "/a.jpg"}, dst, FOF_SILENT, nullptr);
        EXPECT_FALSE(r.Ok());
        // The reason is looked up by the path of the source, not of the target whose folder
        // failed.
        EXPECT_EQ(r.ReasonOf(src + "/a.jpg"), sys::ErrorText(EIO));
        EXPECT_EQ(Read(src + "/a.jpg"), "A");
        // No copy is left that could pass for one that arrived.
        EXPECT_EQ(QDir(dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        const QString text = dialogs.Calls().back().text;
        EXPECT_TRUE(text.contains(QLatin1String(c.told))) << text.toStdString();
        EXPECT_TRUE(text.contains(sys::ErrorText(EIO))) << text.toStdString();
    }
}

// The fault a test puts in place of the folder's fsync takes the road the
// fsync's own answer takes.
TEST_F(FileOps, AFolderFlushFailsExactlyAsItsFsyncFails)
{
    struct Case {
        const char* what;
        std::vector<int> answers; // of the fsync, call by call
        int result;
    };
    // Three kinds of answer are told apart: a real disk error is passed on, EINVAL and ENOTSUP
    // count as success because such a file system has nothing to flush, and EINTR leads to another
    // try whose answer then decides.
    const Case cases[] = {
        {"the disk fails", {EIO}, EIO},
        {"the disk is full", {ENOSPC}, ENOSPC},
        {"a file system that cannot flush a folder", {EINVAL}, 0},
        {"another of them", {ENOTSUP}, 0},
        {"a signal between, then the flush", {EINTR, 0}, 0},
        {"a signal between, then the disk fails", {EINTR, EIO}, EIO},
    };
    struct Reset {
        ~Reset() { detail::FolderFlushFaultForTesting = nullptr; }
    } reset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t asked = 0;
        detail::FolderFlushFaultForTesting = [&](const QString& folder) {
            EXPECT_EQ(folder, dst);
            // Calls beyond the list get the last answer again and do not read past its end. With
            // {EINTR, EIO} the first call gets EINTR and the second and later ones EIO.
            return c.answers[std::min(asked++, c.answers.size() - 1)];
        };
        EXPECT_EQ(detail::FlushFolder(dst), c.result);
        // Proves the number of tries as well: one for EIO, as a real error is not repeated, and
        // two where EINTR came first.
        EXPECT_EQ(asked, c.answers.size());
    }
}

TEST_F(FileOps, RenameNeverReplaces)
{
    Write(src + "/a.kvb", "A");
    Write(src + "/b.kvb", "B");
    // An existing target is refused outright. No answer is queued, so the user is not asked about
    // replacing it either.
    FileOpResult r = RenameFile(src + "/a.kvb", src + "/b.kvb", kQuiet);
    EXPECT_EQ(r.code, FILEOP_TARGET_EXISTS);
    EXPECT_EQ(Read(src + "/a.kvb"), "A");
    EXPECT_EQ(Read(src + "/b.kvb"), "B");

    // A bare name without a folder is taken relative to the source's own folder, so the file stays
    // in src.
    EXPECT_TRUE(RenameFile(src + "/a.kvb", "c.kvb", kQuiet).Ok());
    EXPECT_EQ(Read(src + "/c.kvb"), "A");
    QDir().mkpath(src + "/Alt_photos");
    EXPECT_TRUE(RenameFile(src + "/Alt_photos", src + "/Neu_photos", kQuiet).Ok());
    EXPECT_TRUE(QFileInfo(src + "/Neu_photos").isDir());
}

TEST_F(FileOps, DeleteAsksUnlessToldNotTo)
{
    Write(src + "/a.jpg", "A");
    Write(src + "/ordner/b.jpg", "B");
    dialogs.Answer(forms::vbNo);
    FileOpResult r = DeleteFiles({src + "/a.jpg"}, kQuiet);
    // Declining the deletion is reported as a cancelled operation, and the file is untouched.
    EXPECT_EQ(r.code, FILEOP_CANCELLED);
    EXPECT_TRUE(QFile::exists(src + "/a.jpg"));
    EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Möchten Sie \"a.jpg\" wirklich endgültig löschen?"));
    EXPECT_EQ(dialogs.Calls()[0].defaultIndex, 1) << "Return keeps the file";

    // A link inside is removed, never followed.
    Write(dst + "/bleibt.jpg", "X");
    // The link leads to dst, so a deletion that followed it would take bleibt.jpg along with the
    // folder.
    ASSERT_TRUE(QFile::link(dst, src + "/ordner/verweis"));
    r = DeleteFiles({src + "/a.jpg", src + "/ordner"}, kQuiet | FOF_NOCONFIRMATION);
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(QFile::exists(src + "/a.jpg"));
    EXPECT_FALSE(QFile::exists(src + "/ordner"));
    EXPECT_EQ(Read(dst + "/bleibt.jpg"), "X");
}

TEST_F(FileOps, DeleteToTrashWritesTheTrashInfo)
{
    // The space and the percent sign both need encoding in the info file; a percent sign left as
    // it is would spoil the decoding.
    const QString name = QStringLiteral("Urlaub 100%.jpg");
    Write(src + "/" + name, "A");
    Write(src + "/ordner/b.jpg", "B");
    // The deletion date is stored in whole seconds. A file deleted at 12:00:05.7 is noted as
    // 12:00:05, which would seem to lie before the start of the test; taking off a second, giving
    // 12:00:04.7, allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const sys::FileOpResult deleted =
        DeleteFiles({src + "/" + name, src + "/ordner"}, kQuiet | FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
    EXPECT_TRUE(deleted.Ok());
    EXPECT_FALSE(QFile::exists(src + "/" + name));

    const QString trash = QDir::homePath() + "/.local/share/Trash";
    EXPECT_EQ(HomeTrashFolder(), trash);
    // The result says where each item lies in the trash.
    EXPECT_EQ(deleted.trashed, (QStringList{trash + "/files/" + name, trash + "/files/ordner"}));
    EXPECT_EQ(Read(trash + "/files/" + name), "A");
    EXPECT_EQ(Read(trash + "/files/ordner/b.jpg"), "B");
    const QList<QByteArray> lines = Read(trash + "/info/" + name + ".trashinfo").split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    ASSERT_TRUE(lines[1].startsWith("Path="));
    EXPECT_FALSE(lines[1].contains(' '));
    // "Path=" is five characters long, and the rest decodes to the full original path. In its
    // encoded form the name reads Urlaub%20100%25.jpg.
    EXPECT_EQ(QUrl::fromPercentEncoding(lines[1].mid(5)), src + "/" + name);
    ASSERT_TRUE(lines[2].startsWith("DeletionDate="));
    // "DeletionDate=" takes up 13 characters. The date behind it carries no time zone and is read
    // as local time, like the two times it is compared with.
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), Qt::ISODate);
    EXPECT_GE(when, before);
    EXPECT_LE(when, QDateTime::currentDateTime());

    // The same name again gets a free one.
    Write(src + "/" + name, "zwei");
    const TrashResult again = MoveToTrash(src + "/" + name);
    ASSERT_TRUE(again.ok);
    // The number goes before the extension, and the info file has to carry the same new name,
    // since the two are paired by name.
    EXPECT_EQ(again.trashedPath, trash + "/files/Urlaub 100% (2).jpg");
    EXPECT_EQ(Read(again.trashedPath), "zwei");
    EXPECT_TRUE(QFile::exists(trash + "/info/Urlaub 100% (2).jpg.trashinfo"));
}

TEST_F(FileOps, ATrashRenameRefusedAcrossMountsBecomesACopyIntoTheSameTrash)
{
    // A bind mount: the same device number, yet the system refuses to rename
    // anything out of the source folder.
    detail::RenameFaultForTesting = [this](const QString& from, const QString&) {
        return from.startsWith(src + "/") ? EXDEV : 0;
    };
    struct Reset {
        ~Reset() { detail::RenameFaultForTesting = nullptr; }
    } reset;
    Write(src + "/eins.jpg", "1");
    Write(src + "/ordner/zwei.jpg", "2");
    const QString trash = HomeTrashFolder();
    // Pairs the item that is trashed with a file to read back, which for a folder lies inside it,
    // so the content is checked and not just the folder's presence.
    struct Case {
        const char* name;
        const char* inTrash; // a file of the trashed item, below the trash's files
        QByteArray bytes;
    };
    const Case cases[] = {{"eins.jpg", "eins.jpg", "1"}, {"ordner", "ordner/zwei.jpg", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = src + "/" + QString::fromUtf8(c.name);
        const TrashResult result = MoveToTrash(path);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(QFileInfo::exists(path));
        // The item ends up where a rename would have put it, so callers cannot tell from the path
        // that it was copied.
        EXPECT_EQ(result.trashedPath, trash + "/files/" + QString::fromUtf8(c.name));
        EXPECT_EQ(Read(trash + "/files/" + QString::fromUtf8(c.inTrash)), c.bytes);
        EXPECT_TRUE(QFile::exists(trash + "/info/" + QString::fromUtf8(c.name) + ".trashinfo"));
    }
}
