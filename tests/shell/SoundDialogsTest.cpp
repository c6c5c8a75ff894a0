// The sound dialog of the marked item and its trimming dialog, as the user
// works them: the photo menu opens the dialog, boxes are ticked and typed
// into, a file is chosen and linked or copied into the photos folder, and
// OK stores the seven sound fields as one undo step. The trimming dialog
// plays through a recording player that plays nothing.
#include "core/AlbumDocument.h"
#include "platform/media/MediaFiles.h"
#include "editing/frmAddPhotos.h"
#include "setup/WizardFixture.h"
#include "shell/AlbumShowFixture.h"
#include "showedit/frmSound.h"
#include "showedit/frmSoundCut.h"
#include "support/ButtonClick.h"
#include "support/EscapeDialogs.h"
#include "support/FocusInput.h"
#include "support/QuietEditor.h"
#include "support/RecordingSound.h"
#include "support/RunUntil.h"
#include "support/SlowHandOver.h"
#include "support/TextTyping.h"
#include "support/UndoSteps.h"

#include <QFile>

using albumshowtest::AlbumShow;
using testsupport::ClickButton;
using testsupport::NewestUndoStep;

namespace {

// Message boxes answered as Escape would; the file-open dialog answers with
// the file set here (or is cancelled without one).
class FileChooser : public testsupport::ScriptedAnswers {
public:
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest& request) override
    {
        requests << request.title + QLatin1Char('|') + request.filter;
        forms::OpenFileResult result;
        result.cancelled = file.isEmpty();
        if (!file.isEmpty())
            result.files << file;
        return result;
    }
    QString file;
    QStringList requests;
};

class SoundDialogs : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        previous_ = forms::SetDialogHandler(&dialogs_);
        SoundDeviceFactory() = [this] { return std::make_unique<testsupport::RecordingSound>(log_); };
        shelltest::EditorAlbum().ClearUndoHistory();
        MakeAlbum("vv");
        albums_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(albums_);
        M().Album.Album_FileName = albums_ + QStringLiteral("/Urlaub.kvb");
        photos_ = M().Album.GetAlbumPhotosPath(M().Album.Album_FileName);
        M().Album.Album_MarkedPhoto = 1;
    }
    void TearDown() override
    {
        frmSound::ScriptedUser = nullptr;
        frmSoundCut::ScriptedUser = nullptr;
        frmAddPhotos::ScriptedUser = nullptr;
        SoundDeviceFactory() = nullptr;
        forms::SetDialogHandler(previous_);
        AlbumShow::TearDown();
    }
    // The photo menu's "S&ound..." with the user's doing in between.
    void Open(std::function<void(frmSound&)> user)
    {
        frmSound::ScriptedUser = [user = std::move(user)](frmSound& d) {
            d.Show();
            user(d);
        };
        forms::Instance<frmEmpty>().mnuPhotoSound.Click();
        frmSound::ScriptedUser = nullptr;
    }
    static QString MakeFile(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
        return path;
    }
    static void Retype(forms::TextBox& box, const QString& text)
    {
        testsupport::ClearText(box);
        testsupport::TypeText(box, text);
    }
    // "Auswählen..." clicked as the window system hands a click on: the
    // file-open dialog answers with file; the how-to-take dialog with
    // option 1 (link) or 2 (copy), 0 cancels it.
    void Choose(frmSound& dialog, const QString& file, int option)
    {
        dialogs_.file = file;
        frmAddPhotos::ScriptedUser = [option](frmAddPhotos& ask) {
            ask.Show();
            if (option == 0) {
                ClickButton(ask.Command2);
                return;
            }
            setuptest::Click(option == 1 ? ask.Option1 : ask.Option2);
            ClickButton(ask.Command1);
        };
        QWidget* choose = dialog.Command1.Face().Widget();
        testsupport::ClickWhereSeen(choose, choose->rect().center());
        frmAddPhotos::ScriptedUser = nullptr;
    }

    FileChooser dialogs_;
    forms::DialogHandler* previous_ = nullptr;
    testsupport::SoundLog log_;
    QString albums_, photos_;
};

} // namespace

