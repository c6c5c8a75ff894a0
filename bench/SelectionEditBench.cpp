// Whole-selection edits on a big album against the same edit on an album a
// tenth its size, in the same run, so that work growing in proportion reads
// about 10: every item removed ("Alle markieren", "Entfernen") and brought
// back ("Rückgängig"), and a copy of every item dropped in front of the first
// (as a Strg-drag onto item 1 drops it) with its undo and redo. And the
// longest stretch in which the window stands still while every item of a
// 100,000-item album is removed and brought back, against "Alle markieren" on
// that album alone (the least a command that touches every item of the photo
// list costs the window: each item's mark drawn).
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/gdi/Picture.h"
#include "shell/frmEmpty.h"
#include "support/Editor.h"

#include "BenchApplication.h"
#include "BenchEditor.h"
#include "BenchRatios.h"
#include "BenchWindowThread.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

using benchedit::ClickCell;
using benchwindow::LongestBlock;
using benchwindow::RunEvents;

constexpr int kSmall = 5000, kLarge = 50000, kHuge = 100000;

// The editor's photos page on an album of `items` photos (all of one small
// file), nothing selected and no history.
void MakeAlbum(const testsupport::EditorFace& main, const QString& photo, int items)
{
    main.Album.ClearUndoHistory();
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (int i = 1; i <= items; ++i) {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(photo);
        p->Caption = QStringLiteral("Tag %1").arg(i / 7);
        photos.push_back(p);
    }
    main.Album.SetPhotos(std::move(photos));
    main.Album.Album_MarkedPhoto = 0;
    main.Album.SelectedCount = 0;
    main.Album_PhotosPageLoaded = false;
    main.SetRegisterPage(1);
    RunEvents(50);
}

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) * 1e-9;
}

// The time of each edit on an album of `items`; all negative when an edit
// did not leave the items it must.
struct Times {
    double remove = -1, undoRemove = -1, copy = -1, undoCopy = -1, redoCopy = -1;
};

Times EditTimes(const testsupport::EditorFace& main, const QString& photo, int items)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    MakeAlbum(main, photo, items);
    const auto itemsAre = [&](int n) { return main.Album.PhotosUpperBound() == n; };
    Times t;
    bool right = true;
    menus.mnuSelAll.Click();
    t.remove = Seconds([&] { menus.mnuPhotoDelete.Click(); });
    right = right && itemsAre(0);
    RunEvents(20);
    t.undoRemove = Seconds([&] { main.AlbEditBar_ItmClick(0, QStringLiteral("Undo")); });
    right = right && itemsAre(items);
    RunEvents(20);
    menus.mnuSelAll.Click();
    t.copy = Seconds([&] { main.Album.CopySelectedPhotos(1, true); });
    right = right && itemsAre(2 * items);
    RunEvents(20);
    t.undoCopy = Seconds([&] { main.AlbEditBar_ItmClick(0, QStringLiteral("Undo")); });
    right = right && itemsAre(items);
    RunEvents(20);
    t.redoCopy = Seconds([&] { main.AlbEditBar_ItmClick(0, QStringLiteral("Redo")); });
    right = right && itemsAre(2 * items);
    RunEvents(20);
    return right ? t : Times{};
}

// On the 100,000-item album: the longest block while every item is removed
// and brought back, each command followed by the window's events as the
// user's next click would be (ours); and the longest block of "Alle
// markieren" alone (the peer). The shortest of three rounds each.
benchwindow::Blocks HugeAlbumBlocks(const testsupport::EditorFace& main, const QString& photo)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    MakeAlbum(main, photo, kHuge);
    benchwindow::Blocks best{1e300, 1e300};
    for (int round = 0; round < 3; ++round) {
        const double block = LongestBlock([&] {
            menus.mnuSelAll.Click();
            RunEvents(20);
            menus.mnuPhotoDelete.Click();
            RunEvents(20);
            main.AlbEditBar_ItmClick(0, QStringLiteral("Undo"));
            RunEvents(20);
        });
        if (main.Album.PhotosUpperBound() != kHuge)
            return {};
        best.ours = std::min(best.ours, block);

        ClickCell(main.PhotoList(), 1);
        RunEvents(20);
        best.peer = std::min(best.peer, LongestBlock([&] {
                                 menus.mnuSelAll.Click();
                                 RunEvents(20);
                             }));
        ClickCell(main.PhotoList(), 1);
        RunEvents(20);
    }
    return best;
}

struct Measured {
    Times small, large;
    benchwindow::Blocks huge;
};

Measured& Results()
{
    static Measured measured;
    return measured;
}

void BM_SelectionEdits(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString photo = temp.path() + QStringLiteral("/Foto.jpg");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(0x336699);
    gdi::SaveAsJpeg(picture, photo, 80);

    for (auto _ : state) {
        const testsupport::EditorFace main = benchedit::ShownEditor();
        main.EditMode = true;
        main.BarAnimations = false;
        main.ShowPage(1, true);

        // Each edit's shortest time over three rounds, the sizes in turns.
        Measured& m = Results();
        m.small = m.large = Times{1e300, 1e300, 1e300, 1e300, 1e300};
        bool right = true;
        for (int round = 0; round < 3 && right; ++round) {
            for (auto [into, items] : {std::pair<Times*, int>{&m.small, kSmall}, {&m.large, kLarge}}) {
                const Times t = EditTimes(main, photo, items);
                right = right && t.remove >= 0;
                into->remove = std::min(into->remove, t.remove);
                into->undoRemove = std::min(into->undoRemove, t.undoRemove);
                into->copy = std::min(into->copy, t.copy);
                into->undoCopy = std::min(into->undoCopy, t.undoCopy);
                into->redoCopy = std::min(into->redoCopy, t.redoCopy);
            }
        }
        if (!right)
            m.small = m.large = Times{};
        m.huge = HugeAlbumBlocks(main, photo);

        main.Album.ClearUndoHistory();
        main.Album.ClearPhotos();
        main.Album.Album_Changed = false;
        main.Album.Album_ThumbNailsChanged = false;
        testsupport::UnloadEditor();
    }
}

BENCHMARK(BM_SelectionEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        const Measured& m = Results();
        benchratios::PrintMeasuredRatio("remove all (Alle markieren, Entfernen): 50,000 items / 5,000",
                                        m.large.remove, m.small.remove, 15);
        benchratios::PrintMeasuredRatio("undo of remove all: 50,000 items / 5,000", m.large.undoRemove,
                                        m.small.undoRemove, 15);
        benchratios::PrintMeasuredRatio("duplicate all dropped at the front: 50,000 items / 5,000",
                                        m.large.copy, m.small.copy, 15);
        benchratios::PrintMeasuredRatio("undo of duplicate all at the front: 50,000 items / 5,000",
                                        m.large.undoCopy, m.small.undoCopy, 15);
        benchratios::PrintMeasuredRatio("redo of duplicate all at the front: 50,000 items / 5,000",
                                        m.large.redoCopy, m.small.redoCopy, 15);
        benchratios::PrintMeasuredRatio("remove all + undo, 100,000 items: longest block / Alle markieren",
                                        m.huge.ours, m.huge.peer, 2);
    });
    return true;
}();

} // namespace
