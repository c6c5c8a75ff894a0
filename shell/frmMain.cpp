#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CStructuredFile.h"
#include "editing/PhotoListPage.h"
#include "gfx/modKorviDialogs.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "library/modKorviLibraryFolder.h"
#include "platform/forms/Application.h"
#include "shell/AlbumViewPage.h"

namespace {

// The structured files the album document reads and writes tell their
// failures in the main window's message boxes. The library's folder work
// counts the main window's album as held here, and the shelf management
// window gives the main window back as it closes.
bool ConnectDocument()
{
    CStructuredFile::ReportFailure = modKorvi::ShowStructuredFileFailure;
    modKorvi::AlbumOpenHere = []() -> AlbumDocument* {
        return forms::IsLoaded<frmMain>() ? &forms::Instance<frmMain>().Album : nullptr;
    };
    frmEditShelves::GiveBack = [](const QRect& Closing) {
        if (forms::IsLoaded<frmMain>())
            forms::Instance<frmMain>().EditShelvesEnded(Closing);
    };
    return true;
}

[[maybe_unused]] const bool kDocumentConnected = ConnectDocument();

} // namespace

frmMain::frmMain()
    : picActivePhoto(this), imgMulti(this), lstDesign(this), Library_(std::make_unique<LibraryPage>(*this)),
      PhotoList_(std::make_unique<PhotoListPage>(*this, Album, picRegisterPage[1])),
      ViewPage_(std::make_unique<AlbumViewPage>(*this, picPage[2]))
{
    Album.SetView(this);
    SetCaption(QStringLiteral("Tesmo Korvi"));
    InitPages();
    InitContextHelp();
    ConnectModeHandlers();
    ConnectEditBars();
    ConnectPropertyPanel();
    ConnectCoverPage();
    // The album show, the page view and the sound dialog ask the main window.
    ConnectShowEditor(*this);
}

frmMain::~frmMain()
{
    DisconnectShowEditor(*this);
}

void frmMain::PhotosChanged()
{
    PhotoList().PhotosChanged();
}

void frmMain::PhotoMoved(int32_t FromIndex, int32_t ToIndex)
{
    PhotoList().PhotoMoved(FromIndex, ToIndex);
}

void frmMain::HeaderChanged()
{
    ReloadTitlePage();
}

void frmMain::MovedFilesChanged()
{
    Album.SaveMovedFiles(Album.Album_FileName);
}
