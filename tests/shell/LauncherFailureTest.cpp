// The places where the editor hands a folder or a web address to the
// desktop's launcher: a launcher that starts and then finds no program for it
// (it ends with an error) is said in German at the window that asked, as when
// there is no launcher at all; one that opens it says nothing. The window
// keeps taking input while the launcher runs.
#include "core/AlbumFilesFixture.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAlbSett.h"
#include "library/frmEditShelves.h"
#include "shell/frmMain.h"
#include "support/BarMouse.h"
#include "support/FakeLauncher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <tuple>

using albumtest::AlbumFilesFixture;
using testsupport::ClickButton;

namespace {

// Every message box answered with OK (the web link's notice too), its text,
// title and window kept.
class Answers : public testsupport::EscapeDialogs {
public:
    struct Box {
        QString prompt, title;
        QWidget* owner;
    };
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        boxes.push_back({request.prompt, request.title, request.owner});
        return forms::vbOK;
    }
    std::vector<Box> boxes;
};

const QString NoticeTitle = QStringLiteral("Internet-Link zu ") + frmMain::MakerWebAddress;
const QString Notice =
    NoticeTitle +
    QStringLiteral("|Wenn Sie diesen Link verwenden, wird Ihr Browser geladen, der ggf. eine "
                   "Verbindung zum Internet herstellt, durch die möglicherweise "
                   "Verbindungskosten entstehen. Für die Erreichbarkeit der Seite, auf die der "
                   "Link verweist und für den Inhalt der durch diesen Link zu erreichenden Seiten "
                   "wird keine Haftung übernommen.");

class LauncherFailure : public AlbumFilesFixture {
protected:
    void SetUp() override
    {
        AlbumFilesFixture::SetUp();
        Write(shelf_ + QStringLiteral("/Reise_Photos/a.jpg"), "a");
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        SaveAsOpen(QStringLiteral("Reise"));
        // What the viewer export copies.
        Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
        Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
        Write(app_ + QStringLiteral("pageview.kxg"), "skin");
        QDir().mkpath(home_ + QStringLiteral("/Export"));
        LoadDesignBars();
        previous_ = forms::SetDialogHandler(&answers_);
    }
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        frmAlbSett::ScriptedUser = nullptr;
        forms::Unload<frmEditShelves>();
        AlbumFilesFixture::TearDown();
    }
    static frmMain& M() { return forms::Instance<frmMain>(); }

    // The boxes asked, as "title|prompt".
    QStringList Boxes() const
    {
        QStringList texts;
        for (const Answers::Box& box : answers_.boxes)
            texts << box.title + u'|' + box.prompt;
        return texts;
    }

    struct Caller {
        const char* what;
        // Takes the user's road to the command and returns the window that
        // asked; waits inside a dialog for the boxes when told.
        std::function<QWidget*(const std::function<void()>& insideDialog)> road;
        QString document;   // what the launcher is to open
        QStringList before; // the boxes before the launcher, "title|prompt"
        QString message;    // "title|prompt" of the failure
    };

    std::vector<Caller> Callers()
    {
        const QString photos = shelf_ + QStringLiteral("/Reise_Photos");
        const QString exported = home_ + QStringLiteral("/Export/Reise");
        const auto folderNotShown = [](const QString& folder) {
            return QStringLiteral("Tesmo Korvi|Der Ordner\r\n    ") + folder +
                   QStringLiteral("\r\nkann nicht angezeigt werden: Es wurde kein Programm gefunden, das "
                                  "Ordner öffnet (etwa ein Dateimanager).");
        };
        return {
            {"Im Dateimanager öffnen",
             [](const std::function<void()>&) {
                 frmEditShelves& w = forms::Instance<frmEditShelves>();
                 w.Show();
                 ClickButton(w.Command1);
                 return w.Widget();
             },
             shelf_,
             {},
             folderNotShown(shelf_)},
            {"Photoordner öffnen",
             [](const std::function<void()>& insideDialog) {
                 QWidget* dialog = nullptr;
                 frmAlbSett::ScriptedUser = [&](frmAlbSett& d) {
                     dialog = d.Widget();
                     ClickButton(d.ctlButton1);
                     insideDialog();
                     ClickButton(d.cmdCancel);
                 };
                 M().SetRegisterPage(1);
                 testsupport::ClickBarObject(M().AlbEditBar, testsupport::BarObjectWithAction(
                                                                 M().AlbEditBar, QStringLiteral("Settings")));
                 return dialog;
             },
             photos,
             {},
             folderNotShown(photos)},
            {"Viewer-Album exportiert",
             [this](const std::function<void()>&) {
                 frmSaveAs::ScriptedUser = [this](frmSaveAs& d) {
                     ClickButton(*d.cmdLeft[2]);
                     d.treFlds.FindPath(home_ + QStringLiteral("/Export"));
                     testsupport::RetypeText(d.txtNewName, QStringLiteral("Reise"));
                     ClickButton(d.Command1);
                 };
                 M().SetRegisterPage(1);
                 testsupport::ClickBarObject(M().AlbEditBar, testsupport::BarObjectWithAction(
                                                                 M().AlbEditBar, QStringLiteral("SaveAs")));
                 return M().Widget();
             },
             exported,
             {},
             QStringLiteral("Tesmo Korvi 3|Das Album wurde in den Ordner\r\n    ") + exported +
                 QStringLiteral("\r\nexportiert. Starten Sie dort die Datei \"Reise\", um es anzusehen.")},
            {"Photodatei öffnen",
             [this, photos](const std::function<void()>&) {
                 // A picture the desktop's programs take, marked in the photo list.
                 Write(photos + QStringLiteral("/a.jpg"), QByteArray::fromHex("ffd8ffe000104a464946"));
                 M().SetRegisterPage(1);
                 ClickCell(1);
                 ChooseNextPopup({QStringLiteral("Photodatei öffnen"), QStringLiteral("Öffnen")});
                 testsupport::ClickBarObject(M().dbEditBottom, testsupport::BarObjectWithAction(
                                                                   M().dbEditBottom, QStringLiteral("edit")));
                 return M().Widget();
             },
             photos + QStringLiteral("/a.jpg"),
             {},
             QStringLiteral("Tesmo Korvi|Datei konnte nicht geöffnet werden")},
            {"Tesmo im Internet",
             [](const std::function<void()>&) {
                 M().EditMode = false;
                 M().ShowPage(3);
                 testsupport::ClickBarObject(
                     M().WelcomeBar, testsupport::BarObjectWithAction(M().WelcomeBar, QStringLiteral("Web")));
                 return M().Widget();
             },
             frmMain::MakerWebAddress,
             {Notice},
             NoticeTitle + QStringLiteral("|Ihr Browser konnte nicht gestartet werden oder es wurde kein "
                                          "unterstützter Browser gefunden.")},
        };
    }

    // The left button pressed and let go on the middle of item's cell of the photo list.
    static void ClickCell(int32_t item)
    {
        QWidget* list = M().PhotoList().picPhotoList.Widget();
        int32_t x = 0, y = 0;
        M().PhotoList().GetPhotoPos(item, x, y);
        const QPointF at(x + 65, y - M().PhotoList().PhotosScroll.Value() + 50);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, list->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list, &e);
        }
    }

    // Chooses in the next popup menu the entry path (an entry, then one of
    // its submenu), by the start of their texts.
    static void ChooseNextPopup(const QStringList& path)
    {
        QTimer::singleShot(0, [path] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                return;
            QMenu* menu = popup;
            QAction* chosen = nullptr;
            for (const QString& entry : path) {
                chosen = nullptr;
                for (QAction* a : menu ? menu->actions() : QList<QAction*>{})
                    if (a->isVisible() && !a->isSeparator() && a->text().remove(u'&').startsWith(entry))
                        chosen = chosen ? chosen : a;
                if (!chosen)
                    break;
                menu = chosen->menu();
            }
            popup->close();
            if (chosen)
                chosen->trigger();
        });
    }

    Answers answers_;
    forms::DialogHandler* previous_ = nullptr;
};

