// The editor as the manual's pictures show it (tools/offscreen): the windows
// of a plain user of a fresh installation, never the build's temporary home
// or user, and the own buttons with their faces.
#include "OffscreenEditor.h"
#include "platform/sys/System.h"
#include "shell/frmSettings.h"
#include "support/Editor.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i)
        forms::DoEvents();
}

// Every text the window shows.
QStringList Texts(const QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window))
            texts << label->text();
    for (const QLineEdit* line : window->findChildren<QLineEdit*>())
        if (line->isVisibleTo(window))
            texts << line->text();
    for (const QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisibleTo(window))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
    return texts;
}

TEST(OffscreenEditor, TheSettingsDialogShowsAPlainUserAndButtonsWithFaces)
{
    const testsupport::EditorFace window = testsupport::Editor();
    window.Move(0, 0, 800, 560);
    window.Show();
    window.ShowPage(0);
    Settle();
    window.ShowSettings();
    Settle();
    ASSERT_TRUE(forms::IsLoaded<frmSettings>());
    frmSettings& settings = forms::Instance<frmSettings>();
    // The private home's folder (the temporary folder itself lies inside it now).
    const QString home = QStringLiteral("/korvi-offscreen-");
    const QString builder = sys::UserName();
    const QStringList shown = Texts(settings.Widget()) << settings.cmbWhere.Text();
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains(home)) << text.toStdString();
        if (builder != QLatin1String("anna")) {
            EXPECT_FALSE(text.contains(QStringLiteral("(") + builder + u')') ||
                         text.endsWith(QStringLiteral("für ") + builder))
                << text.toStdString();
        }
    }
    // The OK button's face: the skin's frame at its left edge, the face beside it.
    const QImage face = settings.Command1.Face().Widget()->grab().toImage();
    ASSERT_FALSE(face.isNull());
    EXPECT_NE(face.pixel(0, face.height() / 2), face.pixel(face.width() / 6, face.height() / 2))
        << "the OK button is drawn without its face";
    forms::Unload<frmSettings>();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const OffscreenEditor editor(argc, argv, QStringLiteral(KORVI_BIN_DIR), QString());
    if (!editor.Valid())
        return 1;
    const int result = RUN_ALL_TESTS();
    forms::DestroyAllForms();
    return result;
}
