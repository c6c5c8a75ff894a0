// Storing edited photos into picture files: rendering with turn, cut and tone
// curve, naming, replacing, failures and the default photo folder.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/QStringPrint.h"
#include "core/QStringPrint.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"
#include "support/QuietEditor.h"
#include "support/Quadrants.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using testsupport::Quadrants;

// Within a JPEG's tolerance.
::testing::AssertionResult Near(QRgb got, QRgb want)
{
    // The largest of the three channel differences decides; alpha is ignored. Got (30, 0, 12) for
    // a wanted black gives 30 and passes, while a single channel off by 41 fails even if the other
    // two match.
    const int d = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                            std::abs(qBlue(got) - qBlue(want))});
    if (d <= 40)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << std::hex << got << ", want " << want;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison says
// something only when the expected content is not empty.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test is marked as failed but runs on. The file is truncated on opening, and flushed and
// closed when f goes out of scope.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs work with a file-size limit (tests run as root, so permissions do not stop writes).
template <typename Work> void WithFileSizeLimit(rlim_t bytes, Work work)
{
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write just
    // fails with an error, which is what the code under test has to handle. The signal stays
    // ignored after this function returns.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
    // again below without special rights.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for the whole process, not only for the code under test, so work should
    // contain little more than the tested call. The callers prepare their files before it and
    // check the results after it.
    work();
    setrlimit(RLIMIT_FSIZE, &saved);
}

// Gives each test a running editor with an unchanged album named Reise.kvb, plus two folders: the
// album's own photo folder and a plain picture folder outside it. Which of the two a file lies in
// decides whether its item is stored with the <AlbumPhotosPath> token or with a full path.
class StorePhoto : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UnloadEditor();
        home_ = testsupport::HomeDir();
        QDir().mkpath(home_ + "/Alben/Reise_Photos");
        QDir().mkpath(home_ + "/Bilder");
        // A library is set, so loading the main window asks for none.
        shelltest::StartEditorQuietly();
        // The album's name ties it to the Reise_Photos folder made above: files there are expected
        // back as <AlbumPhotosPath>/name.
        Form().Album.Album_FileName = home_ + "/Alben/Reise.kvb";
        // Cleared after the start, so that a flag found set later comes from the call under test.
        Form().Album.Album_Changed = false;
        Form().Album.Album_ThumbNailsChanged = false;
    }
    void TearDown() override
    {
        forms::Unload<frmSavePic>();
        testsupport::UnloadEditor();
    }

    // Returned by value, yet it has to lead to the editor's own state: the tests set a field
    // through one call and read it back through another.
    static testsupport::EditorFace Form() { return testsupport::Editor(); }
    QString PhotosFolder() const { return home_ + "/Alben/Reise_Photos"; }
    QString Pictures() const { return home_ + "/Bilder"; }

    // An item of a picture file with a cut of the left half, a quarter turn
    // and an inverting tone curve.
    static std::shared_ptr<CPhoto> EditedItem(const QString& file)
    {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        // Half of the 80 pixels of width. What remains is 40 x 40, so the size alone tells an
        // edited picture from the 80 x 40 original.
        photo->LeftCut = 40;
        photo->Arc = 90;
        for (int i = 0; i < 256; ++i)
            photo->Gradation->SetValue(i, 255 - i);
        // Any value but 0 would do: a store that changes the item resets the index to 0, and a
        // failed one has to leave the 7.
        photo->ThumbNailIndex = 7;
        return photo;
    }

    // Lists what the renderer left in its temporary folder; a folder that does not exist gives an
    // empty list too.
    QStringList TempFiles() const { return QDir(frmSavePic::TempFolder()).entryList(QDir::Files); }

    QString home_;
};

