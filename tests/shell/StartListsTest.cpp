// The lists the main window fills at start-up and the tip of the day.
#include "QuietStart.h"
#include "core/QStringPrint.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The tests build a small program folder, write description files into it, call one of the main
// window's fill methods, and compare the resulting list as pairs of text and number. The tip tests
// need no files: the registry value LastTip under the key below is both their input and their
// result. Order matters: the window has to be loaded before the program path is swapped, and a
// test has to write its files before it calls the fill method that searches for them.
const QString kMainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

class StartLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the window loads, because loading replaces AppPath; saved any later,
        // TearDown would put the start-up's folder back instead of the value from before the test.
        savedAppPath_ = modKorvi::AppPath;
        shelltest::LoadMainWindowQuietly(); // the start-up takes its own program folder
        // The slash at the end is needed: Write appends the relative path directly.
        program_ = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(program_);
        modKorvi::AppPath = program_;
    }
    // The path is restored last, so the forms still unload with the test's folder in place.
    void TearDown() override
    {
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>();
        modKorvi::AppPath = savedAppPath_;
    }

    static frmMain& Form() { return forms::Instance<frmMain>(); }

    // A failed open ends only this helper, because ASSERT_TRUE returns from the function it stands
    // in; the test body goes on with the failure recorded. The file closes on return, so its bytes
    // are there for the fill call that follows.
    void Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = program_ + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    struct Entry {
        QString text;
        int32_t data;
        bool operator==(const Entry&) const = default;
    };
    // Reads the control in display order, so comparing the result checks the sorting as well as
    // the numbers.
    static std::vector<Entry> Entries(forms::ListControl& list)
    {
        std::vector<Entry> entries;
        for (int i = 0; i < list.ListCount(); ++i)
            entries.push_back({list.List(i), list.ItemData(i)});
        return entries;
    }

    QString program_;
    QString savedAppPath_;
};

TEST_F(StartLists, VideoSizesInOrderWithTheirPercent)
{
    Form().FillVideoSizes();
    Form().FillVideoSizes(); // filled again: no doubled entries
    const std::vector<Entry> expected = {
        {QStringLiteral("Ganzer Bildschirm"), 0},
        {QStringLiteral("50%"), 50},
        {QStringLiteral("100%"), 100},
        {QStringLiteral("150%"), 150},
        {QStringLiteral("200%"), 200},
        {QStringLiteral("250%"), 250},
        {QStringLiteral("300%"), 300},
        {QStringLiteral("400%"), 400},
        {QStringLiteral("500%"), 500},
    };
    const std::vector<Entry> got = Entries(Form().cmbVideoSize);
    // Must stop the test on a mismatch, since the loop indexes expected by the size of got.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].data, expected[i].data) << i;
    }
    EXPECT_EQ(Form().cmbVideoSize.ListIndex(), -1);
}

// A number is given when a file is found, and sorting by the displayed name comes on top: a_vase
// gets 1 and b_globus 2, yet Globus stands before Vase in the list.
TEST_F(StartLists, FolderObjectsSortedByNameNumberedInSearchOrder)
{
    // Found in this order: Vase, Globus, Rahmen.
    Write(QStringLiteral("FldObjs/a_vase.kfd"), "Vase\r\nvase.kxg\r\n5\r\n0\r\n");
    // Ends its lines with a bare line feed, unlike its neighbours, so both line endings have to be
    // cut off the name.
    Write(QStringLiteral("FldObjs/b_globus.kfd"), "Globus\nglobus.kxg\n");
    // The extension counts in capitals too, and the file name keeps its case in the result.
    Write(QStringLiteral("FldObjs/C_RAHMEN.KFD"), "Rahmen\r\n");
    // Not listed: another extension, a folder named like a file, a hidden
    // file, a file without a first line.
    Write(QStringLiteral("FldObjs/d.kfdx"), "Falsch\r\n");
    QDir().mkpath(program_ + QStringLiteral("FldObjs/e.kfd"));
    Write(QStringLiteral("FldObjs/.f.kfd"), "Versteckt\r\n");
    Write(QStringLiteral("FldObjs/g.kfd"), "");

    Form().FillFolderObjectList();
    const std::vector<Entry> expected = {{QStringLiteral(" (Keines)"), 0},
                                         {QStringLiteral(" Globus"), 2},
                                         {QStringLiteral(" Rahmen"), 3},
                                         {QStringLiteral(" Vase"), 1}};
    const std::vector<Entry> got = Entries(Form().Library().FolderObjectChooser());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].data, expected[i].data) << i;
    }
    // Slot 0 is the empty name behind "(Keines)", so an entry's number indexes this list directly:
    // Vase carries 1, and files[1] is a_vase.
    const std::vector<QString> files = {QString(), QStringLiteral("a_vase"), QStringLiteral("b_globus"),
                                        QStringLiteral("C_RAHMEN")};
    EXPECT_EQ(Form().Library().FolderObjectFileNames(), files);
}

