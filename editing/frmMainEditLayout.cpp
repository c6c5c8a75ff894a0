// Layout of the album edit page's register pages: the cover page (design
// list, font buttons, tip, cover preview) and the photos page (photo list
// column, edit bars, current item's small picture, current-photo view and the
// property panel). Every step reads the values of earlier steps back from the
// controls; a value a control rejects leaves that property as it was.

#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "platform/forms/Constants.h"
#include "shell/LayoutSteps.h"
#include "shell/frmMain.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

constexpr gdi::COLORREF White = 0xFFFFFF;
constexpr gdi::COLORREF FrameGrey = 0x999999;
constexpr int ListCellWidth = 130; // width of one photo-list cell
constexpr int EditBottomHeight = 113;
constexpr int EditLeftWidth = 49;
constexpr int ListBarWidth = 54;
constexpr int ListBarHeight = 26;

const QString PageFont = QStringLiteral("MS Sans Serif");
constexpr float PageFontSize = 9.75f;

namespace L = LayoutSteps;

} // namespace

// ---------------------------------------------------------------- controls and design geometry

void frmMain::InitRegisterPages()
{
    // The two register pages: 0 the cover page, 1 the photos page.
    picRegisterPage[0].Move(8, 24, 521, 353);
    picRegisterPage[1].Move(16, 80, 633, 425);
    for (int i = 0; i < 2; ++i) {
        forms::PictureBox& page = picRegisterPage[size_t(i)];
        page.SetAutoRedraw(true);
        page.SetBackColor(White);
        page.SetVisible(i == CurrentRegisterPage);
        page.Resize = [this, i] { picRegisterPage_Resize(i); };
    }

    // Cover page.
    lstDesign.SetContainer(&picRegisterPage[0]);
    lblCoverDesign.Move(8, 8, 77, 17);
    lstDesign.Move(8, 26, 193, 130);
    btnCoverTitleFont.Move(8, 160, 81, 25);
    btnCoverSubtitleFont.Move(96, 160, 105, 25);
    AlbumTip.SetCaption(
        QStringLiteral("Um die Album-Show zu starten, während Sie sich im Bearbeitungsmodus befinden, "
                       "klicken Sie bitte auf \"Album-Show starten\" oder wechseln Sie in den "
                       "Betrachtungsmodus."));
    AlbumTip.SetWordWrap(true);
    AlbumTip.Move(8, 256, 230, 96);
    picCoverPreview.SetBorderStyle(1);
    picCoverPreview.Move(248, 104, 273, 249);
    // The cover labels lie on the preview.
    lblCoverTitle.SetContainer(&picCoverPreview);
    lblCoverComment.SetContainer(&picCoverPreview);

    // Photos page: the photo list column and the edit bars.
    forms::PictureBox& photos = picRegisterPage[1];
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             &dbList.hwnd(), &picActivePhoto, &imgMulti, &dbEditLeft.hwnd(), &dbEditBottom.hwnd(),
             &cmbAnimation, &cmbFunimation, &cmbVideoSize, &cmbTitleFmt})
        control->SetContainer(&photos);
    PhotoList().Label6.Move(12, 12, 273, 17);
    dbList.hwnd().Move(208, 8, 65, 17);
    PhotoList().shpPhotoList.SetShape(forms::vbShapeRectangle);
    PhotoList().shpPhotoList.SetBorderColor(FrameGrey);
    PhotoList().shpPhotoList.Move(12, 30, 273, 369);
    PhotoList().picPhotoList.SetBackColor(White);
    PhotoList().picPhotoList.Move(13, 32, 233, 357);
    PhotoList().PhotosScroll.Move(264, 40, 17, 65);
    PhotoList().PhotosScroll.Face().SetVisible(false);
    imgMulti.SetVisible(false);
    PhotoList().PhotosScroll.Face().ZOrder(0);
    picActivePhoto.Move(536, 40, 73, 41);
    PhotoList().imgPrvBrd.Move(533, 37, 79, 47);
    dbEditLeft.hwnd().Move(280, 0, 57, 313);
    dbEditBottom.hwnd().Move(600, 224, 329, 89);

    // Photos page: the property panel.
    lblProps.Move(400, 16, 233, 17);
    Label7.Move(401, 43, 81, 17);
    txtPhotoTitle.Move(401, 64, 201, 18);
    Label8.Move(397, 93, 96, 17);
    txtPhotoFile.Move(397, 113, 201, 18);
    btnPhotoFile.Move(606, 107, 26, 26);
    Label9.Move(400, 143, 120, 17);
    txtPhotoComment.Move(401, 163, 201, 18);
    chkShowInShow.Move(392, 200, 225, 17);
    chkAutoShowNext.Move(392, 232, 105, 17);
    txtShowNextAt.Move(400, 257, 64, 18);
    lblShowNext.Move(496, 232, 61, 16);
    Label1.Move(392, 280, 129, 17);
    cmbAnimation.Move(392, 304, 225, 24);
    Label3.Move(392, 384, 129, 17);
    cmbFunimation.Move(392, 400, 225, 24);
    btnFunimationSettings.Move(544, 400, 89, 26);
    cmbVideoSize.Move(328, 392, 225, 24);
    // The video size takes the animated effect's place only for videos.
    cmbVideoSize.SetVisible(false);
    txtPhotoFile.SetText(QStringLiteral("(Kein Photo/Video ausgewählt)"));
    Label2.Move(392, 336, 129, 17);
    cmbTitleFmt.Move(392, 360, 225, 24);
    btnCptFont.Move(544, 368, 89, 26);

    // Look: the page font; labels and boxes on the white page; the text
    // boxes framed by their shapes.
    for (forms::Label* label : {&lblCoverDesign, &AlbumTip, &PhotoList().Label6, &lblProps, &Label7, &Label8,
                                &Label9, &lblShowNext, &Label1, &Label3, &Label2}) {
        label->SetFont(PageFont, PageFontSize, label == &lblProps);
        label->SetBackStyle(forms::vbTransparent);
    }
    for (forms::CheckBox* check : {&chkShowInShow, &chkAutoShowNext}) {
        check->SetFont(PageFont, PageFontSize);
        check->SetBackColor(White);
    }
    for (forms::TextBox* text : {&txtPhotoTitle, &txtPhotoFile, &txtPhotoComment, &txtShowNextAt}) {
        text->SetFont(PageFont, PageFontSize);
        text->SetBorderStyle(0);
    }
    for (forms::ListControl* list : std::initializer_list<forms::ListControl*>{
             &lstDesign, &cmbAnimation, &cmbFunimation, &cmbVideoSize, &cmbTitleFmt})
        list->SetFont(PageFont, PageFontSize);
    for (forms::Shape* frame : {&shpPhotoTitle, &shpPhotoFile, &shpPhotoComment, &shpShowNextAt}) {
        frame->SetShape(forms::vbShapeRectangle);
        frame->SetBorderColor(FrameGrey);
    }
}

