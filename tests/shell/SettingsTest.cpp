// The program settings: every value's default, type and round trip through
// the registry, the flag and range rules, and the album file type.

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "platform/registry/Registry.h"
#include "shell/frmMain.h"
#include "shell/modKorviSettings.h"
#include "support/TestHome.h"

#include <QFile>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

using namespace registry;

namespace {

// Most tests here run over one table whose rows tie a registry value to the program memory that
// LoadSettings fills and SaveSettings writes from. Helpers write and read the store directly, so
// loading and saving can each be checked without relying on the other. The later tests register
// the album file type and look at the class keys, the MIME package and the desktop entry. The form
// is new for each test, but many settings are globals that outlive it, so a test has to set or
// load what it compares.
enum class Kind { Number, Flag, Text };

// One setting: where it lives, its type and default, the memory LoadSettings
// fills and the memory SaveSettings writes (the same except for LastFolder).
struct Setting {
    const char* section;
    const char* value;
    Kind kind;
    QVariant defaultValue;
    // For a flag this has to be 0 or 1: the getter returns a bool as int, so a 5 would come back
    // as 1 and not compare equal.
    QVariant other; // a value that is not the default
    std::function<QVariant(frmMain&)> loaded;
    // For LastFolder this sets the shelf's folder while loaded reads StartFolder, so calling one
    // after the other shows nothing without a save and a load between them.
    std::function<void(frmMain&, const QVariant&)> toSave;
};

using namespace modAlsoInViewer;
using namespace modKorvi;

// Expands to two lambdas with a comma between them, which fill loaded and toSave, so it has to
// stand last in a row. They capture nothing, so the member must be reachable without an object.
// The int() makes true a 1, to compare with the table's numbers.
#define FLAG(member)                                                                                         \
    [](frmMain&) { return QVariant(int(member)); },                                                          \
        [](frmMain&, const QVariant& v) { member = v.toInt() != 0; }
// Unlike FLAG, the number passes through unchanged: 17 comes back as 17, not as 1.
#define NUMBER(member)                                                                                       \
    [](frmMain&) { return QVariant(int(member)); }, [](frmMain&, const QVariant& v) { member = v.toInt(); }
// The argument is pasted behind "f.", so it may be a whole path such as
// Library().Settings().DrawShadows.
#define FORM_FLAG(member)                                                                                    \
    [](frmMain& f) { return QVariant(int(f.member)); },                                                      \
        [](frmMain& f, const QVariant& v) { f.member = v.toInt() != 0; }

// The table is built on the first call and then kept, so pointers to its rows stay valid. Its
// lambdas get the form as an argument because each test has a form of its own.
const std::vector<Setting>& Settings()
{
    // The values follow the order of Setting's fields. A row added here is at once covered by the
    // tests for defaults, round trip and two editors.
    static const std::vector<Setting> table = {
        {"Show", "DefaultEffect", Kind::Number, 2, 17, NUMBER(CfgDefaultEffect)},
        {"Show", "DefaultTitleFormat", Kind::Number, 2, 4, NUMBER(CfgDefaultTitleFormat)},
        {"Show", "StretchSmallPhotos", Kind::Flag, 1, 0, FLAG(CfgStretchSmallPhotos)},
        {"Show", "BlackBG", Kind::Flag, 1, 0, FLAG(CfgBlackBackground)},
        {"Show", "StatusMessages", Kind::Flag, 1, 0, FLAG(CfgStatusMessages)},
        {"Show", "PageViewShadow", Kind::Flag, 1, 0, FLAG(CfgPageViewShadow)},
        {"Main", "WelcomePage", Kind::Number, 1, 0,
         [](frmMain& f) { return QVariant(f.chkShowAgain.Value()); },
         [](frmMain& f, const QVariant& v) { f.chkShowAgain.SetValue(v.toInt()); }},
        {"Main", "ExtendedWelcomePage", Kind::Flag, 1, 0, FORM_FLAG(ExtendedWelcomePage)},
        {"Main", "LastFolder", Kind::Text, QString(), QStringLiteral("/home/anna/Alben/Reisen"),
         [](frmMain& f) { return QVariant(f.StartFolder); },
         [](frmMain& f, const QVariant& v) { f.Library().SetShelfFolder(v.toString()); }},
        {"Main", "BarAnimations", Kind::Flag, 1, 0, FORM_FLAG(BarAnimations)},
        {"Main", "AnimateEditMode", Kind::Flag, 1, 0, FORM_FLAG(AnimateEditMode)},
        {"Main", "AnimateZoom", Kind::Flag, 1, 0, FLAG(CfgAnimateZoom)},
        {"Main", "OSDOnlyInCorner", Kind::Flag, 0, 1, FLAG(CfgOSDOnlyInCorner)},
        {"Main", "LibraryPath", Kind::Text, QString(), QStringLiteral("/home/anna/Alben für alle"),
         [](frmMain&) { return QVariant(CfgLibraryPath); },
         [](frmMain&, const QVariant& v) { CfgLibraryPath = v.toString(); }},
        {"Library", "AutoHide", Kind::Flag, 0, 1, FORM_FLAG(Library().Settings().AutoHideShelves)},
        {"Library", "DrawShadows", Kind::Flag, 1, 0, FORM_FLAG(Library().Settings().DrawShadows)},
        {"Library", "AnimateAlbums", Kind::Flag, 1, 0, FORM_FLAG(Library().Settings().AnimateAlbums)},
        {"Library", "AnimateOpenAlbum", Kind::Flag, 1, 0, FORM_FLAG(Library().Settings().AnimateOpenAlbum)},
        {"Library", "Alignment", Kind::Number, 1, 2, NUMBER(CfgLibraryAlignment)},
        // Held inverted: the window keeps "do not animate".
        {"Library", "AnimateShelves", Kind::Flag, 1, 0,
         [](frmMain& f) { return QVariant(int(!f.Library().Settings().SettRegalDontAnimate)); },
         [](frmMain& f, const QVariant& v) { f.Library().Settings().SettRegalDontAnimate = v.toInt() == 0; }},
        {"Edit", "SimplePhotoList", Kind::Flag, 0, 1, FORM_FLAG(UseSimplePhotoList)},
    };
    return table;
}

// No separator is put between the two parts; the section follows SettingsKey directly.
QString KeyOf(const Setting& s)
{
    return SettingsKey + QLatin1String(s.section);
}

// Goes past the form, so a test can play an earlier run or another editor; the form sees the value
// only after LoadSettings. Flags and numbers are both saved as a long, text as a string.
void Store(const Setting& s, const QVariant& v)
{
    if (s.kind == Kind::Text)
        modRegTools::SaveString(KeyOf(s), QLatin1String(s.value), v.toString(), HKEY_CURRENT_USER);
    else
        modRegTools::SaveLong(KeyOf(s), QLatin1String(s.value), v.toInt(), HKEY_CURRENT_USER);
}

// The stored value and its type; REG_NONE when missing.
QVariant Stored(const Setting& s, DWORD* type)
{
    *type = REG_NONE;
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, KeyOf(s), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    QByteArray data;
    QVariant result;
    // A failed query or a type other than the two below leaves the result invalid and still
    // reaches RegCloseKey. Text carries a final zero byte that is cut off: the four bytes of "abc"
    // and its zero give "abc".
    if (RegQueryValueEx(key, QLatin1String(s.value), type, &data) == ERROR_SUCCESS) {
        // The size check keeps the four accesses in range. The lowest byte comes first: 05 00 00
        // 00 is 5 and FF FF FF FF is -1. Without the casts to uint8_t a byte such as C8 could be
        // taken as -56 and set all the higher bits, so 200 would read as -56.
        if (*type == REG_DWORD && data.size() == 4)
            result = int(uint8_t(data[0]) | uint8_t(data[1]) << 8 | uint8_t(data[2]) << 16 |
                         uint8_t(data[3]) << 24);
        else if (*type == REG_SZ)
            result = QString::fromUtf8(data.left(data.size() - 1));
    }
    RegCloseKey(key);
    return result;
}

class ProgramSettings : public testing::Test {
protected:
    frmMain form; // not loaded: only its settings are used
};

} // namespace

