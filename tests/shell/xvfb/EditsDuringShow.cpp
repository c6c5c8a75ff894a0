// Turns and cuts a photo of a sample album during its show on a real
// (virtual) screen, as a user does it with keys and the mouse: F6 into the
// edit mode, Shift+F5 starts the show, R turns the photo, C opens the cut
// view, the tool window fits the frame to the screen and Enter keeps it,
// Esc ends the show. The edits must be in the album after the show (and in
// the file it saves), and each must go again with one click on the edit
// bar's undo. Pictures of the cut view and the sound dialogs go to
// <build>/snapshots.
//   show_edits_under_xvfb <program folder> <snapshot folder>
// Run it on a display of its own, with a home of its own.
#include "controls/DesignBar.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/modKorviStart.h"
#include "show/frmPresentation.h"
#include "showedit/frmSound.h"
#include "showedit/frmSoundCut.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/TestClips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

using testsupport::RunFor;
using testsupport::RunUntil;

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "show_edits_under_xvfb: %s\n", what);
        ++failures;
    }
}

// A key press and release at the widget that has the keyboard (or the one given).
void Key(QWidget* fallback, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = QString())
{
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    if (QApplication::focusWidget())
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    RunFor(300);
}

void Shoot(forms::Form& form, const QString& folder, const char* name)
{
    const QImage picture = form.Grab();
    Check(!picture.isNull() &&
              picture.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")),
          "a picture could not be saved");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: show_edits_under_xvfb <program folder> <snapshot folder>\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString bin = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString shots = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(shots);

    // A user whose library is chosen, holding a copy of the sample album.
    const QString mainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = QDir::homePath() + QStringLiteral("/Alben");
    QDir().mkpath(library + QStringLiteral("/Sommerurlaub_Photos"));
    for (const QString& name :
         QDir(bin + QStringLiteral("Samples/Sommerurlaub_Photos")).entryList(QDir::Files))
        QFile::copy(bin + QStringLiteral("Samples/Sommerurlaub_Photos/") + name,
                    library + QStringLiteral("/Sommerurlaub_Photos/") + name);
    const QString album = library + QStringLiteral("/Sommerurlaub.kvb");
    QFile::copy(bin + QStringLiteral("Samples/Sommerurlaub.kvb"), album);
    modRegTools::SaveString(mainKey, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    testsupport::EscapeDialogs quiet(true);
    forms::ScopedDialogHandler scoped(quiet);

    modKorvi::ProgramFolderOverride = bin;
    modKorvi::AppPath = bin;
    modKorvi::CfgStatusMessages = false;
    modKorvi::CfgAnimateZoom = false;
    const testsupport::EditorFace main = testsupport::Editor();
    main.Show();
    if (!main.OpenAlbum(album, false)) {
        std::fprintf(stderr, "show_edits_under_xvfb: the sample album did not open\n");
        return 1;
    }
    RunFor(1500);
    main.SetFocus();
    RunFor(300);
    QWidget* mainWidget = main.Widget();
    Key(mainWidget, Qt::Key_F6);
    Check(main.EditMode, "F6 did not open the edit mode");
    RunFor(1500);
    Key(mainWidget, Qt::Key_F5, Qt::ShiftModifier);
    if (!RunUntil([] {
            return forms::IsLoaded<frmPresentation>() && forms::Instance<frmPresentation>().ActivePhoto == 1;
        })) {
        std::fprintf(stderr, "show_edits_under_xvfb: Shift+F5 started no show\n");
        return 1;
    }
    frmPresentation& show = forms::Instance<frmPresentation>();
    RunFor(1500);
    const auto photo = shelltest::EditorAlbum().PhotoAt(1);
    const int32_t arc = photo->Arc;
    QWidget* surface = show.Viewer.UserControl.Widget();
    Key(surface, Qt::Key_R);
    Check(photo->Arc == (arc + 90) % 360, "R did not turn the photo");

    Key(surface, Qt::Key_C);
    Check(RunUntil([] { return forms::IsLoaded<frmShowZoom>() && forms::IsLoaded<frmPresCut>(); }),
          "C opened no cut view");
    if (forms::IsLoaded<frmShowZoom>()) {
        frmShowZoom& zoom = forms::Instance<frmShowZoom>();
        RunFor(800);
        testsupport::ClickButton(forms::Instance<frmPresCut>().ctlButton2);
        RunFor(500);
        Shoot(zoom, shots, "show-edits-cut-view");
        Shoot(forms::Instance<frmPresCut>(), shots, "show-edits-cut-tools");
        Key(zoom.picView->picDest.Widget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Check(RunUntil([] { return !forms::IsLoaded<frmShowZoom>(); }), "Enter did not close the cut view");
    }
    const bool cut = photo->LeftCut + photo->TopCut + photo->RightCut + photo->BottomCut > 0;
    Check(cut, "the cut view stored no cut");
    Check(RunUntil([&] { return show.Visible(); }), "the show did not come back after the cut view");
    Key(surface, Qt::Key_Escape);
    Check(RunUntil([] { return !forms::IsLoaded<frmPresentation>(); }), "Esc did not end the show");
    RunFor(800);

    // Kept after the show: in the album and in its file.
    Check(photo->Arc == (arc + 90) % 360 && cut, "the edits were lost when the show ended");
    Check(main.Album.Album_Changed, "the album does not count as changed");
    Check(main.Album.SaveAlbum(QString(), false), "the album could not be saved");
    QFile saved(album);
    saved.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(saved.readAll());
    Check(text.contains(QStringLiteral("Arc=%1").arg((arc + 90) % 360)), "the saved album lacks the turn");

    // One click on the edit bar's undo takes back the cut, the next the turn.
    int32_t undo = 0;
    for (int32_t i = 1; i <= main.AlbEditBar.ObjCount(); ++i)
        if (main.AlbEditBar.ObjAction(i).compare(QStringLiteral("Undo"), Qt::CaseInsensitive) == 0)
            undo = i;
    Check(undo != 0, "the edit bar offers no undo");
    if (undo != 0) {
        testsupport::ClickBarObject(main.AlbEditBar, undo);
        RunFor(500);
        Check(photo->LeftCut + photo->TopCut + photo->RightCut + photo->BottomCut == 0 && photo->Arc != arc,
              "one undo did not take back exactly the cut");
        testsupport::ClickBarObject(main.AlbEditBar, undo);
        RunFor(500);
        Check(photo->Arc == arc, "one more undo did not take back the turn");
    }

    // The sound dialogs, as the photo menu opens them.
    main.Album.Album_MarkedPhoto = 1;
    photo->SoundFile =
        testclips::MakeSilentWav(library + QStringLiteral("/Sommerurlaub_Photos/Meer.wav"), 1000);
    photo->SoundFadeIn = 1500;
    photo->SoundStart = 200;
    photo->SoundEnd = 800;
    frmSound::ScriptedUser = [&](frmSound& sound) {
        sound.Show();
        RunFor(500);
        Shoot(sound, shots, "show-edits-sound-dialog");
        frmSoundCut::ScriptedUser = [&](frmSoundCut& trim) {
            trim.Show();
            RunFor(500);
            Shoot(trim, shots, "show-edits-sound-cut");
        };
        testsupport::ClickButton(sound.Command2);
        frmSoundCut::ScriptedUser = nullptr;
        testsupport::ClickButton(sound.cmdCancel);
    };
    forms::Instance<frmSound>().ShowModal(&main.Window());
    frmSound::ScriptedUser = nullptr;

    main.Album.Album_Changed = false;
    testsupport::UnloadEditor();
    return failures == 0 ? 0 : 1;
}
