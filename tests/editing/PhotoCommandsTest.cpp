// The photo commands of the edit page as a user gives them from the bars,
// the photo menu and the keys: turning one photo or several, removing items
// and bringing them back, exporting the selected files into a folder, and
// storing the edits into picture files, also when the run is cancelled or the
// album cannot be saved afterwards.
#include "PhotosPageFixture.h"
#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "editing/PhotoListPage.h"
#include "photoedit/frmBright.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmCutting.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/frmTurn.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"
#include "shell/frmEmpty.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/FlatJpeg.h"
#include "support/HeldWorkers.h"
#include "support/NoFileManager.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"
#include "support/UrlCatcher.h"
#include "support/WidePhotos.h"
#include "support/WidgetInput.h"
#include "support/WindowBlock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/mount.h>

namespace {

using editingtest::WritePhoto;

// The digest lets a test compare a file before and after a command. A file that cannot be opened
// gives an empty array, which equals no real digest: SHA-1 yields 20 bytes even for an empty file.
QByteArray Digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// The picture is decoded, not just its header looked at by name. A file that is absent or cannot
// be decoded gives 0 x 0, so a comparison with a real size fails for it too.
QSize PictureSize(const QString& file)
{
    return QImage(file).size();
}

// ---------------------------------------------------------------- a camera's photo

void Put16(QByteArray& b, uint32_t v)
{
    // The low byte goes first: 0x010F is written as 0F 01. Bits above the lowest 16 are dropped,
    // which lets Put32 build on this.
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// The low half goes first, so 74 is written as 4A 00 00 00.
void Put32(QByteArray& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One directory entry of little-endian TIFF data.
void PutEntry(QByteArray& b, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    // An entry takes 2 + 2 + 4 + 4 = 12 bytes; the offsets in the EXIF builders rest on that. A
    // 16-bit value can go through Put32 as well, because in little-endian order it lands in the
    // first two bytes of the value field, where a reader looks for it.
    Put16(b, tag);
    Put16(b, type);
    Put32(b, count);
    Put32(b, value);
}

// Builds marker, length and payload. The length is written high byte first, unlike the TIFF data
// inside, and counts its own two bytes but not the marker: a payload of 146 bytes gets the length
// 148. It has 16 bits, so the payload must not exceed 65533 bytes.
QByteArray JpegSegment(unsigned char marker, const QByteArray& payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    s.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return s + payload;
}

// The EXIF data of a camera: make and model, a photo taken upright in a
// camera held on its side (orientation 6), the date taken and the place.
QByteArray CameraExif()
{
    // Offsets inside TIFF data count from this "II", not from the start of the file or the
    // segment. The six bytes "Exif\0\0" are therefore put in front at the very end, when the
    // offsets are already settled.
    QByteArray t("II");
    Put16(t, 42);
    Put32(t, 8);
    // The first directory at 8: five entries, its data from 74 on.
    Put16(t, 5);
    // The offsets follow from the sizes. The first directory ends at 8 + 2 + 5 * 12 + 4 = 74,
    // where the make stands with 13 bytes, then the model at 87 with 7, so the EXIF directory
    // begins at 94. Adding or lengthening an entry here moves every offset behind it.
    PutEntry(t, 0x010F, 2, 13, 74); // Make
    PutEntry(t, 0x0110, 2, 7, 87);  // Model
    PutEntry(t, 0x0112, 3, 1, 6);   // Orientation
    PutEntry(t, 0x8769, 4, 1, 94);  // the EXIF directory
    PutEntry(t, 0x8825, 4, 1, 132); // the GPS directory
    Put32(t, 0);
    // The lengths are given by hand so that the closing zero byte of each text goes in too; the
    // counts 13 and 7 in the entries include it.
    t.append("Tesmo Kamera", 13).append("TK-100", 7);
    Put16(t, 1);
    // The EXIF directory at 94 takes 2 + 12 + 4 = 18 bytes, so its date stands at 112. The date is
    // 20 bytes long with its zero byte, which puts the GPS directory at 132.
    PutEntry(t, 0x9003, 2, 20, 112); // DateTimeOriginal
    Put32(t, 0);
    t.append("2019:07:14 15:30:00", 20);
    Put16(t, 2);
    // Two bytes, the letter and a zero, fit into the value field itself, so no offset is needed.
    // The latitude below takes 24 bytes and stands behind the directory, at 132 + 2 + 2 * 12 + 4 =
    // 162.
    PutEntry(t, 0x0001, 2, 2, 'N'); // GPSLatitudeRef
    PutEntry(t, 0x0002, 5, 3, 162); // GPSLatitude
    Put32(t, 0);
    // Three fractions, each as numerator and denominator: 48/1 degrees, 8/1 minutes and 30/1
    // seconds.
    for (uint32_t v : {48u, 1u, 8u, 1u, 30u, 1u})
        Put32(t, v);
    return QByteArray("Exif\0\0", 6) + t;
}

// A JPEG as a camera writes it: no JFIF header, but EXIF, an ICC profile
// and an XMP packet with the orientation again.
void WriteCameraPhoto(const QString& path, int w, int h)
{
    // An ordinary photo is written first and its pixels data is reused: the header is exchanged
    // afterwards, so the file stays decodable.
    WritePhoto(path, w, h);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray jpeg = f.readAll();
    f.close();
    // The cut below relies on the JFIF segment coming directly after the start marker, so another
    // beginning ends the helper here.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF\xE0"));
    // The segment's length stands at bytes 4 and 5, high byte first, and counts itself, so the
    // next segment begins at 4 plus that length. A JFIF segment with the length 16 ends at 20.
    const int jfifEnd = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    // The smallest profile for this purpose: a header of 128 bytes and a tag count of zero, 132
    // bytes in all. That size stands high byte first in the first four bytes, so 132 goes into
    // byte 3, and the signature belongs at byte 36.
    QByteArray icc(128, '\0');
    icc[3] = char(132);
    icc.replace(36, 4, "acsp");
    icc.append(4, '\0'); // no tags
    const QByteArray xmp =
        QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" tiff:Orientation=\"6\" xmp:Rating=\"4\"/>"
        "</rdf:RDF></x:xmpmeta>";
    // The start marker is written anew because jpeg.mid(jfifEnd) leaves out both it and the JFIF
    // segment. The order EXIF, profile, XMP is what the test of the stored photo finds again by
    // index. The two bytes 1 and 1 after the profile's name say that it is the first of one part.
    const QByteArray camera = QByteArray("\xFF\xD8", 2) + JpegSegment(0xE1, CameraExif()) +
                              JpegSegment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc) +
                              JpegSegment(0xE1, xmp) + jpeg.mid(jfifEnd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(camera);
}

// The APP segments of a JPEG file, by marker, in file order.
std::vector<std::pair<int, QByteArray>> JpegSegments(const QString& path)
{
    // A file that cannot be opened gives an empty list, so a caller has to check the count before
    // it indexes.
    QFile f(path);
    std::vector<std::pair<int, QByteArray>> found;
    if (!f.open(QIODevice::ReadOnly))
        return found;
    const QByteArray d = f.readAll();
    qsizetype at = 2;
    // The walk starts behind the two bytes of the start marker and goes from segment to segment.
    // It ends at the start of the scan (0xDA), where coded pixels follow that have no length
    // field, at a byte that is no marker, or when fewer than four bytes are left.
    while (at + 4 <= d.size() && uchar(d[at]) == 0xFF && uchar(d[at + 1]) != 0xDA) {
        const int length = (uchar(d[at + 2]) << 8) | uchar(d[at + 3]);
        // 0xE0 to 0xEF are the APP markers; tables and frame headers are stepped over. The payload
        // begins behind marker and length, and the length counts its own two bytes, hence at + 4
        // and length - 2.
        if (uchar(d[at + 1]) >= 0xE0 && uchar(d[at + 1]) <= 0xEF)
            found.push_back({uchar(d[at + 1]), d.mid(at + 4, length - 2)});
        at += 2 + length;
    }
    return found;
}

// What another program reads of a picture file's header.
QString OtherProgramReads(const QString& path)
{
    // An independent reader checks the written header, so a mistake shared by the editor's writer
    // and reader cannot hide. When the program does not start or takes longer than 30 seconds the
    // result is empty, and a test that looks for text in it fails.
    QProcess vips;
    vips.start(QStringLiteral("vipsheader"), {QStringLiteral("-a"), path});
    if (!vips.waitForFinished(30000))
        return {};
    return QString::fromUtf8(vips.readAllStandardOutput());
}

// Commands run as in the program, and the dialogs they open are answered by hooks: an Answer...
// method sets its counter to 0 and installs a ScriptedUser that presses the dialog's own buttons.
// Message boxes and the folder choice go to dialogs_ instead. The answers have to be laid out
// before the command is given, because it returns after its dialogs are closed.
class PhotoCommands : public editingtest::PhotosPage {
protected:
    void SetUp() override
    {
        PhotosPage::SetUp();
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test, while their lambdas hold this fixture or
        // locals of the test. Left in place, the next dialog of that kind would call into objects
        // that are gone.
        frmTurn::ScriptedUser = nullptr;
        frmSavePicSet::ScriptedUser = nullptr;
        frmPicSaveSet2::ScriptedUser = nullptr;
        frmBright::ScriptedUser = nullptr;
        frmCutMultiple::ScriptedUser = nullptr;
        frmCutting::ScriptedUser = nullptr;
        forms::SetDialogHandler(previous_);
        PhotosPage::TearDown();
    }
    frmEmpty& Menus() { return forms::Instance<frmEmpty>(); }

    // An album of these items with their thumbnails made, nothing changed yet.
    void MakeAlbum(const QString& kinds)
    {
        // The page's own MakeAlbum does the filling. The changed mark and the undo history are
        // cleared last, after the thumbnails have arrived, so whatever a test finds there comes
        // from its own command. A 'p' gives a photo bild1.jpg, a 'v' a video clip2.avi, numbered
        // by place.
        PhotosPage::MakeAlbum(kinds);
        WaitForThumbnails();
        M().Album.Album_Changed = false;
        shelltest::EditorAlbum().ClearUndoHistory();
    }

    void ClickLeftBar(const char* action)
    {
        // The button is looked up by its action, not its place, so a bar arranged differently does
        // not disturb the tests. A failed ASSERT leaves just this helper; the test itself goes on
        // and fails at what the command should have done.
        const int32_t item = testsupport::BarObjectWithAction(M().dbEditLeft, QString::fromUtf8(action));
        ASSERT_GT(item, 0) << action;
        testsupport::ClickBarObject(M().dbEditLeft, item);
    }

    // The turn dialog answered by pressing its buttons: 'r' right, 'l' left,
    // 'h' half a turn, then OK ('o') or Cancel ('c').
    void AnswerTurn(const char* presses)
    {
        // The counter starts anew with each call, so a test can give a command again and count the
        // dialogs of that run alone.
        turnDialogs_ = 0;
        // The hook keeps the pointer, not a copy of the text, so presses must live until the
        // dialog has been answered; string literals do.
        frmTurn::ScriptedUser = [this, presses](frmTurn& dialog) {
            ++turnDialogs_;
            turnLabel_ = dialog.Label1.Caption();
            for (const char* p = presses; *p; ++p) {
                // A letter other than r, l, h and o falls through to Command2, the Cancel button.
                // The last letter has to close the dialog: "llo" presses left twice and then OK.
                ctlButton& button = *p == 'r'   ? dialog.Command5
                                    : *p == 'l' ? dialog.Command3
                                    : *p == 'h' ? dialog.Command4
                                    : *p == 'o' ? dialog.Command1
                                                : dialog.Command2;
                testsupport::ClickButton(button);
            }
        };
    }

    // The brightness dialog answered by the keyboard on its brightness
    // slider, then with OK ('o') or Cancel ('c'); `discard` chooses to
    // replace the photos' own curves.
    void AnswerBright(int pageUps, char close, bool discard = false)
    {
        brightDialogs_ = 0;
        frmBright::ScriptedUser = [this, pageUps, close, discard](frmBright& dialog) {
            ++brightDialogs_;
            if (discard)
                testsupport::Click(dialog.Option1);
            // One press of Page Up moves the slider by 15, as the expected curve values in the
            // tests show: 100 becomes 115 after one and 130 after two.
            for (int k = 0; k < pageUps; ++k)
                testsupport::PressKey(dialog.sldBrightness.Widget(), Qt::Key_PageUp);
            // Any letter but 'o' cancels.
            testsupport::ClickButton(close == 'o' ? dialog.Command1 : dialog.Command2);
        };
    }

    // The format dialog answered with OK, after the user's choices.
    // Where the edits go: over the photo files themselves, or new files in the photos folder.
    void AnswerTarget(bool overOriginals)
    {
        targetDialogs_ = 0;
        frmPicSaveSet2::ScriptedUser = [this, overOriginals](frmPicSaveSet2& dialog) {
            ++targetDialogs_;
            // The click on the option comes before OK, so the result does not depend on which one
            // the dialog offers at first.
            testsupport::Click(overOriginals ? dialog.optOldFile : dialog.OptNewFile);
            testsupport::ClickButton(dialog.btnOK);
        };
    }

    // The choice is made on the open dialog just before OK is pressed. Without an argument the
    // function is empty and the dialog's own preset is confirmed.
    void AnswerFormat(std::function<void(frmSavePicSet&)> choose = {})
    {
        formatDialogs_ = 0;
        frmSavePicSet::ScriptedUser = [this, choose](frmSavePicSet& dialog) {
            ++formatDialogs_;
            formatCaption_ = dialog.Caption();
            if (choose)
                choose(dialog);
            testsupport::ClickButton(dialog.btnOK);
        };
    }

    // The 90 by 90 cell of item i in the thumbnail strip.
    QImage Cell(int i)
    {
        // The position is asked for at each call, as the list lays the cells out. The result is a
        // copy that keeps its pixels when the strip is painted again, so a picture taken before a
        // command can be compared with one taken after it. Both are brought to one format first,
        // because images of different formats do not compare by pixels alone.
        int32_t X, Y;
        M().PhotoList().GetThumbNailPos(i, X, Y);
        return M()
            .PhotoList()
            .picThumbnails.Surface()
            .copy(X, Y, 90, 90)
            .convertToFormat(QImage::Format_RGB32);
    }

    // The names as the items hold them. After a store into the album's photos folder such a name
    // begins with the folder's token, and CompletePath or PhotosFolder() is needed to reach the
    // file.
    QStringList Files()
    {
        QStringList files;
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            files << P(i).FileName();
        return files;
    }

    // The items of the album file on disk.
    static std::vector<std::shared_ptr<CPhoto>> ItemsOnDisk(const QString& album)
    {
        // The album file is read back by a reader of its own, so the result shows what was saved
        // and not what the open album holds. Slot 0 is no item here either: an album of two photos
        // gives three entries, and the first photo is entry 1.
        QStringList lines;
        EXPECT_TRUE(sys::ReadTextLines(album, &lines));
        albumfile::AlbumReader reader;
        reader.ReadLines(lines);
        return reader.Photos;
    }

    QString PhotosFolder() { return M().Album.GetAlbumPhotosPath(M().Album.Album_FileName); }

    // Tests with several cases assign a fresh ScriptedDialogs to this member, which drops old
    // answers and calls. The object stays at its address, so the handler set in SetUp remains
    // valid.
    forms::ScriptedDialogs dialogs_;
    forms::DialogHandler* previous_ = nullptr;
    int turnDialogs_ = 0;
    int brightDialogs_ = 0;
    QString turnLabel_;
    int formatDialogs_ = 0;
    int targetDialogs_ = 0;
    QString formatCaption_;
};

// ---------------------------------------------------------------- turning

TEST_F(PhotoCommands, TurningOnePhotoAddsTheDialogsTurnWithOneUndoStep)
{
    // Angles are kept between 0 and 359: 270 + 180 is 450 and becomes 90, and 90 less two quarters
    // is -90 and becomes 270. Four quarters to the right add up to nothing, so that row expects no
    // undo step although OK was pressed.
    struct Case {
        const char* what;
        int arcBefore;
        const char* presses;
        int arcAfter;
        bool recorded;
    } cases[] = {
        {"a quarter to the right", 0, "ro", 90, true},
        {"270 by a half turn gives 90", 270, "ho", 90, true},
        {"left twice from 90", 90, "llo", 270, true},
        {"a full turn is no turn", 0, "rrrro", 0, false},
        {"cancelled", 0, "rc", 0, false},
        {"OK at once", 180, "o", 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("pp"));
        Click(2);
        // The angle is set directly on the item, without painting its cell. The cell therefore
        // still shows the photo as before, and the command has to add just the dialog's turn to
        // it.
        P(2).Arc = c.arcBefore;
        const QImage before = Cell(2);
        AnswerTurn(c.presses);
        ClickLeftBar("rotate");
        EXPECT_EQ(turnDialogs_, 1);
        EXPECT_EQ(turnLabel_,
                  QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um das Photo zu drehen:"));
        EXPECT_EQ(P(2).Arc, c.arcAfter);
        EXPECT_EQ(P(1).Arc, 0);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), c.recorded ? 1 : 0);
        EXPECT_EQ(M().Album.Album_Changed, c.recorded);
        // The remainder of a negative number is negative in C++, hence the added 360: from 270 to
        // 90 the difference is -180, which gives 180. Rows without a turn give 0, and the cell
        // must then be unchanged.
        const int turn = ((c.arcAfter - c.arcBefore) % 360 + 360) % 360;
        EXPECT_EQ(Cell(2), before.transformed(QTransform().rotate(turn))) << "the cell turned in place";
        if (c.recorded) {
            // The undo does not turn the cell back; it resets the index to 0, which asks for a new
            // thumbnail.
            shelltest::EditorAlbum().UndoRedo(true);
            EXPECT_EQ(P(2).Arc, c.arcBefore);
            EXPECT_EQ(P(2).ThumbNailIndex, 0) << "undo makes the thumbnail again";
        }
    }
    // Without a current item nothing asks.
    MakeAlbum(QStringLiteral("pp"));
    AnswerTurn("ro");
    // Called directly, without a click on an item before it, so there is no current one.
    // AnswerTurn has just set the counter to 0, and it has to stay there.
    M().PhotoRotate();
    EXPECT_EQ(turnDialogs_, 0);
}

TEST_F(PhotoCommands, TurningSeveralPhotosFromTheMenuIsOneUndoStep)
{
    MakeAlbum(QStringLiteral("pppp"));
    SelectCells({1, 3, 4});
    // Different angles to begin with show that the turn is added to each photo's own angle: a
    // quarter to the left makes 90 of 180, 0 of 90 and 270 of 0.
    P(1).Arc = 180;
    P(3).Arc = 90;
    const QImage cell1 = Cell(1), cell2 = Cell(2), cell3 = Cell(3);
    AnswerTurn("lo");
    Menus().mnuPhotoRotate.Click();
    EXPECT_EQ(turnDialogs_, 1);
    EXPECT_EQ(turnLabel_,
              QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um die Photos zu drehen:"));
    EXPECT_EQ(P(1).Arc, 90);
    EXPECT_EQ(P(2).Arc, 0) << "not selected";
    EXPECT_EQ(P(3).Arc, 0);
    EXPECT_EQ(P(4).Arc, 270);
    // A quarter to the left is 270 degrees clockwise. The comparison is with the cell as it was,
    // not with the angle, because the angles were set without painting the cells.
    EXPECT_EQ(Cell(1), cell1.transformed(QTransform().rotate(270)));
    EXPECT_EQ(Cell(2), cell2);
    EXPECT_EQ(Cell(3), cell3.transformed(QTransform().rotate(270)));
    EXPECT_TRUE(M().Album.Album_Changed);
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    // A single undo has to give back 180, 90 and 0, so the step must hold the former angle of each
    // photo and not one common turn.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(P(1).Arc, 180);
    EXPECT_EQ(P(3).Arc, 90);
    EXPECT_EQ(P(4).Arc, 0);
    for (int i : {1, 3, 4})
        EXPECT_EQ(P(i).ThumbNailIndex, 0) << i << ": its thumbnail is made again";
    EXPECT_GE(P(2).ThumbNailIndex, 1);

    // Cancelled: nothing changes and the redo history stays.
    AnswerTurn("rc");
    Menus().mnuPhotoRotate.Click();
    EXPECT_EQ(P(1).Arc, 180);
    // The step undone above can still be redone. A cancelled dialog that recorded an empty step,
    // or cleared the history beforehand, would lose it.
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 1);
}

// ---------------------------------------------------------------- brightness

TEST_F(PhotoCommands, BrightnessForOnePhotoIsOneUndoStepAndRebuildsItsThumbnail)
{
    struct Case {
        const char* what;
        int pageUps;
        char close;
        // A curve maps a brightness to another one, and an unset curve maps 100 to 100. The
        // slider's 15 per page therefore shows directly as 115 or 130.
        int valueAt100; // the photo's curve at 100 afterwards
        bool recorded;
    } cases[] = {
        {"brighter by a page", 1, 'o', 115, true},
        {"two pages", 2, 'o', 130, true},
        {"OK without a change", 0, 'o', 100, false},
        {"cancelled", 1, 'c', 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("pp"));
        Click(2);
        AnswerBright(c.pageUps, c.close);
        ClickLeftBar("bright");
        EXPECT_EQ(brightDialogs_, 1);
        EXPECT_EQ(P(2).Gradation->Value(100), c.valueAt100);
        EXPECT_FALSE(P(1).Gradation->IsSet());
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), c.recorded ? 1 : 0);
        EXPECT_EQ(M().Album.Album_Changed, c.recorded);
        // Without a recorded change there is no new thumbnail to wait for and no step to undo.
        if (!c.recorded)
            continue;
        // Taken before the wait, while the cell still shows the old thumbnail. The wait then lets
        // the new one arrive, and the same pixel must have become brighter in red.
        const QImage before = Cell(2);
        WaitForThumbnails();
        EXPECT_GE(P(2).ThumbNailIndex, 1) << "the thumbnail is made again";
        EXPECT_GT(qRed(Cell(2).pixel(60, 45)), qRed(before.pixel(60, 45))) << "and shows the brighter photo";
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_FALSE(P(2).Gradation->IsSet());
    }
}

