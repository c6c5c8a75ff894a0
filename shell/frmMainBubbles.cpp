// Help bubbles of the main window: the bubble states, their marks per user
// and the bubbles of every state with their texts and anchors.
#include "shell/frmBubble.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

#include <QWidget>
#include <algorithm>
#include <initializer_list>

using modKorvi::HelpBubble;

namespace {

// Paragraphs of a bubble text are separated by an empty line.
QString Paragraphs(std::initializer_list<QString> paragraphs)
{
    QStringList list(paragraphs);
    return list.join(QStringLiteral("\r\n\r\n"));
}

// The word for the selected items in the texts of state 9.
QString KindWord(int32_t SelectionItemType)
{
    switch (SelectionItemType) {
    case -1:
        return QStringLiteral("Objekt");
    case 0:
        return QStringLiteral("Photo");
    case 1:
        return QStringLiteral("Video");
    default:
        return QString();
    }
}

} // namespace

void frmMain::ShowCurStateBubbles(bool Force)
{
    int32_t state = 0;
    int32_t extra = 0;
    switch (SelPage) {
    case 3:
        state = 1;
        break;
    case 0:
        state = EditMode ? 3 : 2;
        if (GetAlbumsCount() > 15)
            extra = 13;
        break;
    case 2:
        state = 4;
        break;
    case 1:
        if (CurrentRegisterPage == 0) {
            state = 5;
        } else {
            state = 6;
            if (SelectedCount > 0) {
                if (!Album_EditPhotoMode)
                    extra = 9;
                else if (Album_SelectionItemType != 0)
                    extra = 12;
                else if (picView && picView->SizeMode != 0)
                    extra = 8;
                else
                    extra = 7;
            }
        }
        break;
    default:
        break;
    }
    if (state > 0)
        ShowStateBubbles(state, Force, false);
    if (extra > 0)
        ShowStateBubbles(extra, Force, false);
}

void frmMain::ShowStateBubbles(int32_t State, bool Force, bool DoWait)
{
    if (InitFolderTreeBusy || ShowStateBubblesBusy || !modKorvi::TakeBubbleTurn(State, Force))
        return;
    ShowStateBubblesBusy = true;
    modKorvi::PauseBeforeBubbles(DoWait);
    const std::vector<HelpBubble> bubbles = StateBubbleList(State);
    // The window takes no input while its bubbles appear one after the other.
    SetEnabled(false);
    for (const HelpBubble& b : bubbles)
        ShowBubble(b.Align, b.X, b.Y, b.Title, b.Text, b.Arrow);
    ShowStateBubblesBusy = false;
    SetEnabled(true);
}

void frmMain::ShowBubble(int32_t Align, int32_t XPos, int32_t YPos, const QString& Title, const QString& Text,
                         int32_t ArrowPos)
{
    frmBubble::Create().Init(this, Align, XPos, YPos, Title, Text, ArrowPos);
}

QRect frmMain::ControlRect(const forms::Control& Control)
{
    QWidget* widget = Control.Widget();
    QWidget* client = ClientWidget();
    if (!widget || !client || !client->isAncestorOf(widget))
        return QRect();
    return QRect(widget->mapTo(client, QPoint(0, 0)), widget->size());
}

QRect frmMain::BarObjectRect(DesignBar& Bar, int32_t Item)
{
    if (Item < 1 || Item > Bar.ObjCount())
        return QRect();
    const auto src = Bar.ObjSrc(Item);
    const QRect face = ControlRect(Bar.hwnd());
    if (!src || face.isNull())
        return QRect();
    return QRect(face.left() + Bar.ObjLeft(Item), face.top() + Bar.ObjTop(Item), src->Width, src->Height);
}

QRect frmMain::DesignObjectRect(DesignBar& Bar, const QString& Name)
{
    const auto src = DesignObjects.Item(Name);
    if (!src)
        return QRect();
    for (int32_t i = 1; i <= Bar.ObjCount(); ++i)
        if (Bar.ObjSrc(i) == src)
            return BarObjectRect(Bar, i);
    return QRect();
}