// One caller, with a launcher that fails (exit status 3) or opens the document (0).
class LauncherEnd : public LauncherFailure, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

} // namespace

TEST_P(LauncherEnd, AFailureIsSaidAtTheWindowThatAsked)
{
    const auto [row, status] = GetParam();
    const Caller c = Callers()[row];
    const testsupport::FakeLauncher launcher(status);
    // A dialog waits, as the user does, until the launcher has ended.
    const QWidget* asked = c.road([&] { EXPECT_TRUE(launcher.WaitForEnd()); });
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(launcher.WaitForEnd());
    EXPECT_EQ(launcher.TakeArguments(), QStringList{c.document}) << "the document, whole, as one argument";

    QStringList expected = c.before;
    if (status != 0)
        expected << c.message;
    EXPECT_EQ(Boxes(), expected);
    if (status != 0 && !answers_.boxes.empty()) {
        EXPECT_EQ(answers_.boxes.back().owner, asked) << "said at the window that asked";
    }
}

std::string RowName(const ::testing::TestParamInfo<LauncherEnd::ParamType>& info)
{
    static const char* const names[] = {"LibraryFolder", "PhotosFolder", "ExportedAlbum", "PhotoFile",
                                        "WebSite"};
    return std::string(names[std::get<0>(info.param)]) +
           (std::get<1>(info.param) ? "_LauncherFails" : "_LauncherOpens");
}

INSTANTIATE_TEST_SUITE_P(Callers, LauncherEnd,
                         ::testing::Combine(::testing::Values(size_t(0), size_t(1), size_t(2), size_t(3),
                                                              size_t(4)),
                                            ::testing::Values(3, 0)),
                         RowName);

// The launcher may take its time (it looks for the program first): the
// window does not wait for it, and the failure comes when it ends.
TEST_F(LauncherFailure, TheWindowTakesInputWhileTheLauncherRuns)
{
    M().EditMode = false;
    M().ShowPage(3);
    DesignBar& bar = M().WelcomeBar;
    const int32_t web = testsupport::BarObjectWithAction(bar, QStringLiteral("Web"));
    const int32_t intro = testsupport::BarObjectWithAction(bar, QStringLiteral("Intro"));
    ASSERT_GT(web, 0);
    ASSERT_GT(intro, 0);
    const testsupport::FakeLauncher launcher(3, true);
    testsupport::ClickBarObject(bar, web);
    EXPECT_EQ(launcher.TakeArguments(), QStringList{frmMain::MakerWebAddress});
    ASSERT_TRUE(launcher.Running());
    EXPECT_EQ(testsupport::BarObjectUnderMouse(bar, testsupport::BarObjectMiddle(bar, intro)), intro);
    EXPECT_EQ(Boxes(), QStringList{Notice}) << "nothing said yet";
    EXPECT_TRUE(launcher.Running());

    launcher.LetGo();
    EXPECT_TRUE(launcher.WaitForEnd());
    ASSERT_EQ(answers_.boxes.size(), 2u);
    EXPECT_EQ(answers_.boxes[1].prompt,
              QStringLiteral("Ihr Browser konnte nicht gestartet werden oder es wurde "
                             "kein unterstützter Browser gefunden."));
}
