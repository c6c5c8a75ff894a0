// The viewer's reading of the album beside it: header and item keys, tags,
// numbers as the album program writes them under any locale, and albums
// that are missing, unreadable or damaged.
#include "ViewerFixture.h"

#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"

#include <QLocale>
#include <functional>

using namespace viewertest;

namespace {

// Each test here puts an album text into the fixture's album file and creates the main window,
// which reads that file while it comes up. The results are then checked on the window, on its
// album's items and, for the transition pool and the page shadow, in the modAlsoInViewer globals.
// The window is a single shared instance, so a second album in the same test is read only after
// the first window is unloaded. That unload brings up the goodbye window, which has to be unloaded
// too before the next read.
class ViewerAlbumReader : public ViewerFixture {
protected:
    void TearDown() override
    {
        // The default locale belongs to the whole process: without this, the fr_FR set last by the
        // locale test would still hold in the tests that run after it.
        QLocale::setDefault(QLocale::system());
        ViewerFixture::TearDown();
    }
    // The album read by the main window as the viewer starts, message boxes
    // answered by `dialogs`.
    ViewerMain& Read(const QByteArray& text, forms::ScriptedDialogs* dialogs = nullptr)
    {
        // The file must be in place first, since the window reads it as it is created. If the main
        // window is still loaded, Instance hands back that one and the new text is not read.
        WriteAlbum(text);
        return ReadWritten(dialogs);
    }
    // Used directly where the file must not be written just before the read: an album that is
    // missing, or one whose permissions have been taken away.
    ViewerMain& ReadWritten(forms::ScriptedDialogs* dialogs = nullptr)
    {
        // Declared before the scope, so it is destroyed after it. The handler is in force only
        // until this method returns, so it receives the message boxes of the reading and none from
        // later keys.
        forms::ScriptedDialogs none;
        forms::ScopedDialogHandler scope(dialogs ? *dialogs : none);
        return forms::Instance<ViewerMain>();
    }
    // Items count from 1. Call it only while the window is loaded, as Instance would otherwise
    // create a new one, which reads the file again.
    static std::shared_ptr<CPhoto> Item(int32_t i) { return forms::Instance<ViewerMain>().Album.PhotoAt(i); }
    // With items counted from 1 the upper bound is also their number, and 0 means an album without
    // items.
    static int32_t Items() { return forms::Instance<ViewerMain>().Album.PhotosUpperBound(); }
};

// The lines bring their own leading blank and closing \r\n. A last line without \r\n would run
// into the closing tag, which then no longer stands on its own line.
QByteArray Header(const QByteArray& lines)
{
    return "<Header>\r\n" + lines + "</Header>\r\n";
}

QByteArray OnePhoto(const QByteArray& lines)
{
    return "<Photos>\r\n <Photo>\r\n" + lines + " </Photo>\r\n</Photos>\r\n";
}

} // namespace

