// The library page of the started editor, as a user works with it: the
// folder-object chooser opened by its switch and driven by clicks on its
// rows, with the program's own folder objects, and the shelves panel hidden
// and shown by its button.
#include "core/CFldObj.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/sys/Clock.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "support/ArithmeticJpeg.h"
#include "support/EscapeDialogs.h"
#include "support/HeldWorkers.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/ReturningUser.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/WindowBlock.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The photo dialog answered by the test: the next answer (an empty one
// cancels), and the folder each dialog opened in.
class PhotoDialogs : public testsupport::EscapeDialogs {
public:
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest& request) override
    {
        folders << request.initialFolder;
        forms::OpenFileResult result;
        if (!next.isEmpty()) {
            result.cancelled = false;
            result.files = {next};
        }
        next.clear();
        return result;
    }
    QString next;
    QStringList folders;
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, QPoint at)
{
    Mouse(w, QEvent::MouseButtonPress, at);
    Mouse(w, QEvent::MouseButtonRelease, at);
}

class ShelfPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        testsupport::HelpBubblesSeen();
        // The library holds the sample albums, as after the first start.
        const QString samples = testsupport::ProgramDataDir() + QStringLiteral("Samples");
        const QString library = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDirIterator it(samples, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = library + file.mid(samples.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        main_.emplace(shelltest::StartEditorQuietly());
        M().Move(0, 0, 1024, 768);
        M().Move(0, 0, 2048 - M().ScaleWidth(), 1536 - M().ScaleHeight());
        M().AnimateEditMode = false;
        M().Show();
        forms::DoEvents();
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    testsupport::EditorFace& M() { return *main_; }

    // Clicks the chooser's row with this text, where the list shows it.
    void ChooseRow(const QString& text)
    {
        auto* list = qobject_cast<QListWidget*>(M().Library().FolderObjectChooser().Widget());
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->scrollToItem(items.first());
        Click(list->viewport(), list->visualItemRect(items.first()).center());
    }
    QByteArray ShelfFile()
    {
        QFile f(M().Library().ShelfFolder() + QStringLiteral("/FldObj.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // A pixel of the shelf at (x, y) of the object standing on it.
    QRgb AtObject(int x, int y) const
    {
        const CFldObj& o = *main_->Library().ShelfFolderObject();
        const int left = main_->Library().ShelfBuffer().ScaleWidth() - 25 - o.Width;
        const int top = (main_->Library().FolderObjectRow() - 1) * 350 + 25 + 300 - o.Height - o.SpaceBelow;
        return main_->Library().ShelfBuffer().Surface().pixel(left + x, top + y) | 0xFF000000u;
    }

    std::optional<testsupport::EditorFace> main_;
    PhotoDialogs dialogs_;
    forms::DialogHandler* previous_ = nullptr;
    sys::VirtualClock clock_;
};

TEST_F(ShelfPage, FolderObjectChosenThroughTheChooserShowsTheUsersPhotoInItsFrame)
{
    M().ChangeEditModeState(true);
    ASSERT_EQ(M().SelPage, 0);
    ASSERT_TRUE(M().Library().FolderObjectSwitch().Visible());
    EXPECT_FALSE(M().Library().FolderObjectChooser().Visible());
    Click(M().Library().FolderObjectSwitch().Widget(),
          QPoint(M().Library().FolderObjectSwitch().Width() / 2,
                 M().Library().FolderObjectSwitch().Height() / 2));
    ASSERT_TRUE(M().Library().FolderObjectChooser().Visible()) << "the switch opens the chooser";
    QStringList rows;
    for (int i = 0; i < M().Library().FolderObjectChooser().ListCount(); ++i)
        rows << M().Library().FolderObjectChooser().List(i);
    EXPECT_EQ(rows, (QStringList{QStringLiteral(" (Keines)"), QStringLiteral(" Bilderrahmen"),
                                 QStringLiteral(" Blumenvase")}));

    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 20));
    const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
    QDir().mkpath(folder);
    const QString photo = folder + QStringLiteral("/rot.jpg");
    ASSERT_TRUE(red.save(photo, "JPG", 95));

    // The frame: the photo the user picks stands in its window, the frame over it.
    const QImage art = QImage(testsupport::ProgramDataDir() + QStringLiteral("FldObjs/rahmen.bmp"))
                           .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(art.isNull());
    const int half = art.width() / 2;
    const QPoint window(100, 86), frame(15, 88);
    ASSERT_EQ(qBlue(art.pixel(half + window.x(), window.y())), 0) << "the window lets the photo through";
    ASSERT_EQ(qBlue(art.pixel(half + frame.x(), frame.y())), 255) << "the frame covers";
    dialogs_.next = photo;
    ChooseRow(QStringLiteral(" Bilderrahmen"));
    EXPECT_EQ(ShelfFile(), "Object=Bilderrahmen\r\nPhotoFile=" + photo.toUtf8() + "\r\n");
    ASSERT_TRUE(M().Library().ShelfFolderObject());
    EXPECT_EQ(M().Library().ShelfFolderObject()->Width, half);
    const QRgb inside = AtObject(window.x(), window.y());
    EXPECT_GT(qRed(inside), 190);
    EXPECT_LT(qGreen(inside), 50);
    EXPECT_EQ(AtObject(frame.x(), frame.y()), art.pixel(frame) | 0xFF000000u);
    testsupport::SaveSnapshot(M().Grab(), QStringLiteral("shelf-folder-object"));

    // Another object keeps the photo; back at the frame, the dialog opens in the
    // photo's folder, and cancelling it keeps the photo.
    ChooseRow(QStringLiteral(" Blumenvase"));
    EXPECT_EQ(ShelfFile(), "Object=Blumenvase\r\nPhotoFile=" + photo.toUtf8() + "\r\n");
    ChooseRow(QStringLiteral(" Bilderrahmen"));
    EXPECT_EQ(dialogs_.folders, (QStringList{QString(), folder}));
    EXPECT_GT(qRed(AtObject(window.x(), window.y())), 190);

    // " (Keines)" leaves the shelf bare and its file holding only the key.
    ChooseRow(QStringLiteral(" (Keines)"));
    EXPECT_EQ(ShelfFile(), "Object=\r\n");
    EXPECT_FALSE(M().Library().ShelfFolderObject());

    // The shelf is read back when it is shown again.
    dialogs_.next = photo;
    ChooseRow(QStringLiteral(" Bilderrahmen"));
    QString shelf = M().Library().ShelfFolder();
    M().Library().GoToFolder(shelf, false, 1, false, false);
    EXPECT_EQ(M().Library().FolderObjectChooser().Text(), QStringLiteral(" Bilderrahmen"));
    ASSERT_TRUE(M().Library().ShelfFolderObject());
    EXPECT_EQ(M().Library().ShelfFolderObject()->PhotoFile, photo);

    // The switch closes the chooser again.
    Click(M().Library().FolderObjectSwitch().Widget(),
          QPoint(M().Library().FolderObjectSwitch().Width() / 2,
                 M().Library().FolderObjectSwitch().Height() / 2));
    EXPECT_FALSE(M().Library().FolderObjectChooser().Visible());
}

TEST_F(ShelfPage, ALargePhotoForTheFrameArrivesFromAWorkerWhileTheShelfTakesInput)
{
    // A photo of 18 million pixels in one colour, chosen for the frame while
    // every picture worker is held: the window does not decode it itself.
    const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
    QDir().mkpath(folder);
    const QString photo = folder + QStringLiteral("/gross.jpg");
    {
        QImage big(6000, 3000, QImage::Format_RGB32);
        big.fill(qRgb(220, 20, 20));
        ASSERT_TRUE(big.save(photo, "JPG", 90));
    }
    const QPoint window(100, 86);
    const auto red = [&] {
        const QRgb inside = AtObject(window.x(), window.y());
        return qRed(inside) > 190 && qGreen(inside) < 50;
    };
    const auto clickSwitch = [&] {
        Click(M().Library().FolderObjectSwitch().Widget(),
              QPoint(M().Library().FolderObjectSwitch().Width() / 2,
                     M().Library().FolderObjectSwitch().Height() / 2));
    };
    M().ChangeEditModeState(true);
    ASSERT_EQ(M().SelPage, 0);
    clickSwitch();
    ASSERT_TRUE(M().Library().FolderObjectChooser().Visible());

    for (const bool changedOnDisk : {false, true}) {
        SCOPED_TRACE(changedOnDisk ? "the photo written anew, the shelf shown again" : "the photo chosen");
        testsupport::HeldWorkers held;
        if (changedOnDisk) {
            // Read anew: the photo kept for the frame is of the file as it was.
            QImage big(6000, 3000, QImage::Format_RGB32);
            big.fill(qRgb(230, 10, 10));
            ASSERT_TRUE(big.save(photo, "JPG", 90));
            QString shelf = M().Library().ShelfFolder();
            M().Library().GoToFolder(shelf, false, 1, false, false);
        } else {
            dialogs_.next = photo;
            ChooseRow(QStringLiteral(" Bilderrahmen"));
        }
        ASSERT_TRUE(M().Library().ShelfFolderObject());
        EXPECT_EQ(M().Library().ShelfFolderObject()->PhotoFile, photo);
        EXPECT_FALSE(red()) << "the window does not wait for the photo";
        // The window takes input meanwhile: a timer of its thread runs, the switch answers.
        bool beat = false;
        QTimer::singleShot(0, [&] { beat = true; });
        forms::DoEvents();
        EXPECT_TRUE(beat);
        const bool open = M().Library().FolderObjectChooser().Visible();
        clickSwitch();
        EXPECT_NE(M().Library().FolderObjectChooser().Visible(), open);
        EXPECT_FALSE(red());

        held.LetGo();
        EXPECT_TRUE(testsupport::RunUntil(red)) << "the photo stands in its frame once it has arrived";
    }
    // The shelf shown again keeps the photo it read for the frame: it stands
    // there at once, no worker needed.
    testsupport::HeldWorkers held;
    QString shelf = M().Library().ShelfFolder();
    M().Library().GoToFolder(shelf, false, 1, false, false);
    EXPECT_TRUE(red()) << "the frame's photo is read again each time the shelf is shown";
}

TEST_F(ShelfPage, AnArithmeticCodedPhotoForTheFrameIsReadAsideOnceWhileTheWindowAnswers)
{
    // A photo of 4000 x 4000 pixels in arithmetic coding: seconds to decode,
    // even fitted to the frame.
    const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
    QDir().mkpath(folder);
    const QString photo = folder + QStringLiteral("/rauschen.jpg");
    ASSERT_TRUE(testsupport::WriteNoisePhotos(folder + QStringLiteral("/baseline.jpg"), photo))
        << "jpegtran (libjpeg-turbo-progs) could not re-code the photo";
    const auto reddish = [&] {
        const QColor inside(AtObject(100, 86));
        return inside.red() > inside.green() + 80 && inside.red() > inside.blue() + 80;
    };
    M().ChangeEditModeState(true);
    ASSERT_EQ(M().SelPage, 0);
    forms::Image& chooserSwitch = M().Library().FolderObjectSwitch();
    Click(chooserSwitch.Widget(), QPoint(chooserSwitch.Width() / 2, chooserSwitch.Height() / 2));
    ASSERT_TRUE(M().Library().FolderObjectChooser().Visible());

    dialogs_.next = photo;
    const double chosen = testsupport::LongestBlock([&] {
        ChooseRow(QStringLiteral(" Bilderrahmen"));
        ASSERT_TRUE(M().Library().ShelfFolderObject());
        EXPECT_TRUE(testsupport::RunUntil(reddish, 60000))
            << "the photo stands in its frame once it has arrived";
    });
    EXPECT_LT(chosen, 1.5) << "choosing the photo held the window " << chosen << " s";
    EXPECT_EQ(M().Library().ShelfFolderObject()->PhotoFile, photo);

    // Each time the shelf is shown again: at once, from the photo kept.
    for (int shown = 0; shown < 2; ++shown) {
        QString shelf = M().Library().ShelfFolder();
        bool there = false;
        const double block = testsupport::LongestBlock([&] {
            M().Library().GoToFolder(shelf, false, 1, false, false);
            there = reddish();
        });
        EXPECT_LT(block, 1.5) << "showing the shelf held the window " << block << " s";
        EXPECT_TRUE(there) << "the frame's photo is read again each time the shelf is shown";
    }
}

TEST_F(ShelfPage, PanelButtonHidesAndShowsTheShelvesPanel)
{
    ASSERT_EQ(M().SelPage, 0);
    ASSERT_FALSE(M().Library().Settings().AutoHideShelves);
    ASSERT_TRUE(M().Library().ShelvesPanel().Visible());
    const int shelfLeft = M().Library().ShelfView().Left();
    testsupport::SaveSnapshot(M().Grab(), QStringLiteral("library-panel-shown"));

    QWidget* button = M().Library().HideButton().Widget();
    const QPoint middle(M().Library().HideButton().Width() / 2, M().Library().HideButton().Height() / 2);
    Click(button, middle);
    forms::DoEvents();
    EXPECT_TRUE(M().Library().Settings().AutoHideShelves);
    EXPECT_FALSE(M().Library().ShelvesPanel().Visible());
    EXPECT_LT(M().Library().ShelfView().Left(), shelfLeft) << "the shelf takes the panel's place";
    testsupport::SaveSnapshot(M().Grab(), QStringLiteral("library-panel-hidden"));

    // The pointer at the window's left edge brings it back over the shelf.
    QWidget* view = M().Library().ShelfView().Widget();
    Mouse(view, QEvent::MouseMove, QPoint(3, 300));
    EXPECT_TRUE(M().Library().ShelvesPanel().Visible());
    Mouse(view, QEvent::MouseMove, QPoint(600, 300));
    EXPECT_FALSE(M().Library().ShelvesPanel().Visible());

    // Brought back and its button pressed again, the panel stays.
    Mouse(view, QEvent::MouseMove, QPoint(3, 300));
    ASSERT_TRUE(M().Library().ShelvesPanel().Visible());
    Click(button, middle);
    EXPECT_FALSE(M().Library().Settings().AutoHideShelves);
    EXPECT_TRUE(M().Library().ShelvesPanel().Visible());
    EXPECT_EQ(M().Library().ShelfView().Left(), shelfLeft);
}

// A shelf of thousands of albums is far taller than a surface may be; the
// view shows its books wherever the user scrolls to.
TEST_F(ShelfPage, AShelfOfThreeThousandAlbumsShowsItsBooksAllAlongIt)
{
    const QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben/Sammlung");
    QDir().mkpath(shelf);
    for (int i = 1; i <= 3000; ++i) {
        QFile album(shelf + QStringLiteral("/Band %1.kvb").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    }
    QString folder = shelf;
    M().Library().GoToFolder(folder, false, 1, false, false);
    forms::DoEvents();
    ASSERT_EQ(M().Library().AlbumNames().size(), 3000);
    ASSERT_TRUE(M().Library().ShelfScroll().Enabled());
    ASSERT_GT(M().Library().RowCount() * 350, gdi::kMaxSurfaceSide) << "the shelf is taller than a surface";
    ASSERT_TRUE(M().Library().Skin());
    auto* bar = qobject_cast<QScrollBar*>(M().Library().ShelfScroll().Widget());
    ASSERT_NE(bar, nullptr);

    // A standing book's spine above its name, as the skin has it.
    const QRgb spine =
        gdi::ColorToPixel(gdi::GetPixel(M().Library().Skin()->hdc(), 674 + 30, 118 + 10)) & 0xFFFFFFu;
    const QRect view = QRect(M().Library().ShelfView().Left(), M().Library().ShelfView().Top(),
                             M().Library().ShelfView().Width(), M().Library().ShelfView().Height())
                           .translated(M().picPage[0].Left(), M().picPage[0].Top());
    struct Case {
        const char* where;
        int value; // scroll bar value
    };
    const int max = bar->maximum();
    // Far jumps, and steps that keep part of what was drawn.
    const QList<Case> cases{
        {"top", 0},   {"middle", max / 2},     {"a row on", max / 2 + 350}, {"screens on", max / 2 + 2600},
        {"end", max}, {"far back up", max / 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        bar->setValue(c.value);
        forms::DoEvents();
        ASSERT_EQ(M().Library().ShelfScroll().Value(), c.value);
        const QImage shot = M().Grab();
        int inView = 0, shown = 0;
        for (int book = 1; book <= 3000; ++book) {
            int32_t left = 0, top = 0, row = 0, col = 0;
            M().Library().GetBookPos(book, left, top, row, col);
            const QPoint at = view.topLeft() + QPoint(left + 30, top + 10 - c.value);
            if (!view.contains(at))
                continue;
            ++inView;
            shown += (shot.pixel(at) & 0xFFFFFFu) == spine;
        }
        EXPECT_GE(inView, 2 * M().Library().BooksPerRow());
        EXPECT_EQ(shown, inView) << "books in view drawn";
    }
}

} // namespace

namespace {

// The developer's snapshot tool draws a shelf with the folder object its
// shelf file names, at the right end of the row, and the rest unchanged.
TEST(ShelfSnapshot, ShowsTheShelfsFolderObject)
{
    const QString library = testsupport::HomeDir() + QStringLiteral("/Bibliothek");
    QDir().mkpath(library + QStringLiteral("/Garten"));
    const auto shot = [&](const QString& name) {
        const QString out = testsupport::HomeDir() + QLatin1Char('/') + name;
        const testsupport::ToolRun r = testsupport::RunSnapshotTool(
            {"shelf", library, "--shelf", "Garten", "--size", "900x700", "-o", out});
        EXPECT_EQ(r.code, 0) << r.errors.toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    };
    const QImage bare = shot(QStringLiteral("bare.png"));
    QFile ini(library + QStringLiteral("/Garten/FldObj.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Object=Blumenvase\r\n");
    ini.close();
    const QImage vase = shot(QStringLiteral("vase.png"));
    ASSERT_EQ(bare.size(), QSize(900, 700));
    ASSERT_EQ(vase.size(), bare.size());
    const auto differing = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += bare.pixel(x, y) != vase.pixel(x, y);
        return n;
    };
    EXPECT_GT(differing(QRect(760, 150, 110, 200)), 2000) << "the vase at the row's right end";
    EXPECT_EQ(differing(QRect(240, 60, 400, 600)), 0) << "the rest of the shelf";
}

} // namespace

TEST_F(ShelfPage, AHoveredBookSlidesBackAfterTheModeChanges)
{
    // The pointer rests on a book, which slides out; then the mode changes
    // (the pointer has gone to the title bar's mode button): the book goes
    // back, and the shelf shows it as a book nobody touched.
    M().Library().Settings().AnimateAlbums = true;
    const auto shelf = [this] {
        forms::DoEvents();
        const auto& regal = M().Library().ShelfView();
        const QRect view = QRect(regal.Left(), regal.Top(), regal.Width(), regal.Height())
                               .translated(M().picPage[0].Left(), M().picPage[0].Top());
        return M().Grab().copy(view);
    };
    const auto ticks = [this](int n) {
        for (int tick = 0; tick < n; ++tick)
            M().Library().tmrRegalAni_Timer();
    };
    const QPoint away(2, 2); // the shelf's corner, beside every book
    for (const bool toEdit : {true, false}) {
        SCOPED_TRACE(toEdit ? "into edit mode" : "back to view mode");
        ASSERT_EQ(M().SelPage, 0);
        ASSERT_GE(M().Library().BookSteps().size(), 1u);
        int32_t left = 0, top = 0, row = 0, col = 0;
        M().Library().GetBookPos(1, left, top, row, col);
        Mouse(M().Library().ShelfView().Widget(), QEvent::MouseMove, away);
        ticks(30);
        const QImage rest = shelf();
        Mouse(M().Library().ShelfView().Widget(), QEvent::MouseMove,
              QPoint(left + 37, top + 150 - M().Library().ShelfScroll().Value()));
        ticks(10);
        ASSERT_FALSE(shelf() == rest) << "the hovered book slides out on the screen";
        M().ChangeEditModeState(toEdit);
        ASSERT_EQ(M().EditMode, toEdit);
        ticks(30);
        const QImage after = shelf();
        // The same shelf drawn anew, with the pointer away from every book.
        Mouse(M().Library().ShelfView().Widget(), QEvent::MouseMove, away);
        ticks(30);
        M().Library().DrawRegal(true);
        EXPECT_TRUE(after == shelf()) << "the book stands in the shelf again";
    }
}
