/*
 * Brings the editor's main window up and down without a question holding up the test, and puts
 * into words what the window opened. Starting writes the settings first and then loads the window
 * under a temporary dialog handler. Unloading clears the scripts and the album's changed mark
 * before the windows go, since the scripts are static and would otherwise reach into the next
 * test.
 */
#include "support/QuietEditor.h"

#include "core/AlbumDocument.h"
#include "core/modRegTools.h"
#include "library/frmEditShelves.h"
#include "photoedit/frmNotFound.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/EscapeDialogs.h"
#include "support/TestHome.h"

#include <QDir>
#include <QStringList>

namespace shelltest {

void ChooseLibrary(const QString& Home)
{
    const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = Home + QStringLiteral("/Alben");
    QDir().mkpath(library);
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
}

testsupport::EditorFace StartEditorQuietly()
{
    ChooseLibrary(testsupport::HomeDir());
    // A script the test set beforehand stays in force.
    if (!frmNotFound::ScriptedUser)
        frmNotFound::ScriptedUser = [](frmNotFound&) {};
    // Declared before the handler that refers to it, so that it is destroyed after it.
    testsupport::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    return testsupport::Editor();
}

AlbumDocument& EditorAlbum()
{
    return (testsupport::EditorLoaded() ? testsupport::Editor() : StartEditorQuietly()).Album;
}

void UnloadHelpBubbles()
{
    for (forms::Form* form : forms::LoadedForms())
        if (dynamic_cast<frmBubble*>(form))
            form->Unload();
}

void UnloadMainWindowQuietly()
{
    UnloadHelpBubbles();
    frmEmpty::PopupScript = nullptr;
    frmNotFound::ScriptedUser = nullptr;
    forms::Unload<frmPresentation>();
    forms::Unload<frmPageView>();
    forms::Unload<frmEditShelves>();
    // Editor() loads the window when there is none, as StartEditorQuietly relies on, so without
    // this check the teardown could start an editor.
    if (testsupport::EditorLoaded()) {
        const testsupport::EditorFace main = testsupport::Editor();
        // An album marked as unchanged gives the unload nothing to ask about.
        main.Album.Album_Changed = false;
        main.SelPage = 0;
    }
    testsupport::UnloadEditor();
    forms::Unload<frmEmpty>();
}

QString StartedShow()
{
    QStringList out;
    if (forms::IsLoaded<frmPresentation>())
        out << QStringLiteral("show at %1").arg(forms::Instance<frmPresentation>().ActivePhoto);
    if (forms::IsLoaded<frmPageView>()) {
        frmPageView& view = forms::Instance<frmPageView>();
        const CPage& page = view.CurrentPage();
        QStringList items;
        // Photos count from 1, so the last index is PhotoCount() itself.
        for (int32_t i = 1; i <= page.PhotoCount(); ++i)
            items << QString::number(page.Photo(i));
        out << QStringLiteral("view %1 at %2%3")
                   .arg(view.Sides)
                   .arg(items.join(QLatin1Char(',')))
                   .arg(view.FadeSteps > 0 ? QStringLiteral(" opened") : QString());
    }
    return out.join(QStringLiteral("; "));
}

} // namespace shelltest