// Nothing is stored before the load, so the test needs a store without these values. A setting
// that LoadSettings passed over would keep its other value and fail the comparison.
TEST_F(ProgramSettings, FreshUserGetsEveryDefault)
{
    // Memory that LoadSettings fills (LastFolder: StartFolder) starts away from the defaults.
    form.StartFolder = QStringLiteral("/irgendwo");
    for (const Setting& s : Settings())
        s.toSave(form, s.other);
    form.LoadSettings();
    for (const Setting& s : Settings())
        EXPECT_EQ(s.loaded(form), s.defaultValue) << s.section << "\\" << s.value;
    EXPECT_TRUE(CfgLibraryPath.isEmpty());
    EXPECT_TRUE(form.StartFolder.isEmpty());
}

// Loading is checked against values written by Store, and saving against values read by Stored. A
// mistake made alike in LoadSettings and SaveSettings would cancel out if the two were only
// checked against each other.
TEST_F(ProgramSettings, EverySettingRoundTripsWithItsType)
{
    for (const Setting& s : Settings())
        Store(s, s.other);
    form.LoadSettings();
    for (const Setting& s : Settings())
        EXPECT_EQ(s.loaded(form), s.other) << s.section << "\\" << s.value;

    // Write everything back into an empty store.
    RegDeleteTree(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo"));
    for (const Setting& s : Settings())
        s.toSave(form, s.other);
    // The memory holds the same values the load brought, yet each one is expected in the emptied
    // store: SaveSettings has to write a missing value even if it has not changed since loading.
    form.SaveSettings();
    for (const Setting& s : Settings()) {
        DWORD type = REG_NONE;
        const QVariant stored = Stored(s, &type);
        // For a missing value the type stays REG_NONE, so this fails whatever the comparison below
        // makes of an empty result.
        EXPECT_EQ(type, s.kind == Kind::Text ? REG_SZ : REG_DWORD) << s.value;
        EXPECT_EQ(stored, s.other) << s.section << "\\" << s.value;
    }

    // The defaults are written as such too.
    for (const Setting& s : Settings())
        s.toSave(form, s.defaultValue);
    // The store still holds the other values from the save before. If SaveSettings left out a
    // value because it equals the default, the old one would remain and show up below.
    form.SaveSettings();
    for (const Setting& s : Settings()) {
        DWORD type = REG_NONE;
        EXPECT_EQ(Stored(s, &type), s.defaultValue) << s.value;
    }
}

TEST_F(ProgramSettings, FlagsNumbersAndWrongTypes)
{
    const Setting* animateShelves = nullptr;
    const Setting* blackBG = nullptr;
    // Rows are found by their value name alone, without the section. Should a name occur twice in
    // the table, the last row would be taken.
    for (const Setting& s : Settings()) {
        if (QLatin1String(s.value) == QLatin1String("AnimateShelves"))
            animateShelves = &s;
        if (QLatin1String(s.value) == QLatin1String("BlackBG"))
            blackBG = &s;
    }
    // The pointers are dereferenced from here on, so a row that was renamed or removed must end
    // the test now.
    ASSERT_TRUE(animateShelves && blackBG);

    struct Case {
        const Setting* setting;
        int stored;
        // Expected twice: from the getter after loading and in the store after saving.
        int writtenBack;
    };
    // A flag is on for any number but 0 and written back as 1.
    for (const Case c : {Case{animateShelves, 0, 0}, Case{animateShelves, 1, 1}, Case{animateShelves, 5, 1},
                         Case{blackBG, 7, 1}, Case{blackBG, -1, 1}, Case{blackBG, 0, 0}}) {
        // Adds a text such as "AnimateShelves=5" to failures within this pass of the loop.
        SCOPED_TRACE(
            QStringLiteral("%1=%2").arg(QLatin1String(c.setting->value)).arg(c.stored).toStdString());
        Store(*c.setting, c.stored);
        form.LoadSettings();
        EXPECT_EQ(c.setting->loaded(form).toInt(), c.writtenBack);
        // Nobody changed the flag after loading, yet the number is brought to 0 or 1. A stored 5
        // loads as on and is saved as 1, and so is -1.
        form.SaveSettings();
        DWORD type = REG_NONE;
        EXPECT_EQ(Stored(*c.setting, &type).toInt(), c.writtenBack);
    }
    // The loop above compares through the row's inverting getter. This looks at the member itself,
    // where a stored 0 must arrive as true.
    Store(*animateShelves, 0);
    form.LoadSettings();
    EXPECT_TRUE(form.Library().Settings().SettRegalDontAnimate);

    // The welcome check box keeps its three states; other numbers are the default.
    const QString main = SettingsKey + QStringLiteral("Main");
    // 0, 1 and 2 come back as they are; 9 and -3 become 1, the default in the table, and that 1
    // also replaces them in the store.
    for (const auto& [stored, box] :
         {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{9, 1}, std::pair{-3, 1}}) {
        modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), stored, HKEY_CURRENT_USER);
        form.LoadSettings();
        EXPECT_EQ(form.chkShowAgain.Value(), box) << stored;
        form.SaveSettings();
        // The fallback of -1 is none of the expected states, so a missing value cannot pass for a
        // match.
        EXPECT_EQ(modRegTools::GetLong(main, QStringLiteral("WelcomePage"), -1, HKEY_CURRENT_USER), box);
    }

    // A number stored as text reads as 0, not as the default.
    const QString show = SettingsKey + QStringLiteral("Show");
    // The default is 1 and the text is "1", so both falling back and parsing the text would switch
    // the flag on. Only reading it as 0 leaves it off.
    modRegTools::SaveString(show, QStringLiteral("StretchSmallPhotos"), QStringLiteral("1"),
                            HKEY_CURRENT_USER);
    // Three different outcomes can be told apart: 2 would be the default, 7 the parsed text, and 0
    // is what is expected.
    modRegTools::SaveString(show, QStringLiteral("DefaultEffect"), QStringLiteral("7"), HKEY_CURRENT_USER);
    form.LoadSettings();
    EXPECT_FALSE(CfgStretchSmallPhotos);
    EXPECT_EQ(CfgDefaultEffect, 0);
}

