// Opening and saving the album through the main window: files on disk, side
// files, messages, the new-album dialog and bad files.
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "editing/ThumbStripLayout.h"
#include "editing/frmNewAlbum.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"
#include "support/LocaleScope.h"
#include "support/QuietEditor.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the main window and its album document against real files in a shelf folder, then checks
// the window, the album and the bytes on disk. The editor, the configured library path, the
// scripted dialog user and the message handler are shared by the whole process, so the fixture
// unloads and sets them around each test. A test usually fills the album with MakeAlbum or writes
// raw bytes with WriteBytes, goes through Open or SaveAlbum, and compares the results with
// ReadBytes and the recorded message texts. Form() must come after SetUp's unloading, because it
// starts a new editor when none is loaded.
class AlbumOpenSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An editor left by an earlier test goes first. The library path is then set before the
        // first Form() call below, so the new editor already starts with this shelf.
        testsupport::UnloadEditor();
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        modKorvi::CfgLibraryPath = shelf_;
        Form().Library().SetShelfFolder(shelf_);
        // The design list as start-up fills it.
        Form().lstDesign.Clear();
        // The empty entry at position 0 makes the positions match the item data given below: the
        // list shows "Standard" with data 1 for the design named "Default", and "Holz" with data 2
        // for "Holz".
        Form().CoverDesignNames = {QString(), QStringLiteral("Default"), QStringLiteral("Holz")};
        Form().lstDesign.AddItem(QStringLiteral("Standard"));
        Form().lstDesign.SetItemData(Form().lstDesign.NewIndex(), 1);
        Form().lstDesign.AddItem(QStringLiteral("Holz"));
        Form().lstDesign.SetItemData(Form().lstDesign.NewIndex(), 2);
    }
    void TearDown() override
    {
        // ScriptedUser is static and would otherwise answer the new-album dialog of the next test.
        // Some tests fetch the dialog themselves, so it is unloaded here as well.
        frmNewAlbum::ScriptedUser = nullptr;
        forms::Unload<frmNewAlbum>();
        testsupport::UnloadEditor();
    }

    // The main window, loaded as after an earlier first start.
    static testsupport::EditorFace Form()
    {
        // Looks for the editor on each call instead of keeping it, so a test gets the one that is
        // loaded now, and the first call after SetUp's unloading starts it.
        return testsupport::EditorLoaded() ? testsupport::Editor() : shelltest::StartEditorQuietly();
    }
    // Index 0 is a placeholder and photos count from 1: an empty album has size 1, and the three
    // photos of MakeAlbum give size 4.
    static const auto& Photos() { return shelltest::EditorAlbum().Photos(); }

    QString Path(const QString& name) const { return shelf_ + u'/' + name; }

    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        // A failing ASSERT leaves only this helper, not the test that called it. Opening for
        // writing cuts an existing file to nothing first, so the file afterwards holds just these
        // bytes; it is closed as f goes out of scope.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadBytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a comparison with content that is not
        // empty also proves that the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens with every message box answered OK; the recorded texts in `texts`.
    bool Open(const QString& path, QStringList* texts = nullptr, int answers = 0)
    {
        forms::ScriptedDialogs dialogs;
        // `answers` is the number of OK replies queued in advance, not the number of messages
        // expected. Callers check the recorded texts for that.
        for (int i = 0; i < answers; ++i)
            dialogs.Answer(forms::vbOK);
        // The handler is in force until this function returns, so messages raised by a later save
        // need a scope of their own in the test.
        forms::ScopedDialogHandler scope(dialogs);
        const bool ok = Form().OpenAlbum(path, false);
        if (texts) {
            // The texts are appended to the caller's list, not put in place of what it held.
            for (const auto& call : dialogs.Calls())
                *texts << call.text;
        }
        return ok;
    }

    // A small album with the values worth a round trip.
    void MakeAlbum()
    {
        // Fills the album that is loaded now and appends to its photos. A caller that runs this
        // twice has to clear the photos first, or the second run leaves six.
        const testsupport::EditorFace f = Form();
        f.Album.Album_Header_Caption = QStringLiteral("Wanderung über die Alpen");
        f.Album.Album_Header_Comment = QStringLiteral("Sommer|2004");
        f.Album.Album_CoverName = QStringLiteral("Holz");
        f.Album.Album_DefPath = QStringLiteral("<AlbumPhotosPath>");
        f.Album.Album_Header_Animation = 7;
        f.Album.Album_PhotosPerSinglePage = 2;
        for (int i = 1; i <= 3; ++i) {
            auto p = std::make_shared<CPhoto>();
            p->SetFileName(QStringLiteral("<AlbumPhotosPath>/bild%1.jpg").arg(i));
            p->Caption = QStringLiteral("Gipfel Nr. %1").arg(i);
            p->ThumbNailIndex = i;
            shelltest::EditorAlbum().AppendPhoto(p);
        }
        // The two fractions are written differently: CutArc follows the locale's decimal sign,
        // AutoShowNext keeps the point. Both values have a fraction so that the difference shows
        // in the file.
        Photos()[1]->CutArc = 12.5f;
        Photos()[1]->AutoShowNext = 2.5;
        Photos()[2]->Gradation->ChangeBrightness(15);
        Photos()[3]->SoundFile = QStringLiteral("/musik/lied.mp3");
        // The strip holds the three cells: one row, as the editor sizes it.
        f.PhotoList().picThumbnails.Resize(900, 90);
        // Marks the strip as unsaved, so that SaveAlbum writes the .ktb file beside the album and
        // then clears the mark.
        f.Album.Album_ThumbNailsChanged = true;
    }

    QString shelf_;
};

using testsupport::LocaleScope;

} // namespace