// ---------------------------------------------------------------- the layout handler

void frmMain::picRegisterPage_Resize(int32_t Index)
{
    if (Index == 0)
        LayoutCoverPage();
    else
        LayoutPhotosPage();
}

void frmMain::LayoutCoverPage()
{
    forms::PictureBox& page = picRegisterPage[0];
    const int SW = page.ScaleWidth();
    const int SH = page.ScaleHeight();

    // The preview overhangs the page by one pixel at the top, right and
    // bottom; its left edge lines up with the library's shelves panel.
    L::Left(picCoverPreview, Library().ShelvesPanel().Width() - 1);
    L::Top(picCoverPreview, -1);
    L::Height(picCoverPreview, SH + 2);
    L::Width(picCoverPreview, SW - picCoverPreview.Left() + 1);
    // The left column: design list, font buttons, tip.
    L::Width(AlbumTip, picCoverPreview.Left() - 2 * AlbumTip.Left());
    L::Top(AlbumTip, SH - 10 - AlbumTip.Height());
    L::Width(lstDesign, picCoverPreview.Left() - 2 * lstDesign.Left());
    L::Height(lstDesign,
              SH - lstDesign.Top() - 10 - AlbumTip.Height() - btnCoverTitleFont.Face().Height() - 20);
    L::Top(btnCoverTitleFont.Face(), lstDesign.Top() + lstDesign.Height() + 10);
    L::Top(btnCoverSubtitleFont.Face(), btnCoverTitleFont.Face().Top());
}

