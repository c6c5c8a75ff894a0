// Structured files: reading and writing byte for byte, the structural
// errors, the failure messages and saving without losing the old file.
#include "core/CStructuredFile.h"
#include "gfx/modKorviDialogs.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/TextFile.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Feeds lines or raw files to a structured file object and compares the parsed tree, the written
// bytes and the recorded message boxes with literal expectations. Pure parsing cases go through
// LoadLines and SaveLines; the others put bytes into the test home directory, run Load or Save on
// them and read the outcome back from disk. Message boxes land in a ScriptedDialogs object made
// current by a ScopedDialogHandler, which works only because the failure hook is connected during
// static initialisation. Item positions count from 1.
constexpr int32_t FormatError = -2147221503;

// Failures are told as the editor and the setup tell them.
bool ConnectFailureMessages()
{
    // The hook is a static member, so this one assignment serves every CStructuredFile object of
    // the test program.
    CStructuredFile::ReportFailure = modKorvi::ShowStructuredFileFailure;
    return true;
}

// Exists only so that its initialiser runs the connection before the tests start; the value itself
// is not read.
[[maybe_unused]] const bool kFailureMessagesConnected = ConnectFailureMessages();

QString PathOf(const QString& name)
{
    return QDir(testsupport::HomeDir()).filePath(name);
}

// WriteOnly truncates, so a name can be reused from case to case without remains of a longer
// document. The file is closed when f goes out of scope, which puts the bytes on disk before the
// caller loads the path.
QString WriteRaw(const QString& name, const QByteArray& bytes)
{
    const QString path = PathOf(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// The placeholder text keeps a missing file apart from an empty one, which matters because an
// empty document is among the round-trip cases.
QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives null when the item is a property, so callers assert the pointer before they use it.
std::shared_ptr<CStructuredFileGroup> GroupAt(const CStructuredFileItems& items, int32_t index)
{
    return std::dynamic_pointer_cast<CStructuredFileGroup>(items.Item(index));
}

std::shared_ptr<CStructuredFileProp> PropAt(const CStructuredFileItems& items, int32_t index)
{
    return std::dynamic_pointer_cast<CStructuredFileProp>(items.Item(index));
}

// Loads the lines without files or messages.
int32_t Parse(CStructuredFile& file, const QStringList& lines)
{
    // The result is 0 on success and otherwise the error number, which Load shows only inside its
    // second message.
    return file.LoadLines(lines);
}

} // namespace

TEST(StructuredFile, FilesReadAndWriteBackByteForByte)
{
    // Each document already has the form that Save produces: one blank of indent per nesting
    // level, CRLF after each line and no "=" behind a name without a value. Other spellings load
    // too but would not come back unchanged.
    const QByteArray documents[] = {
        "<Header>\r\n Graphics=default.kxg\r\n</Header>\r\n",
        "<Files>\r\n [File]\r\n  Name=a.dll\r\n  DestinationName\r\n [/File]\r\n [File]\r\n  Name=b.dll\r\n "
        "[/File]\r\n"
        "</Files>\r\n",
        "<Header>\r\n InstalledIn=/opt/Tesmo\r\n</Header>\r\n<CreatedPaths>\r\n "
        "/opt/Tesmo\r\n</CreatedPaths>\r\n",
        "<a>\r\n <b>\r\n  [c]\r\n   <d>\r\n    x=1=2\r\n   </d>\r\n  [/c]\r\n </b>\r\n</a>\r\nTop=Wert mit "
        "Ümlaut\r\n",
        "",
    };
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    for (const QByteArray& bytes : documents) {
        CStructuredFile file;
        file.FileName = WriteRaw(QStringLiteral("doc.dgn"), bytes);
        EXPECT_TRUE(file.Load()) << bytes.constData();
        // Saving under a second name makes sure the compared bytes were written from the tree and
        // are not the untouched input.
        file.FileName = PathOf(QStringLiteral("out.dgn"));
        EXPECT_TRUE(file.Save());
        EXPECT_EQ(ReadRaw(file.FileName), bytes);
    }
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(StructuredFile, ReadsTheTree)
{
    CStructuredFile file;
    ASSERT_EQ(Parse(file, {"<Header>", "  Graphics = default.kxg  ", "</Header>", "<Objects>", "[Obj]", "X=1",
                           "[/Obj]", "[Obj]", "X=2", "[/Obj]", "</Objects>"}),
              0);
    ASSERT_EQ(file.Items().Count(), 2);
    // Keys ignore case, while GroupName keeps the spelling of the file.
    auto header =
        std::dynamic_pointer_cast<CStructuredFileGroup>(file.Items().Item(QStringLiteral("HEADER")));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->CollectionItem);
    EXPECT_EQ(header->GroupName, QStringLiteral("Header"));
    // Blanks around the line and before the "=" are dropped, but the blank after the "=" belongs
    // to the value.
    EXPECT_EQ(header->GetValue(QStringLiteral("graphics"), QStringLiteral("x")),
              QStringLiteral(" default.kxg"));

    auto objects = GroupAt(file.Items(), 2);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->Items.Count(), 2); // two list entries of the same name, in order
    for (int32_t i = 1; i <= 2; ++i) {
        auto entry = GroupAt(objects->Items, i);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->CollectionItem);
        EXPECT_TRUE(entry->IsGroup());
        EXPECT_EQ(entry->GetValue(QStringLiteral("x"), QString()), QString::number(i));
    }
    EXPECT_FALSE(objects->ItemExists(QStringLiteral("Obj"))); // list entries have no key
}

