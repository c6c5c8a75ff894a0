/*
 * Carries the program's settings between the registry and memory, and registers the album file
 * type. The read helpers note each value in Seen, and the write helpers compare with that note
 * before they store anything. LoadSettings therefore belongs before SaveSettings: without notes, a
 * save would write every value and override what another editor stored. LibraryMovedByAnother uses
 * the same notes to detect a library path changed from outside. RegisterFileExt writes the
 * registry classes first and then the MIME package and desktop entry.
 */
#include "shell/modKorviSettings.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "platform/shell/Launch.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/TextFile.h"
#include "shell/frmMain.h"

#include <QHash>
#include <QVariant>

using modRegTools::GetLong;
using modRegTools::GetString;
using modRegTools::SaveLong;
using modRegTools::SaveString;
using registry::HKEY_CLASSES_ROOT;
using registry::HKEY_CURRENT_USER;

namespace {

// The name is appended directly to SettingsKey; no separator is put between them.
QString Section(const char* name)
{
    return modKorvi::SettingsKey + QLatin1String(name);
}

// What this editor last read from or wrote to each value, by its section and
// name. A value is written only when this editor changed it (or the store
// lost it): another editor's change, a moved library above all, is not undone
// by an editor that merely ran alongside.
QHash<QString, QVariant>& Seen()
{
    // Created on first use and kept until the program ends. There is no lock, so the helpers must
    // not run on several threads at once.
    static QHash<QString, QVariant> seen;
    return seen;
}

QString SeenKey(const char* section, const char* value)
{
    // Registry names ignore case, so the key is lowered: Main and LibraryPath give
    // main\librarypath, however a caller spells them.
    return (QLatin1String(section) + QLatin1Char('\\') + QLatin1String(value)).toLower();
}

// Tells a missing value from one that happens to equal the default, which the number returned by
// GetLong cannot show.
bool IsStored(const char* section, const char* value)
{
    registry::HKEY key{};
    if (registry::RegOpenKeyEx(HKEY_CURRENT_USER, Section(section), 0, registry::KEY_READ, &key) !=
        registry::ERROR_SUCCESS)
        return false;
    registry::DWORD type = 0;
    QByteArray data;
    const bool stored = registry::RegQueryValueEx(key, QLatin1String(value), &type, &data) ==
                        registry::ERROR_SUCCESS;
    registry::RegCloseKey(key);
    return stored;
}

// True only if the value was noted, equals what is held now and still exists in the registry. For
// example, DefaultEffect is missing and is read as its default 2: the note says 2, but IsStored is
// false, so the first save does write the 2.
bool Unchanged(const char* section, const char* value, const QVariant& held)
{
    const auto seen = Seen().constFind(SeenKey(section, value));
    return seen != Seen().cend() && *seen == held && IsStored(section, value);
}

int32_t ReadNumber(const char* section, const char* value, int32_t Default)
{
    const int32_t number = GetLong(Section(section), QLatin1String(value), Default, HKEY_CURRENT_USER);
    // The note takes the number as it was returned, before a caller narrows it to a flag or a
    // range.
    Seen().insert(SeenKey(section, value), number);
    return number;
}

bool ReadFlag(const char* section, const char* value, bool Default)
{
    // Any number but 0 counts as true. A stored 5 is noted as 5 while WriteFlag later offers 1, so
    // the next save replaces it with 1.
    return ReadNumber(section, value, Default ? 1 : 0) != 0;
}

// Reads without touching Seen, so that LibraryMovedByAnother can compare the registry with the
// older note.
QString StoredText(const char* section, const char* value)
{
    return GetString(Section(section), QLatin1String(value), QString(), HKEY_CURRENT_USER);
}

QString ReadText(const char* section, const char* value)
{
    const QString text = StoredText(section, value);
    Seen().insert(SeenKey(section, value), text);
    return text;
}

void WriteNumber(const char* section, const char* value, int32_t number)
{
    if (Unchanged(section, value, number))
        return;
    // Noted only after a successful save. After a failed one the old note still differs from the
    // held value, so the next save tries again.
    if (SaveLong(Section(section), QLatin1String(value), number, HKEY_CURRENT_USER))
        Seen().insert(SeenKey(section, value), number);
}

void WriteFlag(const char* section, const char* value, bool flag)
{
    WriteNumber(section, value, flag ? 1 : 0);
}

void WriteText(const char* section, const char* value, const QString& text)
{
    if (Unchanged(section, value, text))
        return;
    if (SaveString(Section(section), QLatin1String(value), text, HKEY_CURRENT_USER))
        Seen().insert(SeenKey(section, value), text);
}

QString DataHome()
{
    // $XDG_DATA_HOME, as the special folder of application data.
    return sys::SpecialFolderPath(sys::CSIDL_APPDATA, true);
}

} // namespace

// ---------------------------------------------------------------- frmMain

