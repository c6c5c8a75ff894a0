// The export onto a slow stick, worked through the save-as and export
// dialog as the user does: one progress window "Kopieren" from the first
// photo, a window that keeps answering while each photo's data goes to the
// stick, its "Abbrechen" that stops the export and leaves the stick as it
// was, and a full stick asked about once.
#include "core/AlbumFilesFixture.h"
#include "core/QStringPrint.h"
#include "platform/sys/FileOpsInternal.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/MouseAt.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"
#include "support/WindowBlock.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sys/mount.h>

using albumtest::AlbumFilesFixture;
using testsupport::ClickButton;

namespace {

class ExportProgress : public AlbumFilesFixture {
protected:
    void SetUp() override
    {
        AlbumFilesFixture::SetUp();
        Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
        Write(app_ + QStringLiteral("pageview.kxg"), "skin");
        Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
        stick_ = home_ + QStringLiteral("/Stick");
        QDir().mkpath(stick_);
        clock_.start();
    }
    void TearDown() override
    {
        sys::detail::DiskStepForTesting = nullptr;
        AlbumFilesFixture::TearDown();
    }

    // The album "Reise" of count photos of size bytes each, saved and open.
    void MakeAlbum(int count, int size)
    {
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("bild%1.jpg").arg(i);
            Write(shelf_ + QStringLiteral("/Reise_Photos/") + name, QByteArray(size, char('a' + i)));
            AddItem(QStringLiteral("<AlbumPhotosPath>/") + name);
        }
        SaveAsOpen(QStringLiteral("Reise"));
    }

    // Each flush of a photo's data into the stick takes seconds, as on a
    // slow stick; the album's small files flush at once.
    void SlowPhotoFlushes(double seconds)
    {
        const QString photos = stick_ + QStringLiteral("/Reise_Photos/");
        sys::detail::DiskStepForTesting = [this, photos, seconds](sys::detail::DiskStep step,
                                                                  const QString& path) {
            if (step != sys::detail::DiskStep::FileFlushed || !path.startsWith(photos))
                return;
            QThread::usleep(static_cast<unsigned long>(seconds * 1e6));
            ++photosFlushed_;
            lastFlushAt_ = clock_.elapsed();
        };
    }

    // The dialog on the page (1 "In Ordner", 2 "Als Viewer") with the stick
    // chosen, the album's name kept and, for a viewer album, no new folder;
    // on the folder page without the whole content when asIs; "OK" clicked.
    void ExportThroughTheDialog(int page, bool asIs = false)
    {
        frmSaveAs& dialog = forms::Instance<frmSaveAs>();
        dialog.DlgBack_ToPath = shelf_;
        dialog.DlgBack_NewPath = shelf_;
        dialog.txtNewName.SetText(QStringLiteral("Reise"));
        dialog.OldName = QStringLiteral("Reise");
        dialog.Show();
        ClickButton(*dialog.cmdLeft[size_t(page)]);
        ASSERT_TRUE(dialog.treFlds.FindPath(stick_));
        if (page == 2) {
            testsupport::Click(dialog.chkNewFolder);
            ASSERT_EQ(dialog.chkNewFolder.Value(), forms::vbUnchecked);
        }
        if (asIs) {
            testsupport::Click(dialog.chkCopyContent);
            ASSERT_EQ(dialog.chkCopyContent.Value(), forms::vbUnchecked);
        }
        ClickButton(dialog.Command1);
        forms::Unload<frmSaveAs>();
    }

