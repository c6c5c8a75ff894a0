// Loading and showing: how each kind of file is classified, the table of
// damaged files that all end in the panel, the order of events when loading,
// preloading and showing, and the commit of the build results.
#include "DisplayFixture.h"

#include "display/QzKoViewerGeometry.h"
#include "display/VideoClips.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/SystemIcons.h"
#include "platform/gdi/PictureInBackground.h"
#include "support/FlatJpeg.h"
#include "support/HeldWorkers.h"
#include "support/PngRows.h"
#include "support/RunUntil.h"
#include "support/TopDownBmp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace displaytest;
using namespace displaygeometry;
using gdi::COLORREF;
using gdi::RGB;

namespace {

constexpr COLORREF kBack = RGB(0, 0, 0);

// The panel's icon corner: with the panel's text wider than 120 pixels it
// lies left of x = 140, above y = 90, where a photo of 160 x 120 centred in
// the 400 x 300 view never reaches. Counts pixels there that are not back colour.
bool PanelShown(QzKoViewer& v)
{
    return CountDiffering(*v.ActivePic(), 0, v.ViewHeight() / 3 - 50, v.ViewWidth() / 2 - 60, 40, kBack) > 100;
}

struct FileCase {
    const char* name;
    std::function<QString()> make;
    bool panel;
    bool failed;
};

// A named pipe that no one writes to. Should a reader wait on it, a writer
// comes along after a few seconds and ends the wait, so the row fails on its
// time instead of hanging the test.
QString PipeNoOneWrites(const QString& name)
{
    const QString path = TestFile(name);
    const QByteArray native = QFile::encodeName(path);
    if (::mkfifo(native.constData(), 0600) != 0)
        return path;
    std::thread([native] {
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i < 50)
                continue;
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
        }
    }).detach();
    return path;
}

QByteArray GoodJpegBytes()
{
    return ReadBytes(WriteJpeg(QStringLiteral("source.jpg"), FramedPhoto(160, 120)));
}

std::vector<FileCase> Cases()
{
    return {
        {"baseline JPEG", [] { return WriteJpeg(QStringLiteral("a.jpg"), FramedPhoto(160, 120)); }, false, false},
        {"progressive JPEG", [] { return WriteSpecialJpeg(QStringLiteral("p.jpg"), 160, 120, JpegKind::Progressive); }, false, false},
        {"arithmetic JPEG", [] { return WriteSpecialJpeg(QStringLiteral("ar.jpg"), 160, 120, JpegKind::Arithmetic); }, false, false},
        {"grey JPEG", [] { return WriteSpecialJpeg(QStringLiteral("g.jpg"), 160, 120, JpegKind::Grey); }, false, false},
        {"CMYK JPEG", [] { return WriteSpecialJpeg(QStringLiteral("c.jpg"), 160, 120, JpegKind::Cmyk); }, false, false},
        {"16-bit PNG", [] {
             QImage i = FramedPhoto(160, 120).convertToFormat(QImage::Format_RGBA64);
             return WritePng(QStringLiteral("16.png"), i);
         }, false, false},
        {"PNG with alpha", [] {
             QImage i = FramedPhoto(160, 120).convertToFormat(QImage::Format_ARGB32);
             i.setPixel(5, 5, 0x00000000);
             return WritePng(QStringLiteral("alpha.png"), i);
         }, false, false},
        {"palette BMP", [] {
             return WriteBmp(QStringLiteral("pal.bmp"), FramedPhoto(160, 120).convertToFormat(QImage::Format_Indexed8));
         }, false, false},
        {"JPEG named .png", [] { return WriteBytes(QStringLiteral("wrong.png"), GoodJpegBytes()); }, false, false},
        {"no file", [] { return TestFile(QStringLiteral("missing.jpg")); }, true, true},
        {"empty file", [] { return WriteBytes(QStringLiteral("empty.jpg"), {}); }, true, true},
        {"text file", [] { return WriteBytes(QStringLiteral("text.jpg"), "Hallo Welt, kein Bild.\r\n"); }, true, true},
        {"folder", [] {
             const QString path = TestFile(QStringLiteral("folder.jpg"));
             QDir().mkpath(path);
             return path;
         }, true, true},
        {"named pipe", [] { return PipeNoOneWrites(QStringLiteral("pipe.jpg")); }, true, true},
        {"character device", [] { return QStringLiteral("/dev/zero"); }, true, true},
        {"truncated JPEG", [] {
             const QByteArray d = GoodJpegBytes();
             return WriteBytes(QStringLiteral("trunc.jpg"), d.left(d.size() / 2));
         }, true, true},
        {"JPEG header only", [] { return WriteBytes(QStringLiteral("head.jpg"), GoodJpegBytes().left(200)); }, true, true},
        {"JPEG with garbage after the header", [] {
             QByteArray d = GoodJpegBytes();
             for (int i = 400; i < d.size() - 2; i += 7)
                 d[i] = char(0xFF);
             return WriteBytes(QStringLiteral("garbage.jpg"), d);
         }, true, true},
        {"truncated PNG", [] {
             const QByteArray d = ReadBytes(WritePng(QStringLiteral("full.png"), FramedPhoto(160, 120)));
             return WriteBytes(QStringLiteral("trunc.png"), d.left(d.size() / 2));
         }, true, true},
        {"truncated BMP", [] {
             const QByteArray d = ReadBytes(WriteBmp(QStringLiteral("full.bmp"), FramedPhoto(160, 120)));
             return WriteBytes(QStringLiteral("trunc.bmp"), d.left(d.size() / 2));
         }, true, true},
        {"BMP claiming 60000 x 60000", [] {
             QByteArray d = ReadBytes(WriteBmp(QStringLiteral("small.bmp"), FramedPhoto(16, 16)));
             d[18] = char(0x60); d[19] = char(0xEA); d[20] = 0; d[21] = 0; // width 60000
             d[22] = char(0x60); d[23] = char(0xEA); d[24] = 0; d[25] = 0; // height 60000
             return WriteBytes(QStringLiteral("claims.bmp"), d);
         }, true, true},
        {"PNG claiming 100000 x 100000", [] {
             QByteArray d = ReadBytes(WritePng(QStringLiteral("small.png"), FramedPhoto(16, 16)));
             for (int at : {16, 20}) {
                 d[at] = 0; d[at + 1] = 0x01; d[at + 2] = char(0x86); d[at + 3] = char(0xA0);
             }
             return WriteBytes(QStringLiteral("claims.png"), d);
         }, true, true},
    };
}

