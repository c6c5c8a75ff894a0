// The viewer's menus and the commands they call.
#include "viewer/frmEmpty.h"

#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "viewer/frmMain.h"

namespace viewer {

namespace {

const QString kTab = QStringLiteral("\t");

// There is no check for a loaded window here, unlike in the two helpers below: the entries that
// use it belong to the title page's menu, which frmMain itself pops up.
frmMain& Main()
{
    return forms::Instance<frmMain>();
}

// The show's and the page view's commands reach only a window that is open.
void WithShow(const std::function<void(frmPresentation&)>& command)
{
    // Instance creates the form when there is none, so asking IsLoaded first keeps a menu command
    // from opening a new, empty show.
    if (forms::IsLoaded<frmPresentation>())
        command(forms::Instance<frmPresentation>());
}

void WithPageView(const std::function<void(frmPageView&)>& command)
{
    if (forms::IsLoaded<frmPageView>())
        command(forms::Instance<frmPageView>());
}

} // namespace

frmEmpty::frmEmpty()
{
    SetCaption(QStringLiteral("frmEmpty"));
    // This entry stays ticked and gets no Click below, since the show's menu belongs to the mode
    // it names. The other two switch to modes 2 and 3, numbered as in frmMain::PresentationMode.
    mnuShowPresModeShow.SetChecked(true);

    mnuEndFunimation.Click = [] { WithShow([](frmPresentation& s) { s.ShowNext(false); }); };
    mnuPresNext.Click = [] { WithShow([](frmPresentation& s) { s.ShowNext(true); }); };
    mnuPresPrev.Click = [] { WithShow([](frmPresentation& s) { s.ShowPrevious(); }); };
    mnuShowPresMode2Pages.Click = [] { WithShow([](frmPresentation& s) { s.SetPresMode(2); }); };
    mnuShowPresMode1Page.Click = [] { WithShow([](frmPresentation& s) { s.SetPresMode(3); }); };
    mnuAutoShow.Click = [] { WithShow([](frmPresentation& s) { s.StartStopAutoShow(); }); };
    mnuEndShow.Click = [] {
        // The show goes first: unloading frmMain brings up the goodbye window, which should not
        // meet a show that is still running.
        forms::Unload<frmPresentation>();
        forms::Unload<frmMain>();
    };

    mnuFirstPic.Click = [] { Main().ShowFirstPhoto(); };
    mnuLastPic.Click = [] { Main().ShowLastPhoto(); };
    mnuTitlePresModeShow.Click = [] { Main().ChangeShowMode(1); };
    mnuTitlePresMode2Pages.Click = [] { Main().ChangeShowMode(2); };
    mnuTitlePresMode1Page.Click = [] { Main().ChangeShowMode(3); };
    mnuEndAlbum.Click = [] { forms::Unload<frmMain>(); };

    mnuNextPage1.Click = [] { WithPageView([](frmPageView& v) { v.GoToNextPage(); }); };
    mnuPrevPage1.Click = [] { WithPageView([](frmPageView& v) { v.GoToPrevPage(); }); };
    mnuPageViewPresModeShow.Click = [] { WithPageView([](frmPageView& v) { v.ChangePresMode(1, 1); }); };
    mnuPageViewPresMode2Pages.Click = [] { WithPageView([](frmPageView& v) { v.ChangePresMode(2, 1); }); };
    mnuPageViewPresMode1Page.Click = [] { WithPageView([](frmPageView& v) { v.ChangePresMode(3, 1); }); };
    mnuPageViewEnd.Click = [] { WithPageView([](frmPageView& v) { v.CloseMe(true); }); };
}

void frmEmpty::Form_Load()
{
    // Text after a tab stands in the menu's shortcut column. It is display only and binds no key;
    // for the title page frmMain::Form_KeyDown does the work, where Enter shows the first photo
    // and Backspace the last. The names are appended to the present caption, so running this twice
    // on the same objects would add them twice. They go through fromUtf8 because "Rücktaste" is
    // not plain ASCII.
    for (const auto& [item, key] : {std::pair{&mnuEndFunimation, "Eingabetaste"},
                                    {&mnuFirstPic, "Eingabetaste"},
                                    {&mnuPresPrev, "Rücktaste"},
                                    {&mnuLastPic, "Rücktaste"},
                                    {&mnuNextPage1, "Nach-Rechts"},
                                    {&mnuPrevPage1, "Nach-Links"}})
        item->SetCaption(item->Caption() + kTab + QString::fromUtf8(key));
}

} // namespace viewer
