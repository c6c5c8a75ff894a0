// The page view opened from the editor's main window: the book grows out of
// the album view page, the album's settings and presentation mode are the
// album's, and the right-click menus come from the menu form. The
// photo commands of those menus change the album.
#include "core/AlbumDocument.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurningLine.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Convert.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"
#include "showedit/ShowEditorWindow.h"
#include "showedit/modShowEdits.h"

namespace {

// Answers the page view from album_ and passes the rest on to ShowEditor(), which is asked anew at
// each call, so that no reference to a window is kept here.
class EditorHost : public PageViewHost {
public:
    AlbumDocument& Album() override { return *album_; }
    // Not owned. EditorPageViewHost sets it before handing out the host, and the methods use it
    // without a null test.
    AlbumDocument* album_ = nullptr;
    QSize WindowSize() override { return forms::Screen.Bounds().size(); }

    // The page the main window shows; without one the book opens in the
    // middle of the screen.
    QRect BookRect() override
    {
        const QRect page = ShowEditor().BookScreenRect();
        if (!page.isEmpty())
            return page;
        const QSize s = WindowSize();
        // An eighth of the screen stays free on each side: 1920 x 1080 gives 1440 x 810 at (240,
        // 135).
        return QRect(s.width() / 8, s.height() / 8, s.width() * 3 / 4, s.height() * 3 / 4);
    }

    int32_t PhotosPerSinglePage() override { return album_->Album_PhotosPerSinglePage; }
    int32_t PhotosPerDoublePage() override { return album_->Album_PhotosPerDoublePage; }
    QString CompletePath(const QString& Path) override { return album_->CompletePath(Path); }

    // The main window as it looks, at its place on the screen.
    void CopyScreenToDC(gdi::HDC dc, int32_t, int32_t) override
    {
        if (!dc)
            return;
        QPoint origin;
        const std::shared_ptr<gdi::Picture> bitmap = ShowEditor().WindowPicture(origin);
        if (!bitmap)
            return;
        // BitBlt reads from a device context, so the picture goes into a temporary one first.
        // Whatever dc holds outside the window's place is left as it was.
        COffScreenDC copy;
        copy.PutPicture(AnyForm(dc), bitmap);
        if (!copy.Invalid())
            gdi::BitBlt(dc, origin.x(), origin.y(), copy.ScaleWidth(), copy.ScaleHeight(), copy.hdc(), 0, 0,
                        gdi::SRCCOPY);
    }

    std::shared_ptr<gdi::Picture> ClosingPicture() override { return ShowEditor().BookPicture(); }

    // In edit mode the window shows the album edit page, not the album view page whose picture the
    // book closes into.
    bool AnimateClosing() override { return !ShowEditor().EditorInEditMode(); }

    int32_t ShowMode() override { return album_->Album_ShowMode; }

    void ChangeShowMode(int32_t NewMode) override { ShowEditor().SwitchShowMode(NewMode); }

    void StartShowAt(int32_t AlbumIndex) override
    {
        ShowEditor().OpenPresentation(AlbumIndex, false, false, false);
    }

    bool HasIconBar() override { return true; }

    void ShowHelp(const QString& Topic) override { modKorvi::ShowHelpTopic(Topic, true); }