TEST(LoadClassification, EveryPictureFileLoadsOrEndsInThePanel)
{
    Host host;
    QzKoViewer& v = host.viewer;
    for (const FileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        QElapsedTimer clock;
        clock.start();
        v.DoLoadPicture(path, QString());
        // Every file is settled at once (a generous bound for a busy machine);
        // a file that waits for data never is.
        EXPECT_LT(clock.elapsed(), 2500);
        EXPECT_EQ(v.PicLoadFailed, c.failed);
        EXPECT_EQ(PanelShown(v), c.panel);
        EXPECT_FALSE(v.Busy());
        if (!c.failed) {
            // The photo keeps its size, centred.
            EXPECT_EQ(v.CurrPhotoWidth, 160);
            EXPECT_EQ(v.CurrPhotoHeight, 120);
        }
    }
}

TEST(LoadClassification, APanoramaWiderThanASurfaceShows)
{
    // A stitched panorama of 40,000 x 1,200: more than a surface holds on a
    // side, so it is decoded at half its size (on a worker) and shown whole.
    Host host;
    QzKoViewer& v = host.viewer;
    const QString path = WriteSpecialJpeg(QStringLiteral("panorama.jpg"), 40000, 1200, JpegKind::Baseline);
    v.DoLoadPicture(path, QString());
    UntilArrived(v);
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_FALSE(PanelShown(v));
    EXPECT_EQ(v.CurrPhotoWidth, v.ViewWidth());
    EXPECT_EQ(v.CurrPhotoHeight, v.ViewWidth() * 1200 / 40000);
    EXPECT_GT(CountDiffering(*v.ActivePic(), 0, v.ViewHeight() / 2 - 2, v.ViewWidth(), 4, kBack), 100);
}

using testsupport::HeldWorkers;

// The window's own thread runs events: a timer started now fires.
bool ATimerFires()
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    return testsupport::RunUntil([&] { return fired; });
}

// Preloads the large photo on a worker, steps to it, and compares what is
// shown with a load of it.
void PreloadOnAWorker(const QString& large)
{
    const QString small = WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100));
    // What a load of the large photo shows.
    Host reference;
    reference.viewer.DoLoadPicture(large, QStringLiteral("Bucht"));
    UntilArrived(reference.viewer);
    ASSERT_FALSE(reference.viewer.PicLoadFailed);
    const auto middleRow = [](QzKoViewer& v) {
        QList<COLORREF> row;
        for (int x = 0; x < v.ViewWidth(); x += 3)
            row << PixelOf(*v.ActivePic(), x, v.ViewHeight() / 2);
        return row;
    };
    const QList<COLORREF> expected = middleRow(reference.viewer);

    struct Case {
        const char* name;
        bool arrivesBeforeTheStep; // else the step shows it once it has arrived
    };
    for (const Case c :
         {Case{"the step shows it once it arrives", false}, Case{"it arrives before the step", true}}) {
        SCOPED_TRACE(c.name);
        Host host;
        QzKoViewer& v = host.viewer;
        v.DoLoadPicture(small, QString());
        DisplayPicture* shown = v.ActivePic();
        HeldWorkers held;
        v.PreLoadPicture(large, QStringLiteral("Bucht"));
        ASSERT_TRUE(v.PreloadPending());
        EXPECT_EQ(v.CurrPhotoWidth, 200);

        // The window's own thread goes on meanwhile: a timer fires.
        EXPECT_TRUE(ATimerFires());
        EXPECT_TRUE(v.PreloadPending()) << "the decode has not even started";
        EXPECT_EQ(v.ActivePic(), shown);

        held.LetGo();
        if (c.arrivesBeforeTheStep) {
            gdi::WaitForBackgroundPictures();
            forms::DoEvents();
            EXPECT_FALSE(v.PreloadPending()) << "completed as it arrived";
            EXPECT_EQ(v.ActivePic(), shown) << "and not shown before the step";
        }
        int arrivals = 0;
        v.PictureArrived = [&] { ++arrivals; };
        v.ShowPreLoadedPicture();
        EXPECT_FALSE(v.PreloadPending());
        if (!c.arrivesBeforeTheStep) {
            // The window does not wait for the decode: the photo on screen stays.
            EXPECT_TRUE(v.LoadPending());
            EXPECT_EQ(v.ActivePic(), shown);
            UntilArrived(v);
            EXPECT_EQ(arrivals, 1);
        }
        EXPECT_FALSE(v.LoadPending());
        EXPECT_FALSE(v.PicLoadFailed);
        EXPECT_TRUE(v.ActiveWasPreloaded);
        EXPECT_NE(v.ActivePic(), shown);
        EXPECT_EQ(v.CurrPhotoWidth, reference.viewer.CurrPhotoWidth);
        EXPECT_EQ(v.CurrPhotoHeight, reference.viewer.CurrPhotoHeight);
        EXPECT_EQ(middleRow(v), expected);
    }
}