TEST_F(AlbumOpenSave, SavedOpenedAndSavedAgainIsTheSameByteForByte)
{
    // Runs once with the point and once with the comma as decimal sign. The comma run proves that
    // "12,5" is also read back as the number it was written from.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        LocaleScope scope(locale);
        // The first pass leaves its photos in the same editor, and MakeAlbum appends. Without this
        // the second pass would save six photos and the size check below would fail.
        shelltest::EditorAlbum().ClearPhotos();
        MakeAlbum();
        const QString first = Path(QStringLiteral("Alpen.kvb"));
        const QString second = Path(QStringLiteral("Alpen2.kvb"));
        ASSERT_TRUE(Form().Album.SaveAlbum(first, false));
        EXPECT_FALSE(Form().Album.Album_ThumbNailsChanged);
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Alpen.ktb"))));
        const QByteArray written = ReadBytes(first);
        const bool german = locale.language() == QLocale::German;
        EXPECT_TRUE(written.contains(german ? "  CutArc=12,5\r\n" : "  CutArc=12.5\r\n"));
        EXPECT_TRUE(written.contains("  AutoShowNext=2.5\r\n"));
        // In memory the path has a forward slash; in the file it stands with a backslash.
        EXPECT_TRUE(written.contains("  FileName=<AlbumPhotosPath>\\bild1.jpg\r\n"));

        ASSERT_TRUE(Open(first));
        EXPECT_EQ(Form().Album.Album_CoverName, QStringLiteral("Holz"));
        EXPECT_EQ(Photos().size(), 4u);
        EXPECT_EQ(Photos()[3]->ThumbNailIndex, 3); // the strip loaded
        EXPECT_FALSE(Form().Album.Album_Changed);
        // Saving under a second name and comparing bytes catches a written value that was lost or
        // changed on opening, and shows that the file's content does not depend on its own name.
        ASSERT_TRUE(Form().Album.SaveAlbum(second, false));
        EXPECT_EQ(ReadBytes(second), written);
    }
}

TEST_F(AlbumOpenSave, AnotherAlbumsPhotoListStartsAtItsFirstPhotos)
{
    MakeAlbum();
    const QString first = Path(QStringLiteral("Erstes.kvb"));
    ASSERT_TRUE(Form().Album.SaveAlbum(first, false));
    ASSERT_TRUE(Open(first));
    // The user scrolled down the first album's list.
    Form().PhotoList().PhotosScroll.SetMax(500);
    // The maximum is raised first so that 320 lies within the range. The value has to differ from
    // 0, or the check at the end would prove nothing.
    Form().PhotoList().PhotosScroll.SetValue(320);
    // The same content under a second name counts as another album: the position 320 must not be
    // carried over to it.
    ASSERT_TRUE(Form().Album.SaveAlbum(Path(QStringLiteral("Zweites.kvb")), false));
    ASSERT_TRUE(Open(Path(QStringLiteral("Zweites.kvb"))));
    EXPECT_EQ(Form().PhotoList().PhotosScroll.Value(), 0);
}

TEST_F(AlbumOpenSave, WindowsFileWithUmlautsAndBackslashes)
{
    const QString path = Path(QStringLiteral("Alt.kvb"));
    // One byte per letter, as in the Windows code page 1252: \xfc is ü, \xdf is ß, \xc4 is Ä and
    // \xd6 is Ö. The literals are split after \xdf because a hex escape takes in all hex digits
    // that follow, and the "e" of "Grüße" and "Straße" is one.
    WriteBytes(path, QByteArray("<Header>\r\n Version=3.0\r\n Caption=Gr\xfc\xdf"
                                "e aus M\xfcnchen\r\n Comment=\xc4rger|\xd6l\r\n Cover=DEFAULT\r\n"
                                "</Header>\r\n<Photos>\r\n <Photo>\r\n  Caption=Stra\xdf"
                                "e\r\n  FileName=<AlbumPhotosPath>\\Stra\xdf"
                                "e.jpg\r\n  CutArc=1\r\n </Photo>\r\n</Photos>\r\n"));
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Form().Album.Album_Header_Caption, QStringLiteral("Grüße aus München"));
    EXPECT_EQ(Form().Album.Album_Header_Comment, QStringLiteral("Ärger|Öl"));
    EXPECT_EQ(Form().Album.Album_CoverName, QStringLiteral("DEFAULT")); // matched, letters kept
    ASSERT_EQ(Photos().size(), 2u);
    EXPECT_EQ(Photos()[1]->Caption, QStringLiteral("Straße"));
    EXPECT_EQ(Photos()[1]->FileName(), QStringLiteral("<AlbumPhotosPath>/Straße.jpg"));
    EXPECT_TRUE(Photos()[1]->InPhotoFld());
    // The placeholder stands for the photos folder named after the album file, so Alt.kvb gives
    // Alt_Photos on the same shelf.
    EXPECT_EQ(Form().Album.CompletePath(Photos()[1]->FileName()),
              Path(QStringLiteral("Alt_Photos/Straße.jpg")));
}

TEST_F(AlbumOpenSave, CoverNotInTheDesignListBecomesDefault)
{
    const QString path = Path(QStringLiteral("C.kvb"));
    WriteBytes(path, "<Header>\r\n Cover=Gibtsnicht\r\n</Header>\r\n");
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Form().Album.Album_CoverName, QStringLiteral("Default"));
    // The name falls back to "Default", but no entry of the list is selected.
    EXPECT_EQ(Form().lstDesign.ListIndex(), -1);
    // Blanks around the name and the case of its letters do not count when the design is looked
    // up: " holz " selects "Holz".
    WriteBytes(path, "<Header>\r\n Cover= holz \r\n</Header>\r\n");
    ASSERT_TRUE(Open(path));
    // Stops the test here if nothing is selected, so that the next line does not ask the list for
    // entry -1.
    ASSERT_GE(Form().lstDesign.ListIndex(), 0);
    EXPECT_EQ(Form().lstDesign.List(Form().lstDesign.ListIndex()), QStringLiteral("Holz"));
}

