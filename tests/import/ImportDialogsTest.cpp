// The camera and folder import as a user meets them: the removable drives a
// recording drive source reports (a folder standing for a memory card), the
// no-drive panel, the files of the card grouped by folder or by day, the type
// filters, the preview, OK and Abbrechen, the folder dialog's walk, and the
// chosen files added to the album in each mode, with undo. Every control is
// worked through its own mouse and key events.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "editing/frmAddPhotos.h"
#include "import/frmAddFromCam.h"
#include "import/frmAddFromFld.h"
#include "import/modFileScan.h"
#include "platform/forms/Application.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/shell/Drives.h"
#include "platform/sys/SingleFiles.h"
#include "shell/frmEmpty.h"
#include "support/FakeProgram.h"
#include "support/LocaleScope.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using testsupport::RunUntil;

namespace {

// ---------------------------------------------------------------- helpers

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A press or release names the left button as its cause, while a move names none. The held
    // buttons are those after the event: left on a press, none on a release, and none on a move,
    // so a move sent here is a hover and not a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// The handlers have run by the time this returns. Nothing touches w after the release, so a click
// may unload the form that w belongs to, as the Abbrechen buttons do.
void ClickWidget(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseButtonPress, at, mods);
    SendMouse(w, QEvent::MouseButtonRelease, at, mods);
}

void Click(ctlButton& button)
{
    QWidget* face = button.Face().Widget();
    ClickWidget(face, QPoint(face->width() / 2, face->height() / 2));
}

// The event carries no text, only the key code, which is enough for arrows, Home and F1 but would
// not type a letter into a field.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Chooses entry `index` of a drop-down list with the keys a user presses on it.
void Choose(forms::ComboBox& box, int index)
{
    QWidget* w = box.Widget();
    // Home sets a known start, so the result does not depend on the entry chosen before. For index
    // 2 the box goes to 0, then 1, then 2. It passes through the entries between, so a caller that
    // needs the final list must wait for the scan to settle.
    Key(w, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        Key(w, Qt::Key_Down);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(box.ListIndex(), index);
}

// A photo as a camera writes it: a JPEG with a sky, a meadow and a sun.
void WritePhoto(const QString& path, int w, int h, int hue)
{
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter p(&picture);
    // For 320 x 240 the sky fills rows 0 to 159 and the meadow the remaining 80. The meadow's
    // height is what is left of h, not h / 3, so rounding leaves no uncovered row at the bottom.
    QLinearGradient sky(0, 0, 0, h * 2 / 3);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 230));
    sky.setColorAt(1, QColor::fromHsv(hue, 40, 250));
    p.fillRect(0, 0, w, h * 2 / 3, sky);
    // The meadow's hue wraps at 360: a sky of 300 gives 400 % 360 = 40.
    p.fillRect(0, h * 2 / 3, w, h - h * 2 / 3, QColor::fromHsv((hue + 100) % 360, 150, 150));
    p.setBrush(QColor(250, 210, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), h / 10, h / 10);
    // The painter must let go of the image before it is encoded.
    p.end();
    ASSERT_TRUE(gdi::SaveAsJpeg(picture, path, 90));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    // The file is closed when f leaves scope, so the bytes are on disk before a caller sets the
    // file's times. A later write would replace the last-write time again.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The drives a test reports as removable; it counts how often it is asked
// and can hold an answer back, as a hung mount does.
class RecordingDrives {
public:
    RecordingDrives()
    {
        // The source holds a plain pointer to this object and is asked off the window's thread, so
        // the object must outlive every question still open. The destructor sees to that.
        shell::SetRemovableDriveSource([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted before the wait, so a test can tell from Calls() that a held question has
            // arrived although it has no answer yet.
            ++calls_;
            // Waiting releases the mutex, so Set, Calls and Hold still get through while an answer
            // is held back. The list is read only after the wait, so a late answer reports the
            // drives set last.
            held_.wait(lock, [this] { return !hold_; });
            return drives_;
        });
    }
    // The order matters: first let a held answer go, or the wait below could not succeed; then
    // wait until no question is open, since one would still use these members; only then take the
    // source away.
    ~RecordingDrives()
    {
        Hold(false);
        RunUntil([] { return !shell::RemovableDrivesPending(); });
        shell::SetRemovableDriveSource(nullptr);
    }
    void Set(const QList<shell::Drive>& drives)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        drives_ = drives;
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    void Hold(bool hold)
    {
        {
            // The flag changes under the lock, so the change cannot slip in between the source's
            // check of hold_ and its going to sleep, which would lose the wake-up.
            std::lock_guard<std::mutex> lock(mutex_);
            hold_ = hold;
        }
        held_.notify_all();
    }
    // An empty label makes a drive without a name, since the volume name and the caption are both
    // taken from it. The box then shows the root alone.
    static shell::Drive Card(const QString& root, const QString& label)
    {
        shell::Drive d;
        d.root = root;
        d.volumeName = label;
        d.caption = label;
        d.type = shell::DriveType::Removable;
        d.removable = true;
        return d;
    }

private:
    // Guards drives_, calls_ and hold_, which the test and the asking thread share.
    std::mutex mutex_;
    std::condition_variable held_;
    QList<shell::Drive> drives_;
    int calls_ = 0;
    bool hold_ = false;
};

// A memory card as a camera fills it: photos in two DCIM folders, a video,
// a file in the root, a settings folder without photos, files of other
// types, each with its creation day.
struct CameraCard {
    // Without a closing slash; Path puts one between root and the relative name.
    QString root;
    // Read once, before the constructor's body dates the files, so that the files and the
    // expectations built from it count from the same day even if midnight passes during a test.
    QDate today = QDate::currentDate();