TEST(BackgroundPreload, ALargePreloadedPhotoIsDecodedOnAWorkerWhileEventsRunAndShowsAsIfReadAtOnce)
{
    // A JPEG panorama, and a PNG of 16,000 x 1,100 (more pixels than are
    // decoded on the window's thread) in a ramp from left to right.
    std::vector<uint8_t> ramp(size_t(16000) * 3);
    for (int x = 0; x < 16000; ++x) {
        ramp[3 * x] = uint8_t(x * 255 / 16000);
        ramp[3 * x + 1] = 120;
        ramp[3 * x + 2] = uint8_t(255 - x * 255 / 16000);
    }
    const QString png = WriteBytes(
        QStringLiteral("ramp.png"),
        testsupport::PngWritten(16000, 1100, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return ramp.data(); }));
    for (const QString& large :
         {WriteSpecialJpeg(QStringLiteral("panorama.jpg"), 40000, 1200, JpegKind::Baseline), png}) {
        SCOPED_TRACE(large.toStdString());
        PreloadOnAWorker(large);
    }
}

// A square photo of size x size in four coloured quarters, written row by row.
QString QuarterPhoto(const QString& name, int size)
{
    std::vector<uint8_t> top(size_t(size) * 3), bottom(size_t(size) * 3);
    for (int x = 0; x < size; ++x) {
        const bool left = x < size / 2;
        const uint8_t t[3] = {uint8_t(left ? 200 : 40), 40, uint8_t(left ? 40 : 200)};
        const uint8_t b[3] = {uint8_t(left ? 40 : 220), uint8_t(left ? 160 : 200), 40};
        std::copy(t, t + 3, top.begin() + 3 * x);
        std::copy(b, b + 3, bottom.begin() + 3 * x);
    }
    return WriteBytes(name, testsupport::PngWritten(size, size, PNG_COLOR_TYPE_RGB, 8, false, [&](int y) {
                          return y < size / 2 ? top.data() : bottom.data();
                      }));
}

// Pixels in which the two displays' surfaces differ, but for the lines where
// the photo's quarters meet (there scaling mixes their colours).
int DifferingBesideTheQuarterLines(QzKoViewer& a, QzKoViewer& b)
{
    const QImage one = ScreenImage(a), other = ScreenImage(b);
    const int midX = a.CurrPhotoLeft + a.CurrPhotoWidth / 2, midY = a.CurrPhotoTop + a.CurrPhotoHeight / 2;
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (std::abs(x - midX) > 2 && std::abs(y - midY) > 2 && one.pixel(x, y) != other.pixel(x, y))
                ++differing;
    return differing;
}

// Records what a display raises while it loads and shows, in order.
void RecordEvents(QzKoViewer& v, QStringList& events)
{
    v.ActiveFilePictureChanged = [&events] { events << QStringLiteral("changed"); };
    v.BeforeShowPic = [&events, &v] {
        events << QStringLiteral("before show (photo %1 wide)").arg(v.CurrPhotoWidth);
    };
    v.FrameShown = [&events](int32_t) { events << QStringLiteral("frame"); };
    v.PictureArrived = [&events] { events << QStringLiteral("arrived"); };
}