TEST_F(PhotoCommands, BrightnessForSeveralPhotosComposesOrReplacesTheirCurves)
{
    // Photo 1 starts at 100 + 20 = 120. With the old curve as the base it reaches 120 + 15 = 135;
    // with the old curve dropped it reaches 115, the same as photo 3, which had none.
    struct Case {
        const char* what;
        bool discard;
        int photo1At100, photo3At100;
    } cases[] = {
        // Photo 1 is brighter by 20 already, photo 3 unchanged; both get a page (15) more.
        {"the old curve as the base", false, 135, 115},
        {"the old curve dropped", true, 115, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("ppp"));
        P(1).Gradation->ChangeBrightness(20);
        SelectCells({1, 3});
        AnswerBright(1, 'o', c.discard);
        Menus().mnuPhotoBright.Click();
        EXPECT_EQ(brightDialogs_, 1);
        EXPECT_EQ(P(1).Gradation->Value(100), c.photo1At100);
        EXPECT_EQ(P(3).Gradation->Value(100), c.photo3At100);
        EXPECT_FALSE(P(2).Gradation->IsSet()) << "not selected";
        EXPECT_EQ(P(1).ThumbNailIndex, 0);
        EXPECT_EQ(P(3).ThumbNailIndex, 0);
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        // Each photo holds a curve of its own.
        P(3).Gradation->ChangeBrightness(5);
        // A curve object shared by both photos would change photo 1 along with photo 3. The 5 is
        // taken off again below, so the undo starts from the state the command left.
        EXPECT_EQ(P(1).Gradation->Value(100), c.photo1At100);
        P(3).Gradation->ChangeBrightness(-5);
        shelltest::EditorAlbum().UndoRedo(true);
        // Also after the old curve was dropped, the undo has to bring it back: 120 is the 20 given
        // to photo 1 before the command, and photo 3 has no curve again.
        EXPECT_EQ(P(1).Gradation->Value(100), 120);
        EXPECT_FALSE(P(3).Gradation->IsSet());
    }
    // The base is taken as drawn: a curve already at white stays at its top.
    MakeAlbum(QStringLiteral("pp"));
    // 100 + 200 would be 300, but the base counts as it is drawn, at most 255. The page of 15 goes
    // on top of that, so 270 is expected and not 315; the sum itself is not cut off.
    P(1).Gradation->ChangeBrightness(200);
    SelectCells({1, 2});
    AnswerBright(1, 'o');
    Menus().mnuPhotoBright.Click();
    EXPECT_EQ(P(1).Gradation->Value(100), 255 + 15);
    // Cancelled: nothing changes.
    AnswerBright(1, 'c');
    Menus().mnuPhotoBright.Click();
    EXPECT_EQ(P(2).Gradation->Value(100), 115);
    // The one step is that of the run before; the cancelled dialog added none, and photo 2 keeps
    // its 115.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

TEST_F(PhotoCommands, BrightnessDialogOnALargePhotoStaysUsableAndShowsThePhotoOnceItArrives)
{
    // Item 2 becomes a photo of 18 million pixels in one colour; every
    // worker is held, so its read waits however fast the machine is.
    MakeAlbum(QStringLiteral("pp"));
    const QColor colour(200, 40, 40);
    QImage big(6000, 3000, QImage::Format_RGB32);
    big.fill(colour);
    // The file is exchanged after MakeAlbum has waited for the thumbnails, so the small photo's
    // thumbnail is done and the large one is first read for the dialog.
    ASSERT_TRUE(big.save(P(2).FileName(), "JPG", 90));
    big = QImage();
    // JPEG coding shifts colours slightly, so up to 11 steps of difference per channel count as
    // the same colour.
    const auto showsColour = [&](const forms::PictureBox& box) {
        const QColor c = box.Surface().pixelColor(45, 45);
        return std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
               std::abs(c.blue() - colour.blue()) < 12;
    };
    for (const bool waitForIt : {true, false}) {
        SCOPED_TRACE(waitForIt ? "waited for" : "closed before it arrives");
        Click(2);
        // Held through a pointer so that the workers can be let go at a chosen moment: inside the
        // dialog in the first round, after it has closed in the second.
        auto held = std::make_unique<testsupport::HeldWorkers>();
        bool blankMeanwhile = false, keysActed = false, shown = false;
        frmBright::ScriptedUser = [&](frmBright& dialog) {
            // Both pictures are looked at before anything else happens in the dialog. With the
            // workers held, the photo cannot have arrived yet.
            blankMeanwhile = !showsColour(dialog.picOld) && !showsColour(dialog.Picture1);
            testsupport::PressKey(dialog.sldBrightness.Widget(), Qt::Key_PageUp);
            keysActed = dialog.sldBrightness.Value() != 0;
            if (waitForIt) {
                held->LetGo();
                // Waiting for the workers is not enough: the finished photo is handed to the
                // dialog through the window's events, which RunUntil lets run between its checks.
                testsupport::RunUntil([&] {
                    gdi::WaitForBackgroundPictures();
                    return showsColour(dialog.picOld);
                });
                // Picture1 shows the photo with the slider's page on top, a red of about 215
                // instead of 200, which is outside the tolerance of showsColour. It is therefore
                // checked for not being white any more.
                shown = showsColour(dialog.picOld) && dialog.Picture1.Surface().pixelColor(45, 45) != Qt::white;
            }
            testsupport::ClickButton(dialog.Command2);
        };
        ClickLeftBar("bright");
        // A read let go with its dialog draws nothing once it arrives.
        held.reset();
        // The read is first brought to its end, then its arrival is delivered by DoEvents. That
        // order makes the second round meet the case of a photo that arrives when its dialog is
        // closed.
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        EXPECT_TRUE(blankMeanwhile) << "the dialog opens without waiting for the photo";
        EXPECT_TRUE(keysActed);
        EXPECT_EQ(shown, waitForIt);
        EXPECT_FALSE(P(2).Gradation->IsSet());
    }
}

// ---------------------------------------------------------------- the multiple cut

TEST_F(PhotoCommands, TheMultipleCutCutsTheSelectionToTheChosenShapeWithOneUndoStep)
{
    MakeAlbum(QStringLiteral("ppp"));
    SelectCells({1, 3});
    bool cuttingShown = false;
    // The hook is set for both halves of the test: in the cancelled one it has to stay uncalled,
    // which cuttingShown tells.
    frmCutting::ScriptedUser = [&](frmCutting& run) {
        cuttingShown = true;
        // The window as it shows: its timer starts the run, which unloads it at the end.
        run.Show();
        // The events are run here until the window unloads itself. A hook that returned at once
        // would leave the run unfinished when the command goes on.
        while (run.Loaded())
            forms::DoEvents();
    };
    // Cancelled: no run.
    frmCutMultiple::ScriptedUser = [](frmCutMultiple& d) { testsupport::ClickButton(d.btnCancel); };
    ClickLeftBar("multicut");
    EXPECT_FALSE(cuttingShown);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);

    // A shape typed in by the user, 1 to 1. The option that follows it makes the photos take that
    // shape.
    frmCutMultiple::ScriptedUser = [](frmCutMultiple& d) {
        testsupport::Click(d.optUserFmt);
        testsupport::RetypeText(d.txtFmtX, QStringLiteral("1"));
        testsupport::RetypeText(d.txtFmtY, QStringLiteral("1"));
        testsupport::Click(d.optUsePhotosForce);
        testsupport::ClickButton(d.btnOK);
    };
    ClickLeftBar("multicut");
    EXPECT_TRUE(cuttingShown);
    EXPECT_FALSE(forms::IsLoaded<frmCutMultiple>()) << "the dialog is let go after the run";
    for (int i : {1, 3}) {
        // A 400 x 300 photo needs 300 x 300, so 100 columns go and no row. The sum is compared
        // because how the 100 are shared between left and right is not what this test is about.
        EXPECT_EQ(P(i).LeftCut + P(i).RightCut, 100) << i << ": 400 x 300 becomes square";
        EXPECT_EQ(P(i).TopCut + P(i).BottomCut, 0) << i;
    }
    EXPECT_EQ(P(2).LeftCut + P(2).RightCut, 0) << "not selected";
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(P(1).LeftCut + P(1).RightCut, 0);
    EXPECT_EQ(P(3).LeftCut + P(3).RightCut, 0);
}