    void PopupMenu(frmPageView& View, bool OnPhoto, int32_t X, int32_t Y, bool DefaultNext) override
    {
        // The menu form is shared, so enabled entries and check marks are set anew before each
        // popup. DefaultNext chooses which page command the menu gets as its default entry.
        frmEmpty& menus = forms::Instance<frmEmpty>();
        if (OnPhoto) {
            const CPage& page = View.CurrentPage();
            const auto item = page.PhotoObject(View.Album(), View.MenuPhotoIndex);
            // An empty place or an item of another type greys out turning, brightness, zoom and
            // cut; the page break entry stays as it is and just shows its state.
            const bool photo = item && item->ItemType == 0;
            for (forms::Menu* entry : {&menus.mnuPageViewTurn, &menus.mnuPageViewBrightness,
                                       &menus.mnuPageViewZoomIn, &menus.mnuPageViewCut})
                entry->SetEnabled(photo);
            menus.mnuPageViewPageBreak.SetChecked(item && item->PageBreakAfter);
            menus.mnuPageViewPhotoPresMode1Page.SetChecked(View.Sides == 1);
            menus.mnuPageViewPhotoPresMode2Pages.SetChecked(View.Sides == 2);
            menus.Popup(View, menus.PageViewPhotoMenu, X, Y,
                        DefaultNext ? &menus.mnuNextPage2 : &menus.mnuPrevPage2,
                        forms::vbPopupMenuRightButton);
        } else {
            menus.mnuPageViewPresMode1Page.SetChecked(View.Sides == 1);
            menus.mnuPageViewPresMode2Pages.SetChecked(View.Sides == 2);
            menus.Popup(View, menus.PageViewMenu, X, Y,
                        DefaultNext ? &menus.mnuNextPage1 : &menus.mnuPrevPage1,
                        forms::vbPopupMenuRightButton);
        }
    }

    void FinishEdit(frmPageView& View) override { View.FinishEditText(); }

    void PageViewUnloaded() override
    {
        // False because the page view passes on no recorded show times.
        ShowEditor().ShowClosed(false);
        if (!forms::IsLoaded<frmPresentation>())
            EditorTakesTheKeysBack();
    }
};

} // namespace

PageViewHost& EditorPageViewHost(AlbumDocument& Album)
{
    static EditorHost host;
    // There is one host for the whole program: a second call changes the album for those already
    // holding it, too.
    host.album_ = &Album;
    return host;
}

// ---------------------------------------------------------------- photo edits

int32_t frmPageView::AlbumIndexOnPage(int32_t PhotoIndexOnPage) const
{
    // Places on the page count from 1, so 0 is free to mean "no item", and callers test for it.
    // Place 3 on a page of two photos gives 0.
    if (PhotoIndexOnPage < 1 || PhotoIndexOnPage > currentPage_.PhotoCount())
        return 0;
    // The page keeps album indexes of its own, so an index the album does not have is turned into
    // 0 here.
    return Album().PhotoAt(currentPage_.Photo(PhotoIndexOnPage)) ? currentPage_.Photo(PhotoIndexOnPage) : 0;
}

// Gate for the edits that need a picture: it beeps and gives 0 when there is none, so that callers
// can just skip their work.
int32_t frmPageView::EditablePhoto(int32_t PhotoIndexOnPage)
{
    const int32_t i = AlbumIndexOnPage(PhotoIndexOnPage);
    if (i != 0 && modShowEdits::HasPicture(Album().PhotoAt(i).get()))
        return i;
    forms::Beep();
    return 0;
}

// The photo edits share this order: stop the video, find the album item, change the album, then
// draw that one place again from the changed item.
void frmPageView::DoTurn(int32_t PhotoIndexOnPage, int32_t Arc)
{
    StopVideo();
    if (const int32_t i = EditablePhoto(PhotoIndexOnPage)) {
        modShowEdits::Turn(Album(), i, Arc);
        ReloadPhoto(PhotoIndexOnPage);
    }
}

void frmPageView::DoBright(int32_t PhotoIndexOnPage, int32_t Amount)
{
    StopVideo();
    if (const int32_t i = EditablePhoto(PhotoIndexOnPage)) {
        modShowEdits::ChangeBrightness(Album(), i, Amount);
        ReloadPhoto(PhotoIndexOnPage);
    }
}

void frmPageView::ChangeContrast(int32_t PhotoIndexOnPage, int32_t Amount)
{
    StopVideo();
    if (const int32_t i = EditablePhoto(PhotoIndexOnPage)) {
        modShowEdits::ChangeContrast(Album(), i, Amount, GradDia);
        ReloadPhoto(PhotoIndexOnPage);
    }
}

