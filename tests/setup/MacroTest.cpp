// The macro commands of a package description.
#include "SetupFixture.h"

#include "setup/CMacro.h"
#include "setup/modInstall.h"

using namespace setuptest;
using registry::HKEY_CLASSES_ROOT;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

namespace {

// Feeds macro commands to a package and checks their effect on the files, the registry store and
// the dialogs shown. A test seeds files and values, queues dialog answers where a command is going
// to ask, and then passes text built by Cmd to Run, which loads a small package around it and
// executes its installation macro. Dialog answers have to be queued before Run, because the
// commands ask while it executes. Afterwards the test compares the exact folder listing, values
// read through Get and the collected messages. The last test calls the splitting of registry roots
// directly, without a package.
class MacroTest : public SetupFixture {
protected:
    void SetUp() override
    {
        // The base part comes first, since app is composed from modSetup::ProgramFilesPath as it
        // stands at this moment; a later change of that path would not move app.
        SetupFixture::SetUp();
        app = modSetup::ProgramFilesPath + QStringLiteral("/Tesmo/Album");
        // Run executes only a macro and installs no files, so nothing else would create the
        // installation folder for commands that expect it.
        QDir().mkpath(app);
    }

    // Runs the commands as the package's installation macro.
    std::shared_ptr<CPackage> Run(const QString& commands)
    {
        // The commands go directly in front of the closing line of the oninstall section, so the
        // text passed in must end with a line break, as everything built by Cmd does. The package
        // is loaded with app as its installation folder, which is what *appdir* then stands for.
        auto p =
            LoadPackage(QStringLiteral("<header>\r\n Name=Album\r\n Version=3\r\n</header>\r\n<files>\r\n"
                                       " [file]\r\n  Name=a\r\n [/file]\r\n</files>\r\n<oninstall>\r\n") +
                            commands + QStringLiteral("</oninstall>\r\n"),
                        app);
        // Only the macro runs. The listed file "a" is not installed, so app holds just what the
        // test and its commands put there, and the exact listings can leave "a" out.
        p->OnInstall.Execute(*p);
        return p;
    }

    // Builds one command block: an opening line with the name, one indented line for each
    // argument, and the closing line. Cmd("makedir", {"Path=X"}) gives the lines " [makedir]", "
    // Path=X" and " [/makedir]". An argument may itself be the result of Cmd, which is how
    // commands are nested inside ifregstring.
    static QString Cmd(const QString& name, const QStringList& args)
    {
        QString s = QStringLiteral(" [") + name + QStringLiteral("]\r\n");
        for (const QString& a : args)
            s += QStringLiteral("  ") + a + QStringLiteral("\r\n");
        return s + QStringLiteral(" [/") + name + QStringLiteral("]\r\n");
    }

    static QString Get(const QString& key, const QString& value, registry::HKEY root = HKEY_CURRENT_USER)
    {
        return modRegTools::GetString(key, value, QStringLiteral("<none>"), root);
    }

