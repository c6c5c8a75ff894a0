/*
 * Lets callers drive the editor's main window without seeing its class: calls go straight on to
 * the window, and its state is reached through references bound once at construction. A write
 * through a handle therefore lands in the window itself, and two handles of one window see each
 * other's changes. Handles come from two places, the single window that the forms library keeps
 * and a window owned by the handle's own object. In both cases the window has to outlive the
 * handle and its copies.
 */
#include "support/Editor.h"

#include "platform/forms/Form.h"
#include "shell/frmMain.h"

namespace testsupport {

// Binds each reference to the window's own field, so nothing is copied: Editor().SelPage = 1 sets
// the window's SelPage although the handle is a temporary. A reference can't be bound again, so a
// handle stays with this window for life.
EditorFace::EditorFace(frmMain& window)
    : Album(window.Album), EditMode(window.EditMode), SelPage(window.SelPage),
      CurrentRegisterPage(window.CurrentRegisterPage), Album_PhotosPageLoaded(window.Album_PhotosPageLoaded),
      AlbumDisplayName(window.AlbumDisplayName), BarAnimations(window.BarAnimations),
      AnimateEditMode(window.AnimateEditMode), ExtendedWelcomePage(window.ExtendedWelcomePage),
      CoverDesignNames(window.CoverDesignNames), picActivePhoto(window.picActivePhoto),
      imgMulti(window.imgMulti), lstDesign(window.lstDesign), txtPhotoFile(window.txtPhotoFile),
      btnCptFont(window.btnCptFont), btnCoverTitleFont(window.btnCoverTitleFont),
      btnCoverSubtitleFont(window.btnCoverSubtitleFont), TitleBar(window.TitleBar),
      AlbEditBar(window.AlbEditBar), dbEditLeft(window.dbEditLeft), dbEditBottom(window.dbEditBottom),
      picPage(window.picPage), ChangedDuringShow(window.ChangedDuringShow), SelAfterShow(window.SelAfterShow),
      window_(&window)
{
}

// The conversion to the base class needs the full definition of frmMain, which the header only
// declares.
forms::Form& EditorFace::Window() const
{
    return *window_;
}
void EditorFace::Move(int left, int top, int width, int height) const
{
    window_->Move(left, top, width, height);
}
void EditorFace::Show() const
{
    window_->Show();
}
void EditorFace::SetFocus() const
{
    window_->SetFocus();
}
QImage EditorFace::Grab(const QRect& area) const
{
    return window_->Grab(area);
}
QString EditorFace::Caption() const
{
    return window_->Caption();
}
QWidget* EditorFace::Widget() const
{
    return window_->Widget();
}
int EditorFace::ScaleWidth() const
{
    return window_->ScaleWidth();
}
int EditorFace::ScaleHeight() const
{
    return window_->ScaleHeight();
}
bool EditorFace::Enabled() const
{
    return window_->Enabled();
}

// Returned by reference and only declared in the header, so a caller that uses the page includes
// the page's own header.
LibraryPage& EditorFace::Library() const
{
    return window_->Library();
}
PhotoListPage& EditorFace::PhotoList() const
{
    return window_->PhotoList();
}

VidViewHost& EditorFace::VideoHost() const
{
    return *window_;
}
// The window keeps ownership. The pointer is read afresh at each call and is null while the window
// holds no cover, so callers test it and don't store it.
const CCover* EditorFace::Cover() const
{
    return window_->AlbumCover.get();
}

void EditorFace::ShowPage(int32_t PageIndex, bool DoRefresh) const
{
    window_->ShowPage(PageIndex, DoRefresh);
}
void EditorFace::SetRegisterPage(int32_t Page) const
{
    window_->SetRegisterPage(Page);
}
void EditorFace::PlacePage(int32_t PageIndex) const
{
    window_->PlacePage(PageIndex);
}
void EditorFace::picPage_Resize(int32_t Index) const
{
    window_->picPage_Resize(Index);
}
void EditorFace::ChangeEditModeState(bool NewState) const
{
    window_->ChangeEditModeState(NewState);
}
void EditorFace::LoadDesignBars() const
{
    window_->LoadDesignBars();
}
void EditorFace::SetLibraryBarItems() const
{
    window_->SetLibraryBarItems();
}
void EditorFace::SetSimplePhotoList(bool Value) const
{
    window_->SetSimplePhotoList(Value);
}
void EditorFace::ShowSettings() const
{
    window_->ShowSettings();
}

bool EditorFace::OpenAlbum(const QString& FileName, bool IsNew) const
{
    return window_->OpenAlbum(FileName, IsNew);
}
bool EditorFace::CloseAlbum(bool AtQuit, bool AfterExport) const
{
    return window_->CloseAlbum(AtQuit, AfterExport);
}
bool EditorFace::SaveAlbumAs() const
{
    return window_->SaveAlbumAs();
}
void EditorFace::ImportAlbum() const
{
    window_->ImportAlbum();
}
// Five bools stand in a row and are passed on by position; a swapped pair would still compile.
void EditorFace::ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll,
                               bool DontCopyHidden, bool WithViewer, bool CreateAutoPlay,
                               bool OvertakeSettings) const
{
    window_->ExportAlbumTo(Path, FileName, CopyAll, DontCopyHidden, WithViewer, CreateAutoPlay,
                           OvertakeSettings);
}
void EditorFace::SetAlbumCaption() const
{
    window_->SetAlbumCaption();
}
void EditorFace::CheckFilePaths(bool AlsoIfOnCD) const
{
    window_->CheckFilePaths(AlsoIfOnCD);
}
void EditorFace::ChangeDefPath(const QString& NP) const
{
    window_->ChangeDefPath(NP);
}

