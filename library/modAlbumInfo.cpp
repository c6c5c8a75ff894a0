#include "library/modAlbumInfo.h"

#include "core/modAlsoInViewer.h"
#include "editing/ThumbStripLayout.h"
#include "platform/sys/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modAlbumInfo {

namespace {

constexpr int32_t MaxThumbnails = 12;

// The 0-based strip cell of a thumbnail index, -1 when it is no number or
// its cell lies outside the strip.
int32_t StripCell(QStringView value, QSize strip)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return -1;
    const double whole = std::nearbyint(number);
    if (whole < 1 || whole > 1e7)
        return -1;
    int32_t x = 0, y = 0;
    modThumbnails::CellPos(int32_t(whole), x, y);
    if (x + modThumbnails::CellSize > strip.width() || y + modThumbnails::CellSize > strip.height())
        return -1;
    return int32_t(whole) - 1;
}

// Whether the ASCII bytes equal the lower-case name but for the case of
// their letters.
bool SameButForCase(const char* bytes, const char* name, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if ((c >= 'A' && c <= 'Z' ? char(c | 0x20) : c) != name[i])
            return false;
    }
    return true;
}

// The card's facts of the lines `walk` hands to the function it is given.
template <typename Walk>
AlbumInfo WalkAlbumInfo(QSize strip, Walk&& walk)
{
    AlbumInfo info;
    enum { Outside, Header, Photos, Photo } state = Outside;
    bool hidden = false;
    // Whether a line whose first character (past blanks) is `first` can
    // matter now: a tag, or in a block a key that would still change what is
    // read. A long album's many other lines are passed over undecoded.
    const auto mayMatter = [&](uint8_t first) {
        const uint8_t lower = first | 0x20;
        return first == '<' || first >= 0x80 || (state == Header && lower == 'c') ||
               (state == Photo && !hidden &&
                (lower == 'h' || (lower == 't' && info.thumbnails.size() < MaxThumbnails)));
    };
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    QString decoded;
    // A line that may matter, from its first character past blanks (at) on:
    // out of the walk over the lines, which stays short.
    const auto look = [&](QByteArrayView bytes, qsizetype at) __attribute__((noinline))
    {
        qsizetype end = bytes.size();
        // A line of plain ASCII is looked at as it is and made a text only
        // for its key; anything else is decoded as every text line is.
        const QByteArrayView rest = bytes.sliced(at);
        const bool plain = std::all_of(rest.begin(), rest.end(), [](char c) { return uint8_t(c) < 0x80; });
        bool made = !plain;
        if (plain) {
            while (blank(bytes[end - 1]))
                --end;
        } else {
            decoded = sys::DecodeTextLine(rest.toByteArray());
        }
        const QLatin1StringView ascii =
            plain ? QLatin1StringView(bytes.sliced(at, end - at)) : QLatin1StringView();
        const auto line = [&] {
            if (!made) {
                decoded = ascii;
                made = true;
            }
            return QStringView(decoded).trimmed();
        };
        const auto is = [&](QStringView text, const char* name) {
            return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        const auto tag = [&](const char* name) {
            if (!plain)
                return is(line(), name);
            const qsizetype length = qsizetype(std::strlen(name));
            return ascii.size() == length && SameButForCase(ascii.data(), name, length);
        };
        QStringView value;
        const auto key = [&] { return modAlsoInViewer::SplitKeyValue(line(), value).trimmed(); };
        switch (state) {
        case Outside:
            if (tag("<header>"))
                state = Header;
            else if (tag("<photos>"))
                state = Photos;
            break;
        case Header:
            if (tag("</header>")) {
                state = Outside;
            } else {
                const QStringView k = key();
                if (is(k, "caption"))
                    info.caption = sys::StoredText(value);
                else if (is(k, "comment"))
                    info.comment = sys::StoredText(value);
            }
            break;
        case Photos:
            if (tag("<photo>")) {
                ++info.photos;
                ++info.shown;
                hidden = false;
                state = Photo;
            } else if (tag("</photos>")) {
                state = Outside;
            }
            break;
        case Photo:
            if (tag("</photo>")) {
                state = Photos;
            } else {
                const QStringView k = key();
                if (is(k, "hideinshow")) {
                    if (!hidden)
                        --info.shown;
                    hidden = true;
                } else if (is(k, "thumbnailindex") && !hidden && info.thumbnails.size() < MaxThumbnails) {
                    const int32_t cell = StripCell(value, strip);
                    if (cell >= 0)
                        info.thumbnails.append(cell);
                }
            }
            break;
        }
    };
    walk([&](QByteArrayView bytes) {
        qsizetype at = 0;
        while (at < bytes.size() && blank(bytes[at]))
            ++at;
        if (at < bytes.size() && mayMatter(uint8_t(bytes[at])))
            look(bytes, at);
    });
    return info;
}

} // namespace

AlbumInfo ReadAlbumInfo(QByteArrayView file, QSize strip)
{
    return WalkAlbumInfo(strip, [&](const auto& line) { sys::ForEachTextLine(file, line); });
}

bool ReadAlbumInfoFile(const QString& path, QSize strip, AlbumInfo* info)
{
    bool read = false;
    *info = WalkAlbumInfo(strip, [&](const auto& line) {
        read =
            sys::ReadTextFileInPieces(path, [&](QByteArrayView piece) { sys::ForEachTextLine(piece, line); });
    });
    return read;
}

QString CountText(int32_t photos, int32_t shown)
{
    QString text = QString::number(photos) + QStringLiteral(" Photo");
    if (photos != 1)
        text += QLatin1Char('s');
    if (shown < photos)
        text += QStringLiteral(" (") + QString::number(shown) + QStringLiteral(" in Präsentation)");
    return text;
}

} // namespace modAlbumInfo