TEST(BackgroundLoad, ALargePhotoArrivesFromAWorkerWhileEventsRunAndShowsAsASmallOneReadAtOnce)
{
    // Of 4,096 x 4,096 pixels, more than are decoded on the window's thread;
    // the small one of 1,024 x 1,024 is read at once.
    const QString large = QuarterPhoto(QStringLiteral("large.png"), 4096);
    const QString small = QuarterPhoto(QStringLiteral("small.png"), 1024);
    const QString before = WritePng(QStringLiteral("before.png"), FramedPhoto(200, 100));
    struct Case {
        const char* name;
        bool photoBefore, backward, useOldPic;
    };
    const Case cases[] = {
        {"the first load, nothing on screen", false, false, false},
        {"a step back from a photo on screen", true, true, false},
        {"the photo on screen built again after an edit", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host reference;
        if (c.photoBefore)
            reference.viewer.DoLoadPicture(before, QString());
        QStringList expected;
        RecordEvents(reference.viewer, expected);
        reference.viewer.DoLoadPicture(small, QStringLiteral("Bucht"), c.backward, c.useOldPic);
        ASSERT_FALSE(reference.viewer.LoadPending());
        expected << QStringLiteral("arrived");

        Host host;
        QzKoViewer& v = host.viewer;
        if (c.photoBefore)
            v.DoLoadPicture(before, QString());
        DisplayPicture* shown = v.ActivePic();
        const QImage onScreen = ScreenImage(v);
        QStringList events;
        RecordEvents(v, events);
        HeldWorkers held;
        v.DoLoadPicture(large, QStringLiteral("Bucht"), c.backward, c.useOldPic);
        ASSERT_TRUE(v.LoadPending());

        // The window's own thread goes on meanwhile: a timer fires, and the
        // display shows what it showed.
        EXPECT_TRUE(ATimerFires());
        EXPECT_TRUE(v.LoadPending()) << "the decode has not even started";
        EXPECT_TRUE(events.isEmpty()) << events.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(v.ActivePic(), shown);
        EXPECT_TRUE(SameImage(ScreenImage(v), onScreen));

        held.LetGo();
        UntilArrived(v);
        EXPECT_FALSE(v.LoadPending());
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(v.PicLoadFailed);
        EXPECT_FALSE(v.ActiveWasPreloaded);
        EXPECT_EQ(v.ActivePic() == &v.picFile1, reference.viewer.ActivePic() == &reference.viewer.picFile1);
        EXPECT_EQ(v.CurrPhotoLeft, reference.viewer.CurrPhotoLeft);
        EXPECT_EQ(v.CurrPhotoTop, reference.viewer.CurrPhotoTop);
        EXPECT_EQ(v.CurrPhotoWidth, reference.viewer.CurrPhotoWidth);
        EXPECT_EQ(v.CurrPhotoHeight, reference.viewer.CurrPhotoHeight);
        EXPECT_EQ(DifferingBesideTheQuarterLines(v, reference.viewer), 0);
    }
}

TEST(BackgroundLoad, APhotoStillArrivingIsNeverShownOverANewerLoadNorAfterUnload)
{
    const QString large = QuarterPhoto(QStringLiteral("large.png"), 4096);
    const QString newer = WritePng(QStringLiteral("newer.png"), FramedPhoto(300, 150, RGB(30, 60, 220)));
    struct Case {
        const char* name;
        std::function<void(QzKoViewer&)> then;
        bool unloaded;
    };
    const Case cases[] = {
        {"a newer load", [&](QzKoViewer& v) { v.DoLoadPicture(newer, QString()); }, false},
        {"a step back to a photo read at once",
         [&](QzKoViewer& v) { v.DoLoadPicture(newer, QString(), true); }, false},
        {"the display unloaded", [](QzKoViewer& v) { v.Unload(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        QzKoViewer& v = host.viewer;
        int arrived = 0;
        v.PictureArrived = [&] { ++arrived; };
        HeldWorkers held;
        v.DoLoadPicture(large, QString());
        ASSERT_TRUE(v.LoadPending());
        c.then(v);
        EXPECT_FALSE(v.LoadPending());
        held.LetGo();
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        EXPECT_EQ(arrived, 0);
        if (c.unloaded) {
            EXPECT_EQ(v.ActivePic(), nullptr);
            continue;
        }
        EXPECT_EQ(v.CurrPhotoWidth, 300);
        EXPECT_EQ(ScreenPixel(v, 200, 150), RGB(30, 60, 220));
    }
}

// The photo arrived from the worker is built into the picture that is not
// shown in the turn it arrives in, and shown in a later one: input waiting
// then is handled first, and a newer load meanwhile drops it unshown.
TEST(BackgroundLoad, AnArrivedPhotoIsBuiltInOneTurnAndShownInALaterOneAfterTheInputWaiting)
{
    const QString large = QuarterPhoto(QStringLiteral("large.png"), 4096);
    const QString before = WritePng(QStringLiteral("before.png"), FramedPhoto(200, 100));
    const QString newer = WritePng(QStringLiteral("newer.png"), FramedPhoto(300, 150, RGB(30, 60, 220)));
    // What a load read at once raises, after the key.
    QStringList expected{QStringLiteral("key 39")};
    {
        Host reference;
        reference.viewer.DoLoadPicture(before, QString());
        RecordEvents(reference.viewer, expected);
        reference.viewer.DoLoadPicture(WritePng(QStringLiteral("small.png"), FramedPhoto(200, 100)),
                                       QStringLiteral("Bucht"));
        expected << QStringLiteral("arrived");
    }
    enum class Meanwhile { Key, NewerLoad, Preload };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
    };
    for (const Case c : {Case{"a key pressed meanwhile", Meanwhile::Key},
                         Case{"a newer load meanwhile", Meanwhile::NewerLoad},
                         Case{"the next photo preloaded meanwhile", Meanwhile::Preload}}) {
        SCOPED_TRACE(c.name);
        Host host;
        QzKoViewer& v = host.viewer;
        v.DoLoadPicture(before, QString());
        DisplayPicture* shown = v.ActivePic();
        const QImage onScreen = ScreenImage(v);
        QStringList events;
        RecordEvents(v, events);
        v.KeyDown = [&events](int16_t KeyCode, int16_t) { events << QStringLiteral("key %1").arg(KeyCode); };
        v.DoLoadPicture(large, QStringLiteral("Bucht"));
        ASSERT_TRUE(v.LoadPending());

        // The turn in which it arrives builds it and leaves the screen as it was.
        gdi::WaitForBackgroundPictures();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(v.LoadPending());
        EXPECT_TRUE(events.isEmpty()) << events.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(v.ActivePic(), shown);
        EXPECT_TRUE(SameImage(ScreenImage(v), onScreen));

        if (c.meanwhile == Meanwhile::Preload) {
            // The built photo is shown first: the preload takes the other picture.
            v.PreLoadPicture(newer, QString());
            EXPECT_FALSE(v.LoadPending());
            EXPECT_EQ(events.count(QStringLiteral("arrived")), 1);
            EXPECT_NE(v.ActivePic(), shown);
            EXPECT_EQ(v.CurrPhotoHeight, v.ViewHeight() - v.ActivePic()->TextHeight(QStringLiteral("A")) - 20);
            v.ShowPreLoadedPicture();
            EXPECT_EQ(v.ActivePic(), shown);
            EXPECT_EQ(v.CurrPhotoWidth, 300);
            continue;
        }
        if (c.meanwhile == Meanwhile::NewerLoad) {
            v.DoLoadPicture(newer, QString());
            EXPECT_FALSE(v.LoadPending());
            forms::DoEvents();
            EXPECT_FALSE(events.contains(QStringLiteral("arrived")));
            EXPECT_EQ(v.CurrPhotoWidth, 300);
            EXPECT_EQ(ScreenPixel(v, 200, 150), RGB(30, 60, 220));
            continue;
        }
        QCoreApplication::postEvent(v.UserControl.Widget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        UntilArrived(v);
        EXPECT_EQ(events, expected);
        EXPECT_NE(v.ActivePic(), shown);
        EXPECT_FALSE(v.PicLoadFailed);
        EXPECT_FALSE(SameImage(ScreenImage(v), onScreen));
    }
}

TEST(BackgroundLoad, APhotoThatIsLargeOrOfUnknownSizeIsReadOnAWorker)
{
    // Stored top-down, 21 megapixels of black.
    const QString bmp = TestFile(QStringLiteral("top-down.bmp"));
    ASSERT_TRUE(testsupport::WriteTopDownBmp(bmp, 5200, 4000));
    // A small photo behind 60 MB of segments, as a phone writes its depth maps.
    const QString padded = TestFile(QStringLiteral("padded.jpg"));
    ASSERT_TRUE(testsupport::WritePaddedJpeg(padded, GoodJpegBytes(), 60LL << 20));
    struct Case {
        const char* name;
        QString path;
        bool failed;
    };
    const Case cases[] = {
        {"a top-down BMP of 21 megapixels", bmp, false},
        {"a JPEG far larger than its pixels", padded, false},
        // Cut off in its header: only its reading finds out what it is.
        {"a PNG of unknown size",
         WriteBytes(QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        QzKoViewer& v = host.viewer;
        v.DoLoadPicture(c.path, QString());
        EXPECT_TRUE(v.LoadPending());
        UntilArrived(v);
        EXPECT_FALSE(v.LoadPending());
        EXPECT_EQ(v.PicLoadFailed, c.failed);
        EXPECT_EQ(PanelShown(v), c.failed);
    }
}

TEST(LoadClassification, ATruncatedJpegShowsWhatWasReadBesideThePanel)
{
    Host host;
    QzKoViewer& v = host.viewer;
    const QByteArray d = ReadBytes(WriteJpeg(QStringLiteral("big.jpg"), FramedPhoto(160, 120, RGB(30, 60, 220))));
    v.DoLoadPicture(WriteBytes(QStringLiteral("half.jpg"), d.left(d.size() * 2 / 3)), QString());
    EXPECT_TRUE(v.PicLoadFailed);
    EXPECT_TRUE(PanelShown(v));
    // The top of the photo was read and is drawn where the photo lies.
    const COLORREF top = PixelOf(*v.ActivePic(), 200, 135);
    EXPECT_NEAR(gdi::GetBValue(top), 220, 12);
    EXPECT_NEAR(gdi::GetRValue(top), 30, 12);
}

TEST(LoadClassification, EmptyPathMetafileAndNoPicture)
{
    Host host(800, 600); // wide enough for the metafile panel's long text
    QzKoViewer& v = host.viewer;
    v.TitleFormat = 2;
    v.FontName = QStringLiteral("Times New Roman");
    v.FontSize = 22;

    // No file: the back colour and the caption, no panel.
    v.DoLoadPicture(QString(), QStringLiteral("Nur Text"));
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_FALSE(PanelShown(v));
    EXPECT_EQ(PixelOf(*v.ActivePic(), 10, 10), kBack);

    // A metafile: its own panel, and the load counts as not failed.
    QByteArray wmf(64, 0);
    const uint8_t head[] = {0xD7, 0xCD, 0xC6, 0x9A};
    std::copy(head, head + 4, wmf.begin());
    v.DoLoadPicture(WriteBytes(QStringLiteral("clip.wmf"), wmf), QString());
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_TRUE(PanelShown(v));
    QByteArray emf(88, 0);
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    v.DoLoadPicture(WriteBytes(QStringLiteral("clip.emf"), emf), QString());
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_TRUE(PanelShown(v));
}

// ---------------------------------------------------------------- warning panel

TEST(WarningPanel, LayoutAThirdDownAndCentred)
{
    const WarningPlace p = PlaceWarning(800, 600, 201, 13, PanelIcon::Exclamation);
    EXPECT_EQ(p.Panel.Left, 400 - 100 - 20);
    EXPECT_EQ(p.Panel.Top, 200 - 6 - 20);
    EXPECT_EQ(p.Panel.Width, 241);
    EXPECT_EQ(p.Panel.Height, 53);
    EXPECT_EQ(p.IconX, 400 - 100 - 32);
    EXPECT_EQ(p.IconY, 200 - 6 - 38);
    EXPECT_EQ(p.TextX, 300);
    EXPECT_EQ(p.TextY, 194);
    // A strip icon is 40 pixels and sits 6 pixels further left.
    EXPECT_EQ(PlaceWarning(800, 600, 201, 13, PanelIcon::Strip).IconX, 400 - 100 - 38);
}

TEST(WarningPanel, IconChoiceFollowsItsPriority)
{
    struct Row {
        bool info, critical;
        int32_t special;
        PanelIcon icon;
    } rows[] = {
        {false, false, 0, PanelIcon::Exclamation}, {true, false, 0, PanelIcon::Information},
        {true, true, 3, PanelIcon::Information},   {false, true, 3, PanelIcon::Error},
        {false, false, 3, PanelIcon::Strip},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ChoosePanelIcon(r.info, r.critical, r.special), r.icon);
}

// The panel drawn into a grey picture shows the system icon of its kind at
// the icon's place: compared with that icon drawn over the same shaded panel.
TEST(WarningPanel, DrawsTheChosenSystemIconOverTheShadedPanel)
{
    struct Row {
        bool info, critical;
        forms::SystemIcon icon;
    } rows[] = {{false, false, forms::SystemIcon::Exclamation},
                {true, true, forms::SystemIcon::Information},
                {false, true, forms::SystemIcon::Error}};
    for (const Row& r : rows) {
        Host host;
        QzKoViewer& v = host.viewer;
        v.SetBackColor(RGB(255, 255, 255));
        DisplayPicture& pic = v.PrevPic();
        pic.BackColor = RGB(100, 100, 100);
        pic.Cls();
        v.DisplayWarning(QStringLiteral("Die Bilddatei konnte nicht geladen werden."), &pic, false, r.info, r.critical);
        // The shaded panel: (100 x 150 + 255 x 105) / 255 per channel.
        const int shaded = (100 * 150 + 255 * 105) / 255;
        // Find the panel's left edge on the line through its middle.
        int left = 0;
        while (left < 400 && PixelOf(pic, left, 100) == RGB(100, 100, 100))
            ++left;
        ASSERT_LT(left, 200);
        EXPECT_EQ(PixelOf(pic, left, 100), RGB(shaded, shaded, shaded));
        // The icon lies 12 pixels left of the text and 18 above the panel's top (the panel starts 20 left of
        // the text).
        DisplayPicture expect;
        expect.SetSize(32, 32);
        expect.BackColor = RGB(100, 100, 100);
        expect.Cls();
        forms::DrawSystemIcon(expect.hDC(), 0, 0, r.icon);
        int top = 0;
        while (top < 300 && PixelOf(pic, left + 30, top) == RGB(100, 100, 100))
            ++top;
        const int iconX = left + 20 - 32, iconY = top - 18;
        int same = 0, icon = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF want = PixelOf(expect, x, y);
                if (want == RGB(100, 100, 100))
                    continue;
                ++icon;
                // Where the icon lies over the panel the panel's shade shows through its edges.
                if (PixelOf(pic, iconX + x, iconY + y) == want)
                    ++same;
            }
        ASSERT_GT(icon, 200);
        EXPECT_GT(same, icon * 3 / 5) << int(r.icon);
    }
}

TEST(WarningPanel, OnScreenOnlyIsGoneAfterRedrawAndTheCaptionFontStays)
{
    Host host;
    QzKoViewer& v = host.viewer;
    host.Show();
    v.SetBackColor(RGB(255, 255, 255));
    v.FontName = QStringLiteral("Arial");
    v.FontSize = 30;
    v.DoLoadPicture(QString(), QStringLiteral("Titel"));
    const float size = v.ActivePic()->FontSize;
    const QString name = v.ActivePic()->FontName;
    const COLORREF before = ScreenPixel(v, 200, 100);
    v.DisplayWarning(QStringLiteral("Nur auf dem Schirm"), nullptr, false, false, false, true);
    bool changed = false;
    for (int x = 0; x < 400 && !changed; ++x)
        changed = ScreenPixel(v, x, 100) != before;
    EXPECT_TRUE(changed);
    EXPECT_EQ(PixelOf(*v.ActivePic(), 200, 100), RGB(255, 255, 255)); // the picture is untouched
    v.Redraw();
    for (int x = 0; x < 400; ++x)
        ASSERT_EQ(ScreenPixel(v, x, 100), before) << x;
    EXPECT_EQ(v.ActivePic()->FontSize, size);
    EXPECT_EQ(v.ActivePic()->FontName, name);
}

// ---------------------------------------------------------------- order of events

class EventOrder : public ::testing::Test {
protected:
    Host host;
    QzKoViewer& v = host.viewer;
    QStringList events;
    void SetUp() override
    {
        v.ActiveFilePictureChanged = [this] { events << QStringLiteral("changed"); };
        v.BeforeShowPic = [this] {
            events << QStringLiteral("before show (photo %1 wide)").arg(v.CurrPhotoWidth);
        };
        v.FrameShown = [this](int32_t) { events << QStringLiteral("frame"); };
        v.FreeSpace = [this] { events << QStringLiteral("free space"); };
    }
};

TEST_F(EventOrder, LoadChangesThePictureBuildsThenShowsAndCommits)
{
    const QString a = WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100));
    v.DoLoadPicture(a, QString());
    EXPECT_EQ(events, (QStringList{"changed", "before show (photo 0 wide)", "frame"}));
    EXPECT_EQ(v.CurrPhotoWidth, 200);
    EXPECT_FALSE(v.ActiveWasPreloaded);
    EXPECT_EQ(v.ActivePic(), &v.picFile2);
}

TEST_F(EventOrder, PreloadRaisesNothingAndCommitsOnlyWhenShown)
{
    v.DoLoadPicture(WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100)), QString());
    DisplayPicture* shown = v.ActivePic();
    events.clear();

    v.PreLoadPicture(WritePng(QStringLiteral("b.png"), FramedPhoto(300, 150)), QString());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(v.ActivePic(), shown);
    EXPECT_EQ(v.CurrPhotoWidth, 200);
    EXPECT_EQ(v.NextPhotoWidth(), 300);

    v.ShowPreLoadedPicture();
    EXPECT_EQ(events, (QStringList{"changed", "before show (photo 200 wide)", "frame"}));
    EXPECT_NE(v.ActivePic(), shown);
    EXPECT_EQ(v.CurrPhotoWidth, 300);
    EXPECT_TRUE(v.ActiveWasPreloaded);
    // The surface shows the preloaded photo.
    EXPECT_EQ(ScreenPixel(v, 200, 150), RGB(200, 120, 40));
}

TEST_F(EventOrder, AReloadAfterAPreloadLeavesThePreloadedResultsWaiting)
{
    v.Funimation = 5;
    v.DoLoadPicture(WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100)), QString());
    v.PreLoadPicture(WritePng(QStringLiteral("wide.png"), FramedPhoto(1200, 150)), QString());
    ASSERT_TRUE(v.NextIsPanorama());
    ASSERT_EQ(v.NextPanoramaWidth(), 2400);
    const int32_t nextWidth = v.NextPhotoWidth();

    // Rebuild the shown photo (after an edit): it goes straight to the current values.
    v.DoLoadPicture(WritePng(QStringLiteral("c.png"), FramedPhoto(100, 100)), QString(), false, true);
    EXPECT_EQ(v.CurrPhotoWidth, 100);
    EXPECT_FALSE(v.CurrentIsPanorama);
    EXPECT_TRUE(v.NextIsPanorama());
    EXPECT_EQ(v.NextPanoramaWidth(), 2400);
    EXPECT_EQ(v.NextPhotoWidth(), nextWidth);

    v.ShowPreLoadedPicture();
    EXPECT_TRUE(v.CurrentIsPanorama);
    EXPECT_EQ(v.CurrPanoramaWidth(), 2400);
}