    explicit CameraCard(const QString& at) : root(at)
    {
        // The folders must exist before the files are written into them. "dcim-alt/Leer" stays
        // empty and must never show up as a group.
        for (const char* dir : {"DCIM/100NIKON", "DCIM/101NIKON", "MISC", "dcim-alt/Leer"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(dir));
        // The second argument is the day counted from today, the third the hue of the sky. Six
        // photos and one video make the 7 files the dialog lists at first; the other three files
        // appear only under "all files".
        Photo("DCIM/100NIKON/DSC_0001.JPG", -30, 10);
        Photo("DCIM/100NIKON/DSC_0002.JPG", -2, 40);
        Photo("DCIM/100NIKON/DSC_0003.jpg", -1, 80);
        Photo("DCIM/101NIKON/DSC_0104.JPG", 0, 200);
        Photo("DCIM/101NIKON/DSC_0105.jpeg", 0, 220);
        Photo("DSC_0900.JPG", 3, 300); // a camera whose clock runs ahead
        File("DCIM/101NIKON/MOV_0106.AVI", -1, QByteArray(2048, 'v'));
        File("MISC/AUTPRINT.MRK", -30, "[HDR]\r\n");
        File("MISC/NIKON001.DSC", -30, QByteArray(64, 'n'));
        File("LIESMICH", -30, "Kamera\n");
    }
    QString Path(const char* relative) const { return root + QLatin1Char('/') + QLatin1String(relative); }
    void Photo(const char* relative, int day, int hue)
    {
        WritePhoto(Path(relative), 320, 240, hue);
        // The date comes after the writing, because writing a file stamps it with the present
        // time.
        Date(relative, day);
    }
    void File(const char* relative, int day, const QByteArray& bytes)
    {
        WriteBytes(Path(relative), bytes);
        Date(relative, day);
    }
    // A void function of its own, because a fatal ASSERT cannot stand in a constructor.
    void Date(const char* relative, int day)
    {
        // Creation and last write get the same moment, so the day is clear whichever of the two is
        // used. The 10:30 is what the tests later look for in the date column.
        const QDateTime when(today.addDays(day), QTime(10, 30));
        ASSERT_TRUE(sys::SetFileTimeOf(Path(relative), when, sys::FileTimeKind::Creation));
        ASSERT_TRUE(sys::SetFileTimeOf(Path(relative), when, sys::FileTimeKind::LastWrite));
    }
};

using testsupport::LocaleScope;

// ---------------------------------------------------------------- the camera dialog

class CameraImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two are static and outlive the dialog, so without clearing them a test would start
        // with the drive the previous test had shown.
        frmAddFromCam::CurrentDrive.clear();
        frmAddFromCam::DrivePresent.clear();
        card = std::make_unique<CameraCard>(testsupport::HomeDir() + QStringLiteral("/media/NIKON D50"));
        savedAppPath_ = modKorvi::AppPath;
        // The help calls start "manuo" from AppPath. Pointing the path at a folder of the test's
        // own puts the argument recorder in its place. The path is joined to the name directly, so
        // it must end in a slash.
        modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(modKorvi::AppPath);
        testsupport::InstallArgumentRecorder(modKorvi::AppPath + QStringLiteral("manuo"));
    }
    void TearDown() override
    {
        // The dialog goes first, so that it can start no further background pictures; then the
        // running ones finish and their pending events are delivered. The drive source is still in
        // place here, because the fixture's members are destroyed only after TearDown.
        forms::Unload<frmAddFromCam>();
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        modKorvi::AppPath = savedAppPath_;
    }

    // Opens the dialog as the add command does, and waits for its first poll
    // and the list of the drive it chose.
    frmAddFromCam& Open()
    {
        frmAddFromCam& d = forms::Instance<frmAddFromCam>();
        d.Show();
        // "Nothing pending" alone would also hold before the first question is put, so the count
        // must show that one has been asked. EXPECT is used because ASSERT cannot leave a function
        // that returns a value.
        EXPECT_TRUE(RunUntil([&] { return !shell::RemovableDrivesPending() && drives.Calls() >= 1; }));
        Settle(d);
        return d;
    }
    // Waits for the scan of a reload to end.
    void Settle(frmAddFromCam& d)
    {
        EXPECT_TRUE(RunUntil([&] { return !d.Scanning(); }));
        // Delivers what the end of the scan has left in the event queue, so the controls are up to
        // date when the test reads them.
        forms::DoEvents();
    }
    // Five seconds pass: the dialog asks for the drives again.
    void Poll(frmAddFromCam& d)
    {
        // The tick is called directly instead of waited for, so these two checks stand for the
        // real timer: it must be running and set to five seconds.
        ASSERT_EQ(d.tmrAutoReload.Interval(), 5000);
        ASSERT_TRUE(d.tmrAutoReload.Enabled());
        // A tick that falls into an open question asks nothing, so an earlier question has to be
        // answered before this one can count.
        ASSERT_TRUE(RunUntil([] { return !shell::RemovableDrivesPending(); }));
        const int before = drives.Calls();
        d.tmrAutoReload.OnTimer();
        // Both halves are needed: the higher count shows that the tick did ask, the other that the
        // answer has been dealt with.
        ASSERT_TRUE(RunUntil([&] { return drives.Calls() > before && !shell::RemovableDrivesPending(); }));
        Settle(d);
    }
    // The list as shown: group lines as "# name", files by name.
    static QStringList Shown(frmAddFromCam& d)
    {
        QStringList lines;
        // Display positions count from 1 and differ from the item numbers, so each is translated
        // first. The group of the root's own files has an empty caption and therefore comes out as
        // "# ".
        for (int32_t pos = 1; pos <= d.List.ItemOrderCount(); ++pos) {
            const int32_t item = d.List.RealItemFromOrder(pos);
            lines << (d.List.ItemIsGroupHeader(item) ? QStringLiteral("# ") : QString()) +
                         d.List.ColCaption(item, 1);
        }
        return lines;
    }
    // Clicks the row at display position pos of the list.
    static void ClickRow(frmAddFromCam& d, int32_t pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // This may scroll the list, so it has to come before the scroll offset is read for y.
        // Position 5 in an unscrolled list is hit four and a half row heights down, the middle of
        // its row.
        d.List.EnsureVisible(pos, 1);
        const int y = (pos - 1) * d.List.RowHeight + d.List.RowHeight / 2 - d.List.ListTopMinus();
        ClickWidget(d.List.picList.Widget(), QPoint(40, y), mods);
    }
    // The arguments the recorder has noted since the last call, joined by blanks. Tests that ask
    // for help several times rely on an earlier call's words not coming back.
    QString Manual()
    {
        return testsupport::TakeRecordedArguments(modKorvi::AppPath + QStringLiteral("manuo")).join(' ');
    }

    RecordingDrives drives;
    std::unique_ptr<CameraCard> card;
    QString savedAppPath_;
};

TEST_F(CameraImport, OpensCentredOnItsOwner)
{
    forms::Form owner;
    owner.Move(20, 30, 780, 560);
    owner.Show();
    forms::DoEvents();
    frmAddFromCam& d = forms::Instance<frmAddFromCam>();
    d.Show(forms::vbModeless, &owner);
    forms::DoEvents();
    const QRect over = owner.Widget()->frameGeometry();
    const QRect dialog = d.Widget()->frameGeometry();
    // A window that was never placed would stand at the origin. The two pixels of tolerance below
    // allow for halves lost when sizes are odd.
    EXPECT_NE(dialog.topLeft(), QPoint(0, 0));
    EXPECT_LE(std::abs(dialog.center().x() - over.center().x()), 2);
    EXPECT_LE(std::abs(dialog.center().y() - over.center().y()), 2);
    // Unloaded here and not left to TearDown, because the owner is a local that ends with this
    // body and the dialog must not outlast it.
    forms::Unload<frmAddFromCam>();
    forms::DoEvents();
}

