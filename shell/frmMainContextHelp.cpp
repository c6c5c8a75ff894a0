// Context help of the main window and the introduction after start-up.
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

#include <functional>
#include <utility>

namespace {

// Runs Before when the control gets the focus, then the handler it had.
void OnFocus(forms::Control& control, std::function<void()> Before)
{
    // The old handler is moved out before GotFocus is overwritten, so both survive. Wrapping one
    // control twice runs the newer Before first, and the older one can then overwrite what it set.
    std::function<void()> previous = std::move(control.GotFocus);
    control.GotFocus = [Before = std::move(Before), previous = std::move(previous)] {
        Before();
        if (previous)
            previous();
    };
}

} // namespace

QString frmMain::ContextHelpTopic() const
{
    // The order of the tests decides: delete and rename mode are checked before FocusHelpKey,
    // because that key stays set after its control has lost the focus.
    const QString usage = QStringLiteral("usage_");
    switch (SelPage) {
    case 0:
        if (!EditMode)
            return QStringLiteral("usage_lib_view");
        if (Library().DeleteMode())
            return QStringLiteral("usage_deletealb");
        if (Library().RenameMode())
            return QStringLiteral("usage_renamealb");
        if (!FocusHelpKey.isEmpty())
            return usage + FocusHelpKey;
        return QStringLiteral("usage_lib_edit");
    case 1:
        if (CurrentRegisterPage == 0)
            return QStringLiteral("usage_alb_edit");
        // picView is tested before SizeMode is read, so a missing view falls through to the focus
        // key.
        if (Album_EditPhotoMode && picView && picView->SizeMode != 0)
            return QStringLiteral("usage_edit_cut");
        if (FocusHelpKey.isEmpty())
            return QStringLiteral("usage_alb_photos");
        // A key of "photocptfont" gives the topic "usage_photocptfont".
        return usage + FocusHelpKey;
    case 2:
        return QStringLiteral("usage_alb_view");
    case 3:
        return QStringLiteral("usage_welcome");
    default:
        // The empty topic makes ContextHelp do nothing.
        return QString();
    }
}

void frmMain::ContextHelp()
{
    const QString topic = ContextHelpTopic();
    if (!topic.isEmpty())
        modKorvi::ShowHelpTopic(topic, false);
}

void frmMain::tmrShowIntro_Timer()
{
    // Stopped before the topic is shown, so the timer does not fire again and repeat the
    // introduction.
    tmrShowIntro.SetEnabled(false);
    modKorvi::ShowHelpTopic(QStringLiteral("welcome"), false);
}

// OnFocus keeps handlers that are already set, but a plain assignment to GotFocus after this call
// would drop the help key.
void frmMain::InitContextHelp()
{
    tmrShowIntro.OnTimer = [this] { tmrShowIntro_Timer(); };

    // The help key of the control that last got the focus.
    auto key = [this](const char* Key) { return [this, Key] { FocusHelpKey = QLatin1String(Key); }; };
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&picActivePhoto, &btnPhotoFile.Face(), &chkShowInShow,
                                                &cmbVideoSize, &txtPhotoComment, &txtPhotoFile})
        OnFocus(*c, key("alb_photos_props"));
    OnFocus(btnCptFont.Face(), key("photocptfont"));
    OnFocus(btnFunimationSettings.Face(), key("edit_funimsettings"));
    // A lambda of its own, because Album_SelectionItemType has to be read when the focus arrives,
    // not when the handlers are set up.
    OnFocus(chkAutoShowNext, [this] {
        FocusHelpKey =
            Album_SelectionItemType == 1 ? QStringLiteral("edit_vidauto") : QStringLiteral("autoshow2");
    });
    OnFocus(txtShowNextAt, key("autoshow2"));
    OnFocus(cmbAnimation, key("edit_animation"));
    OnFocus(cmbTitleFmt, key("edit_titlefmt"));
    OnFocus(cmbFunimation, key("edit_funimation"));
    OnFocus(txtPhotoTitle, key("setphototitle"));
    OnFocus(Library().FolderObjectChooser(), key("editfldobjs"));
    // The photo list and the register pages have no help key of their own.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&PhotoList().picPhotoList,
                                                                    &picRegisterPage[0], &picRegisterPage[1]})
        OnFocus(*c, [this] { FocusHelpKey.clear(); });
}
