// Commands that change the open album as a whole: a new default photo folder
// with the items' paths moved along.
#include "shell/frmMain.h"

#include "core/AlbumProperties.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"

#include <memory>

namespace {

QString WithoutTrailingSeparator(const QString& path)
{
    return !path.isEmpty() && modKorvi::IsSeparator(path.back()) ? path.left(path.size() - 1) : path;
}

// The path moved from folder `from` to folder `to`, or an empty string when
// it does not lie inside `from`. Whole path parts count: "/Fotos2/a.jpg" does
// not lie inside "/Fotos".
QString Rebased(const QString& path, const QString& from, const QString& to)
{
    if (path.size() <= from.size() || path.left(from.size()).compare(from, Qt::CaseInsensitive) != 0 ||
        !modKorvi::IsSeparator(path[from.size()]))
        return QString();
    return to + path.mid(from.size());
}

} // namespace

void frmMain::ChangeDefPath(const QString& NP)
{
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("DefPath"),
                  AlbumProperties::Get(*this, u"Album_DefPath"));
    const QString from = WithoutTrailingSeparator(Album_DefPath);
    Album_DefPath = NP;
    const QString to = WithoutTrailingSeparator(NP);

    if (!from.isEmpty() && !to.isEmpty() && from.compare(to, Qt::CaseInsensitive) != 0) {
        // A file moves along only when that is plausible: it is missing at
        // the old place, or already there at the new one.
        const auto plausible = [this](const QString& oldPath, const QString& newPath) {
            return !modKorvi::FileExists(CompletePath(oldPath)) || modKorvi::FileExists(CompletePath(newPath));
        };
        auto& photos = modAlsoInViewer::Photos;
        for (int32_t i = 1; i <= modAlsoInViewer::PhotosUpperBound(); ++i) {
            CPhoto* photo = photos[size_t(i)].get();
            if (!photo)
                continue;
            const QString file = Rebased(photo->FileName(), from, to);
            if (!file.isEmpty() && plausible(photo->FileName(), file)) {
                step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("FileName"), photo->FileName());
                step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
                photo->SetFileName(file);
                photo->ThumbNailIndex = 0;
                if (i == Album_MarkedPhoto) {
                    // The panel shows the new path; that is no edit of the user's.
                    FillingPanel = true;
                    txtPhotoFile.SetText(file);
                    FillingPanel = false;
                }
            }
            const QString sound = Rebased(photo->SoundFile, from, to);
            if (!sound.isEmpty() && plausible(photo->SoundFile, sound)) {
                step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("SoundFile"), photo->SoundFile);
                photo->SoundFile = sound;
            }
        }
    }
    modKorvi::PushUndoStep(step);
    Album_Changed = true;
}