TEST_F(StorePhoto, JpegHasCutTurnAndCurveAppliedAndItemPointsAtIt)
{
    const QString source = Pictures() + "/Urlaub.JPG";
    // Quality 100 keeps the loss of this first encoding small, since the stored picture is encoded
    // a second time and then compared by colour.
    ASSERT_TRUE(gdi::SaveAsJpeg(Quadrants(), source, 100));
    const QByteArray original = ReadBytes(source);
    auto photo = EditedItem(source);
    QString target = PhotosFolder();
    QString albumFolder;

    EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), *photo, target, modKorvi::PicFormatKeep,
                                        false, 7, false, 95, false, albumFolder, false, false),
              1);

    // The extension of a kept JPEG is taken in lower case.
    const QString written = PhotosFolder() + "/Urlaub.jpg";
    EXPECT_EQ(photo->FileName(), QStringLiteral("<AlbumPhotosPath>/Urlaub.jpg"));
    const gdi::DecodedPicture out = gdi::ReadPictureFile(written);
    ASSERT_FALSE(out.image.isNull());
    EXPECT_EQ(out.format, gdi::PictureFormat::Jpeg);
    // Right half (green over white) turned clockwise: white left, green right; inverted.
    EXPECT_EQ(out.image.size(), QSize(40, 40));
    // A clockwise turn moves (x, y) to (39 - y, x), so the white rows 20 to 39 land in columns 0
    // to 19 and green in 20 to 39. Inverted, white becomes black and green becomes magenta. The
    // points at 6 and 34 keep clear of the colour edge at column 20, where JPEG blurs.
    EXPECT_TRUE(Near(out.image.pixel(6, 6), qRgb(0, 0, 0)));
    EXPECT_TRUE(Near(out.image.pixel(6, 34), qRgb(0, 0, 0)));
    EXPECT_TRUE(Near(out.image.pixel(34, 6), qRgb(255, 0, 255)));
    EXPECT_TRUE(Near(out.image.pixel(34, 34), qRgb(255, 0, 255)));

    // The applied edits are gone from the item; the source stays as it was.
    EXPECT_EQ(photo->LeftCut, 0);
    EXPECT_EQ(photo->Arc, 0);
    EXPECT_FALSE(photo->Gradation->IsSet());
    EXPECT_EQ(photo->ThumbNailIndex, 0);
    EXPECT_TRUE(Form().Album.Album_Changed);
    EXPECT_TRUE(Form().Album.Album_ThumbNailsChanged);
    // The target is another folder, so the picture the edits came from must not change by a single
    // byte.
    EXPECT_EQ(ReadBytes(source), original);
    EXPECT_EQ(TempFiles(), QStringList());
}

TEST_F(StorePhoto, BmpOfTheChosenEditsOnlyAndAlbumLeftAlone)
{
    const QString source = Pictures() + "/Scan.bmp";
    ASSERT_TRUE(gdi::SaveAsBmp(Quadrants(), source));
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(source);
    photo->TopCut = 20;
    photo->Arc = 90;
    QString target = home_ + "/Export";
    QDir().mkpath(target);
    QString albumFolder;

    // Only the cut, and the album is not to be changed (export of copies).
    EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), *photo, target, modKorvi::PicFormatBmp,
                                        false, modKorvi::StoreCut, false, 100, false, albumFolder, false,
                                        true),
              1);
    const gdi::DecodedPicture out = gdi::ReadPictureFile(home_ + "/Export/Scan.bmp");
    ASSERT_FALSE(out.image.isNull());
    EXPECT_EQ(out.format, gdi::PictureFormat::Bmp);
    // Cutting 20 of 40 rows leaves the lower half, blue beside white. Had the turn been applied as
    // well, the size would be 20 x 80. BMP loses nothing, so the colours are compared exactly.
    EXPECT_EQ(out.image.size(), QSize(80, 20));
    EXPECT_EQ(out.image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(out.image.pixel(70, 10), qRgb(255, 255, 255));
    EXPECT_EQ(photo->FileName(), source);
    // Even the cut that went into the file stays on the item, because the item still points at the
    // uncut source.
    EXPECT_EQ(photo->TopCut, 20);
    EXPECT_EQ(photo->Arc, 90);
    EXPECT_FALSE(Form().Album.Album_Changed);
}

