#pragma once
// The album show as the user drives it: an album of plain-coloured photos,
// the show started from the main window, keys and clicks sent to the
// display's own surface, on the virtual clock.
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmShowZoom.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Clock.h"
#include "shell/frmEmpty.h"
#include "show/frmPresentation.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace albumshowtest {

// A clearly different colour for each item.
inline QColor ItemColour(int i)
{
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    return colours[(i - 1) % 6];
}

class AlbumShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.emplace(shelltest::StartEditorQuietly());
        main_->Album.Album_ShowMode = 1;
        savedStatus_ = modKorvi::CfgStatusMessages;
    }
    void TearDown() override
    {
        frmEmpty::PopupScript = nullptr;
        modKorvi::CfgStatusMessages = savedStatus_;
        shelltest::UnloadMainWindowQuietly();
    }
    testsupport::EditorFace& M() { return *main_; }

    // The album from a pattern, one letter an item: v a visible photo, h a
    // photo hidden in the show. Each photo is a plain colour of its own.
    void MakeAlbum(const char* pattern, bool loops = false)
    {
        const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
        QDir().mkpath(folder);
        shelltest::EditorAlbum().ClearPhotos();
        int i = 0;
        for (const char* c = pattern; *c; ++c) {
            ++i;
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(ItemColour(i));
            const QString file = folder + QStringLiteral("/bild%1.jpg").arg(i);
            image.save(file, "JPG", 95);
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(file);
            photo->HideInShow = *c == 'h';
            photo->Animation = 0; // no transition unless a case asks for one
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        M().Album.Album_Infinite = loops;
    }

    static bool ShowOpen() { return forms::IsLoaded<frmPresentation>(); }
    // The zoom and cut views that a show opened, and the show itself, closed.
    static void CloseShowWindows()
    {
        for (forms::Form* form : forms::LoadedForms())
            if (dynamic_cast<frmShowZoom*>(form) || dynamic_cast<frmPresCut*>(form))
                form->Unload();
        if (ShowOpen())
            forms::Unload<frmPresentation>();
    }
    static frmPresentation& Show() { return forms::Instance<frmPresentation>(); }
    static QWidget* Surface() { return Show().Viewer.UserControl.Widget(); }
    // The item on screen, 0 when the show has ended.
    static int32_t Shown() { return ShowOpen() ? Show().ActivePhoto : 0; }

    static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(Surface(), &press);
        if (ShowOpen()) {
            QKeyEvent release(QEvent::KeyRelease, key, mods);
            QApplication::sendEvent(Surface(), &release);
        }
    }
    static void Click(Qt::MouseButton button)
    {
        QWidget* w = Surface();
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        if (ShowOpen()) {
            QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(Surface(), &release);
        }
    }
    // Lets the show's timers run for a moment of real time.
    static void Ticks() { testsupport::RunFor(120); }
    // Lets the show's timers run until Done holds: on a busy machine a timer
    // fires late. False when it does not hold within 5 s.
    template <class Condition> static bool TicksUntil(Condition done)
    {
        Ticks();
        return testsupport::RunUntil(done, 5000);
    }
    // The colour in the middle of the display is the item's own.
    static bool ShowsColourOf(int i)
    {
        QzKoViewer& v = Show().Viewer;
        const QColor c(v.UserControl.Surface().pixel(v.ViewWidth() / 2, v.ViewHeight() / 2));
        const QColor want = ItemColour(i);
        return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
               std::abs(c.blue() - want.blue()) < 40;
    }

    std::optional<testsupport::EditorFace> main_;
    bool savedStatus_ = true;
    sys::VirtualClock clock_;
};

} // namespace albumshowtest
