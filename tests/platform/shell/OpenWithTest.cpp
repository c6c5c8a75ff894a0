// Open-with: Exec lines split and expanded, the programs registered for a
// MIME type in their order, and a program started with a file.
#include "platform/shell/OpenWith.h"
#include "OpenWithDesktop.h"
#include "ShellTestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

using openwithtest::DesktopFolders;

TEST(OpenWith, ExecLinesAreSplitAndTheFileIsOneArgument)
{
    // The name holds a space, quotes and a percent sign: once in the arguments it must be neither
    // split nor read for codes again.
    const QString file = QStringLiteral("/home/u/Bilder/Urlaub \"Süd\" 100%.jpg");
    struct Case {
        const char* exec;
        QStringList args;
    };
    // Spaces outside double quotes separate the arguments, and a backslash inside the quotes keeps
    // the next character as it is. Of two file codes only one gives the file, as in "edit %f %u";
    // without a file code the file goes last. An unclosed quote, a line that leaves no program, or
    // a file code within the program's own word gives an empty list.
    const Case cases[] = {
        {"viewer %f", {"viewer", file}},
        {"\"/opt/my prog/run\" --open=%f", {"/opt/my prog/run", "--open=" + file}},
        {"edit %U %i %c %k %d %D %n %N %v %m", {"edit", file}},
        {"edit %f %u", {"edit", file}},
        {"tool \"a \\\"q\\\" \\$HOME \\\\ b\" %F", {"tool", "a \"q\" $HOME \\ b", file}},
        {"tool 100%% -x", {"tool", "100%", "-x", file}}, // no file code: the file comes last
        {"  spaced   %f  ", {"spaced", file}},
        {"tool \"unclosed %f", {}},
        {"", {}},
        {"%f", {}}, // no program
        {"%i", {}}, // only codes that give nothing
        {"%k %c", {}},
        {"\"%f\" -x", {}}, // the file never becomes the program
        {"run%u -x", {}},
        {"100%%run", {"100%run", file}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ExpandExec(QString::fromUtf8(c.exec), file), c.args) << c.exec;
}

TEST(OpenWith, MimeTypesFromContentAndName)
{
    DesktopFolders desktop;
    // The dot is optional and case does not matter.
    EXPECT_EQ(shell::MimeTypeOfExtension(QStringLiteral(".jpg")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(shell::MimeTypeOfExtension(QStringLiteral("JPEG")), QStringLiteral("image/jpeg"));
    // A PNG named .jpg is a PNG.
    const QString png = QDir::homePath() + QStringLiteral("/falsch.jpg");
    // Sixteen bytes are enough: the type is told from the start of the content, and no whole
    // picture is needed.
    DesktopFolders::Write(png, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    EXPECT_EQ(shell::MimeTypeOfFile(png), QStringLiteral("image/png"));
}

TEST(OpenWith, RegisteredProgramsDefaultsFirstMissingAndRemovedOnesLeftOut)
{
    DesktopFolders desktop;
    const QString bin = QDir::homePath() + QStringLiteral("/bin/");
    // No script is run in this test; they only have to exist as executables, because an entry
    // whose program is missing drops out of the list.
    for (const char* name : {"view", "edit", "extra", "other"})
        DesktopFolders::Recorder(bin + QString::fromLatin1(name), bin + QStringLiteral("record"));
    const QString home = DesktopFolders::DataHome();
    const QString system = desktop.DataDir();
    // The list below expects the name from Name[de], so it holds only while the language is
    // German.
    DesktopFolders::Entry(home, "viewer.desktop",
                          "Name=Viewer\nName[de]=Bildbetrachter\nExec=" + bin +
                              "view %f\nMimeType=image/jpeg;\n");
    // The same id in the home folder wins over the system folder.
    DesktopFolders::Entry(system, "editor.desktop",
                          "Name=Old Editor\nExec=" + bin + "edit %f\nMimeType=image/jpeg;image/png;\n");
    DesktopFolders::Entry(home, "editor.desktop",
                          "Name=Editor\nExec=" + bin + "edit %f\nMimeType=image/jpeg;image/png;\n");
    // A subfolder gives the id "tools-extra.desktop".
    DesktopFolders::Entry(system, "tools/extra.desktop", "Name=Extra & Co\nExec=" + bin + "extra %F\n");
    DesktopFolders::Entry(system, "gone.desktop",
                          "Name=Gone\nExec=" + bin + "missing %f\nMimeType=image/jpeg;\n");
    // The program in Exec exists, so only the TryExec path can keep this entry out.
    DesktopFolders::Entry(system, "tried.desktop",
                          "Name=Tried\nTryExec=/nowhere/x\nExec=" + bin + "other %f\nMimeType=image/jpeg;\n");
    DesktopFolders::Entry(system, "hidden.desktop",
                          "Name=Hidden\nHidden=true\nExec=" + bin + "other %f\nMimeType=image/jpeg;\n");
    // The entry claims the type itself; only the removal in mimeapps.list takes it away.
    DesktopFolders::Entry(system, "removed.desktop",
                          "Name=Removed\nExec=" + bin + "other %f\nMimeType=image/jpeg;\n");
    DesktopFolders::Entry(system, "pngonly.desktop",
                          "Name=Png\nExec=" + bin + "other %f\nMimeType=image/png;\n");
    DesktopFolders::Entry(system, "wild.desktop", "Name=Wild\nExec=" + bin + "other %f\nMimeType=image/*;\n");
    // gone.desktop is the first default, but its program is missing, so editor.desktop leads.
    // tools-extra.desktop has no MimeType line and comes in only through the added associations;
    // viewer.desktop follows because its own entry names the type.
    DesktopFolders::Write(DesktopFolders::ConfigHome() + "/mimeapps.list",
                          "[Default Applications]\nimage/jpeg=gone.desktop;editor.desktop;\n"
                          "[Added Associations]\nimage/jpeg=tools-extra.desktop;\n"
                          "[Removed Associations]\nimage/jpeg=removed.desktop;\n");

    QStringList names, ids;
    for (const shell::DesktopProgram& p : shell::ProgramsForMimeType(QStringLiteral("image/jpeg"))) {
        names << p.name;
        ids << p.id;
    }
    EXPECT_EQ(names, (QStringList{"Editor", "Extra & Co", "Bildbetrachter"}));
    EXPECT_EQ(ids, (QStringList{"editor.desktop", "tools-extra.desktop", "viewer.desktop"}));
    ASSERT_EQ(shell::ProgramsForMimeType(QStringLiteral("image/*")).size(), 1u);
    EXPECT_TRUE(shell::ProgramsForMimeType(QStringLiteral("video/x-msvideo")).empty());
}

TEST(OpenWith, TheChosenProgramGetsTheFileAsOneArgument)
{
    DesktopFolders desktop;
    // Quotes, dollar and backslash need escapes in an Exec line, so the path goes through
    // QuotedExecPath below.
    const QString folder = QDir::homePath() + QStringLiteral("/my \"tools\" $x\\y");
    const QString program = folder + QStringLiteral("/write args.sh");
    const QString record = QDir::homePath() + QStringLiteral("/record.txt");
    DesktopFolders::Recorder(program, record);
    DesktopFolders::Entry(DesktopFolders::DataHome(), "recorder.desktop",
                          "Name=Recorder\nExec=" + DesktopFolders::QuotedExecPath(program) +
                              " --datei=%f --ende\nMimeType=image/jpeg;\n");
    // A shell reading this name would strip the quotes and run $(true); the recorded line must
    // show it unchanged.
    const QString file = QDir::homePath() + QStringLiteral("/Bilder/Urlaub 'Süd' \"2\" $(true).jpg");
    DesktopFolders::Write(file, "x");
    const QString work = QDir::homePath() + QStringLiteral("/Alben");
    QDir().mkpath(work);

    // The record may appear after the call has returned, so WaitForRecord polls for it. The script
    // renames the finished file into place, so a half-written one is not read. Its first line is
    // the working folder, here the third argument.
    ASSERT_TRUE(shell::OpenWithProgram(QStringLiteral("recorder.desktop"), file, work));
    EXPECT_EQ(DesktopFolders::WaitForRecord(record), (QStringList{work, "--datei=" + file, "--ende"}));

    // Unknown entries and entries whose program is missing are refused.
    DesktopFolders::Entry(DesktopFolders::DataHome(), "broken.desktop",
                          "Name=Broken\nExec=/nowhere/prog %f\n");
    EXPECT_FALSE(shell::OpenWithProgram(QStringLiteral("broken.desktop"), file, work));
    EXPECT_FALSE(shell::OpenWithProgram(QStringLiteral("unknown.desktop"), file, work));
}