// ---------------------------------------------------------------- removing

TEST_F(PhotoCommands, RemovingMakesTheNextItemCurrentAndOneUndoBringsAllBack)
{
    // After one removal the item behind it moves up and becomes current: without item 3, old item
    // 4 stands at place 3. Without a successor it is the new last one, 4. The third row selects
    // out of order, to show that the order of the clicks does not matter.
    struct Case {
        const char* what;
        std::initializer_list<int> selected; // clicked, then Ctrl-clicked
        int currentAfter;
        QString remaining;
    } cases[] = {
        {"the current middle item", {3}, 3, QStringLiteral("1245")},
        {"the current last item", {5}, 4, QStringLiteral("1234")},
        {"several: none is current", {4, 1, 2}, 0, QStringLiteral("35")},
        {"every item", {1, 2, 3, 4, 5}, 0, QString()},
    };
    // The last digit of each file name in album order, so "1245" says both which items are left
    // and that they kept their order. This works for up to nine items.
    auto names = [&] {
        QString out;
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            out += QFileInfo(P(i).FileName()).completeBaseName().right(1);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("ppppp"));
        SelectCells(c.selected);
        const QStringList before = Files();
        Key(Qt::Key_Delete);
        EXPECT_EQ(names(), c.remaining);
        EXPECT_EQ(M().Album.Album_MarkedPhoto, c.currentAfter);
        // Selection() lists the selected cells and, after the m, the current item. A removal of
        // several leaves both empty, written as " m0".
        EXPECT_EQ(Selection(),
                  c.currentAfter ? QStringLiteral("%1 m%1").arg(c.currentAfter) : QStringLiteral(" m0"));
        EXPECT_TRUE(M().Album.Album_Changed);
        for (const QString& file : before)
            EXPECT_TRUE(QFile::exists(file)) << "the files stay on disk";
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        shelltest::EditorAlbum().UndoRedo(true);
        // Comparing the whole list shows the places as well. For the row 4, 1, 2 this means that
        // three items from different spots have to return to where they stood.
        EXPECT_EQ(Files(), before) << "every item is back at its old place";
    }
}

// "Alle markieren", "Entfernen" and "Rückgängig" on a big album hold the
// window in proportion to its size: ten times the items, about ten times the
// longest wait (recording the removal and undoing it must not grow with the
// square of the items).
TEST_F(PhotoCommands, RemovingEveryItemOfABigAlbumAndUndoingItHoldTheWindowInProportion)
{
    // The edit bar's button lights up at once.
    M().AlbEditBar.DoAnimate = false;
    AlbumDocument& album = shelltest::EditorAlbum();
    // Fills the album, then measures the longest time the window is held while everything is
    // selected, removed and brought back by the undo button. The pages have no file, so no photo
    // is decoded on the way.
    const auto removeAllAndUndo = [&](int items) {
        album.ClearPhotos();
        for (int i = 1; i <= items; ++i) {
            auto page = std::make_shared<CPhoto>();
            page->Caption = QString::number(i);
            album.AppendPhoto(page);
        }
        // The album was filled directly and not opened through the window, so what the page
        // remembers of the previous round is reset by hand before the page is shown again.
        M().Album_PhotosPageLoaded = false;
        M().Album.Album_MarkedPhoto = 0;
        M().Album.SelectedCount = 0;
        M().PhotoList().SelectionAnchor = 0;
        M().SetRegisterPage(1);
        album.ClearUndoHistory();
        // A copy of the pointers. It keeps the removed items alive, and the comparison after the
        // undo is by identity and place, so equal-looking new items would not pass.
        const std::vector<std::shared_ptr<CPhoto>> before = album.Photos();
        int32_t left = -1, undo = 0;
        const double block = testsupport::LongestBlock([&] {
            Menus().mnuSelAll.Click();
            Menus().mnuPhotoDelete.Click();
            // Results are stored here and checked after the measurement, so the checks add nothing
            // to the measured time.
            left = album.PhotosUpperBound();
            undo = testsupport::BarObjectWithAction(M().AlbEditBar, QStringLiteral("Undo"));
            testsupport::ClickBarObject(M().AlbEditBar, undo);
        });
        EXPECT_EQ(left, 0) << items;
        EXPECT_GT(undo, 0);
        EXPECT_TRUE(album.Photos() == before) << items << ": every item is back in its place";
        EXPECT_EQ(M().Album.SelectedCount, items);
        return block;
    };
    constexpr int kSmall = 5000, kLarge = 50000;
    double small = 1e9, large = 1e9;
    // The shortest of three rounds counts for each size, because other load on the machine can
    // only lengthen a round.
    for (int round = 0; round < 3; ++round) {
        small = std::min(small, removeAllAndUndo(kSmall));
        large = std::min(large, removeAllAndUndo(kLarge));
    }
    // Ten times the items should take about ten times as long; work that grows with the square
    // would take about a hundred times. The limit of 20 lies between the two and leaves room for
    // scatter.
    EXPECT_LE(large / small, 20.0) << small << " s for " << kSmall << " items, " << large << " s for "
                                   << kLarge;
}

