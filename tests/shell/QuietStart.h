#pragma once
// Lets the main window load in a test without the first-run dialogs (a
// library folder and a first start that has already happened) and without
// stopping at start-up messages about data files the test folder lacks.
// Albums opened meanwhile do not stop at their missing photo files either:
// the search for them is cancelled, unless the test answers it itself.
#include "core/modAlsoInViewer.h"
#include "core/modRegTools.h"
#include "library/frmEditShelves.h"
#include "photoedit/frmNotFound.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/EscapeDialogs.h"
#include "support/TestHome.h"

#include <QDir>

namespace shelltest {

inline frmMain& LoadMainWindowQuietly()
{
    const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = testsupport::HomeDir() + QStringLiteral("/Alben");
    QDir().mkpath(library);
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    if (!frmNotFound::ScriptedUser)
        frmNotFound::ScriptedUser = [](frmNotFound&) {};
    testsupport::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    return forms::Instance<frmMain>();
}

// The album of the main window, the editor's open album; the window is
// loaded quietly when it is not there yet.
inline AlbumDocument& EditorAlbum()
{
    return (forms::IsLoaded<frmMain>() ? forms::Instance<frmMain>() : LoadMainWindowQuietly()).Album;
}

// Closes the help bubbles a test left open. A window destroyed without its
// unload, or unloaded where no other window takes the keyboard, leaves its
// bubbles open; while one is open the shelf's books stand still and show no
// info card, in every later test of the same program.
inline void UnloadHelpBubbles()
{
    for (forms::Form* form : forms::LoadedForms())
        if (dynamic_cast<frmBubble*>(form))
            form->Unload();
}

// Ends a test that loaded the main window: closes the help bubbles and the
// windows its commands opened, forgets scripted popups, and unloads the main
// window without its closing questions, then the menu window.
inline void UnloadMainWindowQuietly()
{
    UnloadHelpBubbles();
    frmEmpty::PopupScript = nullptr;
    frmNotFound::ScriptedUser = nullptr;
    forms::Unload<frmPresentation>();
    forms::Unload<frmPageView>();
    forms::Unload<frmEditShelves>();
    if (forms::IsLoaded<frmMain>()) {
        frmMain& main = forms::Instance<frmMain>();
        main.Album.Album_Changed = false;
        main.SelPage = 0;
    }
    forms::Unload<frmMain>();
    forms::Unload<frmEmpty>();
}

// What the main window started: "show at 3" (the item on screen), "view 2
// at 3,4 opened" (the page view's pages, the items on them, and "opened"
// when the book opened out of the program's picture); both joined by "; ",
// or "" when nothing is open.
inline QString StartedShow()
{
    QStringList out;
    if (forms::IsLoaded<frmPresentation>())
        out << QStringLiteral("show at %1").arg(forms::Instance<frmPresentation>().ActivePhoto);
    if (forms::IsLoaded<frmPageView>()) {
        frmPageView& view = forms::Instance<frmPageView>();
        const CPage& page = view.CurrentPage();
        QStringList items;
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
