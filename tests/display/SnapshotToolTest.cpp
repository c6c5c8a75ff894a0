// The developer's snapshot tool draws a photo as the show would and refuses
// bad input with one clear line and a non-zero exit.
#include "DisplayFixture.h"
#include "support/PngRows.h"
#include "support/Snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

using namespace displaytest;

namespace {

using testsupport::ToolRun;

// Every test in this file starts the tool through here and judges it by the returned exit code and
// error text, together with the image files it wrote.
ToolRun Snapshot(const QStringList& args)
{
    return testsupport::RunSnapshotTool(args);
}

TEST(SnapshotTool, DisplayDrawsThePhotoWithItsCaptionStyle)
{
    const QString photo =
        WriteJpeg(QStringLiteral("photo.jpg"), FramedPhoto(640, 480, gdi::RGB(30, 90, 200)));
    const QString out = TestFile(QStringLiteral("out.png"));
    // A cut of 10 on each side leaves 620 x 460, and the quarter turn makes that 460 x 620. Fitted
    // to 240 high it is about 178 wide, so it covers roughly x = 71 to 249. The probe at x = 5
    // therefore lies in the black margin and the one at x = 160 inside the photo.
    const ToolRun r = Snapshot({"display", photo, "--size", "320x240", "--caption", "Am See", "--style", "3",
                                "--arc", "90", "--cut", "10,10,10,10", "-o", out});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(320, 240));
    // Turned upright and fitted: 240 high, (480 - 20) / (640 - 20) of that wide, centred.
    EXPECT_EQ(gdi::PixelToColor(image.pixel(5, 200)), gdi::RGB(0, 0, 0));
    const gdi::COLORREF middle = gdi::PixelToColor(image.pixel(160, 200));
    // The photo went through JPEG, which is lossy, so the blue of 200 is only expected to within
    // 8.
    EXPECT_NEAR(gdi::GetBValue(middle), 200, 8);
}

TEST(SnapshotTool, DisplayDrawsAPhotoDecodedOnAWorkerOnceItHasArrived)
{
    // 4,096 x 4,096 pixels in one colour: more than the window's thread decodes.
    std::vector<uint8_t> row;
    // One row of 4096 RGB pixels serves the whole picture: the lambda below returns the same
    // buffer for each row number, so the vector must stay alive and unchanged until the PNG is
    // written.
    for (int x = 0; x < 4096; ++x)
        row.insert(row.end(), {30, 90, 200});
    const QString photo = WriteBytes(
        QStringLiteral("large.png"),
        testsupport::PngWritten(4096, 4096, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return row.data(); }));
    const QString out = TestFile(QStringLiteral("out.png"));
    const ToolRun r = Snapshot({"display", photo, "--size", "320x240", "-o", out});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(320, 240));
    // PNG keeps colours exactly and scaling a single colour leaves it as it is, so this compares
    // without a tolerance. The square photo is fitted to 240 x 240 and centred, covering x = 40 to
    // 279; x = 5 below is margin.
    EXPECT_EQ(gdi::PixelToColor(image.pixel(160, 120)), gdi::RGB(30, 90, 200));
    EXPECT_EQ(gdi::PixelToColor(image.pixel(5, 120)), gdi::RGB(0, 0, 0));
}

TEST(SnapshotTool, BadInputGivesOneLineAndANonZeroExit)
{
    const QString photo = WriteJpeg(QStringLiteral("photo.jpg"), FramedPhoto(64, 48));
    const QString out = TestFile(QStringLiteral("out.png"));
    // Each case has a single fault and is otherwise a complete call, so a refusal can only come
    // from that fault: a missing photo, a size that is no number pair, an arc of 45, three cut
    // values, style 9, a missing curve file, an unknown option, and no size at all. A new case
    // should keep to one fault too.
    const QStringList cases[] = {
        {"display", TestFile(QStringLiteral("none.jpg")), "--size", "320x240", "-o", out},
        {"display", photo, "--size", "huge", "-o", out},
        {"display", photo, "--size", "320x240", "--arc", "45", "-o", out},
        {"display", photo, "--size", "320x240", "--cut", "1,2,3", "-o", out},
        {"display", photo, "--size", "320x240", "--style", "9", "-o", out},
        {"display", photo, "--size", "320x240", "--curve", TestFile(QStringLiteral("none.curve")), "-o", out},
        {"display", photo, "--size", "320x240", "--nonsense", "1", "-o", out},
        {"display", photo, "-o", out},
    };
    for (const QStringList& args : cases) {
        const ToolRun r = Snapshot(args);
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        // The prefix is counted rather than the lines, so a fault reported twice fails just as a
        // silent one does.
        EXPECT_EQ(r.errors.count(QStringLiteral("snapshot:")), 1) << r.errors.toStdString();
    }
    // A file that is no picture is drawn with the panel and still reported.
    const ToolRun bad = Snapshot(
        {"display", WriteBytes(QStringLiteral("text.jpg"), "kein Bild"), "--size", "320x240", "-o", out});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(QImage(out).size() == QSize(320, 240));
}

