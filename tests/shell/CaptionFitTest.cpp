// Every caption of the programs' windows is shown whole at the font the
// program uses: no button, box or label of the editor, the viewer, the
// manual or the setup cuts its text.
#include "QuietStart.h"
#include "controls/ctlButton.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmAlbSett.h"
#include "editing/frmCD.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "editing/frmSaveAs.h"
#include "import/frmAddFromCam.h"
#include "import/frmAddFromFld.h"
#include "library/frmEditShelves.h"
#include "library/frmShelfNames.h"
#include "manual/frmHelp.h"
#include "photoedit/frmAniPreview.h"
#include "photoedit/frmBright.h"
#include "photoedit/frmCoverFont.h"
#include "photoedit/frmCptFont.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmCutting.h"
#include "photoedit/frmFunimationSettings.h"
#include "photoedit/frmNotFound.h"
#include "photoedit/frmOrphan.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmRandomEffects.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/frmSearching.h"
#include "photoedit/frmShowZoom.h"
#include "photoedit/frmTurn.h"
#include "photoedit/frmVisual.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/frmConflict.h"
#include "setup/frmEmpty.h"
#include "setup/modSetup.h"
#include "shell/frmAbout.h"
#include "shell/frmBubble.h"
#include "shell/frmIntro.h"
#include "shell/frmSettings.h"
#include "shell/frmWelcome.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/frmRecording.h"
#include "showedit/frmSound.h"
#include "showedit/frmSoundCut.h"
#include "support/CaptionFit.h"
#include "viewer/frmCommercial.h"
#include "viewer/frmEmpty.h"
#include "viewer/frmMain.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The captions of the own buttons within `root` that their faces cut; with
// `shownOnly`, of those the root shows alone.
QStringList ButtonCaptionsCutOff(const QWidget* root, const QString& form, bool shownOnly = false)
{
    QStringList cut;
    for (ctlButton* button : ctlButton::All()) {
        const QWidget* face = button->Face().Widget();
        if (!root->isAncestorOf(face) || button->Caption().isEmpty() || (shownOnly && !face->isVisibleTo(root)))
            continue;
        button->Draw();
        if (!button->CaptionShownWhole())
            cut << QStringLiteral("%1: \"%2\" is cut by its %3 px face").arg(form, button->Caption()).arg(button->Face().Width());
    }
    return cut;
}

QStringList CutOff(const QWidget* root, const QString& form, bool shownOnly = false)
{
    return testsupport::CaptionsCutOff(root, form, shownOnly) + ButtonCaptionsCutOff(root, form, shownOnly);
}

// Loads the form as the program does, notes the captions it cuts, unloads it.
template <class F>
QStringList Measure(const QString& name)
{
    const QStringList cut = CutOff(forms::Instance<F>().Widget(), name);
    forms::Unload<F>();
    return cut;
}

// The same, once `prepare` gave the loaded form the texts it shows.
template <class F>
QStringList MeasureAs(const QString& name, const std::function<void(F&)>& prepare)
{
    prepare(forms::Instance<F>());
    return Measure<F>(name);
}

// The main window at the smallest screen's size on one of its pages, in view
// or edit mode (the album page on its cover or photos tab): the captions
// that page shows.
QStringList MeasurePage(const QString& name, int32_t page, bool edit, int32_t tab = -1)
{
    frmMain& main = forms::Instance<frmMain>();
    main.Move(0, 0, 1024, 768);
    main.Move(0, 0, 2048 - main.ScaleWidth(), 1536 - main.ScaleHeight());
    main.EditMode = edit;
    main.ShowPage(page);
    if (tab >= 0)
        main.SetRegisterPage(tab);
    forms::DoEvents();
    return CutOff(main.Widget(), name, true);
}

// The viewer's main window at the smallest screen's size, its title page in
// a show mode.
QStringList MeasureViewerTitlePage(const QString& name, int32_t mode)
{
    viewer::frmMain& main = forms::Instance<viewer::frmMain>();
    main.Move(0, 0, 1024, 768);
    main.ChangeShowMode(mode);
    return Measure<viewer::frmMain>(name);
}

