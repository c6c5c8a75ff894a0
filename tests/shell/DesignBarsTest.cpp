// The design bars of the main window: the shipped design file and its skin,
// the reading rules of design files, bad design files, the objects each
// set-up procedure shows, and the bars as drawn.
#include "controls/DesignBar.h"
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "shell/frmMain.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Names = std::vector<QString>;

// Every design object some part of the program looks up, by who looks it up.
const std::map<QString, Names>& RequiredObjects()
{
    // Built once, on the first call, and shared by the tests after that. The keys serve as text
    // for failure messages. The names must be spelled as in the design file apart from case, so an
    // object renamed there has to be renamed here too.
    static const std::map<QString, Names> table = {
        {"backgrounds",
         {"WelcomeBG", "BarBG", "EditLeftBG", "EditBottomBG", "TitleBG", "AlbEditBG", "ListSettingsBG"}},
        {"welcome bar",
         {"WelcomeBG1", "WelcomeBG2", "WelcomeBG3", "WelcomeBG4", "WelcomeBG5", "WelcomeBG6", "WBTip",
          "WBMode", "WBView", "WBEdit", "WBIntro", "WBWeb"}},
        {"title bar",
         {"AppTitle", "TBQuit", "TBLibrary", "TBMenu", "TBEdit", "TBView", "TBBubble", "TBMinimize"}},
        {"list bar", {"ListSimple", "ListExtended"}},
        {"library edit bar",
         {"EBTitle", "Seperator", "EBRename", "EBRemove", "EBEditRegs", "EBImport", "EBRenameTitle",
          "EBRemoveTitle", "EBRenRemCancel"}},
        {"album edit bars",
         {"EditDeckTitle",
          "EditDeckPicture",
          "EditPhotosTitle",
          "EditPhotosPicture",
          "EditDeck",
          "EditPhotos",
          "EditAddPhotos",
          "Undo",
          "Redo",
          "EditStartShow",
          "EditSeparator",
          "FileNameLeft",
          "FileNameRight",
          "EditSave",
          "EditSaveAs",
          "AlbumSettings",
          "EditPhotoPreview",
          "EditPhotoDelete",
          "EditPhotoMenu",
          "EditBottomLeft",
          "TabProperties",
          "TabEdit",
          "EditBright",
          "EditTurn",
          "CutMode",
          "CutMode2",
          "RecTime",
          "Sound",
          "EditDelete2",
          "EditMenu2",
          "EditPreview2",
          "Zoom1to1",
          "ZoomWindSize",
          "CutAll",
          "CutScreen"}},
        {"video bar",
         {"VideoBG", "VideoPlay", "VideoStop", "VideoBack", "VideoFwd", "VideoSetStart", "VideoSetEnd",
          "VideoDelStart", "VideoDelEnd"}},
        {"library view hint", {"LibViewHint"}},
    };
    return table;
}

// Objects whose fourth look is a latched or greyed state the program sets.
const Names kLatchable = {"TBEdit", "TBView",        "EditDeck", "EditPhotos", "Undo",
                          "Redo",   "TabProperties", "TabEdit",  "ListSimple", "ListExtended"};

// Gives each test a new main window and the shipped program folder as AppPath. LoadDesignBars is
// left to the test itself, because some tests first point AppPath at a folder of their own and the
// design has to be read from there.
class DesignBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AppPath is global and outlives the fixture, so the value found here is kept for
        // TearDown. Tests may then change it freely without affecting the ones that run after
        // them.
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        form_ = std::make_unique<frmMain>();
    }
    void TearDown() override
    {
        // The window goes first, so that its destructor still runs with the path the test used.
        // The old path comes back only after that.
        form_.reset();
        modKorvi::AppPath = savedAppPath_;
    }

    // The reference is good from the end of SetUp until TearDown. The window stays the same object
    // all that time, so pointers to its bars may be kept within a test.
    frmMain& Form() { return *form_; }

    // A program folder of its own with a design file of the given lines
    // (and, when asked, a copy of the real skin beside it).
    QString FixtureFolder(const QStringList& lines, const QString& skinName = QString())
    {
        // The path ends in a slash because the folder and file names are appended to it directly,
        // here as well as for the program data folder. The caller has to assign the result to
        // AppPath and then call LoadDesignBars; writing the files alone changes nothing in the
        // form.
        const QString folder = testsupport::HomeDir() + QStringLiteral("/program/");
        QDir().mkpath(folder + QStringLiteral("designs"));
        // Opening for writing truncates, so a second call replaces the design file of the first.
        // QFile::copy further down does not overwrite, so a skin already lying there under the
        // same name stays.
        QFile file(folder + QStringLiteral("designs/default.dgn"));
        // This has to be an EXPECT: the ASSERT macros return without a value and compile only in
        // functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines are joined with CR LF and the last one gets its own: {"a", "b"} becomes "a", CR
        // LF, "b", CR LF. An empty list therefore gives a file holding a single line end, not one
        // of zero bytes.
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        file.close();
        // Without a skin name no picture is put beside the design file. The tests of damaged files
        // rely on this to get a design whose skin cannot load.
        if (!skinName.isEmpty())
            QFile::copy(testsupport::ProgramDataDir() + QStringLiteral("designs/default.kxg"),
                        folder + QStringLiteral("designs/") + skinName);
        return folder;
    }

    // The object shown as number i of a bar is the design object of that name.
    void ExpectObject(DesignBar& bar, int i, const QString& name, const QString& action, const QString& tip,
                      bool pressed)
    {
        // The trace adds the place and name to each failure, since the same few lines below serve
        // dozens of objects.
        SCOPED_TRACE(QStringLiteral("object %1 %2").arg(i).arg(name).toStdString());
        // A failed ASSERT leaves this helper alone, not the test that called it, so the caller
        // goes on to its next object. The check comes first so that the comparison below is made
        // with an object that exists.
        ASSERT_TRUE(Form().DesignObjects.Exists(name));
        EXPECT_EQ(bar.ObjSrc(i), Form().DesignObjects.Item(name));
        // Converted to std::string so that a failure prints readable text.
        EXPECT_EQ(bar.ObjAction(i).toStdString(), action.toStdString());
        EXPECT_EQ(bar.ObjToolTip(i).toStdString(), tip.toStdString());
        EXPECT_EQ(bar.ObjPressed(i), pressed);
    }

    // Reads the skin at the look's own corner plus an offset within the object. An object with
    // Left2=3 and Top2=4, asked for state 2 and offset (5, 1), is read at (8, 5). The caller keeps
    // dx and dy below the object's width and height, otherwise the pixel belongs to whatever lies
    // beside it in the skin.
    static gdi::COLORREF SkinPixel(frmMain& form, const QString& name, int state, int dx, int dy)
    {
        const auto o = form.DesignObjects.Item(name);
        return gdi::GetPixel(form.DesignSrc->hdc(), o->Left(state) + dx, o->Top(state) + dy);
    }

    // The copy is detached from the bar's surface, so a picture taken now does not change when the
    // bar is moved, refilled or drawn again for the next one.
    static QImage BarPicture(DesignBar& bar) { return bar.hwnd().Surface().copy(); }