TEST_F(SoundDialogs, OkStoresTheSevenFieldsFromTheBoxesAsOneUndoStep)
{
    bool opened = false;
    Open([&](frmSound& d) {
        opened = true;
        // An item without sound.
        EXPECT_EQ(d.txtFile.Text(), QString());
        EXPECT_FALSE(d.Frame1.Visible());
        EXPECT_EQ(d.chkEndPhotos.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.txtPhotos.Text(), QStringLiteral("1"));
        EXPECT_FALSE(d.txtPhotos.Enabled());
        EXPECT_EQ(d.chkFadeIn.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.txtFadeIn.Text(), QStringLiteral("1000"));
        EXPECT_EQ(d.txtFadeOut.Text(), QStringLiteral("1000"));
        EXPECT_EQ(d.chkRepeat.Value(), forms::vbUnchecked);
        testsupport::TypeText(d.txtFile, QStringLiteral("/musik/lied.mp3"));
        EXPECT_TRUE(d.Frame1.Visible());
        setuptest::Click(d.chkEndPhotos);
        EXPECT_TRUE(d.txtPhotos.Enabled());
        Retype(d.txtPhotos, QStringLiteral("-3"));
        setuptest::Click(d.chkFadeIn);
        Retype(d.txtFadeIn, QStringLiteral("1500"));
        setuptest::Click(d.chkFadeOut);
        Retype(d.txtFadeOut, QStringLiteral("viel"));
        setuptest::Click(d.chkRepeat);
        ClickButton(d.cmdOK);
    });
    ASSERT_TRUE(opened);
    const CPhoto& p = *shelltest::EditorAlbum().Photos()[1];
    EXPECT_EQ(p.SoundFile, QStringLiteral("/musik/lied.mp3"));
    EXPECT_EQ(p.SoundEndPhotos, 3) << "the sign is dropped";
    EXPECT_EQ(p.SoundFadeIn, 1500);
    EXPECT_EQ(p.SoundFadeOut, 0) << "no number: the field stays";
    EXPECT_TRUE(p.SoundRepeat);
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()),
              QStringLiteral("1 1 SoundFile=\"\"; 1 1 SoundEnd=0; 1 1 SoundEndPhotos=0; "
                             "1 1 SoundFadeIn=0; 1 1 SoundFadeOut=0; 1 1 SoundRepeat=False; "
                             "1 1 SoundStart=0"));

    // Removing the sound stores an empty file and still the hidden boxes.
    Open([&](frmSound& d) {
        EXPECT_EQ(d.txtPhotos.Text(), QStringLiteral("3"));
        EXPECT_EQ(d.chkEndPhotos.Value(), forms::vbChecked);
        ClickButton(d.Command3);
        EXPECT_FALSE(d.Frame1.Visible());
        ClickButton(d.cmdOK);
    });
    EXPECT_EQ(p.SoundFile, QString());
    EXPECT_EQ(p.SoundEndPhotos, 3);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);

    // Abbrechen changes nothing; one undo brings every field back.
    Open([&](frmSound& d) {
        testsupport::TypeText(d.txtFile, QStringLiteral("/musik/anders.mp3"));
        setuptest::Click(d.chkRepeat);
        ClickButton(d.cmdCancel);
    });
    EXPECT_EQ(p.SoundFile, QString());
    EXPECT_TRUE(p.SoundRepeat);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
    shelltest::EditorAlbum().UndoRedo(true);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(p.SoundFile, QString());
    EXPECT_EQ(p.SoundEndPhotos, 0);
    EXPECT_EQ(p.SoundFadeIn, 0);
    EXPECT_FALSE(p.SoundRepeat);
}

