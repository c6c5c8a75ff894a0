// The cover page of the edit mode: the preview as each show mode presents
// the cover, the click areas of title and subtitle over the texts drawn, the
// title and subtitle typed in place with one undo step per run of typing, the
// design list with its undo, and the preview's icon bar.
#include "core/AlbumDocument.h"
#include "core/modAlsoInViewer.h"
#include "editing/PhotosPageFixture.h"
#include "platform/sys/Convert.h"
#include "shell/AlbumViewPage.h"
#include "shell/QuietStart.h"
#include "shell/modKorviStart.h"
#include "show/modPageView.h"
#include "support/BarMouse.h"
#include "support/FlatPageViewSkin.h"
#include "support/HeldWorkers.h"
#include "support/MouseAt.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TextTyping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>

namespace {

constexpr QRgb CoverColour = 0xFF3060A0;
constexpr QRgb OtherColour = 0xFFA0A040;
constexpr QRgb TextColour = 0xFFFF00FF; // the flat design's title colour (16711935)
constexpr QRgb Texture = testsupport::SkinTexture;
constexpr QRgb FrameColour = testsupport::SkinFrame;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WriteFlatPicture(const QString& path, QRgb colour)
{
    QImage picture(100, 120, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, "PNG"));
}

QRect Rect(const forms::Control& c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

QRect Rounded(double x, double y, double w, double h)
{
    return QRect(sys::CLng(x), sys::CLng(y), sys::CLng(w), sys::CLng(h));
}

class CoverPage : public editingtest::PhotosPage {
protected:
    // The window whole: its cover page and property panel are what is tested.
    static frmMain& M() { return forms::Instance<frmMain>(); }
    void SetUp() override
    {
        PhotosPage::SetUp();
        // A program folder with two flat designs ("Flach" with borders 10, 20,
        // 30, 40 and magenta text; "Oliv" without borders) and "Default".
        modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/program/");
        const QString covers = modKorvi::AppPath + QStringLiteral("Covers/");
        QDir().mkpath(covers);
        WriteFlatPicture(covers + QStringLiteral("flat.png"), CoverColour);
        WriteFlatPicture(covers + QStringLiteral("oliv.png"), OtherColour);
        WriteFile(covers + QStringLiteral("Flat.kcv"),
                  "Flach\r\nflat.png\r\n10\r\n20\r\n30\r\n40\r\n16711935\r\n00000\r\n");
        WriteFile(covers + QStringLiteral("Oliv.kcv"),
                  "Oliv\r\noliv.png\r\n0\r\n0\r\n0\r\n0\r\n0\r\n00000\r\n");
        WriteFile(covers + QStringLiteral("Default.kcv"),
                  "Standard\r\noliv.png\r\n0\r\n0\r\n0\r\n0\r\n255\r\n00000\r\n");
        modPageView::PageViewSkin = testsupport::FlatPageViewSkin();
        M().FillCoverList();
        MakeAlbum(QString());
        M().Album.Album_Header_Caption = QStringLiteral("Sommer");
        M().Album.Album_Header_Comment = QStringLiteral("Am Meer|2024");
        M().Album.Album_CoverName = QStringLiteral("Flat");
        M().Album.Album_ShowMode = 2;
        M().SetRegisterPage(0);
        M().SelectCoverDesign();
        M().SetAlbumLabels();
        M().LoadCover();
        M().Album.Album_Changed = false;
        forms::DoEvents();
    }
    void TearDown() override
    {
        modPageView::PageViewSkin.reset();
        PhotosPage::TearDown();
    }

    forms::PictureBox& Preview() { return M().picCoverPreview; }
    QRgb Pixel(int x, int y) { return Preview().Surface().pixel(x, y); }
    int W() { return Preview().ScaleWidth(); }
    int H() { return Preview().ScaleHeight(); }

    void Click(QPoint at)
    {
        testsupport::ClickAt(Preview(), at);
        forms::DoEvents();
    }
    // Clicks the middle of the title's or the subtitle's drawn text.
    void ClickTitle() { Click(Rect(M().lblCoverTitle).center()); }
    void ClickSubtitle() { Click(Rect(M().lblCoverComment).center()); }
    // Leaves the text box with the Tab key.
    void LeaveBox()
    {
        QWidget* w = M().txtCover.Widget();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w, &tab);
        if (M().txtCover.HasFocus())
            M().lstDesign.SetFocus();
        forms::DoEvents();
    }
    void Undo() { testsupport::ClickBarObject(M().AlbEditBar, 12); }
    void Redo() { testsupport::ClickBarObject(M().AlbEditBar, 13); }
    // Pixels of colour c inside and outside rectangle r of the preview.
    std::pair<int, int> Count(QRgb c, const QRect& r)
    {
        const QImage& s = Preview().Surface();
        int in = 0, out = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) == c)
                    ++(r.contains(x, y) ? in : out);
        return {in, out};
    }
    void ChooseDesign(const QString& caption)
    {
        auto* list = qobject_cast<QListWidget*>(M().lstDesign.Widget());
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        list->scrollToItem(items.first());
        const QPoint at = list->visualItemRect(items.first()).center();
        testsupport::ClickAt(M().lstDesign, list->viewport()->mapTo(list, at));
        forms::DoEvents();
    }
    QString ChosenDesign() { return M().lstDesign.ListIndex() < 0 ? QString() : M().lstDesign.Text(); }
};