TEST_F(AlbumOpenSave, ThumbnailStrip)
{
    const QString path = Path(QStringLiteral("T.kvb"));
    // A row of the strip is 900 pixels wide and a cell 90, which makes ten cells a row. Cell 3
    // lies in the first row and cell 12 in the second, so the two photos need strips of different
    // height.
    WriteBytes(path, "<Photos>\r\n<Photo>\r\nThumbNailIndex=3\r\n</Photo>\r\n<Photo>\r\nThumbNailIndex=12\r\n"
                     "</Photo>\r\n</Photos>\r\n");
    // Without a strip file the items lose their cells.
    ASSERT_TRUE(Open(path));
    // Index 0 means that the photo has no cell. The 3 from the file must not survive when there is
    // no picture behind it.
    EXPECT_EQ(Photos()[1]->ThumbNailIndex, 0);
    EXPECT_EQ(Photos()[2]->ThumbNailIndex, 0);

    // Two rows of 90 pixels hold the cells 1 to 20, enough for cell 12.
    QImage strip(900, 180, QImage::Format_RGB32);
    strip.fill(Qt::red);
    ASSERT_TRUE(gdi::SaveAsBmp(strip, Path(QStringLiteral("T.ktb"))));
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Photos()[2]->ThumbNailIndex, 12);
    EXPECT_EQ(Form().PhotoList().picThumbnails.Surface().size(), QSize(900, 180));
    // The point lies in the tenth column (850 / 90 = 9, counted from 0) and the second row (170 /
    // 90 = 1), close to the strip's far corner. It shows that the end of the picture arrived too,
    // not just its size.
    Form().PhotoList().picThumbnails.Read(850, 170);
    EXPECT_EQ(Form().PhotoList().picThumbnails.Surface().pixel(850, 170), QColor(Qt::red).rgb());

    // A strip shorter than the cells its items name: those items get new
    // thumbnails, the others keep theirs.
    QImage oneRow(900, 90, QImage::Format_RGB32);
    oneRow.fill(Qt::blue);
    ASSERT_TRUE(gdi::SaveAsBmp(oneRow, Path(QStringLiteral("T.ktb"))));
    ASSERT_TRUE(Open(path));
    // One row covers the cells 1 to 10, so cell 3 is kept and cell 12 falls back to 0.
    EXPECT_EQ(Photos()[1]->ThumbNailIndex, 3);
    EXPECT_EQ(Photos()[2]->ThumbNailIndex, 0);

    // A file naming a cell far beyond any strip does not make a huge one.
    WriteBytes(path, "<Photos>\r\n<Photo>\r\nThumbNailIndex=2000000000\r\n</Photo>\r\n</Photos>\r\n");
    // The number still fits into 32 bits, but at ten cells a row it would ask for 200 million rows
    // of 90 pixels. The index is dropped and the strip stays at the one row that its file has.
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Photos()[1]->ThumbNailIndex, 0);
    EXPECT_EQ(Form().PhotoList().picThumbnails.Surface().size(), QSize(900, 90));
}

TEST_F(AlbumOpenSave, StripFilesOfEveryKindPutEachCellInItsPlaceAndAreHeldOnce)
{
    // 30 cells of 3 rows, each of its own colour; a strip as the editor
    // writes it and one written as a PNG by another program.
    const QString path = Path(QStringLiteral("Z.kvb"));
    QByteArray album = "<Photos>\r\n";
    for (int cell = 1; cell <= 30; ++cell)
        album += "<Photo>\r\nThumbNailIndex=" + QByteArray::number(cell) + "\r\n</Photo>\r\n";
    WriteBytes(path, album + "</Photos>\r\n");
    // Red alone tells the cells apart: it grows by 8 per cell, from 8 to 240 for cell 30, and so
    // stays below 256. Green falls from 247 to 15 and does not go below 0; blue is wrapped by the
    // remainder.
    const auto colorOf = [](int cell) { return qRgb(8 * cell, 255 - 8 * cell, (37 * cell) % 256); };
    QImage strip(900, 270, QImage::Format_RGB32);
    for (int cell = 1; cell <= 30; ++cell) {
        int32_t x = 0, y = 0;
        // CellPos returns the cell's upper left corner through x and y. The strip is painted and
        // later checked with the same function, so this test is about the files and not about the
        // layout itself.
        modThumbnails::CellPos(cell, x, y);
        for (int dy = 0; dy < 90; ++dy)
            for (int dx = 0; dx < 90; ++dx)
                strip.setPixel(x + dx, y + dy, colorOf(cell));
    }
    // Both writers use the name Z.ktb, so the kind of picture has to be found from the content.
    // QImage is told "PNG" outright, since it cannot derive a format from that suffix.
    const std::function<bool(const QString&)> writers[] = {
        [&](const QString& file) { return gdi::SaveAsBmp(strip, file); },
        [&](const QString& file) { return strip.save(file, "PNG"); },
    };
    for (const auto& write : writers) {
        ASSERT_TRUE(write(Path(QStringLiteral("Z.ktb"))));
        ASSERT_TRUE(Open(path));
        const QImage& shown = Form().PhotoList().picThumbnails.Surface();
        ASSERT_EQ(shown.size(), QSize(900, 270));
        for (int cell = 1; cell <= 30; ++cell) {
            EXPECT_EQ(Photos()[size_t(cell)]->ThumbNailIndex, cell);
            int32_t x = 0, y = 0;
            modThumbnails::CellPos(cell, x, y);
            Form().PhotoList().picThumbnails.Read(x, y);
            // Two opposite corners are enough: a picture shifted by one pixel, or with its rows
            // upside down, would show a neighbour's colour in one of them. The upper byte is set
            // before comparing, because qRgb gives opaque colours and the alpha byte of the
            // surface is not what is tested.
            for (const QPoint corner : {QPoint(x, y), QPoint(x + 89, y + 89)})
                EXPECT_EQ(shown.pixel(corner) | 0xFF000000u, colorOf(cell)) << "cell " << cell;
        }
    }
}

