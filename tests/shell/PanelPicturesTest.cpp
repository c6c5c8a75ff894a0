// The shelves panel as the user sees it: the hide button and the
// folder-object switch show the build's own pictures and change them when
// clicked; the shelf view never shows an unfilled picture.
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/sys/Clock.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PanelPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        shelltest::StartEditorQuietly();
        M().Move(0, 0, 1024, 768);
        M().Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }

    // A click of the left button at (x, y) of the control.
    static void Click(forms::Control& control, QPoint at)
    {
        QWidget* w = control.Widget();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }

    sys::VirtualClock clock_;
};

} // namespace

TEST_F(PanelPictures, HideButtonAndFolderObjectSwitchShowTheirPicturesAndChangeThem)
{
    for (const forms::Image* picture :
         {&M().Library().ReducePicture(), &M().Library().ExpandPicture(),
          &M().Library().SwitchOpenedPicture(), &M().Library().SwitchClosedPicture()})
        ASSERT_FALSE(picture->Picture().isNull());
    // View mode with the panel docked: the button shows the double arrow to the left.
    M().EditMode = false;
    M().Library().Settings().AutoHideShelves = false;
    M().ShowPage(0);
    ASSERT_TRUE(M().Library().HideButton().Visible());
    EXPECT_EQ(M().Library().HideButton().Picture(), M().Library().ReducePicture().Picture());
    EXPECT_EQ(M().Library().HideButton().Width(), M().Library().ReducePicture().Picture().width());
    // A click lets the panel hide itself; the button shows the double arrow to the right.
    Click(M().Library().HideButton(), QPoint(100, 8));
    EXPECT_TRUE(M().Library().Settings().AutoHideShelves);
    EXPECT_EQ(M().Library().HideButton().Picture(), M().Library().ExpandPicture().Picture());
    EXPECT_NE(M().Library().ExpandPicture().Picture(), M().Library().ReducePicture().Picture());

    // Edit mode: the folder-object switch, closed, and open after a click.
    M().Library().Settings().AutoHideShelves = false;
    M().EditMode = true;
    M().ShowPage(0);
    ASSERT_TRUE(M().Library().FolderObjectSwitch().Visible());
    EXPECT_EQ(M().Library().FolderObjectSwitch().Picture(), M().Library().SwitchClosedPicture().Picture());
    Click(M().Library().FolderObjectSwitch(), QPoint(60, 10));
    EXPECT_TRUE(M().Library().ChooserOpen());
    EXPECT_EQ(M().Library().FolderObjectSwitch().Picture(), M().Library().SwitchOpenedPicture().Picture());
    EXPECT_NE(M().Library().SwitchOpenedPicture().Picture(), M().Library().SwitchClosedPicture().Picture());
    EXPECT_FALSE(testsupport::SaveSnapshot(M().Grab(), QStringLiteral("shell_panel_pictures")).isEmpty());
}