private:
    QString savedAppPath_;
    // Held by pointer so that SetUp can build the window after AppPath is set and TearDown can
    // destroy it before AppPath is restored. As a plain member it would be built too early and
    // destroyed too late.
    std::unique_ptr<frmMain> form_;
};

// ------------------------------------------------------------------ the shipped design

TEST_F(DesignBars, ShippedDesignHasEveryObjectWithAllLooksInsideTheSkin)
{
    Form().LoadDesignBars();
    // An ASSERT, because the bounds below are the skin's own size and mean nothing if the picture
    // did not load.
    ASSERT_FALSE(Form().DesignSrc->Invalid()) << "designs/default.kxg did not load";
    const int skinW = Form().DesignSrc->ScaleWidth();
    const int skinH = Form().DesignSrc->ScaleHeight();
    for (const auto& [user, names] : RequiredObjects()) {
        for (const QString& name : names) {
            SCOPED_TRACE((user + QStringLiteral(": ") + name).toStdString());
            const auto o = Form().DesignObjects.Item(name);
            // The lookup is dereferenced right below, so a missing object ends the test here, with
            // the trace naming the object and the part of the program that wants it.
            ASSERT_NE(o, nullptr);
            EXPECT_GT(o->Width, 0);
            EXPECT_GT(o->Height, 0);
            // The four looks are normal, hover, held and latched or greyed, in this order. All
            // share one Width and Height, and each has its own corner in the skin.
            for (int state = 1; state <= 4; ++state) {
                EXPECT_GE(o->Left(state), 0);
                EXPECT_GE(o->Top(state), 0);
                // The right and bottom edges are exclusive, so equality is allowed: a look 40 px
                // wide at Left 600 just fits a skin 640 px wide.
                EXPECT_LE(o->Left(state) + o->Width, skinW);
                EXPECT_LE(o->Top(state) + o->Height, skinH);
            }
        }
    }
    // Names are found without regard to case, as the file's groups are.
    EXPECT_EQ(Form().DesignObjects.Item(QStringLiteral("tbquit")),
              Form().DesignObjects.Item(QStringLiteral("TBQuit")));
}

// Every object that reacts to the mouse shows it: hover and held differ from
// the normal look, and the objects the program latches show that too.
TEST_F(DesignBars, ShippedSkinDrawsTheLooksOfEveryClickableObject)
{
    Form().LoadDesignBars();
    ASSERT_FALSE(Form().DesignSrc->Invalid());
    // Compares two looks of an object at every second pixel in both directions. An object of 40 x
    // 30 px is sampled at 20 x 15 = 300 points, and more than four of them must differ, so a
    // handful of stray pixels does not count as a look of its own.
    auto differs = [&](const QString& name, int a, int b) {
        const auto o = Form().DesignObjects.Item(name);
        int changed = 0;
        for (int y = 0; y < o->Height; y += 2)
            for (int x = 0; x < o->Width; x += 2)
                changed += SkinPixel(Form(), name, a, x, y) != SkinPixel(Form(), name, b, x, y);
        return changed > 4;
    };
    // Walks the names found in the design file, not the table above, so a clickable object added
    // to the file is covered without a change here.
    for (const QString& name : Form().DesignObjects.Names()) {
        const auto o = Form().DesignObjects.Item(name);
        if (!o->Clickable)
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(o->MouseOverable);
        EXPECT_TRUE(differs(name, 1, 2)) << "hover looks like normal";
        EXPECT_TRUE(differs(name, 2, 3)) << "held looks like hover";
    }
    // The fourth look is compared for this list alone; an object outside it may repeat its normal
    // look there. An object that the program starts to latch has to be added to kLatchable to be
    // checked.
    for (const QString& name : kLatchable) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(differs(name, 1, 4)) << "latched looks like normal";
    }
    // Backgrounds and decorations are no buttons.
    for (const char* name :
         {"TitleBG", "WelcomeBG", "AppTitle", "WBTip", "EBTitle", "Seperator", "FileNameLeft"})
        EXPECT_FALSE(Form().DesignObjects.Item(QString::fromLatin1(name))->Clickable) << name;
}

