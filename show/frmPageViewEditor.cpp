// The page view opened from the editor's main window: the book grows out of
// the album view page, the album's settings and presentation mode live in
// the main window, and the right-click menus come from the menu form. The
// photo commands of those menus change the album.
#include "core/modAlsoInViewer.h"
#include "platform/forms/Screen.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"

namespace {

// Answers the page view's questions about the album and its surroundings from the editor's main
// window. Nearly every call first checks that this window is loaded and otherwise falls back to a
// fixed value or does nothing, so the page view can also run without it. The host has no fields:
// settings are read afresh at each call, and changes of mode go straight back to the main window.
// The context menus belong to a separate menu form, whose entries are set from the page view just
// before they pop up.
class EditorHost : public PageViewHost {
public:
    QSize WindowSize() override { return forms::Screen.Bounds().size(); }

    QRect BookRect() override
    {
        if (!forms::IsLoaded<frmMain>()) {
            // Without a main window the book takes the middle three quarters of the screen: on
            // 1920 x 1080 that is a rectangle at 240, 135 of 1440 x 810.
            const QSize s = WindowSize();
            return QRect(s.width() / 8, s.height() / 8, s.width() * 3 / 4, s.height() * 3 / 4);
        }
        return Main().picPage[2].ScreenRect();
    }

    int32_t PhotosPerSinglePage() override
    {
        // The fallbacks, 3 here and 4 for a spread, lie within the limits that SetPageLimits
        // clamps to (1..9 and 2..6).
        return forms::IsLoaded<frmMain>() ? Main().Album_PhotosPerSinglePage : 3;
    }
    int32_t PhotosPerDoublePage() override
    {
        return forms::IsLoaded<frmMain>() ? Main().Album_PhotosPerDoublePage : 4;
    }

    QString CompletePath(const QString& Path) override
    {
        return forms::IsLoaded<frmMain>() ? Main().CompletePath(Path) : Path;
    }

    // The main window as it looks, at its place on the screen.
    void CopyScreenToDC(gdi::HDC dc, int32_t, int32_t) override
    {
        // The two unnamed coordinates are ignored: the target position is worked out below from
        // where the main window stands.
        if (!dc || !forms::IsLoaded<frmMain>())
            return;
        frmMain& main = Main();
        const QImage picture = main.Grab();
        const forms::PictureBox& page = main.picPage[2];
        // Taking the page's offset in its container from its screen position gives the screen
        // point of the container's corner. A page at 300, 200 on the screen with Left 100 and Top
        // 80 gives 200, 120, and the grabbed picture is drawn from there.
        const QPoint origin = page.ScreenRect().topLeft() - QPoint(page.Left(), page.Top());
        auto bitmap = gdi::Picture::FromImage(picture);
        if (!bitmap)
            return;
        COffScreenDC copy;
        copy.PutPicture(AnyForm(dc), bitmap);
        if (!copy.Invalid())
            gdi::BitBlt(dc, origin.x(), origin.y(), copy.ScaleWidth(), copy.ScaleHeight(), copy.hdc(), 0, 0,
                        gdi::SRCCOPY);
    }

    QImage ClosingPicture() override
    {
        // The result is a null image when no main window is loaded, so a caller has to allow for
        // that.
        return forms::IsLoaded<frmMain>() ? Main().picPage[2].Surface() : QImage();
    }

    // False only while a loaded main window is in edit mode.
    bool AnimateClosing() override { return !forms::IsLoaded<frmMain>() || !Main().EditMode; }

    int32_t ShowMode() override { return forms::IsLoaded<frmMain>() ? Main().Album_ShowMode : 2; }

    void ChangeShowMode(int32_t NewMode) override
    {
        if (forms::IsLoaded<frmMain>())
            Main().ChangeShowMode(NewMode);
    }

    void StartShowAt(int32_t AlbumIndex) override
    {
        if (forms::IsLoaded<frmMain>())
            Main().StartPresentation(AlbumIndex, false, false, false);
    }

    bool HasIconBar() override { return true; }

    void ShowHelp(const QString& Topic) override { modKorvi::ShowHelpTopic(Topic, true); }

