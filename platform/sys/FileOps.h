#pragma once
// File operations: copy, move, rename and delete of files and folders
// (recursively), with an "aborted" flag. Progress, questions and error
// reports go to the one who started the operation (FileOpsUi); the windows
// show them in a progress window and message boxes (platform/shell/FileOps.h).
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace sys {

constexpr int32_t FO_MOVE = 1;
constexpr int32_t FO_COPY = 2;
constexpr int32_t FO_DELETE = 3;
constexpr int32_t FO_RENAME = 4;

constexpr int32_t FOF_MULTIDESTFILES = 0x1;    // one target per source
constexpr int32_t FOF_SILENT = 0x4;            // no progress window
constexpr int32_t FOF_RENAMEONCOLLISION = 0x8; // a free "name (2).ext" instead of asking
constexpr int32_t FOF_NOCONFIRMATION = 0x10;   // see below
constexpr int32_t FOF_ALLOWUNDO = 0x40;        // delete: to the trash
constexpr int32_t FOF_NOERRORUI = 0x400;       // no error messages

// Result codes besides 0 (success) and the errno of the first failure.
constexpr int32_t FILEOP_CANCELLED = 1223;    // the user stopped the operation
constexpr int32_t FILEOP_NO_SOURCE = 1026;    // no source, or a source that does not exist
constexpr int32_t FILEOP_TARGET_EXISTS = 183; // rename onto an existing name

struct FileOpResult {
    int32_t code = 0;        // 0 = every item done
    bool anyAborted = false; // the user cancelled, or answered No for an item
    QStringList failed;      // sources (or files below them) that failed
    // The errno of each item that failed (its first failure, also one below
    // a folder or at its target), by its source path, cleaned (NativePath).
    QHash<QString, int> errors;
    // Where each item moved into a trash now lies.
    QStringList trashed;
    bool Ok() const { return code == 0; }
    // Why the item source failed, in the words of the error messages: the
    // text of its errno ("Der Datenträger ist schreibgeschützt. (Fehler 30)");
    // empty when it did not fail.
    QString ReasonOf(const QString& source) const;
};

// What a file operation asks of the one who started it. Without one
// (nullptr) an operation works quietly and answers the safe way: no existing
// file is replaced, nothing that needs a confirmation is deleted, and errors
// only go into the result.
class FileOpsUi {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~FileOpsUi() = default;
    // Whether an existing target file is replaced (Yes), skipped (No) or the
    // operation stops (Cancel).
    virtual Answer AskReplace(const QString& question, const QString& title) = 0;
    // Whether the items are deleted (toTrash: moved to the trash).
    virtual bool ConfirmDelete(const QString& question, const QString& title, bool toTrash) = 0;
    // One failure; the operation goes on with the next item.
    virtual void ShowError(const QString& message, const QString& title) = 0;
    // The state of work that has lasted more than a second, at most every
    // 50 ms: the operation's title, the item in work and the share done in
    // thousandths. False stops the operation.
    virtual bool ShowProgress(const QString& title, const QString& label, int permille) = 0;
    // The operation whose progress was shown is over.
    virtual void EndProgress() = 0;
    // Work goes on that has not lasted a second yet (no progress shown): a
    // moment, every few hundredths of a second, for the one who started it
    // to let its events run. False stops the operation.
    virtual bool Working() { return true; }

    // A ui that shows one progress for a whole run of operations counts
    // their work itself: it is told of every piece done (the item in work and
    // its bytes; each file or folder also counts one), on the thread that
    // does it, and false stops the operation. The operations then show no
    // progress of their own.
    virtual bool CountsWork() const { return false; }
    virtual bool Counted(const QString& /*current*/, qint64 /*bytes*/) { return true; }
    // Runs work, the file work of an operation, and returns when it is done:
    // here at once, or on a worker while the windows keep painting and the
    // progress answers. Work calls this ui meanwhile from its own thread.
    virtual void RunWork(const std::function<void()>& work) { work(); }
    // The user stopped the whole run ("Abbrechen" of its progress): every
    // operation through this ui stops at once from then on.
    virtual bool Stopped() const { return false; }
};

// One operation on a list of sources. Sources may end in a wildcard
// ("/a/*", "/a/*.jpg", matched without regard to case); a "\" is part of a name.
//
// Copy and move: with FOF_MULTIDESTFILES targets[i] is the new path of
// sources[i]; otherwise targets[0] is a folder (created when missing and
// there are several sources), or for one source that is not an existing
// folder's name, its new full path.
// Collisions: FOF_RENAMEONCOLLISION picks a free name; else a copy with
// FOF_NOCONFIRMATION replaces the old file; in every other case (and for
// every move) ui is asked "Die Datei ... existiert bereits. Möchten Sie
// sie ersetzen?" (Yes replaces, No skips the file, Cancel stops). A replaced
// file is swapped for a complete copy in one step, never left half-written.
// A move renames where it can; across file systems it copies, checks the
// size, and only then deletes the source. A copy onto itself gets a new name.
//
// Rename: sources[0] gets the path targets[0] (a bare name stays in its
// folder); an existing target fails with FILEOP_TARGET_EXISTS.
//
// Delete: with FOF_ALLOWUNDO into the trash, else for good. Without
// FOF_NOCONFIRMATION ui is asked first.
//
// Progress goes to ui when the work lasts more than a second, unless
// FOF_SILENT. Errors go to ui unless FOF_NOERRORUI; the operation goes on
// with the next item.
FileOpResult FileOperation(int32_t operation, const QStringList& sources, const QStringList& targets,
                           int32_t flags, FileOpsUi* ui = nullptr);

FileOpResult CopyFiles(const QStringList& sources, const QString& target, int32_t flags,
                       FileOpsUi* ui = nullptr);
FileOpResult MoveFiles(const QStringList& sources, const QString& target, int32_t flags,
                       FileOpsUi* ui = nullptr);
FileOpResult RenameFile(const QString& source, const QString& target, int32_t flags, FileOpsUi* ui = nullptr);
FileOpResult DeleteFiles(const QStringList& paths, int32_t flags, FileOpsUi* ui = nullptr);

// Splits a NUL-separated path list (as the classic calls pass it) into paths.
QStringList SplitPathList(const QString& list);

// The first free name for name in folder: name itself, else "base (2).ext",
// "base (3).ext", ...
QString FreeName(const QString& folder, const QString& name);

} // namespace sys