// What the setup's pages name: the product being installed.
struct SetupPackage {
    SetupPackage()
    {
        auto package = std::make_shared<CPackage>();
        package->Name = QStringLiteral("Album");
        package->Caption = QStringLiteral("Tesmo Korvi");
        package->AllowWinStart = true;
        saved = modSetup::CurPackage;
        modSetup::CurPackage = package;
    }
    ~SetupPackage() { modSetup::CurPackage = saved; }
    std::shared_ptr<CPackage> saved;
};

struct Form {
    const char* name;
    std::function<QStringList(const QString&)> measure;
};

TEST(CaptionFit, EveryWindowOfTheProgramsShowsItsCaptionsWhole)
{
    shelltest::LoadMainWindowQuietly();
    const SetupPackage package;
    const Form forms[] = {
        // The editor's main window, page by page.
        {"frmMain welcome page", [](const QString& n) { return MeasurePage(n, 3, false); }},
        {"frmMain library page", [](const QString& n) { return MeasurePage(n, 0, false); }},
        {"frmMain library page (edit mode)", [](const QString& n) { return MeasurePage(n, 0, true); }},
        {"frmMain album page, cover", [](const QString& n) { return MeasurePage(n, 1, true, 0); }},
        {"frmMain album page, photos", [](const QString& n) { return MeasurePage(n, 1, true, 1); }},
        {"frmMain album view page", [](const QString& n) { return MeasurePage(n, 2, false); }},
        // The editor's dialogs and windows.
        {"frmAbout", Measure<frmAbout>},
        {"frmAddFromCam", Measure<frmAddFromCam>},
        {"frmAddFromFld", Measure<frmAddFromFld>},
        {"frmAddPhotos", Measure<frmAddPhotos>},
        {"frmAlbSett",
         [](const QString& n) {
             frmAlbSett dialog(forms::Instance<frmMain>().Album, {});
             return CutOff(dialog.Widget(), n);
         }},
        {"frmAniPreview", Measure<frmAniPreview>},
        {"frmBright", Measure<frmBright>},
        {"frmBubble", Measure<frmBubble>},
        {"frmCD", Measure<frmCD>},
        {"frmCoverFont", Measure<frmCoverFont>},
        {"frmCptFont", Measure<frmCptFont>},
        {"frmCutMultiple", Measure<frmCutMultiple>},
        {"frmCutting", Measure<frmCutting>},
        {"frmDeleteAlbum", Measure<frmDeleteAlbum>},
        {"frmEditShelves", Measure<frmEditShelves>},
        {"frmEmpty", Measure<frmEmpty>},
        {"frmFunimationSettings", Measure<frmFunimationSettings>},
        {"frmIntro", Measure<frmIntro>},
        {"frmNewAlbum", Measure<frmNewAlbum>},
        {"frmNewShelves", Measure<frmNewShelves>},
        {"frmNotFound", Measure<frmNotFound>},
        {"frmOrphan", Measure<frmOrphan>},
        {"frmPageView", Measure<frmPageView>},
        {"frmPicSaveSet2", Measure<frmPicSaveSet2>},
        {"frmPresCut", Measure<frmPresCut>},
        {"frmPresentation", Measure<frmPresentation>},
        {"frmRandomEffects", Measure<frmRandomEffects>},
        {"frmRecording", Measure<frmRecording>},
        {"frmRenameAlbum", Measure<frmRenameAlbum>},
        {"frmRenameRegal", Measure<frmRenameRegal>},
        {"frmSaveAs", Measure<frmSaveAs>},
        {"frmSavePic", Measure<frmSavePic>},
        {"frmSavePicSet", Measure<frmSavePicSet>},
        {"frmSearching", Measure<frmSearching>},
        {"frmSettings",
         [](const QString& n) {
             // The system's folders where a user has them (the test's own lie
             // deep in its temporary folder), for the note on the shared library.
             const QByteArray root = qgetenv("TESMO_SYSTEM_ROOT");
             qunsetenv("TESMO_SYSTEM_ROOT");
             QStringList cut = Measure<frmSettings>(n);
             qputenv("TESMO_SYSTEM_ROOT", root);
             return cut;
         }},
        {"frmShowZoom", Measure<frmShowZoom>},
        {"frmSound", Measure<frmSound>},
        {"frmSoundCut", Measure<frmSoundCut>},
        {"frmTurn", Measure<frmTurn>},
        {"frmVisual", Measure<frmVisual>},
        {"frmWelcome", Measure<frmWelcome>},
        // The viewer's.
        {"viewer frmCommercial (welcome)",
         [](const QString& n) { return MeasureAs<viewer::frmCommercial>(n, &viewer::frmCommercial::InitStart); }},
        {"viewer frmCommercial (goodbye)",
         [](const QString& n) { return MeasureAs<viewer::frmCommercial>(n, &viewer::frmCommercial::InitEnd); }},
        {"viewer frmMain (album show)", [](const QString& n) { return MeasureViewerTitlePage(n, 1); }},
        {"viewer frmMain (two pages)", [](const QString& n) { return MeasureViewerTitlePage(n, 2); }},
        {"viewer frmMain (one page)", [](const QString& n) { return MeasureViewerTitlePage(n, 3); }},
        {"viewer frmEmpty", Measure<viewer::frmEmpty>},
        // The manual's.
        {"frmHelp",
         [](const QString& n) {
             // It places its browser, or the note why there is none, as it shows.
             forms::Instance<frmHelp>().Show();
             forms::DoEvents();
             return Measure<frmHelp>(n);
         }},
        // frmPrint, the hidden window that prints a page, shows nothing.
        // The setup's pages and windows.
        {"setup frmStart", Measure<instavo::frmStart>},
        {"setup frmOtherInstalled (older)",
         [](const QString& n) {
             modSetup::OtherIsNewer = false;
             return Measure<instavo::frmOtherInstalled>(n);
         }},
        {"setup frmOtherInstalled (newer)",
         [](const QString& n) {
             modSetup::OtherIsNewer = true;
             QStringList cut = Measure<instavo::frmOtherInstalled>(n);
             modSetup::OtherIsNewer = false;
             return cut;
         }},
        {"setup frmPath", Measure<instavo::frmPath>},
        {"setup frmMaintenance", Measure<instavo::frmMaintenance>},
        {"setup frmUninstall",
         [](const QString& n) {
             return MeasureAs<instavo::frmUninstall>(n, [](instavo::frmUninstall& f) { f.Init(QStringLiteral("Tesmo Korvi")); });
         }},
        {"setup frmEULA", Measure<instavo::frmEULA>},
        {"setup frmInstalling", Measure<instavo::frmInstalling>},
        {"setup frmLinks", Measure<instavo::frmLinks>},
        {"setup frmFinished (installed)",
         [](const QString& n) { return MeasureAs<instavo::frmFinished>(n, [](instavo::frmFinished& f) { f.Init(false); }); }},
        {"setup frmFinished (uninstalled)",
         [](const QString& n) { return MeasureAs<instavo::frmFinished>(n, [](instavo::frmFinished& f) { f.Init(true); }); }},
        {"setup frmConflict (format)",
         [](const QString& n) {
             return MeasureAs<instavo::frmConflict>(n, [](instavo::frmConflict& f) {
                 f.Init(QStringLiteral("libalbum.so"), QString(), QString(), 0);
             });
         }},
        {"setup frmConflict (language)",
         [](const QString& n) {
             return MeasureAs<instavo::frmConflict>(n, [](instavo::frmConflict& f) {
                 f.Init(QStringLiteral("libalbum.so"), QString(), QString(), 8);
             });
         }},
        {"setup frmEmpty", Measure<instavo::frmEmpty>},
    };
    QStringList cut;
    for (const Form& form : forms)
        cut << form.measure(QString::fromLatin1(form.name));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
    forms::Unload<frmMain>();
}

} // namespace
