// The search for missing photo files, "Suchen" in "Photodateien nicht
// gefunden": 50,000 missing files found in a tree of 50,000 against 5,000
// in a tree of 5,000, in the same run, so that a search growing with the
// files reads about 10.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CStringLongStack.h"
#include "core/modKorviPaths.h"
#include "photoedit/frmSearching.h"
#include "platform/forms/Dialogs.h"
#include "support/Editor.h"

#include "BenchApplication.h"
#include "BenchRatios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kSmall = 5000, kLarge = 50000, kPerFolder = 1000;

// A tree of `files` empty photo files, a thousand to a folder.
bool MakeTree(const QString& root, int files)
{
    for (int n = 0; n < files; ++n) {
        const QString folder = root + QStringLiteral("/Ordner%1").arg(n / kPerFolder);
        if (n % kPerFolder == 0 && !QDir().mkpath(folder))
            return false;
        QFile file(folder + QStringLiteral("/bild%1.jpg").arg(n));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The seconds a search of root takes for an album of `files` items whose
// files all lie there; negative when it did not find them all.
double SearchSeconds(const testsupport::EditorFace& main, const QString& root, int files)
{
    main.Album.ClearUndoHistory();
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    CStringLongStack missing;
    for (int n = 0; n < files; ++n) {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(QStringLiteral("/alt/bild%1.jpg").arg(n));
        photos.push_back(p);
        missing.AddItem(n + 1, modKorvi::GetFilePart(p->FileName()));
    }
    main.Album.SetPhotos(std::move(photos));
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    frmSearching search;
    QElapsedTimer clock;
    clock.start();
    search.Init(root, missing, main.Album, main.Window());
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    return search.Found() == files ? seconds : -1;
}

struct Measured {
    double small = -1, large = -1;
};

Measured& Results()
{
    static Measured measured;
    return measured;
}

void BM_MissingFilesSearch(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString small = temp.path() + QStringLiteral("/klein"),
                  large = temp.path() + QStringLiteral("/gross");
    if (!MakeTree(small, kSmall) || !MakeTree(large, kLarge)) {
        state.SkipWithError("no tree");
        return;
    }
    for (auto _ : state) {
        const testsupport::EditorFace main = testsupport::Editor();
        // The shortest of three rounds each, the sizes in turns.
        Measured& m = Results();
        m.small = m.large = 1e300;
        for (int round = 0; round < 3 && m.small > 0 && m.large > 0; ++round) {
            m.small = std::min(m.small, SearchSeconds(main, small, kSmall));
            m.large = std::min(m.large, SearchSeconds(main, large, kLarge));
        }
        if (m.small < 0 || m.large < 0)
            state.SkipWithError("files not found");
        main.Album.ClearUndoHistory();
        main.Album.ClearPhotos();
        main.Album.Album_Changed = false;
        main.Album.Album_ThumbNailsChanged = false;
        testsupport::UnloadEditor();
    }
}

BENCHMARK(BM_MissingFilesSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        const Measured& m = Results();
        benchratios::PrintMeasuredRatio("search 50,000 missing / 5,000 missing", m.large, m.small, 15);
    });
    return true;
}();

} // namespace
