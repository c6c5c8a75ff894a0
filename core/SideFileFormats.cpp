#include "core/SideFileFormats.h"

#include "core/AlbumFileFormat.h"
#include "platform/sys/Convert.h"

#include <QHash>
#include <QList>
#include <algorithm>

namespace sidefiles {

namespace {

// The comparison key of an album name: without surrounding blanks, lower case.
QString OrderKey(const QString& name)
{
    return name.trimmed().toLower();
}

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t MaxBorder = 100000; // borders beyond any picture's size are clamped

// A plain decimal number with surrounding blanks; false leaves `value` alone.
bool ReadNumber(const QString& line, int32_t& value, int32_t low, int32_t high)
{
    bool ok = false;
    const qlonglong number = line.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    value = int32_t(std::clamp<qlonglong>(number, low, high));
    return true;
}

int32_t ModeDigit(const QString& line, int index)
{
    if (index >= line.size() || !line.at(index).isDigit())
        return 0;
    return line.at(index).digitValue();
}

} // namespace

int32_t ReadViewSettings(const QStringList& lines, const QLocale& locale)
{
    int32_t result = 0;
    for (const QString& line : lines) {
        const QString text = sys::TrimSpaces(line).toString().toLower();
        if (!text.startsWith(QLatin1String("presentationmode=")))
            continue;
        int32_t mode = 0;
        // Only the three modes there are; anything else leaves the mode.
        if (albumfile::ReadWhole(text.mid(17), &mode, locale) && mode >= 1 && mode <= 3)
            result = mode;
    }
    return result;
}

bool OrderAlbums(const QStringList& lines, QStringList& names, QStringList& paths)
{
    const int32_t n = int32_t(std::min(names.size(), paths.size()));
    // The entries not placed yet are found by their key (names differing
    // only in case share one).
    QHash<QString, QList<int32_t>> unplaced;
    for (int32_t j = 0; j < n; ++j)
        unplaced[OrderKey(names[j])].append(j);
    int32_t pos = 0;
    bool changed = false;
    for (const QString& line : lines) {
        const QString key = OrderKey(line);
        if (key.isEmpty())
            continue;
        auto found = unplaced.find(key);
        if (found == unplaced.end() || found->isEmpty()) {
            // A vanished album, or a name listed twice: the file is rewritten.
            changed = true;
            continue;
        }
        const auto first = std::min_element(found->begin(), found->end());
        const int32_t j = *first;
        found->erase(first);
        if (j != pos) {
            // The entry at pos (not placed yet) takes j's place.
            QList<int32_t>& other = unplaced[OrderKey(names[pos])];
            std::replace(other.begin(), other.end(), pos, j);
            names.swapItemsAt(pos, j);
            paths.swapItemsAt(pos, j);
        }
        ++pos;
    }
    return changed || pos < n;
}

FolderObjectChoice ReadFolderObjectChoice(const QByteArray& content)
{
    FolderObjectChoice choice;
    for (const QByteArray& raw : content.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.left(7).toLower() == QLatin1String("object="))
            choice.object = line.mid(7).trimmed();
        else if (line.left(10).toLower() == QLatin1String("photofile="))
            choice.photoFile = line.mid(10).trimmed();
    }
    return choice;
}

CoverDesign ReadCoverDesign(const QStringList& lines)
{
    CoverDesign design;
    auto line = [&lines](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    design.caption = line(0);
    design.picture = line(1);
    ReadNumber(line(2), design.leftBorder, 0, MaxBorder);
    ReadNumber(line(3), design.topBorder, 0, MaxBorder);
    ReadNumber(line(4), design.rightBorder, 0, MaxBorder);
    ReadNumber(line(5), design.bottomBorder, 0, MaxBorder);
    ReadNumber(line(6), design.foreColor, 0, White);
    const QString modes = line(7);
    design.leftMode = ModeDigit(modes, 0);
    design.topMode = ModeDigit(modes, 1);
    design.rightMode = ModeDigit(modes, 2);
    design.bottomMode = ModeDigit(modes, 3);
    design.centerMode = ModeDigit(modes, 4);
    return design;
}

} // namespace sidefiles