void frmMain::LoadSettings()
{
    using namespace modAlsoInViewer;
    using namespace modKorvi;

    CfgDefaultEffect = ReadNumber("Show", "DefaultEffect", 2);
    CfgDefaultTitleFormat = ReadNumber("Show", "DefaultTitleFormat", 2);
    CfgStretchSmallPhotos = ReadFlag("Show", "StretchSmallPhotos", true);
    // The check box knows unchecked, checked and grey; anything else is the
    // default, checked.
    const int32_t welcomePage = ReadNumber("Main", "WelcomePage", 1);
    // The note keeps the raw number: a stored 7 shows as checked, and because 1 differs from 7 the
    // next SaveSettings writes the 1.
    chkShowAgain.SetValue(welcomePage >= 0 && welcomePage <= 2 ? welcomePage : 1);
    CfgBlackBackground = ReadFlag("Show", "BlackBG", true);
    Library().Settings().AutoHideShelves = ReadFlag("Library", "AutoHide", false);
    StartFolder = ReadText("Main", "LastFolder");
    CfgLibraryAlignment = ReadNumber("Library", "Alignment", 1);
    Library().Settings().DrawShadows = ReadFlag("Library", "DrawShadows", true);
    Library().Settings().AnimateAlbums = ReadFlag("Library", "AnimateAlbums", true);
    Library().Settings().AnimateOpenAlbum = ReadFlag("Library", "AnimateOpenAlbum", true);
    // This read also makes the note that LibraryMovedByAnother compares with later.
    CfgLibraryPath = ReadText("Main", "LibraryPath");
    CfgStatusMessages = ReadFlag("Show", "StatusMessages", true);
    // The registry holds the positive sense and memory the negative one, so the flag is inverted
    // here and again in SaveSettings. The default true thus becomes false in memory.
    Library().Settings().SettRegalDontAnimate = !ReadFlag("Library", "AnimateShelves", true);
    UseSimplePhotoList = ReadFlag("Edit", "SimplePhotoList", false);
    BarAnimations = ReadFlag("Main", "BarAnimations", true);
    ExtendedWelcomePage = ReadFlag("Main", "ExtendedWelcomePage", true);
    AnimateEditMode = ReadFlag("Main", "AnimateEditMode", true);
    CfgAnimateZoom = ReadFlag("Main", "AnimateZoom", true);
    CfgPageViewShadow = ReadFlag("Show", "PageViewShadow", true);
    CfgOSDOnlyInCorner = ReadFlag("Main", "OSDOnlyInCorner", false);

    InitBarAnimations();
    LoadRandomEffects();
}

void frmMain::SaveSettings()
{
    using namespace modAlsoInViewer;
    using namespace modKorvi;

    WriteNumber("Show", "DefaultEffect", CfgDefaultEffect);
    WriteNumber("Show", "DefaultTitleFormat", CfgDefaultTitleFormat);
    WriteFlag("Show", "StretchSmallPhotos", CfgStretchSmallPhotos);
    WriteFlag("Show", "BlackBG", CfgBlackBackground);
    WriteFlag("Show", "StatusMessages", CfgStatusMessages);
    WriteNumber("Main", "WelcomePage", chkShowAgain.Value());
    WriteFlag("Main", "ExtendedWelcomePage", ExtendedWelcomePage);
    // LastFolder is read into StartFolder but written from the shelf shown at the time of saving.
    WriteText("Main", "LastFolder", Library().ShelfFolder());
    WriteFlag("Library", "AutoHide", Library().Settings().AutoHideShelves);
    WriteFlag("Library", "DrawShadows", Library().Settings().DrawShadows);
    WriteFlag("Library", "AnimateAlbums", Library().Settings().AnimateAlbums);
    WriteFlag("Library", "AnimateOpenAlbum", Library().Settings().AnimateOpenAlbum);
    WriteNumber("Library", "Alignment", CfgLibraryAlignment);
    WriteFlag("Library", "AnimateShelves", !Library().Settings().SettRegalDontAnimate);
    WriteFlag("Edit", "SimplePhotoList", UseSimplePhotoList);
    WriteFlag("Main", "BarAnimations", BarAnimations);
    WriteFlag("Main", "AnimateEditMode", AnimateEditMode);
    WriteFlag("Main", "AnimateZoom", CfgAnimateZoom);
    WriteFlag("Show", "PageViewShadow", CfgPageViewShadow);
    WriteFlag("Main", "OSDOnlyInCorner", CfgOSDOnlyInCorner);
    modKorvi::SaveLibraryPath();
}

// Stores the path alone, so it can be kept without saving the other settings. The comparison with
// the note applies here too.
void modKorvi::SaveLibraryPath()
{
    WriteText("Main", "LibraryPath", CfgLibraryPath);
}

// Returns the new path if another editor moved the library, otherwise an empty string. The caller
// has to put the result into CfgLibraryPath itself. Say note and CfgLibraryPath are A and the
// registry holds B: B is returned and becomes the note. Were CfgLibraryPath left at A, a second
// call would return nothing and the next save would write A over B.
QString modKorvi::LibraryMovedByAnother()
{
    const auto seen = Seen().constFind(SeenKey("Main", "LibraryPath"));
    // Without a note there is nothing to compare with, so no move is reported before the path has
    // been read or written once.
    if (seen == Seen().cend())
        return QString();
    const QString stored = StoredText("Main", "LibraryPath");
    // A library this editor chose itself since is its own to keep.
    if (stored.isEmpty() || stored == seen->toString() || CfgLibraryPath != seen->toString())
        return QString();
    Seen().insert(SeenKey("Main", "LibraryPath"), stored);
    return stored;
}

