// The snapshot tool draws the sample album as the page view shows it: one
// page and a spread, kept in build/snapshots for people to look at.
#include "support/Snapshot.h"
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using testsupport::ToolRun;

ToolRun Snapshot(const QStringList& args)
{
    return testsupport::RunSnapshotTool(args);
}

TEST(PageSnapshot, TheSampleAlbumAsOnePageAndAsASpread)
{
    const QString album = QStringLiteral(KORVI_BUILD_DIR "/bin/Samples/Sommerurlaub.kvb");
    QDir().mkpath(QStringLiteral(KORVI_BUILD_DIR "/snapshots"));
    struct Case {
        const char* mode;
        const char* file;
        int paperX; // a column of white paper right of the photos
    };
    for (const Case& c : {Case{"3", "pageview-one-page.png", 1250}, Case{"2", "pageview-spread.png", 1250}}) {
        const QString out = QStringLiteral(KORVI_BUILD_DIR "/snapshots/") + QString::fromLatin1(c.file);
        QFile::remove(out);
        const ToolRun r = Snapshot({"page", album, "--mode", c.mode, "--page", "1", "--size", "1400x900", "-o", out});
        ASSERT_EQ(r.code, 0) << r.errors.toStdString();
        const QImage picture(out);
        ASSERT_EQ(picture.size(), QSize(1400, 900)) << c.file;
        // The desk around the book is dark wood; the page is white paper.
        EXPECT_LT(QColor(picture.pixel(10, 10)).value(), 160) << c.file;
        EXPECT_LT(QColor(picture.pixel(700, 890)).value(), 160) << c.file;
        EXPECT_EQ(QColor(picture.pixel(c.paperX, 450)), QColor(Qt::white)) << c.file;
        // The first photo (the beach: blue sky) lies on the page.
        bool sky = false;
        for (int x = 150; x < 700 && !sky; x += 10)
            for (int y = 100; y < 300 && !sky; y += 10) {
                const QColor p(picture.pixel(x, y));
                sky = p.blue() > 150 && p.red() < 120;
            }
        EXPECT_TRUE(sky) << c.file;
    }
    // A page the album does not have is refused.
    const ToolRun none = Snapshot({"page", album, "--mode", "2", "--page", "9", "--size", "1400x900", "-o",
                                   QStringLiteral(KORVI_BUILD_DIR "/snapshots/none.png")});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.errors.contains(QStringLiteral("no page 9"))) << none.errors.toStdString();
}

} // namespace