TEST_F(PhotoCommands, RemovingFromTheBarsAndTheMenuNeedsASelection)
{
    MakeAlbum(QStringLiteral("ppv"));
    // MakeAlbum selects no item, so the command finds nothing to remove and must record no step.
    Menus().mnuPhotoDelete.Click();
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3) << "nothing selected";
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    Click(3);
    Menus().mnuPhotoDelete.Click();
    // The removed item was the last, so the selection moves to the one before it. That is what
    // lets the bar's button below remove again without another click.
    EXPECT_EQ(Selection(), QStringLiteral("2 m2"));
    const int32_t remove = testsupport::BarObjectWithAction(M().dbEditBottom, QStringLiteral("remove"));
    ASSERT_GT(remove, 0);
    testsupport::ClickBarObject(M().dbEditBottom, remove);
    EXPECT_EQ(Selection(), QStringLiteral("1 m1"));
    // Two commands, two steps: one from the menu and one from the bar.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
}

// ---------------------------------------------------------------- exporting

TEST_F(PhotoCommands, ExportCopiesUnderFreeNamesWithTheEditsAndLeavesTheAlbumAlone)
{
    const QString target = testsupport::HomeDir() + QStringLiteral("/Export");
    QDir().mkpath(target);
    MakeAlbum(QStringLiteral("pvpe"));
    P(1).Arc = 90;
    // Taken names: the photo and the video get the first free number.
    WritePhoto(target + QStringLiteral("/bild1.jpg"), 10, 10);
    // With "bild1.jpg" and "bild1 (1).jpg" taken, the photo has to become "bild1 (2).jpg". The
    // video finds just its plain name taken and becomes "clip2 (1).avi".
    WritePhoto(target + QStringLiteral("/bild1 (1).jpg"), 10, 10);
    QFile(target + QStringLiteral("/clip2.avi")).open(QIODevice::WriteOnly);
    {
        // Bytes of its own, so that the digest compared below tells this video from the empty file
        // that already has its name in the target folder.
        QFile video(P(2).FileName());
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write("RIFF-video-bytes");
    }
    SelectCells({1, 2, 3, 4});
    const QStringList before = Files();
    dialogs_.AnswerFolder(target);
    AnswerFormat();
    // Catches the request to show the target folder, so the test starts no other program and can
    // check which folder was meant.
    testsupport::UrlCatcher opened({QStringLiteral("file")});
    Menus().mnuPhotoExport.Click();

    EXPECT_EQ(dialogs_.Calls().at(0).title,
              QStringLiteral("In welchen Ordner sollen die Dateien exportiert werden?"));
    EXPECT_EQ(formatDialogs_, 1);
    EXPECT_EQ(formatCaption_, QStringLiteral("Photodateien exportieren"));
    EXPECT_EQ(PictureSize(target + QStringLiteral("/bild1 (2).jpg")), QSize(300, 400))
        << "turned as in the album";
    EXPECT_EQ(PictureSize(target + QStringLiteral("/bild3.jpg")), QSize(400, 300));
    EXPECT_EQ(Digest(target + QStringLiteral("/clip2 (1).avi")), Digest(P(2).FileName()))
        << "a video goes unchanged";
    // Three files were there before and three came: two photos and the video. The fourth item adds
    // no file.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 6);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), target);
    // An export works on copies: the items keep their names and their turn, and the album counts
    // as unchanged.
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(P(1).Arc, 90);
    EXPECT_FALSE(M().Album.Album_Changed);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

// Without a program that opens folders, the user reads where the exported
// photos went.
TEST_F(PhotoCommands, AnExportThatNoProgramShowsNamesItsFolder)
{
    const QString target = testsupport::HomeDir() + QStringLiteral("/Export");
    QDir().mkpath(target);
    MakeAlbum(QStringLiteral("p"));
    SelectCells({1});
    // The answers are used in the order of the questions: the folder first, then OK for the
    // message that the folder cannot be shown.
    dialogs_.AnswerFolder(target).Answer(forms::vbOK);
    AnswerFormat();
    const testsupport::NoFileManager noFileManager;
    Menus().mnuPhotoExport.Click();
    // The export itself has succeeded; what fails is just showing the folder, so the photo must be
    // there.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 1);
    ASSERT_FALSE(dialogs_.Calls().empty());
    EXPECT_EQ(dialogs_.Calls().back().text,
              QStringLiteral("Der Ordner\r\n    ") + target +
                  QStringLiteral("\r\nkann nicht angezeigt werden: Es wurde kein Programm gefunden, das Ordner "
                                 "öffnet (etwa ein Dateimanager)."));
}

TEST_F(PhotoCommands, ExportOfVideosAsksNoFormatAndACancelledFolderEndsIt)
{
    const QString target = testsupport::HomeDir() + QStringLiteral("/Export");
    QDir().mkpath(target);
    MakeAlbum(QStringLiteral("vpv"));
    // The photo between the two videos is not selected, so the format dialog has no reason to come
    // although the album holds a photo.
    SelectCells({1, 3});
    AnswerFormat();
    testsupport::UrlCatcher opened({QStringLiteral("file")});
    dialogs_.AnswerCancel();
    Menus().mnuPhotoExport.Click();
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_TRUE(opened.urls.isEmpty());

    dialogs_.AnswerFolder(target);
    // The second run gets a folder. The one caught address at the end counts over both runs, which
    // shows that the cancelled one opened nothing.
    Menus().mnuPhotoExport.Click();
    EXPECT_EQ(formatDialogs_, 0);
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"clip1.avi", "clip3.avi"}));
    EXPECT_EQ(opened.urls.size(), 1);
}

// ---------------------------------------------------------------- storing edits

TEST_F(PhotoCommands, StoringIntoNewFilesKeepsTheOriginalsAndOneUndoStep)
{
    MakeAlbum(QStringLiteral("ppv"));
    P(1).Arc = 90;
    // The cut is taken before the turn: 400 less 40 leaves 360 x 300, and the quarter turn makes
    // 300 x 360 of it.
    P(1).LeftCut = 40;
    SelectCells({1, 2, 3});
    const QByteArray original1 = Digest(P(1).FileName());
    const QStringList before = Files();
    AnswerTarget(false); // new files in the album's photos folder
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    EXPECT_EQ(targetDialogs_, 1);
    EXPECT_EQ(formatCaption_, QStringLiteral("Bearbeitungen in Photodateien speichern"));
    // The item now holds the token of the album's photos folder instead of a full path. The file
    // itself is looked up through PhotosFolder().
    EXPECT_EQ(P(1).FileName(), modAlsoInViewer::AlbumPhotosPathToken + QStringLiteral("/bild1.jpg"));
    EXPECT_EQ(PictureSize(PhotosFolder() + QStringLiteral("/bild1.jpg")), QSize(300, 360));
    EXPECT_EQ(P(1).Arc, 0);
    EXPECT_EQ(P(1).LeftCut, 0);
    EXPECT_EQ(P(2).FileName(), before[1]) << "an unedited photo keeps its file";
    EXPECT_EQ(P(3).FileName(), before[2]) << "a video is left alone";
    EXPECT_EQ(Digest(before[0]), original1) << "the original stays untouched";
    EXPECT_TRUE(M().Album.Album_Changed);

    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    shelltest::EditorAlbum().UndoRedo(true);
    // The undo brings back the name and the edits together. One without the other would show the
    // original without its turn, or the turned file turned a second time.
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(P(1).Arc, 90);
    EXPECT_EQ(P(1).LeftCut, 40);
}

TEST_F(PhotoCommands, StoringOverTheOriginalsSavesTheAlbumWithTheEditsReset)
{
    // Storing over the originals saves the album in the same command, so the folder of the album
    // file has to exist.
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("pp"));
    P(1).Arc = 90;
    P(2).Gradation->ChangeBrightness(30);
    SelectCells({1, 2});
    const QStringList before = Files();
    AnswerTarget(true); // over the original files
    AnswerFormat([](frmSavePicSet& d) { EXPECT_FALSE(d.optFormat[1].Enabled()) << "the format stays"; });
    Menus().mnuPhotoStore.Click();

    EXPECT_EQ(Files(), before);
    EXPECT_EQ(PictureSize(before[0]), QSize(300, 400));
    EXPECT_EQ(P(1).Arc, 0);
    EXPECT_FALSE(P(2).Gradation->IsSet());
    // Slot 0 and two photos. The file on disk matters as much as the open album: an old angle left
    // there would turn the already turned picture once more when the album is opened next.
    const auto onDisk = ItemsOnDisk(M().Album.Album_FileName);
    ASSERT_EQ(onDisk.size(), 3u);
    EXPECT_EQ(onDisk[1]->Arc, 0) << "the saved album does not turn the turned file again";
    EXPECT_FALSE(onDisk[2]->Gradation->IsSet());
    EXPECT_FALSE(M().Album.Album_Changed);
    // The photo files themselves have changed. An undo step would put the edits back onto pictures
    // that already contain them, so both histories are empty.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 0);
    // The copies kept aside are deleted on a worker.
    testsupport::RunUntil([&] { return QDir(folder_).entryList(QDir::Files | QDir::Hidden).size() == 2; });
    // Hidden files are listed too, because the kept copies have names that begin with a dot.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copies left behind";
}