// ---------------------------------------------------------------- the preview per show mode

struct ModeCase {
    int32_t mode;
    bool texture; // the page-view background around the cover
};

class CoverPreviewModes : public CoverPage, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CoverPreviewModes, CoverFrameAndClickAreasFollowTheShowMode)
{
    const ModeCase c = GetParam();
    M().Album.Album_ShowMode = c.mode;
    M().picCoverPreview_Resize();
    ASSERT_GT(W(), 300);
    ASSERT_GT(H(), 300);
    // Where the frame stands, and the cover inside it (7, 6, 36 and 42 pixels of frame).
    QRect frame(0, 0, W(), H());
    if (c.mode == 2)
        frame = QRect(W() / 2 + 10, 10, W() / 2 - 20, H() - 20);
    else if (c.mode == 3)
        frame = QRect(115, 10, W() - 10 - 115, H() - 20);
    const QRect cover =
        c.mode == 1 ? frame
                    : QRect(frame.left() + 7, frame.top() + 6, frame.width() - 36, frame.height() - 42);
    const int midY = cover.top() + cover.height() / 2 + 3;
    EXPECT_EQ(Pixel(cover.left() + 5, midY), CoverColour) << "cover at its left edge";
    EXPECT_EQ(Pixel(cover.right(), cover.bottom()), CoverColour);
    if (c.texture) {
        EXPECT_EQ(Pixel(cover.left() - 1, midY), FrameColour);
        EXPECT_EQ(Pixel(frame.left(), midY), FrameColour);
        EXPECT_EQ(Pixel(frame.left() - 1, midY), Texture);
        EXPECT_EQ(Pixel(frame.right(), midY), FrameColour);
        EXPECT_EQ(Pixel(frame.right() + 1, midY), Texture);
        EXPECT_EQ(Pixel(8, H() - 3), Texture);
    } else {
        EXPECT_EQ(Pixel(W() - 1, H() - 1), CoverColour) << "the cover fills the whole preview";
    }
    // The inner shadow darkens the top and left edges.
    EXPECT_LT(qBlue(Pixel(W() - 2, 0)), qBlue(c.texture ? Texture : CoverColour) + 1);
    EXPECT_NE(Pixel(W() - 2, 0), c.texture ? Texture : CoverColour);

    // Click areas inside the design's borders (10, 20, 30, 40).
    const double X = cover.left() + 10, Y = cover.top() + 20, AW = cover.width() - 40,
                 AH = cover.height() - 60;
    const QRect title = Rounded(X + 0.03 * AW, Y + 0.3 * AH, 0.94 * AW, 0.23 * AH);
    const QRect subtitle = Rounded(X + 0.03 * AW, Y + 0.55 * AH, 0.94 * AW, 0.39 * AH);
    EXPECT_EQ(Rect(M().lblCoverTitle), title);
    EXPECT_EQ(Rect(M().lblCoverComment), subtitle);
    // The texts lie inside their areas, in the design's colour, nowhere else.
    const auto [inTitle, outTitle] = Count(TextColour, title);
    const auto [inSubtitle, outSubtitle] = Count(TextColour, subtitle);
    EXPECT_GT(inTitle, 20);
    EXPECT_GT(inSubtitle, 20);
    EXPECT_EQ(inTitle + outTitle, inTitle + inSubtitle);
    // A faint dashed frame one pixel outside each area: half white, half black over the cover.
    for (const QRect& r : {title, subtitle}) {
        const QRgb corner = Pixel(r.left() - 1, r.top() - 1);
        EXPECT_NE(corner, CoverColour) << "outline at the area's corner";
        EXPECT_EQ(Pixel(r.left() - 2, r.top() - 2), CoverColour) << "nothing further out";
    }