TEST(SnapshotTool, TransitionAndEffectWriteTheirFrames)
{
    // The two photos swap their red and blue values, 200 against 40, so one channel is enough to
    // tell which photo a pixel belongs to. Both have the size of the screen and leave no margins.
    const QString a = WriteJpeg(QStringLiteral("a.jpg"), FramedPhoto(320, 240, gdi::RGB(200, 40, 40)));
    const QString b = WriteJpeg(QStringLiteral("b.jpg"), FramedPhoto(320, 240, gdi::RGB(40, 40, 200)));
    const QString frames = TestFile(QStringLiteral("frames"));
    ToolRun r =
        Snapshot({"transition", "3", "--from", a, "--to", b, "--size", "320x240", "--frames", frames});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    EXPECT_EQ(QDir(frames).entryList({"frame-*.png"}, QDir::Files).size(), 50);
    // Flying in from the right: half way the new photo fills the right half.
    const QImage half(frames + QStringLiteral("/frame-025.png"));
    // Transition 3 has 50 frames, so at frame 25 the new photo has come in by 160 of 320 pixels. x
    // = 240 must already be the blue photo and x = 80 still the red one; by frame 50 x = 80 has
    // turned blue as well.
    EXPECT_NEAR(gdi::GetBValue(gdi::PixelToColor(half.pixel(240, 120))), 200, 8);
    EXPECT_NEAR(gdi::GetRValue(gdi::PixelToColor(half.pixel(80, 120))), 200, 8);
    EXPECT_NEAR(
        gdi::GetBValue(gdi::PixelToColor(QImage(frames + QStringLiteral("/frame-050.png")).pixel(80, 120))),
        200, 8);

    const QString out = TestFile(QStringLiteral("step.png"));
    // With a step and an output file a single frame is written instead of a folder of frames.
    // Transition 31 plays 11 frames, so step 5 exists, while step 12 in the list below is past the
    // end.
    r = Snapshot({"transition", "31", "--from", a, "--to", b, "--size", "320x240", "--step", "5", "-o", out,
                  "--backward"});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    EXPECT_EQ(QImage(out).size(), QSize(320, 240));

    const QString ticks = TestFile(QStringLiteral("ticks"));
    r = Snapshot({"effect", "12", a, "--size", "320x240", "--frames", ticks, "--ticks", "7", "--end", "3"});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    EXPECT_EQ(QDir(ticks).entryList({"tick-*.png"}, QDir::Files).size(), 7);

    // Again one fault each: a transition number above 34, a step past the last frame, a missing
    // target photo, no place to write to, effect 0, and an effect without a tick count.
    const QStringList bad[] = {
        {"transition", "35", "--from", a, "--to", b, "--size", "320x240", "--frames", frames},
        {"transition", "31", "--from", a, "--to", b, "--size", "320x240", "--step", "12", "-o", out},
        {"transition", "31", "--from", a, "--to", TestFile(QStringLiteral("none.jpg")), "--size", "320x240",
         "--frames", frames},
        {"transition", "31", "--from", a, "--to", b, "--size", "320x240"},
        {"effect", "0", a, "--size", "320x240", "--frames", ticks, "--ticks", "3"},
        {"effect", "12", a, "--size", "320x240", "--frames", ticks},
    };
    for (const QStringList& args : bad) {
        const ToolRun run = Snapshot(args);
        EXPECT_NE(run.code, 0) << args.join(' ').toStdString();
        EXPECT_EQ(run.errors.count(QStringLiteral("snapshot:")), 1) << run.errors.toStdString();
    }
}