TEST_F(SoundDialogs, AChosenFileIsLinkedOrCopiedUnderAFreeName)
{
    const QString outside = MakeFile(testsupport::HomeDir() + QStringLiteral("/Musik/lied.mp3"));
    const QString inside = MakeFile(photos_ + QStringLiteral("/drin.wav"));
    MakeFile(photos_ + QStringLiteral("/lied.mp3")); // a different file of the same name
    struct Case {
        const char* name;
        QString file;
        int option;
        QString stored; // empty: nothing changes
    };
    const QString token = QStringLiteral("<AlbumPhotosPath>/");
    const Case cases[] = {
        {"linked where it lies", outside, 1, outside},
        {"linked inside the photos folder", inside, 1, token + QStringLiteral("drin.wav")},
        {"copied beside a file of its name", outside, 2, token + QStringLiteral("lied (1).mp3")},
        {"copied again", outside, 2, token + QStringLiteral("lied (2).mp3")},
        {"cancelled", outside, 0, QString()},
    };
    for (const Case& c : cases) {
        shelltest::EditorAlbum().Photos()[1]->SoundStart = 700;
        shelltest::EditorAlbum().Photos()[1]->SoundEnd = 900;
        shelltest::EditorAlbum().Photos()[1]->SoundFile = QStringLiteral("/alt.mp3");
        Open([&](frmSound& d) {
            Choose(d, c.file, c.option);
            ClickButton(d.cmdOK);
        });
        const CPhoto& p = *shelltest::EditorAlbum().Photos()[1];
        if (c.stored.isEmpty()) {
            EXPECT_EQ(p.SoundFile, QStringLiteral("/alt.mp3")) << c.name;
            EXPECT_EQ(p.SoundStart, 700) << c.name;
            continue;
        }
        EXPECT_EQ(p.SoundFile, c.stored) << c.name;
        EXPECT_EQ(p.SoundStart, 0) << c.name << ": a new file plays whole";
        EXPECT_EQ(p.SoundEnd, 0) << c.name;
    }
    // The copies are whole, and the other file of that name is untouched.
    EXPECT_EQ(QFileInfo(photos_ + QStringLiteral("/lied (1).mp3")).size(), 4);
    EXPECT_EQ(QFileInfo(photos_ + QStringLiteral("/lied.mp3")).size(), 4);
    ASSERT_FALSE(dialogs_.requests.isEmpty());
    EXPECT_EQ(dialogs_.requests[0],
              QStringLiteral("Sounddatei auswählen|Sounddateien (*.mp3;*.wav;*.mid;*.rmi;*.wma)|"
                             "*.mp3;*.wav;*.mid;*.rmi;*.wma|Alle Dateien (*.*)|*.*"));
}

// Back from "Auswählen...", Return presses OK, the button with the default
// frame, not the chooser's button the mouse pressed last.
TEST_F(SoundDialogs, ReturnAfterChoosingAFileIsOk)
{
    const QString file = MakeFile(testsupport::HomeDir() + QStringLiteral("/Musik/lied.mp3"));
    bool closed = false;
    Open([&](frmSound& d) {
        Choose(d, file, 1);
        ASSERT_EQ(d.txtFile.Text(), file);
        // Should Return go to the chooser again, it is cancelled at once.
        dialogs_.file.clear();
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& ask) { ClickButton(ask.Command2); };
        testsupport::GiveKeyboardTo(d.Widget());
        ASSERT_EQ(QApplication::focusWidget(), d.Command1.Face().Widget())
            << "the click left the keyboard elsewhere";
        testsupport::KeyWhereFocused(Qt::Key_Return);
        frmAddPhotos::ScriptedUser = nullptr;
        closed = !d.Loaded();
    });
    EXPECT_TRUE(closed) << "Return did not close the dialog";
    EXPECT_EQ(dialogs_.requests.size(), 1) << "Return opened the file chooser again";
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->SoundFile, file);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

// The trimming dialog shows while the player is still at work on the file
// (its backend slow to take it), nothing to play yet, and takes the file's
// length once it is open.
TEST_F(SoundDialogs, TheTrimmingDialogShowsBeforeThePlayerHasItsFile)
{
    SoundDeviceFactory() = nullptr;
    const QString wav = testsupport::HomeDir() + QStringLiteral("/ton.wav");
    ASSERT_TRUE(mediatest::WriteSineWav(wav, 1.0));
    shelltest::EditorAlbum().Photos()[1]->SoundFile = wav;
    shelltest::EditorAlbum().Photos()[1]->SoundStart = 0;
    shelltest::EditorAlbum().Photos()[1]->SoundEnd = 0;
    testsupport::SlowHandOver slow(3000);
    bool heldWhenShown = false, playableWhenShown = true;
    int32_t length = -1;
    frmSoundCut::ScriptedUser = [&](frmSoundCut& cut) {
        cut.Show();
        heldWhenShown = slow.left == 0;
        playableWhenShown = cut.cmdPlay.Enabled();
        slow.held = false;
        testsupport::RunUntil([&] { return cut.cmdPlay.Enabled(); }, 15000);
        length = cut.Slide.Max();
        ClickButton(cut.cmdCancel);
    };
    Open([&](frmSound& d) {
        ClickButton(d.Command2);
        ClickButton(d.cmdCancel);
    });
    EXPECT_TRUE(heldWhenShown) << "the dialog waited for the player to take the file";
    EXPECT_FALSE(playableWhenShown) << "the dialog offered to play a file not open yet";
    EXPECT_NEAR(length, 1000, 50) << "the dialog did not take the length of the opened file";
}