    // A click on the title's text opens the box over it, with the title selected.
    ClickTitle();
    ASSERT_TRUE(M().txtCover.Visible());
    EXPECT_EQ(Rect(M().txtCover), title);
    EXPECT_EQ(M().txtCover.Text(), QStringLiteral("Sommer"));
    EXPECT_EQ(M().txtCover.SelLength(), 6);
    EXPECT_TRUE(M().txtCover.HasFocus());
    EXPECT_EQ(M().txtCover.ForeColor(), 0xFF00FFu);
    // The subtitle's box offers its lines.
    ClickSubtitle();
    ASSERT_TRUE(M().txtCover.Visible());
    EXPECT_EQ(Rect(M().txtCover), subtitle);
    EXPECT_EQ(M().txtCover.Text(), QStringLiteral("Am Meer\r\n2024"));
    EXPECT_TRUE(M().tmrCoverTurningLine.Enabled());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0) << "opening the box records nothing";
}

INSTANTIATE_TEST_SUITE_P(Modes, CoverPreviewModes,
                         ::testing::Values(ModeCase{1, false}, ModeCase{2, true}, ModeCase{3, true}));

TEST_F(CoverPage, ALargeFirstPhotoArrivesFromAWorkerAndShowsOnTheCover)
{
    // The design "Erst" shows the album's first photo: one of 18 million
    // pixels in one colour. Every worker is held while the cover loads.
    const QColor first(40, 180, 60);
    WriteFile(modKorvi::AppPath + QStringLiteral("Covers/Erst.kcv"),
              "Erstes Photo\r\n*first\r\n0\r\n0\r\n0\r\n0\r\n0\r\n00000\r\n");
    const QString file = testsupport::HomeDir() + QStringLiteral("/Bilder/gross.jpg");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage big(6000, 3000, QImage::Format_RGB32);
    big.fill(first);
    ASSERT_TRUE(big.save(file, "JPG", 90));
    big = QImage();
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(file);
    shelltest::EditorAlbum().AppendPhoto(photo);
    const auto photoPixels = [&] {
        const QImage& s = Preview().Surface();
        int n = 0;
        for (int y = 0; y < s.height(); y += 2)
            for (int x = 0; x < s.width(); x += 2) {
                const QColor c = s.pixelColor(x, y);
                n += std::abs(c.red() - first.red()) < 12 && std::abs(c.green() - first.green()) < 12 &&
                     std::abs(c.blue() - first.blue()) < 12;
            }
        return n;
    };
    for (const bool otherDesignMeanwhile : {false, true}) {
        SCOPED_TRACE(otherDesignMeanwhile ? "another design chosen meanwhile" : "waited for");
        M().Album.Album_CoverName = QStringLiteral("Erst");
        testsupport::HeldWorkers held;
        M().LoadCover();
        forms::DoEvents();
        ASSERT_NE(M().AlbumCover, nullptr);
        EXPECT_EQ(M().AlbumCover->Pic, nullptr) << "the window does not wait for the photo";
        EXPECT_EQ(photoPixels(), 0);
        if (otherDesignMeanwhile) {
            M().Album.Album_CoverName = QStringLiteral("Oliv");
            M().LoadCover();
        }
        held.LetGo();
        testsupport::RunUntil([&] {
            gdi::WaitForBackgroundPictures();
            return M().AlbumCover->Pic != nullptr;
        });
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        ASSERT_NE(M().AlbumCover->Pic, nullptr);
        if (otherDesignMeanwhile) {
            EXPECT_EQ(M().AlbumCover->Caption, QStringLiteral("Oliv"));
            EXPECT_EQ(photoPixels(), 0) << "the late photo is not drawn";
        } else {
            EXPECT_GT(photoPixels(), W() * H() / 4 / 8) << "the photo fills the cover once it has arrived";
        }
    }
}