TEST_F(PhotoCommands, TheOriginalKeptAsideIsDeletedOffTheWindowsThreadOnceTheStoreIsDone)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    struct Case {
        const char* what;
        bool refused; // the photo cannot be read: nothing is stored
    };
    for (const Case c : {Case{"stored", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = M().Album.CompletePath(P(1).FileName());
        // The name of the copy is asked from the same function the store uses, so the hook below
        // slows the deletion of exactly that file.
        const QString kept = modKorvi::KeptOriginalOf(source);
        if (c.refused) {
            QFile damaged(source);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("no picture at all");
        }
        P(1).Arc = 90;
        SelectCells({1});
        AnswerTarget(true);
        AnswerFormat();
        if (c.refused)
            dialogs_.Answer(forms::vbOK); // "... konnte leider nicht gespeichert werden."
        // Deleting the copy goes as slowly as freeing a copy of a gigabyte,
        // until the window's thread is back from the menu.
        std::atomic<bool> menuDone{false}, deleted{false}, onWindowsThread{false};
        QThread* window = QThread::currentThread();
        // The hook is called before a file is removed; 0 lets the removal go on. Were it called on
        // the window's thread, menuDone could not become true while it waits, so the 2 seconds
        // bound the wait and onWindowsThread records the failure.
        sys::detail::RemoveFaultForTesting = [&](const QString& path) {
            if (path != kept)
                return 0;
            onWindowsThread = QThread::currentThread() == window;
            QElapsedTimer waiting;
            waiting.start();
            while (!menuDone && waiting.elapsed() < 2000)
                QThread::msleep(5);
            deleted = true;
            return 0;
        };
        Menus().mnuPhotoStore.Click();
        menuDone = true;
        // The hook refers to locals of this loop, so the test waits until the deletion is through
        // before it takes the hook away.
        EXPECT_TRUE(testsupport::RunUntil([&] { return deleted && !QFile::exists(kept); }))
            << "the copy is deleted";
        sys::detail::RemoveFaultForTesting = nullptr;
        EXPECT_FALSE(onWindowsThread) << "the window waited for the copy's deletion";
        // A stored turn is reset because it is now in the pixels. A refused photo keeps its 90
        // degrees, since its file was not replaced.
        EXPECT_EQ(P(1).Arc, c.refused ? 90 : 0);
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, StoringOverTheOriginalsRemovesNoBackupBeforeTheNewFilesAreOnTheDisk)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("pp"));
    P(1).Arc = 90;
    // Two photos, because the order has to hold for both: the album is saved once after the last
    // of them, and neither original may go before that.
    P(2).Arc = 270;
    SelectCells({1, 2});
    const QStringList files = Files();
    std::vector<std::pair<sys::detail::DiskStep, QString>> steps;
    std::mutex stepsHeld; // the kept copies are deleted on a worker
    // Records each disk step with its path in the order it happens. The checks below compare
    // positions in this list.
    sys::detail::DiskStepForTesting = [&](sys::detail::DiskStep step, const QString& path) {
        std::lock_guard lock(stepsHeld);
        steps.emplace_back(step, path);
    };
    // Takes the hook away on every way out, also when an ASSERT returns early. It is declared
    // after the list and the lock the hook uses, so it goes before they do.
    struct Reset {
        ~Reset() { sys::detail::DiskStepForTesting = nullptr; }
    } reset;
    AnswerTarget(true); // over the original files
    AnswerFormat();
    Menus().mnuPhotoStore.Click();
    // The store returns before the worker has deleted the copies, so the record is complete only
    // when both removals are in it.
    testsupport::RunUntil([&] {
        std::lock_guard lock(stepsHeld);
        return std::count_if(steps.begin(), steps.end(), [](const auto& s) {
                   return s.first == sys::detail::DiskStep::FileRemoved &&
                          s.second.endsWith(QLatin1String(".original"));
               }) == 2;
    });
    std::lock_guard lock(stepsHeld);
    sys::detail::DiskStepForTesting = nullptr;
    EXPECT_EQ(P(1).Arc, 0);
    EXPECT_EQ(P(2).Arc, 0);

    // Finds the first record of that step for that path, or the end when there is none.
    const auto at = [&](sys::detail::DiskStep step, const QString& path) {
        return std::find(steps.begin(), steps.end(), std::make_pair(step, path));
    };
    const auto album = at(sys::detail::DiskStep::FileFlushed, M().Album.Album_FileName);
    ASSERT_NE(album, steps.end()) << "the album was not saved";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString name = QFileInfo(file).fileName();
        const auto stored = at(sys::detail::DiskStep::FileFlushed, file);
        ASSERT_NE(stored, steps.end()) << "the new file was never flushed";
        // The search starts at the flush of the new file, so it finds the first flush of the
        // folder after it. If none came, placed is the end of the list, no removal lies behind it,
        // and the checks below fail.
        const auto placed =
            std::find(stored, steps.end(), std::make_pair(sys::detail::DiskStep::FolderFlushed, folder_));
        // What was kept of the original: the file renamed aside while the new
        // one is copied in, and the hidden copy kept until the album is saved.
        int backups = 0, originals = 0;
        for (auto s = steps.begin(); s != steps.end(); ++s) {
            const QString removed = QFileInfo(s->second).fileName();
            // Removals elsewhere, such as in the folder for temporary files, are passed over, and
            // the name check below leaves out other files in this folder.
            if (s->first != sys::detail::DiskStep::FileRemoved ||
                QFileInfo(s->second).absolutePath() != folder_)
                continue;
            if (removed == QLatin1Char('.') + name + QStringLiteral(".original")) {
                ++originals;
                EXPECT_GT(s, album) << "the kept original went before the album was on the disk";
            } else if (removed == QLatin1Char('.') + name + QStringLiteral(".backup")) {
                ++backups;
            } else {
                continue;
            }
            EXPECT_GT(s, stored) << "a backup went before the new file's data was on the disk";
            EXPECT_GT(s, placed) << "a backup went before the new file's place was on the disk";
        }
        // Exactly one of each kind. A count of 0 would mean that the order checks above had
        // nothing to check.
        EXPECT_EQ(backups, 1);
        EXPECT_EQ(originals, 1);
    }
    // The copies kept aside are deleted on a worker.
    testsupport::RunUntil([&] { return QDir(folder_).entryList(QDir::Files | QDir::Hidden).size() == 2; });
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copies left behind";
}

TEST_F(PhotoCommands, ACancelPartwaySavesWhatWasStoredSoTheAlbumMatchesTheFiles)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("ppp"));
    // The second photo's file is damaged: storing it fails and the user cancels.
    {
        QFile damaged(P(2).FileName());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file starts like a JPEG, so it is taken for one, but it holds no picture that could
        // be decoded.
        damaged.write("\xFF\xD8\xFF\xE0 not a picture");
    }
    for (int i = 1; i <= 3; ++i)
        P(i).Arc = 90;
    SelectCells({1, 2, 3});
    const QByteArray third = Digest(P(3).FileName());
    AnswerTarget(true);
    // The one message is the failure of photo 2. Cancel as its answer ends the run before photo 3.
    dialogs_.Answer(forms::vbCancel);
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains(QStringLiteral("konnte leider nicht gespeichert werden.")));
    EXPECT_EQ(PictureSize(P(1).FileName()), QSize(300, 400)) << "stored before the cancel";
    EXPECT_EQ(Digest(P(3).FileName()), third) << "not reached";
    const auto onDisk = ItemsOnDisk(M().Album.Album_FileName);
    // Slot 0 and three photos. The first is saved with the angle 0, since its file is already
    // turned; the other two keep 90, because their files are unchanged. A cancel that skipped the
    // save would leave the first turned twice.
    ASSERT_EQ(onDisk.size(), 4u);
    EXPECT_EQ(onDisk[1]->Arc, 0);
    EXPECT_EQ(onDisk[2]->Arc, 90);
    EXPECT_EQ(onDisk[3]->Arc, 90);
    EXPECT_EQ(P(1).Arc, 0);
    EXPECT_EQ(P(3).Arc, 90);
}

TEST_F(PhotoCommands, AFailedSaveBringsBackTheOriginalsAndTheEdits)
{
    // The album's folder is gone: it cannot be saved.
    M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Weg/Urlaub.kvb");
    MakeAlbum(QStringLiteral("pp"));
    P(1).Arc = 90;
    // A different edit on each photo shows that both kinds are given back.
    P(2).LeftCut = 50;
    SelectCells({1, 2});
    const QStringList before = Files();
    const QByteArray first = Digest(before[0]), second = Digest(before[1]);
    // Earlier work stays undoable and redoable.
    auto earlier = std::make_shared<CUndoStep>();
    // A step that is recorded and undone at once, so the redo history holds one entry before the
    // store begins.
    earlier->AddItem(CUndoStep::PropertyChanged, 1, QStringLiteral("Caption"), QString());
    shelltest::EditorAlbum().PushUndoStep(earlier);
    shelltest::EditorAlbum().Undo();
    ASSERT_TRUE(shelltest::EditorAlbum().CanRedo());
    // The album was saved as it is.
    M().Album.Album_Changed = false;
    AnswerTarget(true);
    // Two messages are expected: that the album's folder is not there, and that the original files
    // have been restored.
    dialogs_.Answer(forms::vbOK).Answer(forms::vbOK);
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    ASSERT_EQ(dialogs_.Calls().size(), 2u);
    EXPECT_TRUE(
        dialogs_.Calls()[0].text.startsWith(QStringLiteral("Der Ordner, in dem das Album gespeichert")));
    EXPECT_TRUE(dialogs_.Calls()[1].text.contains(QStringLiteral("Originaldateien wiederhergestellt")));
    EXPECT_EQ(Digest(before[0]), first);
    EXPECT_EQ(Digest(before[1]), second);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(P(1).Arc, 90);
    EXPECT_EQ(P(2).LeftCut, 50);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    // A store that succeeds clears both histories, one that is taken back must not: the files are
    // the old ones again, so the earlier step still fits.
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 1);
    EXPECT_FALSE(M().Album.Album_Changed);
    // The copies kept aside are deleted on a worker.
    testsupport::RunUntil([&] { return QDir(folder_).entryList(QDir::Files | QDir::Hidden).size() == 2; });
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copies left behind";
}

TEST_F(PhotoCommands, AnOriginalThatCannotBeKeptAsideIsLeftAloneAndTheMessageSaysWhy)
{
    MakeAlbum(QStringLiteral("p"));
    P(1).Arc = 90;
    SelectCells({1});
    const QString file = P(1).FileName();
    // The bytes are kept because a file system mounted over the folder hides its files; the photo
    // is written into the small volume from here.
    QByteArray photo;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        photo = f.readAll();
    }
    const QByteArray digest = Digest(file);
    // Runs the store once and expects the failure named by error, the system's error number. It
    // starts with fresh dialogs, because it is called once for the folder's rights and once per
    // volume.
    const auto store = [&](int error) {
        dialogs_ = forms::ScriptedDialogs();
        dialogs_.Answer(forms::vbOK);
        AnswerTarget(true);
        AnswerFormat();
        Menus().mnuPhotoStore.Click();
        ASSERT_EQ(dialogs_.Calls().size(), 1u);
        EXPECT_EQ(dialogs_.Calls()[0].icon, forms::vbExclamation);
        EXPECT_EQ(
            dialogs_.Calls()[0].text,
            QStringLiteral("Die Bilddatei\r\n    ") + file +
                QStringLiteral("\r\nkonnte nicht gesichert werden und wird deshalb nicht überschrieben:\r\n"
                               "    ") +
                sys::ErrorText(error));
        EXPECT_EQ(Digest(file), digest) << "the original is untouched";
        // Looks for names around bild1 and not for all files, because the full volume also holds
        // the filler. A partly written copy would show up here.
        EXPECT_EQ(QDir(folder_).entryList({QStringLiteral("*bild1*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("bild1.jpg")})
            << "no copy is left behind";
        EXPECT_EQ(P(1).Arc, 90) << "the edit stays in the album";
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    };

    {
        SCOPED_TRACE("a folder without the right to write");
        // The folder can be read and entered but takes no new file, so the copy of the original
        // fails at once.
        ASSERT_TRUE(QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            const testsupport::PermissionsBind bind; // the rights bind also the superuser
            store(EACCES);
        }
        // The right to write is given back after the guard's scope has ended, because the volumes
        // below and the clean-up need the folder writable.
        ASSERT_TRUE(QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner));
    }
    // A volume mounted read-only, and a full one: the photo on a small file
    // system that a filler file has filled up.
    const QByteArray folder = QFile::encodeName(folder_);
    const struct {
        const char* what;
        int error;
        std::function<bool()> mounts;
    } volumes[] = {
        {"a read-only volume", EROFS,
         [&] {
             // Two calls are needed: a bind mount takes no other options when it is made, so it
             // becomes read-only through a second call that remounts it.
             return ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                    ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                            nullptr) == 0;
         }},
        {"a full volume", ENOSPC,
         [&] {
             if (::mount("none", folder.constData(), "tmpfs", 0, "size=128k") != 0)
                 return false;
             // The photo goes in first, while there is room. The filler then takes what is left,
             // so the file can be read but no copy of it fits.
             QFile back(file);
             if (!back.open(QIODevice::WriteOnly) || back.write(photo) != photo.size())
                 return false;
             back.close();
             QFile filler(folder_ + QStringLiteral("/.voll"));
             if (!filler.open(QIODevice::WriteOnly))
                 return false;
             const QByteArray block(4096, 'x');
             // The flush is part of the condition because QFile buffers: a write can succeed in
             // memory, and the lack of room shows when the data goes out.
             while (filler.write(block) == block.size() && filler.flush()) {
             }
             return true;
         }},
    };
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.what);
        // The mounts are made in a namespace of their own, so the rest of the system does not see
        // them. A result of false means that this was not possible, and the test is skipped rather
        // than failed.
        const bool mounted = testsupport::WithOwnMounts(v.mounts, [&] { store(v.error); });
        if (!mounted)
            GTEST_SKIP() << v.what << " was not tried: the system allows no mount namespace of its own";
    }
}

