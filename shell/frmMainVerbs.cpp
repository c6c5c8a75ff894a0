// Open-with: the actions of the marked item's file type in the photo menu,
// and opening the file with one of them.
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviVerbs.h"

namespace modKorvi {

void ReadShellVerbs(const QString& FileType, std::unique_ptr<CStringLongStringStack>& Verbs)
{
    (void)FileType;
    if (!Verbs)
        Verbs = std::make_unique<CStringLongStringStack>();
    if (Verbs->Count() == 0)
        Verbs->AddItem(QString(), 0, QStringLiteral("Öffnen"));
}

} // namespace modKorvi

void frmEmpty::LoadVerbs()
{
}

void frmMain::PhotoEdit(const QString& Action)
{
    MenuCalls << QStringLiteral("PhotoEdit(%1)").arg(Action);
}