TEST_F(ViewerAlbumReader, KeysTagsAndValuesAsTheFileHoldsThem)
{
    // The check runs while the window that read the text is still loaded; the name labels a
    // failure through SCOPED_TRACE.
    struct Case {
        const char* name;
        QByteArray text;
        std::function<void(ViewerMain&)> check;
    };
    const Case cases[] = {
        {"tags in any case with blanks around; keys in capitals with blanks around =",
         "  <HEADER>  \r\n CAPTION  =  Am Meer \r\n PresentationMode=3\r\n </header>\r\n "
         "<PHOTOS>\r\n<photo>\r\n"
         "  FILENAME = a.jpg\r\n</PHOTO>\r\n</Photos>\r\n",
         [](ViewerMain& m) {
             EXPECT_EQ(m.AlbumCaption(), QStringLiteral("Am Meer"));
             EXPECT_EQ(m.PresentationMode, 3);
             // ASSERT_EQ returns from this lambda only. It keeps Item(1) from being used when
             // nothing was read, and the loop below still unloads the windows.
             ASSERT_EQ(Items(), 1);
             EXPECT_EQ(Item(1)->FileName(), QStringLiteral("a.jpg"));
         }},
        {"a tag with more behind it is no tag", "<Header> alt\r\n Caption=X\r\n</Header>\r\n",
         [](ViewerMain& m) { EXPECT_EQ(m.AlbumCaption(), QString()); }},
        {"a key line without = sets a text to empty", Header(" Comment=Erst\r\n Comment\r\n"),
         [](ViewerMain& m) { EXPECT_EQ(m.AlbumComment(), QString()); }},
        {"infinite 2 is true, 0 false", Header(" Infinite=2\r\n"),
         [](ViewerMain& m) { EXPECT_TRUE(m.Infinite); }},
        {"infinite 0", Header(" Infinite=0\r\n"), [](ViewerMain& m) { EXPECT_FALSE(m.Infinite); }},
        {"no cover means Default; fonts and page limits",
         Header(
             " TitleFontName=Arial\r\n TitleFontSize=0\r\n TitleFontStyle=15\r\n PhotosPerSinglePage=5\r\n"),
         [](ViewerMain& m) {
             EXPECT_EQ(m.Cover(), QStringLiteral("Default"));
             EXPECT_EQ(m.TitleFontName, QStringLiteral("Arial"));
             EXPECT_EQ(m.TitleFontSize, 0);
             EXPECT_EQ(m.TitleFontStyle, 15);
             EXPECT_EQ(m.PhotosPerSinglePage, 5);
             // The text does not set this key, so 4 is the value a window has without it,
             // untouched by the 5 for single pages.
             EXPECT_EQ(m.PhotosPerDoublePage, 4);
         }},
        {"the transition pool, parted by single blanks", Header(" RandomEffects=1 3 5\r\n"),
         [](ViewerMain&) {
             // The list is filled from index 1: "1 3 5" gives a count of 3 and the slots 1 to 3.
             EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 3);
             EXPECT_EQ(modAlsoInViewer::RandomEffectList[1], 1);
             EXPECT_EQ(modAlsoInViewer::RandomEffectList[2], 3);
             EXPECT_EQ(modAlsoInViewer::RandomEffectList[3], 5);
         }},
        {"two blanks leave an empty part that counts as 0", Header(" RandomEffects=7  9\r\n"),
         [](ViewerMain&) {
             // "7  9" splits into "7", "" and "9", so the pool is 7, 0, 9 and the 9 lands in slot
             // 3, not slot 2.
             EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 3);
             EXPECT_EQ(modAlsoInViewer::RandomEffectList[2], 0);
             EXPECT_EQ(modAlsoInViewer::RandomEffectList[3], 9);
         }},
        {"page shadow off", Header(" PageViewShadow=False\r\n"),
         [](ViewerMain&) { EXPECT_FALSE(modAlsoInViewer::CfgPageViewShadow); }},
        {"keys in the photos block outside a photo change nothing",
         "<Photos>\r\n FileName=x.jpg\r\n <Photo>\r\n  Caption=Eins\r\n </Photo>\r\n "
         "Caption=Zwei\r\n</Photos>\r\n",
         [](ViewerMain&) {
             ASSERT_EQ(Items(), 1);
             // The file name stands before <Photo> and "Zwei" after </Photo>, so neither reaches
             // the item; only the caption inside the block does.
             EXPECT_EQ(Item(1)->FileName(), QString());
             EXPECT_EQ(Item(1)->Caption, QStringLiteral("Eins"));
         }},
        {"a missing </Photo> gives the next item's keys to the one before",
         "<Photos>\r\n <Photo>\r\n  Caption=Eins\r\n <Photo>\r\n  Caption=Zwei\r\n </Photo>\r\n</Photos>\r\n",
         [](ViewerMain&) {
             // The second <Photo> does not open an item while the first is still open, so "Zwei"
             // overwrites "Eins" in the same item.
             ASSERT_EQ(Items(), 1);
             EXPECT_EQ(Item(1)->Caption, QStringLiteral("Zwei"));
         }},
        {"the stored name keeps its token; the token is expanded when used",
         OnePhoto("  FileName=<ALBUMPHOTOSPATH>\\Rom\\b.jpg\r\n  HideInShow=True\r\n  SoundRepeat=1\r\n"),
         [this](ViewerMain& m) {
             // Reading turns the backslashes into slashes but leaves the token in its capitals;
             // CompletePath puts the folder in its place later.
             EXPECT_EQ(Item(1)->FileName(), QStringLiteral("<ALBUMPHOTOSPATH>/Rom/b.jpg"));
             EXPECT_EQ(m.CompletePath(Item(1)->FileName()), PhotosFolder() + QStringLiteral("/Rom/b.jpg"));
             EXPECT_TRUE(Item(1)->HideInShow);
             EXPECT_TRUE(Item(1)->SoundRepeat);
         }},
        {"the show time: 4,5 is 4", OnePhoto("  AutoShowNext=4,5\r\n  FunimationStopAfter=2.25\r\n"),
         [](ViewerMain&) {
             // The number ends at the comma, so "4,5" gives 4, while the point in "2.25" is read
             // as the decimal sign.
             EXPECT_DOUBLE_EQ(Item(1)->AutoShowNext, 4.0);
             EXPECT_DOUBLE_EQ(Item(1)->FunimationStopAfter, 2.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Read(c.text));
        // The order matters: the main window opens the goodbye window as it goes, so that one can
        // only be unloaded afterwards. DoEvents then lets what is pending run before the next case
        // creates its window.
        forms::Unload<ViewerMain>();
        forms::Unload<frmCommercial>();
        forms::DoEvents();
        // One case turns this global off, and SetUp restores it only once per test, not between
        // the cases of this loop.
        modAlsoInViewer::CfgPageViewShadow = true;
    }
}