void frmMain::RegisterFileExt()
{
    using modKorvi::AlbumFileClass;

    // A file type that another program owns is left alone.
    const QString owner = GetString(QStringLiteral(".kvb"), QString(), QString(), HKEY_CLASSES_ROOT);
    // Goes on when the type has no owner or is already this program's, so a repeated call renews
    // the paths below. With a foreign owner the desktop registration at the end is skipped as
    // well.
    if (!owner.isEmpty() && owner != AlbumFileClass)
        return;

    const QString program = modKorvi::AppPath + modKorvi::ExeFileName;
    SaveString(QStringLiteral(".kvb"), QString(), AlbumFileClass, HKEY_CLASSES_ROOT);
    SaveString(AlbumFileClass, QString(), QStringLiteral("Album (Tesmo Korvi)"), HKEY_CLASSES_ROOT);
    SaveString(AlbumFileClass + QStringLiteral("\\DefaultIcon"), QString(), program, HKEY_CLASSES_ROOT);
    // Program and file are each quoted, so that a path with spaces arrives as one argument.
    SaveString(AlbumFileClass + QStringLiteral("\\Shell\\Open\\Command"), QString(),
               QLatin1Char('"') + program + QStringLiteral("\" \"%1\""), HKEY_CLASSES_ROOT);
    // The default value of the Shell key names the verb that a double click runs.
    SaveString(AlbumFileClass + QStringLiteral("\\Shell"), QString(), QStringLiteral("Open"),
               HKEY_CLASSES_ROOT);

    // The same on the desktop: the MIME type and the program that opens it.
    modKorvi::RegisterDesktopFileType(modKorvi::AppPath);
}

// ---------------------------------------------------------------- desktop

namespace modKorvi {

// Empty when there is no data folder; otherwise the file lies in the folder that
// RegisterDesktopFileType creates, and the two paths have to stay in step.
QString MimePackageFile()
{
    const QString folder = DataHome();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/mime/packages/tesmo-korvi.xml");
}

QString DesktopEntryFile()
{
    const QString folder = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, true);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tesmo-korvi.desktop");
}

// Two layers of escaping, in the reverse order of reading: a desktop first undoes the string
// escapes and then the quoting. The path /a$b becomes "/a\$b" in the first pass and "/a\\$b" in
// the second; a single backslash ends up as four, and 50% as "50%%". With the passes swapped, the
// backslashes added for quoting would be lost on reading.
QString DesktopExecArgument(const QString& path)
{
    // Inside a quoted argument, '"', '`', '$' and '\' take a backslash; '%'
    // is a field code unless doubled.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The key's value is a string: its own escapes come on top.
    QString value;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else
            value += c;
    }
    return value;
}

// True only if both files were written. Whether update-mime-database could be started does not
// count.
bool RegisterDesktopFileType(const QString& programFolder)
{
    const QString dataHome = DataHome();
    if (dataHome.isEmpty())
        return false;

    // The package folder may not exist yet on a fresh account, so it is made before the file is
    // written into it.
    MakeFolderPath(dataHome + QStringLiteral("/mime/packages"));
    const QStringList mime = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
        QStringLiteral("  <mime-type type=\"%1\">").arg(AlbumMimeType),
        QStringLiteral("    <comment>Album (Tesmo Korvi)</comment>"),
        QStringLiteral("    <glob pattern=\"*.kvb\"/>"),
        QStringLiteral("  </mime-type>"),
        QStringLiteral("</mime-info>"),
    };
    // A failure here does not end the function; the desktop entry is still tried and the result
    // tells of both.
    const bool mimeWritten = sys::WriteTextLines(MimePackageFile(), mime, QStringLiteral("\n"));
    // Without the tool the package waits for the next update of the database.
    if (mimeWritten)
        shell::StartProgram(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});

    // QString::arg replaces only numbered markers, so %f stays for the desktop, which puts the
    // opened file there. With a single arg call, percent signs in the inserted path are not
    // scanned again. NoDisplay keeps the entry out of the menus while it still serves to open
    // albums.
    const QStringList entry = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Tesmo Korvi"),
        QStringLiteral("Comment=Fotoalben bearbeiten und zeigen"),
        QStringLiteral("Exec=%1 %f").arg(DesktopExecArgument(programFolder + ExeFileName)),
        QStringLiteral("MimeType=%1;").arg(AlbumMimeType),
        QStringLiteral("Terminal=false"),
        QStringLiteral("NoDisplay=true"),
    };
    const QString entryFile = DesktopEntryFile();
    // The empty path is tested first, so nothing is written when there is no folder for desktop
    // entries.
    const bool entryWritten =
        !entryFile.isEmpty() && sys::WriteTextLines(entryFile, entry, QStringLiteral("\n"));
    return mimeWritten && entryWritten;
}

} // namespace modKorvi