void frmPageView::ZoomIn(int32_t PhotoIndexOnPage)
{
    StopVideo();
    // Just a test with its beep; OpenZoomView takes the place on the page and looks up the album
    // index itself.
    if (EditablePhoto(PhotoIndexOnPage))
        OpenZoomView(PhotoIndexOnPage, false);
}

void frmPageView::DoCut(int32_t PhotoIndexOnPage)
{
    StopVideo();
    CutPhotoIndex = PhotoIndexOnPage;
    if (EditablePhoto(PhotoIndexOnPage))
        OpenZoomView(PhotoIndexOnPage, true);
}

// The zoom view over a photo of the page: zooming starts at the page view's
// height and grows out of the photo's place on the page.
void frmPageView::OpenZoomView(int32_t PhotoIndexOnPage, bool ToCut)
{
    const int32_t i = AlbumIndexOnPage(PhotoIndexOnPage);
    // A photo that could not be loaded has nothing to zoom or cut.
    if (!modShowEdits::HasReadablePicture(Album(), Album().PhotoAt(i).get())) {
        forms::Beep();
        return;
    }
    frmShowZoom& zoom = forms::Instance<frmShowZoom>();
    forms::Screen.SetMousePointer(forms::vbHourglass);
    // Cutting opens without a start zoom and without growing out of the page. In both branches
    // Init or InitToCut comes first, as it gives the zoom form its album and item.
    if (ToCut) {
        zoom.InitToCut(Album(), i);
        zoom.StartZoom = 0;
        zoom.Show(forms::vbModeless);
        zoom.InPageView = true;
    } else {
        zoom.Init(Album(), i);
        zoom.InPageView = true;
        QzPicView& view = *zoom.picView;
        view.AdjSize = false;
        // Scales the picture to the page view's height: 1080 over a picture 2160 high gives 0.5.
        // The lower bound of 1 avoids a division by zero.
        const double factor = double(ScaleHeight()) / double(std::max(view.PicHeight, 1));
        view.ZoomFactor = factor;
        zoom.StartZoom = factor;
        zoom.Show(forms::vbModeless);
        // The start rectangle is in window coordinates: page area, plus the photo's place on the
        // page, plus the picture's offset inside that place. The page view must still be visible
        // here, as its WindowDC is handed over.
        const QRect area = PageArea();
        view.InitialZoom(area.left() + currentPage_.PhotoLeft(PhotoIndexOnPage) +
                             currentPage_.PhotoInnerLeft(PhotoIndexOnPage),
                         area.top() + currentPage_.PhotoTop(PhotoIndexOnPage) +
                             currentPage_.PhotoInnerTop(PhotoIndexOnPage),
                         currentPage_.PhotoInnerWidth(PhotoIndexOnPage),
                         currentPage_.PhotoInnerHeight(PhotoIndexOnPage), &zoom, WindowDC());
    }
    forms::Screen.SetMousePointer(forms::vbDefault);
    // Hidden last, once the zoom form is already shown.
    SetVisible(false);
}