    void PopupMenu(frmPageView& View, bool OnPhoto, int32_t X, int32_t Y, bool DefaultNext) override
    {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        if (OnPhoto) {
            const CPage& page = View.CurrentPage();
            // MenuPhotoIndex must be set before this call. The item may be null, in which case the
            // four photo entries are disabled and the page break entry is unticked.
            const auto item = page.PhotoObject(View.MenuPhotoIndex);
            const bool photo = item && item->ItemType == 0;
            // Set on every popup, both ways, because the menu form is shared and its entries would
            // otherwise keep the state of the item clicked before.
            for (forms::Menu* entry : {&menus.mnuPageViewTurn, &menus.mnuPageViewBrightness,
                                       &menus.mnuPageViewZoomIn, &menus.mnuPageViewCut})
                entry->SetEnabled(photo);
            menus.mnuPageViewPageBreak.SetChecked(item && item->PageBreakAfter);
            menus.mnuPageViewPhotoPresMode1Page.SetChecked(View.Sides == 1);
            menus.mnuPageViewPhotoPresMode2Pages.SetChecked(View.Sides == 2);
            menus.Popup(View, menus.PageViewPhotoMenu, X, Y, DefaultNext ? &menus.mnuNextPage2 : &menus.mnuPrevPage2,
                        forms::vbPopupMenuRightButton);
        } else {
            // The page menu has its own pair of mode entries, apart from those of the photo menu,
            // so each branch must tick its own.
            menus.mnuPageViewPresMode1Page.SetChecked(View.Sides == 1);
            menus.mnuPageViewPresMode2Pages.SetChecked(View.Sides == 2);
            menus.Popup(View, menus.PageViewMenu, X, Y, DefaultNext ? &menus.mnuNextPage1 : &menus.mnuPrevPage1,
                        forms::vbPopupMenuRightButton);
        }
    }

    void PageViewUnloaded() override
    {
        if (!forms::IsLoaded<frmMain>())
            return;
        frmMain& main = Main();
        // Outside edit mode the main window is left as it is when the page view unloads.
        if (main.EditMode)
            main.ApplyShowChanges();
    }

private:
    // Does not check for a loaded window itself; the callers in this class do so first.
    static frmMain& Main() { return forms::Instance<frmMain>(); }
};

} // namespace

PageViewHost& EditorPageViewHost()
{
    // Built on the first call and kept until the program ends. Callers share this one object and
    // must not delete it.
    static EditorHost host;
    return host;
}

void frmPageView::ChangedPhoto()
{
    // The mark is kept in the main window, so without one loaded nothing is noted.
    if (forms::IsLoaded<frmMain>())
        forms::Instance<frmMain>().ChangedDuringShow = true;
}

// ---------------------------------------------------------------- photo edits

void frmPageView::DoTurn(int32_t PhotoIndexOnPage, int32_t Arc)
{
    Calls.append(QStringLiteral("DoTurn(%1,%2)").arg(PhotoIndexOnPage).arg(Arc));
    ChangedPhoto();
}

void frmPageView::DoBright(int32_t PhotoIndexOnPage, int32_t Amount)
{
    Calls.append(QStringLiteral("DoBright(%1,%2)").arg(PhotoIndexOnPage).arg(Amount));
    ChangedPhoto();
}

void frmPageView::ChangeContrast(int32_t PhotoIndexOnPage, int32_t Amount)
{
    Calls.append(QStringLiteral("ChangeContrast(%1,%2)").arg(PhotoIndexOnPage).arg(Amount));
    ChangedPhoto();
}

void frmPageView::ZoomIn(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("ZoomIn(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::MovePhoto(int32_t PhotoIndexOnPage, bool Back)
{
    // The flag is written as a number: moving photo 2 back gives "MovePhoto(2,1)", moving it the
    // other way "MovePhoto(2,0)".
    Calls.append(QStringLiteral("MovePhoto(%1,%2)").arg(PhotoIndexOnPage).arg(int(Back)));
}

void frmPageView::DoCut(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("DoCut(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::DoEditText(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("DoEditText(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::HideFromShow(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("HideFromShow(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::TogglePageBreakAfter(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("TogglePageBreakAfter(%1)").arg(PhotoIndexOnPage));
}