TEST_F(StorePhoto, RendererAnswersUnalteredOnlyWhenNothingChanges)
{
    const QString source = Pictures() + "/Plain.jpg";
    ASSERT_TRUE(gdi::SaveAsJpeg(Quadrants(), source, 90));
    struct Case {
        const char* what;
        int32_t settings;
        int arc;
        int leftCut;
        int32_t format;
        bool unaltered;
    };
    // The settings are a sum of bits: 1 for the turn, 2 for the tone curve, 4 for the cut. So 6 is
    // everything but the turn and 3 everything but the cut. An edit that is set but not chosen
    // counts as no edit, while a new format forces a file even without edits.
    const Case cases[] = {
        {"no edits, same format", 7, 0, 0, 1, true}, {"turn not chosen", 6, 90, 0, 1, true},
        {"cut not chosen", 3, 0, 10, 1, true},       {"change of format", 7, 0, 0, 2, false},
        {"turn chosen", 1, 90, 0, 1, false},
    };
    for (const Case& c : cases) {
        CPhoto photo;
        photo.SetFileName(source);
        photo.Arc = c.arc;
        photo.LeftCut = c.leftCut;
        // The old format is passed as 1 throughout, so only the row with format 2 is a change. The
        // last argument keeps the item as it is, which the check of Arc at the end of the loop
        // relies on, also for the row whose turn is applied.
        const QString answer = forms::Instance<frmSavePic>().Save(shelltest::EditorAlbum(), photo, c.settings,
                                                                  c.format, 1, 80, true);
        if (c.unaltered) {
            EXPECT_EQ(answer, frmSavePic::Unaltered) << c.what;
        } else {
            EXPECT_TRUE(answer.startsWith(frmSavePic::TempFolder()))
                << c.what << ": " << answer.toStdString();
            EXPECT_TRUE(modKorvi::FileExists(answer)) << c.what;
            // The renderer leaves its file to the caller, so it has to be removed here or it would
            // stay in the temporary folder.
            QFile::remove(answer);
        }
        EXPECT_EQ(photo.Arc, c.arc) << c.what;
    }
    // A missing file or one that is no picture: "".
    CPhoto missing;
    missing.SetFileName(Pictures() + "/weg.jpg");
    // A null QString compares equal to an empty one, so this accepts either. The answer differs
    // from Unaltered, which lets a caller tell a failure from nothing to do.
    EXPECT_EQ(forms::Instance<frmSavePic>().Save(shelltest::EditorAlbum(), missing, 7, 1, 1, 80, false),
              QString());
    WriteBytes(Pictures() + "/text.jpg", "kein Bild");
    missing.SetFileName(Pictures() + "/text.jpg");
    EXPECT_EQ(forms::Instance<frmSavePic>().Save(shelltest::EditorAlbum(), missing, 7, 1, 1, 80, false),
              QString());
}

TEST_F(StorePhoto, UneditedItemIsKeptOrCopiedAsAsked)
{
    const QString source = PhotosFolder() + "/Alt.jpg";
    ASSERT_TRUE(gdi::SaveAsJpeg(Quadrants(), source, 90));
    QString albumFolder;

    // Kept: the item is stored again with the token, nothing is written.
    {
        CPhoto photo;
        photo.SetFileName(source);
        QString target = PhotosFolder();
        // The photo already lies in the album's folder and has no edits, so success here only
        // means that the item's path is rewritten with the token.
        EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), photo, target, 0, false, 7, false, 90,
                                            true, albumFolder, false, false),
                  1);
        EXPECT_EQ(photo.FileName(), QStringLiteral("<AlbumPhotosPath>/Alt.jpg"));
        EXPECT_TRUE(Form().Album.Album_Changed);
        EXPECT_EQ(QDir(PhotosFolder()).entryList(QDir::Files), QStringList{"Alt.jpg"});
    }
    // Asked and answered Yes: copied under a free name beside the old file.
    {
        CPhoto photo;
        photo.SetFileName(source);
        QString target = PhotosFolder();
        forms::ScriptedDialogs dialogs;
        // The answer is laid down before the call; the handler is in force until the end of this
        // block, so no real window opens.
        dialogs.Answer(forms::vbYes);
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), photo, target, 0, false, 7, false, 90,
                                            true, albumFolder, true, false),
                  1);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(
            dialogs.Calls()[0].text,
            "Die Bilddatei\r\n    " + PhotosFolder() +
                "/Alt.jpg\r\nwurde nicht bearbeitet. Möchten Sie sie dennoch in den Photoordner des Albums "
                "kopieren?");
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbQuestion);
        EXPECT_EQ(photo.FileName(), QStringLiteral("<AlbumPhotosPath>/Alt (1).jpg"));
        // Equal bytes show a plain copy: encoding the JPEG again would have changed them. The
        // number in the name comes from Alt.jpg being taken already.
        EXPECT_EQ(ReadBytes(PhotosFolder() + "/Alt (1).jpg"), ReadBytes(source));
    }
}