TEST_F(AlbumOpenSave, SideFileNamesAndPhotosFolder)
{
    // These are text rules, and none of the paths has to exist. The ending .kvb, in small or
    // capital letters, is replaced by that of the side file; another ending is kept, so
    // "Urlaub.txt" gives "Urlaub.txt.ktb". Blanks around the name are dropped. A photos folder is
    // named only when the path ends in .kvb with a name before it, and "a.kv" and ".kvb" alone
    // yield three empty results.
    struct Case {
        const char* album;
        const char* strip;
        const char* settings;
        const char* photos;
    } cases[] = {
        {"C:\\Alben\\Urlaub.kvb", "C:\\Alben\\Urlaub.ktb", "C:\\Alben\\Urlaub.kps",
         "C:\\Alben\\Urlaub_Photos"},
        {"C:\\Alben\\Urlaub", "C:\\Alben\\Urlaub.ktb", "C:\\Alben\\Urlaub.kps", ""},
        {"C:\\Alben\\Urlaub.KVB", "C:\\Alben\\Urlaub.ktb", "C:\\Alben\\Urlaub.kps",
         "C:\\Alben\\Urlaub_Photos"},
        {"  /alben/Urlaub.kvb  ", "/alben/Urlaub.ktb", "/alben/Urlaub.kps", "/alben/Urlaub_Photos"},
        {"C:\\Alben\\Urlaub.txt", "C:\\Alben\\Urlaub.txt.ktb", "C:\\Alben\\Urlaub.txt.kps", ""},
        {"a.kv", "", "", ""},
        {".kvb", "", "", ""},
        {"/alben/.kvb", "/alben/.ktb", "/alben/.kps", ""}, // no album name: no photos folder
    };
    for (const Case& c : cases) {
        const QString album = QString::fromUtf8(c.album);
        EXPECT_EQ(Form().Album.GetThumbStripFile(album), QString::fromUtf8(c.strip)) << c.album;
        EXPECT_EQ(Form().Album.GetViewSettingsFile(album), QString::fromUtf8(c.settings)) << c.album;
        EXPECT_EQ(Form().Album.GetAlbumPhotosPath(album), QString::fromUtf8(c.photos)) << c.album;
    }
}

TEST_F(AlbumOpenSave, ViewSettings)
{
    const QString album = Path(QStringLiteral("V.kvb"));
    WriteBytes(album, "<Header>\r\n</Header>\r\n");
    // The key is found in any case and with blanks around the line, the later of two lines counts,
    // and the unknown key x is passed over.
    WriteBytes(Path(QStringLiteral("V.kps")), "PresentationMode=3\r\n  presentationmode=2  \r\nx=1\r\n");
    // Starts from a mode that is not in the file, so the 2 checked below must have been read.
    Form().Album.Album_ShowMode = 1;
    ASSERT_TRUE(Open(album));
    EXPECT_EQ(Form().Album.Album_ShowMode, 2);
    // Unchanged: nothing is written.
    QFile::remove(Path(QStringLiteral("V.kps")));
    // The mode is still the 2 read at opening. The file was just removed, so a save that wrote
    // something would bring it back.
    Form().Album.SaveViewSettings(album);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("V.kps"))));
    Form().Album.Album_ShowMode = 3;
    Form().Album.SaveViewSettings(album);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("V.kps"))), QByteArray("PresentationMode=3\r\n"));

    // Without a usable line the previous album's mode stays; so it does
    // for a mode that does not exist.
    WriteBytes(Path(QStringLiteral("V.kps")), "PresentationMode=9\r\nirgendwas\r\n");
    // Set to 3, while the file names mode 9: if the value from the file were taken, or the mode
    // reset, the check after opening would tell.
    Form().Album.Album_ShowMode = 3;
    ASSERT_TRUE(Open(album));
    EXPECT_EQ(Form().Album.Album_ShowMode, 3);
    Form().Album.SaveViewSettings(album); // nothing read: written at the first closing
    // The file is written anew as a whole, so the line with mode 9 and the unusable line are both
    // gone.
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("V.kps"))), QByteArray("PresentationMode=3\r\n"));
}

TEST_F(AlbumOpenSave, CaptionAndDisplayName)
{
    // The caption takes the file name without folder and ending. The display name is equally short
    // for an album inside the library, at whatever depth these cases show, and the full path
    // otherwise. A slash at the end of the library path makes no difference, and "Alben2" shows
    // that the comparison must stop at a folder boundary rather than match the beginning of the
    // text.
    struct Case {
        const char* library;
        const char* album;
        const char* caption;
        const char* display;
    } cases[] = {
        {"/home/u/Alben", "/home/u/Alben/Urlaub.kvb", "Urlaub - Tesmo Korvi", "Urlaub"},
        {"/home/u/Alben/", "/home/u/Alben/Regal/Urlaub.kvb", "Urlaub - Tesmo Korvi", "Urlaub"},
        // Another case names another folder: the album lies outside the library.
        {"/home/u/alben/", "/home/u/Alben/Regal/Urlaub.kvb", "Urlaub - Tesmo Korvi",
         "/home/u/Alben/Regal/Urlaub.kvb"},
        {"/home/u/Alben", "/home/u/Alben2/Urlaub.kvb", "Urlaub - Tesmo Korvi", "/home/u/Alben2/Urlaub.kvb"},
        // A backslash is part of the album's name.
        {"/home/u/Alben", "/home/u/Alben/Schräg\\strich.kvb", "Schräg\\strich - Tesmo Korvi",
         "Schräg\\strich"},
        {"/home/u/Alben", "/home/u/Alben/Urlaub.kvb", "Urlaub - Tesmo Korvi", "Urlaub"},
        {"/home/u/Alben", "/home/u/Fremd/Urlaub.kvb", "Urlaub - Tesmo Korvi", "/home/u/Fremd/Urlaub.kvb"},
    };
    for (const Case& c : cases) {
        // Overwrites the global library path for each case; SetUp sets it again for the next test.
        modKorvi::CfgLibraryPath = QString::fromUtf8(c.library);
        Form().Album.Album_FileName = QString::fromUtf8(c.album);
        Form().SetAlbumCaption();
        EXPECT_EQ(Form().Caption(), QString::fromUtf8(c.caption)) << c.album;
        EXPECT_EQ(Form().AlbumDisplayName, QString::fromUtf8(c.display)) << c.album;
    }
}

