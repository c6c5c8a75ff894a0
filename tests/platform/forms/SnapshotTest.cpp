// A form with one of each control, drawn into a PNG for people to look at.
#include "support/Snapshot.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TreeView.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;
using gdi::RGB;

namespace {

// Fills a form with sample data so that one grab of its window shows the controls side by side.
// The constructor gives each control its place and content, and the test then shows the form, lets
// pending events run and turns the widget into an image. Little is checked by code: the image's
// size against the form's inner area, one pixel of the picture box, and that the snapshot was
// saved. Sizes and colours in the constructor therefore matter to the test only where it reads
// them back.
class frmAllControls : public Form {
public:
    frmAllControls()
    {
        SetCaption(QStringLiteral("Alle Steuerelemente"));
        Move(0, 0, 560, 410);
        lblTitle.Move(12, 10, 300, 20);
        lblTitle.SetFont(QStringLiteral("Tahoma"), 11, true);
        lblTitle.SetBackStyle(vbTransparent);
        txtName.Move(12, 36, 180, 22);
        txtName.SetText(QStringLiteral("Sommer 2026"));
        txtMemo.Move(12, 64, 180, 56);
        txtMemo.SetText(QStringLiteral("Zeile eins\r\nZeile zwei"));
        chkShowAgain.Move(12, 128, 180, 20);
        chkShowAgain.SetValue(vbChecked);
        chkGrey.Move(12, 150, 180, 20);
        chkGrey.SetValue(vbGrayed);
        optA.Move(12, 174, 90, 20);
        optB.Move(100, 174, 90, 20);
        optA.SetValue(true);
        cmbAnimation.Move(12, 200, 180, 24);
        cmbAnimation.AddItem(QStringLiteral("(Standard-Animationseffekt)"));
        cmbAnimation.AddItem(QStringLiteral("Überblenden"));
        cmbAnimation.SetListIndex(0);
        lstFiles.Move(12, 230, 180, 80);
        for (const char* name : {"urlaub.jpg", "garten.png", "hochzeit.jpg", "oma.bmp"})
            lstFiles.AddItem(QString::fromLatin1(name));
        lstFiles.SetListIndex(1);
        sldZoom.Move(12, 316, 180, 36);
        // With a maximum of 20, the selected range starts at 5 and runs 8 further to 13; the value
        // 7 lies inside it, so range and position appear together.
        sldZoom.SetMax(20);
        sldZoom.SetSelectRange(true);
        sldZoom.SetSelStart(5);
        sldZoom.SetSelLength(8);
        sldZoom.SetValue(7);
        prgLoad.Move(12, 358, 180, 16);
        prgLoad.SetValue(60);

        fraShelves.Move(206, 36, 160, 150);
        // Counted from the frame's corner, since the tree's parent is fraShelves: 8 + 144 = 152 of
        // 160 across and 20 + 120 = 140 of 150 down keep it inside.
        treBretter.Move(8, 20, 144, 120);
        // No relative node is given, so this becomes a top-level node; the returned pointer is
        // what hangs the next two below it.
        Node* root = treBretter.Add(nullptr, tvwLast, QStringLiteral("r"), QStringLiteral("Meine Alben"));
        treBretter.Add(root, tvwChild, QStringLiteral("a"), QStringLiteral("Familie"));
        treBretter.Add(root, tvwChild, QStringLiteral("b"), QStringLiteral("Reisen"));
        // Without this the two children, and with them the selected one, would stay hidden in the
        // snapshot.
        root->SetExpanded(true);
        treBretter.SetSelectedItem(treBretter.Item(QStringLiteral("a")));

        picPreview.Move(206, 196, 160, 110);
        picPreview.SetBorderStyle(1);
        // Set ahead of the drawing calls: they run before the form is shown, so their result has
        // to be kept in the surface until the grab.
        picPreview.SetAutoRedraw(true);
        picPreview.SetBackColor(RGB(255, 250, 235));
        // The outline's colour and its top edge at y = 10 are what the test looks up later. The
        // fill properties follow only after this call, so they are meant for the circle, which
        // spans x 18 to 62 and y 28 to 72 inside the box.
        picPreview.Line(10, 10, 150, 96, RGB(180, 120, 60), PictureBox::Box);
        picPreview.FillStyle = vbFSSolid;
        picPreview.FillColor = RGB(120, 170, 220);
        picPreview.Circle(40, 50, 22, RGB(40, 80, 140));
        picPreview.ForeColor = RGB(60, 40, 20);
        picPreview.SetFont(QStringLiteral("Arial"), 9);
        // Print starts at the current position; x = 72 leaves 10 pixels to the circle's right edge
        // at 62.
        picPreview.CurrentX = 72;
        picPreview.CurrentY = 40;
        picPreview.Print(QStringLiteral("Bildvorschau"));

        QImage picture(64, 48, QImage::Format_RGB32);
        {
            // The inner scope ends the painter, and with it the painting on the image, before the
            // picture is handed to the two controls.
            QPainter p(&picture);
            QLinearGradient g(0, 0, 64, 48);
            g.setColorAt(0, QColor(250, 210, 120));
            g.setColorAt(1, QColor(160, 90, 40));
            p.fillRect(picture.rect(), g);
        }
        imgCover.Move(380, 36, 64, 48);
        imgCover.SetPicture(picture);
        // The picture is 64 x 48, so here it has to widen by half, while imgCover has exactly its
        // size.
        imgStretch.Move(452, 36, 96, 48);
        imgStretch.SetStretch(true);
        imgStretch.SetPicture(picture);

        shpRect.Move(380, 96, 50, 36);
        shpRect.SetFillStyle(vbFSSolid);
        shpRect.SetFillColor(RGB(230, 200, 150));
        shpOval.Move(440, 96, 50, 36);
        shpOval.SetShape(vbShapeOval);
        shpOval.SetBorderColor(RGB(0, 90, 160));
        shpOval.SetBorderWidth(2);
        shpRound.Move(500, 96, 48, 36);
        shpRound.SetShape(vbShapeRoundedRectangle);
        shpRound.SetFillStyle(vbCross);
        shpRound.SetFillColor(RGB(120, 120, 120));
        linSplit.SetPoints(380, 144, 548, 144);
        linSplit.SetBorderColor(RGB(128, 128, 128));
        hsbScroll.Move(380, 156, 168, 17);
        // Ends at 531 + 17 = 548, the same right edge as the horizontal bar (380 + 168) and the
        // dividing line.
        vsbScroll.Move(531, 184, 17, 120);
        lblNote.Move(380, 184, 140, 60);
        lblNote.SetWordWrap(true);
        lblNote.SetBorderStyle(1);
        lblNote.SetCaption(QStringLiteral("Ein Hinweis, der in mehrere Zeilen umbrochen wird."));

        cmdOK.Move(380, 346, 80, 26);
        cmdOK.SetDefault(true);
        cmdCancel.Move(468, 346, 80, 26);
        cmdCancel.SetCancel(true);
    }