TEST_F(CameraImport, NoDrivePanelUntilADriveAppearsAtTheNextPoll)
{
    // No drives have been set, so the first poll's answer is an empty list.
    frmAddFromCam& d = Open();
    EXPECT_TRUE(d.fraNoFound.Visible());
    EXPECT_FALSE(d.lstDrives.Visible());
    EXPECT_FALSE(d.Label7.Visible());
    EXPECT_FALSE(d.Label12.Visible());
    EXPECT_FALSE(d.List.UserControl.Visible());
    EXPECT_FALSE(d.btnOK.Enabled());
    // Centred across the dialog and in the part above the buttons.
    EXPECT_NEAR(d.fraNoFound.Left() + d.fraNoFound.Width() / 2, d.ScaleWidth() / 2, 1);
    EXPECT_NEAR(d.fraNoFound.Top() + d.fraNoFound.Height() / 2, d.fraButtons.Top() / 2, 1);

    // The card goes in; the next poll finds it and lists its files.
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    Poll(d);
    EXPECT_FALSE(d.fraNoFound.Visible());
    EXPECT_TRUE(d.lstDrives.Visible() && d.Label7.Visible() && d.Label12.Visible());
    ASSERT_EQ(d.lstDrives.ListCount(), 1);
    // A named drive is written as "name (root)"; the stick further down has no name and shows only
    // its root.
    EXPECT_EQ(d.lstDrives.List(0), QStringLiteral("NIKON D50 (") + card->root + QLatin1Char(')'));
    EXPECT_EQ(frmAddFromCam::CurrentDrive, card->root);
    EXPECT_TRUE(d.List.UserControl.Visible());
    // Six photos and the video; the first entry of the type box leaves the other three files out.
    EXPECT_EQ(d.List.ItemCount(), 7);
    EXPECT_EQ(d.lblStatus.Caption(), QStringLiteral("0 von 7 Dateien ausgewählt"));

    // A stick without a name comes as well and is shown at once; the card is
    // still in the box.
    const QString stick = testsupport::HomeDir() + QStringLiteral("/media/stick");
    QDir().mkpath(stick);
    WritePhoto(stick + QStringLiteral("/urlaub.jpg"), 64, 48, 30);
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50")),
                RecordingDrives::Card(stick, QString())});
    Poll(d);
    ASSERT_EQ(d.lstDrives.ListCount(), 2);
    EXPECT_EQ(d.lstDrives.List(1), stick);
    // A drive that has just appeared becomes the chosen one, even though the card was on show.
    EXPECT_EQ(d.lstDrives.ListIndex(), 1);
    // The only file lies in the stick's root, so it stands below the group line with the empty
    // caption.
    EXPECT_EQ(Shown(d), (QStringList{"# ", "urlaub.jpg"}));
    EXPECT_EQ(d.lblStatus.Caption(), QStringLiteral("Die einzige Datei nicht ausgewählt"));

    // A poll that changes nothing keeps the user's selection.
    ClickRow(d, 2);
    // Row 1 is the group line, so row 2 is the file. With a single file the status has its own
    // wording instead of "1 von 1".
    EXPECT_EQ(d.lblStatus.Caption(), QStringLiteral("Die einzige Datei ausgewählt"));
    Poll(d);
    // An unchanged answer must not start a rescan, because a rescan drops the selection.
    EXPECT_EQ(d.List.SelectedItems.Count(), 1);

    // The user picks the card in the box with the keys.
    Choose(d.lstDrives, 0);
    Settle(d);
    EXPECT_EQ(frmAddFromCam::CurrentDrive, card->root);
    EXPECT_EQ(d.List.ItemCount(), 7);

    // The stick goes: the box is rebuilt; the card goes too: the panel is back.
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    Poll(d);
    // The drive that went was not the one shown, so the card stays current although the box was
    // filled anew.
    EXPECT_EQ(d.lstDrives.ListCount(), 1);
    EXPECT_EQ(frmAddFromCam::CurrentDrive, card->root);
    drives.Set({});
    Poll(d);
    EXPECT_TRUE(d.fraNoFound.Visible());
    // With no drive left the static path is emptied too, so a later opening does not look for a
    // card that is gone.
    EXPECT_TRUE(frmAddFromCam::CurrentDrive.isEmpty());
    EXPECT_FALSE(d.btnOK.Enabled());
}

TEST_F(CameraImport, AHungMountNeverHoldsTheWindow)
{
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    ASSERT_EQ(d.List.ItemCount(), 7);
    // Should an ASSERT below end the test early, the destructor of the recording drives still lets
    // the held answer go.
    drives.Hold(true);
    const int before = drives.Calls();
    // The tick has to return although the source is blocked; if the question were put on the
    // window's own thread, the test would hang right here.
    d.tmrAutoReload.OnTimer();
    // The count rises before the source waits, so from here on the question is known to be stuck.
    ASSERT_TRUE(RunUntil([&] { return drives.Calls() == before + 1; }));
    // The window goes on working while the question waits ...
    Choose(d.cmbTypes, 1);
    Settle(d);
    // The second type entry drops the video from the 7 files. Getting this result means a whole
    // rescan ran while the drives' answer was outstanding.
    EXPECT_EQ(d.List.ItemCount(), 6);
    // ... and asks nothing more until the answer has come.
    d.tmrAutoReload.OnTimer();
    forms::DoEvents();
    EXPECT_EQ(drives.Calls(), before + 1);
    drives.Hold(false);
    ASSERT_TRUE(RunUntil([] { return !shell::RemovableDrivesPending(); }));
    Poll(d);
    // One held question and one from Poll: the tick that came in between was dropped, not saved up
    // for later.
    EXPECT_EQ(drives.Calls(), before + 2);
}

TEST_F(CameraImport, FilesGroupedByFolderByDayOrNotAtAll)
{
    // The days are written in German even where the system speaks English.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Named explicitly, because the default locale is English inside this test and the expected
    // German dates must not follow it.
    const QLocale german(QLocale::German, QLocale::Germany);
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();

    // By folder (the dialog's first choice): the root's own files first, the
    // folder column gone; folders without wanted files form no group.
    EXPECT_EQ(d.cmbGroup.ListIndex(), 1);
    // Ten rows: three group lines and the 7 files. MISC holds only files that the type filter
    // rejects and "dcim-alt/Leer" holds none, so neither gets a line.
    EXPECT_EQ(Shown(d), (QStringList{"# ", "DSC_0900.JPG", "# DCIM/100NIKON", "DSC_0001.JPG", "DSC_0002.JPG",
                                     "DSC_0003.jpg", "# DCIM/101NIKON", "DSC_0104.JPG", "DSC_0105.jpeg",
                                     "MOV_0106.AVI"}));
    std::vector<int16_t> order;
    // Gives the columns on show in their order. Three here and four when grouped by day, since the
    // folder column, number 3, would only repeat the group line.
    d.List.GetColOrd(order);
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 2}));

    // By creation day: oldest first; today and the two days before by name;
    // the file from the future under its own day.
    Choose(d.cmbGroup, 2);
    Settle(d);
    const QDate today = card->today;
    auto day = [&](int offset) { return german.toString(today.addDays(offset), QLocale::LongFormat); };
    // The three files of 30 days ago that are neither photo nor video are filtered out, so only
    // DSC_0001 stands in the oldest group. Only today and the two days before are named; day 3 in
    // the future gets a bare date.
    const QStringList byDay{"# " + day(-30),
                            "DSC_0001.JPG",
                            "# Vorgestern (" + day(-2) + ")",
                            "DSC_0002.JPG",
                            "# Gestern (" + day(-1) + ")",
                            "DSC_0003.jpg",
                            "MOV_0106.AVI",
                            "# Heute (" + day(0) + ")",
                            "DSC_0104.JPG",
                            "DSC_0105.jpeg",
                            "# " + day(3),
                            "DSC_0900.JPG"};
    EXPECT_EQ(Shown(d), byDay);
    d.List.GetColOrd(order);
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 2, 3}));
    // Items are found by their full path, which stays the same however the list is grouped or
    // sorted.
    const int32_t item = d.List.ItemFromTagKey(card->Path("DCIM/100NIKON/DSC_0002.JPG"));
    EXPECT_EQ(d.List.ColCaption(item, 2),
              german.toString(today.addDays(-2), QLocale::ShortFormat) + QStringLiteral(" 10:30"));
    EXPECT_EQ(d.List.ColCaption(item, 3), QStringLiteral("DCIM/100NIKON"));

    // Not at all: one sorted list; the root's file has an empty folder.
    Choose(d.cmbGroup, 0);
    Settle(d);
    EXPECT_FALSE(d.List.GroupMode);
    // The folders no longer matter for the order: DSC_0900 from the root now follows DSC_0105 from
    // DCIM/101NIKON.
    EXPECT_EQ(Shown(d), (QStringList{"DSC_0001.JPG", "DSC_0002.JPG", "DSC_0003.jpg", "DSC_0104.JPG",
                                     "DSC_0105.jpeg", "DSC_0900.JPG", "MOV_0106.AVI"}));
    EXPECT_EQ(d.List.ColCaption(d.List.ItemFromTagKey(card->Path("DSC_0900.JPG")), 3), QString());
}

