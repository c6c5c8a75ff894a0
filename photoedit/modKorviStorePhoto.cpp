#include "photoedit/modKorviStorePhoto.h"

#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "core/CStringLongStack.h"
#include "core/CUndoStep.h"
#include "core/modKorviPaths.h"
#include "photoedit/frmSavePic.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/JpegMetadata.h"
#include "platform/gdi/Picture.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/FileOps.h"

#include <QHash>
#include <functional>
#include <new>

namespace modKorvi {

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");

// A free name for the last part of path in its own folder, the counter put
// before the first dot.
QString FreePathFor(const QString& path)
{
    const QString folder = GetFolderPart(path);
    return CombinePath(folder, GetUniqueFileName(folder, GetFilePart(path), true));
}

// A file operation of the store, which may take long for a large photo: run
// aside, without a window of its own, while the window's events run.
bool Aside(const std::function<bool()>& operation)
{
    bool done = false;
    forms::RunAside([&] { done = operation(); });
    return done;
}

// Copies one file to a path where nothing lies yet, its progress to `progress`.
bool CopyTo(const QString& from, const QString& to, sys::FileOpsUi* progress)
{
    return sys::FileOperation(sys::FO_COPY, {from}, {to}, sys::FOF_NOERRORUI, progress).Ok() &&
           FileExists(to);
}

// Puts the written picture in its place on a worker, in the store's window:
// its progress shown and "Abbrechen" acting while a large file is copied.
bool Placed(const std::function<bool(sys::FileOpsUi*)>& place)
{
    return forms::Instance<frmSavePic>().Place(place);
}

void DeleteTemporary(const QString& path)
{
    if (!path.isEmpty())
        Aside([&] {
            return shell::DeleteFiles({path}, sys::FOF_NOCONFIRMATION | sys::FOF_SILENT | sys::FOF_NOERRORUI).Ok();
        });
}

} // namespace

// ---------------------------------------------------------------- storing one item