TEST_F(EventOrder, TheHoldKindsRunTheTransitionTowardsBlack)
{
    const QString a = WritePng(QStringLiteral("a.png"), FramedPhoto(400, 300));
    COLORREF atFrame = 1;
    v.FrameShown = [&](int32_t) { atFrame = ScreenPixel(v, 200, 150); };
    v.Funimation = 9;
    v.DoLoadPicture(a, QString());
    EXPECT_EQ(atFrame, RGB(0, 0, 0));
    // The display picture itself is back after the transition.
    EXPECT_EQ(PixelOf(*v.ActivePic(), 200, 150), RGB(200, 120, 40));
    // Not holding when no animated effect is to start.
    v.DoLoadPicture(a, QString(), false, false, true);
    EXPECT_EQ(atFrame, RGB(200, 120, 40));
}

TEST_F(EventOrder, KeysAreHeldBackWhileBusyButReleasesPass)
{
    host.Show();
    QStringList keys;
    v.KeyDown = [&](int16_t k, int16_t) { keys << QStringLiteral("down %1").arg(k); };
    v.KeyUp = [&](int16_t k, int16_t) { keys << QStringLiteral("up %1").arg(k); };
    v.FrameShown = [&](int32_t) {
        // Each event brings its own key code (the display takes it for its own).
        int down = 65;
        v.UserControl.KeyDown(down, 0);
        int up = 65;
        v.UserControl.KeyUp(up, 0);
    };
    v.DoLoadPicture(QString(), QString());
    EXPECT_EQ(keys, (QStringList{"up 65"}));
    int key = 66;
    v.UserControl.KeyDown(key, 0);
    EXPECT_EQ(keys, (QStringList{"up 65", "down 66"}));
}