TEST_F(CameraImport, FilesCopiedOntoTheCardAreDatedWhenTheyWereWritten)
{
    // Copied onto the card today, each file keeps the time of its last write
    // (at midnight, so that today's write lies in the past at any hour).
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QDate today = card->today;
    struct Case {
        const char* file;
        int written; // days from today
    };
    // Deliberately not in the order of their days, so a list that merely kept the order of writing
    // would not pass.
    const Case cases[] = {{"KOPIE/IMG_0001.JPG", -5}, {"KOPIE/IMG_0002.JPG", -40}, {"KOPIE/IMG_0003.JPG", 0}};
    QDir().mkpath(card->Path("KOPIE"));
    for (const Case& c : cases) {
        WritePhoto(card->Path(c.file), 64, 48, 100);
        // Only the last write is set back; the creation time stays at the moment the test made the
        // file, as with a copy. The day shown must therefore come from the last write.
        ASSERT_TRUE(sys::SetFileTimeOf(card->Path(c.file), QDateTime(today.addDays(c.written), QTime(0, 0)),
                                       sys::FileTimeKind::LastWrite));
    }
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    Choose(d.cmbGroup, 2);
    Settle(d);
    const QStringList shown = Shown(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QDate day = today.addDays(c.written);
        const int32_t item = d.List.ItemFromTagKey(card->Path(c.file));
        ASSERT_GT(item, 0);
        EXPECT_EQ(d.List.ColCaption(item, 2),
                  QLocale().toString(day, QLocale::ShortFormat) + QStringLiteral(" 00:00"));
        // Under the group of its own day.
        const QString name = QFileInfo(card->Path(c.file)).fileName();
        const qsizetype at = shown.indexOf(name);
        // Position 0 is always a group line, so a file must lie further down; a missing name gives
        // -1 and fails here too.
        ASSERT_GT(at, 0);
        QString group;
        // Walks upwards from the file to the nearest group line, which is the group it is shown
        // under.
        for (qsizetype i = at; i >= 0 && group.isEmpty(); --i)
            if (shown[i].startsWith(QStringLiteral("# ")))
                group = shown[i];
        // Contained, not equal, because the line for today wraps its date as "Heute (...)".
        EXPECT_TRUE(group.contains(QLocale().toString(day, QLocale::LongFormat))) << group.toStdString();
    }
}

