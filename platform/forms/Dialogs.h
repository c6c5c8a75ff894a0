#pragma once
// Message boxes and the common dialogs (open, save, folder, font). Every call
// goes through one replaceable handler: the default shows Qt dialogs with
// German buttons, tests install a ScriptedDialogs that answers from a script.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QMessageBox;
class QWidget;

namespace forms {

// Buttons, icons and default button of a message box; combine with |.
constexpr int32_t vbOKOnly = 0;
constexpr int32_t vbOKCancel = 1;
constexpr int32_t vbAbortRetryIgnore = 2;
constexpr int32_t vbYesNoCancel = 3;
constexpr int32_t vbYesNo = 4;
constexpr int32_t vbRetryCancel = 5;
constexpr int32_t vbCritical = 16;
constexpr int32_t vbQuestion = 32;
constexpr int32_t vbExclamation = 48;
constexpr int32_t vbInformation = 64;
constexpr int32_t vbDefaultButton1 = 0;
constexpr int32_t vbDefaultButton2 = 256;
constexpr int32_t vbDefaultButton3 = 512;

// Answers of a message box.
constexpr int32_t vbOK = 1;
constexpr int32_t vbCancel = 2;
constexpr int32_t vbAbort = 3;
constexpr int32_t vbRetry = 4;
constexpr int32_t vbIgnore = 5;
constexpr int32_t vbYes = 6;
constexpr int32_t vbNo = 7;

struct MessageBoxRequest {
    QString prompt; // as given, line breaks CR LF or LF
    QString title;  // empty: the program's name
    int32_t style = vbOKOnly;
    QWidget* owner = nullptr;

    int32_t Buttons() const { return style & 0x0F; }
    int32_t Icon() const { return style & 0xF0; }
    // 0-based index of the default button (0 when the box has fewer buttons).
    int DefaultIndex() const;
};

// The answers a button set offers, left to right.
std::vector<int32_t> ButtonAnswers(int32_t buttons);
// The answer of Escape and of the window's close button: Cancel where the box
// has it, otherwise OK (OK only), No (Yes/No) or Abort (Abort/Retry/Ignore).
int32_t EscapeAnswer(int32_t buttons);
// German caption of an answer's button ("OK", "Abbrechen", "&Ja": "&" before the
// letter that presses it).
QString ButtonCaption(int32_t answer);
// A key typed into a form that asks Ja/Nein: J runs `yes`, N runs `no`
// (either case), as their buttons do, and the key is taken (KeyAscii 0); any
// other key stays.
void AnswerByLetter(int& KeyAscii, const std::function<void()>& yes, const std::function<void()>& no);

// One filter of a file dialog: "Bilder (*.jpg;*.bmp)" with its patterns.
struct FileFilter {
    QString description;
    QStringList patterns;
};
// Parses the classic "Beschreibung|*.a;*.b|Alle Dateien (*.*)|*.*" form.
std::vector<FileFilter> ParseFilter(const QString& filter);
// The same as Qt name filters ("Bilder (*.jpg *.bmp)"); "*.*" becomes "*".
QStringList QtNameFilters(const QString& filter);

struct OpenFileRequest {
    QString title;
    QString initialFolder;
    QString filter;
    int filterIndex = 1; // 1-based
    bool multiSelect = false;
    QWidget* owner = nullptr;
};
struct OpenFileResult {
    bool cancelled = true;
    QStringList files; // full paths
    int filterIndex = 1;
};

struct SaveFileRequest {
    QString title;
    QString initialFolder;
    QString fileName; // proposed name
    QString filter;
    int filterIndex = 1;
    QString defaultExtension; // without dot; added when the name has none
    bool overwritePrompt = true;
    QWidget* owner = nullptr;
};
struct SaveFileResult {
    bool cancelled = true;
    QString file;
    int filterIndex = 1;
};

struct FolderRequest {
    QString title;
    QString initialFolder;
    QWidget* owner = nullptr;
};

struct FontChoice {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontChoice&) const = default;
};
struct FontRequest {
    QString title;
    FontChoice initial;
    QWidget* owner = nullptr;
};
struct FontResult {
    bool cancelled = true;
    FontChoice font;
};

// Shows the dialogs. The save dialog of the handler only picks a name; the
// overwrite question and the default extension are added by SaveFileDialog().
class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    virtual int32_t MessageBox(const MessageBoxRequest& request) = 0;
    virtual OpenFileResult OpenFile(const OpenFileRequest& request) = 0;
    virtual SaveFileResult SaveFile(const SaveFileRequest& request) = 0;
    // The chosen folder, empty when cancelled.
    virtual QString ChooseFolder(const FolderRequest& request) = 0;
    virtual FontResult ChooseFont(const FontRequest& request) = 0;
};