    // Written with forward slashes, while the commands mostly use backslashes; expected message
    // texts are therefore built from this form.
    QString app;
};

TEST_F(MacroTest, FileCommandsWorkInTheInstallationFolder)
{
    Write(app + "/old.txt", "old");
    Write(app + "/move.txt", "move");
    Write(app + "/name.txt", "name");
    Write(medium + "/extra.txt", "extra");
    // The spellings vary on purpose of the check: "MakeDir", " copyfile " with blanks around it
    // and *APPDIR* must work like their plain lower-case forms, and both kinds of slash are
    // accepted. The order matters as well: Sub is made before a file is copied into it, and Empty
    // is made before it is removed. installfile names no folder, so its file comes from the medium
    // and lands in app.
    Run(Cmd("MakeDir", {"Path=*programs*\\Tesmo\\Extra"}) + Cmd("makedir", {"Path=*APPDIR*\\Sub"}) +
        Cmd(" copyfile ", {"FromPath=" + medium + "/extra.txt", "ToPath=*appdir*\\Sub\\copy.txt"}) +
        Cmd("movefile", {"FromPath=*appdir*\\move.txt", "ToPath=*appdir*\\moved.txt"}) +
        Cmd("renamefile", {"FromPath=*appdir*/name.txt", "ToPath=*appdir*/renamed.txt"}) +
        Cmd("deletefile", {"Path=*appdir*\\old.txt"}) + Cmd("makedir", {"Path=*appdir*\\Empty"}) +
        Cmd("removedir", {"Path=*appdir*\\Empty"}) +
        Cmd("installfile", {"SrcName=extra.txt", "DestName=installed.txt"}));
    EXPECT_TRUE(QFileInfo(modSetup::ProgramFilesPath + "/Tesmo/Extra").isDir());
    // The listing is exact, so it also proves what is gone: old.txt was deleted, Empty was
    // removed, and move.txt and name.txt no longer exist under their former names.
    EXPECT_EQ(Tree(app), (QStringList{"Sub/", "Sub/copy.txt", "installed.txt", "moved.txt", "renamed.txt"}));
    EXPECT_EQ(Read(app + "/Sub/copy.txt"), "extra");
    EXPECT_EQ(Read(app + "/moved.txt"), "move");
    EXPECT_EQ(Read(app + "/installed.txt"), "extra");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MacroTest, SilentCommandsSayNothing)
{
    Write(app + "/keep.txt", "keep");
    // Failing commands surround one that succeeds, the move of keep.txt. That kept.txt is the only
    // entry afterwards shows that the failures before it did not stop the group and that none of
    // them left an x.txt, y.txt or z.txt behind.
    Run(Cmd("silentcopyfile", {"FromPath=*appdir*\\missing.txt", "ToPath=*appdir*\\x.txt"}) +
        Cmd("silentdeletefile", {"Path=*appdir*\\missing.txt"}) +
        Cmd("silentrenamefile", {"FromPath=*appdir*\\missing.txt", "ToPath=*appdir*\\y.txt"}) +
        Cmd("silentmovefile", {"FromPath=*appdir*\\keep.txt", "ToPath=*appdir*\\kept.txt"}) +
        Cmd("removedir", {"Path=*appdir*\\missing"}) +
        Cmd("silentmovefile", {"FromPath=*appdir*\\missing.txt", "ToPath=*appdir*\\z.txt"}));
    EXPECT_EQ(Tree(app), QStringList{"kept.txt"});
}

// A failing command asks; Ignore goes on with the next command, Retry runs
// the command again, and Abort ends the group.
TEST_F(MacroTest, FailuresAskRetryIgnoreOrCancel)
{
    // The answers are used up in order: Ignore ends the failed copy, Retry runs the failed rename
    // once more, and the second Ignore ends that one. This makes three messages, one for the copy
    // and two equal ones for the rename.
    dialogs.Answer(forms::vbIgnore).Answer(forms::vbRetry).Answer(forms::vbIgnore);
    Run(Cmd("copyfile", {"FromPath=*appdir*\\missing.txt", "ToPath=*appdir*\\x.txt"}) +
        Cmd("renamefile", {"FromPath=*appdir*\\missing.txt", "ToPath=*appdir*\\y.txt"}) +
        Cmd("makedir", {"Path=*appdir*\\after"}));
    const QStringList texts = Messages();
    // Ends the test here on a wrong count, because the lines below index the list up to 2.
    ASSERT_EQ(texts.size(), 3);
    // With the cause, as the system gives it.
    EXPECT_TRUE(texts[0].startsWith(app +
                                    "/missing.txt\r\nDie Datei konnte nicht kopiert werden.\r\nDie Datei oder der "
                                    "Ordner wurde nicht gefunden. (Fehler 2)\r\n\r\n- Klicken Sie auf Abbrechen"))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(app + "/missing.txt\r\nDie Datei konnte nicht umbenannt werden."));
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbAbortRetryIgnore);
    EXPECT_EQ(dialogs.Calls()[0].defaultIndex, 1);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Setup: Album"));
    EXPECT_TRUE(QFileInfo(app + "/after").isDir());

    // "zwölf" is not a number, so regsetdword fails, this time with the general macro error
    // instead of a file error. Abort sets modSetup::Cancelled and the makedir after it must not
    // run. The messages of the first Run are still in the list, hence the look at the last one.
    dialogs.Answer(forms::vbAbort);
    Run(Cmd("regsetdword", {"Key=Software\\Tesmo\\Album", "Value=N", "Data=zwölf"}) +
        Cmd("makedir", {"Path=*appdir*\\never"}));
    EXPECT_TRUE(modSetup::Cancelled);
    EXPECT_TRUE(
        Messages().last().startsWith("Ein interner Makrofehler ist aufgetreten (Befehl: regsetdword)."));
    EXPECT_FALSE(QFileInfo::exists(app + "/never"));
}