// The caption of a photo of the page, edited in place under (or, for the
// styles above the photo, over) its picture, on the paper's colour.
void frmPageView::DoEditText(int32_t PhotoIndexOnPage)
{
    StopVideo();
    const int32_t i = AlbumIndexOnPage(PhotoIndexOnPage);
    if (i == 0)
        return;
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(i);
    // Two indexes are kept: the place on the page for drawing, and the album index so that the
    // text still reaches its item if the page changes during the edit.
    EditPhotoIndex = PhotoIndexOnPage;
    editAlbumIndex_ = i;
    // The same grey and white as the sheets in modPageView: 0xE3 is 227.
    const int32_t paper = CellOnLeftPage(PhotoIndexOnPage) ? 0xE3E3E3 : 0xFFFFFF;
    txtEdit.SetBackColor(paper);
    txtEdit.SetForeColor(0);
    picEdit.SetBackColor(paper);
    // The more rows a page has, the smaller the caption: one row keeps the full size, two give 1 -
    // 0.25 = 0.75 of it, three give 1 - 4/9, so 18 becomes 10. The layout may report 0 rows, hence
    // the lower bound.
    const double shrink = 1.0 - 1.0 / double(std::max(layoutRows_, 1));
    const int32_t size = sys::CLng(item->EffectiveCaptionFontSize() * (1.0 - shrink * shrink));
    const int32_t style = item->EffectiveCaptionFontStyle();
    // The label gets the same font as the text box because its height is read below as the height
    // of the box. The style is a set of bits: 1 and 2 go to SetFont, 4 underlines, so 5 means the
    // first bit plus underlined.
    for (forms::Control* c :
         {static_cast<forms::Control*>(&lblEditHeight), static_cast<forms::Control*>(&txtEdit)}) {
        c->SetFont(item->EffectiveCaptionFontName(), float(std::max(size, 1)), (style & 1) != 0,
                   (style & 2) != 0);
        c->SetFontUnderline((style & 4) != 0);
    }
    // -1 stands for "use the configured default".
    const int32_t format =
        item->TitleFormat == -1 ? modAlsoInViewer::CfgDefaultTitleFormat : item->TitleFormat;
    const QRect area = PageArea();
    const int32_t X0 = area.left(), Y0 = area.top();
    const CPage& page = currentPage_;
    const int32_t top = page.PhotoTop(PhotoIndexOnPage), height = page.PhotoHeight(PhotoIndexOnPage);
    const int32_t H = lblEditHeight.Height();
    int32_t y;
    // Formats 1 and 3 start 10 pixels above the photo's place; the others start 20 below the
    // picture.
    if (format == 1 || format == 3) {
        y = Y0 + top - 10;
    } else {
        y = Y0 + top + page.PhotoInnerTop(PhotoIndexOnPage) + page.PhotoInnerHeight(PhotoIndexOnPage) + 20;
        // The box may end at most 10 pixels below the place. With a place at 100, 300 high, a
        // picture of 290 at its top and a box of 24, y is 410 and would end at 434, so it moves up
        // to 386.
        if (y + H > Y0 + top + height + 10)
            y = Y0 + top + height + 10 - H;
    }
    txtEdit.Move(X0 + page.PhotoLeft(PhotoIndexOnPage), y, page.PhotoWidth(PhotoIndexOnPage), H);
    // Leaves a border around the text box for the moving line: the box sits at (1, 10) inside
    // picEdit, and tmrEdit_Timer draws from (0, 9), one pixel outside it.
    picEdit.Move(txtEdit.Left() - 1, txtEdit.Top() - 10, txtEdit.Width() + 2, txtEdit.Height() + 20);
    txtEdit.SetText(item->Caption);
    picEdit.SetVisible(true);
    txtEdit.SetVisible(true);
    // The order matters: the text box is raised second, so it lies over picEdit, which would
    // otherwise cover it.
    picEdit.ZOrder(0);
    txtEdit.ZOrder(0);
    tmrEdit.OnTimer = [this] { tmrEdit_Timer(); };
    txtEdit.KeyPress = [this](int& KeyAscii) { txtEdit_KeyPress(KeyAscii); };
    tmrEdit.SetEnabled(true);
    // Called once by hand so that the line is there at once and not after the first interval.
    tmrEdit_Timer();
    txtEdit.SetFocus();
    // The whole caption is selected, so typing replaces it.
    txtEdit.SetSelStart(0);
    txtEdit.SetSelLength(int(txtEdit.Text().size()));
}

void frmPageView::tmrEdit_Timer()
{
    // Starting from 0, the phase runs 5, 4, 3, 2, 1, 0 and then 5 again, which moves the line a
    // bit at each tick.
    if (EditFramePhase == 0)
        EditFramePhase = 6;
    --EditFramePhase;
    modTurningLine::DrawTurningLine(picEdit, EditFramePhase, 0, 9, txtEdit.Width() + 2, txtEdit.Height() + 2,
                                    0xFFFFFF, 0);
    picEdit.Refresh();
}