// Paths is the caller's own list, passed on as a changeable reference, so a temporary list can't
// be given here.
bool EditorFace::AddPhotosFromFiles(QStringList& Paths, bool OnlyVideos, int32_t InsertBefore) const
{
    return window_->AddPhotosFromFiles(Paths, OnlyVideos, InsertBefore);
}
void EditorFace::AddPhotos(bool OnlyVideos) const
{
    window_->AddPhotos(OnlyVideos);
}
void EditorFace::AddFromFld() const
{
    window_->AddFromFld();
}
void EditorFace::AddFromCam() const
{
    window_->AddFromCam();
}
void EditorFace::PhotoSave() const
{
    window_->PhotoSave();
}
void EditorFace::PhotoRotate() const
{
    window_->PhotoRotate();
}
void EditorFace::AlbEditBar_ItmClick(int32_t Item, const QString& Action) const
{
    window_->AlbEditBar_ItmClick(Item, Action);
}
void EditorFace::StartShow(int32_t ShowPhoto, bool Backwards, bool NoCheck) const
{
    window_->StartShow(ShowPhoto, Backwards, NoCheck);
}
void EditorFace::StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) const
{
    window_->StartPresentation(ShowPhoto, Backwards, NoCheck, OnStartPage);
}
void EditorFace::StartPresFirst() const
{
    window_->StartPresFirst();
}
void EditorFace::StartPresLast() const
{
    window_->StartPresLast();
}
void EditorFace::StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides, bool NoCheck) const
{
    window_->StartPageView(WithPhoto, OnStartPage, Sides, NoCheck);
}
void EditorFace::RecordTimesFromBegin() const
{
    window_->RecordTimesFromBegin();
}
void EditorFace::RecordTimesFromCurrent() const
{
    window_->RecordTimesFromCurrent();
}

// Every call makes a new handle. To ask whether the window exists, use EditorLoaded(), since this
// call would load it.
EditorFace Editor()
{
    return EditorFace(forms::Instance<frmMain>());
}
bool EditorLoaded()
{
    return forms::IsLoaded<frmMain>();
}
// Handles taken before this refer to a window that is gone; call Editor() again for a new one.
void UnloadEditor()
{
    forms::Unload<frmMain>();
}

detail::OwnedWindow::OwnedWindow() : window(std::make_unique<frmMain>()) {}
// Defined here because unique_ptr can delete a frmMain only where the class is complete.
detail::OwnedWindow::~OwnedWindow() = default;

// OwnedWindow is the first base, so the window exists before EditorFace binds to it; with the
// bases swapped, *window would read a pointer not yet constructed.
OwnEditor::OwnEditor() : EditorFace(*window) {}
// Bases go in reverse order: the handle first, then the window it refers to.
OwnEditor::~OwnEditor() = default;

} // namespace testsupport