TEST_F(StorePhoto, FailedWriteKeepsItemAndOldFileAndSaysSo)
{
    struct Case {
        const char* what;
        bool batch;
        int32_t answer;
        int32_t result;
    };
    // The result tells a batch whether to go on: 0 is a failure of this one photo, -1 a failure
    // after which the user cancelled the rest.
    const Case cases[] = {{"single", false, forms::vbOK, 0}, {"batch, Cancel", true, forms::vbCancel, -1}};
    // The temporary picture cannot be written: a file stands where its folder should be.
    const QString temp = frmSavePic::TempFolder();
    ASSERT_TRUE(QDir(temp).removeRecursively());
    // The folder's path ends in a separator, which has to go before a file can be created under
    // that name.
    WriteBytes(temp.chopped(1), "kein Ordner");
    for (const Case& c : cases) {
        const QString source = Pictures() + "/Gross.jpg";
        ASSERT_TRUE(gdi::SaveAsJpeg(Quadrants(), source, 100));
        const QByteArray original = ReadBytes(source);
        auto photo = EditedItem(source);
        QString target = Pictures();
        QString albumFolder;
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        // A value the call is not expected to give, so a result that was never assigned shows up
        // as a mismatch.
        int32_t result = 99;
        WithFileSizeLimit(100, [&] {
            forms::ScopedDialogHandler scope(dialogs);
            // Written over the photo's own file.
            result = modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), *photo, target, 0, true, 7, c.batch,
                                               90, false, albumFolder, false, false);
        });
        EXPECT_EQ(result, c.result) << c.what;
        ASSERT_EQ(dialogs.Calls().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.Calls()[0].text, "Die Bilddatei\r\n   " + Pictures() +
                                               "/Gross.jpg\r\nkonnte leider nicht gespeichert werden.")
            << c.what;
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
        EXPECT_EQ(dialogs.Calls()[0].buttons, c.batch ? forms::vbOKCancel : forms::vbOKOnly) << c.what;
        // The target was the photo's own file with overwriting allowed, so this is the check that
        // the old picture is not given up before the new one exists.
        EXPECT_EQ(ReadBytes(source), original) << c.what;
        EXPECT_EQ(photo->FileName(), source);
        EXPECT_EQ(photo->LeftCut, 40);
        EXPECT_EQ(photo->Arc, 90);
        EXPECT_TRUE(photo->Gradation->IsSet());
        EXPECT_EQ(photo->ThumbNailIndex, 7);
        EXPECT_FALSE(Form().Album.Album_Changed);
        // Neither a backup nor a half-written picture may stay beside the old file.
        EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files), QStringList{"Gross.jpg"}) << c.what;
        // The next round gets a new renderer form instead of one that has been through a failure.
        forms::Unload<frmSavePic>();
    }
}

