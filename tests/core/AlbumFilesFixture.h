#pragma once
// A library shelf, a program folder and small albums with real files in the
// test's home, for the tests of closing, saving under a new name, importing
// and exporting albums.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmSaveAs.h"
#include "library/LibraryPage.h"
#include "photoedit/frmOrphan.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "support/ButtonClick.h"
#include "support/EscapeDialogs.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace albumtest {

class AlbumFilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UnloadEditor();
        home_ = testsupport::HomeDir();
        shelf_ = home_ + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        // A user whose library is chosen already: the start-up asks nothing.
        shelltest::StartEditorQuietly();
        // After the window's start-up, which takes its own folders.
        app_ = home_ + QStringLiteral("/programm/");
        QDir().mkpath(app_);
        modKorvi::AppPath = app_;
        modKorvi::CfgLibraryPath = shelf_;
        Form().Library().SetShelfFolder(shelf_);
        Form().AlbumDisplayName = QStringLiteral("Reise");
    }
    void TearDown() override
    {
        frmSaveAs::ScriptedUser = nullptr;
        frmOrphan::ScriptedUser = nullptr;
        frmSavePicSet::ScriptedUser = nullptr;
        // The window goes without closing the album left open.
        testsupport::EscapeDialogs quiet;
        forms::ScopedDialogHandler scope(quiet);
        if (testsupport::EditorLoaded())
            Form().SelPage = 0;
        forms::Unload<frmSaveAs>();
        forms::Unload<frmOrphan>();
        testsupport::UnloadEditor();
    }

    static testsupport::EditorFace Form() { return testsupport::Editor(); }
    // The window's bars, drawn from the program's own designs.
    static void LoadDesignBars()
    {
        const QString app = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        Form().LoadDesignBars();
        modKorvi::AppPath = app;
    }
    static const auto& Photos() { return shelltest::EditorAlbum().Photos(); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file below folder, relative, sorted.
    static QStringList FilesBelow(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    // Every file below folder as "relative path=content", sorted.
    static QStringList FilesWithContent(const QString& folder)
    {
        QStringList files;
        for (const QString& file : FilesBelow(folder))
            files << file + u'=' + QString::fromUtf8(Read(folder + u'/' + file));
        return files;
    }
    // The files in the user's trash, by name.
    QStringList Trashed() const
    {
        const QString trash = home_ + QStringLiteral("/.local/share/Trash/files");
        QStringList names = QDir(trash).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // An item of the open album.
    static CPhoto& AddItem(const QString& fileName, const QString& sound = QString())
    {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(fileName);
        p->SoundFile = sound;
        shelltest::EditorAlbum().AppendPhoto(p);
        return *p;
    }

    // The album <shelf>/<name>.kvb with the given items, saved and open.
    QString SaveAsOpen(const QString& name)
    {
        const QString file = shelf_ + u'/' + name + QStringLiteral(".kvb");
        Form().Album.Album_Header_Caption = name;
        Form().Album.Album_CoverName = QStringLiteral("Default");
        EXPECT_TRUE(Form().Album.SaveAlbum(file, false));
        Form().Album.Album_IsNew = false;
        Form().Album.Album_Changed = false;
        Form().Album.Album_ThumbNailsChanged = false;
        Form().EditMode = true;
        Form().SelPage = 1;
        return file;
    }

    // The texts of the message boxes a handler was asked.
    static QStringList Texts(const forms::ScriptedDialogs& dialogs)
    {
        QStringList texts;
        for (const auto& call : dialogs.Calls())
            texts << call.text;
        return texts;
    }

    QString home_;
    QString shelf_;
    QString app_;
};

// While it lives, "Neues Album" is answered with the name given, and photos
// are added by copying them into the album's photos folder ("kopieren").
class ScriptedNewAlbum {
public:
    explicit ScriptedNewAlbum(const QString& name)
    {
        frmNewAlbum::ScriptedUser = [name](frmNewAlbum& d) {
            testsupport::RetypeText(d.txtNewName, name);
            testsupport::ClickButton(d.Command1);
        };
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
            d.Option2.SetValue(true);
            testsupport::ClickButton(d.Command1);
        };
    }
    ~ScriptedNewAlbum()
    {
        frmNewAlbum::ScriptedUser = nullptr;
        frmAddPhotos::ScriptedUser = nullptr;
    }
    ScriptedNewAlbum(const ScriptedNewAlbum&) = delete;
    ScriptedNewAlbum& operator=(const ScriptedNewAlbum&) = delete;
};

} // namespace albumtest
