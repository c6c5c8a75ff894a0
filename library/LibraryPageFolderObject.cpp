// The folder object of a shelf: the choice in FldObj.ini of the shelf
// folder, the chooser list, the object's pictures with a photo mapped into
// its frame, and the photo choice.
#include "library/LibraryPage.h"

#include "core/CFldObj.h"
#include "core/SideFileFormats.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <algorithm>
#include <optional>

namespace {

// Keeps the chosen object and photo path of a shelf folder, loads the object's picture, fits the
// photo into its frame and paints both on a shelf row. A name from the ini or a click in the list
// becomes CurrentFolderObject, where 0 means no object; DrawFolderObject builds FolderObject and
// FolderObjectPicture from it. MapFolderObjectPhoto then prepares FolderObjectPhoto, at once or
// when a background read arrives. DrawFolderObjectOnRow only copies what these have left ready, so
// the index must be set before DrawFolderObject and that must run before the row is painted.
QString IniFile(const QString& folder)
{
    return modKorvi::CombinePath(folder, QStringLiteral("FldObj.ini"));
}

} // namespace

// The selection comes first because it sets the index that DrawFolderObject reads. No photo is
// asked for here, so opening a folder brings up no dialog. When the file cannot be read, choice
// keeps its defaults.
void LibraryPage::ReadFolderObjectIni()
{
    sidefiles::FolderObjectChoice choice;
    QByteArray text;
    // A shelf file is a few lines; anything longer is not one.
    if (sys::ReadFileStart(IniFile(Regal_aFolder), 64 * 1024, &text))
        choice = sidefiles::ReadFolderObjectChoice(text);
    SelectFolderObjectInList(choice.object);
    DrawFolderObject(choice.photoFile, false);
}

// Without an object the file still gets an empty "Object=" line, so that choosing none replaces an
// earlier choice. The PhotoFile line is left out when there is no photo.
void LibraryPage::WriteFolderObjectIni()
{
    QString text = QStringLiteral("Object=");
    if (FolderObject) {
        text += FolderObject->Name;
        if (!FolderObject->PhotoFile.isEmpty())
            text += QStringLiteral("\r\nPhotoFile=") + FolderObject->PhotoFile;
    }
    text += QStringLiteral("\r\n");
    sys::WriteFileAtomically(IniFile(Regal_aFolder), text.toUtf8());
}

// Sets both the list row and CurrentFolderObject from a name, ignoring case. The search starts at
// 1 because index 0 means no object; an empty or unknown name ends there too.
void LibraryPage::SelectFolderObjectInList(const QString& ObjName)
{
    // Setting the row may raise lstGimmSel_Click. The flag silences it, since it would otherwise
    // ask for a photo and write the ini while a folder is merely being read.
    FillingFolderObjectList = true;
    int32_t index = 0;
    if (!ObjName.isEmpty())
        for (size_t i = 1; i < FolderObjectFiles.size(); ++i)
            if (FolderObjectFiles[i].compare(ObjName, Qt::CaseInsensitive) == 0) {
                index = int32_t(i);
                break;
            }
    // Rows are found by their ItemData, as a row's position need not equal its index in
    // FolderObjectFiles.
    for (int row = 0; row < lstGimmSel.ListCount(); ++row)
        if (lstGimmSel.ItemData(row) == index) {
            lstGimmSel.SetListIndex(row);
            break;
        }
    FillingFolderObjectList = false;
    CurrentFolderObject = index;
}

void LibraryPage::lstGimmSel_Click()
{
    if (!FillingFolderObjectList)
        FolderObjectChosen();
}

// The photo path is copied out before DrawFolderObject replaces FolderObject, and the ini is
// written after it, when the new object and the photo picked in the dialog are in place. Choosing
// none drops the path together with the object.
void LibraryPage::FolderObjectChosen()
{
    const int row = lstGimmSel.ListIndex();
    const int32_t index = row >= 0 ? lstGimmSel.ItemData(row) : 0;
    // The photo of the previous object goes over to the new one.
    QString photo = FolderObject ? FolderObject->PhotoFile : QString();
    CurrentFolderObject = index;
    DrawFolderObject(photo, true);
    WriteFolderObjectIni();
    picRegal_Resize();
}

// Only objects of OType 1 take a photo. A cancelled dialog leaves PhotoFile as it was, so the
// photo carried over from the previous object stays.
void LibraryPage::ChooseFolderObjectPhoto()
{
    if (!FolderObject || FolderObject->OType != 1)
        return;
    forms::OpenFileRequest request;
    request.title = QStringLiteral("Photodatei auswählen");
    request.filter = QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|"
                                    "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                    "Alle Dateien (*.*)|*.*");
    request.owner = Host.HostWindow().Widget();
    if (!FolderObject->PhotoFile.isEmpty())
        request.initialFolder = modKorvi::GetFolderPart(FolderObject->PhotoFile);
    const forms::OpenFileResult result = forms::OpenFileDialog(request);
    if (!result.cancelled && !result.files.isEmpty())
        FolderObject->PhotoFile = modKorvi::TrimAtNull(result.files.first());
}

