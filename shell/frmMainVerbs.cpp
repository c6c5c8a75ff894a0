// Open-with: the programs registered for the marked item's file type in the
// photo menu, and opening the file with one of them.
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"
#include "platform/shell/OpenWith.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviVerbs.h"

namespace modKorvi {

void ReadShellVerbs(const QString& FileType, std::unique_ptr<CStringLongStringStack>& Verbs)
{
    if (!Verbs)
        Verbs = std::make_unique<CStringLongStringStack>();
    const QString mimeType =
        FileType.startsWith(QLatin1Char('.')) ? shell::MimeTypeOfExtension(FileType) : FileType;
    for (const shell::DesktopProgram& program : shell::ProgramsForMimeType(mimeType)) {
        // A program's name is shown as it is, without an access key.
        QString caption = program.name;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        Verbs->AddItem(program.id, 0, caption, true);
    }
    if (Verbs->Count() == 0)
        Verbs->AddItem(QString(), 0, QStringLiteral("Öffnen"));
}

} // namespace modKorvi

void frmEmpty::LoadVerbs()
{
    frmMain& main = forms::Instance<frmMain>();
    const int32_t marked = main.Album.Album_MarkedPhoto;
    const auto& photos = main.Album.Photos();
    if (marked <= 0 || std::size_t(marked) >= photos.size() || !photos[std::size_t(marked)])
        return;
    const QString fileName = main.Album.CompletePath(photos[std::size_t(marked)]->FileName());
    const QString extension = modKorvi::GetExtension(fileName).toLower();

    // The type is taken from the file's content where it can be read, else from its name.
    std::unique_ptr<CStringLongStringStack> verbs;
    modKorvi::ReadShellVerbs(shell::MimeTypeOfFile(fileName), verbs);
    if (extension == QLatin1String("jpeg") || extension == QLatin1String("jpg") ||
        extension == QLatin1String("bmp") || extension == QLatin1String("gif"))
        modKorvi::ReadShellVerbs(QStringLiteral("image/*"), verbs);

    // As many elements as verbs; element 0 always stays.
    const std::size_t count = std::size_t(std::max<int32_t>(1, verbs->Count()));
    while (mnuVerbs.size() > count)
        mnuVerbs.pop_back();
    while (mnuVerbs.size() < count) {
        const int index = int(mnuVerbs.size());
        auto item = std::make_unique<Menu>(&mnuOpenPhoto, QString());
        item->Click = [this, index] { mnuVerbs_Click(index); };
        item->SetVisible(true);
        mnuVerbs.push_back(std::move(item));
    }
    for (int32_t i = 1; i <= verbs->Count(); ++i) {
        mnuVerbs[std::size_t(i - 1)]->SetCaption(verbs->ItemText(i));
        mnuVerbs[std::size_t(i - 1)]->Tag = verbs->ItemData(i);
    }
}

void frmMain::PhotoEdit(const QString& Action)
{
    const auto& photos = Album.Photos();
    if (Album.Album_MarkedPhoto <= 0 || std::size_t(Album.Album_MarkedPhoto) >= photos.size() ||
        !photos[std::size_t(Album.Album_MarkedPhoto)])
        return;
    const QString fileName = Album.CompletePath(photos[std::size_t(Album.Album_MarkedPhoto)]->FileName());
    bool opened = false;
    const auto sayNotOpened = [](forms::HWND at) {
        forms::MsgBox(QStringLiteral("Datei konnte nicht geöffnet werden"), forms::vbExclamation,
                      QStringLiteral("Tesmo Korvi"), at);
    };
    // Only pictures and videos go to the desktop's programs, known by their
    // content: an album entry may name any file.
    const QString type = shell::MimeTypeOfFile(fileName);
    const bool media = type.startsWith(QLatin1String("image/")) || type.startsWith(QLatin1String("video/"));
    if (media && modKorvi::FileExists(fileName)) {
        // No action: the file's default program, which the desktop's
        // launcher may start and then not find.
        opened = Action.isEmpty() ? shell::OpenFile(fileName, Widget(), sayNotOpened)
                                  : shell::OpenWithProgram(Action, fileName, modKorvi::CfgLibraryPath);
    }
    if (!opened)
        sayNotOpened(Widget());
}
