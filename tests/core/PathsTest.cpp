// File and path procedures: the text rules, backslashes as part of names,
// and the procedures that ask the file system.
#include "QStringPrint.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviDialogs.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/ProgramFolder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

using namespace modKorvi;

namespace {

// In the tables a "\" stands for the separator under test ("/") and "/" for
// the separator a procedure adds itself (always "/").
QString WithSeparator(const char* text, QChar separator)
{
    QString s = QString::fromUtf8(text);
    // The expected texts go through the same replacement, so one table can serve any separator.
    s.replace(QLatin1Char('\\'), separator);
    return s;
}

// One row of a table: the procedure's name for the failure message, the call, its two arguments
// and the result. Procedures with one argument ignore b.
struct TextCase {
    const char* operation;
    std::function<QString(const QString&, const QString&)> run;
    const char* a;
    const char* b;
    const char* expected;
};

QString LastPart(const QString& path)
{
    // RemoveLastPathPart returns the front and hands the last part back through its second
    // argument. Joining both with "|" lets one expected text check them together.
    QString last;
    const QString before = RemoveLastPathPart(path, last);
    return before + QLatin1Char('|') + last;
}

const std::vector<TextCase>& TextCases()
{
    // Gives a procedure with one argument the two-argument form of the table by leaving out the
    // second.
    static const auto one = [](QString (*f)(const QString&)) {
        return [f](const QString& a, const QString&) { return f(a); };
    };
    // GetExtension trims, lowers the case and looks for the dot in the last part only, so
    // "C:\Bilder.alt\Foto" has none. A trailing separator is left out first, which makes
    // "C:\Bilder.alt\" give "alt". RemoveLastPathPart instead takes what follows the trailing
    // separator, an empty part, and without any separator returns the whole text as the front.
    // CombinePath adds a separator only if the first text does not end with one, even if that text
    // is empty or the second begins with one.
    static const std::vector<TextCase> cases = {
        {"GetExtension", one(GetExtension), "C:\\Bilder\\Foto.JPG ", "", "jpg"},
        {"GetExtension", one(GetExtension), "C:\\Bilder.alt\\Foto", "", ""},
        {"GetExtension", one(GetExtension), "C:\\Bilder.alt\\", "", "alt"},
        {"GetExtension", one(GetExtension), "Foto", "", ""},
        {"GetExtension", one(GetExtension), "\\home\\u\\Film.Mpeg", "", "mpeg"},
        {"GetFilePart", one(GetFilePart), "C:\\A\\B\\", "", "B"},
        {"GetFilePart", one(GetFilePart), "Foto.jpg", "", "Foto.jpg"},
        {"GetFilePart", one(GetFilePart), "C:\\", "", "C:"},
        {"GetFilePart", one(GetFilePart), "\\home\\u\\a.jpg", "", "a.jpg"},
        {"GetFilePart", one(GetFilePart), "\\", "", ""},
        {"GetFolderPart", one(GetFolderPart), "C:\\A\\B\\", "", "C:\\A"},
        {"GetFolderPart", one(GetFolderPart), "C:\\A", "", "C:"},
        {"GetFolderPart", one(GetFolderPart), "C:\\", "", ""},
        {"GetFolderPart", one(GetFolderPart), "Foto.jpg", "", ""},
        {"GetFolderPart", one(GetFolderPart), "\\home\\u\\a.jpg", "", "\\home\\u"},
        {"GetFolderPart", one(GetFolderPart), "\\a.jpg", "", ""},
        {"WithoutTrailingSeparator", one(WithoutTrailingSeparator), "C:\\A\\", "", "C:\\A"},
        {"WithoutTrailingSeparator", one(WithoutTrailingSeparator), "\\A\\\\", "", "\\A\\"},
        {"WithoutTrailingSeparator", one(WithoutTrailingSeparator), "\\A", "", "\\A"},
        // The root stays the root; nothing stays nothing.
        {"WithoutTrailingSeparator", one(WithoutTrailingSeparator), "\\", "", "\\"},
        {"WithoutTrailingSeparator", one(WithoutTrailingSeparator), "", "", ""},
        {"RemoveExtension", one(RemoveExtension), "C:\\A.B\\C", "", "C:\\A.B\\C"},
        {"RemoveExtension", one(RemoveExtension), "C:\\A\\C.D.E", "", "C:\\A\\C.D"},
        {"RemoveExtension", one(RemoveExtension), "Foto.", "", "Foto"},
        {"RemoveExtension", one(RemoveExtension), ".jpg", "", ""},
        {"RemoveExtension", one(RemoveExtension), "Foto", "", "Foto"},
        {"CombinePath", CombinePath, "C:\\", "x.jpg", "C:\\x.jpg"},
        {"CombinePath", CombinePath, "C:\\A", "x.jpg", "C:\\A/x.jpg"},
        {"CombinePath", CombinePath, "", "x.jpg", "/x.jpg"},
        {"CombinePath", CombinePath, "\\home\\u", "\\x.jpg", "\\home\\u/\\x.jpg"},
        {"RemoveLastPathPart", one(LastPart), "C:\\A\\Album.kvb", "", "C:\\A|Album.kvb"},
        {"RemoveLastPathPart", one(LastPart), "C:\\Alben\\", "", "C:\\Alben|"},
        {"RemoveLastPathPart", one(LastPart), "Album.kvb", "", "Album.kvb|"},
    };
    return cases;
}

// The tests of this file share this folder, so each uses names of its own below it.
QString Home()
{
    return testsupport::HomeDir();
}

// Creates an empty file, or empties an existing one. The folder must already be there, and a
// failed check ends only this function, not the test.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(Paths, TextRules)
{
    for (const QChar separator : {QLatin1Char('/')}) {
        for (const TextCase& c : TextCases()) {
            // With "/" put in, "C:\A" becomes "C:/A", and the drive is simply the first part of
            // the path.
            const QString got = c.run(WithSeparator(c.a, separator), WithSeparator(c.b, separator));
            EXPECT_EQ(got, WithSeparator(c.expected, separator))
                << c.operation << "(\"" << c.a << "\", \"" << c.b << "\") with " << char(separator.unicode());
        }
    }
}

TEST(Paths, BackslashesArePartOfNames)
{
    // These texts are used as they stand, without WithSeparator. In "/a.b\c" the last separator is
    // the leading "/", so the extension is everything after the dot, "b\c". "C:\Alben" holds no
    // "/" and therefore has no folder part. A photos folder followed by a backslash is another
    // name, so TokenizePhotosPath leaves that path unchanged.
    const TextCase cases[] = {
        {"GetFilePart", [](const QString& a, const QString&) { return GetFilePart(a); },
         "/home/u/Alben/Schräg\\strich.kvb", "", "Schräg\\strich.kvb"},
        {"GetFilePart", [](const QString& a, const QString&) { return GetFilePart(a); }, "/Alben/X\\", "",
         "X\\"},
        {"GetFolderPart", [](const QString& a, const QString&) { return GetFolderPart(a); },
         "/home/u\\Alben/a.jpg", "", "/home/u\\Alben"},
        {"GetFolderPart", [](const QString& a, const QString&) { return GetFolderPart(a); }, "C:\\Alben", "",
         ""},
        {"GetExtension", [](const QString& a, const QString&) { return GetExtension(a); }, "/a.b\\c", "",
         "b\\c"},
        {"RemoveExtension", [](const QString& a, const QString&) { return RemoveExtension(a); }, "/x/a.b\\c",
         "", "/x/a"},
        {"CombinePath", CombinePath, "/Alben/X\\", "Y.kvb", "/Alben/X\\/Y.kvb"},
        {"WithoutTrailingSeparator",
         [](const QString& a, const QString&) { return WithoutTrailingSeparator(a); }, "/Alben/X\\", "",
         "/Alben/X\\"},
        {"RemoveLastPathPart", [](const QString& a, const QString&) { return LastPart(a); },
         "/Alben/Schräg\\strich.kvb", "", "/Alben|Schräg\\strich.kvb"},
        {"AlbumPhotosPathOf", [](const QString& a, const QString&) { return AlbumPhotosPathOf(a); },
         "/Alben/Schräg\\strich.kvb", "", "/Alben/Schräg\\strich_Photos"},
        {"AlbumPhotosPathOf", [](const QString& a, const QString&) { return AlbumPhotosPathOf(a); },
         "/Alben/Schräg\\.kvb", "", "/Alben/Schräg\\_Photos"},
        {"TokenizePhotosPath", TokenizePhotosPath, "/Alben/A_Photos\\b.jpg", "/Alben/A_Photos",
         "/Alben/A_Photos\\b.jpg"},
        // Another album's photos folder, its name differing in case only, is no token.
        {"TokenizePhotosPath", TokenizePhotosPath, "/Alben/Reisen_Photos/b.jpg", "/Alben/reisen_Photos",
         "/Alben/Reisen_Photos/b.jpg"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.run(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.expected))
            << c.operation << "(\"" << c.a << "\", \"" << c.b << "\")";
}

TEST(Paths, TrimAtNull)
{
    // The text ends at the first NUL and whatever follows is dropped, so a text that begins with
    // NUL gives an empty one.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("abc") + QChar(0) + QStringLiteral("def"), QStringLiteral("abc")},
        {QString(QChar(0)) + QStringLiteral("x"), QString()},
        {QStringLiteral("/home/u/") + QChar(0) + QChar(0), QStringLiteral("/home/u/")},
        {QStringLiteral("ohne"), QStringLiteral("ohne")}, // no NUL: the whole text, not an error
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimAtNull(c.text), c.expected) << c.expected.toStdString();
}

TEST(Paths, ExistenceOfFilesAndFolders)
{
    const QString file = Home() + QStringLiteral("/Foto.jpg");
    Touch(file);
    // A name with backslashes is a name of its own, not a way to file.
    const QString winFile = QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // A real file with a backslash in its name. The table also asks for the same text with "/" in
    // that place, which must not be found.
    const QString slanted = Home() + QStringLiteral("/Schräg\\strich.jpg");
    Touch(slanted);
    // FileExists is true for folders too, as the home folder shows, so only DirExists tells the
    // two apart. An empty path is neither.
    const struct {
        QString path;
        bool exists;
        bool isDir;
    } cases[] = {
        {file, true, false},
        {winFile, false, false},
        {slanted, true, false},
        {Home() + QStringLiteral("/Schräg/strich.jpg"), false, false},
        {Home(), true, true},
        {Home() + QLatin1Char('/'), true, true},
        {QStringLiteral("/"), true, true},
        {Home() + QStringLiteral("/fehlt.jpg"), false, false},
        {QString(), false, false},
        {file + QLatin1Char('/'), false, false}, // a file is no folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(DirExists(c.path), c.isDir) << c.path.toStdString();
    }
}

TEST(Paths, MakeFolderPathCreatesTheChain)
{
    // Neither A nor B exists yet; the call creates the missing parents as well.
    MakeFolderPath(Home() + QStringLiteral("/A/B/C"));
    EXPECT_TRUE(DirExists(Home() + QStringLiteral("/A/B/C")));

    // A trailing separator; a backslash belongs to the folder's name.
    MakeFolderPath(Home() + QStringLiteral("/W\\X/Y/"));
    EXPECT_TRUE(DirExists(Home() + QStringLiteral("/W\\X/Y")));
    // If the backslash were taken as a separator, a folder W would have been created on the way.
    EXPECT_FALSE(DirExists(Home() + QStringLiteral("/W")));

    // An existing chain stays as it is.
    Touch(Home() + QStringLiteral("/A/B/C/inhalt.txt"));
    // The call on an existing chain must not recreate the folder, or the file inside would be
    // lost.
    MakeFolderPath(Home() + QStringLiteral("/A/B/C"));
    EXPECT_TRUE(FileExists(Home() + QStringLiteral("/A/B/C/inhalt.txt")));
}

TEST(Paths, MakeFolderPathStopsSilentlyAtAFile)
{
    Touch(Home() + QStringLiteral("/F"));
    // F is a file, so no folder can be made below it. The call neither throws nor replaces the
    // file, so a caller that needs the folder has to ask DirExists afterwards.
    MakeFolderPath(Home() + QStringLiteral("/F/G/H"));
    EXPECT_FALSE(DirExists(Home() + QStringLiteral("/F")));
    EXPECT_FALSE(FileExists(Home() + QStringLiteral("/F/G")));
}

TEST(Paths, GetUniqueFileName)
{
    const QString folder = Home() + QStringLiteral("/Fotos");
    ASSERT_TRUE(QDir().mkpath(folder));
    // With these names taken, both "a.jpg" and "Foto" have to count past an existing (1) to reach
    // (2).
    for (const char* name : {"a.jpg", "a (1).jpg", "Feier.2004.jpg", "Foto", "Foto (1)"})
        Touch(folder + QLatin1Char('/') + QString::fromUtf8(name));
    // With backslashes the whole path is one single name, and no folder of that name exists.
    const QString winFolder = QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\'));

    const struct {
        QString folder;
        const char* name;
        // With true the number goes in front of the first dot, with false behind the whole name:
        // "Feier.2004.jpg" becomes "Feier (1).2004.jpg" or "Feier.2004.jpg (1)". A name without a
        // dot gives the same result both ways.
        bool split;
        const char* expected;
    } cases[] = {
        {folder, "a.jpg", true, "a (2).jpg"},
        {folder + QLatin1Char('/'), "a.jpg", true, "a (2).jpg"},
        {winFolder, "a.jpg", true, "a.jpg"}, // another folder, one that is not there
        {winFolder + QLatin1Char('\\'), "a.jpg", true, "a.jpg"},
        {folder, "Feier.2004.jpg", true, "Feier (1).2004.jpg"},
        {folder, "Feier.2004.jpg", false, "Feier.2004.jpg (1)"},
        {folder, "Foto", true, "Foto (2)"},
        {folder, "Foto", false, "Foto (2)"},
        {folder, "neu.jpg", true, "neu.jpg"},
        {Home() + QStringLiteral("/fehlt"), "a.jpg", true, "a.jpg"},
    };
    for (const auto& c : cases) {
        // The result is the bare name without the folder, and a name that is still free comes back
        // unchanged.
        EXPECT_EQ(GetUniqueFileName(c.folder, QString::fromUtf8(c.name), c.split),
                  QString::fromUtf8(c.expected))
            << c.folder.toStdString() << " " << c.name << " " << c.split;
    }
}

TEST(Paths, GetFreeTempNameSkipsTakenNames)
{
    // Near midnight the clock starts again at 0; the test would not be sure.
    const int msNow = QTime::currentTime().msecsSinceStartOfDay();
    // Leaves out the last minute of the day, which is more than the 30 seconds of names taken
    // below.
    if (msNow > 86'400'000 - 60'000)
        GTEST_SKIP() << "too close to midnight";

    const QString folder = Home() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString name;
    // The return value is the full path, while name receives only the counter in hexadecimal,
    // without folder and extension.
    const QString first = GetFreeTempName(folder, QStringLiteral("jpg"), name);
    bool ok = false;
    const int64_t counter = name.toLongLong(&ok, 16);
    ASSERT_TRUE(ok) << name.toStdString();
    // The case matters because the names created below must match exactly those the procedure
    // looks for.
    EXPECT_EQ(name, name.toUpper());
    EXPECT_EQ(first, folder + QLatin1Char('/') + name + QStringLiteral(".jpg"));
    // The procedure only finds a free name and creates no file, so the same name stays free until
    // someone uses it.
    EXPECT_FALSE(FileExists(first));

    // Take the names of the next 30 seconds: the next call counts past them.
    for (int64_t n = counter; n <= counter + 3000; ++n)
        Touch(folder + QLatin1Char('/') + QString::number(n, 16).toUpper() + QStringLiteral(".jpg"));
    QString second;
    // The folder now ends with a separator, which must not appear twice in the result.
    const QString path = GetFreeTempName(folder + QLatin1Char('/'), QStringLiteral("jpg"), second);
    EXPECT_EQ(second, QString::number(counter + 3001, 16).toUpper());
    EXPECT_EQ(path, folder + QLatin1Char('/') + second + QStringLiteral(".jpg"));
}

TEST(Paths, BrowseForFolderGoesThroughTheFolderDialog)
{
    // Declared before scope, because locals are destroyed in reverse order and the handler has to
    // go before the dialogs it refers to.
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    // The answers are used in the order they are given: the first call gets the folder, the second
    // is cancelled.
    dialogs.AnswerFolder(QStringLiteral("/home/u/Alben")).AnswerCancel();
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Ordner wählen")), QStringLiteral("/home/u/Alben"));
    // Cancelling gives an empty text, which is how a caller recognises it.
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Ordner wählen")), QString());
    // Fatal, because the next checks read the first call by index.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].kind, forms::ScriptedDialogs::Kind::ChooseFolder);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Ordner wählen"));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST(Paths, ProgramFolderIsTheExecutablesFolder)
{
    const QString folder = sys::ProgramFolder();
    // The trailing separator is part of the result, so a file name can be appended directly, as
    // the next check does.
    ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
    // The test depends on the build's names: the program must be called test_core and lie in a
    // folder called tests.
    EXPECT_TRUE(FileExists(folder + QStringLiteral("test_core")));
    EXPECT_EQ(GetFilePart(folder), QStringLiteral("tests"));
}

// Whether a path lies in a folder: sys::IsInsideFolder, tested with the platform.
TEST(Paths, ComparablePathsMergeDoubledSeparators)
{
    // Only doubled "/" become one. Doubled backslashes and the one at the end belong to names and
    // stay as they are.
    EXPECT_EQ(modKorvi::ComparablePath(QStringLiteral("C:\\\\Bilder//Reise\\")),
              QStringLiteral("C:\\\\Bilder/Reise\\"));
    // The root must not shrink to an empty text.
    EXPECT_EQ(modKorvi::ComparablePath(QStringLiteral("/")), QStringLiteral("/"));
}