TEST_F(StartLists, MissingDataFoldersLeaveTheListsEmpty)
{
    // Puts in an old name first, so the check below proves that the fill resets the names even
    // when it finds no folder.
    Form().Library().SetFolderObjectFiles({QString(), QStringLiteral("alt")});
    Form().FillFolderObjectList();
    Form().FillCoverList();
    ASSERT_EQ(Form().Library().FolderObjectChooser().ListCount(), 1);
    EXPECT_EQ(Form().Library().FolderObjectChooser().List(0), QStringLiteral(" (Keines)"));
    EXPECT_EQ(Form().Library().FolderObjectFileNames(), std::vector<QString>{QString()});
    // Covers have no "(Keines)" entry, so their list is empty, while the name list still keeps its
    // empty slot 0.
    EXPECT_EQ(Form().lstDesign.ListCount(), 0);
    EXPECT_EQ(Form().CoverDesignNames, std::vector<QString>{QString()});
}

TEST_F(StartLists, CoversKeepTheirOwnNumbersEvenWithTheSameName)
{
    Write(QStringLiteral("Covers/Default.kcv"),
          "Standard\r\n*first\r\n10\r\n10\r\n10\r\n10\r\n0\r\n00000\r\n");
    Write(QStringLiteral("Covers/Holz.kcv"), "Holz\r\nholz.kxg\r\n");
    Write(QStringLiteral("Covers/Holz2.kcv"), "Holz\r\nholz2.kxg\r\n");
    Write(QStringLiteral("Covers/Notiz.txt"), "Kein Deckblatt\r\n");

    Form().FillCoverList();
    const std::vector<Entry> got = Entries(Form().lstDesign);
    // Two covers called Holz stay two entries; only the numbers 2 and 3 tell holz.kxg from
    // holz2.kxg.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (Entry{QStringLiteral("Holz"), 2}));
    EXPECT_EQ(got[1], (Entry{QStringLiteral("Holz"), 3}));
    EXPECT_EQ(got[2], (Entry{QStringLiteral("Standard"), 1}));
    const std::vector<QString> files = {QString(), QStringLiteral("Default"), QStringLiteral("Holz"),
                                        QStringLiteral("Holz2")};
    EXPECT_EQ(Form().CoverDesignNames, files);
}

TEST_F(StartLists, TipCounterAdvancesAndWraps)
{
    struct Case {
        bool stored;
        int32_t lastTip;
        int32_t written;
    };
    // The counter goes up by one and starts over at 1 after 31: 30 gives 31, 31 gives 1. A missing
    // value counts as 0, and the largest 32-bit number must wrap without overflowing.
    const Case cases[] = {
        {false, 0, 1}, {true, 0, 1}, {true, 5, 6}, {true, 30, 31}, {true, 31, 1}, {true, 2147483647, 1},
    };
    for (const Case& c : cases) {
        if (c.stored)
            modRegTools::SaveLong(kMainKey, QStringLiteral("LastTip"), c.lastTip,
                                  registry::HKEY_CURRENT_USER);
        else
            modRegTools::DeleteValue(kMainKey, QStringLiteral("LastTip"), registry::HKEY_CURRENT_USER);
        Form().TipOfTheDay.clear();
        Form().ChooseTipOfTheDay();
        // The default -99 matches no expected number, so a value that was not written fails.
        EXPECT_EQ(modRegTools::GetLong(kMainKey, QStringLiteral("LastTip"), -99, registry::HKEY_CURRENT_USER),
                  c.written)
            << c.lastTip;
        EXPECT_FALSE(Form().TipOfTheDay.isEmpty()) << c.lastTip;
    }
}

TEST_F(StartLists, ANegativeCounterShowsNoTip)
{
    modRegTools::SaveLong(kMainKey, QStringLiteral("LastTip"), -5, registry::HKEY_CURRENT_USER);
    Form().TipOfTheDay.clear();
    Form().ChooseTipOfTheDay();
    EXPECT_TRUE(Form().TipOfTheDay.isEmpty());
    // The counter still moves, from -5 to -4, although no tip is shown.
    EXPECT_EQ(modRegTools::GetLong(kMainKey, QStringLiteral("LastTip"), 0, registry::HKEY_CURRENT_USER), -4);
}

TEST_F(StartLists, ThirtyOneStartsShowEveryTipOnceThenTheFirstAgain)
{
    modRegTools::DeleteValue(kMainKey, QStringLiteral("LastTip"), registry::HKEY_CURRENT_USER);
    QStringList seen;
    for (int start = 0; start < 32; ++start) {
        Form().ChooseTipOfTheDay();
        seen << Form().TipOfTheDay;
    }
    // Distinct texts in the first 31 starts mean that no tip repeats before the wrap; start 32 has
    // index 31 and leaves the counter at 1.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.begin() + 31).size(), 31);
    EXPECT_EQ(seen[31], seen[0]);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Willkommen bei Tesmo Korvi 3! Diese Version bietet")));
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Verbesserungen.\r\n\r\nAn dieser Stelle")));
    EXPECT_EQ(seen[30], QStringLiteral("Es kann gar nicht oft genug betont werden: Sie können in Tesmo Korvi "
                                       "jederzeit F1 drücken, um Hilfe zu erhalten."));
    EXPECT_TRUE(seen[19].contains(QStringLiteral("Doppelpfeil («)")));
    EXPECT_EQ(modRegTools::GetLong(kMainKey, QStringLiteral("LastTip"), 0, registry::HKEY_CURRENT_USER), 1);
}

} // namespace
