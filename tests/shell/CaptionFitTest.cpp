// Every caption of the editor's windows is shown whole at the font the
// program uses: no button, box or label cuts its text.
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
#include "shell/frmAbout.h"
#include "shell/frmIntro.h"
#include "shell/frmSettings.h"
#include "shell/frmWelcome.h"
#include "showedit/frmRecording.h"
#include "showedit/frmSound.h"
#include "showedit/frmSoundCut.h"
#include "support/CaptionFit.h"

#include <gtest/gtest.h>

namespace {

// The captions of the window's own buttons that their faces cut.
QStringList ButtonCaptionsCutOff(const QWidget* window, const QString& form)
{
    QStringList cut;
    for (ctlButton* button : ctlButton::All()) {
        if (button->Face().Widget()->window() != window || button->Caption().isEmpty())
            continue;
        button->Draw();
        if (!button->CaptionShownWhole())
            cut << QStringLiteral("%1: \"%2\" is cut by its %3 px face").arg(form, button->Caption()).arg(button->Face().Width());
    }
    return cut;
}

// Loads the form as the program does, notes the captions it cuts, unloads it.
template <class F>
void Measure(const char* name, QStringList& cut)
{
    F& form = forms::Instance<F>();
    cut << testsupport::CaptionsCutOff(form.Widget(), QString::fromLatin1(name))
        << ButtonCaptionsCutOff(form.Widget(), QString::fromLatin1(name));
    forms::Unload<F>();
}

TEST(CaptionFit, EveryEditorWindowShowsItsCaptionsWhole)
{
    // The main window lays out a page only as it shows it: it is left aside here.
    shelltest::LoadMainWindowQuietly();
    QStringList cut;
    Measure<frmAbout>("frmAbout", cut);
    Measure<frmAddFromCam>("frmAddFromCam", cut);
    Measure<frmAddFromFld>("frmAddFromFld", cut);
    Measure<frmAddPhotos>("frmAddPhotos", cut);
    {
        frmAlbSett dialog(forms::Instance<frmMain>().Album, {});
        cut << testsupport::CaptionsCutOff(dialog.Widget(), QStringLiteral("frmAlbSett"))
            << ButtonCaptionsCutOff(dialog.Widget(), QStringLiteral("frmAlbSett"));
    }
    Measure<frmAniPreview>("frmAniPreview", cut);
    Measure<frmBright>("frmBright", cut);
    Measure<frmCD>("frmCD", cut);
    Measure<frmCoverFont>("frmCoverFont", cut);
    Measure<frmCptFont>("frmCptFont", cut);
    Measure<frmCutMultiple>("frmCutMultiple", cut);
    Measure<frmCutting>("frmCutting", cut);
    Measure<frmDeleteAlbum>("frmDeleteAlbum", cut);
    Measure<frmEditShelves>("frmEditShelves", cut);
    Measure<frmFunimationSettings>("frmFunimationSettings", cut);
    Measure<frmIntro>("frmIntro", cut);
    Measure<frmNewAlbum>("frmNewAlbum", cut);
    Measure<frmNewShelves>("frmNewShelves", cut);
    Measure<frmNotFound>("frmNotFound", cut);
    Measure<frmOrphan>("frmOrphan", cut);
    Measure<frmPicSaveSet2>("frmPicSaveSet2", cut);
    Measure<frmPresCut>("frmPresCut", cut);
    Measure<frmRandomEffects>("frmRandomEffects", cut);
    Measure<frmRecording>("frmRecording", cut);
    Measure<frmRenameAlbum>("frmRenameAlbum", cut);
    Measure<frmRenameRegal>("frmRenameRegal", cut);
    Measure<frmSaveAs>("frmSaveAs", cut);
    Measure<frmSavePic>("frmSavePic", cut);
    Measure<frmSavePicSet>("frmSavePicSet", cut);
    Measure<frmSearching>("frmSearching", cut);
    {
        // The system's folders where a user has them (the test's own lie deep
        // in its temporary folder), for the note on the shared library.
        const QByteArray root = qgetenv("TESMO_SYSTEM_ROOT");
        qunsetenv("TESMO_SYSTEM_ROOT");
        Measure<frmSettings>("frmSettings", cut);
        qputenv("TESMO_SYSTEM_ROOT", root);
    }
    Measure<frmShowZoom>("frmShowZoom", cut);
    Measure<frmSound>("frmSound", cut);
    Measure<frmSoundCut>("frmSoundCut", cut);
    Measure<frmTurn>("frmTurn", cut);
    Measure<frmVisual>("frmVisual", cut);
    Measure<frmWelcome>("frmWelcome", cut);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
    forms::Unload<frmMain>();
}

} // namespace
