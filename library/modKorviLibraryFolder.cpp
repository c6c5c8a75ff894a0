#include "library/modKorviLibraryFolder.h"

#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Folders.h"

namespace modKorvi {

bool ChangeLibraryPath(QWidget* Owner, const QString& OldPath, const QString& NewPath, bool SharedLibrary)
{
    const QString title = QStringLiteral("Tesmo Korvi");
    QString target = NewPath.trimmed();
    if (target.endsWith(u'/') || target.endsWith(u'\\')) {
        target.chop(1);
        target = target.trimmed();
    }
    if (target.isEmpty()) {
        forms::MsgBox(QStringLiteral("Der gewählte Bibliotheksordner ist ungültig."), forms::vbExclamation,
                      title, Owner);
        return false;
    }
    // The root folder (a drive's root on other systems) cannot be the library.
    if (target == QStringLiteral("/") || (target.size() == 2 && target.endsWith(u':'))) {
        forms::MsgBox(
            QStringLiteral("Leider ist es nicht möglich, als Bibliotheksordner den Stammordner eines "
                           "Laufwerks zu verwenden. Bitte erstellen Sie einen Ordner auf diesem Laufwerk "
                           "und verwenden Sie diesen als Bibliotheksordner."),
            forms::vbExclamation, title, Owner);
        return false;
    }
    if (target.toLower() == OldPath.trimmed().toLower())
        return true;

    if (!DirExists(target)) {
        if (forms::MsgBox(QStringLiteral("Der angegebene Bibliothektsordner existiert nicht. Möchten Sie ihn "
                                         "erstellen?"),
                          forms::vbExclamation | forms::vbYesNo, title, Owner) != forms::vbYes)
            return false;
        MakeFolderPath(target);
        if (!DirExists(target)) {
            forms::MsgBox(
                QStringLiteral("Der gewählte Bibliotheksordner konnte leider nicht erstellt werden."),
                forms::vbExclamation, title, Owner);
            return false;
        }
    }
    if (!SharedLibrary && !shell::IsFolderEmpty(target) &&
        forms::MsgBox(
            QStringLiteral("Im gewählten Bibliotheksordner sind bereits Dateien enthalten. Möchten Sie ihn "
                           "dennoch verwenden?"),
            forms::vbExclamation | forms::vbYesNo, title, Owner) == forms::vbNo)
        return false;

    if (!OldPath.trimmed().isEmpty() && DirExists(OldPath) && !shell::IsFolderEmpty(OldPath)) {
        const int32_t copy = forms::MsgBox(
            QStringLiteral(
                "Im bisher verwendeten Bibliotheksordner sind noch Dateien/Ordner enthalten. Möchten Sie "
                "diese in den gewählten Bibliotheksordner kopieren?"),
            forms::vbQuestion | forms::vbYesNoCancel, title, Owner);
        if (copy == forms::vbCancel)
            return false;
        if (copy == forms::vbYes) {
            const QString source = CombinePath(OldPath, QStringLiteral("*"));
            if (!shell::CopyFiles({source}, target, 0, Owner).Ok())
                return false;
            const int32_t remove = forms::MsgBox(
                QStringLiteral(
                    "Möchten Sie den bisher verwendeten Bibliotheksordner löschen? (Wenn andere Benutzer "
                    "des Computers den selben Ordner für ihre Alben verwenden, werden auch deren Alben "
                    "gelöscht!)"),
                forms::vbQuestion | forms::vbYesNoCancel, title, Owner);
            if (remove == forms::vbCancel)
                return false;
            // The old content goes to the trash; never when the new library lies inside it.
            if (remove == forms::vbYes && !IsInsideFolder(target.trimmed(), OldPath.trimmed(), true) &&
                !shell::DeleteFiles({source}, shell::FOF_ALLOWUNDO | shell::FOF_NOCONFIRMATION, Owner).Ok())
                return false;
        }
    }
    CfgLibraryPath = target;
    return true;
}

} // namespace modKorvi