TEST_F(AlbumOpenSave, FailedOpeningsSayWhyAndLeaveAnEmptyAlbum)
{
    // Gives the first failing opening something to clear: four entries and a caption. For the
    // later cases the album is already empty and has to stay so.
    MakeAlbum();
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {Path(QStringLiteral("Fehlt.kvb")),
         "Das gewählte Album wurde nicht gefunden: \r\n   " + Path("Fehlt.kvb")},
        {Path(QStringLiteral("Weg/A.kvb")),
         "Der Ordner, in dem das gewählte Album gespeichert ist, wurde nicht gefunden: \r\n   " +
             Path("Weg/A.kvb")},
        {shelf_, "Bei Öffnen des Albums\r\n   " + shelf_ + "\r\ntrat ein Fehler auf:\r\n   "},
    };
    for (const Case& c : cases) {
        QStringList texts;
        EXPECT_FALSE(Open(c.path, &texts, 1));
        ASSERT_EQ(texts.size(), 1);
        // Compares only the beginning, because the message for the folder goes on with the
        // system's description.
        EXPECT_TRUE(texts[0].startsWith(c.message)) << texts[0].toStdString();
        // Only the placeholder at index 0 is left.
        EXPECT_EQ(Photos().size(), 1u);
        EXPECT_EQ(Form().Album.Album_FileName, QString());
        EXPECT_EQ(Form().Album.Album_Header_Caption, QString());
    }
}

TEST_F(AlbumOpenSave, BadFilesOpenWithoutHarm)
{
    QByteArray garbage;
    // The factor 7919 is odd, so each run of 256 bytes holds all 256 byte values once. The bytes
    // are the same in each run of the test, which keeps a failure repeatable.
    for (int i = 0; i < 20000; ++i)
        garbage.append(char((i * 7919) % 256));
    // Three megabytes without a line end, to make a single line far longer than a real album has.
    QByteArray endless(3 * 1024 * 1024, 'x');
    QByteArray picture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\r\n");
    picture += garbage;
    // What is no album at all is refused with a message; the rest opens.
    const struct {
        const char* what;
        // For the nulls case the length is given because the content begins with a null: 12 bytes
        // are three nulls, the eight letters of "<Header>" and one more null.
        QByteArray bytes;
        // What Open should return. The accepted cases are the empty file and those that begin with
        // <Header> or <Photos>; in the refused ones something else comes first.
        bool album;
    } cases[] = {
        {"random bytes", garbage, false},
        {"an empty file", QByteArray(), true},
        {"a picture", picture, false},
        {"an endless caption", QByteArray("<Header>\r\n Caption=") + endless, true},
        {"endless items",
         QByteArray("<Photos>\r\n<Photo>\r\n Caption=") + endless + "\r\n<Photo>\r\n<Photo>\r\n", true},
        {"nulls around the header", QByteArray("\0\0\0<Header>\0\r\n", 12), false},
        {"random bytes after the header", QByteArray("<Header>\r\n") + garbage, true},
        {"a header twice",
         QByteArray("<Header>\r\nCaption=a\r\nCaption=b\r\n</Header>\r\n<Header>\r\nComment=c"), true},
    };
    const QString path = Path(QStringLiteral("Schrott.kvb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        QStringList texts;
        // One OK is queued for each case, also for files that should open without a message. There
        // the texts must stay empty, which is checked below.
        EXPECT_EQ(Open(path, &texts, 1), c.album);
        EXPECT_GE(Photos().size(), 1u);
        if (c.album) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(texts, QStringList{QStringLiteral("Die Datei\r\n   ") + path +
                                     QStringLiteral("\r\nist kein Album von Tesmo Korvi und kann daher nicht "
                                                    "geöffnet werden.")});
        // Nothing opened, the file stays as it was, and the next album of
        // the table opens.
        EXPECT_EQ(Form().Album.Album_FileName, QString());
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // The last case of the table is still open here, so its order matters. Of two captions in a
    // header the later one counts, and the second header adds its comment without clearing the
    // caption, although it has neither a line end nor a closing tag.
    EXPECT_EQ(Form().Album.Album_Header_Caption, QStringLiteral("b"));
    EXPECT_EQ(Form().Album.Album_Header_Comment, QStringLiteral("c"));
}

TEST_F(AlbumOpenSave, FailedSaveReportsAndKeepsTheOldFile)
{
    MakeAlbum();
    const QString path = Path(QStringLiteral("Alt.kvb"));
    ASSERT_TRUE(Form().Album.SaveAlbum(path, false));
    const QByteArray old = ReadBytes(path);
    // Set by hand so that the check after the failed save can tell that the mark was left alone.
    Form().Album.Album_Changed = true;
    for (int i = 0; i < 200; ++i)
        shelltest::EditorAlbum().AppendPhoto(Photos()[1]->Duplicate());

    // A file-size limit below the new file's size: the write comes out short.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards. The 200 added photos need far more than the 100 bytes allowed beyond the old
    // size.
    small.rlim_cur = rlim_t(old.size() + 100);
    setrlimit(RLIMIT_FSIZE, &small);
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    bool saved_ok = true;
    {
        forms::ScopedDialogHandler scope(dialogs);
        // An empty path saves under the album's current name, which is why the message below names
        // `path`.
        saved_ok = Form().Album.SaveAlbum(QString(), false);
    }
    // The limit is lifted before the first check. A failing ASSERT leaves the function at once and
    // would otherwise hand the small limit on to the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(saved_ok);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].text.startsWith("Beim Speichern des Albums\r\n   nach " + path +
                                                   "\r\ntrat ein Fehler auf:\r\n   "));
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(Form().Album.Album_Changed);
    // The partly written new content must not stay behind on the shelf under a temporary name
    // either.
    EXPECT_EQ(QDir(shelf_).entryList({"*tmp*"}, QDir::Files), QStringList());

    // A folder that is not there.
    forms::ScriptedDialogs again;
    again.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(again);
    // A missing folder has a message of its own, without a system description, and so the text is
    // compared in full.
    EXPECT_FALSE(Form().Album.SaveAlbum(Path(QStringLiteral("Weg/A.kvb")), false));
    ASSERT_EQ(again.Calls().size(), 1u);
    EXPECT_EQ(again.Calls()[0].text,
              "Der Ordner, in dem das Album gespeichert werden sollte, wurde nicht gefunden: \r\n   " +
                  Path(QStringLiteral("Weg/A.kvb")));
}