// PhotoFile goes both ways: it brings the path to use and, with AskPhoto, returns the one chosen.
// On return the photo may still be on its way; FolderObjectPhoto is then null and the object is
// painted without it.
void LibraryPage::DrawFolderObject(QString& PhotoFile, bool AskPhoto)
{
    // The photo of the object drawn before is not wanted any more.
    FolderObjectPhotoComing.reset();
    // No object, or an index past the list: everything drawn before is released, so
    // DrawFolderObjectOnRow paints nothing.
    if (CurrentFolderObject <= 0 || size_t(CurrentFolderObject) >= FolderObjectFiles.size()) {
        CurrentFolderObject = 0;
        FolderObject.reset();
        if (FolderObjectPicture)
            FolderObjectPicture->Free();
        FolderObjectPhoto.reset();
        return;
    }
    FolderObject = std::make_unique<CFldObj>();
    FolderObject->Load(FolderObjectFiles[size_t(CurrentFolderObject)]);
    if (!FolderObjectPicture)
        FolderObjectPicture = std::make_unique<COffScreenDC>();
    FolderObjectPicture->LoadPicture(AnyForm(picRegal.hDC()), FolderObject->FileName);
    FolderObject->PhotoFile = PhotoFile;
    if (AskPhoto) {
        ChooseFolderObjectPhoto();
        PhotoFile = FolderObject->PhotoFile;
    }
    // The picture holds two halves side by side, the object on the left and its mask on the right.
    // One 400 wide gives an object 200 wide, with the mask starting at x = 200.
    FolderObject->Width = FolderObjectPicture->ScaleWidth() / 2;
    FolderObject->Height = FolderObjectPicture->ScaleHeight();
    // Dropped before the type is checked, so an object without a frame does not keep the photo of
    // the one before.
    FolderObjectPhoto.reset();
    if (FolderObject->OType != 1)
        return;

    if (PhotoFile.isEmpty() || !modKorvi::FileExists(PhotoFile)) {
        MapFolderObjectPhoto(nullptr);
        return;
    }
    const QSize fit(FolderObject->Width, FolderObject->Height);
    // The photo read for this frame before, its file unchanged since.
    const sys::FileStamp stamp = sys::StampOf(PhotoFile);
    const FittedFolderObjectPhoto& read = FolderObjectPhotoRead;
    // The stamp was taken before the read. If the file changes while it is being read, the kept
    // stamp no longer matches and the next call reads it again.
    if (read.picture && read.file == PhotoFile && read.fit == fit && read.stamp == stamp) {
        MapFolderObjectPhoto(read.picture);
        return;
    }
    FolderObjectPhotoComing = std::make_shared<int>(0);
    // Either returns the picture now or returns nothing and delivers it later through the
    // callback. Both ways keep the photo first and map it second, because mapping moves the
    // pointer away.
    std::optional<gdi::BackgroundPicture> now = gdi::ReadPictureForWindow(
        PhotoFile, [fit](QSize) { return fit; }, FolderObjectPhotoComing,
        [this, file = PhotoFile, stamp, fit](gdi::BackgroundPicture arrived) {
            FolderObjectPhotoComing.reset();
            KeepFolderObjectPhoto(file, stamp, fit, arrived.picture);
            MapFolderObjectPhoto(std::move(arrived.picture));
            // A late photo comes after the caller has finished its own redraw, so the shelf is
            // brought up to date from here.
            picRegal_Resize();
        });
    if (!now)
        return;
    FolderObjectPhotoComing.reset();
    KeepFolderObjectPhoto(PhotoFile, stamp, fit, now->picture);
    MapFolderObjectPhoto(std::move(now->picture));
}

// Holds a single photo; the next one takes its place, whatever folder or object it belongs to.
void LibraryPage::KeepFolderObjectPhoto(const QString& File, const sys::FileStamp& Stamp, QSize Fit,
                                        std::shared_ptr<gdi::Picture> Photo)
{
    // A photo that could not be read (null) is read again when the shelf is shown again.
    FolderObjectPhotoRead = {File, Stamp, Fit, std::move(Photo)};
}

