// snapshot page ALBUM.kvb --mode 2|3 --page N --size WxH -o OUT.png
// The page view of an album on a screen of that size: the book with page N
// (mode 3, one page) or spread N (mode 2, two pages), on the desk.
#include "Snapshot.h"

#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Application.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/TextFile.h"
#include "show/frmPageView.h"

#include <QFileInfo>

namespace {

// The page view opened on its own: the book in the middle of the screen,
// the album's photos in its photos folder, nothing to go back to.
class SnapshotHost : public PageViewHost {
public:
    // The header is copied into the host, so the host does not depend on the reader it was filled
    // from.
    SnapshotHost(QSize size, QString photosFolder, const albumfile::AlbumHeader& header, int32_t mode)
        : size_(size), photosFolder_(std::move(photosFolder)), header_(header), mode_(mode)
    {
    }
    // Starts out empty; Album() hands the view a reference to it, so the photos have to be set
    // before the view starts.
    AlbumDocument album;
    AlbumDocument& Album() override { return album; }
    QSize WindowSize() override { return size_; }
    QRect BookRect() override
    {
        // A margin of one twenty-fourth on each side, with 10 pixels more at the top. For
        // 1024x768, mx is 42 and my is 32, which gives a book at (42, 42) of 940x694 whose lower
        // edge lies 32 pixels above the bottom of the screen.
        const int32_t mx = size_.width() / 24, my = size_.height() / 24;
        return QRect(mx, my + 10, size_.width() - 2 * mx, size_.height() - 2 * my - 10);
    }
    int32_t PhotosPerSinglePage() override { return header_.PhotosPerSinglePage; }
    int32_t PhotosPerDoublePage() override { return header_.PhotosPerDoublePage; }
    QString CompletePath(const QString& Path) override
    {
        return modKorvi::ExpandPhotosPath(Path, photosFolder_);
    }
    // A snapshot has no show or other window around the view, so the calls that would reach one do
    // nothing or answer null or false.
    void CopyScreenToDC(gdi::HDC, int32_t, int32_t) override {}
    std::shared_ptr<gdi::Picture> ClosingPicture() override { return nullptr; }
    bool AnimateClosing() override { return false; }
    int32_t ShowMode() override { return mode_; }
    void ChangeShowMode(int32_t) override {}
    void StartShowAt(int32_t) override {}
    bool HasIconBar() override { return false; }
    void ShowHelp(const QString&) override {}
    void PopupMenu(frmPageView&, bool, int32_t, int32_t, bool) override {}
    void PageViewUnloaded() override {}

private:
    QSize size_;
    QString photosFolder_;
    albumfile::AlbumHeader header_;
    int32_t mode_;
};

int RunPage(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString modeText = snapshot::TakeOption(args, QStringLiteral("--mode"));
    const QString pageText = snapshot::TakeOption(args, QStringLiteral("--page"));
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    // The options are already taken out, so exactly the album path must be left; a mistyped option
    // stays in args and ends here too. A missing --page is accepted and means 1.
    if (args.size() != 1 || modeText.isEmpty() || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(
            QStringLiteral("usage: snapshot page ALBUM.kvb --mode 2|3 --page N --size WxH -o OUT.png"));
    const int mode = snapshot::ParseNumber(modeText, QStringLiteral("--mode"), 2, 3);
    const int pageNumber =
        pageText.isEmpty() ? 1 : snapshot::ParseNumber(pageText, QStringLiteral("--page"), 1, 100000);
    const QSize size = snapshot::ParseSize(sizeText);
    const QString album = QFileInfo(args.first()).absoluteFilePath();

    QStringList lines;
    QString error;
    if (!sys::ReadTextLines(album, &lines, &error))
        snapshot::Fail(QStringLiteral("cannot read %1: %2").arg(album, error));
    albumfile::AlbumReader reader;
    reader.ReadLines(lines);
    modKorvi::AppPath = sys::ProgramFolder();

    SnapshotHost host(size, modKorvi::AlbumPhotosPathOf(album), reader.Header, mode);
    host.album.SetPhotos(reader.Photos);
    sys::VirtualClock clock; // the opening needs no real time
    frmPageView& view = forms::Instance<frmPageView>();
    // The view keeps the address of this local host, so it is closed below before the function
    // returns.
    view.Host = &host;
    view.Sides = mode == 3 ? 1 : 2;
    // This first start comes before the walk because GetFirstPage and GetNextPage rely on the
    // limits it sets.
    view.Start(0, false); // sets the page limits
    CPage page = view.GetFirstPage();
    // Pages are reached by stepping from the first one: page 3 takes two steps. An empty page ends
    // the walk early, so a number past the end of the album, or an album without photos, arrives
    // at the check below with no photos.
    for (int i = 1; i < pageNumber && page.PhotoCount() > 0; ++i)
        page = view.GetNextPage(page);
    if (page.PhotoCount() == 0)
        snapshot::Fail(QStringLiteral("the album has no page %1").arg(pageNumber));
    // Started a second time, now on the first photo of the page found, so that the view draws that
    // page.
    view.Start(page.Photo(1), false);
    snapshot::SavePng(view.WindowPicture().Surface(), out);
    view.CloseMe(false);
    return 0;
}

const snapshot::Command pageCommand("page", "page ALBUM.kvb --mode 2|3 --page N --size WxH -o OUT.png",
                                    RunPage);

} // namespace