// "Speichern" is done only once the album file has its place on the disk: a
// disk that fails as the shelf's entries are flushed, after the new file
// took the old one's name, makes the save fail with the system's reason, and
// the album stays changed, to be saved again.
TEST_F(AlbumOpenSave, ASaveWhoseShelfCannotBeFlushedIsNotDone)
{
    MakeAlbum();
    const QString path = Path(QStringLiteral("Alpen.kvb"));
    ASSERT_TRUE(Form().Album.SaveAlbum(path, false));
    Photos()[1]->Caption = QStringLiteral("Am Gipfelkreuz");
    Form().Album.Album_Changed = true;
    // Clears the fault also when an ASSERT leaves the test early. The hook is global and would
    // make saves in later tests fail.
    struct Reset {
        ~Reset() { sys::detail::FolderFlushFaultForTesting = nullptr; }
    } reset;
    const QString shelf = shelf_;
    // The hook is given the folder being flushed and returns an error number, or 0 for no fault.
    // cleanPath drops a slash at the end, so both spellings of the shelf match. The lambda holds
    // its own copy of the path and does not depend on the fixture.
    sys::detail::FolderFlushFaultForTesting = [shelf](const QString& folder) {
        return QDir::cleanPath(folder) == shelf ? EIO : 0;
    };
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        // Goes through the click on the edit bar, so it also covers the way from the button to
        // SaveAlbum and its message.
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, "Beim Speichern des Albums\r\n   nach " + path +
                                               "\r\ntrat ein Fehler auf:\r\n   " + sys::ErrorText(EIO));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
    }
    EXPECT_TRUE(Form().Album.Album_Changed);

    // The disk well again, the next "Speichern" saves.
    sys::detail::FolderFlushFaultForTesting = nullptr;
    forms::ScriptedDialogs dialogs;
    // A reply is queued although no message is expected; the check below makes sure that it was
    // not needed.
    dialogs.Answer(forms::vbYes);
    forms::ScopedDialogHandler scope(dialogs);
    Form().AlbEditBar_ItmClick(0, QStringLiteral("save"));
    // The text behind << is evaluated only when the check fails, so Calls()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Calls()[0].text.toStdString();
    EXPECT_FALSE(Form().Album.Album_Changed);
    EXPECT_TRUE(ReadBytes(path).contains("Caption=Am Gipfelkreuz"));
}

TEST_F(AlbumOpenSave, AnotherUsersAlbumInTheSharedLibrarySaysAtOpeningThatItCannotBeSaved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to act as another user";
    // A shared library open to every user, with the sticky bit, as the
    // first user made it; one album its maker's, one the other user's.
    // Outside the test's own temporary folder, which only its user may enter.
    QTemporaryDir system(QStringLiteral("/tmp/korvi-shared-XXXXXX"));
    ASSERT_TRUE(system.isValid());
    // QTemporaryDir creates its folder for the owner alone. The other user must be able to pass
    // through it to reach the library inside.
    ASSERT_EQ(::chmod(QFile::encodeName(system.path()).constData(), 0755), 0);
    const QString shared = system.path() + QStringLiteral("/Meine Alben");
    ASSERT_TRUE(QDir().mkdir(shared));
    // Set with chmod because the mode given by mkdir is cut by the umask. With the sticky bit, all
    // users may create files here, but a file can be renamed or removed only by its owner, the
    // folder's owner or the superuser.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    // No account with this number is needed: chown and seteuid take the bare number. It just has
    // to differ from 0, the user who makes the folder and both albums.
    const uid_t other = 65534;
    MakeAlbum();
    const QString makers = shared + QStringLiteral("/Reise.kvb");
    const QString own = shared + QStringLiteral("/Eigenes.kvb");
    ASSERT_TRUE(Form().Album.SaveAlbum(makers, false));
    ASSERT_TRUE(Form().Album.SaveAlbum(own, false));
    // Readable for all and writable for the owner, whatever the umask was. So the other user can
    // open both albums, and the owner set below makes the difference between them.
    for (const QString& file : QDir(shared).entryList(QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(shared + u'/' + file).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), other, other), 0);

    const QString cannot = QStringLiteral("Sie können dieses Album ansehen und vorführen, Änderungen daran aber "
                                          "nicht speichern");
    const struct {
        QString path;
        bool told;
    } cases[] = {{makers, true}, {own, false}};
    for (const auto& c : cases) {
        QStringList texts;
        {
            // The other user, as far as the rights of files go.
            ASSERT_EQ(::setegid(other), 0);
            // The group was changed first, since that needs the superuser's rights, which are gone
            // after this line. On the way back the user comes first for the same reason. Only the
            // effective ids change, so the process can return to 0.
            ASSERT_EQ(::seteuid(other), 0);
            // The result is kept and checked once the ids are back, so that a failed opening
            // cannot leave the remaining tests running as the other user.
            const bool opened = Open(c.path, &texts, 3);
            ASSERT_EQ(::seteuid(0), 0);
            ASSERT_EQ(::setegid(0), 0);
            ASSERT_TRUE(opened) << c.path.toStdString();
        }
        // Other messages may come at opening, hence the three replies above and the search through
        // all texts for the one that matters.
        const bool told = std::any_of(texts.begin(), texts.end(),
                                      [&](const QString& text) { return text.startsWith(cannot); });
        EXPECT_EQ(told, c.told) << c.path.toStdString() << ": " << texts.join(" | ").toStdString();
    }
}