void frmMain::LayoutPhotosPage()
{
    forms::PictureBox& page = picRegisterPage[1];
    const int SW = page.ScaleWidth();
    const int SH = page.ScaleHeight();
    forms::PictureBox& scroll = PhotoList().PhotosScroll.Face();
    forms::PictureBox& bottomBar = dbEditBottom.hwnd();
    forms::PictureBox& leftBar = dbEditLeft.hwnd();
    // The bars are always shown on their page.
    for (DesignBar* bar : {&dbList, &dbEditLeft, &dbEditBottom})
        bar->hwnd().SetVisible(true);

    // As many 130-pixel cells as fit with the list's margin and scroll
    // bar into 55 % of the page width, at least one.
    int64_t columns = int64_t(sys::Int(
        (sys::Int(double(SW) * 0.55) - PhotoList().picPhotoList.Left() - scroll.Width()) / ListCellWidth));
    if (columns <= 0)
        columns = 1;
    const int oldWidth = PhotoList().picPhotoList.Width();
    const int64_t listWidth = int64_t(scroll.Width()) + columns * ListCellWidth + 3;
    if (listWidth <= std::numeric_limits<int32_t>::max())
        L::Width(PhotoList().picPhotoList, double(listWidth));
    L::Height(PhotoList().picPhotoList,
              SH - PhotoList().picPhotoList.Top() - PhotoList().picPhotoList.Left());
    // The scroll bar inside the list's right edge, a one-pixel frame around the list.
    L::Move(scroll, PhotoList().picPhotoList.Left() + PhotoList().picPhotoList.Width() - scroll.Width(),
            PhotoList().picPhotoList.Top());
    L::Height(scroll, PhotoList().picPhotoList.Height());
    L::Move(PhotoList().shpPhotoList, PhotoList().picPhotoList.Left() - 1, PhotoList().picPhotoList.Top() - 1,
            PhotoList().picPhotoList.Width() + 2, PhotoList().picPhotoList.Height() + 2);
    // The current item's small picture at the top right, with its border.
    L::Left(picActivePhoto, SW - 10 - picActivePhoto.Width());
    L::Move(PhotoList().imgPrvBrd, picActivePhoto.Left() - 3, picActivePhoto.Top() - 3);
    // The bottom bar from 10 pixels right of the list frame to the page's right edge.
    const int editLeft = PhotoList().shpPhotoList.Left() + PhotoList().shpPhotoList.Width() + 10;
    L::Move(bottomBar, editLeft, SH - EditBottomHeight, double(SW) - editLeft, EditBottomHeight);
    PlacePropertyPanel();
    PlaceEditLeftBar();
    // The current-photo view right of the left bar, as high as it.
    if (Album_EditPhotoMode && PicViewCtl)
        L::Move(*PicViewCtl, leftBar.Left() + leftBar.Width(), 0,
                double(SW) - leftBar.Left() - leftBar.Width(), leftBar.Height());
    // A changed width rebuilds the list; otherwise only its scroll range follows the height.
    if (Album_PhotosPageLoaded)
        PhotoList().InitPhotosList(PhotoList().picPhotoList.Width() == oldWidth);
    // The list-style bar above the list frame, flush with its right edge.
    L::Move(dbList.hwnd(), PhotoList().shpPhotoList.Left() + PhotoList().shpPhotoList.Width() - ListBarWidth,
            2, ListBarWidth, ListBarHeight);
}

void frmMain::PlaceEditLeftBar()
{
    forms::PictureBox& bottomBar = dbEditBottom.hwnd();
    const int height = Album_EditPhotoMode ? picRegisterPage[1].ScaleHeight() - 33 : bottomBar.Top();
    LayoutSteps::Move(dbEditLeft.hwnd(), bottomBar.Left(), 0, EditLeftWidth, height);
}