TEST_F(CameraImport, TypeFilterListsOnlyTheChosenTypes)
{
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    // Without groups the shown lines are file names only and can be compared with the plain lists
    // below.
    Choose(d.cmbGroup, 0);
    Settle(d);
    struct Case {
        int index;
        QStringList files;
    };
    const QStringList photos{"DSC_0001.JPG", "DSC_0002.JPG",  "DSC_0003.jpg",
                             "DSC_0104.JPG", "DSC_0105.jpeg", "DSC_0900.JPG"};
    const Case cases[] = {
        {0, photos + QStringList{"MOV_0106.AVI"}},
        {1, photos},
        {2, {"MOV_0106.AVI"}},
        // Every file, also one without an extension.
        {3, photos + QStringList{"LIESMICH", "MOV_0106.AVI", "AUTPRINT.MRK", "NIKON001.DSC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(d.cmbTypes, c.index);
        Settle(d);
        QStringList shown = Shown(d), expected = c.files;
        // Both sides are sorted alike, so the test checks which files are listed and leaves their
        // display order to the grouping test.
        shown.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(CameraImport, SelectionPreviewAndOkReturnThePathsInSelectionOrder)
{
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    // Index 4 of the lines is position 5 for ClickRow, which counts from 1: two rows for the root,
    // the line of 100NIKON, DSC_0001, then this file.
    ASSERT_EQ(Shown(d)[4], QStringLiteral("DSC_0002.JPG"));
    EXPECT_FALSE(d.btnOK.Enabled());
    EXPECT_FALSE(d.View.Frame.Visible()) << "the hint shows until a file is chosen";

    ClickRow(d, 5);
    EXPECT_EQ(d.lblStatus.Caption(), QStringLiteral("1 von 7 Dateien ausgewählt"));
    EXPECT_TRUE(d.btnOK.Enabled());
    EXPECT_EQ(d.fraInfos.Caption(), QStringLiteral("DSC_0002.JPG"));
    EXPECT_TRUE(d.View.Frame.Visible());
    EXPECT_EQ(d.View.PicFile(), card->Path("DCIM/100NIKON/DSC_0002.JPG"));
    EXPECT_FALSE(d.View.LoadingError);

    // With Ctrl the root's photo joins; a click on a folder's line takes its files.
    ClickRow(d, 2, Qt::ControlModifier);
    EXPECT_EQ(d.fraInfos.Caption(), QStringLiteral("DSC_0900.JPG"));
    ClickRow(d, 7, Qt::ControlModifier);
    // Row 7 is the line of DCIM/101NIKON with its three files, so 1 + 1 + 3 are chosen. The group
    // line itself is not counted.
    EXPECT_EQ(d.lblStatus.Caption(), QStringLiteral("5 von 7 Dateien ausgewählt"));
    EXPECT_EQ(d.fraInfos.Caption(), QStringLiteral("DSC_0900.JPG")) << "a group line keeps the preview";

    Click(d.btnOK);
    // OK only hides the dialog. It stays loaded, so that the caller can still fetch the list of
    // files from it.
    EXPECT_FALSE(d.Visible());
    ASSERT_TRUE(d.SelectedFiles);
    QStringList paths;
    for (int32_t i = 1; i <= d.SelectedFiles->Count(); ++i)
        paths << d.SelectedFiles->Item(i);
    // The two files clicked one by one must come first, in the order of the clicks and not of the
    // list: DSC_0002 stands below DSC_0900 on the screen.
    EXPECT_EQ(paths.mid(0, 2),
              (QStringList{card->Path("DCIM/100NIKON/DSC_0002.JPG"), card->Path("DSC_0900.JPG")}));
    // The three files taken with one click on the group line have no click order among them, so
    // they are sorted before the comparison.
    QStringList rest = paths.mid(2);
    rest.sort();
    EXPECT_EQ(rest, (QStringList{card->Path("DCIM/101NIKON/DSC_0104.JPG"),
                                 card->Path("DCIM/101NIKON/DSC_0105.jpeg"),
                                 card->Path("DCIM/101NIKON/MOV_0106.AVI")}));
}

TEST_F(CameraImport, AnotherChoiceRescansAndCancelReturnsNoList)
{
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    ClickRow(d, 2);
    ASSERT_EQ(d.List.SelectedItems.Count(), 1);
    Choose(d.cmbTypes, 1);
    Settle(d);
    // A new type means a new scan, and the new list starts with nothing chosen, even though
    // DSC_0900 is in it again.
    EXPECT_EQ(d.List.SelectedItems.Count(), 0);
    EXPECT_FALSE(d.btnOK.Enabled());
    // The preview stays with the file previewed before.
    EXPECT_EQ(d.fraInfos.Caption(), QStringLiteral("DSC_0900.JPG"));

    ClickRow(d, 2);
    Click(d.btnCancel);
    // Cancelling unloads the form, where OK leaves it loaded; d must not be used after this point.
    EXPECT_FALSE(forms::IsLoaded<frmAddFromCam>());

    // The close box does the same; the drive shown stays for the next opening.
    frmAddFromCam& again = Open();
    EXPECT_EQ(frmAddFromCam::CurrentDrive, card->root);
    // The type filter was set to photos before the cancel. All 7 files are back, so the new dialog
    // starts from its first filter again, and only the drive is remembered.
    EXPECT_EQ(again.List.ItemCount(), 7);
    ClickRow(again, 2);
    again.Widget()->close();
    EXPECT_FALSE(forms::IsLoaded<frmAddFromCam>());
}

TEST_F(CameraImport, HelpFromButtonKeyAndLinks)
{
    frmAddFromCam& d = Open();
    // No drive has been set, so the no-drive panel is up and Label11 in it can be clicked. Label12
    // shows only beside a drive's list, which is why the card goes in before its turn.
    Click(d.btnHelp);
    EXPECT_EQ(Manual(), QStringLiteral("usage_addfromcam"));
    ClickWidget(d.Label11.Widget(), QPoint(10, 5));
    EXPECT_EQ(Manual(), QStringLiteral("usage_camnotfound"));
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    Poll(d);
    ClickWidget(d.Label12.Widget(), QPoint(10, 5));
    EXPECT_EQ(Manual(), QStringLiteral("usage_camnotfound"));
    d.List.picList.SetFocus();
    // The key goes to the list and not to the form, so this also checks that F1 is noticed while a
    // control has the focus.
    Key(d.List.picList.Widget(), Qt::Key_F1);
    EXPECT_EQ(Manual(), QStringLiteral("usage_addfromcam"));
}

TEST_F(CameraImport, ASmallWindowKeepsTheLeastLayout)
{
    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    frmAddFromCam& d = Open();
    // Smaller than the least layout in both directions, so the right and lower edges of the
    // controls lie outside the window.
    d.Move(d.Left(), d.Top(), 400, 300);
    forms::DoEvents();
    // Laid out for 570 x 370: the buttons in that corner, the list beside the preview.
    EXPECT_EQ(d.fraButtons.Left() + d.fraButtons.Width(), 570);
    EXPECT_EQ(d.fraButtons.Top() + d.fraButtons.Height(), 370);
    // The three 16s are the margins left of the list, between list and preview, and right of the
    // preview.
    EXPECT_EQ(d.List.UserControl.Width(), 570 - 3 * 16 - d.fraInfos.Width());
    d.Move(d.Left(), d.Top(), 900, 600);
    forms::DoEvents();
    // Above the least size the same corner follows the window instead of the fixed 570 x 370.
    EXPECT_EQ(d.fraButtons.Left() + d.fraButtons.Width(), d.ScaleWidth());
    EXPECT_EQ(d.fraInfos.Left() + d.fraInfos.Width() + 16, d.ScaleWidth());
    EXPECT_EQ(d.fraBottom.Top() + d.fraBottom.Height(), d.ScaleHeight());
}

// ---------------------------------------------------------------- what a snapshot shows

// Where the control stands in the form's picture.
QRect PlaceIn(forms::Form& form, forms::Control& control)
{
    // mapTo needs the form's widget to be an ancestor of the control's. The rectangle fits a
    // grabbed picture as long as that has one pixel for each widget unit.
    return QRect(control.Widget()->mapTo(form.Widget(), QPoint(0, 0)), control.Widget()->size());
}

// Counts the pixels with a grey value below 100 of 255. The area must lie inside the picture; an
// empty one gives 0.
int DarkPixels(const QImage& picture, const QRect& area)
{
    int dark = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence the "<=".
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    return dark;
}

TEST_F(CameraImport, Snapshots)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    modKorvi::AppPath = testsupport::ProgramDataDir(); // the buttons' artwork
    forms::Unload<frmEmpty>();
    frmAddFromCam& d = Open();
    const QImage noDrive = d.Grab();
    EXPECT_FALSE(
        testsupport::SaveSnapshot(noDrive, QStringLiteral("import_add_from_cam_no_drive")).isEmpty());
    // The notice that no drive was found shows its bold first line.
    EXPECT_GT(DarkPixels(noDrive, PlaceIn(d, d.lblNoFound1)), 40);

    drives.Set({RecordingDrives::Card(card->root, QStringLiteral("NIKON D50"))});
    Poll(d);
    Choose(d.cmbGroup, 2);
    Settle(d);
    // Grouped by day, row 6 is DSC_0003 and row 9 DSC_0104, so the range chosen with Shift runs
    // over the video and across the line of "Heute".
    ClickRow(d, 6);
    ClickRow(d, 9, Qt::ShiftModifier);
    forms::DoEvents();
    const QImage chosen = d.Grab();
    EXPECT_FALSE(testsupport::SaveSnapshot(chosen, QStringLiteral("import_add_from_cam")).isEmpty());
}

// ---------------------------------------------------------------- the walk

TEST(FileScan, WalkStopsAtLinkLoopsAtTheDepthLimitAndWhenCancelled)
{
    const QString root = testsupport::HomeDir() + QStringLiteral("/karte");
    QDir().mkpath(root + QStringLiteral("/a/b"));
    WriteBytes(root + QStringLiteral("/a/b/x.jpg"), "x");
    // A link back to the root: a walk that followed it blindly would meet x.jpg again on every
    // round.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/b/zurueck")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/a/selbst"), root + QStringLiteral("/a/selbst")));
    // Links into the running system's own folders are never walked.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), root + QStringLiteral("/prozesse")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev"), root + QStringLiteral("/a/geraete")));
    // Deeper than any card: the walk stops at its limit.
    QString deep = root + QStringLiteral("/tief");
    // The file at the end lies MaxDepth + 3 folders below "tief", well past the limit.
    for (int i = 0; i < modFileScan::MaxDepth + 3; ++i)
        deep += QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(deep));
    WriteBytes(deep + QStringLiteral("/zu-tief.jpg"), "z");
    QString limit = root + QStringLiteral("/tief");
    // Starts at 1, because "tief" is itself the first level below the root. The path ends at level
    // MaxDepth, the last one whose files must still be found.
    for (int i = 1; i < modFileScan::MaxDepth; ++i)
        limit += QStringLiteral("/d");
    WriteBytes(limit + QStringLiteral("/tief.jpg"), "t");

    QStringList found;
    // True means that the walk ran to its end. Without a cancel flag nothing can break it off.
    EXPECT_TRUE(modFileScan::WalkFolders(root, true, nullptr,
                                         [&](const QString& path, const QString&) { found << path; }));
    QStringList names;
    for (const QString& f : found)
        names << QFileInfo(f).fileName();
    names.sort();
    // x.jpg once only, so the loop was not walked; the file at the limit is in, the one beyond it
    // is not. The link to itself leads to no folder and is reported like a file.
    EXPECT_EQ(names, (QStringList{"selbst", "tief.jpg", "x.jpg"}));

    std::atomic<bool> cancel{false};
    int seen = 0;
    // The flag goes up during the first report. Three files could be found, so a count of 1 shows
    // that the flag is looked at between files, and the result false tells a broken-off walk from
    // a finished one.
    EXPECT_FALSE(modFileScan::WalkFolders(root, true, &cancel, [&](const QString&, const QString&) {
        ++seen;
        cancel = true;
    }));
    EXPECT_EQ(seen, 1);
}

TEST(FileScan, DayCaptionsComeFromTheLocalDate)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // A fixed Sunday, so the captions can be written out in full. DayCaption takes today as an
    // argument and does not read the clock.
    const QDate today(2026, 12, 13);
    struct Case {
        int offset;
        const char* caption;
    };
    const Case cases[] = {
        {0, "Heute (Sonntag, 13. Dezember 2026)"},
        {-1, "Gestern (Samstag, 12. Dezember 2026)"},
        {-2, "Vorgestern (Freitag, 11. Dezember 2026)"},
        {-3, "Donnerstag, 10. Dezember 2026"},
        {1, "Montag, 14. Dezember 2026"},
        {2, "Dienstag, 15. Dezember 2026"},
        {-365, "Samstag, 13. Dezember 2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modFileScan::DayCaption(today.addDays(c.offset), today), QString::fromUtf8(c.caption))
            << c.offset;
    // Days are counted from the first day of 1900, and earlier ones are negative. Groups sorted by
    // this number therefore put very old files first.
    EXPECT_EQ(modFileScan::DayNumber(QDate(1900, 1, 1)), 0);
    EXPECT_EQ(modFileScan::DayNumber(QDate(1899, 12, 30)), -2);
    // A file with a time far back: its own group before all others.
    const QString root = testsupport::HomeDir() + QStringLiteral("/alt");
    QDir().mkpath(root);
    WriteBytes(root + QStringLiteral("/a.jpg"), "a");
    WriteBytes(root + QStringLiteral("/b.jpg"), "b");
    // Only the creation time goes back; the last write stays at the present. Here the creation is
    // the earlier of the two and gives the day, while for the copies on the card it was the last
    // write.
    ASSERT_TRUE(sys::SetFileTimeOf(root + QStringLiteral("/a.jpg"),
                                   QDateTime(QDate(1890, 5, 1), QTime(12, 0)), sys::FileTimeKind::Creation));
    const modFileScan::ScanResult r =
        modFileScan::ScanFiles(root, modFileScan::ByDay, {}, QDate::currentDate());
    // Two days and a first entry that no file here uses: the days' groups start at 1, so a.jpg of
    // 1890 is in group 1 and b.jpg in group 2.
    ASSERT_EQ(r.GroupNames.size(), 3u);
    EXPECT_EQ(r.GroupNames[1], QLocale().toString(QDate(1890, 5, 1), QLocale::LongFormat));
    ASSERT_EQ(r.Files.size(), 2u);
    EXPECT_EQ(r.Files[0].Group, 1);
    EXPECT_EQ(r.Files[1].Group, 2);
}

// ---------------------------------------------------------------- the folder dialog

// Finds the folder's node and presses the mouse on it, as the user does
// after opening the way there.
void PickFolder(frmAddFromFld& d, const QString& path)
{
    // FindPath opens the way and selects the node, but the choice is then made with a real click,
    // so the dialog reacts as it would to the user.
    ASSERT_TRUE(d.tree.FindPath(path));
    forms::Node* node = d.tree.tree.SelectedItem();
    ASSERT_TRUE(node);
    node->EnsureVisible();
    // Lets the scrolling take effect before the rows are probed; otherwise the click could land
    // where the node stood before.
    forms::DoEvents();
    // A scroll area gets its mouse events through its viewport, so a click sent to the tree's
    // outer widget would not reach the nodes.
    QWidget* viewport = static_cast<QAbstractScrollArea*>(d.tree.tree.Widget())->viewport();
    int y = -1;
    // Tries each height from the top until the hit test names the node, which gives the first
    // pixel line of its row without knowing the row height.
    for (int yy = 0; yy < viewport->height() && y < 0; ++yy)
        if (d.tree.tree.HitTest(60, float(yy)) == node)
            y = yy;
    ASSERT_GE(y, 0);
    // The hit test counts from the tree's outer corner, the click from the viewport's, so the
    // point is converted.
    ClickWidget(viewport, viewport->mapFrom(d.tree.tree.Widget(), QPoint(60, y)));
    ASSERT_EQ(d.tree.CurrentPath(), path);
}

class FolderImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::HomeDir() + QStringLiteral("/Bilder/Urlaub");
        for (const char* dir : {"Tag 1/Strand", "Tag 2", "leer"})
            QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(dir));
        // All are JPEG data whatever their ending, c.bmp included: these tests look only at the
        // names that the walk finds.
        for (const char* file : {"b.jpg", "A.JPG", "Tag 1/c.bmp", "Tag 2/d.jpeg", "Tag 1/Strand/e.jpg"})
            WritePhoto(folder + QLatin1Char('/') + QLatin1String(file), 80, 60, 120);
        WriteBytes(folder + QStringLiteral("/film.mpg"), QByteArray(512, 'm'));
        // A file without an extension, which only the "all files" entry may list.
        WriteBytes(folder + QStringLiteral("/notiz"), "n");
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(modKorvi::AppPath);
        testsupport::InstallArgumentRecorder(modKorvi::AppPath + QStringLiteral("manuo"));
    }
    void TearDown() override
    {
        forms::Unload<frmAddFromFld>();
        forms::DoEvents();
        modKorvi::AppPath = savedAppPath_;
    }
    frmAddFromFld& Open()
    {
        frmAddFromFld& d = forms::Instance<frmAddFromFld>();
        d.Show();
        forms::DoEvents();
        return d;
    }
    static QStringList Names(frmAddFromFld& d, const QString& base)
    {
        QStringList names;
        // Without a list the result is empty, just as for an empty list, so a test that must tell
        // the two apart has to look at SelectedFiles itself.
        for (int32_t i = 1; d.SelectedFiles && i <= d.SelectedFiles->Count(); ++i)
            names << d.SelectedFiles->Item(i).mid(base.size() + 1);
        return names;
    }
    QString folder;
    QString savedAppPath_;
};