TEST_F(ViewerAlbumReader, BrightnessAndToneCurveApplyInFileOrder)
{
    CGradation curve;
    curve.ChangeBrightness(40);
    const QByteArray text = curve.ToString().toUtf8();
    // The expected result is worked out apart from the reader: a copy of the curve made through
    // its text form, then darkened by 40, in the order of the first album below.
    CGradation changed;
    changed.FillFromString(curve.ToString());
    changed.ChangeBrightness(-40);
    // If both curves had the same text, the two checks below could not tell one order of the keys
    // from the other.
    ASSERT_NE(changed.ToString(), curve.ToString());
    Read(OnePhoto("  Gradation=" + text + "\r\n  Brightness=-40\r\n"));
    EXPECT_EQ(Item(1)->Gradation->ToString(), changed.ToString())
        << "the brightness changes the curve just read";
    forms::Unload<ViewerMain>();
    forms::Unload<frmCommercial>();
    forms::DoEvents();
    // The same two keys the other way round: the curve read last replaces everything, so no trace
    // of the -40 is left.
    Read(OnePhoto("  Brightness=-40\r\n  Gradation=" + text + "\r\n"));
    EXPECT_EQ(Item(1)->Gradation->ToString(), curve.ToString()) << "the curve replaces the brightness change";
}