// Needs FolderObject to be set; Photo may be null. Builds a buffer of two halves: the slanted
// photo on black at the left, and at the right its mask, black where the photo lies and white
// elsewhere.
void LibraryPage::MapFolderObjectPhoto(std::shared_ptr<gdi::Picture> Photo)
{
    FolderObjectPhoto.reset();
    COffScreenDC photo;
    if (Photo)
        photo.TakePicture(AnyForm(picRegal.hDC()), std::move(Photo));
    const bool loaded = !photo.Invalid() && photo.ScaleWidth() > 1;
    // The frame's corners, a quarter turn for a landscape photo where the
    // object asks for it; the corners are kept within the object picture.
    QPoint p1, p2, p3;
    // Without a photo the size is given as 1 by 1, which is not landscape.
    FolderObject->PhotoCorners(loaded ? photo.ScaleWidth() : 1, loaded ? photo.ScaleHeight() : 1, p1, p2, p3);
    const auto clip = [&](QPoint& p) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        p.setX(std::clamp(p.x(), 0, std::max(0, FolderObject->Width)));
        p.setY(std::clamp(p.y(), 0, std::max(0, FolderObject->Height)));
    };
    clip(p1);
    clip(p2);
    clip(p3);
    // The corner opposite p1 completes the parallelogram: 10,20 with 110,20 and 10,90 gives
    // 110,90. It is clipped as well, since the sum can leave the picture even when the other three
    // lie inside.
    QPoint p4 = p2 + p3 - p1;
    clip(p4);
    PhotoBoxLeft = std::min({p1.x(), p2.x(), p3.x(), p4.x()});
    PhotoBoxTop = std::min({p1.y(), p2.y(), p3.y(), p4.y()});
    PhotoBoxWidth = std::max({p1.x(), p2.x(), p3.x(), p4.x()}) - PhotoBoxLeft;
    PhotoBoxHeight = std::max({p1.y(), p2.y(), p3.y(), p4.y()}) - PhotoBoxTop;
    // A frame without area gets no buffer, and FolderObjectPhoto stays null.
    if (PhotoBoxWidth < 1 || PhotoBoxHeight < 1)
        return;
    if (!loaded) {
        // A white stand-in for a photo that is not there.
        photo.Create(picRegal.hDC(), 100, 100);
        photo.DrawRect(0, 0, 100, 100, 0xFFFFFF, -1, 0);
    }
    FolderObjectPhoto = std::make_unique<COffScreenDC>();
    FolderObjectPhoto->Create(picRegal.hDC(), 2 * PhotoBoxWidth, PhotoBoxHeight);
    FolderObjectPhoto->DrawRect(0, 0, PhotoBoxWidth, PhotoBoxHeight, 0, -1, 0);
    FolderObjectPhoto->DrawRect(PhotoBoxWidth, 0, 2 * PhotoBoxWidth, PhotoBoxHeight, 0xFFFFFF, -1, 0);
    // From here on the corners count from the box's top left, as the buffer covers only the box
    // and not the whole object.
    const QPoint o(PhotoBoxLeft, PhotoBoxTop);
    const QPoint a = p1 - o, b = p2 - o, c = p3 - o, d = p4 - o;
    modMixBlt::ParallelogramBltSmooth(FolderObjectPhoto->hdc(), a.x(), a.y(), b.x(), b.y(), c.x(), c.y(),
                                      PhotoBoxWidth, PhotoBoxHeight, photo.hdc(), 0, 0, photo.ScaleWidth(),
                                      photo.ScaleHeight());
    // The corners go round as a, b, d, c. Since d lies opposite a, the order a, b, c, d would
    // cross over itself.
    FolderObjectPhoto->DrawPlg(a.x() + PhotoBoxWidth, a.y(), b.x() + PhotoBoxWidth, b.y(),
                               d.x() + PhotoBoxWidth, d.y(), c.x() + PhotoBoxWidth, c.y(), 0, -1, 0);
}

void LibraryPage::DrawFolderObjectOnRow(gdi::HDC dc, int32_t Y)
{
    if (!FolderObject || !FolderObjectPicture || FolderObjectPicture->Invalid())
        return;
    const int32_t objLeft = picRegalTemp.ScaleWidth() - 25 - FolderObject->Width;
    // The object stands SpaceBelow above the line at Y + 300: with a height of 120 and 10 below,
    // it runs from Y + 170 to Y + 290.
    const int32_t objTop = Y + 300 - FolderObject->Height - FolderObject->SpaceBelow;
    if (FolderObject->OType == 1 && FolderObjectPhoto && !FolderObjectPhoto->Invalid()) {
        const int32_t x = objLeft + PhotoBoxLeft, y = objTop + PhotoBoxTop;
        // The mask must go first: AND clears the photo's area to black and keeps the shelf under
        // white. OR then adds the photo, whose black surroundings change nothing.
        gdi::BitBlt(dc, x, y, PhotoBoxWidth - 1, PhotoBoxHeight - 1, FolderObjectPhoto->hdc(), PhotoBoxWidth,
                    0, gdi::SRCAND);
        gdi::BitBlt(dc, x, y, PhotoBoxWidth - 1, PhotoBoxHeight - 1, FolderObjectPhoto->hdc(), 0, 0,
                    gdi::SRCPAINT);
    }
    // Drawn after the photo, so that the object's frame covers the photo's edges. The mask is
    // taken from the right half of the picture, and the row itself serves as the second source.
    modMixBlt::MaskMixBlt(dc, objLeft, objTop, FolderObject->Width, FolderObject->Height,
                          FolderObjectPicture->hdc(), 0, 0, dc, objLeft, objTop, FolderObjectPicture->hdc(),
                          FolderObject->Width, 0);
}