TEST_F(CoverPage, SizesAtAndBelowTheLimits)
{
    const int border = Preview().Width() - W();
    // A preview of 100 pixels or less: the texture only, the areas on the whole preview.
    Preview().Move(Preview().Left(), Preview().Top(), 90 + border, 300 + border);
    ASSERT_EQ(W(), 90);
    EXPECT_EQ(Pixel(45, 40), Texture);
    EXPECT_EQ(Pixel(45, 2), Texture) << "no shadow either";
    EXPECT_EQ(Rect(M().lblCoverTitle), Rounded(0.03 * 90, 0.3 * 300, 0.94 * 90, 0.23 * 300));
    EXPECT_GT(Count(TextColour, Rect(M().lblCoverTitle)).first, 0) << "texts are still drawn";

    // An odd width: the frame of the two-page view starts at W \ 2 + 10 and is W \ 2 - 20 wide.
    Preview().Move(Preview().Left(), Preview().Top(), 501 + border, 400 + border);
    ASSERT_EQ(W(), 501);
    EXPECT_EQ(Pixel(259, 200), Texture);
    EXPECT_EQ(Pixel(260, 200), FrameColour);
    EXPECT_EQ(Pixel(489, 200), FrameColour);
    EXPECT_EQ(Pixel(490, 200), Texture);
}

TEST_F(CoverPage, EmptyTextsShowWhatToClickButStayEmpty)
{
    M().Album.Album_Header_Caption.clear();
    M().Album.Album_Header_Comment.clear();
    M().SetAlbumLabels();
    M().LoadCover();
    EXPECT_GT(Count(TextColour, Rect(M().lblCoverTitle)).first, 50) << "the title's placeholder";
    EXPECT_GT(Count(TextColour, Rect(M().lblCoverComment)).first, 50) << "the subtitle's placeholder";
    EXPECT_TRUE(M().ViewPage().CaptionLabel().Caption().isEmpty());
    EXPECT_TRUE(M().ViewPage().CommentLabel().Caption().isEmpty());
    ClickTitle();
    EXPECT_EQ(M().txtCover.Text(), QString()) << "the placeholder is never offered for editing";
    LeaveBox();
    EXPECT_TRUE(M().Album.Album_Header_Caption.isEmpty());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
}

TEST_F(CoverPage, BarInTitleStaysAndBarInSubtitleBreaksTheLine)
{
    M().Album.Album_Header_Caption = QStringLiteral("A|B");
    M().SetAlbumLabels();
    EXPECT_EQ(M().ViewPage().CommentLabel().Caption(), QStringLiteral("Am Meer\r\n2024"));
    EXPECT_EQ(M().ViewPage().CaptionLabel().Caption(), QStringLiteral("A|B"));
    ClickTitle();
    EXPECT_EQ(M().txtCover.Text(), QStringLiteral("A|B"));
}

// ---------------------------------------------------------------- typing the title and subtitle