int32_t SaveEditedPhoto(AlbumDocument& Album, CPhoto& Photo, QString& TargetFolder, int32_t Format,
                        bool OverwriteOld, int32_t Settings, bool Batch, int32_t Quality, bool KeepUnedited,
                        QString& AlbumPhotosFolder, bool AskIfUnedited, bool DontAlterAlbum,
                        const std::function<bool(const QString& NewFile)>& BeforeNewFile)
{
    const int32_t style = forms::vbExclamation | (Batch ? forms::vbOKCancel : forms::vbOKOnly);
    auto fail = [&](const QString& text) {
        const int32_t answer = forms::MsgBox(text, style, kTitle);
        return (Batch && answer == forms::vbCancel) ? -1 : 0;
    };

    if (TargetFolder.isEmpty() || !IsSeparator(TargetFolder.back()))
        TargetFolder += u'/';
    const QString source = Album.CompletePath(Photo.FileName());
    if (AlbumPhotosFolder.isEmpty())
        AlbumPhotosFolder = Album.GetAlbumPhotosPath(Album.Album_FileName);
    if (!AlbumPhotosFolder.isEmpty() && IsSeparator(AlbumPhotosFolder.back()))
        AlbumPhotosFolder.chop(1);
    AlbumPhotosFolder = AlbumPhotosFolder.trimmed();

    // Formats: a JPEG source keeps its own extension when its format is kept.
    const QString sourceExtension = GetExtension(source).toLower().trimmed();
    const bool sourceIsJpeg = sourceExtension == QLatin1String("jpeg") ||
                              sourceExtension == QLatin1String("jpg") ||
                              sourceExtension == QLatin1String("jpe");
    QString extension;
    if (Format == PicFormatKeep) {
        Format = sourceIsJpeg ? PicFormatJpeg : PicFormatBmp;
        if (sourceIsJpeg)
            extension = sourceExtension;
    }
    if (Format != PicFormatBmp)
        Format = PicFormatJpeg;
    const int32_t oldFormat = sourceIsJpeg ? PicFormatJpeg : PicFormatBmp;
    if (extension.isEmpty())
        extension = Format == PicFormatJpeg ? QStringLiteral("jpg") : QStringLiteral("bmp");

    // The picture with its edits, into a temporary file. The item is changed
    // here, only once the final file is in place.
    const bool keepItem = true;
    const QString answer =
        forms::Instance<frmSavePic>().Save(Album, Photo, Settings, Format, oldFormat, Quality, keepItem);
    // The window stays for putting the file in its place; a batch's caller unloads it.
    struct Unloads {
        bool batch;
        ~Unloads()
        {
            if (!batch)
                forms::Unload<frmSavePic>();
        }
    } unloads{Batch};

    const QString targetPath = TargetFolder + RemoveExtension(GetFilePart(source)) + u'.' + extension;
    if (answer.isEmpty())
        return fail(QStringLiteral("Die Bilddatei\r\n   ") + targetPath +
                    QStringLiteral("\r\nkonnte leider nicht gespeichert werden."));
    if (answer == frmSavePic::Cancelled)
        return -1;
    if (answer == frmSavePic::ProgressiveTooLarge)
        return fail(QStringLiteral("Die Bilddatei\r\n    ") + targetPath +
                    QStringLiteral("\r\nkonnte leider nicht gespeichert werden, da das Photo als schrittweise "
                                   "aufgebautes (progressives) JPEG zu groß ist, um in voller Größe gelesen "
                                   "zu werden."));
    if (answer == frmSavePic::NoSpace)
        return fail(QStringLiteral("Die Bilddatei\r\n    ") + targetPath +
                    QStringLiteral("\r\nkonnte leider nicht gespeichert werden, da zu wenig Speicher zur "
                                   "Verfügung stand."));

    const bool unedited = answer == frmSavePic::Unaltered;
    const QString temporary = unedited ? QString() : answer;
    // The file not put in its place: given up by the user, or failed.
    auto notPlaced = [&](const QString& path) {
        DeleteTemporary(temporary);
        if (forms::Instance<frmSavePic>().CancelAsked)
            return -1;
        return fail(QStringLiteral("Die Bilddatei\r\n    ") + path +
                    QStringLiteral("\r\nkonnte leider am Zielort nicht erstellt werden."));
    };

    QString newPath;
    if (!OverwriteOld) {
        if (AskIfUnedited && unedited) {
            const int32_t copy = forms::MsgBox(
                QStringLiteral("Die Bilddatei\r\n    ") + targetPath +
                    QStringLiteral(
                        "\r\nwurde nicht bearbeitet. Möchten Sie sie dennoch in den Photoordner des "
                        "Albums kopieren?"),
                forms::vbYesNo | forms::vbQuestion, kTitle);
            KeepUnedited = copy == forms::vbNo;
        }
        if (KeepUnedited && unedited) {
            newPath = source;
        } else {
            newPath = FreePathFor(targetPath);
            const QString from = unedited ? source : temporary;
            if (BeforeNewFile && !BeforeNewFile(newPath)) {
                DeleteTemporary(temporary);
                return -1;
            }
            if (!Placed([&](sys::FileOpsUi* progress) { return CopyTo(from, newPath, progress); }))
                return notPlaced(newPath);
        }
    } else if (unedited) {
        newPath = source;
    } else {
        // Only the item's own file is written over; another file that has the
        // target's name (say after a change of format) is kept, and the new
        // picture takes a free name beside it. The target's extension is the
        // source's in lower case: a photo whose own extension is spelt otherwise
        // ("IMG_0001.JPG") is still the file written over, never given a
        // second file beside it.
        newPath = targetPath;
        if (RemoveExtension(newPath) == RemoveExtension(source) &&
            newPath.compare(source, Qt::CaseInsensitive) == 0)
            newPath = source;
        const bool taken = FileExists(newPath);
        const bool over = taken && ComparablePath(newPath) == ComparablePath(source);
        if (taken && !over)
            newPath = FreePathFor(targetPath);
        if (!over && BeforeNewFile && !BeforeNewFile(newPath)) {
            DeleteTemporary(temporary);
            return -1;
        }
        QString replacement = temporary;
        if (!Placed([&](sys::FileOpsUi* progress) {
                return over ? ReplaceFileByCopy(newPath, replacement, progress)
                            : CopyTo(temporary, newPath, progress);
            }))
            return notPlaced(newPath);
    }

    if (!DontAlterAlbum) {
        // The photos folder at the start of the path becomes the token again.
        QString stored = newPath;
        const qsizetype n = AlbumPhotosFolder.size();
        if (n > 0 && stored.size() > n &&
            stored.left(n).compare(AlbumPhotosFolder, Qt::CaseInsensitive) == 0 && IsSeparator(stored[n]))
            stored = modAlsoInViewer::AlbumPhotosPathToken + u'/' + stored.mid(n + 1);
        Photo.SetFileName(stored);
        if (!unedited) {
            frmSavePic::ResetAppliedEdits(Album, Photo, Settings);
            Photo.ThumbNailIndex = 0;
        }
        Album.Album_Changed = true;
    }
    DeleteTemporary(temporary);
    return 1;
}

// ---------------------------------------------------------------- JPEG writer

