// What the shared album show and page view ask of the viewer: the album's
// values from the main window, the viewer's own menus, and the main window
// with its title page as the place they come from and go back to.
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "platform/forms/Constants.h"
#include "show/PageViewHost.h"
#include "show/ShowHost.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "viewer/frmEmpty.h"
#include "viewer/frmMain.h"

namespace viewer {

namespace {

class ViewerShowHost : public ShowHost {
public:
    explicit ViewerShowHost(frmMain& main) : main_(main) {}

    AlbumDocument& Album() override { return main_.Album; }

    bool AlbumLoops() override { return main_.Infinite; }
    int32_t AlbumAnimation() override { return main_.Animation; }
    int32_t AlbumTitleFormat() override { return main_.TitleFormat; }
    int32_t AlbumBgColor() override { return main_.BgColor; }
    int16_t AlbumStretchSmall() override { return main_.StretchSmall; }
    bool CanEdit() override { return false; }
    bool ShowsStatusMessages() override { return true; }

    void AutoShowChanged(bool On) override
    {
        if (!forms::IsLoaded<frmEmpty>())
            return;
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.mnuAutoShow.SetChecked(On);
        menus.mnuAutoShow.SetEnabled(true);
    }

    void PopupMenu(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) override
    {
        frmEmpty& menus = PrepareMenu(EndFunimationFirst);
        Show.PopupMenu(menus.mnuPresContext, forms::vbPopupMenuRightButton, X, Y,
                       EndFunimationFirst ? &menus.mnuEndFunimation : &menus.mnuPresNext);
    }

    void PopupMenuButton(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) override
    {
        Show.PopupMenu(PrepareMenu(EndFunimationFirst).mnuPresContext, 0, X, Y);
    }

    // The show's menu made fit for the photo on screen.
    static frmEmpty& PrepareMenu(bool EndFunimationFirst)
    {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.mnuPresNext.SetCaption(EndFunimationFirst ? QStringLiteral("&Nächstes Bild")
                                                        : QStringLiteral("&Nächstes Bild\tEingabetaste"));
        menus.mnuEndFunimation.SetVisible(EndFunimationFirst);
        return menus;
    }

    bool HasIconBar() override { return false; }
    int32_t ShowMode() override { return main_.PresentationMode; }
    void ChangeShowMode(int32_t NewMode) override { main_.ChangeShowMode(NewMode); }
    void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) override
    {
        main_.StartPresentation(ShowPhoto, Backwards, NoCheck, OnStartPage);
    }
    void ShowCancelled(int32_t) override {}
    void ShowUnloaded(bool) override
    {
        // A show that switched to the page view leaves the book in front,
        // with the keys: the title page stays behind it.
        if (main_.Loaded() && !forms::IsLoaded<frmPageView>())
            main_.Show();
    }
    void FreeSpace() override {}
    void ShowHelp(const QString&) override {}

private:
    frmMain& main_;
};

class ViewerPageViewHost : public PageViewHost {
public:
    explicit ViewerPageViewHost(frmMain& main) : main_(main) {}

    AlbumDocument& Album() override { return main_.Album; }

    QSize WindowSize() override { return QSize(main_.ScaleWidth(), main_.ScaleHeight()); }
    // The book lies over the whole main window.
    QRect BookRect() override { return QRect(0, 0, main_.ScaleWidth(), main_.ScaleHeight()); }
    int32_t PhotosPerSinglePage() override { return main_.PhotosPerSinglePage; }
    int32_t PhotosPerDoublePage() override { return main_.PhotosPerDoublePage; }
    QString CompletePath(const QString& Path) override { return main_.CompletePath(Path); }

    void CopyScreenToDC(gdi::HDC dc, int32_t, int32_t) override
    {
        if (!dc)
            return;
        auto picture = gdi::Picture::FromImage(main_.Grab());
        if (!picture)
            return;
        COffScreenDC copy;
        copy.PutPicture(AnyForm(dc), picture);
        if (!copy.Invalid())
            gdi::BitBlt(dc, 0, 0, copy.ScaleWidth(), copy.ScaleHeight(), copy.hdc(), 0, 0, gdi::SRCCOPY);
    }

    // The closing book ends on the title page.
    std::shared_ptr<gdi::Picture> ClosingPicture() override { return gdi::Picture::FromImage(main_.Grab()); }
    bool AnimateClosing() override { return true; }
    int32_t ShowMode() override { return main_.PresentationMode; }
    void ChangeShowMode(int32_t NewMode) override { main_.ChangeShowMode(NewMode); }
    void StartShowAt(int32_t AlbumIndex) override
    {
        main_.StartPresentation(AlbumIndex, false, false, false);
    }
    bool HasIconBar() override { return false; }
    void ShowHelp(const QString&) override {}

    // One menu, on a photo or beside the photos, with the current page mode checked.
    void PopupMenu(frmPageView& View, bool, int32_t X, int32_t Y, bool DefaultNext) override
    {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.mnuPageViewPresMode1Page.SetChecked(View.Sides == 1);
        menus.mnuPageViewPresMode2Pages.SetChecked(View.Sides == 2);
        View.PopupMenu(menus.PageViewMenu, forms::vbPopupMenuRightButton, X, Y,
                       DefaultNext ? &menus.mnuNextPage1 : &menus.mnuPrevPage1);
    }

    void PageViewUnloaded() override {}

private:
    frmMain& main_;
};

} // namespace

ShowHost& frmMain::ShowHostOfViewer()
{
    if (!showHost_)
        showHost_ = std::make_unique<ViewerShowHost>(*this);
    return *showHost_;
}

PageViewHost& frmMain::PageViewHostOfViewer()
{
    if (!pageViewHost_)
        pageViewHost_ = std::make_unique<ViewerPageViewHost>(*this);
    return *pageViewHost_;
}

} // namespace viewer