// Enter stores the caption when it changed, Esc drops it.
void frmPageView::txtEdit_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        // Setting the key to 0 swallows it, so the text box does not handle Enter or Esc as well.
        KeyAscii = 0;
        FinishEditText();
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        HideEditBox();
    }
}

void frmPageView::HideEditBox()
{
    // Hiding also marks the edit as over, since FinishEditText goes by the box's visibility. The
    // text stays in the box and can still be read.
    txtEdit.SetVisible(false);
    picEdit.SetVisible(false);
    tmrEdit.SetEnabled(false);
    picWindow.SetFocus();
}

void frmPageView::FinishEditText()
{
    // Without an open edit there is nothing to store, so a second call, or one after Esc, does
    // nothing.
    if (!txtEdit.Visible())
        return;
    HideEditBox();
    // The caption belongs to the photo the edit started on, also when the
    // page shows others by now.
    const int32_t i = editAlbumIndex_;
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(i);
    // Also leaves the album untouched when the item is gone or the text is as before.
    if (i == 0 || !item || txtEdit.Text() == item->Caption)
        return;
    modShowEdits::StoreCaption(Album(), i, txtEdit.Text(), false, 0);
    // Drawn again only if the place still shows that item; on another page the new caption appears
    // when its page is next drawn.
    if (AlbumIndexOnPage(EditPhotoIndex) == i)
        ReloadPhoto(EditPhotoIndex);
}

// Hides a photo of the page in the show: it fades into the paper, and the
// page is laid out again without it (the page view turns on when it was
// the page's only photo).
void frmPageView::HideFromShow(int32_t PhotoIndexOnPage)
{
    StopVideo();
    const int32_t i = AlbumIndexOnPage(PhotoIndexOnPage);
    if (i == 0)
        return;
    Hourglass(true);
    // The item is hidden in the album before the fade, so the new page layout below already sees
    // it as hidden. currentPage_ still describes the old page.
    modShowEdits::Hide(Album(), i);
    FadeOutCell(PhotoIndexOnPage);
    if (currentPage_.PhotoCount() > 1) {
        // One less than the page's first item makes that item a candidate again: a page starting
        // at item 7 asks for what follows 6.
        ShowPage(GetPageWithNextPhotosAfter(currentPage_.Photo(1) - 1), nullptr, false, true);
        PreloadNextPage();
    } else {
        GoToNextPage();
    }
    Hourglass(false);
}

void frmPageView::FadeOutCell(int32_t PhotoIndexOnPage)
{
    const int32_t W = currentPage_.PhotoWidth(PhotoIndexOnPage),
                  H = currentPage_.PhotoHeight(PhotoIndexOnPage);
    if (W < 1 || H < 1)
        return;
    COffScreenDC paper;
    // Ten rows more above and below than the photo's place, the same margin DoEditText lets a
    // caption use, so the caption is covered too.
    paper.Create(WindowDC(), W, H + 20);
    paper.DrawRect(0, 0, W + 1, H + 21, CellOnLeftPage(PhotoIndexOnPage) ? 0xE3E3E3 : 0xFFFFFF, -1, 0);
    const QRect area = PageArea();
    const int32_t x = area.left() + currentPage_.PhotoLeft(PhotoIndexOnPage);
    const int32_t y = area.top() + currentPage_.PhotoTop(PhotoIndexOnPage) - 10;
    // Grows by a third per step: 22, 29, 38, 50, 66. The blend gets 255 less that, 233 down to
    // 189. Since each step works on what the last one left in the window, the paper's share adds
    // up.
    int32_t opacity = 22;
    FadeSteps = 0;
    for (int32_t step = 0; step < 5; ++step) {
        const double t0 = modAlsoInViewer::GetClock();
        modMixBlt::AlphaBlendBlt(WindowDC(), x, y, W, H + 20, paper.hdc(), 0, 0, uint8_t(255 - opacity));
        ++FadeSteps;
        opacity = opacity < 192 ? opacity + opacity / 3 : 255;
        RefreshWindow();
        // Waits until the clock is 0.04 past the start of the step, so the drawing time counts
        // towards the step and is not added to it. The program is busy meanwhile.
        while (modAlsoInViewer::GetClock() < t0 + 0.04) {
        }
    }
}