TEST_F(PhotoCommands, AFileUsedByAnotherItemIsNotWrittenOver)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("pp"));
    // Both items now show one file, with different turns. Writing the first item's turn into it
    // would turn the second item's picture as well.
    P(2).SetFileName(P(1).FileName());
    P(2).Arc = 180;
    P(1).Arc = 90;
    const QString shared = P(1).FileName();
    const QByteArray original = Digest(shared);
    // The first item alone is stored, and the user has chosen to write over the originals. The
    // rule under test takes precedence over that choice.
    SelectCells({1});
    AnswerTarget(true);
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    EXPECT_EQ(Digest(shared), original) << "the other item still shows its own picture";
    EXPECT_EQ(P(2).FileName(), shared);
    EXPECT_EQ(P(2).Arc, 180);
    EXPECT_NE(P(1).FileName(), shared);
    // The new file goes beside the original, not into the album's photos folder, since the user
    // asked for the place of the originals.
    EXPECT_EQ(QFileInfo(P(1).FileName()).path(), folder_);
    EXPECT_EQ(PictureSize(P(1).FileName()), QSize(300, 400));
    EXPECT_EQ(P(1).Arc, 0);
    const auto onDisk = ItemsOnDisk(M().Album.Album_FileName);
    ASSERT_EQ(onDisk.size(), 3u);
    EXPECT_EQ(onDisk[1]->FileName(), P(1).FileName());
}

TEST_F(PhotoCommands, StoredPhotosKeepWhatTheCameraWrote)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    for (const bool overOriginal : {true, false}) {
        SCOPED_TRACE(overOriginal ? "Original-Datei" : "neue Datei");
        MakeAlbum(QStringLiteral("p"));
        const QString source = P(1).FileName();
        WriteCameraPhoto(source, 400, 300);
        const auto before = JpegSegments(source);
        // Fatal, because the three segments are read by index below: EXIF, profile and XMP.
        ASSERT_EQ(before.size(), 3u);
        P(1).Arc = 90;
        P(1).ThumbNailIndex = 0;
        SelectCells({1});
        AnswerTarget(overOriginal);
        AnswerFormat();
        Menus().mnuPhotoStore.Click();

        const QString stored = M().Album.CompletePath(P(1).FileName());
        EXPECT_EQ(stored == source, overOriginal);
        ASSERT_EQ(PictureSize(stored), QSize(300, 400)) << "the edit is in the pixels";
        EXPECT_EQ(P(1).Arc, 0);
        // EXIF, ICC profile and XMP come along, in their order; only the
        // orientation now says that the pixels stand upright.
        const auto after = JpegSegments(stored);
        std::vector<std::pair<int, QByteArray>> kept;
        // A JFIF header that the writer adds is left out of the comparison; the source has none,
        // so it would shift the indexes.
        for (const auto& segment : after)
            if (segment.first != 0xE0)
                kept.push_back(segment);
        ASSERT_EQ(kept.size(), 3u);
        QByteArray exif = before[0].second;
        // The bytes are the orientation entry in little-endian order: tag 0x0112, type 3, count 1,
        // value 6. The value begins at byte 8 of the entry, so setting that byte to 1 yields the
        // EXIF data that is expected, with everything else equal byte by byte.
        const qsizetype orientation =
            exif.indexOf(QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00", 10));
        ASSERT_GT(orientation, 0);
        exif[orientation + 8] = 1;
        EXPECT_EQ(kept[0], std::make_pair(0xE1, exif));
        EXPECT_EQ(kept[1], before[1]) << "the colour profile";
        EXPECT_EQ(kept[2].first, 0xE1);
        // The XMP packet repeats the orientation and must follow it, otherwise a program that
        // reads the packet would turn the upright picture again. The rating shows that the rest of
        // the packet came through.
        EXPECT_TRUE(kept[2].second.contains("tiff:Orientation=\"1\""));
        EXPECT_TRUE(kept[2].second.contains("xmp:Rating=\"4\""));
        // Another program reads the date taken, the camera, the place and the profile.
        const QString header = OtherProgramReads(stored);
        // The values come from CameraExif and are read by a separate program, which also follows
        // the offsets; a directory moved without its offsets would show here.
        EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd0-Make: Tesmo Kamera"))) << header.toStdString();
        EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd0-Model: TK-100")));
        EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd0-Orientation: 1 ")));
        EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd2-DateTimeOriginal: 2019:07:14 15:30:00")));
        EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd3-GPSLatitude: 48/1 8/1 30/1")));
        EXPECT_TRUE(header.contains(QStringLiteral("icc-profile-data: 132 bytes")));
        EXPECT_TRUE(header.contains(QStringLiteral("xmp-data:")));
    }
}

// A camera's photo of 1600 x 1200 whose EXIF data says so (PixelXDimension
// as a SHORT, PixelYDimension as a LONG, as cameras differ) and holds a
// thumbnail of the photo as it is, behind the first directory.
QByteArray ExifWithThumbnail(const QByteArray& thumbnail)
{
    // The offsets follow from the sizes again: the first directory ends at 8 + 2 + 2 * 12 + 4 =
    // 38, the EXIF directory at 38 + 30 = 68, and the thumbnail's, with three entries, at 68 + 2 +
    // 36 + 4 = 110.
    QByteArray t("II");
    Put16(t, 42);
    Put32(t, 8);
    Put16(t, 2);                   // the first directory at 8
    PutEntry(t, 0x0112, 3, 1, 1);  // Orientation
    PutEntry(t, 0x8769, 4, 1, 38); // the EXIF directory
    // Other than in CameraExif this pointer is not 0: a second directory follows the first one,
    // and it describes the thumbnail.
    Put32(t, 68);                  // the thumbnail's directory
    Put16(t, 2);                   // the EXIF directory at 38
    PutEntry(t, 0xA002, 3, 1, 1600);
    PutEntry(t, 0xA003, 4, 1, 1200);
    Put32(t, 0);
    Put16(t, 3); // the thumbnail's directory at 68, its picture from 110 on
    PutEntry(t, 0x0103, 3, 1, 6);
    // Offset and length of the thumbnail. The offset 110 holds because the picture is appended
    // directly behind the directories in the return line.
    PutEntry(t, 0x0201, 4, 1, 110);
    PutEntry(t, 0x0202, 4, 1, uint32_t(thumbnail.size()));
    Put32(t, 0);
    return QByteArray("Exif\0\0", 6) + t + thumbnail;
}

// Answers the message boxes as scripted, and loses the copies that the run
// kept of the originals while the user reads the first one.
class LosingKeptCopies : public forms::ScriptedDialogs {
public:
    explicit LosingKeptCopies(QString folder) : folder_(std::move(folder)) {}
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        // The copies are deleted before the answer is given, so the command goes on without them.
        // A further message box finds none left, and the loop does nothing.
        for (const QString& copy :
             QDir(folder_).entryList({QStringLiteral("*.original")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder_ + QLatin1Char('/') + copy);
        return ScriptedDialogs::MessageBox(request);
    }

private:
    QString folder_;
};

TEST_F(PhotoCommands, AFailedRestoreNeverLeavesThePhotoWithoutAFile)
{
    // The album cannot be saved, and the kept originals are gone meanwhile:
    // what was written stays, whole, rather than nothing.
    M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Weg/Urlaub.kvb");
    MakeAlbum(QStringLiteral("p"));
    P(1).Arc = 90;
    SelectCells({1});
    const QString file = P(1).FileName();
    // A handler of its own replaces the fixture's dialogs_ for this test; the calls are therefore
    // counted on this object.
    LosingKeptCopies dialogs(folder_);
    dialogs.Answer(forms::vbOK).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(dialogs);
    AnswerTarget(true);
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(file));
    // The size 300 x 400 is that of the turned photo. With the kept original gone there is nothing
    // to restore, and the file written before must not be removed for it.
    EXPECT_EQ(PictureSize(file), QSize(300, 400));
}

// ---------------------------------------------------------------- photos larger than a surface