TEST_F(ProgramSettings, LastFolderIsReadIntoTheStartAndWrittenFromTheShelfShown)
{
    const QString main = SettingsKey + QStringLiteral("Main");
    modRegTools::SaveString(main, QStringLiteral("LastFolder"), QStringLiteral("/alben/Reisen"),
                            HKEY_CURRENT_USER);
    form.LoadSettings();
    EXPECT_EQ(form.StartFolder, QStringLiteral("/alben/Reisen"));
    // A folder other than the loaded one, so that a save which wrote StartFolder back would be
    // noticed.
    form.Library().SetShelfFolder(QStringLiteral("/alben/Familie"));
    form.SaveSettings();
    EXPECT_EQ(modRegTools::GetString(main, QStringLiteral("LastFolder"), QString(), HKEY_CURRENT_USER),
              QStringLiteral("/alben/Familie"));
}

// Two editors share the store, as two processes of the same user: the one
// that quits last writes only what it changed itself, so the other's changes
// (a moved library above all) stay.
TEST_F(ProgramSettings, AnEditorWritesOnlyWhatItChangedItself)
{
    // This editor starts with every default stored and stays on its start shelf.
    for (const Setting& s : Settings())
        Store(s, s.defaultValue);
    form.LoadSettings();
    // LastFolder is saved from the shelf, not from StartFolder. Without this step the shelf need
    // not match the folder loaded, and the save could take that for a change made here.
    form.Library().SetShelfFolder(form.StartFolder);

    // Meanwhile the other editor stores a value of its own for each.
    for (const Setting& s : Settings())
        Store(s, s.other);
    // The form still holds the defaults while the store holds the other values, so a save that
    // wrote everything would put the defaults back.
    form.SaveSettings();
    for (const Setting& s : Settings()) {
        DWORD type = REG_NONE;
        EXPECT_EQ(Stored(s, &type), s.other) << "the other's change stays: " << s.section << "\\" << s.value;
    }

    // What this editor changed is written over the other's change.
    for (const Setting& s : Settings())
        Store(s, s.defaultValue);
    // There is no load in between: the form goes from the defaults it loaded to the other values,
    // which makes each of them its own change.
    for (const Setting& s : Settings())
        s.toSave(form, s.other);
    form.SaveSettings();
    for (const Setting& s : Settings()) {
        DWORD type = REG_NONE;
        EXPECT_EQ(Stored(s, &type), s.other) << "this editor's change: " << s.section << "\\" << s.value;
    }
}

