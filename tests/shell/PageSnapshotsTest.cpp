// The editor's pages as a user meets them after start-up, with the build's
// artwork: the welcome page, the library with the sample albums, and the
// cover and photos pages of an album, at 1024 x 768 and 1920 x 1080. The
// pictures go to build/snapshots; the checks are what a user would read as
// a fault: placeholder texts, controls lying over each other, and a shelf
// view that shows anything but the shelf.
#include "QuietStart.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "editing/PhotoListPage.h"
#include "editing/PhotosPageFixture.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/sys/Clock.h"
#include "shell/frmMain.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

const QSize Sizes[] = {QSize(1024, 768), QSize(1920, 1080)};

class PageSnapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        // Every help bubble counts as seen; the pictures show the pages alone.
        for (int state = 1; state <= 17; ++state)
            modRegTools::SaveLong(modKorvi::SettingsKey + QStringLiteral("HelpBubbles"),
                                  QString::number(state), 1, registry::HKEY_CURRENT_USER);
        // The library holds the sample albums, as after the first start.
        library_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        CopyFolder(testsupport::ProgramDataDir() + QStringLiteral("Samples"), library_);
    }
    void TearDown() override
    {
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }

    static void CopyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
    }

    // The window's inner area at size.
    static void Resize(frmMain& main, QSize size)
    {
        main.Move(0, 0, size.width(), size.height());
        main.Move(0, 0, 2 * size.width() - main.ScaleWidth(), 2 * size.height() - main.ScaleHeight());
        forms::DoEvents();
    }

    static QString Name(const char* page, QSize size)
    {
        return QStringLiteral("page-%1-%2x%3").arg(QLatin1String(page)).arg(size.width()).arg(size.height());
    }

    QString library_;
    sys::VirtualClock clock_;
};

// The visible texts of the property panel and its choosers.
void ExpectNoPlaceholders(frmMain& main, const QString& where)
{
    const forms::Label* labels[] = {&main.lblProps, &main.Label7, &main.Label8, &main.Label9,
                                    &main.Label1,   &main.Label2, &main.Label3, &main.lblShowNext};
    for (const forms::Label* label : labels)
        EXPECT_FALSE(label->Caption().startsWith(QLatin1Char('[')))
            << where.toStdString() << ": " << label->Caption().toStdString();
    for (const forms::CheckBox* box : {&main.chkShowInShow, &main.chkAutoShowNext})
        EXPECT_FALSE(box->Caption().startsWith(QLatin1Char('[')))
            << where.toStdString() << ": " << box->Caption().toStdString();
}

QRect Rect(const forms::Control& c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

} // namespace

TEST_F(PageSnapshots, WelcomeLibraryCoverAndPhotosPagesAtTwoSizes)
{
    // Started with the welcome page, as a new user meets it.
    modRegTools::SaveLong(QStringLiteral("Software\\Tesmo\\Korvi\\Main"), QStringLiteral("WelcomePage"), 1,
                          registry::HKEY_CURRENT_USER);
    frmMain& main = []() -> frmMain& {
        const QString key = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
        modRegTools::SaveString(key, QStringLiteral("LibraryPath"),
                                testsupport::HomeDir() + QStringLiteral("/Alben"),
                                registry::HKEY_CURRENT_USER);
        modRegTools::SaveLong(key, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
        testsupport::EscapeDialogs quiet;
        forms::ScopedDialogHandler scoped(quiet);
        return forms::Instance<frmMain>();
    }();
    main.tmrShowIntro.SetEnabled(false);
    main.Show();
    ASSERT_EQ(main.SelPage, 3);
    for (const QSize size : Sizes) {
        Resize(main, size);
        EXPECT_FALSE(testsupport::SaveSnapshot(main.Grab(), Name("welcome", size)).isEmpty());
    }

    // The library in view mode: the shelf view shows the shelf from its first row.
    main.EditMode = false;
    main.ShowPage(0, true);
    for (const QSize size : Sizes) {
        Resize(main, size);
        const QImage shot = main.Grab();
        EXPECT_FALSE(testsupport::SaveSnapshot(shot, Name("library", size)).isEmpty());
        // No unfilled back buffer: the shelf view's corner is the shelf's, as drawn into its buffer.
        const QRect view =
            Rect(main.Library().ShelfView()).translated(main.picPage[0].Left(), main.picPage[0].Top());
        ASSERT_TRUE(main.Library().ShelfBuffer().Image());
        const QImage buffer = main.Library().ShelfBuffer().Image()->image;
        ASSERT_FALSE(buffer.isNull());
        for (const QPoint p : {QPoint(2, 8), QPoint(12, 12), QPoint(30, 30)})
            EXPECT_EQ(shot.pixel(view.topLeft() + p) & 0xffffff, buffer.pixel(p) & 0xffffff)
                << Name("library", size).toStdString() << " at " << p.x() << "," << p.y();
    }

    // An album in edit mode: its cover page, then its photos page.
    main.EditMode = true;
    ASSERT_TRUE(main.OpenAlbum(library_ + QStringLiteral("/Sommerurlaub.kvb"), false));
    ASSERT_EQ(main.SelPage, 1);
    main.SetRegisterPage(0);
    for (const QSize size : Sizes) {
        Resize(main, size);
        EXPECT_FALSE(testsupport::SaveSnapshot(main.Grab(), Name("cover", size)).isEmpty());
    }
    main.SetRegisterPage(1);
    for (const QSize size : Sizes) {
        Resize(main, size);
        // As the user sees the page once its thumbnails are made: each cell shows its photo.
        editingtest::WaitForThumbnails(main.PhotoList());
        main.PhotoList().picPhotoList.Refresh();
        forms::DoEvents();
        int32_t X = 0, Y = 0;
        main.PhotoList().GetPhotoPos(1, X, Y);
        const QImage cell = main.PhotoList().picPhotoList.Surface().copy(
            X, Y - main.PhotoList().PhotosScroll.Value(), PhotoListPage::PhotoCellWidth,
            PhotoListPage::PhotoCellHeight);
        QSet<QRgb> colours;
        for (int y = 0; y < cell.height(); y += 2)
            for (int x = 0; x < cell.width(); x += 2)
                colours.insert(cell.pixel(x, y));
        EXPECT_GT(colours.size(), 50)
            << Name("photos", size).toStdString() << ": the first cell shows its photo";
        EXPECT_FALSE(testsupport::SaveSnapshot(main.Grab(), Name("photos", size)).isEmpty());
        ExpectNoPlaceholders(main, Name("photos", size));
        // The choosers and buttons of the panel lie side by side, never over each other.
        std::vector<const forms::Control*> shown;
        for (const forms::Control* c : std::initializer_list<const forms::Control*>{
                 &main.cmbAnimation, &main.cmbFunimation, &main.cmbVideoSize, &main.cmbTitleFmt,
                 &main.btnFunimationSettings.Face(), &main.btnCptFont.Face()})
            if (c->Visible())
                shown.push_back(c);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Rect(*shown[i]).intersects(Rect(*shown[j])))
                    << Name("photos", size).toStdString() << ": controls " << i << " and " << j << " overlap";
    }
    main.Album.Album_Changed = false;
}