TEST_F(StorePhoto, OverwritingReplacesOnlyThePhotosOwnFile)
{
    // In place: the photo's own file gets the edits, no backup stays behind,
    // whatever case its extension is written in (no second file beside it).
    QString target = Pictures();
    QString albumFolder;
    for (const char* name : {"Eigen.jpg", "IMG_0001.JPG", "Gescannt.Jpeg"}) {
        SCOPED_TRACE(name);
        const QString own = Pictures() + u'/' + QString::fromLatin1(name);
        ASSERT_TRUE(gdi::SaveAsJpeg(Quadrants(), own, 100));
        auto photo = EditedItem(own);
        EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), *photo, target, 0, true, 7, false, 90,
                                            false, albumFolder, false, false),
                  1);
        // The name keeps its spelling here, unlike a store into another folder, where .JPG becomes
        // .jpg. Lower case would make a second file on a file system that tells the two apart.
        EXPECT_EQ(photo->FileName(), own);
        EXPECT_EQ(gdi::ReadPictureFile(own).image.size(), QSize(40, 40));
    }

    // A change of format: an unrelated file of the new name is never replaced;
    // the new picture takes a free name.
    const QString scan = Pictures() + "/Scan.bmp";
    ASSERT_TRUE(gdi::SaveAsBmp(Quadrants(), scan));
    WriteBytes(Pictures() + "/Scan.jpg", "fremde Datei");
    auto other = EditedItem(scan);
    // Overwriting is allowed, but it covers only the file the item points at. That is Scan.bmp, so
    // Scan.jpg counts as someone else's and the new picture gets a number.
    EXPECT_EQ(modKorvi::SaveEditedPhoto(shelltest::EditorAlbum(), *other, target, 1, true, 7, false, 90,
                                        false, albumFolder, false, false),
              1);
    EXPECT_EQ(ReadBytes(Pictures() + "/Scan.jpg"), QByteArray("fremde Datei"));
    EXPECT_EQ(other->FileName(), Pictures() + "/Scan (1).jpg");
    EXPECT_EQ(gdi::ReadPictureFile(Pictures() + "/Scan (1).jpg").image.size(), QSize(40, 40));
    EXPECT_TRUE(modKorvi::FileExists(scan));
    // The complete list also proves that the loop above left no backups. A name added to that loop
    // has to be added here, in sorted order.
    EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files),
              (QStringList{"Eigen.jpg", "Gescannt.Jpeg", "IMG_0001.JPG", "Scan (1).jpg", "Scan.bmp", "Scan.jpg"}));
}

TEST_F(StorePhoto, ReplaceFileByCopyKeepsTheOldFileWhenTheCopyFails)
{
    QString target = Pictures() + "/Ziel.jpg";
    QString replacement = Pictures() + "/Neu.jpg";
    WriteBytes(target, "alt");
    WriteBytes(replacement, QByteArray(5000, 'n'));

    bool replaced = true;
    // The 5000 bytes break off at the limit of 1000, so the copy fails partway and not at its
    // start. The old file must come back and the partial one must be gone.
    WithFileSizeLimit(1000, [&] { replaced = modKorvi::ReplaceFileByCopy(target, replacement); });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadBytes(target), QByteArray("alt"));
    EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files), (QStringList{"Neu.jpg", "Ziel.jpg"}));

    EXPECT_TRUE(modKorvi::ReplaceFileByCopy(target, replacement));
    EXPECT_EQ(ReadBytes(target), QByteArray(5000, 'n'));
    // The replacement is copied, not moved, so it is still there after the success.
    EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files), (QStringList{"Neu.jpg", "Ziel.jpg"}));

    // Nothing to replace: nothing changes.
    QString none = Pictures() + "/fehlt.jpg";
    EXPECT_FALSE(modKorvi::ReplaceFileByCopy(none, replacement));
    EXPECT_FALSE(modKorvi::FileExists(none));
}

