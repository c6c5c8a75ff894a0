/*
 * Runs the commands of a setup macro on files, folders and the registry. Execute starts RunGroup
 * on the macro's group, which passes its commands one by one to RunCommand; a condition there
 * calls RunGroup again for the commands nested in it. RunCommand expands the placeholders in paths
 * and checks the targets of its own file and registry changes before making them. A failed command
 * that is not silent asks the user and may run again, and modSetup::Cancelled ends the run at
 * every level.
 */
#include "setup/CMacro.h"

#include "core/modRegTools.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "setup/CPackage.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

using namespace registry;

// Serves as the fallback when an argument or registry value is read, so that a missing one can be
// told from an empty one.
const QString CMacro::Invalid = QStringLiteral("\\\\\\INVALID\\\\\\");

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool IsBlank(const QString& path)
{
    return path.trimmed().isEmpty();
}

bool HasWildcard(const QString& path)
{
    return path.contains(u'*') || path.contains(u'?');
}

// What a command did: done, refused (nothing done, nothing said) or failed
// (the retry question follows unless the command ignores its errors).
enum class Outcome { Done, Refused, Failed };

} // namespace

QString CMacro::SplitRegistryRoot(const QString& Key, HKEY& Root)
{
    struct Prefix {
        const char* text;
        HKEY root;
    };
    static const Prefix prefixes[] = {{"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                                      {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
                                      {"HKEY_CLASSES_ROOT\\", HKEY_CLASSES_ROOT}};
    // A prefix matches in any case but needs its backslash: "hkey_local_machine\Software\X" gives
    // HKEY_LOCAL_MACHINE and "Software\X". A key without one of these prefixes goes whole to
    // HKEY_CURRENT_USER.
    for (const Prefix& p : prefixes) {
        const QString prefix = QString::fromLatin1(p.text);
        if (Key.startsWith(prefix, Qt::CaseInsensitive)) {
            Root = p.root;
            return Key.mid(prefix.size());
        }
    }
    Root = HKEY_CURRENT_USER;
    return Key;
}

void CMacro::Execute(CPackage& Package) const
{
    if (Group)
        RunGroup(Package, *Group);
}

void CMacro::RunGroup(CPackage& Package, const CStructuredFileGroup& group) const
{
    for (const auto& item : group.Items) {
        // Items that are not groups, or are groups not marked as a CollectionItem, are passed over
        // without a message.
        const auto command = std::dynamic_pointer_cast<CStructuredFileGroup>(item);
        if (!command || !command->CollectionItem)
            continue;
        RunCommand(Package, *command);
        // Checked after each command. Since nested groups look at the same flag, a cancel inside a
        // condition also stops the groups around it.
        if (modSetup::Cancelled)
            return;
    }
}

void CMacro::RunCommand(CPackage& Package, const CStructuredFileGroup& Command) const
{
    // Each round is one full attempt: arguments are read and paths expanded anew, so a retry
    // repeats the whole command, for a move the copy included.
    for (;;) {
        const QString name = Command.GroupName.trimmed().toLower();
        // The file commands that can fail replace this text with the path and a reason; the
        // registry commands keep it.
        QString message = QStringLiteral("Ein interner Makrofehler ist aufgetreten (Befehl: ") + name +
                          QStringLiteral(").");
        const bool silent = name.startsWith(QLatin1String("silent")) || name == QLatin1String("removedir");
        auto arg = [&](const char* key, const QString& fallback = QString()) {
            return Command.GetValue(QString::fromLatin1(key), fallback);
        };
        // Placeholders are expanded first, so the checks below judge the real path and not its
        // template.
        auto path = [&](const char* key) { return modInstall::ExpandPathPlaceholders(arg(key), &Package); };
        // A file path the setup may not change refuses the command.
        auto allowed = [&](const QString& p) { return modInstall::IsSetupFolder(Package, p); };

        Outcome outcome = Outcome::Done;
        if (name == QLatin1String("installfile")) {
            // An empty ToPath skips the folder check and is handed on as it is. The result of
            // InstallFile is not looked at, so this command never leads to the retry question
            // here.
            const QString to = path("ToPath");
            if (!to.isEmpty() && !allowed(to))
                outcome = Outcome::Refused;
            else
                modInstall::InstallFile(Package, arg("SrcName"), Package.SourcePath, arg("DestName"), to,
                                        false, 0, false, nullptr);
        } else if (name == QLatin1String("deletefile") || name == QLatin1String("silentdeletefile")) {
            const QString p = path("Path");
            message = p + CrLf + QStringLiteral("Die Datei konnte nicht gelöscht werden.");
            if (IsBlank(p) || HasWildcard(p) || !allowed(p))
                outcome = Outcome::Refused;
            else if (!sys::DeleteOneFile(p))
                outcome = Outcome::Failed;
        } else if (name == QLatin1String("makedir")) {
            const QString p = path("Path");
            message = p + CrLf + QStringLiteral("Der Ordner konnte nicht erstellt werden.");
            // A folder that already exists counts as done, which lets a macro run again over an
            // earlier installation.
            if (IsBlank(p) || !allowed(p))
                outcome = Outcome::Refused;
            else if (!sys::IsFolder(p) && !sys::CreateFolder(p))
                outcome = Outcome::Failed;
        } else if (name == QLatin1String("removedir")) {
            const QString p = path("Path");
            if (IsBlank(p) || HasWildcard(p) || !allowed(p))
                outcome = Outcome::Refused;
            else
                sys::RemoveEmptyFolder(p);
        } else if (name == QLatin1String("copyfile") || name == QLatin1String("silentcopyfile") ||
                   name == QLatin1String("movefile") || name == QLatin1String("silentmovefile")) {
            const QString from = path("FromPath"), to = path("ToPath");
            const bool move = name.endsWith(QLatin1String("movefile"));
            message = from + CrLf + QStringLiteral("Die Datei konnte nicht kopiert werden.");
            // The source may also lie on the medium; a moved one must be ours.
            const bool readable = allowed(from) || modInstall::IsOnMedium(Package, from);
            // A copy may read from the medium and use wildcards. A move deletes its source, so
            // that must be one exact path within the setup's folders.
            if (!allowed(to) || !readable || (move && (HasWildcard(from) || !allowed(from))))
                outcome = Outcome::Refused;
            // A file copied onto itself is no copy, and moving it so would
            // delete the only one. The message names the cause.
            else if (sys::SameFile(from, to)) {
                outcome = Outcome::Failed;
                message += CrLf + QStringLiteral("Quelle und Ziel sind dieselbe Datei.");
            } else if (QString cause; !sys::CopyOneFile(from, to, &cause)) {
                outcome = Outcome::Failed;
                if (!cause.isEmpty())
                    message += CrLf + cause;
            } else if (move && !IsBlank(from) && !sys::DeleteOneFile(from)) {
                outcome = Outcome::Failed;
            }
        } else if (name == QLatin1String("renamefile") || name == QLatin1String("silentrenamefile")) {
            const QString from = path("FromPath"), to = path("ToPath");
            message = from + CrLf + QStringLiteral("Die Datei konnte nicht umbenannt werden.");
            if (!allowed(from) || !allowed(to))
                outcome = Outcome::Refused;
            else if (!sys::RenameOneFile(from, to, false))
                outcome = Outcome::Failed;
        } else if (name == QLatin1String("regsetstring") || name == QLatin1String("regsetdword") ||
                   name == QLatin1String("regdelete")) {
            HKEY root{};
            const QString key = SplitRegistryRoot(arg("Key"), root);
            const QString value = arg("Value");
            // A key that is only a root, such as "HKEY_CURRENT_USER\", is empty after the split;
            // the command then does nothing and counts as done.
            if (key.isEmpty()) {
                outcome = Outcome::Done;
            } else if (!modInstall::IsProductKey(root, key)) {
                outcome = Outcome::Refused;
            } else if (name == QLatin1String("regsetstring")) {
                if (!modRegTools::SaveString(key, value, arg("Data"), root))
                    outcome = Outcome::Failed;
            } else if (name == QLatin1String("regsetdword")) {
                bool number = false;
                // A missing Data writes 0. Text that is no decimal 32-bit number, such as "0x10"
                // or "4294967295", fails without touching the registry.
                const int32_t data = arg("Data", QStringLiteral("0")).trimmed().toInt(&number);
                if (!number || !modRegTools::SaveLong(key, value, data, root))
                    outcome = Outcome::Failed;
            } else if (!modRegTools::DeleteValue(key, value, root)) {
                outcome = Outcome::Failed;
            }
        } else if (name == QLatin1String("ifregstring")) {
            HKEY root{};
            const QString key = SplitRegistryRoot(arg("Key"), root);
            const QString value = arg("Value");
            const QString data = arg("Data", Invalid), dataNot = arg("DataNot", Invalid);
            // A missing registry value reads as Invalid and so never equals Data. No IsProductKey
            // check is needed to get here, as the condition itself only reads.
            if (!key.isEmpty() && data != Invalid &&
                modRegTools::GetString(key, value, Invalid, root) == data) {
                RunGroup(Package, Command);
                if (modSetup::Cancelled)
                    return;
            }
            // A missing value does differ from DataNot, so the group runs for it. The value is
            // read anew, after the Data branch may have changed it; with both arguments given, the
            // group can run twice.
            if (!key.isEmpty() && dataNot != Invalid &&
                modRegTools::GetString(key, value, Invalid, root) != dataNot)
                RunGroup(Package, Command);
            // Returns past the retry question, because the nested commands have already asked
            // their own.
            return;
        } else {
            return; // an unknown command does nothing
        }

        if (outcome != Outcome::Failed || silent)
            return;
        // Answer 1 starts the loop again; any other gives this command up, and RunGroup then
        // decides by the cancel flag whether the next one runs.
        const int32_t answer = modInstall::AskRetryIgnoreCancel(message);
        if (answer != 1)
            return;
    }
}
