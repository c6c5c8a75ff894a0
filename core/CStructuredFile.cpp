#include "core/CStructuredFile.h"

#include "platform/forms/Dialogs.h"
#include "platform/sys/TextFile.h"

#include <exception>

int32_t CStructuredFile::LoadLines(const QStringList& lines)
{
    MainGroup = std::make_shared<CStructuredFileGroup>();
    qsizetype next = 0;
    return MainGroup->Load(lines, next);
}

QStringList CStructuredFile::SaveLines() const
{
    QStringList lines;
    if (MainGroup)
        MainGroup->Save(lines, 0);
    return lines;
}

bool CStructuredFile::Load()
{
    MainGroup = std::make_shared<CStructuredFileGroup>();
    QStringList lines;
    // Nothing thrown while reading leaves here: an unreadable, unsuitable or
    // huge file, or one that cannot be held, is a failed load.
    int32_t error = FileNotFoundError;
    try {
        if (sys::ReadTextLines(FileName, &lines))
            error = LoadLines(lines);
    } catch (const std::exception&) {
        error = OutOfMemoryError;
    }
    if (error == 0)
        return true;
    forms::MsgBox(QStringLiteral("Beim Laden der Datei ") + FileName +
                      QStringLiteral(" ist ein Fehler aufgetreten."),
                  forms::vbExclamation, MessageTitle);
    forms::MsgBox(FileName + u'-' + QString::number(error), forms::vbOKOnly);
    return false;
}

bool CStructuredFile::Save()
{
    if (sys::WriteTextLines(FileName, SaveLines(), QStringLiteral("\r\n")))
        return true;
    forms::MsgBox(QStringLiteral("Beim Speichern der Datei ") + FileName +
                      QStringLiteral(" ist ein Fehler aufgetreten."),
                  forms::vbExclamation, MessageTitle);
    return false;
}
