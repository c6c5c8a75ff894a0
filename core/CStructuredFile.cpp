#include "core/CStructuredFile.h"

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
    if (ReportFailure)
        ReportFailure(*this, false, error);
    return false;
}

bool CStructuredFile::Save()
{
    if (sys::WriteTextLines(FileName, SaveLines(), QStringLiteral("\r\n")))
        return true;
    if (ReportFailure)
        ReportFailure(*this, true, 0);
    return false;
}