TEST_F(CoverPage, TypingIsOneUndoStepPerRunAndField)
{
    // A word typed letter by letter over the selected title: one step.
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Herbst"));
    EXPECT_EQ(M().Album.Album_Header_Caption, QStringLiteral("Herbst"));
    EXPECT_EQ(M().ViewPage().CaptionLabel().Caption(), QStringLiteral("Herbst"))
        << "the view page follows each key";
    EXPECT_TRUE(M().Album.Album_Changed);
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    // Leaving and coming back joins the same step.
    LeaveBox();
    EXPECT_FALSE(M().txtCover.Visible());
    EXPECT_FALSE(M().tmrCoverTurningLine.Enabled());
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Winter"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    // The subtitle is a step of its own; Enter breaks its line, a typed bar is refused.
    ClickSubtitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Schnee\nund|Eis"));
    EXPECT_EQ(M().Album.Album_Header_Comment, QStringLiteral("Schnee|undEis"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
    LeaveBox();

    // One undo each: the subtitle, then the title from before the first run.
    Undo();
    EXPECT_EQ(M().Album.Album_Header_Comment, QStringLiteral("Am Meer|2024"));
    Undo();
    EXPECT_EQ(M().Album.Album_Header_Caption, QStringLiteral("Sommer"));
    EXPECT_EQ(M().ViewPage().CaptionLabel().Caption(), QStringLiteral("Sommer"));
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 2);
    // After an undo the next keystroke is a new step and the redo list is emptied.
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("X"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 0);
}

TEST_F(CoverPage, TitleStaysOneLine)
{
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Ein\nTitel"));
    EXPECT_EQ(M().Album.Album_Header_Caption, QStringLiteral("EinTitel")) << "Enter is refused";
    // Two pasted lines become one.
    QGuiApplication::clipboard()->setText(QStringLiteral("Zeile eins\nZeile zwei"));
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(M().txtCover.Widget(), &all);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(M().txtCover.Widget(), &paste);
    EXPECT_EQ(M().Album.Album_Header_Caption, QStringLiteral("Zeile einsZeile zwei"));
    EXPECT_EQ(M().txtCover.Text(), QStringLiteral("Zeile einsZeile zwei"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

TEST_F(CoverPage, UndoWhileTheBoxIsOpenShowsTheTextAndRecordsNothing)
{
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Neu"));
    Undo();
    ASSERT_TRUE(M().txtCover.Visible());
    EXPECT_EQ(M().txtCover.Text(), QStringLiteral("Sommer"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 1);
    Redo();
    EXPECT_EQ(M().Album.Album_Header_Caption, QStringLiteral("Neu"));
}

// The box writes each line where the preview draws it: centred.
TEST_F(CoverPage, TheBoxWritesItsLinesCentredLikeThePreview)
{
    for (const bool subtitle : {false, true}) {
        subtitle ? ClickSubtitle() : ClickTitle();
        ASSERT_TRUE(M().txtCover.Visible());
        testsupport::TypeText(M().txtCover, QStringLiteral("Mitte"));
        const QImage box = M().txtCover.Widget()->grab().toImage();
        int left = box.width(), right = -1;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (box.pixel(x, y) == TextColour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << "the typed text is drawn in the design's colour";
        EXPECT_LE(std::abs(left - (box.width() - 1 - right)), 12)
            << "margins " << left << " and " << box.width() - 1 - right;
        LeaveBox();
    }
}

TEST_F(CoverPage, LeavingTheBoxDrawsTheNewTitle)
{
    const int before = Count(TextColour, Rect(M().lblCoverTitle)).first;
    ClickTitle();
    testsupport::TypeText(M().txtCover, QStringLiteral("Ein viel längerer Titel für das Album"));
    LeaveBox();
    EXPECT_GT(Count(TextColour, Rect(M().lblCoverTitle)).first, before + 50);
}

TEST_F(CoverPage, OutlineRunsRoundTheBox)
{
    ClickTitle();
    const QRect box = Rect(M().txtCover);
    std::vector<int32_t> phases;
    testsupport::RunUntil(
        [&] {
            if (phases.empty() || phases.back() != M().CoverLinePhase)
                phases.push_back(M().CoverLinePhase);
            return phases.size() >= 7;
        },
        3000);
    ASSERT_GE(phases.size(), 7u);
    EXPECT_EQ((std::vector<int32_t>(phases.begin() + 1, phases.begin() + 7)),
              (std::vector<int32_t>{5, 4, 3, 2, 1, 0}));
    // A black frame with white dashes one pixel outside the box.
    int white = 0, black = 0;
    for (int x = box.left() - 1; x <= box.right() + 1; ++x) {
        const QRgb p = Pixel(x, box.top() - 1);
        white += p == 0xFFFFFFFF;
        black += p == 0xFF000000;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
}

// ---------------------------------------------------------------- the design list

TEST_F(CoverPage, ChoosingADesignIsOneUndoStep)
{
    EXPECT_EQ(ChosenDesign(), QStringLiteral("Flach"));
    ChooseDesign(QStringLiteral("Oliv"));
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("Oliv"));
    EXPECT_TRUE(M().Album.Album_Changed);
    const QRect title = Rect(M().lblCoverTitle);
    EXPECT_EQ(Pixel(title.center().x(), title.top() - 3), OtherColour);
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    Undo();
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("Flat"));
    EXPECT_EQ(ChosenDesign(), QStringLiteral("Flach")) << "the list follows the undo";
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0) << "selecting the entry records nothing";
    EXPECT_EQ(Pixel(Rect(M().lblCoverTitle).center().x(), Rect(M().lblCoverTitle).top() - 3), CoverColour);

    // A design name without an entry: no entry chosen, "Default" drawn.
    M().Album.Album_CoverName = QStringLiteral("Verschwunden");
    M().ReloadTitlePage();
    EXPECT_EQ(M().lstDesign.ListIndex(), -1);
    ASSERT_NE(M().AlbumCover, nullptr);
    EXPECT_EQ(M().AlbumCover->Caption, QStringLiteral("Standard"));
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("Verschwunden"));
}

// ---------------------------------------------------------------- the preview's icon bar

TEST_F(CoverPage, IconBarSwitchesTheShowMode)
{
    auto& osd = *M().EditOSD;
    ASSERT_EQ(osd.LeftOnSrc, W() - M().picEditOSD.Width());
    // The icon of position n is drawn from n * 50 - 5 of the bar.
    auto iconMiddle = [&](int n) { return QPoint(osd.LeftOnSrc + n * osd.IconSpace - 5 + 25, 25); };

    // Faded out, a click on the place of the one-page icon still counts.
    ASSERT_FALSE(M().picEditOSD.Visible());
    Click(iconMiddle(3));
    EXPECT_EQ(M().Album.Album_ShowMode, 3);
    EXPECT_EQ(Pixel(50, H() / 2), Texture);
    EXPECT_EQ(Pixel(117, H() / 2), FrameColour) << "the one-page frame from 115";

    // Raised by the mouse, the bar takes the click itself.
    for (int i = 0; i < 12 && osd.OSDVisibility < 10; ++i)
        testsupport::MouseAt(Preview(), QEvent::MouseMove, iconMiddle(1));
    ASSERT_TRUE(M().picEditOSD.Visible());
    Click(iconMiddle(1));
    EXPECT_EQ(M().Album.Album_ShowMode, 1);
    EXPECT_EQ(Pixel(50, H() / 2), CoverColour);

    // The mode already chosen changes nothing: the preview is not drawn again.
    QPainter(const_cast<QImage*>(&Preview().Surface())).fillRect(QRect(50, H() / 2, 1, 1), Qt::yellow);
    Click(iconMiddle(1));
    EXPECT_EQ(Pixel(50, H() / 2), 0xFFFFFF00u);
    EXPECT_EQ(M().Album.Album_ShowMode, 1);
}

// ---------------------------------------------------------------- screenshots of the real designs

TEST(CoverPageSnapshot, EachDesign)
{
    // The program's own artwork: icons, skins and cover designs.
    modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
    modPageView::PageViewSkin.reset();
    frmMain& main = shelltest::LoadMainWindowQuietly();
    if (main.lstDesign.ListCount() == 0) {
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
        GTEST_SKIP() << "cover designs not built";
    }
    const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
    QDir().mkpath(folder);
    editingtest::WritePhoto(folder + QStringLiteral("/strand.jpg"), 800, 600);
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(folder + QStringLiteral("/strand.jpg"));
    shelltest::EditorAlbum().ClearPhotos();
    shelltest::EditorAlbum().AppendPhoto(photo);
    main.Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kvb");
    main.Album.Album_Header_Caption = QStringLiteral("Sommerurlaub");
    main.Album.Album_Header_Comment = QStringLiteral("Italien|August 2024");
    main.Move(0, 0, 1024, 768);
    main.Show();
    main.EditMode = true;
    main.ShowPage(1);
    main.SetRegisterPage(0);
    main.SetAlbumLabels();
    main.ChangeShowMode(2);
    for (int i = 0; i < main.lstDesign.ListCount(); ++i) {
        const QString design = main.CoverDesignNames[size_t(main.lstDesign.ItemData(i))];
        main.Album.Album_CoverName = design;
        main.ReloadTitlePage();
        forms::DoEvents();
        ASSERT_NE(main.AlbumCover, nullptr);
        EXPECT_NE(main.AlbumCover->Pic, nullptr) << design.toStdString();
        testsupport::SaveSnapshot(main.Grab(), QStringLiteral("cover-page-") + design.toLower());
    }
    // Modes 1 and 3 of "Default", and its title being typed with the icon bar raised.
    main.Album.Album_CoverName = QStringLiteral("Default");
    main.ReloadTitlePage();
    for (int32_t mode : {1, 3}) {
        main.ChangeShowMode(mode);
        forms::DoEvents();
        testsupport::SaveSnapshot(main.Grab(), QStringLiteral("cover-page-mode%1").arg(mode));
    }
    testsupport::ClickAt(main.picCoverPreview,
                         QPoint(main.lblCoverTitle.Left() + 5, main.lblCoverTitle.Top() + 5));
    forms::DoEvents();
    for (int i = 0; i < 12; ++i)
        testsupport::MouseAt(main.picCoverPreview, QEvent::MouseMove,
                             QPoint(main.picCoverPreview.ScaleWidth() - 40, 20));
    forms::DoEvents();
    EXPECT_TRUE(main.picEditOSD.Visible()) << "the icon bar raised";
    testsupport::SaveSnapshot(main.Grab(), QStringLiteral("cover-page-editing"));
    main.Album.Album_Changed = false;
    shelltest::EditorAlbum().ClearPhotos();
    shelltest::UnloadMainWindowQuietly();
    modPageView::PageViewSkin.reset();
    modKorvi::ProgramFolderOverride.clear();
}

} // namespace
