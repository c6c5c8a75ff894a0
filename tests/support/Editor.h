#pragma once
// The editor's main window as tests, tools and benchmarks reach it: its open
// album, its pages, a few of its settings and controls and the commands they
// start. Only Editor.cpp includes the window's own header, so that a change
// of the window rebuilds that one file here instead of every test, tool and
// benchmark that starts the editor. Tests of the window itself include
// shell/frmMain.h.
//
// The names are the window's own, so that a test reads as before:
// Editor().Album.Album_Changed, Editor().PhotoList(), Editor().OpenAlbum(...).

#include "core/AlbumDocument.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DesignBar;
class LibraryPage;
class PhotoListPage;
class VidViewHost;
class CCover;
class ctlButton;
class frmMain;

namespace forms {
class Form;
class Image;
class ListBox;
class PictureBox;
class TextBox;
} // namespace forms

class QWidget;

namespace testsupport {

// A handle of one main window; it holds references into the window and is
// good while the window lives.
class EditorFace {
public:
    explicit EditorFace(frmMain& window);

    // The window as a form: placing, showing, its picture.
    forms::Form& Window() const;
    void Move(int left, int top, int width, int height) const;
    void Show() const;
    void SetFocus() const;
    QImage Grab(const QRect& area = QRect()) const;
    QString Caption() const;
    QWidget* Widget() const;
    int ScaleWidth() const;
    int ScaleHeight() const;
    bool Enabled() const;

    // The open album and the two pages that are classes of their own.
    AlbumDocument& Album;
    LibraryPage& Library() const;
    PhotoListPage& PhotoList() const;
    // The window as the host of a video view: the album and the designs.
    VidViewHost& VideoHost() const;
    // The open album's cover design (none before an album was opened).
    const CCover* Cover() const;

    // The window's state and settings.
    bool& EditMode;
    int32_t& SelPage; // the page shown: 0 library, 1 album edit page, 2 album view page, 3 welcome page
    int16_t& CurrentRegisterPage; // on the album edit page: 0 cover page, 1 photos page
    bool& Album_PhotosPageLoaded;
    QString& AlbumDisplayName;
    bool& BarAnimations;
    bool& AnimateEditMode;
    bool& ExtendedWelcomePage;
    std::vector<QString>& CoverDesignNames;

    // Controls of the property panel and the cover page that dialogs draw on
    // or read from.
    forms::PictureBox& picActivePhoto;
    forms::Image& imgMulti;
    forms::ListBox& lstDesign;
    forms::TextBox& txtPhotoFile;
    ctlButton& btnCptFont;
    ctlButton& btnCoverTitleFont;
    ctlButton& btnCoverSubtitleFont;
    // The design bars: the title bar and the album edit page's three.
    DesignBar& TitleBar;
    DesignBar& AlbEditBar;
    DesignBar& dbEditLeft;
    DesignBar& dbEditBottom;

    // Pages: their areas below the title bar, indexed as SelPage.
    std::array<forms::PictureBox, 4>& picPage;
    void ShowPage(int32_t PageIndex, bool DoRefresh = false) const;
    void SetRegisterPage(int32_t Page) const;
    void PlacePage(int32_t PageIndex) const;
    void picPage_Resize(int32_t Index) const;
    void ChangeEditModeState(bool NewState) const;
    void LoadDesignBars() const;
    void SetLibraryBarItems() const;
    void SetSimplePhotoList(bool Value) const;
    void ShowSettings() const;

    // The album's file.
    bool OpenAlbum(const QString& FileName, bool IsNew) const;
    bool CloseAlbum(bool AtQuit, bool AfterExport) const;
    bool SaveAlbumAs() const;
    void ImportAlbum() const;
    void ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                       bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings) const;
    void SetAlbumCaption() const;
    void CheckFilePaths(bool AlsoIfOnCD) const;
    // Moves the album's photo folder to NP: the items' paths follow, in one undo step.
    void ChangeDefPath(const QString& NP) const;

    // The album's items.
    bool AddPhotosFromFiles(QStringList& Paths, bool OnlyVideos, int32_t InsertBefore) const;
    void AddPhotos(bool OnlyVideos) const;
    void AddFromFld() const;
    void AddFromCam() const;
    void PhotoSave() const;
    void PhotoRotate() const;
    // An item of the album edit bar clicked.
    void AlbEditBar_ItmClick(int32_t Item, const QString& Action) const;

    // The album show and the page view, started from the window; what the
    // show changed of the album, and the item to mark after it.
    void StartShow(int32_t ShowPhoto, bool Backwards, bool NoCheck) const;
    void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) const;
    void StartPresFirst() const;
    void StartPresLast() const;
    void StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides, bool NoCheck) const;
    void RecordTimesFromBegin() const;
    void RecordTimesFromCurrent() const;
    bool& ChangedDuringShow;
    int32_t& SelAfterShow;

private:
    frmMain* window_;
};

// The main window of the editor (loaded when it is not), whether it is
// loaded, and its unload.
EditorFace Editor();
bool EditorLoaded();
void UnloadEditor();

namespace detail {
struct OwnedWindow {
    OwnedWindow();
    ~OwnedWindow();
    std::unique_ptr<frmMain> window;
};
} // namespace detail

// A main window of the editor's own, outside the program's single window:
// made without its start-up, for the tests and benchmarks of its pages.
class OwnEditor : private detail::OwnedWindow, public EditorFace {
public:
    OwnEditor();
    ~OwnEditor();
    OwnEditor(const OwnEditor&) = delete;
    OwnEditor& operator=(const OwnEditor&) = delete;
};

} // namespace testsupport