TEST_F(DesignBars, LoadingGivesEveryBarItsBackgroundSkinAndTheWelcomeAndListBarTheirObjects)
{
    Form().LoadDesignBars();
    // The bars are named by pointer into the form, which lives until TearDown. The names are the
    // backgrounds LoadDesignBars is expected to have handed out.
    const std::vector<std::pair<DesignBar*, const char*>> backgrounds = {
        {&Form().WelcomeBar, "WelcomeBG"},  {&Form().EditBar, "BarBG"},
        {&Form().dbEditLeft, "EditLeftBG"}, {&Form().dbEditBottom, "EditBottomBG"},
        {&Form().TitleBar, "TitleBG"},      {&Form().AlbEditBar, "AlbEditBG"},
        {&Form().dbList, "ListSettingsBG"}};
    for (const auto& [bar, name] : backgrounds) {
        // Compares pointers: the bar holds the very object kept in DesignObjects, not an equal
        // copy of it.
        EXPECT_EQ(bar->Background, Form().DesignObjects.Item(QString::fromLatin1(name))) << name;
        EXPECT_EQ(bar->SrcDC, Form().DesignSrc->hdc()) << name;
        // Needed beside the line above, which would also hold if both the bar's source and the
        // skin's were null.
        EXPECT_NE(bar->SrcDC, nullptr) << name;
    }
    EXPECT_EQ(Form().TitleBar.hwnd().Height(), 30);

    DesignBar& w = Form().WelcomeBar;
    EXPECT_EQ(w.hwnd().Width(), 800);
    EXPECT_EQ(w.hwnd().Height(), 330);
    // An ASSERT, since the checks below address the places 1 to 12 by number. Bars count their
    // objects from 1.
    ASSERT_EQ(w.ObjCount(), 12);
    for (int i = 1; i <= 6; ++i)
        ExpectObject(w, i, QStringLiteral("WelcomeBG%1").arg(i), QString(), QString(), false);
    ExpectObject(w, 7, "WBTip", "", "", false);
    ExpectObject(w, 8, "WBMode", "", "", false);
    ExpectObject(w, 9, "WBView", "ViewMode", "", false);
    ExpectObject(w, 10, "WBEdit", "EditMode", "", false);
    ExpectObject(w, 11, "WBIntro", "Intro", "", false);
    ExpectObject(w, 12, "WBWeb", "Web", "", false);
    // The bar's text is to match the check box chkShowAgain, so the test compares the two instead
    // of naming a font.
    EXPECT_EQ(w.FontName(), Form().chkShowAgain.FontName());
    EXPECT_EQ(w.FontSize(), Form().chkShowAgain.FontSize());

    ASSERT_EQ(Form().dbList.ObjCount(), 2);
    ExpectObject(Form().dbList, 1, "ListSimple", "Simple", " Einfache Ansicht ", false);
    // Loading already latches one of the two: a new form starts with the extended list. The spaces
    // around the tips belong to the text and are compared with it.
    ExpectObject(Form().dbList, 2, "ListExtended", "Extended", " Erweiterte Ansicht ", true);
}

// ------------------------------------------------------------------ the set-up procedures