// A registry write that does not reach the store asks as every failing
// command does: the settings store below a file cannot be written.
TEST_F(MacroTest, RegistryWritesThatFailAsk)
{
    // A plain file stands where the store's path needs a folder, so no store can be created below
    // it and every write fails, whatever rights the test runs with.
    const QString blocker = medium + QStringLiteral("/not-a-folder");
    Write(blocker, "x");
    const QByteArray store = qgetenv("TESMO_CONFIG_DIR");
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(blocker + QStringLiteral("/tesmo")));
    // One answer for each registry command; the makedir after them works on files only and does
    // not ask.
    dialogs.Answer(forms::vbIgnore).Answer(forms::vbIgnore);
    Run(Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=S", "Data=eins"}) +
        Cmd("regsetdword", {"Key=Software\\Tesmo\\Album", "Value=N", "Data=1"}) +
        Cmd("makedir", {"Path=*appdir*\\after"}));
    // Put back before the first assertion: ASSERT_EQ may leave the test early, and the variable
    // belongs to the whole process, so later tests would otherwise write to the unusable store.
    qputenv("TESMO_CONFIG_DIR", store);
    const QStringList texts = Messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Ein interner Makrofehler ist aufgetreten (Befehl: regsetstring)."));
    EXPECT_TRUE(texts[1].startsWith("Ein interner Makrofehler ist aufgetreten (Befehl: regsetdword)."));
    EXPECT_TRUE(QFileInfo(app + "/after").isDir()) << "Ignore goes on with the next command";
}