TEST_F(AlbumOpenSave, NewerVersionAsksBeforeSavingInPlace)
{
    const QString path = Path(QStringLiteral("Neu.kvb"));
    // Version 3.5 is above the 3.0 that saving writes, and the word after the number must not stop
    // it from being recognised.
    const QByteArray bytes("<Header>\r\n Version=3.5 beta\r\n Caption=x\r\n</Header>\r\n");
    WriteBytes(path, bytes);
    ASSERT_TRUE(Open(path));
    forms::ScriptedDialogs dialogs;
    // The replies are used in this order: No stops the first save and leaves the file as it was,
    // Yes lets the second one through.
    dialogs.Answer(forms::vbNo).Answer(forms::vbYes);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().Album.SaveAlbum(QString(), false));
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(Form().Album.SaveAlbum(QString(), false));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(dialogs.Calls()[0].text.endsWith("\r\n\r\nMöchten Sie das Album wirklich speichern?"));
    EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNo);
    // The save in place replaces the version: the file now says 3.0 instead of 3.5 beta, which is
    // the reason to ask first.
    EXPECT_TRUE(ReadBytes(path).startsWith("<Header>\r\n Version=3.0\r\n"));
    // Saving elsewhere does not ask.
    EXPECT_TRUE(Form().Album.SaveAlbum(Path(QStringLiteral("Kopie.kvb")), false));
}

TEST_F(AlbumOpenSave, ViewerSaveAddsTheViewerKeys)
{
    MakeAlbum();
    modAlsoInViewer::RandomEffectCount = 2;
    // The list is global and may hold values from elsewhere. Its entries count from 1, so a count
    // of 2 means the entries 1 and 2, written as "3 17"; entry 0 is not part of the output.
    modAlsoInViewer::RandomEffectList.fill(0);
    modAlsoInViewer::RandomEffectList[1] = 3;
    modAlsoInViewer::RandomEffectList[2] = 17;
    Form().Album.Album_ShowMode = 2;
    const QString path = Path(QStringLiteral("Viewer.kvb"));
    ASSERT_TRUE(Form().Album.SaveAlbum(path, true));
    // One literal over several lines also fixes the order of the keys: the viewer's keys follow
    // directly after DefPath.
    EXPECT_TRUE(ReadBytes(path).contains(
        " DefPath=<AlbumPhotosPath>\r\n RandomEffects=3 17\r\n PresentationMode=2\r\n PageViewShadow=1\r\n"));
    EXPECT_EQ(Form().Album.Album_FileName, path);
}

TEST_F(AlbumOpenSave, NewAlbumThroughTheDialog)
{
    // Plays the user: it is run with the dialog that OpenAlbum brings up, and the dialog's answer
    // decides how OpenAlbum goes on.
    frmNewAlbum::ScriptedUser = [](frmNewAlbum& dialog) {
        EXPECT_EQ(dialog.txtNewName.Text(), QStringLiteral("Neues Album"));
        // Eleven is the full length of "Neues Album": the suggestion is selected, so typing
        // replaces it.
        EXPECT_EQ(dialog.txtNewName.SelLength(), 11);
        // The colon and the question mark are removed and the outer blanks trimmed, which leaves
        // "Ferien 2004" for both the caption and the file name.
        dialog.txtNewName.SetText(QStringLiteral(" Ferien: 2004? "));
        dialog.Command1_Click();
    };
    // Switched off first, so that the check below shows that making a new album turns it on.
    Form().EditMode = false;
    ASSERT_TRUE(Form().OpenAlbum(QString(), true));
    EXPECT_TRUE(Form().EditMode);
    EXPECT_EQ(Form().SelPage, 1);
    EXPECT_EQ(Form().Album.Album_Header_Caption, QStringLiteral("Ferien 2004"));
    EXPECT_EQ(Form().Album.Album_FileName, Path(QStringLiteral("Ferien 2004.kvb")));
    EXPECT_TRUE(Form().Album.Album_IsNew);
    EXPECT_TRUE(Form().Album.Album_Changed);
    EXPECT_EQ(Form().Album.Album_CoverName, QStringLiteral("Default"));
    EXPECT_EQ(Form().Caption(), QStringLiteral("Ferien 2004 - Tesmo Korvi"));
    EXPECT_FALSE(QFile::exists(Form().Album.Album_FileName)); // created by the first save
    // The new album already has its path, so an empty argument is enough. This save creates the
    // file and ends the album's state as new.
    ASSERT_TRUE(Form().Album.SaveAlbum(QString(), false));
    EXPECT_FALSE(Form().Album.Album_IsNew);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Ferien 2004.kvb"))));
}

TEST_F(AlbumOpenSave, NewAlbumCancelled)
{
    frmNewAlbum::ScriptedUser = [](frmNewAlbum& dialog) { dialog.Command2_Click(); };
    // A value other than 100, so that the check below proves that cancelling brings the caption
    // back in full.
    Form().Library().SetCaptionFade(40);
    // One step to undo, one to redo.
    shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());
    shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());
    // Two steps pushed and one undone leave one on each side. Both lists must hold something, or
    // the counts of 0 after the cancelled dialog would say nothing.
    shelltest::EditorAlbum().Undo();
    ASSERT_TRUE(shelltest::EditorAlbum().CanUndo() && shelltest::EditorAlbum().CanRedo());
    EXPECT_FALSE(Form().OpenAlbum(QString(), true));
    // The previous album's history is gone even so.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 0);
    EXPECT_EQ(Form().Library().CaptionFade(), 100);
    EXPECT_TRUE(Form().Library().BookTimer().Enabled());
    EXPECT_EQ(Form().Album.Album_FileName, QString());
}