TEST_F(PhotoCommands, APanoramaIsStoredAndExportedAtItsFullSize)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    const QString exportFolder = testsupport::HomeDir() + QStringLiteral("/Export");
    QDir().mkpath(exportFolder);
    using testsupport::kPanoramaLeft;
    using testsupport::kPanoramaRight;
    // The expected size and corners follow from the edits. Cutting 600 rows leaves 40000 x 600,
    // and a quarter turn makes 600 x 40000 with the left end on top. A half turn swaps the two
    // ends. Cutting 30000 columns leaves the right 10000, so both corners show the right colour.
    struct Case {
        const char* what;
        char command; // 'o' stored over its file, 'n' stored as a new file, 'e' exported into a folder
        int format;   // the format dialog's option: 0 keep, 2 BMP
        int arc;
        int topCut, leftCut;
        float cutArc;
        QSize want;
        QRgb topLeft, bottomRight;
    };
    const Case cases[] = {
        {"over its file, turned half round", 'o', 0, 180, 0, 0, 0, QSize(40000, 1200), kPanoramaRight,
         kPanoramaLeft},
        {"a new BMP, cut and turned a quarter", 'n', 2, 90, 600, 0, 0, QSize(600, 40000), kPanoramaLeft,
         kPanoramaRight},
        {"exported as BMP, turned half round", 'e', 2, 180, 0, 0, 0, QSize(40000, 1200), kPanoramaRight,
         kPanoramaLeft},
        {"over its file, cut with a turned frame", 'o', 0, 0, 0, 30000, 1.5f, QSize(10000, 1200),
         kPanoramaRight, kPanoramaRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = P(1).FileName();
        // Written over the small photo after its thumbnail was made. A side of 40000 pixels is
        // what this test is about: the result must not be scaled down on its way.
        ASSERT_TRUE(testsupport::WritePanorama(source, 40000, 1200));
        const QByteArray original = Digest(source);
        P(1).Arc = c.arc;
        P(1).TopCut = c.topCut;
        P(1).LeftCut = c.leftCut;
        P(1).CutArc = c.cutArc;
        SelectCells({1});
        // The lambda holds the case by reference. That is enough, since the dialog is answered
        // within the same round and the next round installs a new hook.
        AnswerFormat([&c](frmSavePicSet& d) {
            if (c.format != 0)
                testsupport::Click(d.optFormat[size_t(c.format)]);
        });
        QString written;
        // An export goes to a folder the user picks and leaves the source alone; the two ways of
        // storing change the item, so its file is asked for afterwards through CompletePath.
        if (c.command == 'e') {
            dialogs_.AnswerFolder(exportFolder);
            testsupport::UrlCatcher opened({QStringLiteral("file")});
            Menus().mnuPhotoExport.Click();
            written = exportFolder + QStringLiteral("/bild1.bmp");
            EXPECT_EQ(Digest(source), original);
        } else {
            AnswerTarget(c.command == 'o');
            Menus().mnuPhotoStore.Click();
            written = M().Album.CompletePath(P(1).FileName());
            EXPECT_EQ(written == source, c.command == 'o');
            EXPECT_EQ(P(1).Arc, 0);
            EXPECT_EQ(P(1).LeftCut, 0);
        }
        // The export's folder dialog is a recorded call as well, so the kind is checked instead of
        // the number of calls: a message box would mean a failure or a warning.
        for (const auto& call : dialogs_.Calls())
            EXPECT_NE(call.kind, forms::ScriptedDialogs::Kind::MessageBox) << call.text.toStdString();
        const testsupport::FullSizeLook look = testsupport::LookAtFullSize(written);
        EXPECT_EQ(look.size, c.want) << "never smaller than the photo";
        EXPECT_TRUE(testsupport::NearColour(look.topLeft, c.topLeft)) << std::hex << look.topLeft;
        EXPECT_TRUE(testsupport::NearColour(look.bottomRight, c.bottomRight)) << std::hex << look.bottomRight;
        // The files are removed between the cases, so the next one finds its name free. For the
        // photo stored over its file both names are the same, and the second removal finds
        // nothing.
        QFile::remove(written);
        QFile::remove(source);
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, APhotoTooLargeToHoldIsRefusedBeforeAnythingIsWritten)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    // A PNG header that claims 70000 x 70000 pixels.
    const QByteArray seventyThousand("\x00\x01\x11\x70", 4);
    // Signature, length and name of the header chunk take 16 bytes, then come width and height
    // with four bytes each, high byte first: 00 01 11 70 is 70000. Behind it lie zeros instead of
    // coded pixels, so the refusal has to come from the claimed size.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + seventyThousand +
                           seventyThousand + QByteArray("\x08\x02\0\0\0\0\0\0\0", 9) + QByteArray(4096, '\0');
    const QString lowMemory =
        QStringLiteral("konnte leider nicht gespeichert werden, da zu wenig Speicher zur Verfügung stand.");
    // The decoder's own bound, not the memory, refuses a JPEG of several scans.
    const QString decoderBound = QStringLiteral(
        "konnte leider nicht gespeichert werden, da das Photo als schrittweise aufgebautes (progressives) JPEG "
        "zu groß ist, um in voller Größe gelesen zu werden.");
    struct Case {
        const char* what;
        const char* name;
        QString says;
    };
    const Case cases[] = {
        {"a JPEG of more pixels than memory may hold at full size", "riesig.jpg", lowMemory},
        {"a PNG whose header claims 70000 x 70000 pixels", "riesig.png", lowMemory},
        {"a progressive JPEG of 16384 x 16384 pixels", "schichten.jpg", decoderBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = folder_ + u'/' + QString::fromLatin1(c.name);
        // The kind of file is chosen from the case's own data: by its ending for the PNG, by the
        // message it expects for the progressive JPEG. What remains is the grey JPEG of 65000 x
        // 4200, which is 273 million pixels.
        if (source.endsWith(QLatin1String(".png"))) {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(png);
        } else if (c.says == decoderBound) {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(testsupport::FlatJpeg(16384, 16384, true));
        } else {
            // 65000 x 4200: its sides fit a JPEG, its pixels no surface.
            ASSERT_TRUE(testsupport::WriteGreyJpeg(source, 65000, 4200));
        }
        // The item made by MakeAlbum is pointed at the large file. Its small photo stays in the
        // folder and is part of filesBefore.
        P(1).SetFileName(source);
        P(1).Arc = 180;
        const QByteArray original = Digest(source);
        const QStringList filesBefore = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
        SelectCells({1});
        AnswerTarget(true);
        AnswerFormat();
        dialogs_.Answer(forms::vbOK);
        Menus().mnuPhotoStore.Click();

        ASSERT_EQ(dialogs_.Calls().size(), 1u);
        EXPECT_TRUE(dialogs_.Calls()[0].text.contains(c.says)) << dialogs_.Calls()[0].text.toStdString();
        EXPECT_EQ(dialogs_.Calls()[0].icon, forms::vbExclamation);
        EXPECT_EQ(Digest(source), original) << "the file is left as it was";
        testsupport::RunUntil(
            [&] { return QDir(folder_).entryList(QDir::Files | QDir::Hidden) == filesBefore; });
        // The list must be the same as before, which covers a copy kept aside, a backup and a
        // half-written picture alike.
        EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden), filesBefore)
            << "nothing written beside it";
        EXPECT_EQ(P(1).FileName(), source);
        EXPECT_EQ(P(1).Arc, 180);
        QFile::remove(source);
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, AStoreGivenUpInItsProgressWindowLeavesTheFileAndTheItemAsTheyWere)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    // The edits to store: a quarter turn, or a cut whose frame is turned by an angle.
    const auto quarterTurn = [](CPhoto& p) { p.Arc = 90; };
    // Two edits, because a cut with a turned frame is worked out differently from a quarter turn,
    // and giving up has to work in both.
    const auto turnedFrame = [](CPhoto& p) {
        p.LeftCut = 20;
        p.CutArc = 10;
    };
    struct Case {
        const char* what;
        std::function<void(frmSavePic&)> giveUp;
        std::function<void(CPhoto&)> edit;
    };
    const auto cancel = [](frmSavePic& w) { testsupport::ClickButton(w.btnCancel); };
    const Case cases[] = {
        {"Esc",
         [](frmSavePic& w) {
             // Where the keyboard is: on the window's control that has it, else its inner area.
             QWidget* keys = w.Widget()->focusWidget();
             testsupport::PressKey(keys ? keys : w.ClientWidget(), Qt::Key_Escape);
         },
         quarterTurn},
        {"\"Abbrechen\"", cancel, quarterTurn},
        {"the window's close box",
         [](frmSavePic& w) {
             // The event is sent directly to the window, as the close box would cause it, and is
             // handled before sendEvent returns.
             QCloseEvent close;
             QCoreApplication::sendEvent(w.Widget()->window(), &close);
         },
         quarterTurn},
        {"\"Abbrechen\", a cut with a turned frame", cancel, turnedFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = M().Album.CompletePath(P(1).FileName());
        c.edit(P(1));
        // The edits are noted after they were made, as the item must hold them unchanged when the
        // store has been given up.
        const int32_t arc = P(1).Arc, leftCut = P(1).LeftCut;
        const float cutArc = P(1).CutArc;
        const QByteArray original = Digest(source);
        const QStringList filesBefore = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
        const QStringList tempBefore = QDir(frmSavePic::TempFolder()).entryList(QDir::Files);
        SelectCells({1});
        AnswerTarget(true);
        AnswerFormat();
        // The photo waits for a worker; meanwhile its window comes and the user gives it up.
        testsupport::HeldWorkers held;
        bool shown = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            // The timer fires every 10 ms also while the store runs. It waits for the window to be
            // visible and acts once, since a second click could meet a window that is already
            // closing.
            if (shown || !forms::IsLoaded<frmSavePic>() || !forms::Instance<frmSavePic>().Visible())
                return;
            shown = true;
            EXPECT_EQ(forms::Instance<frmSavePic>().Caption(), QStringLiteral("Speichern"));
            c.giveUp(forms::Instance<frmSavePic>());
        });
        user.start(10);
        QTimer noWindow; // no window: the photo goes on after a while
        noWindow.setSingleShot(true);
        QObject::connect(&noWindow, &QTimer::timeout, [&] { held.LetGo(); });
        // Without this the test would hang if no window came, because the photo waits for the
        // workers and the command for the photo.
        noWindow.start(20000);
        Menus().mnuPhotoStore.Click();
        user.stop();
        // The store may have ended while the workers were still held. They are let go and waited
        // for here, so a late result would already be written when the files are compared.
        held.LetGo();
        gdi::WaitForBackgroundPictures();

        EXPECT_TRUE(shown) << "no progress window while the photo is stored";
        EXPECT_EQ(Digest(source), original) << "the file is left as it was";
        testsupport::RunUntil(
            [&] { return QDir(folder_).entryList(QDir::Files | QDir::Hidden) == filesBefore; });
        EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden), filesBefore) << "nothing written beside it";
        // The picture is built in a temporary folder before it is copied into place, so a store
        // given up has to clean up there too.
        EXPECT_EQ(QDir(frmSavePic::TempFolder()).entryList(QDir::Files), tempBefore) << "no temporary file left";
        EXPECT_EQ(P(1).Arc, arc);
        EXPECT_EQ(P(1).LeftCut, leftCut);
        EXPECT_EQ(P(1).CutArc, cutArc);
        EXPECT_TRUE(dialogs_.Calls().empty()) << "giving up is no failure to report";
        EXPECT_FALSE(forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible());
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, AStoreGivenUpWhileItsPictureIsCopiedIntoPlaceLeavesEverythingAsItWas)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    struct Case {
        const char* what;
        bool overOriginal;
    };
    const Case cases[] = {{"over its file", true}, {"as a new file in the photos folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = M().Album.CompletePath(P(1).FileName());
        P(1).Arc = 90;
        const QByteArray original = Digest(source);
        // Lists both folders, because the picture goes beside the original in one case and into
        // the album's photos folder in the other.
        const auto files = [this] {
            return QDir(folder_).entryList(QDir::Files | QDir::Hidden) +
                   QDir(PhotosFolder()).entryList(QDir::Files | QDir::Hidden);
        };
        const QStringList filesBefore = files();
        const QStringList tempBefore = QDir(frmSavePic::TempFolder()).entryList(QDir::Files);
        SelectCells({1});
        AnswerTarget(c.overOriginal);
        AnswerFormat();
        // The picture is written; its copy into place goes slowly, as onto a
        // slow stick, until the user has given it up in the window that came.
        std::atomic<bool> givenUp{false};
        const QString kept = modKorvi::KeptOriginalOf(source);
        // Called for each copied block. The copy of the original is let through at once; the
        // picture's copy is held until the user has given up and at least 1.1 seconds have passed,
        // so the question that comes after a second is surely reached. The 20 seconds end the wait
        // if no window comes.
        sys::detail::CopiedBlockForTesting = [&](const QString& target) {
            if (target == kept) // the original kept aside first goes at its own pace
                return;
            QElapsedTimer copying;
            copying.start();
            // The copy asks whether to go on once it has lasted a second.
            while ((!givenUp || copying.elapsed() < 1100) && copying.elapsed() < 20000)
                QThread::msleep(5);
        };
        int beats = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            // Counted before anything else, so beats tells whether the window's events ran,
            // whether or not the store's window came.
            ++beats;
            if (givenUp || !forms::IsLoaded<frmSavePic>() || !forms::Instance<frmSavePic>().Visible())
                return;
            // Set before the click, so the copy can go on as soon as the click is handled, and
            // later beats do not click again.
            givenUp = true;
            testsupport::ClickButton(forms::Instance<frmSavePic>().btnCancel);
        });
        user.start(10);
        Menus().mnuPhotoStore.Click();
        user.stop();
        // The hook refers to locals of this round, so it is taken away once the command has
        // returned.
        sys::detail::CopiedBlockForTesting = nullptr;

        EXPECT_TRUE(givenUp) << "no window while the picture was copied into place";
        EXPECT_GT(beats, 0) << "the window's thread stood still during the copy";
        EXPECT_EQ(Digest(source), original) << "the file is left as it was";
        testsupport::RunUntil([&] { return files() == filesBefore; });
        EXPECT_EQ(files(), filesBefore) << "nothing written beside it";
        EXPECT_EQ(QDir(frmSavePic::TempFolder()).entryList(QDir::Files), tempBefore)
            << "no temporary file left";
        EXPECT_EQ(P(1).FileName(), source);
        EXPECT_EQ(P(1).Arc, 90);
        EXPECT_TRUE(dialogs_.Calls().empty()) << "giving up is no failure to report";
        EXPECT_FALSE(forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible());
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, TheOriginalIsKeptAsideInPiecesInTheStoresWindowWhileTheWindowsThreadRuns)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    struct Case {
        const char* what;
        bool giveUp; // "Abbrechen" while the original is copied
    };
    const Case cases[] = {{"copied to its end", false}, {"given up", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = M().Album.CompletePath(P(1).FileName());
        const QString kept = modKorvi::KeptOriginalOf(source);
        const QByteArray original = Digest(source);
        P(1).Arc = 90;
        SelectCells({1});
        AnswerTarget(true);
        AnswerFormat();
        // The original's copy goes as slowly as onto a stick: each of its
        // blocks waits until the store's window is up (and given up).
        std::atomic<bool> shown{false}, givenUp{false};
        // Atomic, because the copy's blocks are counted on one thread and read by the timer on the
        // window's.
        std::atomic<int> keptBlocks{0}, blocksSeeingTheWindow{0};
        // The opposite of the test before: here the copy of the original is slowed down and the
        // others pass. A block counts as seeing the window when shown is set by the time its wait
        // ends, at the latest after 10 seconds.
        sys::detail::CopiedBlockForTesting = [&](const QString& target) {
            if (target != kept)
                return;
            ++keptBlocks;
            QElapsedTimer waiting;
            waiting.start();
            while ((!shown || (c.giveUp && !givenUp)) && waiting.elapsed() < 10000)
                QThread::msleep(5);
            if (shown)
                ++blocksSeeingTheWindow;
        };
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            // Waits for the first block as well, so a window seen now is up during the copy of the
            // original and not merely before it.
            if (keptBlocks == 0 || !forms::IsLoaded<frmSavePic>() || !forms::Instance<frmSavePic>().Visible())
                return;
            shown = true;
            if (c.giveUp && !givenUp) {
                givenUp = true;
                testsupport::ClickButton(forms::Instance<frmSavePic>().btnCancel);
            }
        });
        user.start(10);
        Menus().mnuPhotoStore.Click();
        user.stop();
        sys::detail::CopiedBlockForTesting = nullptr;

        EXPECT_GT(keptBlocks, 0) << "the original was not copied in pieces";
        // Both counts equal means that the window stood there for every block. If no window came,
        // the waits run out and the second count stays at 0.
        EXPECT_EQ(blocksSeeingTheWindow, keptBlocks) << "no window came while the original was copied";
        testsupport::RunUntil([&] { return !QFile::exists(kept); });
        EXPECT_FALSE(QFile::exists(kept)) << "no copy is left behind";
        EXPECT_TRUE(dialogs_.Calls().empty()) << "nothing failed";
        if (c.giveUp) {
            EXPECT_EQ(Digest(source), original) << "the file is left as it was";
            EXPECT_EQ(P(1).Arc, 90);
        } else {
            EXPECT_NE(Digest(source), original) << "the turned photo was stored";
            EXPECT_EQ(P(1).Arc, 0);
        }
        EXPECT_FALSE(forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible());
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, ACopyIntoPlaceThatTakesLongShowsHowFarItIs)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("p"));
    // A photo whose BMP is four blocks of the copy, each as slow as a stick's.
    const QString source = M().Album.CompletePath(P(1).FileName());
    // The photo is replaced by a larger one so that its BMP, which is not compressed, takes
    // several blocks. The half turn is an edit that leaves the size at 1200 x 900.
    WritePhoto(source, 1200, 900);
    P(1).Arc = 180;
    SelectCells({1});
    AnswerTarget(false);
    AnswerFormat([](frmSavePicSet& d) { testsupport::Click(d.optFormat[2]); });
    // Four blocks of 600 ms make 2.4 seconds, enough for the window to come up and show progress
    // between blocks. The hook holds no locals.
    sys::detail::CopiedBlockForTesting = [](const QString&) { QThread::msleep(600); };
    int shownMost = -1; // the bar's highest value while the copy ran, as the window showed it
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!forms::IsLoaded<frmSavePic>())
            return;
        const frmSavePic& window = forms::Instance<frmSavePic>();
        // The highest value is kept, since the window is gone when the command returns. It starts
        // at -1, so a bar that was never visible is told from one that stayed at 0.
        if (window.Visible() && window.ProgBar.Visible())
            shownMost = std::max(shownMost, window.ProgBar.Value());
    });
    user.start(10);
    Menus().mnuPhotoStore.Click();
    user.stop();
    sys::detail::CopiedBlockForTesting = nullptr;

    EXPECT_GT(shownMost, 0) << "no progress shown while the copy took seconds";
    // The bar counts in thousandths, so a value above 1000 would be past its end.
    EXPECT_LE(shownMost, 1000);
    const QString stored = M().Album.CompletePath(P(1).FileName());
    EXPECT_TRUE(stored.endsWith(QLatin1String(".bmp"))) << stored.toStdString();
    EXPECT_EQ(PictureSize(stored), QSize(1200, 900));
    EXPECT_EQ(P(1).Arc, 0);
    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_FALSE(forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible());
}