// An album exported under a German locale writes the cut angle "12,5"; the
// viewer on another computer reads the same album whatever its locale.
TEST_F(ViewerAlbumReader, AnAlbumReadsTheSameUnderEveryLocale)
{
    albumfile::AlbumHeader header;
    header.Caption = QStringLiteral("Reise");
    header.BgColor = 12345;
    // The list is used from index 1 like the album itself. Slot 0 only fills the place, and the
    // single item expected below shows that it is not written.
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>(), std::make_shared<CPhoto>()};
    photos[1]->CutArc = 12.5f;
    photos[1]->AutoShowNext = 4.5;
    photos[1]->LeftCut = 1200;
    albumfile::ViewerKeys keys;
    keys.PresentationMode = 2;
    // Three writers and three readers make nine readings, each with a fresh window.
    for (const char* writer : {"de_DE", "en_US", "C"}) {
        const QStringList lines =
            albumfile::WriteAlbumLines(header, photos, &keys, QLocale(QLatin1String(writer)));
        for (const char* reader : {"de_DE", "en_US", "fr_FR"}) {
            SCOPED_TRACE(std::string(writer) + " read under " + reader);
            // Set before the window is created, since the numbers are parsed during its creation.
            QLocale::setDefault(QLocale(QLatin1String(reader)));
            // join puts \r\n between the lines only, so the last line gets its own.
            ViewerMain& m = Read((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
            EXPECT_EQ(m.BgColor, 12345);
            EXPECT_EQ(m.PresentationMode, 2);
            ASSERT_EQ(Items(), 1);
            EXPECT_FLOAT_EQ(Item(1)->CutArc, 12.5f);
            // A show time written as "4,5" would come back as 4, so this also shows that the
            // writer uses a point here under de_DE.
            EXPECT_DOUBLE_EQ(Item(1)->AutoShowNext, 4.5);
            EXPECT_EQ(Item(1)->LeftCut, 1200);
            forms::Unload<ViewerMain>();
            forms::Unload<frmCommercial>();
            forms::DoEvents();
        }
    }
}

TEST_F(ViewerAlbumReader, AnAlbumWithOnlyAHeaderShowsItsTitlePage)
{
    ViewerMain& m = Read(Header(" Caption=Leer\r\n Comment=Eins|Zwei\r\n"));
    EXPECT_EQ(Items(), 0);
    // The member holds the path only after a successful reading; it stays empty when the album is
    // missing or cannot be opened.
    EXPECT_EQ(m.AlbumFile, AlbumFile());
    EXPECT_TRUE(m.lblAlbumCaption.Visible());
    // The file keeps a comment on one line, with | standing for each line break.
    EXPECT_EQ(m.lblAlbumComment.Caption(), QStringLiteral("Eins\r\nZwei"));
}

TEST_F(ViewerAlbumReader, AnAlbumPastTheItemLimitShowsItsFirstItems)
{
    // Twice the items the viewer takes, with more lines than any other text
    // file the product reads: the first items open, the rest are passed over.
    const int32_t count = 2 * albumfile::MaxItems;
    QByteArray text = Header(" Caption=Riesig\r\n") + "<Photos>\r\n";
    // An item with a six-digit number takes 96 bytes, so 100 for each leaves room and spares the
    // text repeated growth.
    text.reserve(count * 100);
    for (int32_t i = 1; i <= count; ++i)
        text += " <Photo>\r\n  FileName=<AlbumPhotosPath>\\F" + QByteArray::number(i) +
                ".jpg\r\n  Caption=B\r\n  AutoShowNext=0\r\n </Photo>\r\n\r\n";
    text += "</Photos>\r\n";
    forms::ScriptedDialogs dialogs;
    ViewerMain& m = Read(text, &dialogs);
    // Passing over the surplus items is silent: no message box is raised.
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(m.AlbumCaption(), QStringLiteral("Riesig"));
    ASSERT_EQ(Items(), albumfile::MaxItems);
    // The name carries the item's place in the file, so this shows that the first items were kept,
    // in order and without a gap.
    EXPECT_TRUE(Item(albumfile::MaxItems)->FileName().endsWith(QStringLiteral("F100000.jpg")));
}

TEST_F(ViewerAlbumReader, MissingAndUnreadableAlbumsAreReportedAndLeaveTheWindowBlack)
{
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        // SetUp creates the folder but no album, so the file is missing without further steps.
        ViewerMain& m = ReadWritten(&dialogs);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi Viewer"));
        EXPECT_EQ(dialogs.Calls()[0].text,
                  QStringLiteral("Die Albenquelldatei konnte nicht gefunden werden: \r\n   ") + AlbumFile());
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
        EXPECT_TRUE(m.AlbumFile.isEmpty());
        EXPECT_FALSE(m.lblAlbumCaption.Visible());
        EXPECT_EQ(m.lblAlbumCaption.Caption(), QStringLiteral("[Keine Bezeichnung]"));
        // Nothing to start; Escape still ends through the goodbye window.
        Key(m.ClientWidget(), Qt::Key_Return);
        // Return would start the show on an album that was read; here no presentation window may
        // come up.
        EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
        Key(m.ClientWidget(), Qt::Key_Escape);
        EXPECT_FALSE(forms::IsLoaded<ViewerMain>());
        EXPECT_TRUE(forms::IsLoaded<frmCommercial>());
        // The second part needs a start without windows, and the goodbye window is still open from
        // Escape.
        forms::Unload<frmCommercial>();
        forms::DoEvents();
    }
    {
        WriteAlbum(Header(" Caption=Geheim\r\n"));
        // Taken away only after the text is written, as WriteFile could not open the file
        // otherwise.
        QFile::setPermissions(AlbumFile(), QFileDevice::Permissions());
        testsupport::PermissionsBind bind;
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        ViewerMain& m = ReadWritten(&dialogs);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        // Only the start is compared, because the reason that follows comes from the failed
        // opening and its wording may differ.
        EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(QStringLiteral("Bei Öffnen des Albums\r\n   ") +
                                                       AlbumFile() +
                                                       QStringLiteral("\r\ntrat ein Fehler auf:\r\n   ")))
            << dialogs.Calls()[0].text.toStdString();
        EXPECT_TRUE(m.AlbumFile.isEmpty());
    }
}