TEST_F(EventOrder, NothingIsPaintedBeforeTheFirstPicture)
{
    int redrawn = 0;
    v.Redrawn = [&] { ++redrawn; };
    v.Redraw();
    EXPECT_EQ(redrawn, 0);
    v.DoLoadPicture(QString(), QString());
    v.Redraw();
    EXPECT_EQ(redrawn, 1);
    v.Unload();
    v.Redraw();
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(v.PicDC(), nullptr);
}

TEST(BackColor, DarkBelow384GivesWhiteText)
{
    Host host;
    QzKoViewer& v = host.viewer;
    v.SetBackColor(0x808080); // 384
    EXPECT_FALSE(v.DarkBack());
    EXPECT_EQ(v.ForeColor(), 0);
    v.SetBackColor(0x7F8080); // 383
    EXPECT_TRUE(v.DarkBack());
    EXPECT_EQ(v.ForeColor(), 0xFFFFFF);
}

} // namespace

namespace {

TEST(VideoItems, AVideoThatCannotBeLoadedShowsItsPanelWithoutFailingThePhotoLoad)
{
    Host host(800, 600);
    QzKoViewer& v = host.viewer;
    QStringList events;
    v.BeforeShowPic = [&] { events << QStringLiteral("before show"); };
    v.DoLoadPicture(WriteBytes(QStringLiteral("clip.mpg"), "kein Video"), QStringLiteral("Urlaub"), false, false, false,
                    1, true);
    // The player finds out while events run.
    testsupport::RunUntil([&] { return !v.LoadPending(); });
    EXPECT_FALSE(v.LoadPending());
    EXPECT_TRUE(v.IsVideo);
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_FALSE(v.VidPlayer.Loaded());
    EXPECT_TRUE(PanelShown(v));
    EXPECT_EQ(events, (QStringList{"before show"}));
    EXPECT_EQ(v.CurrFunimation, -1);

    // Showing "the video" of a photo item does nothing.
    v.DoLoadPicture(QString(), QString());
    events.clear();
    v.ShowVideoNow(false);
    EXPECT_TRUE(events.isEmpty());
}

} // namespace