TEST_F(StorePhoto, JpegWriterPassesTopDownRgbRows)
{
    // 3 x 2, rows bottom-up: bottom row first.
    const modMixBlt::PixelArray pixels = {0x000000FF, 0x0000FF00, 0x00FF0000, // bottom row (blue, green, red)
                                          0x00102030, 0x00405060, 0x00708090}; // top row
    const QByteArray rgb = modKorvi::detail::TopDownRgb(pixels, 3, 2);
    // 3 x 2 pixels of 3 bytes each: the rows follow each other without padding, so the second one
    // starts at byte 9.
    ASSERT_EQ(rgb.size(), 18);
    EXPECT_EQ(rgb.left(3), QByteArray("\x10\x20\x30", 3));
    // The length has to be given, since a literal starting with a zero byte would otherwise be
    // taken as empty. Byte 9 is the first pixel of the bottom row, which came first in the array.
    EXPECT_EQ(rgb.mid(9, 3), QByteArray("\x00\x00\xFF", 3));
    EXPECT_EQ(rgb.mid(15, 3), QByteArray("\xFF\x00\x00", 3));
    // Here 1 reports a failure, the opposite of SaveEditedPhoto, where 1 is success. Missing
    // pixels and a folder that does not exist both give it.
    EXPECT_EQ(modKorvi::WriteJpegFile(nullptr, 3, 2, 90, Pictures() + "/x.jpg"), 1);
    EXPECT_EQ(modKorvi::detail::JPEGWrite(home_ + "/fehlt/x.jpg", 90,
                                          reinterpret_cast<const uint8_t*>(rgb.constData()), 3, 2),
              1);
}

TEST_F(StorePhoto, DefaultPhotoFolderFromMoreThanHalfOfThePhotos)
{
    struct Case {
        const char* what;
        QStringList files;
        QString winner; // empty: nothing changes
    };
    // Photos in subfolders count for the parent: /d/Fotos has 5 of 5, more than the 3 in 2004, and
    // /d with the same 5 loses for being less deep. Two of four is exactly half and not enough,
    // and the shared root does not win either. The token counts as a folder, here with 2 of 3, the
    // item without a file included.
    const Case cases[] = {
        {"common parent",
         {"/d/Fotos/2004/a.jpg", "/d/Fotos/2004/b.jpg", "/d/Fotos/2004/c.jpg", "/d/Fotos/2005/d.jpg",
          "/d/Fotos/2005/e.jpg"},
         "/d/Fotos"},
        {"no majority", {"/a/A/1.jpg", "/a/A/2.jpg", "/b/B/3.jpg", "/b/B/4.jpg"}, ""},
        {"one folder: the deepest", {"/home/u/Bilder/1.jpg", "/home/u/Bilder/2.jpg"}, "/home/u/Bilder"},
        {"a backslash belongs to the name, not a folder", {"C:\\x.jpg"}, ""},
        {"photos folder token",
         {"<AlbumPhotosPath>/a.jpg", "<AlbumPhotosPath>/b.jpg", ""},
         "<AlbumPhotosPath>"},
        {"empty album", {}, ""},
    };
    for (const Case& c : cases) {
        // All cases share the editor's one album, so the photos of the case before have to go
        // first.
        shelltest::EditorAlbum().ClearPhotos();
        for (const QString& file : c.files) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(file);
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        // A path that no case can produce, so an untouched setting is recognised, and so is the
        // old value in the undo step.
        Form().Album.Album_DefPath = "/vorher";
        Form().Album.Album_Changed = false;
        CUndoStep step;
        modKorvi::AutoSetDefPath(shelltest::EditorAlbum(), step);
        if (c.winner.isEmpty()) {
            EXPECT_EQ(Form().Album.Album_DefPath, QStringLiteral("/vorher")) << c.what;
            EXPECT_EQ(step.Count(), 0) << c.what;
            EXPECT_FALSE(Form().Album.Album_Changed) << c.what;
        } else {
            EXPECT_EQ(Form().Album.Album_DefPath, c.winner) << c.what;
            // The entries are numbered from 1. Without this one the reads below would have nothing
            // to read, so the test stops here.
            ASSERT_EQ(step.Count(), 1) << c.what;
            EXPECT_EQ(step.Action(1), CUndoStep::AlbumPropChanged);
            EXPECT_EQ(step.Prop(1), QStringLiteral("DefPath"));
            // The step records the path from before the change, which is what an undo needs to put
            // back.
            EXPECT_EQ(step.Value(1), PropValue(QStringLiteral("/vorher")));
            EXPECT_TRUE(Form().Album.Album_Changed) << c.what;
        }
    }
}

} // namespace