TEST(SnapshotTool, EveryTransitionsLastFrameIsTheScreenTheShowLeaves)
{
    // The new photo as the show draws it, without a transition; the frames of
    // every transition, both ways, end on that screen, so a screenshot of the
    // effect can be checked against the photo it lands on.
    const QString a = WriteJpeg(QStringLiteral("a.jpg"), FramedPhoto(320, 240, gdi::RGB(200, 40, 40)));
    // This photo is wider in shape than the screen: it is fitted to 320 x 160 with bands of 40
    // rows above and below. The last frame must therefore match in the bands too, where remains of
    // the old photo, which fills the screen, would show.
    const QString b = WriteJpeg(QStringLiteral("b.jpg"), FramedPhoto(480, 240, gdi::RGB(40, 40, 200)));
    const QString shown = TestFile(QStringLiteral("b.png"));
    ToolRun r = Snapshot({"display", b, "--size", "320x240", "-o", shown});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    const QImage photo = QImage(shown).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(photo.size(), QSize(320, 240));

    for (int number = 0; number <= 34; ++number) {
        for (const bool backward : {false, true}) {
            SCOPED_TRACE(testing::Message() << "transition " << number << (backward ? " backward" : ""));
            // Each number and direction gets its own folder. Frame counts differ between
            // transitions, so in a shared folder the last file by name could be left over from a
            // longer run.
            const QString dir = TestFile(QStringLiteral("frames-%1-%2").arg(number).arg(int(backward)));
            QStringList args = {"transition", QString::number(number),
                                "--from",     a,
                                "--to",       b,
                                "--size",     "320x240",
                                "--frames",   dir};
            if (backward)
                args << QStringLiteral("--backward");
            r = Snapshot(args);
            ASSERT_EQ(r.code, 0) << r.errors.toStdString();
            // Sorting by name gives playing order because the frame numbers are padded with zeros,
            // as in frame-025.png.
            const QStringList written =
                QDir(dir).entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name);
            // This has to come before last(), which must not be called on an empty list.
            ASSERT_FALSE(written.isEmpty());
            const QImage last =
                QImage(dir + QLatin1Char('/') + written.last()).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(last.size(), photo.size());
            // Pixels that differ by more than a rounding would.
            int off = 0;
            for (int y = 0; y < photo.height(); ++y)
                for (int x = 0; x < photo.width(); ++x) {
                    const QRgb p = photo.pixel(x, y);
                    const QRgb q = last.pixel(x, y);
                    // A pixel counts once if any channel is off by more than 6. Counting first and
                    // checking afterwards gives one failure per run instead of up to 76,800.
                    if (std::abs(qRed(p) - qRed(q)) > 6 || std::abs(qGreen(p) - qGreen(q)) > 6 ||
                        std::abs(qBlue(p) - qBlue(q)) > 6)
                        ++off;
                }
            EXPECT_EQ(off, 0) << written.last().toStdString();
        }
    }
}

TEST(SnapshotTool, LeavesTheUsersSettingsAlone)
{
    // A user who moved the settings folder keeps it untouched by the tool.
    const QString settings = TestFile(QStringLiteral("moved-settings"));
    QDir().mkpath(settings);
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(settings));
    const ToolRun r = Snapshot({"list", "--size", "400x300", "-o", TestFile(QStringLiteral("list.png"))});
    // The variable is removed before the first assertion, because a failing ASSERT leaves the test
    // at once and would pass the moved folder on to later tests in this process.
    qunsetenv("TESMO_CONFIG_DIR");
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    // Hidden entries are included so that a dot file counts as a change too. The dot entries are
    // left out, since with them no folder would ever be empty.
    EXPECT_TRUE(QDir(settings).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(settings).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

} // namespace

TEST(SnapshotTool, PicviewShowsATurnedFrameAtOneToOneAndFourTimes)
{
    // The picture view as the user sees it while cutting: a sample photo of
    // the program with a small frame turned by 12 degrees, at 1:1 and at 4x.
    // The pictures stay in build/snapshots.
    const QString photo =
        testsupport::BuildDir() + QStringLiteral("/bin/Samples/Sommerurlaub_Photos/strand.jpg");
    // The sample is read from the build folder, so it must have been put there before this test
    // runs.
    ASSERT_TRUE(QFileInfo::exists(photo));
    const QString folder = testsupport::BuildDir() + QStringLiteral("/snapshots");
    QDir().mkpath(folder);
    for (const char* zoom : {"1", "4"}) {
        SCOPED_TRACE(zoom);
        const QString out = folder + QStringLiteral("/picview-%1x-turned-frame.png").arg(QLatin1String(zoom));
        const ToolRun r = Snapshot({"picview", photo, "--size", "640x480", "--zoom", zoom, "--cut",
                                    "350,260,350,260", "--turn", "12", "-o", out});
        ASSERT_EQ(r.code, 0) << r.errors.toStdString();
        const QImage shot(out);
        ASSERT_EQ(shot.size(), QSize(640, 480));
        int green = 0, red = 0, blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                // qRgb yields an opaque colour, so the alpha bits are set here to make the
                // comparisons depend on red, green and blue alone. Each comparison adds 1 or 0 to
                // its counter.
                const QRgb p = shot.pixel(x, y) | 0xFF000000u;
                green += p == qRgb(0, 255, 0);
                red += p == qRgb(230, 30, 30);
                blue += p == qRgb(40, 110, 240);
            }
        // Only pixels of exactly the drawn colour are counted, and any that are blended with the
        // photo drop out. The limits are therefore lower bounds that show the marks are present,
        // not their expected sizes.
        EXPECT_GT(green, 200) << "the turned frame's edges";
        EXPECT_GT(red, 4 * 6) << "the sizing arrows";
        EXPECT_GT(blue, 4 * 6) << "the turning arrows";
    }
}