TEST_F(ProgramSettings, BarAnimationsReachEveryDesignBar)
{
    // Off comes first because the setting is on by default: bars that ignored the load could
    // otherwise pass unnoticed. The second pass shows that they also follow back to on.
    for (const bool on : {false, true}) {
        modRegTools::SaveLong(SettingsKey + QStringLiteral("Main"), QStringLiteral("BarAnimations"), on,
                              HKEY_CURRENT_USER);
        form.LoadSettings();
        // The bars are listed by hand, so a further one is checked only once it is added here.
        for (DesignBar* bar : {&form.WelcomeBar, &form.EditBar, &form.AlbEditBar, &form.dbEditLeft,
                               &form.dbEditBottom, &form.TitleBar, &form.dbList})
            EXPECT_EQ(bar->DoAnimate, on);
    }
}

// ---------------------------------------------------------------- album file type

namespace {

// The empty value name stands for the key's default value. The fallback text tells a missing value
// from one that is stored but empty.
QString ClassesValue(const QString& key)
{
    return modRegTools::GetString(key, QString(), QStringLiteral("<fehlt>"), HKEY_CLASSES_ROOT);
}

// A file that cannot be opened gives the same empty result as an empty file, so the callers'
// searches for content fail without a check of their own.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ProgramSettings, RegisterFileExtWritesKeysMimeTypeAndDesktopEntry)
{
    // The space needs quoting and the dollar sign needs escaping in the desktop entry, while the
    // registry values carry both unchanged. The program name is appended directly, so the path
    // ends with a slash.
    AppPath = QStringLiteral("/opt/Tesmo Korvi $1/");
    form.RegisterFileExt();
    EXPECT_EQ(ClassesValue(QStringLiteral(".kvb")), QStringLiteral("Tesmo.Korvi.Album"));
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album")), QStringLiteral("Album (Tesmo Korvi)"));
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album\\DefaultIcon")),
              QStringLiteral("/opt/Tesmo Korvi $1/korvo"));
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album\\Shell\\Open\\Command")),
              QStringLiteral("\"/opt/Tesmo Korvi $1/korvo\" \"%1\""));
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album\\Shell")), QStringLiteral("Open"));

    const QString dataHome = testsupport::HomeDir() + QStringLiteral("/.local/share");
    EXPECT_EQ(MimePackageFile(), dataHome + QStringLiteral("/mime/packages/tesmo-korvi.xml"));
    const QByteArray mime = ReadAll(MimePackageFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-tesmo-korvi-album\">")) << mime.constData();
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.kvb\"/>"));

    EXPECT_EQ(DesktopEntryFile(), dataHome + QStringLiteral("/applications/tesmo-korvi.desktop"));
    // Split into lines, so that contains below asks for a complete line; in the MIME file it only
    // looks for a piece of text.
    const QList<QByteArray> entry = ReadAll(DesktopEntryFile()).split('\n');
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(entry.front(), QByteArray("[Desktop Entry]"));
    EXPECT_TRUE(entry.contains("Type=Application"));
    // The C++ literal stands for two backslashes before the dollar sign in the file. The %f stays
    // outside the quotes, as it is a field code and not part of the path.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/Tesmo Korvi \\\\$1/korvo\" %f"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-tesmo-korvi-album;"));
}