TEST(StructuredFile, PropertyLines)
{
    struct Case {
        const char* line;
        const char* name;
        const char* value;
        const char* written;
    };
    // A line splits at its first "=", so "a==b" gives the value "=b". An empty value is written
    // without "=", which turns "a=" into "a". A tag needs both matching brackets; "<Header" and
    // "[x>" therefore stay plain properties with an empty value.
    const Case cases[] = {
        {"Key = Value", "Key", " Value", "Key= Value"},
        {"Flag", "Flag", "", "Flag"},
        {"a=", "a", "", "a"},
        {"a==b", "a", "=b", "a==b"},
        {"\t<Header>", "\t<Header>", "", "\t<Header>"}, // a tab is text: not a tag
        {"<Header", "<Header", "", "<Header"},
        {"[x>", "[x>", "", "[x>"},
    };
    for (const Case& c : cases) {
        CStructuredFile file;
        ASSERT_EQ(Parse(file, {QString::fromUtf8(c.line)}), 0) << c.line;
        auto prop = PropAt(file.Items(), 1);
        ASSERT_TRUE(prop) << c.line;
        EXPECT_FALSE(prop->IsGroup());
        EXPECT_EQ(prop->Name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(prop->Value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(file.SaveLines(), QStringList{QString::fromUtf8(c.written)}) << c.line;
    }
}

TEST(StructuredFile, StructuralErrors)
{
    struct Case {
        QStringList lines;
        int32_t error;
        int32_t topItems; // read before the failure
    };
    const int32_t dup = CStructuredFileGroup::DuplicateKeyError;
    // A closing tag must match the open group in name, ignoring case and inner blanks, and in
    // bracket kind. A group joins the tree when its opening line is read, so a wrong closing tag
    // still leaves 1 item. A duplicate key stops the reading before the second item is added:
    // "c=3" is never reached. Groups in square brackets have no key and may repeat.
    const Case cases[] = {
        {{"<Header>", "</HEADER>"}, 0, 1},
        {{"< Header >", "</ header >"}, 0, 1},
        {{"<Header>", "</Other>"}, FormatError, 1},
        {{"<Header>", "[/Header]"}, FormatError, 1},
        {{"[Obj]", "</Obj>"}, FormatError, 1},
        {{"[Obj]", "[/Other]"}, FormatError, 1},
        {{"[/Obj]"}, FormatError, 0},
        {{"</Obj>"}, FormatError, 0},
        {{"a=1", "</>", "b=2"}, 0, 1}, // "</>" ends the root early
        {{"<Header>", "x=1"}, 0, 1},   // an open group at the end is no error
        {{"[A]", "[B]", "<C>"}, 0, 1},
        {{"[Obj]", "[/Obj]", "[Obj]", "[/Obj]"}, 0, 2},
        {{"<Obj>", "</Obj>", "<obj>", "</obj>", "c=3"}, dup, 1},
        {{"a=1", "A=2", "c=3"}, dup, 1},
        {{"a=1", "<A>", "</A>"}, dup, 1},
    };
    for (const Case& c : cases) {
        CStructuredFile file;
        EXPECT_EQ(Parse(file, c.lines), c.error) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(file.Items().Count(), c.topItems) << c.lines.join(u'|').toStdString();
    }
}

TEST(StructuredFile, FormatErrorNumber)
{
    // As an unsigned number 0x80040001 is 2147745793; less 2^32 that is -2147221503, the figure
    // the load message prints.
    EXPECT_EQ(CStructuredFileGroup::FormatError, int32_t(0x80040001u));
    EXPECT_EQ(CStructuredFileGroup::FormatError, FormatError);
}

TEST(StructuredFile, DeepNestingIsLimitedNotAStackOverflow)
{
    // Each group opens inside the one before and none is closed, so the number of lines is the
    // depth. Exactly MaxNesting levels must still load.
    QStringList nested;
    for (int i = 0; i < CStructuredFileGroup::MaxNesting; ++i)
        nested << QStringLiteral("<g%1>").arg(i);
    CStructuredFile file;
    EXPECT_EQ(Parse(file, nested), 0);

    nested << QStringLiteral("<too deep>");
    // Loading into the same object has to start from an empty tree; otherwise "<g0>" would be
    // reported as a duplicate key instead of a format error.
    EXPECT_EQ(Parse(file, nested), FormatError);

    CStructuredFile huge;
    EXPECT_EQ(Parse(huge, QStringList(200000, QStringLiteral("[a]"))), FormatError);
    // Only the outermost "[a]" is a top-level item; the others sit inside it down to the limit.
    EXPECT_EQ(huge.Items().Count(), 1);
}

TEST(StructuredFile, LoadFailureShowsTwoMessages)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file
        QString number;
        int32_t itemsLeft;
        qint64 growTo = 0; // the file made this large, beyond what is read
    };
    // What was read before the failure stays in the tree: "a=1" and the header in the first case,
    // "a=1" alone in the second. A file above the size limit fails with the same number as a
    // missing one, and not even its valid first line is parsed.
    const Case cases[] = {
        {"bad.dgn", "a=1\r\n<Header>\r\n</Other>\r\n", QStringLiteral("-2147221503"), 2},
        {"dup.dgn", "a=1\r\nA=2\r\n", QStringLiteral("457"), 1},
        {"missing.dgn", QByteArray(), QStringLiteral("53"), 0},
        {"huge.dgn", "a=1\r\n", QStringLiteral("53"), 0, sys::MaxTextFileSize + 1},
    };
    // The second message has no title of its own, so a probe box finds out which default title
    // applies.
    forms::ScriptedDialogs probe;
    QString defaultTitle;
    {
        forms::ScopedDialogHandler scope(probe);
        probe.Answer(forms::vbOK);
        forms::MsgBox(QStringLiteral("probe"));
        defaultTitle = probe.Calls().at(0).title;
    }
    // With equal titles the checks below could not tell which of the two messages carries which.
    ASSERT_NE(defaultTitle, QStringLiteral("Tesmo Korvi 3"));

    for (const Case& c : cases) {
        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scope(dialogs);
        dialogs.Answer(forms::vbOK).Answer(forms::vbOK);
        CStructuredFile file;
        file.FileName = c.bytes.isEmpty() ? PathOf(QString::fromUtf8(c.name))
                                          : WriteRaw(QString::fromUtf8(c.name), c.bytes);
        if (c.growTo > 0) {
            ASSERT_TRUE(QFile::resize(file.FileName, c.growTo)); // sparse: no disk taken
        }
        EXPECT_FALSE(file.Load());
        EXPECT_EQ(file.Items().Count(), c.itemsLeft) << c.name;
        ASSERT_EQ(dialogs.Calls().size(), 2u) << c.name;
        const auto& first = dialogs.Calls()[0];
        EXPECT_EQ(first.text, QStringLiteral("Beim Laden der Datei ") + file.FileName +
                                  QStringLiteral(" ist ein Fehler aufgetreten."));
        EXPECT_EQ(first.icon, forms::vbExclamation);
        EXPECT_EQ(first.title, QStringLiteral("Tesmo Korvi 3"));
        const auto& second = dialogs.Calls()[1];
        // A negative number brings its own sign, so the text for bad.dgn ends in
        // "bad.dgn--2147221503".
        EXPECT_EQ(second.text, file.FileName + u'-' + c.number);
        EXPECT_EQ(second.icon, 0);
        EXPECT_EQ(second.buttons, forms::vbOKOnly);
        EXPECT_EQ(second.title, defaultTitle);
        EXPECT_TRUE(dialogs.Unexpected().empty());
    }
}