// The handler on Qt dialogs.
class QtDialogHandler : public DialogHandler {
public:
    int32_t MessageBox(const MessageBoxRequest& request) override;
    OpenFileResult OpenFile(const OpenFileRequest& request) override;
    SaveFileResult SaveFile(const SaveFileRequest& request) override;
    QString ChooseFolder(const FolderRequest& request) override;
    FontResult ChooseFont(const FontRequest& request) override;
};

// Builds the message box the default handler shows (German buttons, icon,
// default and escape button); each button carries its answer in the
// property "answer".
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request);

// The handler in use (never null).
DialogHandler& Dialogs();
// Installs a handler (null: the default one) and returns the previous one.
// The caller keeps ownership of its handler.
DialogHandler* SetDialogHandler(DialogHandler* handler);

// Installs a handler for its lifetime and puts the previous one back.
class ScopedDialogHandler {
public:
    explicit ScopedDialogHandler(DialogHandler& handler) : previous_(SetDialogHandler(&handler)) {}
    ~ScopedDialogHandler() { SetDialogHandler(previous_); }
    ScopedDialogHandler(const ScopedDialogHandler&) = delete;
    ScopedDialogHandler& operator=(const ScopedDialogHandler&) = delete;

private:
    DialogHandler* previous_;
};

// The calls of the program.
int32_t MsgBox(const QString& prompt, int32_t style = vbOKOnly, const QString& title = QString(),
               QWidget* owner = nullptr);
OpenFileResult OpenFileDialog(const OpenFileRequest& request);
// Adds the default extension and asks before an existing file is replaced
// ("... existiert bereits. Möchten Sie sie ersetzen?"); No shows the dialog
// again, Cancel cancels.
SaveFileResult SaveFileDialog(const SaveFileRequest& request);
QString ChooseFolderDialog(const FolderRequest& request);
FontResult ChooseFontDialog(const FontRequest& request);

// A handler for tests: answers in the order it was scripted and records every
// call. A call that is not scripted, or whose next answer is of another kind
// or names a button the box does not have, is recorded as unexpected and
// throws std::logic_error with a readable description.
class ScriptedDialogs : public DialogHandler {
public:
    enum class Kind { MessageBox, OpenFile, SaveFile, ChooseFolder, ChooseFont };

    struct Call {
        Kind kind = Kind::MessageBox;
        QString title;
        QString text;          // message box prompt
        int32_t icon = 0;      // message box icon bits
        int32_t buttons = 0;   // message box button set
        int defaultIndex = 0;  // message box default button
        QString filter;        // file dialogs
        QString initialFolder; // file and folder dialogs
        QString fileName;      // save dialog's proposed name
        bool unexpected = false;
        QString problem; // why it was unexpected
    };

    // Script, in answering order.
    ScriptedDialogs& Answer(int32_t messageBoxAnswer);
    ScriptedDialogs& AnswerFiles(const QStringList& files, int filterIndex = 1);
    ScriptedDialogs& AnswerSaveFile(const QString& file, int filterIndex = 1);
    ScriptedDialogs& AnswerFolder(const QString& folder);
    ScriptedDialogs& AnswerFont(const FontChoice& font);
    // Cancels the next file, folder or font dialog (or answers a message box
    // as Escape would).
    ScriptedDialogs& AnswerCancel();

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> Unexpected() const;
    // Answers scripted but not asked for yet.
    int Remaining() const { return int(script_.size()); }

    int32_t MessageBox(const MessageBoxRequest& request) override;
    OpenFileResult OpenFile(const OpenFileRequest& request) override;
    SaveFileResult SaveFile(const SaveFileRequest& request) override;
    QString ChooseFolder(const FolderRequest& request) override;
    FontResult ChooseFont(const FontRequest& request) override;

    static QString KindName(Kind kind);

private:
    struct Cancel {};
    struct Files {
        QStringList files;
        int filterIndex;
        bool save;
    };
    struct Folder {
        QString path;
    };
    using Entry = std::variant<int32_t, Files, Folder, FontChoice, Cancel>;

    Entry Next(Call call, bool (*fits)(const Entry&), const char* wanted);
    [[noreturn]] void Fail(Call call, const QString& problem);

    std::deque<Entry> script_;
    std::vector<Call> calls_;
};

} // namespace forms
