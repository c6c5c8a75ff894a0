/*
 * Carries out single edits on album items by index. Most functions look up the item, do nothing if
 * there is none, push an undo step with the old state, change the item and then tell the album and
 * the show editor. The undo step has to come before the change, because it is filled from the item
 * as it stands.
 */
#include "showedit/modShowEdits.h"

#include "controls/QzKoColDia.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "platform/gdi/PictureProbe.h"
#include "showedit/ShowEditorWindow.h"

#include <algorithm>
#include <memory>

namespace modShowEdits {

namespace {

// The item's tone curve was changed: its thumbnail is made again, and the
// photo list shows the new one.
void TonesChanged(AlbumDocument& Album, int32_t i, CPhoto& Item)
{
    Item.ThumbNailIndex = 0;
    AlbumChanged(Album);
    ShowEditor().ItemLooksChanged(i);
}

// The undo step of a tone change: the old curve itself (a copy) and the
// thumbnail marker.
void PushToneUndo(AlbumDocument& Album, int32_t i, const CPhoto& Item)
{
    auto step = std::make_shared<CUndoStep>();
    // The curve is edited in place afterwards, so the step needs its own copy; a shared one would
    // change along with the item.
    step->AddItem(CUndoStep::CurveChanged, i, QString(), Item.Gradation->Clone());
    step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
    Album.PushUndoStep(step);
}

void PushPropertyUndo(AlbumDocument& Album, int32_t i, const CPhoto& Item,
                      std::initializer_list<const char*> Props, bool WithMarker = false)
{
    auto step = std::make_shared<CUndoStep>();
    step->AddProperties(i, Item, Props);
    if (WithMarker)
        step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
    Album.PushUndoStep(step);
}

} // namespace

bool HasPicture(const CPhoto* Item)
{
    // A null item is allowed and counts as having no picture, as do items without a file name and
    // videos (ItemType 1).
    return Item && !Item->FileName().isEmpty() && Item->ItemType != 1;
}

bool HasReadablePicture(const AlbumDocument& Album, const CPhoto* Item)
{
    if (!HasPicture(Item))
        return false;
    // This looks at the file itself, so the answer can change while the item stays the same.
    // Metafiles are refused even when their size can be read.
    const gdi::PictureProbe probe = gdi::ProbePictureFile(Album.CompletePath(Item->FileName()));
    return probe.storedSize.isValid() && !probe.metafile;
}

int32_t TurnedArc(int32_t Arc, int32_t By)
{
    // The sum is taken in 64 bits so that it cannot overflow. The remainder keeps the sign in C++,
    // hence the second step: 270 + 90 gives 0, and 0 - 90 gives -90 and then 270.
    return int32_t(((int64_t(Arc) + By) % 360 + 360) % 360);
}

void AlbumChanged(AlbumDocument& Album)
{
    Album.Album_Changed = true;
    ShowEditor().EditedDuringShow();
}

void MoveItem(AlbumDocument& Album, int32_t From, int32_t To)
{
    // Unlike the other edits, a move pushes no undo step here.
    Album.MovePhoto(From, To, ShowEditor().PhotoListLoaded());
    AlbumChanged(Album);
}

void Turn(AlbumDocument& Album, int32_t i, int32_t By)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    PushPropertyUndo(Album, i, *item, {"Arc"}, true);
    item->Arc = TurnedArc(item->Arc, By);
    ShowEditor().ItemTurned(i, By);
    AlbumChanged(Album);
}

void ChangeBrightness(AlbumDocument& Album, int32_t i, int32_t Amount)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    PushToneUndo(Album, i, *item);
    // An amount of 0 is the request to reset the curve, not a change by nothing.
    if (Amount == 0)
        item->Gradation->Reset();
    else
        item->Gradation->ChangeBrightness(Amount);
    TonesChanged(Album, i, *item);
}

void ChangeContrast(AlbumDocument& Album, int32_t i, int32_t Amount, QzKoColDia& Calculator)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    PushToneUndo(Album, i, *item);
    CGradation* curve = item->Gradation.get();
    // The calculator works on a line through two points. It takes over the 256 curve values,
    // derives their present contrast, and hands back the curve for the new one.
    Calculator.SetPointCount(2);
    for (int32_t x = 0; x <= 255; ++x)
        Calculator.SetGradValue(x, curve->Value(x));
    Calculator.SetPointsByContrast();
    const int64_t c = int64_t(Calculator.CalcContrast()) + Amount;
    // The contrast stays within -255..255: a present 240 with an amount of 30 gives 270 and is
    // held at 255.
    Calculator.SetContrast(int32_t(std::clamp<int64_t>(c, -255, 255)), false);
    for (int32_t x = 0; x <= 255; ++x)
        curve->SetValue(x, Calculator.GradValue(x));
    // Called once, after all 256 values are in place.
    curve->Changed();
    TonesChanged(Album, i, *item);
}

void Hide(AlbumDocument& Album, int32_t i)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    PushPropertyUndo(Album, i, *item, {"HideInShow"});
    item->HideInShow = true;
    AlbumChanged(Album);
    ShowEditor().ItemHiddenInShow(i);
}

void TogglePageBreak(AlbumDocument& Album, int32_t i)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    PushPropertyUndo(Album, i, *item, {"PageBreakAfter"});
    item->PageBreakAfter = !item->PageBreakAfter;
    AlbumChanged(Album);
}

void StoreCaption(AlbumDocument& Album, int32_t i, const QString& Caption, bool WithTitleFormat,
                  int32_t TitleFormat)
{
    const std::shared_ptr<CPhoto> item = Album.PhotoAt(i);
    if (!item)
        return;
    // The title format joins the step only when it is also stored, so undoing a plain caption edit
    // leaves it alone.
    if (WithTitleFormat)
        PushPropertyUndo(Album, i, *item, {"Caption", "TitleFormat"});
    else
        PushPropertyUndo(Album, i, *item, {"Caption"});
    item->Caption = Caption;
    if (WithTitleFormat)
        item->TitleFormat = TitleFormat;
    AlbumChanged(Album);
    ShowEditor().ItemCaptionChanged(i);
}

} // namespace modShowEdits