void frmMain::PlacePropertyPanel()
{
    const int SW = picRegisterPage[1].ScaleWidth();
    forms::PictureBox& bottomBar = dbEditBottom.hwnd();
    forms::PictureBox& fileButton = btnPhotoFile.Face();
    forms::PictureBox& funimationButton = btnFunimationSettings.Face();
    forms::PictureBox& fontButton = btnCptFont.Face();
    const int photoLeft = picActivePhoto.Left();
    auto frame = [](forms::Shape& shape, const forms::Control& box, int extraWidth) {
        L::Move(shape, box.Left() - 3, box.Top() - 1, box.Width() + extraWidth, box.Height() + 2);
    };
    // Half of a whole pixel value, the fraction dropped.
    auto half = [](int value) { return value / 2; };

    // The column one pixel right of the left edit bar; caption,
    // file and comment rows.
    L::Left(Label7, bottomBar.Left() + 50);
    L::Left(txtPhotoTitle, Label7.Left() + 2);
    L::Width(txtPhotoTitle, photoLeft - txtPhotoTitle.Left() - 17);
    frame(shpPhotoTitle, txtPhotoTitle, 4);
    L::Left(lblProps, Label7.Left());
    L::Width(lblProps, SW - lblProps.Left());
    L::Left(Label8, Label7.Left());
    L::Left(txtPhotoFile, Label8.Left() + 2);
    L::Width(txtPhotoFile, photoLeft - txtPhotoFile.Left() - 17 - 4 - fileButton.Width());
    frame(shpPhotoFile, txtPhotoFile, 4);
    L::Left(fileButton, photoLeft - fileButton.Width() - 13);
    L::Left(Label9, Label7.Left());
    L::Left(txtPhotoComment, Label8.Left() + 2);
    L::Width(txtPhotoComment, SW - txtPhotoComment.Left() - 10);

    // The comment box takes the height left above the rows below it, at least 20.
    int h = bottomBar.Top() - txtPhotoComment.Top() - 15 - chkShowInShow.Height() - 5 -
            (chkShowInShow.Height() + 20) - 5 - cmbAnimation.Height() - 10 - cmbTitleFmt.Height() - 10 -
            cmbFunimation.Height();
    if (h < 20)
        h = 20;
    L::Height(txtPhotoComment, h);
    frame(shpPhotoComment, txtPhotoComment, 4);

    // Show options: the check boxes, then time box and "Sekunden" in one row.
    L::Move(chkShowInShow, Label7.Left(), txtPhotoComment.Top() + txtPhotoComment.Height() + 15);
    L::Move(chkAutoShowNext, Label7.Left(), chkShowInShow.Top() + chkShowInShow.Height() + 5);
    L::Height(chkAutoShowNext, chkShowInShow.Height() + 20);
    L::Width(chkAutoShowNext,
             SW - chkAutoShowNext.Left() - 5 - 10 - lblShowNext.Width() - 10 - txtShowNextAt.Width());
    L::Move(lblShowNext, SW - lblShowNext.Width() - 10, chkAutoShowNext.Top() + 10);
    L::Move(txtShowNextAt, chkAutoShowNext.Left() + chkAutoShowNext.Width() + 5, chkAutoShowNext.Top() + 10);
    frame(shpShowNextAt, txtShowNextAt, 7);

    // The chooser rows, right of their labels, 10 pixels from the page's edge.
    L::Move(Label1, chkAutoShowNext.Left(), chkAutoShowNext.Top() + 7 + chkAutoShowNext.Height());
    L::Move(cmbAnimation, Label1.Left() + Label1.Width(), Label1.Top() - 3,
            SW - Label1.Left() - Label1.Width() - 10, cmbAnimation.Height());
    L::Move(cmbFunimation, cmbAnimation.Left(), cmbAnimation.Top() + cmbAnimation.Height() + 10,
            cmbAnimation.Width() - funimationButton.Width() - 7, cmbFunimation.Height());
    L::Move(funimationButton, cmbFunimation.Left() + cmbFunimation.Width() + 7,
            cmbFunimation.Top() + half(cmbFunimation.Height()) - half(funimationButton.Height()));
    L::Move(Label3, Label1.Left(), cmbFunimation.Top() + 3);
    L::Move(cmbVideoSize, cmbAnimation.Left(), cmbAnimation.Top() + cmbAnimation.Height() + 10,
            cmbAnimation.Width(), cmbVideoSize.Height());
    L::Move(cmbTitleFmt, cmbAnimation.Left(), cmbFunimation.Top() + cmbFunimation.Height() + 10,
            cmbAnimation.Width() - fontButton.Width() - 7, cmbTitleFmt.Height());
    L::Move(fontButton, cmbTitleFmt.Left() + cmbTitleFmt.Width() + 7,
            cmbTitleFmt.Top() + half(cmbTitleFmt.Height()) - half(fontButton.Height()));
    L::Move(Label2, Label1.Left(), cmbTitleFmt.Top() + 3);
}

// ---------------------------------------------------------------- list style

void frmMain::SetSimplePhotoList(bool Value)
{
    if (Value == UseSimplePhotoList)
        return;
    UseSimplePhotoList = Value;
    SetListBarItems();
    PhotoList().InitPhotosList(false);
}
