// Feeds arbitrary bytes as a shelf's AlbOrder.lst through the ordering the
// library uses. The shelf's albums are made from the same lines (in reverse,
// every third one left out, and one more), so listed, vanished, repeated and
// case-differing names all occur. The albums must come out as a reordering
// of the albums that went in, each name with its own path.
#include "core/SideFileFormats.h"
#include "platform/sys/TextFile.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = sys::SplitTextLines(bytes);

    QStringList names, paths;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (i % 3 == 2)
            continue;
        names.append(lines[i]);
        paths.append(QString::number(names.size() - 1));
    }
    names.append(QStringLiteral("Neues Album"));
    paths.append(QString::number(names.size() - 1));
    const QStringList before = names;

    const bool changed = sidefiles::OrderAlbums(lines, names, paths);
    if (names.size() != before.size() || paths.size() != before.size())
        std::abort();
    std::vector<bool> seen(size_t(before.size()), false);
    for (qsizetype i = 0; i < names.size(); ++i) {
        bool ok = false;
        const qsizetype from = paths[i].toLongLong(&ok);
        if (!ok || from < 0 || from >= before.size() || seen[size_t(from)] || names[i] != before[from])
            std::abort();
        seen[size_t(from)] = true;
    }
    // A list that need not be written anew names every album of the shelf.
    if (!changed) {
        QSet<QString> listed;
        for (const QString& line : lines)
            listed.insert(line.trimmed().toLower());
        for (const QString& name : before) {
            if (!listed.contains(name.trimmed().toLower()))
                std::abort();
        }
    }
    return 0;
}