TEST_F(DesignBars, TitleBarFollowsThePageAndTheMode)
{
    Form().LoadDesignBars();
    const QString toEdit = QStringLiteral("In den Bearbeitungsmodus wechseln (F6)");
    const QString toView = QStringLiteral("In den Betrachtungsmodus wechseln (F5)");
    const QString inEdit = QStringLiteral("Sie befinden sich gerade im Bearbeitungsmodus");
    const QString inView = QStringLiteral("Sie befinden sich gerade im Betrachtungsmodus");
    const QString quitTip = QStringLiteral("Tesmo Korvi beenden (Alt+F4)");
    const QString libraryTip = QStringLiteral("Album schließen und zur Bibliothek zurückkehren (Strg+F4)");
    // One row per page and mode. `second` is the object in place 2, the one place whose object
    // changes; in places 4 and 5 the object stays and its action, tip and latch change.
    struct Case {
        int page;
        bool editMode;
        const char* second;
        const char* secondAction;
        QString secondTip;
        const char* editAction;
        bool editLatched;
        QString editTip;
        const char* viewAction;
        bool viewLatched;
        QString viewTip;
    };
    // Pages 3 (welcome) and 0 (library) offer to quit, while 1 and 2, the album pages, offer the
    // way back to the library. The welcome page ignores the mode: neither button is latched, both
    // tips invite to switch, and the actions have names of their own. Elsewhere the button of the
    // current mode is latched and its tip says so.
    const Case cases[] = {
        {3, false, "TBQuit", "Quit", quitTip, "EditModeWelc", false, toEdit, "ViewModeWelc", false, toView},
        {3, true, "TBQuit", "Quit", quitTip, "EditModeWelc", false, toEdit, "ViewModeWelc", false, toView},
        {0, false, "TBQuit", "Quit", quitTip, "EditMode", false, toEdit, "ViewMode", true, inView},
        {0, true, "TBQuit", "Quit", quitTip, "EditMode", true, inEdit, "ViewMode", false, toView},
        {1, true, "TBLibrary", "Library", libraryTip, "EditMode", true, inEdit, "ViewMode", false, toView},
        {2, false, "TBLibrary", "Library", libraryTip, "EditMode", false, toEdit, "ViewMode", true, inView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.editMode ? " edit mode" : " view mode"));
        // Both fields have to be set before SetTitleBarItems, which fills the bar from them. They
        // are set directly, so the test needs neither a page change nor an album.
        Form().SelPage = c.page;
        Form().EditMode = c.editMode;
        Form().SetTitleBarItems();
        DesignBar& t = Form().TitleBar;
        ASSERT_EQ(t.ObjCount(), 7);
        ExpectObject(t, 1, "AppTitle", "", "", false);
        ExpectObject(t, 2, c.second, c.secondAction, c.secondTip, false);
        ExpectObject(t, 3, "TBMenu", "Menu", "Menü", false);
        ExpectObject(t, 4, "TBEdit", c.editAction, c.editTip, c.editLatched);
        ExpectObject(t, 5, "TBView", c.viewAction, c.viewTip, c.viewLatched);
        ExpectObject(t, 6, "TBBubble", "ShowBubbles", "Sprechblasen einblenden", false);
        ExpectObject(t, 7, "TBMinimize", "Minimize", "Fenster minimieren", false);
    }
}