    // Members are built in the order declared and before the constructor's body, so a parent must
    // stand above its children: mnuFile before mnuFileSave, fraShelves before treBretter.
    // Destruction runs the other way, children first.
    Menu mnuFile{this, QStringLiteral("&Datei")};
    Menu mnuFileSave{&mnuFile, QStringLiteral("&Speichern\tStrg+S")};
    Menu mnuEdit{this, QStringLiteral("&Bearbeiten")};
    Menu mnuEditUndo{&mnuEdit, QStringLiteral("&Rückgängig\tStrg+Z")};
    Label lblTitle{this, QStringLiteral("Album-Eigenschaften")};
    TextBox txtName{this};
    TextBox txtMemo{this, true};
    CheckBox chkShowAgain{this, QStringLiteral("Beim Start anzeigen")};
    CheckBox chkGrey{this, QStringLiteral("Teilweise gewählt")};
    OptionButton optA{this, QStringLiteral("Eine Seite")};
    OptionButton optB{this, QStringLiteral("Zwei Seiten")};
    ComboBox cmbAnimation{this, vbComboDropdownList};
    ListBox lstFiles{this};
    Slider sldZoom{this};
    ProgressBar prgLoad{this};
    Frame fraShelves{this, QStringLiteral("Regale")};
    TreeView treBretter{&fraShelves};
    PictureBox picPreview{this};
    Image imgCover{this};
    Image imgStretch{this};
    Shape shpRect{this};
    Shape shpOval{this};
    Shape shpRound{this};
    Line linSplit{this};
    HScrollBar hsbScroll{this};
    VScrollBar vsbScroll{this};
    Label lblNote{this};
    CommandButton cmdOK{this, QStringLiteral("OK")};
    CommandButton cmdCancel{this, QStringLiteral("&Abbrechen")};
};

} // namespace

TEST(Snapshot, FormWithEveryControl)
{
    frmAllControls form;
    form.Show();
    // Lets the events queued by Show run, so that the grab meets a form already laid out.
    DoEvents();
    const QImage shot = form.Widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), form.ScaleWidth());
    EXPECT_GT(shot.height(), form.ScaleHeight()); // the menu bar above the inner area
    // The picture box shows its surface at its place (inside its border).
    const QPoint inPicture = form.picPreview.Widget()->mapTo(form.Widget(), QPoint(2 + 12, 2 + 10));
    // The point is (12, 10) on the surface, moved by 2 for the border, and so on the box's top
    // edge, which runs from x = 10 to 150. An offset wrong by a pixel in height would meet the
    // background instead.
    EXPECT_EQ(shot.pixelColor(inPicture), QColor(180, 120, 60));
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("forms-all-controls")).isEmpty());
}