TEST_F(FolderImport, OkWithoutAFolderKeepsTheDialogOpen)
{
    frmAddFromFld& d = Open();
    EXPECT_EQ(d.tree.CurrentPath(), QString()) << "no folder is chosen for the user";
    Click(d.btnOK);
    forms::DoEvents();
    EXPECT_TRUE(d.Visible());
    // Null, not empty: no walk has taken place.
    EXPECT_FALSE(d.SelectedFiles);
}

TEST_F(FolderImport, OkWalksTheFolderAndItsSubFoldersLevelByLevel)
{
    struct Case {
        int type;
        bool subFolders;
        QStringList files;
    };
    // The last file shows the order: both "Tag" folders are finished before "Tag 1/Strand", where
    // a walk going straight down would list e.jpg before d.jpeg.
    const Case cases[] = {
        {0, false, {"A.JPG", "b.jpg", "film.mpg"}},
        {0, true, {"A.JPG", "b.jpg", "film.mpg", "Tag 1/c.bmp", "Tag 2/d.jpeg", "Tag 1/Strand/e.jpg"}},
        {1, true, {"A.JPG", "b.jpg", "Tag 1/c.bmp", "Tag 2/d.jpeg", "Tag 1/Strand/e.jpg"}},
        {2, true, {"film.mpg"}},
        {3, false, {"A.JPG", "b.jpg", "film.mpg", "notiz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.subFolders);
        frmAddFromFld& d = Open();
        PickFolder(d, folder);
        EXPECT_TRUE(d.chkSubflds.Enabled());
        Choose(d.cmbTypes, c.type);
        if (c.subFolders)
            ClickWidget(d.chkSubflds.Widget(), QPoint(8, 8));
        EXPECT_EQ(d.chkSubflds.Value(), c.subFolders ? forms::vbChecked : forms::vbUnchecked);
        Click(d.btnOK);
        // The dialog closes only when the walk is over, so its list is complete once it is hidden.
        ASSERT_TRUE(RunUntil([&] { return !d.Visible(); }));
        EXPECT_EQ(Names(d, folder), c.files);
        // Each case needs a fresh dialog, because the click on the check box toggles it and must
        // start from unticked.
        forms::Unload<frmAddFromFld>();
        forms::DoEvents();
    }
}

TEST_F(FolderImport, PngPhotosAndMp4VideosAreListedAndTaken)
{
    // What the decoders and the player open is offered and found, after the
    // classic types in their familiar order.
    const QString mixed = testsupport::HomeDir() + QStringLiteral("/Bilder/Gemischt");
    QDir().mkpath(mixed);
    WritePhoto(mixed + QStringLiteral("/a.jpg"), 80, 60, 120);
    // The ending in capitals checks that types are matched without regard to case.
    QImage png(40, 30, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    ASSERT_TRUE(png.save(mixed + QStringLiteral("/bild.PNG"), "PNG"));
    WriteBytes(mixed + QStringLiteral("/film.mp4"), QByteArray(512, 'm'));
    WriteBytes(mixed + QStringLiteral("/notiz.txt"), "n");
    struct Case {
        int type;
        QString caption;
        QStringList files;
    };
    const Case cases[] = {
        {0,
         "Bilder und Videos (*.jpg, *.jpeg, *.bmp, *.png, *.mpg, *.avi, *.mpeg, *.wmv, *.mp4, *.m4v, *.mov)",
         {"a.jpg", "bild.PNG", "film.mp4"}},
        {1, "Bilder (*.jpg, *.jpeg, *.bmp, *.png)", {"a.jpg", "bild.PNG"}},
        {2, "Videos (*.mpg, *.avi, *.mpeg, *.wmv, *.mp4, *.m4v, *.mov)", {"film.mp4"}},
        {3, "Alle Dateien (*.*)", {"a.jpg", "bild.PNG", "film.mp4", "notiz.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        frmAddFromFld& d = Open();
        EXPECT_EQ(d.cmbTypes.List(c.type), c.caption);
        {
            // The chosen list shows whole in the box, which lies inside the dialog.
            auto* box = qobject_cast<QComboBox*>(d.cmbTypes.Widget());
            ASSERT_NE(box, nullptr);
            // The style is asked for the part of the box left for text, without arrow and frame;
            // comparing with the whole width would let a cut-off caption pass.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const QRect text =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(c.caption), text.width())
                << "the box is " << box->width() << " pixels wide";
            // At least 8 pixels stay free between the box and the dialog's right edge.
            EXPECT_LE(box->geometry().right(), d.ClientWidget()->width() - 8);
        }
        PickFolder(d, mixed);
        Choose(d.cmbTypes, c.type);
        Click(d.btnOK);
        ASSERT_TRUE(RunUntil([&] { return !d.Visible(); }));
        QStringList names = Names(d, mixed);
        // The order is not the matter here; the expected lists are written in the sorted order.
        names.sort(Qt::CaseInsensitive);
        EXPECT_EQ(names, c.files);
        forms::Unload<frmAddFromFld>();
        forms::DoEvents();
    }
}

TEST_F(FolderImport, ACheckMarkStaysForAFolderWithoutSubFolders)
{
    frmAddFromFld& d = Open();
    PickFolder(d, folder);
    // Ticked while the folder still has sub folders, since the box is disabled for one without and
    // could not be clicked there.
    ClickWidget(d.chkSubflds.Widget(), QPoint(8, 8));
    PickFolder(d, folder + QStringLiteral("/Tag 2"));
    EXPECT_FALSE(d.chkSubflds.Enabled());
    EXPECT_EQ(d.chkSubflds.Value(), forms::vbChecked);
    // An empty folder gives an empty list, which is not "cancelled".
    PickFolder(d, folder + QStringLiteral("/leer"));
    Click(d.btnOK);
    ASSERT_TRUE(RunUntil([&] { return !d.Visible(); }));
    // An existing list with no entries: OK was pressed and nothing was found. A caller can tell
    // this from the null of a dialog that returned no choice.
    ASSERT_TRUE(d.SelectedFiles);
    EXPECT_EQ(d.SelectedFiles->Count(), 0);
}

TEST_F(FolderImport, CancelCloseAndHelp)
{
    frmAddFromFld& d = Open();
    Key(d.cmbTypes.Widget(), Qt::Key_F1);
    EXPECT_EQ(testsupport::TakeRecordedArguments(modKorvi::AppPath + QStringLiteral("manuo")),
              QStringList{"usage_addfromfld"});
    Click(d.btnHelp);
    EXPECT_EQ(testsupport::TakeRecordedArguments(modKorvi::AppPath + QStringLiteral("manuo")),
              QStringList{"usage_addfromfld"});
    // A folder is chosen first, so the cancel has to throw away a choice that OK would have
    // accepted.
    PickFolder(d, folder);
    Click(d.btnCancel);
    EXPECT_FALSE(forms::IsLoaded<frmAddFromFld>());
}

TEST_F(FolderImport, Snapshot)
{
    modKorvi::AppPath = testsupport::ProgramDataDir(); // the buttons' artwork
    forms::Unload<frmEmpty>();
    frmAddFromFld& d = Open();
    PickFolder(d, folder + QStringLiteral("/Tag 1"));
    forms::DoEvents();
    // Taken before the click, so the same area can be compared with and without the tick, whatever
    // colours the style uses.
    const QImage unticked = d.Grab();
    ClickWidget(d.chkSubflds.Widget(), QPoint(8, 8));
    forms::DoEvents();
    const QImage ticked = d.Grab();
    EXPECT_FALSE(testsupport::SaveSnapshot(ticked, QStringLiteral("import_add_from_fld")).isEmpty());
    // The tick shows in the box, and darkens it.
    const QRect box =
        PlaceIn(d, d.chkSubflds).intersected(QRect(PlaceIn(d, d.chkSubflds).topLeft(), QSize(16, 16)));
    // The area is cut to the first 16 x 16 pixels, so the caption's dark letters do not count on
    // either side.
    EXPECT_GT(DarkPixels(ticked, box), DarkPixels(unticked, box));
}

// ---------------------------------------------------------------- adding to the album

class ImportIntoAlbum : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmAddFromCam::CurrentDrive.clear();
        frmAddFromCam::DrivePresent.clear();
        shelltest::StartEditorQuietly();
        card = std::make_unique<CameraCard>(testsupport::HomeDir() + QStringLiteral("/media/KARTE"));
        // Set before any dialog opens, so that its first poll already finds the card.
        drives.Set({RecordingDrives::Card(card->root, QStringLiteral("KARTE"))});
        // The name decides where copied and moved files go: "Urlaub.kvb" takes them into
        // "Urlaub_Photos" beside it.
        M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kvb");
        M().Move(0, 0, 1024, 768);
        M().Show();
        M().EditMode = true;
        M().ShowPage(1);
        // The album is emptied and its page marked as not loaded before the page is shown, so the
        // page is built from the empty album. The undo history is cleared last, so that no step of
        // this preparation can be undone by a test.
        shelltest::EditorAlbum().ClearPhotos();
        M().Album_PhotosPageLoaded = false;
        M().SetRegisterPage(1);
        shelltest::EditorAlbum().ClearUndoHistory();
    }
    void TearDown() override
    {
        // The scripted user may hold references to locals of the test body, which no longer exist
        // here, so it goes before anything else can call it.
        frmAddPhotos::ScriptedUser = nullptr;
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        shelltest::UnloadMainWindowQuietly();
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }
    // Photos count from 1 up to PhotosUpperBound(), which is 0 for an empty album.
    CPhoto& P(int i) { return *shelltest::EditorAlbum().Photos()[size_t(i)]; }

    // Runs `user` once the modal dialog is up.
    static void WhenShown(std::function<void()> user) { QTimer::singleShot(0, std::move(user)); }

    RecordingDrives drives;
    std::unique_ptr<CameraCard> card;
};

TEST_F(ImportIntoAlbum, CameraFilesAreAddedInEachModeWithUndo)
{
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    const QString first = card->Path("DSC_0900.JPG"), video = card->Path("DCIM/101NIKON/MOV_0106.AVI");
    struct Case {
        const char* name;
        uint8_t mode; // 1 link, 2 copy, 3 move
    };
    for (const Case& c : {Case{"link", 1}, Case{"copy", 2}, Case{"move", 3}}) {
        SCOPED_TRACE(c.name);
        // Stands in for the user in the question how the files are to be added, which comes after
        // the import dialog. It is set anew for each mode because it refers to the loop's case.
        frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
            (c.mode == 1 ? d.Option1 : c.mode == 2 ? d.Option2 : d.Option3).SetValue(true);
            d.Command1_Click();
        };
        // Must be queued before the command below: AddFromCam returns only after the dialog is
        // closed, so these steps have to run from the modal dialog's own event loop.
        WhenShown([&] {
            ASSERT_TRUE(forms::IsLoaded<frmAddFromCam>());
            frmAddFromCam& d = forms::Instance<frmAddFromCam>();
            // Before the first scan has begun nothing is scanning either, so the wait also asks
            // for the full 7 files.
            ASSERT_TRUE(RunUntil([&] { return d.List.ItemCount() == 7 && !d.Scanning(); }));
            // The root's photo and the video.
            const int32_t a = d.List.RealItemToOrder(d.List.ItemFromTagKey(first));
            const int32_t b = d.List.RealItemToOrder(d.List.ItemFromTagKey(video));
            // The first click goes without a key and starts the selection; Ctrl on the second adds
            // to it.
            for (int32_t pos : {a, b}) {
                const int y = (pos - 1) * d.List.RowHeight + 9 - d.List.ListTopMinus();
                ClickWidget(d.List.picList.Widget(), QPoint(40, y),
                            pos == a ? Qt::NoModifier : Qt::ControlModifier);
            }
            Click(d.btnOK);
        });
        M().AddFromCam();
        EXPECT_FALSE(forms::IsLoaded<frmAddFromCam>());
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 2);
        // Type 0 is a photo, 1 a video.
        EXPECT_EQ(P(1).ItemType, 0);
        EXPECT_EQ(P(2).ItemType, 1);
        if (c.mode == 1) {
            // A link leaves the file where it is, so the album holds the full path on the card.
            EXPECT_EQ(P(1).FileName(), first);
            EXPECT_EQ(P(2).FileName(), video);
        } else {
            // Copied and moved files are stored with a token in place of their folder, not with an
            // absolute path.
            EXPECT_EQ(P(1).FileName(),
                      modAlsoInViewer::AlbumPhotosPathToken + QStringLiteral("/DSC_0900.JPG"));
            EXPECT_TRUE(QFileInfo::exists(photosFolder + QStringLiteral("/MOV_0106.AVI")));
            // The original is still on the card after a copy and gone after a move.
            EXPECT_EQ(QFileInfo::exists(first), c.mode == 2);
        }
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 0);
        // After a move the undo brings the files back to the card.
        EXPECT_TRUE(QFileInfo::exists(first));
        EXPECT_TRUE(QFileInfo::exists(video));
        // The next mode brings files of the same names, and leftovers of this one would be in
        // their way.
        QDir(photosFolder).removeRecursively();
    }
}