TEST_F(SoundDialogs, TheTrimmingDialogSetsAndClearsThePart)
{
    log_.length = 60000;
    shelltest::EditorAlbum().Photos()[1]->SoundFile = QStringLiteral("<AlbumPhotosPath>/lied.mp3");
    struct Case {
        const char* name;
        int32_t start, end;           // stored before
        QString startShown, endShown; // shown when the dialog opens
    };
    const Case cases[] = {
        {"a start behind the end", 5000, 3000, "0 ms", "3000 ms"},
        {"an end beyond the file", 1000, 70000, "1000 ms", "(Nicht gesetzt)"},
        {"a start beyond the file", 61000, 0, "0 ms", "(Nicht gesetzt)"},
    };
    for (const Case& c : cases) {
        shelltest::EditorAlbum().Photos()[1]->SoundStart = c.start;
        shelltest::EditorAlbum().Photos()[1]->SoundEnd = c.end;
        QString start, end;
        frmSoundCut::ScriptedUser = [&](frmSoundCut& cut) {
            cut.Show();
            start = cut.lblStartTime.Caption();
            end = cut.lblEndTime.Caption();
            ClickButton(cut.cmdCancel);
        };
        Open([&](frmSound& d) {
            ClickButton(d.Command2);
            ClickButton(d.cmdCancel);
        });
        EXPECT_EQ(start, c.startShown) << c.name;
        EXPECT_EQ(end, c.endShown) << c.name;
        EXPECT_EQ(log_.openedPath, photos_ + QStringLiteral("/lied.mp3")) << "the token is expanded";
    }

    // Set the start at 20 s and the end at 45 s with the slider; OK hands
    // them to the sound dialog, whose OK stores them.
    shelltest::EditorAlbum().Photos()[1]->SoundStart = 0;
    shelltest::EditorAlbum().Photos()[1]->SoundEnd = 0;
    QStringList shown;
    frmSoundCut::ScriptedUser = [&](frmSoundCut& cut) {
        cut.Show();
        const auto press = [&](double fraction) {
            QWidget* w = cut.Slide.Widget();
            const QPointF at(13 + fraction * (w->width() - 26), w->height() / 2.0);
            QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(w, &up);
        };
        press(0.75);
        ClickButton(cut.cmdSetEnd);
        press(1.0 / 3);
        ClickButton(cut.cmdSetStart);
        shown << cut.lblStartTime.Caption() << cut.lblEndTime.Caption() << cut.lblTimePos.Caption();
        // Setting the start at or after the end clears the end.
        press(0.9);
        ClickButton(cut.cmdSetStart);
        shown << cut.lblEndTime.Caption();
        ClickButton(cut.cmdDelStart);
        press(0.5);
        ClickButton(cut.cmdSetEnd);
        press(0.25);
        ClickButton(cut.cmdSetStart);
        ClickButton(cut.cmdOK);
    };
    Open([&](frmSound& d) {
        ClickButton(d.Command2);
        ClickButton(d.cmdOK);
    });
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("20000 ms"));
    EXPECT_EQ(shown[1], QStringLiteral("45000 ms"));
    EXPECT_EQ(shown[2], QStringLiteral("20000 ms"));
    EXPECT_EQ(shown[3], QStringLiteral("(Nicht gesetzt)"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->SoundStart, 15000);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->SoundEnd, 30000);
}