namespace {

// A video whose head is an AVI's and the rest noise, which the backend
// never decides on: the step shows the hourglass while it waits, and once
// the backend gets no further with the file the video is reported as one
// that cannot be loaded, long before the open's own time would run out.
TEST(VideoItems, AVideoTheBackendNeverDecidesOnIsReportedOnceItStopsGettingAnywhere)
{
    // The backend here decides on such a file at once; one that never does
    // is made by not hearing it.
    struct UndecidedBackend {
        UndecidedBackend()
        {
            media::OpenStallMsForTesting = 1000;
            media::UndecidedBackendForTesting = true;
        }
        ~UndecidedBackend()
        {
            media::OpenStallMsForTesting = 0;
            media::UndecidedBackendForTesting = false;
        }
    } undecided;
    QByteArray noise(100 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = char(random());
    QByteArray avi("RIFF");
    const quint32 size = quint32(noise.size() + 4);
    avi.append(reinterpret_cast<const char*>(&size), 4).append("AVI ").append(noise);
    const QString path = WriteBytes(QStringLiteral("rauschen.avi"), avi);

    // What this computer plays is known: the step does not wait for that.
    ASSERT_TRUE(media::PlaybackAvailable());
    Host host(800, 600);
    QzKoViewer& v = host.viewer;
    v.DoLoadPicture(path, QStringLiteral("Urlaub"), false, false, false, 1, true);
    ASSERT_TRUE(v.LoadPending());
    EXPECT_EQ(v.UserControl.MousePointer(), forms::vbHourglass) << "the step does not say that it waits";
    bool hourglassMeanwhile = true;
    // Well within the open's own time of 15 s.
    testsupport::RunUntil(
        [&] {
            hourglassMeanwhile &= !v.LoadPending() || v.UserControl.MousePointer() == forms::vbHourglass;
            return !v.LoadPending();
        },
        10000);
    ASSERT_FALSE(v.LoadPending()) << "the video was not given up once the backend got no further";
    EXPECT_TRUE(hourglassMeanwhile);
    EXPECT_EQ(v.LastWarning, QStringLiteral("Die Videodatei konnte nicht geladen werden."));
    EXPECT_FALSE(v.VidPlayer.Loaded());
    EXPECT_EQ(v.UserControl.MousePointer(), forms::vbDefault);
}

TEST(LoadPointer, OnlyABackwardLoadShowsTheHourglassUntilItIsShown)
{
    Host host;
    QzKoViewer& v = host.viewer;
    const QString photo = WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100));
    int pointerDuringTransition = -1;
    v.FrameShown = [&](int32_t) { pointerDuringTransition = v.UserControl.MousePointer(); };