TEST_F(ImportIntoAlbum, FolderFilesAreAddedAndCancelAddsNothing)
{
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option1.SetValue(true);
        d.Command1_Click();
    };
    const QString folder = card->root + QStringLiteral("/DCIM/100NIKON");
    WhenShown([&] {
        frmAddFromFld& d = forms::Instance<frmAddFromFld>();
        PickFolder(d, folder);
        Click(d.btnOK);
    });
    M().AddFromFld();
    // DCIM/100NIKON holds three photos, DSC_0001 to DSC_0003.
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
    EXPECT_EQ(P(1).FileName(), folder + QStringLiteral("/DSC_0001.JPG"));
    EXPECT_EQ(P(3).FileName(), folder + QStringLiteral("/DSC_0003.jpg"));
    // Files just added come out selected.
    EXPECT_TRUE(P(1).Selected && P(3).Selected);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 0);

    // Counted after the undo, when a step to redo can be waiting; a cancelled import must leave it
    // alone as well.
    const int32_t undoSteps = shelltest::EditorAlbum().UndoSteps().Count(),
                  redoSteps = shelltest::EditorAlbum().RedoSteps().Count();
    bool asked = false;
    // Only notes that it was asked: after a cancel the question about link, copy or move must not
    // come up.
    frmAddPhotos::ScriptedUser = [&](frmAddPhotos&) { asked = true; };
    WhenShown([] { Click(forms::Instance<frmAddFromFld>().btnCancel); });
    M().AddFromFld();
    WhenShown([] { Click(forms::Instance<frmAddFromCam>().btnCancel); });
    M().AddFromCam();
    EXPECT_FALSE(asked);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 0);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoSteps);
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), redoSteps);
}

} // namespace
