#include "platform/sys/TextFile.h"
#include "platform/sys/PathInfo.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString WriteRaw(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::HomeDir() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bounds the process's address space to what it uses now plus `extra`
// bytes for its lifetime: a reader that takes more than the file needs
// fails instead of eating the machine's memory.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 extra)
    {
        getrlimit(RLIMIT_AS, &saved_);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        const rlimit bounded{rlim_t(used + extra), saved_.rlim_max};
        active_ = used > 0 && setrlimit(RLIMIT_AS, &bounded) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    bool Active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

} // namespace

TEST(TextFile, ReadsOnlyWhatTheFileHoldsAndRefusesEndlessLines)
{
    const QString small = WriteRaw(QStringLiteral("small.txt"), "a\r\nb\r\n");
    // Just under the size limit, nothing but line ends: far too many lines.
    const QString newlines = WriteRaw(QStringLiteral("newlines.txt"), QByteArray(63 * 1024 * 1024, '\n'));
    // Within the line limit, everything is read.
    const QString many = WriteRaw(QStringLiteral("many.txt"), QByteArray(sys::MaxTextFileLines - 1, '\n') + "end");
    QStringList lines;
    QString error;
    {
        AddressSpaceLimit limit(48 * 1024 * 1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_TRUE(sys::ReadTextLines(small, &lines, &error)) << error.toStdString();
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    {
        // The file itself and its count, no more.
        AddressSpaceLimit limit(256 * 1024 * 1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(sys::ReadTextLines(newlines, &lines, &error));
    }
    EXPECT_EQ(error, sys::ErrorText(EFBIG));
    ASSERT_TRUE(sys::ReadTextLines(many, &lines, &error));
    ASSERT_EQ(lines.size(), sys::MaxTextFileLines);
    EXPECT_EQ(lines.back(), QStringLiteral("end"));
}

TEST(TextFile, ReadsMixedLineEndsAndWindowsLines)
{
    // UTF-8 umlauts, a Windows-1252 line (ü = FC, € = 80, „“ = 84 93), LF and
    // CR LF ends, an empty line, and a last line without an end.
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "Caption=Gr\xC3\xBC\xC3\x9F"
                             "e\r\n"
                             "Comment=M\xFC"
                             "nchen \x80 \x84X\x93\r\n"
                             "\n"
                             "a\rb\n"
                             "last";
    QStringList lines;
    ASSERT_TRUE(sys::ReadTextLines(WriteRaw(QStringLiteral("mixed.txt"), bytes), &lines));
    const QStringList expected = {QStringLiteral("Caption=Grüße"),
                                  QStringLiteral("Comment=München € „X“"),
                                  QString(),
                                  QStringLiteral("a"),
                                  QStringLiteral("b"),
                                  QStringLiteral("last")};
    EXPECT_EQ(lines, expected);
}

TEST(TextFile, LineEndsAreFoundWhereverTheyFall)
{
    // Line ends at every place of the sixteen-byte steps the walk takes,
    // against a byte by byte reading: each CR, LF and CR LF ends one line.
    std::vector<QByteArray> texts;
    for (int at = 0; at < 40; ++at)
        for (const char* end : {"\r\n", "\r", "\n", "\r\r", "\n\r", "\n\n"})
            texts.push_back(QByteArray(at, 'a') + end + QByteArray(40 - at, 'b') + "\r\n" +
                            QByteArray(at % 17, 'c'));
    for (const QByteArray& text : texts) {
        QList<QByteArray> expected;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != '\n' && text[i] != '\r')
                continue;
            expected.append(text.mid(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < text.size())
            expected.append(text.mid(start));
        QList<QByteArray> lines;
        sys::ForEachTextLine(text, [&](QByteArrayView line) { lines.append(line.toByteArray()); });
        EXPECT_EQ(lines, expected) << text.toStdString();
    }
}

// The lines a walk asks for by their first byte past blanks are the lines a
// line by line reading finds, wherever the sixty-four bytes the walk takes at
// a time end: a run of blanks or a CR LF astride a block's end, a line longer
// than a block, a short last block, VT and FF as blanks but NUL not, a leading
// byte-order mark, letters in either case, bytes from 0x80 on; and what the
// walk asks for changes with each line it hands on, inside a block too.
TEST(TextFile, LinesAskedForByTheirFirstByteAreTheLinesThatStartSo)
{
    const sys::LineFirsts tags("<", true), keys("<Ht", false);
    // What the reader asks for next: keys behind a line holding '!'.
    const auto next = [&](QByteArrayView line) { return line.contains('!') ? keys : tags; };
    const auto reference = [&](const QByteArray& text) {
        QList<QByteArray> lines;
        sys::LineFirsts firsts = tags;
        sys::ForEachTextLine(text, [&](QByteArrayView line) {
            qsizetype at = 0;
            while (at < line.size() && sys::IsLineBlank(line[at]))
                ++at;
            if (at == line.size())
                return;
            const char first = line[at];
            bool asked = firsts.High() && uint8_t(first) >= 0x80;
            for (int c = 0; c < firsts.Count(); ++c)
                asked |= (first >= 'A' && first <= 'Z' ? char(first | 0x20) : first) == firsts.At(c);
            if (asked) {
                lines.append(line.sliced(at).toByteArray());
                firsts = next(line.sliced(at));
            }
        });
        return lines;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"blanks only", " \t\r\n\v\f  \n"},
        {"no line end", "  <a"},
        {"a byte-order mark, blanks, a tag", "\xEF\xBB\xBF \t<header>\r\n"},
        {"blanks astride a block's end", "x\n" + QByteArray(70, ' ') + "<a\n<b"},
        {"CR LF astride a block's end", QByteArray(63, 'x') + "\r\n<a\r\n"},
        {"a line end as a block's last byte", QByteArray(63, 'x') + "\n<a"},
        {"a line longer than a block", "<" + QByteArray(200, 'l') + "\n<b\n"},
        {"NUL is no blank", QByteArray("\n\0<a\n\v\f<b\n", 10)},
        {"letters in either case, high bytes", "!\nhallo\nHALLO\ntag\n\xC2\xA0x\nzz\n<\n"},
        {"what is asked for changes inside a block", "<a!\nh1\nt2\n<b\nh3\n<c!\nT4\n"},
        {"exactly two blocks", QByteArray(60, 'x') + "\n <a" + QByteArray(60, 'y') + "\n <b\n"},
    };
    // And texts of every such byte in random order (the same each run).
    const char alphabet[] = {' ', '\t', '\r', '\n', '\v', '<', 'h', 'H', 't', 'x', '!', '\0', '\x80', '\xE4'};
    uint32_t seed = 12345;
    std::vector<QByteArray> random(300);
    for (QByteArray& text : random) {
        seed = seed * 1103515245u + 12345u;
        const int length = int(seed >> 16) % 400;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        cases.push_back({"random", text});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (": " + c.bytes.toHex(' ')).toStdString());
        QList<QByteArray> lines;
        sys::ForEachTextLineStartingWith(c.bytes, tags, [&](QByteArrayView line) {
            lines.append(line.toByteArray());
            return next(line);
        });
        EXPECT_EQ(lines, reference(c.bytes));
    }
}

// A file read a piece at a time gives the lines of the file read whole,
// wherever its pieces end: a CR LF astride the end of a piece, lines of lone
// CRs, a line longer than a piece, a byte-order mark at the start and one
// at the start of a line further on.
TEST(TextFile, PiecesHoldTheLinesOfTheWholeFile)
{
    constexpr qsizetype piece = 64 * 1024;
    const auto lines = [](qsizetype length, const QByteArray& end, qsizetype count) {
        QByteArray text;
        for (qsizetype i = 0; i < count; ++i)
            text += QByteArray(length, char('a' + i % 26)) + end;
        return text;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no line end", "eine Zeile"},
        {"CR LF astride a piece's end", QByteArray(piece - 1, 'x') + "\r\n" + lines(40, "\r\n", 3000)},
        {"a lone CR as a piece's last byte",
         QByteArray(piece - 1, 'x') + "\r" + "y\r" + lines(30, "\r", 5000)},
        {"lone CRs only", lines(99, "\r", 2000)},
        {"a line four pieces long", "kurz\n" + QByteArray(4 * piece + 17, 'l') + "\nEnde"},
        {"marks at the start and further on", "\xEF\xBB\xBF" + QByteArray(piece - 4, 'x') + "\n\xEF\xBB\xBF" +
                                                  "Caption=Gr\xC3\xBC\xC3\x9F" + "e\n"},
        {"a line of Windows-1252 astride a piece's end", QByteArray(piece - 4, 'x') + "\nM\xFC" + "nchen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteRaw(QStringLiteral("pieces.txt"), c.bytes);
        QStringList whole;
        ASSERT_TRUE(sys::ReadTextLines(path, &whole));
        QStringList pieced;
        ASSERT_TRUE(sys::ReadTextFileInPieces(path, [&](QByteArrayView bytes) {
            sys::ForEachTextLine(
                bytes, [&](QByteArrayView line) { pieced.append(sys::DecodeTextLine(line.toByteArray())); });
        }));
        EXPECT_EQ(pieced, whole);
    }
    // What cannot be read fails as a file read whole does.
    QString error;
    EXPECT_FALSE(sys::ReadTextFileInPieces(
        testsupport::HomeDir() + QStringLiteral("/nicht-da.txt"), [](QByteArrayView) {}, &error));
    EXPECT_EQ(error, sys::ErrorText(ENOENT));
    EXPECT_FALSE(sys::ReadTextFileInPieces(testsupport::HomeDir(), [](QByteArrayView) {}, &error));
    EXPECT_EQ(error, sys::ErrorText(EISDIR));
}

TEST(TextFile, TrailingLineEndAddsNoLineAndMissingFileFails)
{
    QStringList lines{QStringLiteral("stale")};
    ASSERT_TRUE(sys::ReadTextLines(WriteRaw(QStringLiteral("t.txt"), "one\r\ntwo\r\n"), &lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_TRUE(sys::ReadTextLines(WriteRaw(QStringLiteral("empty.txt"), ""), &lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(sys::ReadTextLines(testsupport::HomeDir() + QStringLiteral("/nothing.txt"), &lines));
}

TEST(TextFile, WritesUtf8WithChosenLineEndsAndRoundTrips)
{
    const QString path = testsupport::HomeDir() + QStringLiteral("/out.txt");
    const QStringList lines = {QStringLiteral("<header>"), QStringLiteral("Titel=Ärger & Öl"), QString()};
    ASSERT_TRUE(sys::WriteTextLines(path, lines));
    EXPECT_EQ(ReadRaw(path), QByteArray("<header>\r\nTitel=\xC3\x84rger & \xC3\x96l\r\n\r\n"));
    QStringList back;
    ASSERT_TRUE(sys::ReadTextLines(path, &back));
    EXPECT_EQ(back, lines);

    ASSERT_TRUE(sys::WriteTextLines(path, {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("\n")));
    EXPECT_EQ(ReadRaw(path), QByteArray("a\nb\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testsupport::HomeDir()).entryList({QStringLiteral("out.txt*")}, QDir::Files).size(), 1);
}

TEST(TextFile, ReplacingKeepsPermissionsAndFollowsLinks)
{
    const QString path = WriteRaw(QStringLiteral("perm.txt"), "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = testsupport::HomeDir() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(sys::WriteTextLines(link, {QStringLiteral("new")}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadRaw(path), QByteArray("new\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(TextFile, WriteIntoReadOnlyFolderFailsAndKeepsOldFile)
{
    const testsupport::PermissionsBind bind;
    const QString dir = testsupport::HomeDir() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/album.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(sys::WriteTextLines(path, {QStringLiteral("new")}));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadRaw(path), QByteArray("old\r\n"));
}

TEST(TextFile, ShortWriteFailsAndKeepsOldFile)
{
    // A file size limit makes the write stop short, also for root.
    const QString path = WriteRaw(QStringLiteral("big.txt"), "old\r\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = sys::WriteTextLines(path, QStringList(200, QStringLiteral("0123456789")));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadRaw(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(testsupport::HomeDir()).entryList({QStringLiteral("big.txt*")}, QDir::Files).size(), 1);
}

TEST(TextFile, WriteIntoMissingFolderOrOverFolderFails)
{
    EXPECT_FALSE(sys::WriteTextLines(testsupport::HomeDir() + QStringLiteral("/no/such/file.txt"), {}));
    EXPECT_FALSE(sys::WriteTextLines(testsupport::HomeDir(), {QStringLiteral("x")}));
    EXPECT_TRUE(QFileInfo(testsupport::HomeDir()).isDir());
}

TEST(TextFile, FailuresAreDescribedInGermanWithTheSystemsNumber)
{
    struct Case {
        const char* what;
        int error;
        QString text;
    };
    const Case cases[] = {
        {"no such file", ENOENT,
         QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden. (Fehler 2)")},
        {"access denied", EACCES, QStringLiteral("Zugriff verweigert. (Fehler 13)")},
        {"disk full", ENOSPC,
         QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden. (Fehler 28)")},
        {"read-only file system", EROFS, QStringLiteral("Der Datenträger ist schreibgeschützt. (Fehler 30)")},
        {"file too large", EFBIG, QStringLiteral("Die Datei ist zu groß. (Fehler 27)")},
        {"not supported", EOPNOTSUPP, QStringLiteral("Der Vorgang wird hier nicht unterstützt. (Fehler 95)")},
        {"name too long", ENAMETOOLONG, QStringLiteral("Der Name ist zu lang. (Fehler 36)")},
        {"busy", EBUSY, QStringLiteral("Die Datei wird gerade verwendet. (Fehler 16)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sys::ErrorText(c.error), c.text);
    }
    // A rare error keeps the system's own words beside its number.
    EXPECT_TRUE(sys::ErrorText(EXDEV).startsWith(QStringLiteral("Fehler 18 (")));

    // As a user meets them: reading a file that is not there, writing a name too long.
    QString error;
    QStringList lines;
    EXPECT_FALSE(sys::ReadTextLines(testsupport::HomeDir() + QStringLiteral("/fehlt.txt"), &lines, &error));
    EXPECT_EQ(error, QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden. (Fehler 2)"));
    EXPECT_FALSE(sys::WriteTextLines(testsupport::HomeDir() + QLatin1Char('/') + QString(300, u'x'),
                                     {QStringLiteral("x")}, QStringLiteral("\r\n"), &error));
    EXPECT_EQ(error, QStringLiteral("Der Name ist zu lang. (Fehler 36)"));
}

namespace {

QStringList g_tempsSeen;
bool g_tempTakenFromWriter = false;
void NoteTemporaries()
{
    g_tempsSeen = QDir(testsupport::HomeDir())
                      .entryList({QStringLiteral(".*"), QStringLiteral("*tmp*")}, QDir::Files | QDir::Hidden);
    // A cleanup at this moment leaves the file to its writer.
    for (const QString& name : g_tempsSeen)
        g_tempTakenFromWriter =
            g_tempTakenFromWriter || sys::RemoveLeftoverTemporary(testsupport::HomeDir() + u'/' + name);
}

} // namespace

// The names the writers really give their temporary files are the ones the
// cleanup knows; names a user may give his own files are not.
TEST(TextFile, OwnTemporaryNamesAreKnownAndUserNamesAlike)
{
    const QString file = testsupport::HomeDir() + QStringLiteral("/Urlaub.kvb");
    sys::ReplaceOptions options;
    options.beforeRename = NoteTemporaries;
    g_tempsSeen.clear();
    g_tempTakenFromWriter = false;
    ASSERT_EQ(sys::ReplaceFile(file, QByteArray("x"), options), 0);
    ASSERT_EQ(g_tempsSeen.size(), 1);
    EXPECT_TRUE(sys::IsOwnTemporaryName(g_tempsSeen[0])) << g_tempsSeen[0].toStdString();
    EXPECT_TRUE(sys::IsOwnTemporaryNameOf(g_tempsSeen[0], QStringLiteral("Urlaub.kvb")));
    EXPECT_FALSE(g_tempTakenFromWriter);
    // Its name does not grow with the name of the file it replaces.
    EXPECT_LE(g_tempsSeen[0].size(), 18);
    // The old form belongs to its own file only.
    EXPECT_TRUE(
        sys::IsOwnTemporaryNameOf(QStringLiteral("Urlaub.kvb.tmp-Ab12Cd"), QStringLiteral("Urlaub.kvb")));
    EXPECT_FALSE(
        sys::IsOwnTemporaryNameOf(QStringLiteral("Urlaub.kvb.tmp-Ab12Cd"), QStringLiteral("Urlaub.kv")));
    EXPECT_FALSE(
        sys::IsOwnTemporaryNameOf(QStringLiteral("Urlaub.kvb.tmp-Ab12Cd"), QStringLiteral("Reise.kvb")));
    // Left by a writer that is gone, it is taken away.
    const QString left = testsupport::HomeDir() + QStringLiteral("/.korvi-save-Zz9Yy8");
    ASSERT_TRUE(sys::WriteFileAtomically(left, QByteArray("halb")));
    EXPECT_TRUE(sys::RemoveLeftoverTemporary(left));
    EXPECT_FALSE(QFileInfo::exists(left));
    const QString copyName = QFileInfo(sys::CopyTemporaryTemplate(testsupport::HomeDir())).fileName();

    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"Urlaub.kvb.tmp-Ab12Cd", true},  {"bild.jpg.tmp-000000", true},    {".korvi-copy-Qw3rTy", true},
        {".korvi-save-Qw3rTy", true},     {".korvi-save-Qw3rT", false},     {"korvi-save-Qw3rTy", false},
        {"urlaub.tmp-notes.txt", false},  {".korvi-copy", false},           {".korvi-copy-", false},
        {".korvi-copy-abc12", false},     {".korvi-copy-abc1234", false},   {".korvi-copy-ab_12c", false},
        {".tmp-Ab12Cd", false},           {"Urlaub.kvb.tmp-Ab12C", false},  {"Urlaub.kvb.tmp-Ab12Cd7", false},
        {"Urlaub.kvb.tmp-Äb12Cd", false}, {"Urlaub.kvb.TMP-Ab12Cd", false}, {"Urlaub.kvb", false},
        {"korvi-copy-Qw3rTy", false},     {"Urlaub.kvb.tmp-Ab 2Cd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::IsOwnTemporaryName(QString::fromUtf8(c.name)), c.own) << c.name;
    // The copy's template is of the same form once its XXXXXX are filled.
    EXPECT_TRUE(copyName.endsWith(QStringLiteral("XXXXXX")));
    EXPECT_TRUE(sys::IsOwnTemporaryName(copyName.chopped(6) + QStringLiteral("a1B2c3")));
}