TEST_F(MacroTest, RegistryCommands)
{
    // Gone is a key of its own and goes as a whole, because its regdelete names no value. Drop is
    // a single value, and its regdelete names it.
    modRegTools::SaveString("Software\\Tesmo\\Album\\Gone", "x", "1", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Album", "Drop", "1", HKEY_LOCAL_MACHINE);
    // Covers the forms of a key and its data: no root means the current user, the root's name may
    // be in lower case, an empty Value writes the key's default value, and a missing Data writes
    // the number 0. The last command names a root with nothing behind it, which must pass without
    // a dialog.
    Run(Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=Plain", "Data=ohne Wurzel"}) +
        Cmd("regsetstring", {"Key=hkey_local_machine\\Software\\Tesmo\\Album", "Value=", "Data=Standard"}) +
        Cmd("regsetdword", {"Key=HKEY_CURRENT_USER\\Software\\Tesmo\\Album", "Value=Zahl", "Data=42"}) +
        Cmd("regsetdword", {"Key=HKEY_CURRENT_USER\\Software\\Tesmo\\Album", "Value=Null"}) +
        Cmd("regdelete", {"Key=HKEY_LOCAL_MACHINE\\Software\\Tesmo\\Album", "Value=Drop"}) +
        Cmd("regdelete", {"Key=Software\\Tesmo\\Album\\Gone"}) +
        Cmd("regsetstring", {"Key=HKEY_CURRENT_USER\\", "Value=x", "Data=y"}));
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "Plain"), QStringLiteral("ohne Wurzel"));
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "", HKEY_LOCAL_MACHINE), QStringLiteral("Standard"));
    EXPECT_EQ(modRegTools::GetLong("Software\\Tesmo\\Album", "Zahl", -1, HKEY_CURRENT_USER), 42);
    // The fallback of -1 tells a written 0 from a value that was never written.
    EXPECT_EQ(modRegTools::GetLong("Software\\Tesmo\\Album", "Null", -1, HKEY_CURRENT_USER), 0);
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "Drop", HKEY_LOCAL_MACHINE), QStringLiteral("<none>"));
    EXPECT_TRUE(modRegTools::GetSubKeys("Software\\Tesmo\\Album", HKEY_CURRENT_USER).isEmpty());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MacroTest, IfRegStringRunsItsCommandsOnceForEachConditionThatHolds)
{
    // Mode is what most of the conditions look at. The others start as "0", so a command that ran
    // against expectation shows as "ran" or "group" when they are read back.
    modRegTools::SaveString("Software\\Tesmo\\Album", "Mode", "alt", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Album", "Both", "0", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Album", "OnlyNot", "0", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Album", "OnlyData", "0", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Album", "Neither", "0", HKEY_CURRENT_USER);
    // Data holds and DataNot holds: twice.
    Run(Cmd("ifregstring",
            {"Key=Software\\Tesmo\\Album", "Value=Mode", "Data=alt", "DataNot=neu",
             Cmd("ifregstring",
                 {"Key=Software\\Tesmo\\Album", "Value=Both", "Data=0",
                  Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=Both", "Data=1"})}) +
                 Cmd("ifregstring",
                     {"Key=Software\\Tesmo\\Album", "Value=Both", "Data=1",
                      Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=Both", "Data=2"})})}) +
        // Only DataNot, for a value that does not exist: runs.
        Cmd("ifregstring",
            {"Key=Software\\Tesmo\\Album", "Value=Missing", "DataNot=x",
             Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=OnlyNot", "Data=ran"})}) +
        // Only Data, for a value that does not exist: nothing.
        Cmd("ifregstring",
            {"Key=Software\\Tesmo\\Album", "Value=Missing", "Data=x",
             Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=OnlyData", "Data=ran"})}) +
        // Data compared with case; DataNot equal: nothing.
        Cmd("ifregstring",
            {"Key=Software\\Tesmo\\Album", "Value=Mode", "Data=ALT", "DataNot=alt",
             Cmd("regsetstring", {"Key=Software\\Tesmo\\Album", "Value=Neither", "Data=ran"})}) +
        // A named group inside is never run.
        Cmd("ifregstring", {"Key=Software\\Tesmo\\Album", "Value=Mode", "Data=alt",
                            "<regsetstring>\r\n Key=Software\\Tesmo\\Album\r\n Value=Neither\r\n "
                            "Data=group\r\n</regsetstring>"}));
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "Both"), QStringLiteral("2")); // the nested pair ran twice
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "OnlyNot"), QStringLiteral("ran"));
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "OnlyData"), QStringLiteral("0"));
    // Two blocks aim at this value: the one whose conditions both fail, and the one whose
    // condition holds but whose body is a named group. "ran" or "group" would tell which of them
    // wrote it.
    EXPECT_EQ(Get("Software\\Tesmo\\Album", "Neither"), QStringLiteral("0"));
}

TEST_F(MacroTest, UnknownCommandsKeyLinesAndNamedGroupsAreSkipped)
{
    // The line outside a command, the named group and the unknown command come first, so the
    // folder made by the final makedir proves that the macro goes on behind them. A folder called
    // "named" would show that the group had been run as a command.
    Run(QStringLiteral(" Path=*appdir*\\keyline\r\n <makedir>\r\n  Path=*appdir*\\named\r\n </makedir>\r\n") +
        Cmd("format", {"Path=/"}) + Cmd("makedir", {"Path=*appdir*\\after"}));
    EXPECT_EQ(Tree(app), QStringList{"after/"});
}

// Wildcards, blank paths, paths outside the installation's folders and keys
// outside the product's own do nothing and say nothing.
TEST_F(MacroTest, Refusals)
{
    const QString outside = Home() + "/user.txt";
    Write(outside, "user");
    Write(app + "/a1.txt", "a");
    Write(app + "/a2.txt", "a");
    modRegTools::SaveString("Software\\Other", "v", "keep", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Setup\\Packages\\X_1", "Product", "X", HKEY_LOCAL_MACHINE);
    modRegTools::SaveString(".kvb", "", "keep", HKEY_CLASSES_ROOT);
    // Sources and destinations are tried separately, since a command must refuse if either lies
    // outside. Two paths begin in a permitted folder and climb out of it with "..", so comparing
    // only the beginning of the path would let them through.
    Run(Cmd("deletefile", {"Path=*appdir*\\a*.txt"}) + Cmd("deletefile", {"Path=*appdir*\\a?.txt"}) +
        Cmd("deletefile", {"Path=   "}) + Cmd("makedir", {"Path="}) + Cmd("removedir", {"Path=*appdir*\\*"}) +
        Cmd("deletefile", {"Path=" + outside}) + Cmd("deletefile", {"Path=*appdir*\\..\\..\\..\\user.txt"}) +
        Cmd("copyfile", {"FromPath=" + outside, "ToPath=*appdir*\\stolen.txt"}) +
        Cmd("copyfile", {"FromPath=" + medium + "/../user.txt", "ToPath=*appdir*\\stolen.txt"}) +
        Cmd("copyfile", {"FromPath=*appdir*\\a1.txt", "ToPath=" + Home() + "/planted.txt"}) +
        Cmd("movefile", {"FromPath=" + outside, "ToPath=*appdir*\\moved.txt"}) +
        Cmd("silentmovefile", {"FromPath=*appdir*\\a*.txt", "ToPath=*appdir*\\b.txt"}) +
        Cmd("renamefile", {"FromPath=" + outside, "ToPath=*appdir*\\renamed.txt"}) +
        Cmd("makedir", {"Path=" + Home() + "/made"}) +
        Cmd("installfile", {"SrcName=setup.ini", "ToPath=" + Home()}) +
        Cmd("regsetstring", {"Key=Software\\Other", "Value=v", "Data=changed"}) +
        Cmd("regdelete", {"Key=Software\\Tesmo"}) +
        Cmd("regdelete", {"Key=Software\\Tesmo\\Setup\\Packages\\X_1"}) +
        Cmd("regsetstring", {"Key=HKEY_CLASSES_ROOT\\.kvb", "Value=", "Data=changed"}));
    EXPECT_EQ(Read(outside), "user");
    // Shows both directions at once: the wildcards removed neither file, and no stolen.txt,
    // moved.txt, renamed.txt or b.txt arrived.
    EXPECT_EQ(Tree(app), (QStringList{"a1.txt", "a2.txt"}));
    EXPECT_FALSE(QFileInfo::exists(Home() + "/planted.txt"));
    EXPECT_FALSE(QFileInfo::exists(Home() + "/made"));
    EXPECT_FALSE(QFileInfo::exists(Home() + "/setup.ini"));
    EXPECT_EQ(Get("Software\\Other", "v"), QStringLiteral("keep"));
    EXPECT_EQ(Get("Software\\Tesmo\\Setup\\Packages\\X_1", "Product", HKEY_LOCAL_MACHINE),
              QStringLiteral("X"));
    EXPECT_EQ(Get(".kvb", "", HKEY_CLASSES_ROOT), QStringLiteral("keep"));
    EXPECT_TRUE(Messages().isEmpty());
}

// A copy or move of a file onto itself, however the path is spelled, is
// refused as a failed copy: the file stays, and the commands that report
// their errors ask.
TEST_F(MacroTest, CopyOrMoveOntoItselfKeepsTheFile)
{
    // One file reachable in several ways: by its name, through the link link.txt, and through
    // Verweis, a link to app itself, so that Verweis/data.txt is data.txt again. Comparing the
    // path texts would miss the last two.
    Write(app + "/data.txt", "the only copy");
    ASSERT_TRUE(QFile::link(app + "/data.txt", app + "/link.txt"));
    ASSERT_TRUE(QFile::link(app, app + "/Verweis"));
    struct Case {
        const char* command;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"movefile", "*appdir*\\data.txt", "*appdir*\\data.txt"},
        {"movefile", "*appdir*\\data.txt", "*appdir*\\.\\data.txt"},
        {"movefile", "*appdir*\\.\\data.txt", "*appdir*\\data.txt"},
        {"movefile", "*appdir*\\data.txt", "*appdir*\\link.txt"},
        {"movefile", "*appdir*\\link.txt", "*appdir*\\data.txt"},
        {"movefile", "*appdir*\\data.txt", "*appdir*\\Verweis\\data.txt"},
        {"silentmovefile", "*appdir*\\data.txt", "*appdir*\\.\\data.txt"},
        {"silentmovefile", "*appdir*\\data.txt", "*appdir*\\link.txt"},
        {"copyfile", "*appdir*\\data.txt", "*appdir*\\data.txt"},
        {"copyfile", "*appdir*\\data.txt", "*appdir*\\.\\data.txt"},
        {"copyfile", "*appdir*\\data.txt", "*appdir*\\link.txt"},
        {"silentcopyfile", "*appdir*\\data.txt", "*appdir*\\Verweis\\data.txt"},
    };
    for (const Case& c : cases) {
        const QString command = QString::fromLatin1(c.command);
        SCOPED_TRACE((command + ' ' + c.from + " -> " + c.to).toStdString());
        // The name decides what is expected: commands beginning with "silent" must refuse without
        // a dialog, the others ask.
        const bool asks = !command.startsWith("silent");
        // Messages pile up over all rows of the table, so the count before the run marks where
        // this row's own messages begin.
        const qsizetype asked = Messages().size();
        if (asks)
            dialogs.Answer(forms::vbRetry).Answer(forms::vbIgnore);
        // The makedir behind the refused command shows that the group goes on, both after Ignore
        // and after a silent refusal.
        Run(Cmd(command, {QStringLiteral("FromPath=") + c.from, QStringLiteral("ToPath=") + c.to}) +
            Cmd("makedir", {"Path=*appdir*\\after"}));
        EXPECT_EQ(Read(app + "/data.txt"), "the only copy");
        // The link must still be a link to the file; a copy that replaced it by a file of its own
        // would pass the check of the content above.
        EXPECT_EQ(QFileInfo(app + "/link.txt").symLinkTarget(), app + "/data.txt");
        EXPECT_EQ(Tree(app), (QStringList{"Verweis/", "after/", "data.txt", "link.txt"}));
        // Removed so that the next row has to make it again; a folder left over would hide a group
        // that stopped.
        QDir(app + "/after").removeRecursively();
        const QStringList texts = Messages().mid(asked);
        if (asks) {
            // Asked again after "Wiederholen"; "Ignorieren" goes on with the group.
            ASSERT_EQ(texts.size(), 2);
            // The message names the source with the placeholder filled in and forward slashes, but
            // does not shorten it: "*appdir*\.\data.txt" appears as app followed by "/./data.txt".
            const QString from = QString::fromLatin1(c.from).replace("*appdir*", app).replace('\\', '/');
            EXPECT_TRUE(texts[0].startsWith(from + "\r\nDie Datei konnte nicht kopiert werden.\r\nQuelle und "
                                                   "Ziel sind dieselbe Datei.\r\n"))
                << texts[0].toStdString();
            EXPECT_EQ(texts[1], texts[0]);
        } else {
            EXPECT_TRUE(texts.isEmpty());
        }
    }
}

TEST_F(MacroTest, SplitRegistryRoot)
{
    // The root is split off only when a backslash follows it: "HKEY_LOCAL_MACHINE" alone stays
    // whole as a key name under HKEY_CURRENT_USER, just as "Software\X" does.
    // "hkey_local_machine\A" gives HKEY_LOCAL_MACHINE and "A".
    struct Case {
        const char* key;
        registry::HKEY root;
        const char* rest;
    } cases[] = {
        {"HKEY_CURRENT_USER\\A\\B", HKEY_CURRENT_USER, "A\\B"},
        {"hkey_local_machine\\A", HKEY_LOCAL_MACHINE, "A"},
        {"HKEY_CLASSES_ROOT\\.x", HKEY_CLASSES_ROOT, ".x"},
        {"HKEY_LOCAL_MACHINE", HKEY_CURRENT_USER, "HKEY_LOCAL_MACHINE"},
        {"Software\\X", HKEY_CURRENT_USER, "Software\\X"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a root left from the row before cannot satisfy the check.
        registry::HKEY root{};
        EXPECT_EQ(CMacro::SplitRegistryRoot(QString::fromLatin1(c.key), root), QString::fromLatin1(c.rest))
            << c.key;
        EXPECT_EQ(root, c.root) << c.key;
    }
}

} // namespace