TEST_F(PhotoCommands, AStoredPhotoIsWorkedOnAsideWhileTheWindowsEventsRun)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    struct Case {
        const char* what;
        std::function<void(CPhoto&)> edit;
        // A quarter turn swaps the sides, 400 x 300 to 300 x 400. The cut takes 20 columns and
        // leaves 380 x 300; the turned frame changes which pixels are shown, not the size.
        std::function<QSize(QSize)> stored; // the size written, of the photo's size
    };
    const Case cases[] = {
        {"a quarter turn", [](CPhoto& p) { p.Arc = 90; }, [](QSize size) { return size.transposed(); }},
        {"a cut with a turned frame",
         [](CPhoto& p) {
             p.LeftCut = 20;
             p.CutArc = 10;
         },
         [](QSize size) { return size - QSize(20, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(QStringLiteral("p"));
        const QString source = M().Album.CompletePath(P(1).FileName());
        const QSize size = PictureSize(source);
        c.edit(P(1));
        SelectCells({1});
        AnswerTarget(true);
        AnswerFormat();
        // The photo waits for a worker until its progress window is up; the
        // window's thread beats meanwhile.
        testsupport::HeldWorkers held;
        int beats = 0;
        bool shown = false;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            // The beats count while the photo waits for a worker. Letting go is tied to the
            // visible window, so the photo cannot be finished before the window has come.
            ++beats;
            if (forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible()) {
                shown = true;
                held.LetGo();
            }
        });
        beat.start(10);
        QTimer noWindow; // no window: the photo goes on after a while
        noWindow.setSingleShot(true);
        QObject::connect(&noWindow, &QTimer::timeout, [&] { held.LetGo(); });
        noWindow.start(20000);
        Menus().mnuPhotoStore.Click();
        // Read directly after the command, before anything else can run events and add beats that
        // do not belong to the store.
        const int beatsWhileStoring = beats;
        beat.stop();
        held.LetGo();

        EXPECT_GT(beatsWhileStoring, 0) << "the window's thread stood still while the photo was stored";
        EXPECT_TRUE(shown) << "no progress window while the photo is stored";
        // This time the store goes through, so the file holds the edit and the item's own edits
        // are back at 0. Left in the item, they would be applied to the picture a second time.
        EXPECT_EQ(PictureSize(source), c.stored(size)) << "the file holds the edited photo";
        EXPECT_EQ(P(1).Arc, 0);
        EXPECT_EQ(P(1).CutArc, 0);
        EXPECT_EQ(P(1).LeftCut, 0);
        EXPECT_TRUE(dialogs_.Calls().empty());
        EXPECT_FALSE(forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible());
        dialogs_ = forms::ScriptedDialogs();
    }
}

TEST_F(PhotoCommands, AStoredPhotosExifSaysItsNewSizeAndHoldsNoOldThumbnail)
{
    QDir().mkpath(QFileInfo(M().Album.Album_FileName).path());
    MakeAlbum(QStringLiteral("p"));
    const QString source = P(1).FileName();
    const QString thumbnailFile = folder_ + QStringLiteral("/daumen.jpg");
    // The thumbnail is a real JPEG of 160 x 120, written to a file just to get its bytes; the file
    // goes again so that the folder holds nothing but the album's photo.
    WritePhoto(thumbnailFile, 160, 120);
    QFile t(thumbnailFile);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray thumbnail = t.readAll();
    t.close();
    QFile::remove(thumbnailFile);
    WritePhoto(source, 1600, 1200);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray jpeg = f.readAll();
        f.close();
        // The JFIF segment is cut out in the same way as in WriteCameraPhoto, and the EXIF segment
        // with the thumbnail takes its place.
        const int jfifEnd = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\xFF\xD8", 2) + JpegSegment(0xE1, ExifWithThumbnail(thumbnail)) +
                jpeg.mid(jfifEnd));
    }
    const QString before = OtherProgramReads(source);
    // Checked before the store, because the later test that no thumbnail directory is there would
    // also pass if the other program had never seen one.
    ASSERT_TRUE(before.contains(QStringLiteral("exif-ifd2-PixelXDimension: 1600"))) << before.toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("exif-ifd1-"))) << before.toStdString();
    P(1).Arc = 90;
    SelectCells({1});
    AnswerTarget(true);
    AnswerFormat();
    Menus().mnuPhotoStore.Click();

    ASSERT_EQ(PictureSize(source), QSize(1200, 1600));
    const QString header = OtherProgramReads(source);
    // The quarter turn makes 1200 x 1600 of 1600 x 1200, and the EXIF data has to say so in both
    // fields, though one was written as 16 bits and the other as 32.
    EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd2-PixelXDimension: 1200"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("exif-ifd2-PixelYDimension: 1600"))) << header.toStdString();
    EXPECT_FALSE(header.contains(QStringLiteral("exif-ifd1-"))) << "no thumbnail directory";
    QFile stored(source);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Removing the directory alone would leave the picture's bytes in the file. A stretch of 200
    // bytes from the thumbnail, taken behind its start marker, is therefore searched for in the
    // whole file.
    EXPECT_FALSE(stored.readAll().contains(thumbnail.mid(2, 200))) << "the old thumbnail is gone";
}

} // namespace