TEST_F(AlbumOpenSave, NewAlbumNameChecks)
{
    WriteBytes(Path(QStringLiteral("Neues Album.kvb")), "<Header>\r\n</Header>\r\n");
    // Photos kept from an album deleted earlier.
    QDir().mkpath(Path(QStringLiteral("Alt_Photos")));
    // There is a photos folder but no Alt.kvb. The name "Alt" must be refused all the same, or a
    // new album would take over the photos kept there.
    WriteBytes(Path(QStringLiteral("Alt_Photos/behalten.jpg")), "behalten");
    // Each case is meant to meet one check and its message. The name with the missing target
    // folder expects the critical icon, the others the exclamation mark, and both "Alt" and
    // "Alt.kvb" lead to the same photos folder.
    struct Case {
        QString name;
        QString toPath;
        QString message;
        int32_t icon;
    } cases[] = {
        {"   ", shelf_, "Der Name eines Albums darf nicht leer sein.", forms::vbExclamation},
        {".versteckt", shelf_, "Der Name eines Albums darf nicht mit einem Punkt beginnen.",
         forms::vbExclamation},
        {"Neues Album", shelf_,
         "Im gewählten Regal existiert bereits ein Album mit dem angegebenen Namen. Bitte geben Sie einen "
         "anderen "
         "Namen ein.",
         forms::vbExclamation},
        {"neues album.KVB", shelf_ + "/weg", "Zielordner existiert nicht.", forms::vbCritical},
        {"Alt", shelf_,
         "Im gewählten Regal existiert bereits ein Photoordner mit dem angegebenen Namen. Bitte geben Sie "
         "einen anderen Namen ein.",
         forms::vbExclamation},
        {"Alt.kvb", shelf_,
         "Im gewählten Regal existiert bereits ein Photoordner mit dem angegebenen Namen. Bitte geben Sie "
         "einen anderen Namen ein.",
         forms::vbExclamation},
    };
    for (const Case& c : cases) {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        frmNewAlbum& dialog = forms::Instance<frmNewAlbum>();
        // The target folder has to be set before the click, as the name is checked against what
        // lies in that folder.
        dialog.ToPath = c.toPath;
        dialog.txtNewName.SetText(c.name);
        dialog.Command1_Click();
        EXPECT_FALSE(dialog.DlgBack_OKClicked) << c.name.toStdString();
        // After a refusal the dialog stays open, so the user can correct the name.
        EXPECT_TRUE(dialog.Loaded());
        ASSERT_EQ(dialogs.Calls().size(), 1u) << c.name.toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text, c.message);
        EXPECT_EQ(dialogs.Calls()[0].icon, c.icon);
        // Ends this dialog so that the next case starts with a new one and not with the flags and
        // text of this one.
        forms::Unload<frmNewAlbum>();
    }
    // The album extension in capitals gets no second one.
    frmNewAlbum& dialog = forms::Instance<frmNewAlbum>();
    // The refused dialogs are gone by now; this is a new instance, and it too needs its target
    // folder.
    dialog.ToPath = shelf_;
    dialog.txtNewName.SetText(QStringLiteral("Winter.KVB"));
    dialog.Command1_Click();
    EXPECT_TRUE(dialog.DlgBack_OKClicked);
    EXPECT_EQ(dialog.DlgBack_NewPath, Path(QStringLiteral("Winter.KVB")));
}

TEST_F(AlbumOpenSave, UnsuitableFilesAreRefusedWithTheSystemsDescription)
{
    struct Case {
        const char* what;
        QString path;
        QString reason;
    };
    const QString folder = Path(QStringLiteral("Ordner.kvb"));
    QDir().mkpath(folder);
    // Far beyond any album, made of one long line; sparse, so it takes no disk.
    const QString huge = Path(QStringLiteral("Riesig.kvb"));
    WriteBytes(huge, "<Header>\r\n Caption=");
    // One byte above the limit, the smallest size that must be refused.
    ASSERT_TRUE(QFile::resize(huge, sys::MaxTextFileSize + 1));
    const QString pipe = Path(QStringLiteral("Rohr.kvb"));
    // Opening a pipe for reading normally waits until someone writes to it. The test would hang
    // here if the album were opened without looking at the kind of file first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The numbers in the texts are the Linux error numbers: 21 is EISDIR, 27 is EFBIG and 22 is
    // EINVAL.
    const Case cases[] = {
        {"a folder", folder, QStringLiteral("Das ist ein Ordner, keine Datei. (Fehler 21)")},
        {"a huge file", huge, QStringLiteral("Die Datei ist zu groß. (Fehler 27)")},
        {"a pipe that no one writes", pipe,
         QStringLiteral("Der Vorgang ist mit diesem Objekt nicht möglich. (Fehler 22)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        EXPECT_FALSE(Open(c.path, &texts, 1));
        ASSERT_EQ(texts.size(), 1);
        // Compared in full, unlike in the test of failed openings, so the system's description is
        // checked to its last character.
        EXPECT_EQ(texts[0],
                  "Bei Öffnen des Albums\r\n   " + c.path + "\r\ntrat ein Fehler auf:\r\n   " + c.reason);
        EXPECT_EQ(Photos().size(), 1u);
        EXPECT_EQ(Form().Album.Album_FileName, QString());
    }
}

TEST_F(AlbumOpenSave, SaveMessagesCarryTheSystemsDescription)
{
    MakeAlbum();
    // The album file's place is taken by a folder.
    const QString album = Path(QStringLiteral("Ordner.kvb"));
    QDir().mkpath(album);
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_FALSE(Form().Album.SaveAlbum(album, false));
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text,
                  "Beim Speichern des Albums\r\n   nach " + album + "\r\ntrat ein Fehler auf:\r\n   " +
                      QStringLiteral("Das ist ein Ordner, keine Datei. (Fehler 21)"));
    }
    // The strip's place is taken by a folder: the album is saved, the strip reported.
    const QString path = Path(QStringLiteral("Streifen.kvb"));
    QDir().mkpath(Path(QStringLiteral("Streifen.ktb")));
    // Set again just before this save, so that the strip is due to be written and meets the folder
    // in its place.
    Form().Album.Album_ThumbNailsChanged = true;
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    // A strip that cannot be written is reported but does not make the save fail: the album file
    // itself is in place.
    EXPECT_TRUE(Form().Album.SaveAlbum(path, false));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const QString head = "Beim Speichern der Vorschaubilder des Albums\r\n   nach " +
                         Path(QStringLiteral("Streifen.ktb")) + "\r\ntrat ein Fehler auf:\r\n   ";
    const QString text = dialogs.Calls()[0].text;
    ASSERT_TRUE(text.startsWith(head)) << text.toStdString();
    const QString description = text.mid(head.size());
    EXPECT_FALSE(description.isEmpty());
    // The general sentence about an incomplete write would hide the cause; the text after the
    // fixed beginning has to be something more exact. Its wording is left open here.
    EXPECT_NE(description, QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden."));
    // The mark stays set, so the strip still counts as unsaved although the album was saved.
    EXPECT_TRUE(Form().Album.Album_ThumbNailsChanged);
}
