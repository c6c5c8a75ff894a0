// The open album on the main window: the album's photos folder.
#include "shell/frmMain.h"

namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

QString frmMain::GetAlbumPhotosPath(const QString& FileName) const
{
    // The name trimmed of blanks; its last path part must be a name with the
    // album extension, not the bare ".kvb".
    qsizetype start = 0;
    qsizetype end = FileName.size();
    while (start < end && FileName[start] == u' ')
        ++start;
    while (end > start && FileName[end - 1] == u' ')
        --end;
    const QStringView name = QStringView(FileName).mid(start, end - start);
    qsizetype partStart = name.size();
    while (partStart > 0 && !IsSeparator(name[partStart - 1]))
        --partStart;
    const qsizetype partLength = name.size() - partStart;
    if (partLength <= 4 || name.right(4).compare(u".kvb", Qt::CaseInsensitive) != 0)
        return QString();
    return name.left(name.size() - 4).toString() + QStringLiteral("_Photos");
}