TEST_F(SoundDialogs, TheTrimmingDialogPlaysFromTheSliderAndFollowsThePlayer)
{
    log_.length = 60000;
    shelltest::EditorAlbum().Photos()[1]->SoundFile = QStringLiteral("/musik/lied.mp3");
    shelltest::EditorAlbum().Photos()[1]->SoundStart = 10000;
    shelltest::EditorAlbum().Photos()[1]->SoundEnd = 20000;
    frmSoundCut::ScriptedUser = [&](frmSoundCut& cut) {
        cut.Show();
        const auto clickAt = [&](double fraction, bool release = true) {
            QWidget* w = cut.Slide.Widget();
            const QPointF at(13 + fraction * (w->width() - 26), w->height() / 2.0);
            QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &down);
            if (release) {
                QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(w, &up);
            }
        };
        log_.Take();
        // The part plays; the slider and the time follow the player.
        ClickButton(cut.cmdPlayPart);
        EXPECT_EQ(log_.Take(), QStringList{QStringLiteral("Play 10000-20000")});
        log_.position = 12500;
        testsupport::RunUntil([&] { return cut.Slide.Value() == 12500; });
        EXPECT_EQ(cut.Slide.Value(), 12500);
        EXPECT_EQ(cut.lblTimePos.Caption(), QStringLiteral("12500 ms"));
        EXPECT_FALSE(cut.cmdPlay.Enabled());
        EXPECT_TRUE(cut.cmdStop.Enabled());
        // A click on the slider goes on from there to the part's end; behind
        // the part's end, to the end of the file.
        clickAt(0.25);
        EXPECT_EQ(log_.Take(), (QStringList{QStringLiteral("Stop"), QStringLiteral("Play 15000-20000")}));
        clickAt(0.5);
        EXPECT_EQ(log_.Take(), (QStringList{QStringLiteral("Stop"), QStringLiteral("Play 30000-60000")}));
        // Held down, the slider stays where the user put it.
        clickAt(0.75, false);
        log_.position = 33000;
        Ticks();
        Ticks();
        EXPECT_EQ(cut.Slide.Value(), 45000);
        QWidget* w = cut.Slide.Widget();
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
        log_.Take();
        // The end of the file: the buttons come back; "Abspielen" at the
        // right end starts from the beginning.
        static_cast<testsupport::RecordingSound*>(log_.device)->EndByItself();
        log_.position = 60000;
        testsupport::RunUntil([&] { return cut.cmdPlay.Enabled(); });
        EXPECT_TRUE(cut.cmdPlay.Enabled());
        EXPECT_FALSE(cut.cmdStop.Enabled());
        EXPECT_EQ(cut.Slide.Value(), 60000);
        ClickButton(cut.cmdPlay);
        EXPECT_EQ(log_.Take(), QStringList{QStringLiteral("Play 0-60000")});
        ClickButton(cut.cmdStop);
        EXPECT_EQ(log_.Take(), QStringList{QStringLiteral("Stop")});
        // Abbrechen leaves the part as it was; the file is closed.
        ClickButton(cut.cmdSetStart);
        ClickButton(cut.cmdCancel);
        EXPECT_EQ(log_.Take(), (QStringList{QStringLiteral("Stop"), QStringLiteral("Close")}));
    };
    Open([&](frmSound& d) {
        ClickButton(d.Command2);
        ClickButton(d.cmdOK);
    });
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->SoundStart, 10000);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->SoundEnd, 20000);

    // A file the player cannot open, or one another program holds: a
    // message that says which, and no trimming dialog.
    const struct {
        const char* file;
        const char* message;
    } failures[] = {
        {"/musik/kaputt.mp3", "Die Datei konnte nicht geladen werden."},
        {"/musik/belegt.mp3", "Die Datei ist bereits geöffnet."},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file);
        shelltest::EditorAlbum().Photos()[1]->SoundFile = QString::fromUtf8(f.file);
        dialogs_.prompts.clear();
        log_.Take();
        bool trimmed = false;
        frmSoundCut::ScriptedUser = [&](frmSoundCut&) { trimmed = true; };
        Open([&](frmSound& d) {
            ClickButton(d.Command2);
            ClickButton(d.cmdCancel);
        });
        EXPECT_FALSE(trimmed);
        EXPECT_EQ(dialogs_.prompts, QStringList{QString::fromUtf8(f.message)});
        // Tried twice, as a file may be held for a moment only.
        EXPECT_EQ(log_.Take().filter(QStringLiteral("Open ")).size(), 2);
    }
}
