/*
 * Prepares the surroundings of a setup test and turns what the setup did into lists of text that
 * can be compared. SetUp resets the state of modSetup, points its paths into the home and hooks
 * the version question. LoadPackage then writes a description to the medium, reads it and makes
 * the result the current package. Afterwards a test looks at folders through Tree, at settings
 * through Store and at message boxes through Messages. TearDown resets the shared state again and
 * fails the test if a dialog came unexpectedly or scripted ones remain.
 */
#pragma once
// A temporary medium, setup folder and programs folder for the setup's
// tests: every folder, the settings store and the desktop folders lie in the
// test's own home, message boxes are answered from a script and the clock is
// virtual, so waiting takes no time.

#include "core/modRegTools.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/ShellTestUtil.h"
#include "platform/shell/VerInstall.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/VersionBlock.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "support/TestHome.h"

#include <QDir>
#include <QProcess>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

// Has to stand outside setuptest: GoogleTest finds PrintTo through the namespace of its argument,
// and Qt's list type is a global one.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "\n";
    for (const QString& s : list)
        *os << "  " << s.toStdString() << "\n";
}

namespace setuptest {

inline QString Home()
{
    return testsupport::HomeDir();
}

using shelltest::Read;
using shelltest::Write;

// File content carrying a version block.
inline QByteArray Versioned(const QByteArray& content, uint16_t a, uint16_t b, uint16_t c = 0, uint16_t d = 0,
                            uint16_t language = 0x0407)
{
    // The block follows the content, and parts left out count as 0, so versions 1 and 2 give
    // 1.2.0.0.
    return content + sys::MakeVersionBlock(sys::MakeVersion(a, b, c, d, language));
}

// Every file and folder below root, relative, sorted; folders end in "/".
inline QStringList Tree(const QString& root)
{
    QStringList entries;
    // Hidden and system entries are included, as a leftover of that kind would otherwise go
    // unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.append(QDir(root).relativeFilePath(path) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString()));
    }
    // The iterator promises no order, so only the sorted list can be compared with a fixed one.
    entries.sort();
    return entries;
}

// The settings store as sorted lines "ROOT\key: value=data" (data of a
// number in decimal), one line per key without values.
inline void DumpKey(registry::HKEY root, const QString& rootName, const QString& path, QStringList& lines)
{
    using namespace registry;
    HKEY key{};
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    const QString name = path.isEmpty() ? rootName : rootName + u'\\' + path;
    bool anyValue = false;
    for (DWORD i = 0;; ++i) {
        QString valueName;
        DWORD type = 0;
        if (RegEnumValue(key, i, &valueName, nullptr, nullptr, &type) != ERROR_SUCCESS)
            break;
        anyValue = true;
        QString data;
        if (type == REG_DWORD) {
            DWORD number = 0;
            RegQueryValueEx(key, valueName, &number);
            data = QString::number(number);
        } else {
            RegQueryValueEx(key, valueName, &data);
        }
        lines.append(name + QStringLiteral(": ") + valueName + u'=' + data);
    }
    // The names are collected first so that the key can be closed before the descent, which keeps
    // one key open at a time.
    QStringList subs;
    for (DWORD i = 0;; ++i) {
        QString sub;
        if (RegEnumKeyEx(key, i, &sub) != ERROR_SUCCESS)
            break;
        subs.append(sub);
    }
    RegCloseKey(key);
    // Without this line an empty key would not show up at all. An empty root is left out, so an
    // untouched store gives an empty list.
    if (!anyValue && subs.isEmpty() && !path.isEmpty())
        lines.append(name);
    for (const QString& sub : subs)
        DumpKey(root, rootName, path.isEmpty() ? sub : path + u'\\' + sub, lines);
}

inline QStringList Store()
{
    QStringList lines;
    DumpKey(registry::HKEY_CURRENT_USER, QStringLiteral("HKCU"), QString(), lines);
    DumpKey(registry::HKEY_LOCAL_MACHINE, QStringLiteral("HKLM"), QString(), lines);
    DumpKey(registry::HKEY_CLASSES_ROOT, QStringLiteral("HKCR"), QString(), lines);
    lines.sort();
    return lines;
}

class SetupFixture : public testing::Test {
protected:
    void SetUp() override
    {
        modSetup::ResetState();
        medium = Home() + QStringLiteral("/medium");
        QDir().mkpath(medium);
        // Comes before the setup path, which is built from it.
        modSetup::ProgramFilesPath = sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, true);
        modSetup::SetupPath = modSetup::ProgramFilesPath + QStringLiteral("/Tesmo/Setup/");
        QDir().mkpath(modSetup::SetupPath + QStringLiteral("Packages"));
        modSetup::SetupTitle = QStringLiteral("Tesmo Setup: Album");
        // Records the question instead of asking it and returns conflictAnswer, which a test can
        // set beforehand.
        modSetup::AskVersionConflict = [this](const QString& name, const QString& oldPath, const QString& newPath,
                                              int32_t flags) {
            conflicts.append(QStringList{name, oldPath, newPath, QString::number(flags)});
            return conflictAnswer;
        };
        clock.emplace();
    }

    void TearDown() override
    {
        // Ends the virtual clock here and not with the members, before the shared state is reset.
        clock.reset();
        shell::SetVerInstallFault(nullptr);
        modSetup::ResetState();
        EXPECT_TRUE(dialogs.Unexpected().empty()) << Problems();
        EXPECT_EQ(dialogs.Remaining(), 0);
    }

    std::string Problems() const
    {
        std::string text;
        for (const auto& call : dialogs.Unexpected())
            text += call.problem.toStdString() + " / " + call.text.toStdString() + "\n";
        return text;
    }

    // A package read from a description written into the medium.
    std::shared_ptr<CPackage> LoadPackage(const QString& ini, const QString& installIn = QString())
    {
        // Each call overwrites the same setup.ini, so only the latest description is on the
        // medium. The package key is made from the name and version just read, so the package path
        // can be set only after Load, whose result is dropped here.
        Write(medium + QStringLiteral("/setup.ini"), ini.toUtf8());
        auto package = std::make_shared<CPackage>();
        package->Load(medium + QStringLiteral("/setup.ini"));
        package->SourcePath = medium;
        package->PackagePath = modSetup::SetupPath + QStringLiteral("Packages/") + package->PackageKey();
        package->InstalledIn = installIn.isEmpty() ? modSetup::ProgramFilesPath + QStringLiteral("/Tesmo/Album")
                                                   : installIn;
        modSetup::CurPackage = package;
        return package;
    }

    // The texts of the message boxes shown so far.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& call : dialogs.Calls())
            texts.append(call.text);
        return texts;
    }

    QString medium;
    forms::ScriptedDialogs dialogs;
    // Declared after the dialogs it refers to, so it is destroyed before them.
    forms::ScopedDialogHandler scoped{dialogs};
    std::optional<sys::VirtualClock> clock;
    // One entry per question: name, old path, new path and the flags as decimal text.
    QList<QStringList> conflicts;
    int32_t conflictAnswer = 0;
};

} // namespace setuptest