// Damaged and hostile files load what they can, with every value in its
// range; none crashes or hangs.
TEST_F(ViewerAlbumReader, DamagedAlbumsLoadWithSaneValues)
{
    // 7919 is odd, so any 256 steps in a row give every byte value once, control characters and
    // zero included. The bytes are the same on each run, so a failure can be repeated.
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 256);
    // Sixty entries running from 0 to 39 break both limits checked below: more than 33 in the
    // pool, and values above 34.
    QByteArray manyEffects = " RandomEffects=";
    for (int i = 0; i < 60; ++i)
        manyEffects += QByteArray::number(i % 40) + ' ';
    // The last two texts end with their blocks still open. The zero byte is added as an array of
    // its own, because a plain literal would end at it.
    const QByteArray cases[] = {
        noise,
        Header(" BgColor=99999999999\r\n PresentationMode=7\r\n TitleFontSize=-12\r\n "
               "PhotosPerDoublePage=900\r\n" +
               manyEffects + "\r\n") +
            OnePhoto("  Arc=45\r\n  LeftCut=-3\r\n  AutoShowNext=1e300\r\n  ItemType=9\r\n  CutArc=nan\r\n"),
        QByteArray("<Photos>\r\n <Photo>\r\n  FileName=") + QByteArray(1, '\0') + "\xff\xfe.jpg\r\n",
        QByteArray("<Header>\r\n Caption=") + QByteArray(200000, 'x') + "\r\n",
    };
    for (const QByteArray& text : cases) {
        ViewerMain& m = Read(text);
        EXPECT_GE(m.PresentationMode, 1);
        EXPECT_LE(m.PresentationMode, 3);
        EXPECT_GE(m.BgColor, -1);
        EXPECT_LE(m.BgColor, 0xFFFFFF);
        EXPECT_GE(m.PhotosPerDoublePage, 2);
        EXPECT_LE(m.PhotosPerDoublePage, 6);
        EXPECT_LE(modAlsoInViewer::RandomEffectCount, 33);
        // The pool is used from index 1, and its count decides how far it is valid.
        for (int32_t i = 1; i <= modAlsoInViewer::RandomEffectCount; ++i)
            EXPECT_LE(modAlsoInViewer::RandomEffectList[size_t(i)], 34);
        for (int32_t i = 1; i <= Items(); ++i) {
            // Only quarter turns are allowed, so the 45 from the file must not survive as it
            // stands.
            EXPECT_EQ(Item(i)->Arc % 90, 0);
            EXPECT_GE(Item(i)->LeftCut, 0);
            EXPECT_LE(Item(i)->AutoShowNext, 86400.0);
            EXPECT_LE(Item(i)->ItemType, 1);
        }
        forms::Unload<ViewerMain>();
        forms::Unload<frmCommercial>();
        forms::DoEvents();
    }
}

TEST_F(ViewerAlbumReader, PhotosFolderOfAnAlbumName)
{
    // An empty header is enough here: the paths are worked out from the names given and the
    // album's place, not from its content.
    ViewerMain& m = Read(Header(""));
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"  /a/Reise.KVB  ", "/a/Reise_Photos"},
        {".kvb", ""},
        {"x.kvb", "x_Photos"},
        {"/a/Reise.txt", ""},
        {"", ""},
    };
    // Blanks around the name are dropped and the ending counts in any case. A name that is only
    // the ending, or has another ending, gives no folder.
    for (const auto& c : cases)
        EXPECT_EQ(m.GetAlbumPhotosPath(QString::fromUtf8(c.name)), QString::fromUtf8(c.folder)) << c.name;
    const QString photos = PhotosFolder();
    // The token is found in any case and replaced where it stands, with the text before and after
    // it kept. A path without it comes back unchanged.
    EXPECT_EQ(m.CompletePath(QStringLiteral("<albumphotospath>/a.jpg")), photos + QStringLiteral("/a.jpg"));
    EXPECT_EQ(m.CompletePath(QStringLiteral("/x/<AlbumPhotosPath>/b.jpg")),
              QStringLiteral("/x/") + photos + QStringLiteral("/b.jpg"));
    EXPECT_EQ(m.CompletePath(QStringLiteral("/x/c.jpg")), QStringLiteral("/x/c.jpg"));
}