TEST_F(ProgramSettings, RegisterFileExtLeavesAForeignTypeAloneAndRenewsItsOwn)
{
    modRegTools::SaveString(QStringLiteral(".kvb"), QString(), QStringLiteral("Fremd.Album"),
                            HKEY_CLASSES_ROOT);
    AppPath = QStringLiteral("/opt/korvi/");
    form.RegisterFileExt();
    EXPECT_EQ(ClassesValue(QStringLiteral(".kvb")), QStringLiteral("Fremd.Album"));
    // A foreign type under .kvb stops the whole registration: neither the class key nor either of
    // the two files may appear.
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album")), QStringLiteral("<fehlt>"));
    EXPECT_FALSE(QFile::exists(DesktopEntryFile()));
    EXPECT_FALSE(QFile::exists(MimePackageFile()));

    // Our own registration is written again with the current folder.
    modRegTools::SaveString(QStringLiteral(".kvb"), QString(), QStringLiteral("Tesmo.Korvi.Album"),
                            HKEY_CLASSES_ROOT);
    modRegTools::SaveString(QStringLiteral("Tesmo.Korvi.Album\\Shell\\Open\\Command"), QString(),
                            QStringLiteral("\"/alt/korvo\" \"%1\""), HKEY_CLASSES_ROOT);
    form.RegisterFileExt();
    EXPECT_EQ(ClassesValue(QStringLiteral("Tesmo.Korvi.Album\\Shell\\Open\\Command")),
              QStringLiteral("\"/opt/korvi/korvo\" \"%1\""));
    // The first call left no desktop entry, as checked above, so this one can only come from the
    // second.
    EXPECT_TRUE(ReadAll(DesktopEntryFile()).contains("Exec=\"/opt/korvi/korvo\" %f"));
}

