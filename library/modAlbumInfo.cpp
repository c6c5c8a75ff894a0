#include "library/modAlbumInfo.h"

#include "core/modAlsoInViewer.h"
#include "editing/ThumbStripLayout.h"
#include "platform/sys/TextFile.h"

#include <cmath>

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

} // namespace

AlbumInfo ReadAlbumInfo(const QStringList& lines, QSize strip)
{
    AlbumInfo info;
    enum { Outside, Header, Photos, Photo } state = Outside;
    bool hidden = false;
    // Views into the lines: a long album's many lines are looked at, not copied.
    for (const QString& raw : lines) {
        const QStringView line = QStringView(raw).trimmed();
        const auto is = [&](QStringView text, const char* name) {
            return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        const auto tag = [&](const char* name) { return is(line, name); };
        QStringView value;
        const auto key = [&] { return modAlsoInViewer::SplitKeyValue(line, value).trimmed(); };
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
    }
    return info;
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