std::vector<HelpBubble> frmMain::StateBubbleList(int32_t State)
{
    // The layout the anchors are read from, in pixels of the window.
    const int32_t W = ScaleWidth();
    const int32_t H = ScaleHeight();
    const forms::PictureBox& P0 = picPage[0];
    const forms::PictureBox& P1 = picPage[1];
    const forms::PictureBox& P3 = picPage[3];
    const forms::PictureBox& R0 = picRegisterPage[0];
    const forms::PictureBox& R1 = picRegisterPage[1];
    forms::PictureBox& titleBar = TitleBar.hwnd();
    forms::PictureBox& welcomeBar = WelcomeBar.hwnd();
    forms::PictureBox& editBar = EditBar.hwnd();
    forms::PictureBox& albEditBar = AlbEditBar.hwnd();
    forms::PictureBox& editLeft = dbEditLeft.hwnd();
    forms::PictureBox& editBottom = dbEditBottom.hwnd();
    const forms::PictureBox& funimation = btnFunimationSettings.Face();
    const QString K = KindWord(Album_SelectionItemType);

    std::vector<HelpBubble> list;
    auto add = [&](int32_t X, int32_t Y, int32_t Align, int32_t Arrow, const QString& Title, QString Text) {
        Text.replace(QStringLiteral("%K%"), K);
        list.push_back(HelpBubble{Align, X, Y, Title, Text, Arrow});
    };
    // A bubble that explains an object of a design bar points at that object
    // where it stands: a bubble below it (Align 1) at the middle of its lower
    // part, left of it (2) at its left part, above it (3) at its upper part,
    // right of it (4) at its right part, Inset pixels inside that edge. An
    // object the bar does not show leaves the bubble at Fallback.
    auto addOn = [&](DesignBar& Bar, const char* Name, int32_t Inset, QPoint Fallback, int32_t Align,
                     int32_t Arrow, const QString& Title, const QString& Text) {
        const QRect r = DesignObjectRect(Bar, QString::fromLatin1(Name));
        QPoint at = Fallback;
        if (!r.isEmpty()) {
            const int32_t cx = r.left() + r.width() / 2;
            const int32_t cy = r.top() + r.height() / 2;
            switch (Align) {
            case 1:
                at = QPoint(cx, r.top() + r.height() - Inset);
                break;
            case 2:
                at = QPoint(r.left() + Inset, cy);
                break;
            case 3:
                at = QPoint(cx, r.top() + Inset);
                break;
            default:
                at = QPoint(r.left() + r.width() - Inset, cy);
                break;
            }
        }
        add(at.x(), at.y(), Align, Arrow, Title, Text);
    };

    // The decoration objects below the shelf list: the open chooser, or the
    // switch that opens it.
    auto addFolderObjectList = [&] {
        add(100, H - 100, 4, 0, QStringLiteral("Schmuckobjektauswahl"),
            Paragraphs({QStringLiteral("Hier können Sie ein Schmuckobjekt auswählen, dass Sie zur Verzierung "
                                       "ins Regal stellen möchten."),
                        QStringLiteral("Bei einigen Objekten wird anschließend ein Dialogfeld angezeigt, in "
                                       "dem Sie eine Photodatei auswählen können, die auf dem Schmuckobjekt "
                                       "angezeigt werden soll. Um die Photodatei später zu ändern, klicken "
                                       "Sie einfach erneut auf das Schmuckobjekt in dieser Liste.")}));
    };
    auto addFolderObjectSwitch = [&] {
        add(40, H - 12, 3, 0, QString(),
            QStringLiteral("Klicken Sie hier, um eine Liste von Schmuckobjekten anzuzeigen, die Sie ins "
                           "Regal stellen können."));
    };

    // The buttons of the edit bars that several states explain; Dx is the
    // anchor's distance from the bar's left edge, Kind the word for the item.
    auto addTurn = [&](int32_t Dx) {
        addOn(dbEditLeft, "EditTurn", 16, QPoint(P1.Left() + editLeft.Left() + Dx, P1.Top() + R1.Top() + 166),
              2, 0, QString(),
              QStringLiteral("Klicken Sie hier, um das ausgewählte Photo in 90°-Schritten zu drehen."));
    };
    auto addCut = [&](int32_t Dx) {
        addOn(dbEditLeft, "CutMode", 16, QPoint(P1.Left() + editLeft.Left() + Dx, P1.Top() + R1.Top() + 246),
              2, 0, QString(),
              QStringLiteral("Klicken Sie hier, um das ausgewählte Photo zuzuschneiden. Sie können zudem "
                             "kleinere Korrekturen an der Drehung des Photos vornehmen (bis maximal 45°)."));
    };
    // The preview button: on the left bar of the edit view, on the bottom bar
    // of the properties view.
    auto addPreview = [&](int32_t Dx, const QString& Title, const QString& Kind) {
        const bool editView = Album_EditPhotoMode;
        addOn(editView ? dbEditLeft : dbEditBottom, editView ? "EditPreview2" : "EditPhotoPreview", 16,
              QPoint(P1.Left() + editBottom.Left() + Dx,
                     P1.Top() + R1.Top() + editBottom.Top() + editBottom.Height() - 53),
              2, 0, Title,
              QStringLiteral("Klicken Sie hier, um eine Vorschau der Präsentation vom gewählten ") + Kind +
                  QStringLiteral(" an zu betrachten. Um die Präsentation von Anfang an zu betrachten, "
                                 "wechseln Sie einfach in den Betrachtungsmodus und klicken Sie auf das "
                                 "Deckblatt."));
    };
    auto addProperties = [&](const QString& Kind) {
        addOn(dbEditBottom, "TabProperties", 12,
              QPoint(P1.Left() + editBottom.Left() + 110,
                     P1.Top() + R1.Top() + editBottom.Top() + editBottom.Height() - 15),
              4, 0, QString(),
              QStringLiteral("Klicken Sie hier, um Eigenschaften für das gewählte ") + Kind +
                  QStringLiteral(" festzulegen."));
    };
    // The title bar's mode buttons and its button back to the library.
    auto addViewModeLeft = [&](int32_t X, const QString& Text) {
        addOn(TitleBar, "TBView", 6, QPoint(X, 13), 2, 0, QStringLiteral("Betrachtungsmodus"), Text);
    };
    auto addBackToLibrary = [&](const QString& Text) {
        addOn(TitleBar, "TBLibrary", 8, QPoint(W - 50, 22), 1, 0, QString(), Text);
    };
    // The add button of the album edit bar.
    auto addAddButton = [&] {
        addOn(AlbEditBar, "EditAddPhotos", 6, QPoint(P1.Left() + 500, P1.Top() + albEditBar.Height() - 20), 1,
              0, QStringLiteral("Photos hinzufügen"),
              QStringLiteral("Klicken Sie hier, um dem Album neue Photos/Videos hinzuzufügen."));
    };

    switch (State) {
    case 1: // welcome page
        addOn(TitleBar, "TBBubble", 3, QPoint(W - 144, titleBar.Height() - 3), 1, 0,
              QStringLiteral("Hilfreiche Sprechblasen"),
              Paragraphs({QStringLiteral("Immer wenn Sie einen bestimmten Bereich von Tesmo Korvi zum "
                                         "allerersten Mal betreten, werden hilfreiche Sprechblasen wie diese "
                                         "hier mit Tipps und Hilfestellungen angezeigt."),
                          QStringLiteral("Klicken Sie irgendwo, um die Sprechblasen auszublenden. Sie können "
                                         "jederzeit auf diesen Button klicken, um sie wieder anzuzeigen.")}));
        // The arrow touches the top edge of the bar's introduction button.
        addOn(
            WelcomeBar, "WBIntro", 4,
            QPoint(P3.Left() + welcomeBar.Left() + 516, P3.Top() + welcomeBar.Top() + 24), 3, 2,
            QStringLiteral("Starten Sie jetzt die Einführung!"),
            QStringLiteral(
                "Um sich mit den Funktionen von Tesmo Korvi vertraut zu machen, empfehlen wir Ihnen, jetzt "
                "diese kurze Einführung zu starten, die Sie in das Programm und seine Bedienung einführt."));
        break;
    case 2: // library page in view mode
        add(W / 2 - 40, 200, 4, 0, QStringLiteral("Albenregal"),
            QStringLiteral(
                "Hier sehen Sie alle Alben, die im aktuell gewählten Regal stehen. Klicken Sie mit der Maus "
                "auf ein Album, um es aus dem Regal zu nehmen und zu betrachten bzw. vorzuführen"));
        if (AutoHideShelves) {
            add(0, 200, 4, 0, QStringLiteral("Regalliste ausgeblendet"),
                Paragraphs(
                    {QStringLiteral("Die Regalliste wurde ausgeblendet."),
                     QStringLiteral("Um ein anderes Regal auszuwählen, bewegen Sie einfach die Maus an den "
                                    "linken Bildschirmrand, um sie vorübergehend wieder einzublenden."),
                     QStringLiteral(
                         "Um zu verhindern, dass die Regalliste danach wieder automatisch ausgeblendet wird, "
                         "können Sie auf den Doppelpfeil (») unterhalb der Regalliste klicken.")}));
        } else {
            add(100, 400, 4, 0, QStringLiteral("Regalliste"),
                Paragraphs(
                    {QStringLiteral(
                         "In dieser Liste sehen Sie alle Regale. Klicken Sie auf ein Regal, um es "
                         "auszuwählen. Dann werden rechts die im Regal enthaltenen Alben angezeigt."),
                     QStringLiteral(
                         "Regale, die Unterregale enthalten, sind durch ein Pluszeichen (+) gekennzeichnet. "
                         "Klicken Sie auf dieses Pluszeichen, um die Unterregale anzuzeigen.")}));
            add(40, H - 5, 3, 0, QString(),
                QStringLiteral("Klicken Sie hier, um die Regalliste auszublenden und mehr Platz auf dem "
                               "Bildschirm zu schaffen."));
        }
        addOn(
            TitleBar, "TBEdit", 8, QPoint(W - 200, 22), 1, 0, QStringLiteral("Bearbeitungsmodus"),
            QStringLiteral("Klicken Sie hier, um in den Bearbeitungsmodus zu wechseln, wo Sie neue Alben "
                           "erstellen, Alben löschen und umbenennen, die Regale verwalten und die Alben mit "
                           "einem Klick zum Bearbeiten öffnen können."));
        break;
    case 3: // library page in edit mode
        add(W / 2 - 40, picRegal.Top() + 200, 4, 0, QStringLiteral("Albenregal"),
            Paragraphs({QStringLiteral(
                            "Hier sehen Sie alle Alben, die im aktuell gewählten Regal stehen. Klicken Sie "
                            "mit der Maus auf ein Album, um es aus dem Regal zu nehmen und zu öffnen."),
                        QStringLiteral(
                            "Klicken Sie auf das Album mit der Beschriftung \"Neues Album erstellen\", um "
                            "ein neues Album zu erstellen, das in dieses Regal gestellt werden soll.")}));
        add(50, P0.Top() + picRegal.Top() + 100, 4, 0, QStringLiteral("Regalliste"),
            Paragraphs(
                {QStringLiteral("In dieser Liste sehen Sie alle Regale. Klicken Sie auf ein Regal, um es "
                                "auszuwählen. Dann werden rechts die im Regal enthaltenen Alben angezeigt."),
                 QStringLiteral(
                     "Regale, die Unterregale enthalten, sind durch ein Pluszeichen (+) gekennzeichnet. "
                     "Klicken Sie auf dieses Pluszeichen, um die Unterregale anzuzeigen.")}));
        if (FolderObjectListOpen)
            addFolderObjectList();
        else
            addFolderObjectSwitch();
        addOn(EditBar, "EBEditRegs", 15, QPoint(W - 50, P0.Top() + editBar.Height() - 15), 1, 0, QString(),
              QStringLiteral("Klicken Sie hier, um die Regale zu verwalten und neue Regale zu erstellen."));
        addOn(TitleBar, "TBView", 8, QPoint(W - 315, 22), 1, 0, QStringLiteral("Betrachtungsmodus"),
              QStringLiteral("Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo Sie Alben mit "
                             "einem Klick aus dem Regal nehmen und betrachten/vorführen können."));
        break;
    case 4: // album page in view mode
        add(W / 2, H / 2, 4, 0, QStringLiteral("Deckblatt"),
            QStringLiteral(
                "Hier sehen Sie das Deckblatt des Albums. Klicken Sie mit der linken Maustaste auf dieses "
                "Deckblatt, um mit der Betrachtung/Vorführung des Albums zu beginnen."));
        add(W - 100, 100, 1, 0, QString(),
            QStringLiteral("Bewegen Sie die Maus in die rechte obere Ecke und klicken Sie auf ein Symbol, um "
                           "zwischen Album-Show und Seitenansicht zu wechseln."));
        addOn(TitleBar, "TBEdit", 6, QPoint(W - 246, 13), 2, 0, QStringLiteral("Bearbeitungsmodus"),
              QStringLiteral("Klicken Sie hier, um in den Bearbeitungsmodus zu wechseln, wo Sie das Album "
                             "bearbeiten können. Hier können Sie neue Photos hinzufügen, Photos bearbeiten, "
                             "ihre Eigenschaften verändern und das Deckblatt anpassen."));
        addBackToLibrary(QStringLiteral("Klicken Sie hier, um zur Bibliothek zurückzukehren."));
        break;
    case 5: // album edit page, cover
        add(P1.Left() + picCoverPreview.Left() + picCoverPreview.ScaleWidth() / 2,
            P1.Top() + R0.Top() + picCoverPreview.ScaleHeight() / 2, 4, 0, QStringLiteral("Deckblatt"),
            Paragraphs({QStringLiteral("Dies ist das Deckblatt des Albums. Klicken Sie auf den Titel oder "
                                       "den Untertitel, um ihn zu bearbeiten."),
                        QStringLiteral("Das Deckblatt ist das erste, was angezeigt wird, wenn Sie ein Album "
                                       "im Betrachtungsmodus öffnen (oder in den Betrachtungsmodus wechseln, "
                                       "während das Album geöffnet ist).")}));
        addOn(AlbEditBar, "EditPhotos", 6, QPoint(P1.Left() + 160, P1.Top() + albEditBar.Height() - 6), 1, 0,
              QString(),
              QStringLiteral("Klicken Sie hier, um die im Album enthaltenen Photos zu bearbeiten und zu "
                             "verwalten sowie um ihre Eigenschaften zu verändern."));
        addAddButton();
        add(P1.Left() + 100, P1.Top() + R0.Top() + lstDesign.Top() + 180, 4, 0,
            QStringLiteral("Deckblattdesign auswählen"),
            QStringLiteral("Hier können Sie die Gestaltung des Deckblatts anpassen. Klicken Sie auf ein "
                           "Design, um es auszuwählen."));
        addViewModeLeft(W - 336,
                        QStringLiteral("Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo "
                                       "Sie das Album (in Form der sog. Album-Show oder einer "
                                       "Seitenansicht) betrachten und vorführen können."));
        addBackToLibrary(
            QStringLiteral("Klicken Sie hier, um zur Bibliothek zurückzukehren. Wenn Sie Änderungen am Album "
                           "durchgeführt haben, werden Sie gefragt, ob Sie diese speichern möchten."));
        break;
    case 6: // album edit page, photos
        add(P1.Left() + picPhotoList.Left() + 150,
            P1.Top() + R1.Top() + picPhotoList.Top() + picPhotoList.ScaleHeight() / 3, 1, 0,
            QStringLiteral("Photoliste"),
            Paragraphs(
                {QStringLiteral("In dieser Liste sehen Sie alle im Album enthaltenen Photos und Videos. "
                                "Klicken Sie auf ein Photo/Video in dieser Liste, um es auszuwählen."),
                 QStringLiteral("Es werden dann rechts die Eigenschaften des gewählten Objekts angezeigt und "
                                "Sie können das gewählte Photo/Video bearbeiten."),
                 QStringLiteral(
                     "Sie können auch mehrere Objekte auswählen. Halten Sie dazu die Strg-Taste auf Ihrer "
                     "Tastatur gedrückt, während Sie auf die gewünschten Objekte klicken.")}));
        if (SelectedCount == 0)
            add(P1.Left() + txtPhotoTitle.Left() + txtPhotoTitle.Width() / 2,
                P1.Top() + R1.Top() + txtPhotoTitle.Top() + 100, 1, 0, QString(),
                Paragraphs(
                    {QStringLiteral(
                         "Wenn Sie links in der Liste eines oder mehrere Photos ausgewählt haben, können Sie "
                         "hier Eigenschaften des/der Photos festlegen und das Photo/die Photos bearbeiten."),
                     QStringLiteral("Sie erhalten dann weitere Informationen.")}));
        addAddButton();
        addOn(AlbEditBar, "EditDeck", 6, QPoint(P1.Left() + 60, P1.Top() + albEditBar.Height() - 6), 1, 0,
              QString(), QStringLiteral("Klicken Sie hier, um das Deckblatt des Albums zu verändern."));
        addViewModeLeft(W - 336,
                        QStringLiteral("Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo "
                                       "Sie das Album betrachten und vorführen können."));
        addBackToLibrary(
            QStringLiteral("Klicken Sie hier, um zur Bibliothek zurückzukehren. Wenn Sie Änderungen am Album "
                           "durchgeführt haben, werden Sie gefragt, ob Sie diese speichern möchten."));
        break;
    case 7: // edit view, photos selected
        if (PicViewCtl)
            add(P1.Left() + PicViewCtl->Left() + PicViewCtl->Width() / 2,
                P1.Top() + R1.Top() + PicViewCtl->Top() + PicViewCtl->Height() / 2 - 50, 1, 0, QString(),
                Paragraphs(
                    {QStringLiteral(
                         "Hier sehen Sie das gewählte Photo. Klicken Sie mit der linken Maustaste, um "
                         "hineinzuzoomen, und mit der rechten Maustaste, um wieder herauszuzoomen."),
                     QStringLiteral("Wird eine gestrichelte Linie angezeigt, so gibt diese den Ausschnitt "
                                    "an, der in der Präsentation (Album-Show/Seitenansicht) angezeigt werden "
                                    "soll. Diesen können Sie mit dem Button \"Zuschneiden\" anpassen.")}));
        addOn(dbEditLeft, "Zoom1to1", 8, QPoint(P1.Left() + editLeft.Left() + 30, P1.Top() + R1.Top() + 23),
              4, 2, QString(),
              QStringLiteral("Klicken Sie hier, um das Photo in seiner tatsächlichen Größe anzuzeigen."));
        addOn(dbEditLeft, "ZoomWindSize", 8,
              QPoint(P1.Left() + editLeft.Left() + 30, P1.Top() + R1.Top() + 62), 4, 1, QString(),
              QStringLiteral("Klicken Sie hier, um dafür zu sorgen, dass das ganze Photo sichtbar ist."));
        addTurn(18);
        addCut(18);
        addPreview(18, QStringLiteral("Vorschau der Präsentation"), QStringLiteral("Photo"));
        addProperties(QStringLiteral("Photo"));
        break;
    case 8: // cut mode
        if (PicViewCtl)
            add(P1.Left() + PicViewCtl->Left() + PicViewCtl->Width() / 2,
                P1.Top() + R1.Top() + PicViewCtl->Top() + PicViewCtl->Height() / 2 - 50, 1, 0,
                QStringLiteral("Zuschneiden"),
                QStringLiteral(
                    "Hier können Sie den Ausschnitt des Photos festlegen, der in der Präsenation "
                    "(Album-Show/Seitenansicht) angezeigt werden soll. Ziehen Sie den grünen Zuschnittrahmen "
                    "(bzw. die roten Pfeile) mit der Maus, um den Zuschnitt anzupassen. Ziehen Sie die "
                    "blauen Drehpfeile, um den Rahmen zu drehen und so kleinere Korrekturen an der Drehung "
                    "des Photos (maximal um 45°) vorzunehmen."));
        addTurn(18);
        addOn(dbEditLeft, "CutMode2", 16, QPoint(P1.Left() + editLeft.Left() + 18, P1.Top() + R1.Top() + 246),
              2, 0, QString(),
              QStringLiteral("Klicken Sie hier, um den Zuschneidemodus wieder zu verlassen."));
        addPreview(18, QStringLiteral("Vorschau der Präsentation"), QStringLiteral("Photo"));
        addProperties(QStringLiteral("Photo"));
        break;
    case 9: // properties view, something selected
        add(P1.Left() + txtPhotoTitle.Left() + txtPhotoTitle.Width() / 2,
            P1.Top() + R1.Top() + txtPhotoTitle.Top() + 8, 1, 0, QString(),
            QStringLiteral("Hier können Sie eine Beschriftung für das ausgewählte %K% eingeben. Die "
                           "Beschriftung wird während der Präsentation zusammen mit dem %K% angezeigt."));
        if (Album_SelectionItemType == 0) {
            addTurn(20);
            addCut(20);
        }
        add(P1.Left() + chkShowInShow.Left() + 100, P1.Top() + R1.Top() + chkShowInShow.Top() + 8, 4, 0,
            QString(),
            QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird das %K% in der Präsentation angezeigt. "
                           "Wenn hier kein Häkchen gesetzt ist, wird es übersprungen."));
        addPreview(20, QStringLiteral("Vorschau der Präsentation"), K);
        addOn(dbEditBottom, "TabEdit", 8,
              QPoint(P1.Left() + editBottom.Left() + 190,
                     P1.Top() + R1.Top() + editBottom.Top() + editBottom.Height() - 25),
              3, 0, QString(),
              QStringLiteral("Klicken Sie hier, um das gewählte %K% zu betrachten und weitere "
                             "Bearbeitungsschritte durchzuführen."));
        break;
    case 10: // the shelf list has just been hidden
        add(0, 200, 4, 0, QStringLiteral("Regalliste ausgeblendet"),
            Paragraphs({QStringLiteral("Sie haben die Regalliste ausgeblendet."),
                        QStringLiteral(
                            "Wenn Sie jetzt ein anderes Regal auswählen möchten, bewegen Sie einfach die "
                            "Maus an den linken Bildschirmrand, um sie vorübergehend wieder einzublenden."),
                        QStringLiteral(
                            "Um zu verhindern, dass die Regalliste danach wieder automatisch ausgeblendet "
                            "wird, können Sie auf den Doppelpfeil (») unterhalb der Regalliste klicken.")}));
        break;
    case 11: // the decoration object list has just been opened
        addFolderObjectList();
        break;
    case 12: // edit view, videos or mixed items selected
        if (VidView && PicViewCtl) {
            const int32_t VL = VidView->ControlsLeft();
            const int32_t VT = VidView->ControlsTop();
            const int32_t x = P1.Left() + PicViewCtl->Left() + VL;
            const int32_t y = P1.Top() + R1.Top() + PicViewCtl->Top() + VT;
            // The arrow stands above the time line, near its start.
            const QRect line = ControlRect(VidView->Slide);
            const QPoint lineAt = line.isEmpty()
                                      ? QPoint(x + 53, y - 30)
                                      : QPoint(line.left() + std::min(53, line.width() / 2), line.top() + 4);
            add(lineAt.x(), lineAt.y(), 3, 2, QString(),
                Paragraphs(
                    {QStringLiteral(
                         "Die Zeitleiste stellt die Länge des gesamten Videos dar. Der Markierungspfeil "
                         "zeigt die aktuelle Abspielposition und kann auch mit der Maus verschoben werden."),
                     QStringLiteral("Der blau markierte Bereich ist der Ausschnitt, der während der "
                                    "Präsenation (Album-Show oder Seitenansicht) angezeigt wird. Verwenden "
                                    "Sie die Buttons, um diesen Ausschnitt anzupassen")}));
            // The play button shows its stop look while the video plays.
            const bool playLook = !DesignObjectRect(VidView->db, QStringLiteral("VideoPlay")).isEmpty();
            addOn(
                VidView->db, playLook ? "VideoPlay" : "VideoStop", 6, QPoint(x + 23, y + 40), 1, 0, QString(),
                QStringLiteral("Klicken Sie hier, um das Video von der ausgewählten Position an abzuspielen "
                               "oder, wenn es bereits läuft, anzuhalten."));
            addOn(VidView->db, "VideoSetStart", 6, QPoint(x + 153, y + 16), 3, 1, QString(),
                  QStringLiteral("Klicken Sie hier, um den Anfang des Ausschnitts an die aktuelle "
                                 "Abspielposition zu setzen."));
            addOn(VidView->db, "VideoSetEnd", 6, QPoint(x + 252, y + 34), 1, 0, QString(),
                  QStringLiteral("Klicken Sie hier, um das Ende des Ausschnitts an die aktuelle "
                                 "Abspielposition zu setzen."));
        }
        addPreview(18, QStringLiteral("Vorschau der Präsenation"), QStringLiteral("Video"));
        addProperties(QStringLiteral("Video"));
        break;
    case 13: // more than 15 albums on the shelf
        add(W - 300, H / 2, 4, 0, QStringLiteral("Soooo viele Alben!"),
            Paragraphs(
                {QStringLiteral("In diesem Regal stehen ziemlich viele Alben. Ziehen Sie doch einmal in "
                                "Erwägung, einige davon in Unterregale auszulagern."),
                 QStringLiteral("Das geht ganz einfach: Um Unterregale zu erstellen, klicken Sie im "
                                "Bearbeitungsmodus auf \"Regale verwalten\". Dann erhalten Sie weitere "
                                "Informationen. Sie können auch in der Hilfe in der Rubrik \"Schritt für "
                                "Schritt > Meine Regale verwalten\" nachschlagen."),
                 QStringLiteral(
                     "Wenn Sie ein Unterregal erstellt haben, können Sie Alben aus dem aktuellen Regal in "
                     "dieses Unterregal verschieben. Ziehen Sie die Alben dazu im Bearbeitungsmodus einfach "
                     "mit der Maus auf das entsprechende Regal in der Regalliste - fertig!")}));
        break;
    case 15: { // 6 to 15 albums and no decoration object
        QString how;
        if (!EditMode)
            how =
                QStringLiteral("Wechseln Sie einfach in den Bearbeitungsmodus und klicken Sie dann links auf "
                               "\"Schmuckobjekte\", um eine Liste mit Schmuckobjekten anzuzeigen. Klicken "
                               "Sie anschließend auf das Objekt, das Sie ins Regal stellen möchten.");
        else if (FolderObjectListOpen)
            how = QStringLiteral("Klicken Sie einfach links in der Liste \"Schmuckobjekte\" auf das "
                                 "Schmuckobjekt, das Sie ins Regal stellen möchten.");
        else
            how = QStringLiteral(
                "Klicken Sie einfach links auf \"Schmuckobjekte\", um eine Liste mit Schmuckobjekten "
                "anzuzeigen und klicken Sie anschließend auf das Objekt, das Sie ins Regal stellen möchten.");
        add(W - 300, H / 2, 4, 0, QStringLiteral("Ein schönes Regal!"),
            Paragraphs(
                {QStringLiteral("Um es noch weiter zu verschönern, können Sie ein Schmuckobjekt ins Regal "
                                "stellen, zum Beispiel einen Bilderrahmen mit einem Photo darin."),
                 how}));
        if (EditMode) {
            if (FolderObjectListOpen)
                addFolderObjectList();
            else
                addFolderObjectSwitch();
        }
        break;
    }
    case 17: // animated-effect settings without an animated effect
        add(funimation.Left() + 5, P1.Top() + R1.Top() + funimation.Top() + 10, 2, 0, QString(),
            QStringLiteral("Um Einstellungen für die Daueranimation vorzunehmen, müssen Sie zunächst eine "
                           "Daueranimation für das Photo einstellen."));
        break;
    default: // 14 and 16 belong to other windows
        break;
    }
    return list;
}