    // Everything on the stick, folders and hidden files too, with content.
    QStringList Stick() const
    {
        QStringList all = QDir(stick_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        all << FilesWithContent(stick_);
        return all;
    }

    QString stick_;
    // The photos' flushes so far, and when the last ended on the clock.
    std::atomic<int> photosFlushed_{0};
    std::atomic<qint64> lastFlushAt_{-1};
    QElapsedTimer clock_;
};

// The copy's progress window on the screen, if one is.
QProgressDialog* CopyProgress()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

QPushButton* CancelOf(QProgressDialog& progress)
{
    for (QPushButton* button : progress.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Abbrechen") && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

// From the first photo on, one window "Kopieren" with "Abbrechen" shows the
// export; "Abbrechen", clicked once a photo is on the stick, stops the
// copies within a second, and the stick holds what it held before: the
// album exported there before, and the user's note.
TEST_F(ExportProgress, AbbrechenFromTheFirstPhotoLeavesTheStickAsItWas)
{
    MakeAlbum(6, 64 * 1024);
    SlowPhotoFlushes(0.4);
    struct Case {
        const char* what;
        int page;
        bool asIs; // the album's files as they are, its photos folder whole
    };
    for (const Case c : {Case{"Als Viewer", 2, false}, Case{"In Ordner", 1, false},
                         Case{"In Ordner, the files as they are", 1, true}}) {
        SCOPED_TRACE(c.what);
        QDir(stick_).removeRecursively();
        Write(stick_ + QStringLiteral("/Reise.kvb"), "altes Album");
        Write(stick_ + QStringLiteral("/Reise_Photos/alt.jpg"), "altes Photo");
        Write(stick_ + QStringLiteral("/notiz.txt"), "Notiz");
        const QStringList before = Stick();
        photosFlushed_ = 0;
        lastFlushAt_ = -1;

        qint64 shownAt = -1, clickedAt = -1;
        int flushedAtClick = 0;
        QString title, label;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QProgressDialog* progress = CopyProgress();
            if (!progress || clickedAt >= 0)
                return;
            if (shownAt < 0) {
                shownAt = clock_.elapsed();
                title = progress->windowTitle();
            }
            QPushButton* cancel = CancelOf(*progress);
            if (cancel && photosFlushed_ >= 1) {
                label = progress->labelText();
                clickedAt = clock_.elapsed();
                flushedAtClick = photosFlushed_;
                testsupport::ClickAt(cancel, cancel->rect().center());
            }
        });
        user.start(10);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes); // replace the album there
        forms::ScopedDialogHandler scope(dialogs);
        clock_.start();
        ExportThroughTheDialog(c.page, c.asIs);
        user.stop();

        ASSERT_GE(shownAt, 0) << "no progress window came up";
        EXPECT_LT(shownAt, 3000);
        EXPECT_EQ(title, QStringLiteral("Kopieren"));
        EXPECT_TRUE(label.startsWith(QStringLiteral("Kopieren"))) << label.toStdString();
        ASSERT_GE(clickedAt, 0) << "\"Abbrechen\" was never there to click";
        // The photo on its way to the stick as the user clicked is the last.
        EXPECT_LE(photosFlushed_, flushedAtClick + 1);
        EXPECT_LT(lastFlushAt_ - clickedAt, 1000);
        EXPECT_EQ(Texts(dialogs).size(), 1) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(Stick(), before);
        EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
        EXPECT_EQ(Form().Album.Album_FileName, shelf_ + QStringLiteral("/Reise.kvb"));
        EXPECT_EQ(Form().SelPage, 1) << "the album is open again";
        EXPECT_TRUE(Form().Enabled());
    }
}

// A photo whose data takes seconds to reach the stick holds neither the
// window nor its progress: the window turns within two seconds throughout,
// and the export ends whole.
TEST_F(ExportProgress, TheWindowKeepsAnsweringWhileAPhotoFlushesForSeconds)
{
    MakeAlbum(1, 64 * 1024);
    SlowPhotoFlushes(3.0);
    testsupport::UrlCatcher catcher({QStringLiteral("file")});
    bool progressSeen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (photosFlushed_ == 0 && CopyProgress())
            progressSeen = true;
    });
    look.start(10);
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    const double longest = testsupport::LongestBlock([&] { ExportThroughTheDialog(2); });
    look.stop();
    EXPECT_LT(longest, 2.0);
    EXPECT_TRUE(progressSeen) << "no progress while the photo went to the stick";
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_EQ(photosFlushed_, 1);
    EXPECT_EQ(Read(stick_ + QStringLiteral("/Reise_Photos/bild1.jpg")), QByteArray(64 * 1024, 'b'));
    EXPECT_TRUE(QFile::exists(stick_ + QStringLiteral("/Reise")));
    EXPECT_EQ(catcher.LocalFiles(), QStringList{stick_});
}

// A stick that fills up after two of four photos: the system's error and the
// question whether to go on come once; after "Ja" the photos that find no
// room either ask nothing, and the album is exported with those that fit.
TEST_F(ExportProgress, AFullStickIsAskedAboutOnce)
{
    MakeAlbum(4, 100 * 1024);
    const QByteArray mountPoint = QFile::encodeName(stick_);
    const auto exportIt = [&] {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK).Answer(forms::vbYes);
        forms::ScopedDialogHandler scope(dialogs);
        ExportThroughTheDialog(1);
        const QStringList texts = Texts(dialogs);
        ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
        EXPECT_TRUE(texts[0].contains(QStringLiteral("nicht genügend Speicherplatz"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].endsWith(QStringLiteral(
            "konnte nicht kopiert werden. Möchten Sie mit den anderen Dateien fortfahren?")))
            << texts[1].toStdString();
        EXPECT_EQ(Form().Album.Album_FileName, stick_ + QStringLiteral("/Reise.kvb"));
        EXPECT_EQ(FilesBelow(stick_ + QStringLiteral("/Reise_Photos")),
                  (QStringList{QStringLiteral("bild1.jpg"), QStringLiteral("bild2.jpg")}));
    };
    if (!testsupport::WithOwnMounts(
            [&] { return ::mount("none", mountPoint.constData(), "tmpfs", 0, "size=256k") == 0; }, exportIt))
        GTEST_SKIP() << "the system allows no mount namespace of its own";
}