TEST(DesktopEntry, ExecArgumentQuotesAsTheFormatRequires)
{
    struct Case {
        const char* path;
        const char* argument;
    };
    // Quote, backtick, dollar sign and backslash are escaped twice, once for the quoted argument
    // and once for the entry's string value. A dollar sign first becomes \$ and then \\$; a single
    // backslash becomes two and then four. A percent sign is doubled instead, since it would begin
    // a field code, and the umlaut stays as it is.
    const Case cases[] = {
        {"/opt/korvi/korvo", "\"/opt/korvi/korvo\""},
        {"/opt/Tesmo Korvi/korvo", "\"/opt/Tesmo Korvi/korvo\""},
        {"/opt/a\"b/korvo", "\"/opt/a\\\\\"b/korvo\""},
        {"/opt/a`b/korvo", "\"/opt/a\\\\`b/korvo\""},
        {"/opt/a$b/korvo", "\"/opt/a\\\\$b/korvo\""},
        {"/opt/a\\b/korvo", "\"/opt/a\\\\\\\\b/korvo\""},
        {"/opt/100%/korvo", "\"/opt/100%%/korvo\""},
        {"/opt/Übung/korvo", "\"/opt/Übung/korvo\""},
    };
    // Both sides are decoded as UTF-8 because of the umlaut; read as Latin-1, its two bytes would
    // become two characters.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.argument)) << c.path;
}