TEST_F(DesignBars, LibraryBarShowsTheCommandsOrTheRunningMode)
{
    Form().LoadDesignBars();
    struct Case {
        bool renaming, deleting;
        std::vector<std::pair<const char*, const char*>> objects;
    };
    // The order within a row matters, as it is the order of the places in the bar. While a mode
    // runs, its title and a cancel button replace all the commands, and the cancel button keeps
    // its object but changes its action with the mode.
    const Case cases[] = {
        {false,
         false,
         {{"EBTitle", ""},
          {"Seperator", ""},
          {"EBRename", "Rename"},
          {"EBRemove", "Remove"},
          {"EBEditRegs", "EditRegs"},
          {"EBImport", "ImportAlb"}}},
        {true, false, {{"EBRenameTitle", ""}, {"EBRenRemCancel", "RenameCancel"}}},
        {false, true, {{"EBRemoveTitle", ""}, {"EBRenRemCancel", "RemoveCancel"}}},
        // The mode switched on last ends the other.
        {true, true, {{"EBRemoveTitle", ""}, {"EBRenRemCancel", "RemoveCancel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rename " << c.renaming << " delete " << c.deleting);
        // Both modes are set for each row, so nothing is left over from the row before. Rename is
        // set first, which decides the last row: delete is switched on after it and wins. In the
        // second row switching delete off leaves the running rename mode alone.
        Form().Library().SetRegalRenMode(c.renaming);
        Form().Library().SetRegalDelMode(c.deleting);
        Form().SetLibraryBarItems();
        // The loop below runs to the bar's count and indexes the row's vector with it, so unequal
        // counts must stop the test before that. The bar counts from 1 and the vector from 0,
        // hence i - 1.
        ASSERT_EQ(Form().EditBar.ObjCount(), int(c.objects.size()));
        for (int i = 1; i <= Form().EditBar.ObjCount(); ++i)
            ExpectObject(Form().EditBar, i, c.objects[i - 1].first, c.objects[i - 1].second, "", false);
    }
}

TEST_F(DesignBars, ListBarLatchesTheStyleInUse)
{
    Form().LoadDesignBars();
    // The form starts with the extended list, so the three rounds switch it to simple, back, and
    // to simple again: each button has to let go of its latch as well as take it.
    for (bool simple : {true, false, true}) {
        Form().UseSimplePhotoList = simple;
        Form().SetListBarItems();
        ASSERT_EQ(Form().dbList.ObjCount(), 2);
        ExpectObject(Form().dbList, 1, "ListSimple", "Simple", " Einfache Ansicht ", simple);
        ExpectObject(Form().dbList, 2, "ListExtended", "Extended", " Erweiterte Ansicht ", !simple);
    }
}

// ------------------------------------------------------------------ reading rules and bad files

TEST_F(DesignBars, DesignFileValuesFollowTheReadingRules)
{
    // Each group tries one rule: all values given, none given, "no" in two spellings, and numbers
    // that are not clean. The corners of Full count 1 to 8, so a swapped or shifted value shows
    // up. The path must be set before LoadDesignBars, which reads the file from there.
    modKorvi::AppPath = FixtureFolder({"<Header>",    "</Header>",
                                       "<Objects>",   " Stray=1",
                                       " <Full>",     "  Clickable=YES",
                                       "  Hover=yes", "  DestLeft=-11",
                                       "  DestTop=4", "  Width=20",
                                       "  Height=10", "  Left1=1",
                                       "  Top1=2",    "  Left2=3",
                                       "  Top2=4",    "  Left3=5",
                                       "  Top3=6",    "  Left4=7",
                                       "  Top4=8",    " </Full>",
                                       " <Empty>",    " </Empty>",
                                       " <LowerNo>",  "  Clickable=no",
                                       "  Hover=No",  " </LowerNo>",
                                       " <UpperNo>",  "  Clickable=NO",
                                       "  Hover=NO",  " </UpperNo>",
                                       " <Odd>",      "  Width=12abc",
                                       "  Height=x",  "  DestLeft=99999999999",
                                       " </Odd>",     "</Objects>"},
                                      QStringLiteral("default.kxg"));
    // The script holds no answers, because none of these oddities may raise a message. It is
    // declared before the scope that refers to it and so is destroyed after it.
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().LoadDesignBars();
    EXPECT_TRUE(dialogs.Calls().empty());
    // The picture named by default when Header has no Graphics.
    EXPECT_FALSE(Form().DesignSrc->Invalid());

    // The order is compared too: the names come in the order of the file and in its spelling.
    EXPECT_EQ(Form().DesignObjects.Names(),
              QStringList({"Full", "Empty", "LowerNo", "UpperNo", "Odd"})); // the stray property adds nothing
    // Looked up in lower case on purpose, although the file says Full.
    const auto full = Form().DesignObjects.Item(QStringLiteral("full"));
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->Clickable);
    EXPECT_TRUE(full->MouseOverable);
    EXPECT_EQ(full->DestLeft, -11);
    EXPECT_EQ(full->DestTop, 4);
    EXPECT_EQ(full->Width, 20);
    EXPECT_EQ(full->Height, 10);
    // For state 3 this expects Left 5 and Top 6, as the file gives them in Left3 and Top3.
    for (int state = 1; state <= 4; ++state) {
        EXPECT_EQ(full->Left(state), 2 * state - 1);
        EXPECT_EQ(full->Top(state), 2 * state);
    }
    const auto empty = Form().DesignObjects.Item(QStringLiteral("Empty"));
    ASSERT_NE(empty, nullptr);
    // A missing value means no, unlike a value of "no" in small letters, which further down counts
    // as yes.
    EXPECT_FALSE(empty->Clickable);
    EXPECT_FALSE(empty->MouseOverable);
    // The values joined by OR give 0 only if each of them is 0, so one line checks all four.
    EXPECT_EQ(empty->DestLeft | empty->DestTop | empty->Width | empty->Height, 0);
    for (int state = 1; state <= 4; ++state)
        EXPECT_EQ(empty->Left(state) | empty->Top(state), 0);
    // Only exactly "NO" says no.
    EXPECT_TRUE(Form().DesignObjects.Item(QStringLiteral("LowerNo"))->Clickable);
    EXPECT_TRUE(Form().DesignObjects.Item(QStringLiteral("LowerNo"))->MouseOverable);
    EXPECT_FALSE(Form().DesignObjects.Item(QStringLiteral("UpperNo"))->Clickable);
    EXPECT_FALSE(Form().DesignObjects.Item(QStringLiteral("UpperNo"))->MouseOverable);
    // Numbers are the leading number of the text, kept in range.
    const auto odd = Form().DesignObjects.Item(QStringLiteral("Odd"));
    // "12abc" gives its leading 12, "x" has no leading number and gives 0, and 99999999999 stops
    // at 32767, the top of the signed 16-bit range.
    EXPECT_EQ(odd->Width, 12);
    EXPECT_EQ(odd->Height, 0);
    EXPECT_EQ(odd->DestLeft, 32767);
}

// A design file without some objects: the bars are filled, the missing
// objects stay empty and drawing goes on without them.
TEST_F(DesignBars, MissingObjectsLeaveTheirPlacesEmpty)
{
    // The design has just two objects, one background and one button of the title bar, so the
    // welcome, library and list bars have to be filled without any of theirs.
    modKorvi::AppPath =
        FixtureFolder({"<Header>", " Graphics=skin.kxg", "</Header>", "<Objects>", " <TitleBG>", "  Width=8",
                       "  Height=30", " </TitleBG>", " <TBMenu>", "  Clickable=YES", "  Hover=YES",
                       "  DestLeft=40", "  Width=70", "  Height=30", " </TBMenu>", "</Objects>"},
                      QStringLiteral("skin.kxg"));
    Form().LoadDesignBars();
    EXPECT_EQ(Form().DesignObjects.Count(), 2);
    EXPECT_EQ(Form().WelcomeBar.Background, nullptr);
    // Missing objects still take up their places, so the numbers of the others do not shift. Place
    // 9 has no object to draw and yet keeps its action ViewMode.
    EXPECT_EQ(Form().WelcomeBar.ObjCount(), 12);
    EXPECT_EQ(Form().WelcomeBar.ObjSrc(9), nullptr);
    EXPECT_EQ(Form().WelcomeBar.ObjAction(9), QStringLiteral("ViewMode"));
    Form().SelPage = 0;
    Form().SetTitleBarItems();
    Form().TitleBar.hwnd().Move(0, 0, 300, 30);
    EXPECT_EQ(Form().TitleBar.ObjSrc(3), Form().DesignObjects.Item(QStringLiteral("TBMenu")));
    EXPECT_EQ(Form().TitleBar.ObjSrc(2), nullptr);
    // The place comes from DestLeft=40 in the file. Place 2 before it is empty and does not move
    // it.
    EXPECT_EQ(Form().TitleBar.ObjLeft(3), 40);
    Form().Library().SetRegalDelMode(true);
    Form().SetLibraryBarItems();
    EXPECT_EQ(Form().EditBar.ObjAction(2), QStringLiteral("RemoveCancel"));
    Form().SetListBarItems();
    // The latch belongs to the place in the bar, not to the design object, so it is kept even
    // where there is nothing to draw.
    EXPECT_TRUE(Form().dbList.ObjPressed(2));
}

TEST_F(DesignBars, DamagedOrMissingDesignFilesAndSkinsStopNothing)
{
    // `messages` is the number of dialogs the load may show and `objects` the number of design
    // objects left afterwards.
    struct Case {
        const char* what;
        QStringList lines;
        bool writeFile;
        int messages;
        int objects;
    };
    // Faults in the design file itself are reported with two messages, while a skin that cannot be
    // loaded is passed over in silence. What was read before a fault is kept: the group closed by
    // the wrong name still counts, which makes two objects, and of two names that differ in case
    // alone one remains.
    const Case cases[] = {
        {"missing file", {}, false, 2, 0},
        {"empty file", {}, true, 0, 0},
        {"format error inside the second object",
         {"<Objects>", " <TBMenu>", "  Width=70", " </TBMenu>", " <TBQuit>", "  Width=40", " </Other>",
          "</Objects>"},
         true,
         2,
         2},
        {"duplicate object",
         {"<Objects>", " <TBMenu>", " </TBMenu>", " <tbmenu>", " </tbmenu>", "</Objects>"},
         true,
         2,
         1},
        {"skin missing",
         {"<Header>", " Graphics=nothere.kxg", "</Header>", "<Objects>", " <TBMenu>", " </TBMenu>",
          "</Objects>"},
         true,
         0,
         1},
        {"skin outside the designs folder",
         {"<Header>", " Graphics=../../etc/passwd", "</Header>", "<Objects>", " <TBMenu>", " </TBMenu>",
          "</Objects>"},
         true,
         0,
         1},
        {"Objects is a property", {"Objects=1", "Header=2"}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = testsupport::HomeDir() + QStringLiteral("/program/");
        // Clears away the files of the case before, which would otherwise still be found.
        // FixtureFolder makes the folder again; for the missing file it stays away altogether.
        QDir(folder).removeRecursively();
        if (c.writeFile)
            modKorvi::AppPath = FixtureFolder(c.lines);
        else
            modKorvi::AppPath = folder;
        forms::ScriptedDialogs dialogs;
        // One OK for each message expected. The number really shown is compared after loading.
        for (int i = 0; i < c.messages; ++i)
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        // The same form loads one design after another, so each load has to replace the objects of
        // the last: the duplicate case expects 1 right after a case that left 2.
        Form().LoadDesignBars();
        EXPECT_EQ(int(dialogs.Calls().size()), c.messages);
        EXPECT_EQ(Form().DesignObjects.Count(), c.objects);
        EXPECT_TRUE(Form().DesignSrc->Invalid());
        // Every set-up and drawing still runs.
        for (int page = 0; page <= 3; ++page) {
            // The album pages are filled here with no album open and no skin; filling the bar must
            // need neither.
            Form().SelPage = page;
            Form().SetTitleBarItems();
        }
        Form().SetLibraryBarItems();
        Form().TitleBar.hwnd().Move(0, 0, 400, 30);
        Form().TitleBar.DrawAll(true);
        EXPECT_EQ(Form().TitleBar.ObjCount(), 7);
    }
}

// ------------------------------------------------------------------ the bars as drawn

// The title bar draws each object from the look its state asks for, the
// right-hand objects flush with the bar's right edge.
TEST_F(DesignBars, TitleBarDrawsTheLookOfEachState)
{
    Form().LoadDesignBars();
    ASSERT_FALSE(Form().DesignSrc->Invalid());
    DesignBar& t = Form().TitleBar;
    Form().SelPage = 0;
    Form().EditMode = false;
    Form().SetTitleBarItems();
    // Set before anything is drawn, because the pixels are read straight after the calls, without
    // letting events run in between.
    t.DoAnimate = false;
    t.hwnd().Move(0, 0, 800, 30);
    const auto view = Form().DesignObjects.Item(QStringLiteral("TBView"));
    const auto edit = Form().DesignObjects.Item(QStringLiteral("TBEdit"));
    const auto quit = Form().DesignObjects.Item(QStringLiteral("TBQuit"));
    // The pixel positions below build on this, hence the ASSERT. A button 40 px wide would have to
    // start at 760 in the bar of 800 px.
    ASSERT_EQ(t.ObjLeft(2), 800 - quit->Width);
    const int y = 15;
    // In view mode TBView shows its latched look, TBEdit its normal look.
    for (int dx : {3, view->Width / 2, view->Width - 4})
        EXPECT_EQ(gdi::GetPixel(t.hdc(), t.ObjLeft(5) + dx, y), SkinPixel(Form(), "TBView", 4, dx, y)) << dx;
    for (int dx : {3, edit->Width / 2})
        EXPECT_EQ(gdi::GetPixel(t.hdc(), t.ObjLeft(4) + dx, y), SkinPixel(Form(), "TBEdit", 1, dx, y)) << dx;
    // The mouse over the quit button: its hover look.
    t.MOverObj = 2;
    // Changing the object under the mouse is followed by drawing that object again, so that the
    // bar shows the new look before its pixel is read.
    t.DrawObj(2);
    // The bar's column 796 is column Width - 4 of the button, which starts at 800 - Width: 796 -
    // (800 - Width) = Width - 4. Both sides thus name the same point.
    EXPECT_EQ(gdi::GetPixel(t.hdc(), 799 - 3, 5), SkinPixel(Form(), "TBQuit", 2, quit->Width - 4, 5));
    // Between the objects the background shows.
    const int gap = t.ObjLeft(5) + view->Width + 1;
    // The column just right of TBView is compared with column 0 of the background, so the test
    // expects the background to have one colour along this row.
    EXPECT_EQ(gdi::GetPixel(t.hdc(), gap, y), SkinPixel(Form(), "TitleBG", 1, 0, y));
    // Edit mode swaps the latched looks.
    Form().EditMode = true;
    // Filling the bar also draws it: the pixels are read next with no drawing call in between.
    Form().SetTitleBarItems();
    EXPECT_EQ(gdi::GetPixel(t.hdc(), t.ObjLeft(4) + 3, y), SkinPixel(Form(), "TBEdit", 4, 3, y));
    EXPECT_EQ(gdi::GetPixel(t.hdc(), t.ObjLeft(5) + 3, y), SkinPixel(Form(), "TBView", 1, 3, y));
    // Makes sure the checks above can tell the looks apart. If both looks had the same colour at
    // this point, they would pass whichever was drawn.
    EXPECT_NE(SkinPixel(Form(), "TBView", 1, 3, y), SkinPixel(Form(), "TBView", 4, 3, y));
}

// Pictures of every bar in its states for people to look at.
TEST_F(DesignBars, SnapshotsOfTheBars)
{
    Form().LoadDesignBars();
    ASSERT_FALSE(Form().DesignSrc->Invalid());
    auto& objects = Form().DesignObjects;
    // Fills a bar directly instead of through the form's set-up procedures, so that any mix of
    // states can be shown. The number of places is set first, then object and latch for each, and
    // the bar is laid out and drawn once at the end. No actions or tips are given, as they do not
    // appear in a picture.
    auto fill = [&](DesignBar& bar, const std::vector<std::pair<const char*, bool>>& items) {
        bar.DoAnimate = false;
        bar.InitObjects(int(items.size()), false);
        for (int i = 1; i <= int(items.size()); ++i) {
            bar.SetObjSrc(i, objects.Item(QString::fromLatin1(items[i - 1].first)));
            bar.SetObjPressed(i, items[i - 1].second);
        }
        bar.PosAndDraw();
    };
    std::vector<QImage> sheet;

    for (int page : {0, 1, 3}) {
        Form().SelPage = page;
        Form().EditMode = page == 1;
        Form().TitleBar.hwnd().Move(0, 0, 1024, 30);
        Form().SetTitleBarItems();
        // Page 0 shows the menu button, place 3, under the mouse; 0 stands for no object. It is
        // set after SetTitleBarItems has drawn the bar, so DrawAll has to follow.
        Form().TitleBar.MOverObj = page == 0 ? 3 : 0;
        Form().TitleBar.DrawAll();
        sheet.push_back(BarPicture(Form().TitleBar));
    }
    // The narrow bar keeps the objects of page 3, the last one of the loop, and shows how they
    // close up at 800 px.
    Form().TitleBar.hwnd().Move(0, 0, 800, 30);
    Form().TitleBar.MOverObj = 0;
    Form().TitleBar.DrawAll();
    sheet.push_back(BarPicture(Form().TitleBar));

    DesignBar& albEdit = Form().AlbEditBar;
    albEdit.hwnd().Move(0, 0, 1024, 134);
    // `true` asks for the fourth look, which is the latched one for EditDeck and the greyed one
    // for Undo and Redo.
    fill(albEdit, {{"FileNameLeft", false},
                   {"FileNameRight", false},
                   {"EditDeck", true},
                   {"EditPhotos", false},
                   {"EditSave", false},
                   {"EditSaveAs", false},
                   {"EditDeckTitle", false},
                   {"EditDeckPicture", false},
                   {"AlbumSettings", false},
                   {"EditAddPhotos", false},
                   {"EditSeparator", false},
                   {"Undo", true},
                   {"Redo", true},
                   {"EditStartShow", false}});
    // Place 10 is EditAddPhotos, counted from 1 in the list above. A change to the list moves the
    // hover look to another object.
    albEdit.MOverObj = 10;
    albEdit.DrawAll();
    sheet.push_back(BarPicture(albEdit));
    albEdit.hwnd().Move(0, 0, 800, 134);
    fill(albEdit, {{"FileNameLeft", false},
                   {"FileNameRight", false},
                   {"EditDeck", false},
                   {"EditPhotos", true},
                   {"EditSave", false},
                   {"EditSaveAs", false},
                   {"EditPhotosTitle", false},
                   {"EditPhotosPicture", false},
                   {"AlbumSettings", false},
                   {"EditAddPhotos", false},
                   {"EditSeparator", false},
                   {"Undo", false},
                   {"Redo", true},
                   {"EditStartShow", false}});
    sheet.push_back(BarPicture(albEdit));

    DesignBar& library = Form().EditBar;
    library.hwnd().Move(0, 0, 1024, 134);
    // Mode 0 shows the commands, 1 renaming and 2 deleting. Both switches are set each time, so
    // the mode of the round before ends. Place 4, under the mouse in the first round, is EBRemove.
    for (int mode = 0; mode < 3; ++mode) {
        Form().Library().SetRegalRenMode(mode == 1);
        Form().Library().SetRegalDelMode(mode == 2);
        Form().SetLibraryBarItems();
        library.MOverObj = mode == 0 ? 4 : 0;
        library.DrawAll();
        sheet.push_back(BarPicture(library));
    }

    DesignBar& bottom = Form().dbEditBottom;
    bottom.hwnd().Move(0, 0, 360, 113);
    fill(bottom, {{"EditBottomLeft", false},
                  {"TabProperties", true},
                  {"TabEdit", false},
                  {"EditPhotoMenu", false},
                  {"EditPhotoPreview", false},
                  {"EditPhotoDelete", false}});
    bottom.MOverObj = 5;
    bottom.DrawAll();
    QImage bottomPicture = BarPicture(bottom);

    DesignBar& left = Form().dbEditLeft;
    left.hwnd().Move(0, 0, 49, 500);
    fill(left, {{"Sound", false},
                {"EditTurn", false},
                {"EditBright", false},
                {"EditDelete2", false},
                {"EditMenu2", false},
                {"EditPreview2", false},
                {"Zoom1to1", false},
                {"ZoomWindSize", false},
                {"CutMode2", false},
                {"CutAll", false},
                {"CutScreen", false}});
    left.MOverObj = 2;
    left.DrawAll();
    QImage leftPicture = BarPicture(left);

    Form().dbList.hwnd().Move(0, 0, 54, 26);
    Form().SetListBarItems();
    QImage listPicture = BarPicture(Form().dbList);

    // This bar is made here and is not one of those LoadDesignBars equips, so it has to be given
    // the skin and its background by hand before it is filled. As a local it is gone before
    // TearDown destroys the form it was made with.
    DesignBar video(&Form());
    video.SrcDC = Form().DesignSrc->hdc();
    video.Background = objects.Item(QStringLiteral("VideoBG"));
    video.hwnd().Move(0, 0, 267, 48);
    fill(video, {{"VideoPlay", false},
                 {"VideoBack", false},
                 {"VideoFwd", false},
                 {"VideoSetStart", false},
                 {"VideoSetEnd", false},
                 {"VideoDelStart", false},
                 {"VideoDelEnd", false}});
    video.MOverObj = 1;
    video.DrawAll();
    QImage videoPicture = BarPicture(video);

    Form().WelcomeBar.DrawAll();
    QImage welcome = BarPicture(Form().WelcomeBar);

    // The library view hint as the library page shows it.
    const auto hint = objects.Item(QStringLiteral("LibViewHint"));
    QImage hintPicture;
    {
        // The hint lies on no bar, so its normal look is copied from the skin into a drawing
        // surface of its own. The picture is copied out before the block ends, because the surface
        // goes with it.
        COffScreenDC page;
        page.Create(nullptr, hint->Width, hint->Height);
        gdi::BitBlt(page.hdc(), 0, 0, hint->Width, hint->Height, Form().DesignSrc->hdc(), hint->Left(1),
                    hint->Top(1), gdi::SRCCOPY);
        hintPicture = page.hdc()->Surface().copy();
    }

    // One sheet: the wide bars one under the other, then the small ones.
    int height = 0;
    // Adds up the wide bars with a gap of 12 px each. At the heights set above, four title bars
    // and five bars of 134 px make 4 x 42 + 5 x 146 = 898.
    for (const QImage& image : sheet)
        height += image.height() + 12;
    // Room for the small pictures below. The tallest, the left bar, takes 500 px, and the sheet
    // starts 10 px down, so 530 leaves 20 px at the bottom.
    height += 530;
    // The widest bars have 1024 px, with a margin of 10 px on either side.
    QImage all(1044, height, QImage::Format_RGB32);
    all.fill(QColor(128, 128, 128));
    QPainter p(&all);
    int y = 10;
    for (const QImage& image : sheet) {
        p.drawImage(10, y, image);
        y += image.height() + 12;
    }
    // The positions are fixed and follow from the sizes: the welcome bar of 800 x 330 px ends at
    // column 810, so the left bar starts at 820, and the row under it starts at y + 342, 12 px
    // below its edge. A bar made larger above needs its neighbours moved here.
    p.drawImage(10, y, welcome);
    p.drawImage(820, y, leftPicture);
    p.drawImage(880, y, listPicture);
    p.drawImage(880, y + 40, hintPicture);
    p.drawImage(420, y + 342, bottomPicture);
    p.drawImage(10, y + 342, videoPicture);
    // Painting has to be finished before the image is saved, while `p` itself lives on to the end
    // of the test.
    p.end();
    // The looks are left to the eye; the test itself fails here only if a picture could not be
    // saved, which gives an empty result.
    EXPECT_FALSE(testsupport::SaveSnapshot(all, QStringLiteral("design-bars")).isEmpty());
    EXPECT_FALSE(testsupport::SaveSnapshot(welcome, QStringLiteral("design-welcome-bar")).isEmpty());
}

} // namespace