namespace detail {

QByteArray TopDownRgb(const modMixBlt::PixelArray& Pixels, int32_t Width, int32_t Height)
{
    if (Width < 1 || Height < 1 || Pixels.size() < size_t(Width) * size_t(Height))
        return {};
    QByteArray buffer(qsizetype(Width) * 3 * Height, Qt::Uninitialized);
    char* out = buffer.data();
    // The array holds the bottom row first.
    for (int32_t row = Height - 1; row >= 0; --row) {
        const uint32_t* in = Pixels.data() + size_t(row) * size_t(Width);
        for (int32_t x = 0; x < Width; ++x) {
            const uint32_t p = in[x];
            *out++ = char((p >> 16) & 0xFF);
            *out++ = char((p >> 8) & 0xFF);
            *out++ = char(p & 0xFF);
        }
    }
    return buffer;
}

int32_t JPEGWrite(const QString& FileName, int32_t Quality, const uint8_t* Rgb, int32_t Width, int32_t Height,
                  const QByteArray& Metadata)
{
    if (!Rgb || Width < 1 || Height < 1 || FileName.isEmpty())
        return 1;
    return gdi::SaveRgbAsJpeg(Rgb, Width, Height, FileName, Quality, Metadata) ? 0 : 1;
}

} // namespace detail

int32_t WriteJpegFile(gdi::HDC Source, int32_t Width, int32_t Height, int32_t Quality,
                      const QString& FileName, const QByteArray& Metadata)
{
    try {
        if (!Source || Width < 1 || Height < 1)
            return 1;
        modMixBlt::PixelArray pixels;
        gdi::BITMAPINFO header{};
        int32_t last = 0;
        if (modMixBlt::ReadDIBPixels(Source, 0, 0, Width, Height, pixels, header, last) == 0)
            return 1;
        QByteArray rgb = detail::TopDownRgb(pixels, Width, Height);
        modMixBlt::PixelArray().swap(pixels);
        if (rgb.isEmpty())
            return 1;
        return detail::JPEGWrite(FileName, Quality, reinterpret_cast<const uint8_t*>(rgb.constData()), Width,
                                 Height, Metadata);
    } catch (...) {
        return 1;
    }
}

int32_t WriteJpegFile(const gdi::FullSizePicture& Source, int32_t Quality, const QString& FileName,
                      const QByteArray& Metadata)
{
    try {
        return Source && !FileName.isEmpty() && Source.SaveAsJpeg(FileName, Quality, Metadata) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

// ---------------------------------------------------------------- replacing a file

bool ReplaceFileByCopy(QString& Target, QString& Replacement, sys::FileOpsUi* progress)
{
    // A hidden name: should the program end before the copy took its place,
    // no second file of the photo shows (nor is offered for tidying), and the
    // album's next opening settles it.
    const QString backup = ReplacedBackupOf(Target);
    constexpr int32_t quiet = sys::FOF_SILENT | sys::FOF_NOERRORUI | sys::FOF_NOCONFIRMATION;
    if (!shell::RenameFile(Target, backup, quiet).Ok())
        return false;
    if (!sys::FileOperation(sys::FO_COPY, {Replacement}, {Target},
                            sys::FOF_NOERRORUI | sys::FOF_NOCONFIRMATION | (progress ? 0 : sys::FOF_SILENT),
                            progress)
             .Ok() ||
        !FileExists(Target)) {
        // Whatever the failed copy left is taken away, then the old file comes back.
        if (FileExists(Target))
            shell::DeleteFiles({Target}, quiet);
        shell::RenameFile(backup, Target, quiet);
        return false;
    }
    shell::DeleteFiles({backup}, quiet);
    return true;
}

// ---------------------------------------------------------------- default photo folder

void AutoSetDefPath(AlbumDocument& Album, CUndoStep& Step)
{
    const auto& photos = Album.Photos();
    const int32_t itemCount = int32_t(photos.size()) - 1;
    CStringLongStack counts;
    // Where each folder (in lower case) is counted, so that a long album's
    // folders are found at once.
    QHash<QString, int32_t> counted;
    for (int32_t i = 1; i <= itemCount; ++i) {
        if (!photos[size_t(i)])
            continue;
        // The item's folder and each of its parents.
        QString folder = GetFolderPart(photos[size_t(i)]->FileName());
        do {
            if (!folder.isEmpty()) {
                const QString key = folder.toLower();
                const int32_t at = counted.value(key);
                if (at > 0)
                    counts.SetItemIndex(at, counts.ItemIndex(at) + 1);
                else
                    counted.insert(key, counts.AddItem(1, folder));
            }
            folder = GetFolderPart(folder);
        } while (folder.size() > 3);
    }
    if (counts.Count() == 0)
        return;

    // The most counted folder; the first counted wins a tie.
    int32_t best = 1;
    for (int32_t k = 2; k <= counts.Count(); ++k) {
        if (counts.ItemIndex(k) > counts.ItemIndex(best))
            best = k;
    }
    QString winner = counts.ItemText(best);
    if (winner.size() == 2 && winner[1] == u':')
        winner += u'\\';
    if (int64_t(counts.ItemIndex(best)) * 2 <= itemCount)
        return;

    Step.AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("DefPath"), Album.Album_DefPath);
    Album.Album_DefPath = winner;
    Album.Album_Changed = true;
}

} // namespace modKorvi
