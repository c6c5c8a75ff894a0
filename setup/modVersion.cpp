/*
 * Reads the version blocks of files and orders versions by two separate schemes. Files are
 * compared by four 16-bit numbers, package texts by the list of numbers that Parts takes from
 * them. The results differ in meaning: a newer second operand gives 2 for files but -1 for
 * packages, while -1 for files says that neither has a version.
 */
#include "setup/modVersion.h"

#include <QStringList>

namespace modVersion {

bool GetFileVersion(const QString& FileName, VS_FIXEDFILEINFO& Info)
{
    sys::VersionBlock block;
    // On failure Info keeps what the caller had in it.
    if (!sys::ReadVersionBlock(FileName, &block))
        return false;
    Info = block.fixed;
    return true;
}

int32_t CompareVersionPart(uint16_t A, uint16_t B)
{
    return A > B ? 1 : (B > A ? 2 : 0);
}

int32_t CompareFileVersions(const QString& FileA, const QString& FileB)
{
    VS_FIXEDFILEINFO a, b;
    const bool hasA = GetFileVersion(FileA, a);
    const bool hasB = GetFileVersion(FileB, b);
    if (!hasA)
        return hasB ? 2 : -1;
    if (!hasB)
        return 1;
    uint16_t pa[4], pb[4];
    sys::FileVersionParts(a, pa);
    sys::FileVersionParts(b, pb);
    for (int i = 0; i < 4; ++i) {
        if (const int32_t r = CompareVersionPart(pa[i], pb[i]))
            return r;
    }
    return 0;
}

QString GetFileVersionText(const QString& FileName)
{
    VS_FIXEDFILEINFO info;
    if (!GetFileVersion(FileName, info))
        return QString();
    uint16_t parts[4];
    sys::FileVersionParts(info, parts);
    return QStringLiteral("Version: %1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]) +
           QStringLiteral("\r\nSprache: ") + GetFileLanguageName(FileName) +
           QStringLiteral("\r\nBetriebssystem: ") + GetOSName(info.dwFileOS);
}

QString GetFileLanguageName(const QString& FileName)
{
    sys::VersionBlock block;
    // Only the first translation entry is used; a block without any gives an empty name.
    if (!sys::ReadVersionBlock(FileName, &block) || block.translations.isEmpty())
        return QString();
    return StringBeforeNull(sys::LanguageName(block.translations.first().language));
}

QString GetOSName(uint32_t FileOS)
{
    switch (FileOS) {
    case 0x00010001u:
        return QStringLiteral("DOS-Win16");
    case 0x00010004u:
        return QStringLiteral("DOS-Win32");
    case 0x00020002u:
        return QStringLiteral("OS/2-16 PM-16");
    case 0x00030003u:
        return QStringLiteral("OS/2-16 PM-32");
    case 0x00040004u:
        return QStringLiteral("NT-Win32");
    default:
        return QStringLiteral("Unbekannt");
    }
}

QString StringBeforeNull(const QString& Text)
{
    const qsizetype at = Text.indexOf(QChar(0));
    return at < 0 ? Text : Text.left(at);
}

namespace {

// The parts of a version text; reading stops at the first part without a
// leading digit ("2.1b" is 2.1, "a" is nothing).
QList<quint64> Parts(const QString& text)
{
    QList<quint64> parts;
    for (const QString& part : text.trimmed().split(u'.')) {
        qsizetype n = 0;
        // isDigit also accepts digits of other scripts, so the bound keeps the count to ASCII
        // digits.
        while (n < part.size() && part.at(n).isDigit() && part.at(n).unicode() < 128)
            ++n;
        if (n == 0)
            break;
        // Eighteen digits always fit a quint64, so the conversion cannot overflow; of a longer
        // part only the first eighteen digits count.
        parts.append(part.left(qMin<qsizetype>(n, 18)).toULongLong());
        // Text behind the digits ends the reading: "2.1b.7" gives 2 and 1.
        if (n < part.size())
            break;
    }
    return parts;
}

} // namespace

int ComparePackageVersions(const QString& a, const QString& b)
{
    const QList<quint64> pa = Parts(a), pb = Parts(b);
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        // value() gives 0 past the end of the shorter list, so "1.2" equals "1.2.0".
        const quint64 x = pa.value(i), y = pb.value(i);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

bool HasPackageVersion(const QString& text)
{
    // "0.0" and "beta" are both no version, "0.1" is one.
    for (const quint64 part : Parts(text)) {
        if (part != 0)
            return true;
    }
    return false;
}

} // namespace modVersion