    v.DoLoadPicture(photo, QString(), true);
    EXPECT_EQ(pointerDuringTransition, forms::vbHourglass);
    EXPECT_EQ(v.UserControl.MousePointer(), forms::vbDefault);

    v.DoLoadPicture(photo, QString(), false);
    EXPECT_EQ(pointerDuringTransition, forms::vbDefault);

    v.PreLoadPicture(photo, QString());
    v.ShowPreLoadedPicture();
    EXPECT_EQ(pointerDuringTransition, forms::vbDefault);
}

// The first video of a new account, whose list of media plugins GStreamer
// still makes on a worker: the hourglass shows while it waits, a newer load
// takes it away, and it goes once the video is shown. The exit code of the
// process.
int HourglassWhileTheMediaCheckRuns(const QString& clip)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    qputenv("GST_REGISTRY_1_0",
            QFile::encodeName(testsupport::HomeDir() + QStringLiteral("/new-registry.bin")));
    media::CheckPlaybackAhead();
    Host host;
    QzKoViewer& v = host.viewer;
    const QString photo = WritePng(QStringLiteral("a.png"), FramedPhoto(200, 100));
    v.DoLoadPicture(clip, QString(), false, false, false, 1, true);
    if (media::PlaybackKnown())
        return 2; // the check was over before the video came
    if (!v.LoadPending() || v.UserControl.MousePointer() != forms::vbHourglass)
        return 3;
    v.DoLoadPicture(photo, QString());
    if (v.UserControl.MousePointer() != forms::vbDefault)
        return 4; // the photo that came instead left it
    v.DoLoadPicture(clip, QString(), false, false, false, 1, true);
    if (!media::PlaybackKnown() && v.UserControl.MousePointer() != forms::vbHourglass)
        return 5;
    testsupport::RunUntil([&] { return !v.LoadPending(); }, 60000);
    if (v.LoadPending() || !v.VidPlayer.Loaded() || !v.IsVideo)
        return 6;
    return v.UserControl.MousePointer() == forms::vbDefault ? 0 : 7;
}

TEST(LoadPointer, AVideoWaitingForTheMediaCheckShowsTheHourglassUntilItIsShown)
{
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 25, 25, 160, 120});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(HourglassWhileTheMediaCheckRuns(clip)), testing::ExitedWithCode(0), "");
}

} // namespace