void frmPageView::TogglePageBreakAfter(int32_t PhotoIndexOnPage)
{
    StopVideo();
    const int32_t i = AlbumIndexOnPage(PhotoIndexOnPage);
    if (i == 0)
        return;
    modShowEdits::TogglePageBreak(Album(), i);
    // A page break changes which photos share a page, so the prepared next page is out of date too
    // and is built again.
    ReloadPage(true);
}

// Moves a photo of the page one visible place back or forward in the album.
// The two items swap their page breaks, so that the pages still end where
// they ended.
void frmPageView::MovePhoto(int32_t PhotoIndexOnPage, bool Back)
{
    StopVideo();
    const int32_t from = AlbumIndexOnPage(PhotoIndexOnPage);
    if (from == 0)
        return;
    const int32_t upper = Album().PhotosUpperBound();
    int32_t target = from;
    // Takes at least one step and then goes on over hidden items: from 4 with 5 hidden, forward
    // leads to 6. The bounds are tested first, so PhotoAt is not asked for an item outside the
    // album.
    do
        target += Back ? -1 : 1;
    while (target >= 1 && target <= upper && Album().PhotoAt(target)->HideInShow);
    if (target < 1 || target > upper) {
        forms::Beep();
        return;
    }
    const auto moved = Album().PhotoAt(from);
    const auto other = Album().PhotoAt(target);
    // The old page breaks are recorded before the swap and under the indexes before the move.
    // Breaks and move go into one undo step, so they are undone together.
    auto step = std::make_shared<CUndoStep>();
    step->AddProperties(from, *moved, {"PageBreakAfter"});
    step->AddProperties(target, *other, {"PageBreakAfter"});
    // If item 4 ends a page and moves behind 5, the former 5 takes over the break; it then stands
    // at 4, and the page still ends there.
    std::swap(moved->PageBreakAfter, other->PageBreakAfter);
    modShowEdits::MoveItem(Album(), from, target);
    step->AddItem(CUndoStep::ItemMoved, from, QString(), target);
    Album().PushUndoStep(step);

    const CPage page = GetPageWhichContainsPhoto(target);
    // currentPage_ is still the page from before the move. Its first photo going back or its last
    // going forward counts as leaving it: the page is then shown through PageBuffer, and the next
    // one is prepared again. Other moves show the page in place.
    const bool leavesBackward = Back && PhotoIndexOnPage == 1;
    const bool leavesForward = !Back && PhotoIndexOnPage == currentPage_.PhotoCount();
    if (leavesBackward || leavesForward) {
        ShowPage(page, &PageBuffer, leavesBackward, false);
        PreloadNextPage();
    } else {
        ShowPage(page, nullptr, false, true);
    }
}

void frmPageView::ReloadPage(bool NewPreload)
{
    StopVideo();
    if (currentPage_.PhotoCount() < 1)
        return;
    // The page is looked up again by its first item, as its bounds may have changed since it was
    // shown.
    ShowPage(GetPageWhichContainsPhoto(currentPage_.Photo(1)), NewPreload ? &PageBuffer : nullptr, false,
             true);
    if (NewPreload)
        PreloadNextPage();
}

// Draws one photo of the page again, with its caption, on the paper of its place.
void frmPageView::ReloadPhoto(int32_t PhotoIndexOnPage)
{
    StopVideo();
    // Enough for edits that change one item's look or caption; whatever changes the division into
    // pages has to go through ReloadPage or ShowPage.
    if (AlbumIndexOnPage(PhotoIndexOnPage) == 0)
        return;
    Hourglass(true);
    DrawCellAgain(PhotoIndexOnPage);
    Hourglass(false);
}