TEST(StructuredFile, LoadReadsWindows1252AndAnyLineEnd)
{
    CStructuredFile file;
    // One file mixes CR, LF and CRLF as line ends and two encodings. The byte E4 followed by "r"
    // is not valid UTF-8 and is read as Windows-1252 "ä", while C3 BC in another line is still
    // taken as UTF-8 "ü".
    file.FileName =
        WriteRaw(QStringLiteral("old.ini"), "<Header>\rName=M\xe4rz\n</Header>\r\nB=\xc3\xbc\r\n");
    ASSERT_TRUE(file.Load());
    auto header = GroupAt(file.Items(), 1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetValue(QStringLiteral("Name")), QStringLiteral("März"));
    EXPECT_EQ(file.MainGroup->GetValue(QStringLiteral("b")), QStringLiteral("ü"));
}

TEST(StructuredFile, GetValueAndSetValue)
{
    CStructuredFile file;
    ASSERT_EQ(Parse(file, {"Graphics=y", "<Header>", "</Header>", "Empty"}), 0);
    CStructuredFileGroup& root = *file.MainGroup;
    EXPECT_EQ(root.GetValue(QStringLiteral("graphics"), QStringLiteral("x")), QStringLiteral("y"));
    // A group found under the name has no value, so the default comes back, as for a missing name.
    // An existing property with an empty value returns the empty string instead.
    EXPECT_EQ(root.GetValue(QStringLiteral("header"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(root.GetValue(QStringLiteral("missing"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(root.GetValue(QStringLiteral("EMPTY"), QStringLiteral("x")), QString());

    root.SetValue(QStringLiteral("GRAPHICS"), QStringLiteral("z")); // replaces, keeps the name
    // The key belongs to a group, so nothing is replaced and no property is added beside it.
    root.SetValue(QStringLiteral("Header"), QStringLiteral("ignored"));
    root.SetValue(QStringLiteral("New"), QStringLiteral("1"));
    EXPECT_EQ(file.SaveLines(), (QStringList{"Graphics=z", "<Header>", "</Header>", "Empty", "New=1"}));
}

TEST(StructuredFile, WrittenTreeWithIndent)
{
    CStructuredFile file;
    auto files = std::make_shared<CStructuredFileGroup>();
    files->GroupName = QStringLiteral("Files");
    auto entry = std::make_shared<CStructuredFileGroup>();
    entry->GroupName = QStringLiteral("File");
    entry->CollectionItem = true;
    entry->SetValue(QStringLiteral("Name"), QStringLiteral("korvo"));
    entry->SetValue(QStringLiteral("Shared"), QString());
    // Added without a key, so a group can hold several entries of the same name; the group itself
    // is added below with its name as key.
    files->Items.Add(entry);
    file.Items().Add(files, files->GroupName);
    file.FileName = PathOf(QStringLiteral("status.ini"));
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadRaw(file.FileName),
              QByteArray("<Files>\r\n [File]\r\n  Name=korvo\r\n  Shared\r\n [/File]\r\n</Files>\r\n"));
}

TEST(StructuredFile, LineBreaksInValuesCannotAddLines)
{
    CStructuredFile file;
    // Each CR and each LF is written as one blank, hence two blanks after "a" and one before
    // "Injected". Left as they are, they would give the reader a closing tag and a second
    // property.
    file.MainGroup->SetValue(QStringLiteral("Path"), QStringLiteral("a\r\n</Files>\nInjected=1"));
    file.FileName = PathOf(QStringLiteral("x.ini"));
    ASSERT_TRUE(file.Save());
    CStructuredFile back;
    back.FileName = file.FileName;
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.Items().Count(), 1);
    EXPECT_EQ(back.MainGroup->GetValue(QStringLiteral("Path")), QStringLiteral("a  </Files> Injected=1"));
}

TEST(StructuredFile, FailedSaveReportsAndKeepsTheOldFile)
{
    const QString path = WriteRaw(QStringLiteral("status.ini"), "<Header>\r\n</Header>\r\n");
    CStructuredFile file;
    file.FileName = path;
    // The 200 lines come to 3690 bytes with their line ends, well above the limit of 1000 set
    // below.
    for (int i = 0; i < 200; ++i)
        file.MainGroup->SetValue(QStringLiteral("Key%1").arg(i), QStringLiteral("0123456789"));

    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    dialogs.Answer(forms::vbOK);
    // A file size limit makes the write stop short, also for root.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, the write beyond the limit returns an
    // error that Save can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = file.Save();
    // Limit and signal handler are restored before the checks, because a failing ASSERT leaves the
    // test at once and would pass them on to later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // The old content survives only if Save leaves the target alone until the new bytes are
    // completely written.
    EXPECT_EQ(ReadRaw(path), QByteArray("<Header>\r\n</Header>\r\n"));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Beim Speichern der Datei ") + path +
                                           QStringLiteral(" ist ein Fehler aufgetreten."));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));

    // The setup's messages carry its own title.
    dialogs.Answer(forms::vbOK);
    // Save does not create missing folders, so this fails as well. The recorder still holds the
    // first message, which makes this one the second call.
    file.FileName = PathOf(QStringLiteral("no/such/folder/status.ini"));
    file.MessageTitle = QStringLiteral("Setup");
    EXPECT_FALSE(file.Save());
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].title, QStringLiteral("Setup"));
}
