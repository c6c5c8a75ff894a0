#include "library/modAlbumInfo.h"

#include "core/modAlsoInViewer.h"
#include "editing/ThumbStripLayout.h"
#include "platform/sys/TextFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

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

// A tag of the album file (at most sixteen bytes, lower case), held as two
// words: a line's bytes are compared with it, but for the case of their
// letters, a word at a time.
class Tag {
public:
    constexpr explicit Tag(std::string_view name) : name_(name)
    {
        for (size_t i = 0; i < name.size(); ++i) {
            const int shift =
                std::endian::native == std::endian::little ? int(8 * (i % 8)) : int(8 * (7 - i % 8));
            words_[i / 8] |= uint64_t(uint8_t(name[i])) << shift;
            if (name[i] >= 'a' && name[i] <= 'z')
                letters_[i / 8] |= uint64_t(0x20) << shift;
        }
    }

    // Whether the bytes (plain ASCII or not) are the tag's, a letter in
    // either case.
    bool Is(QByteArrayView bytes) const
    {
        if (size_t(bytes.size()) != name_.size())
            return false;
        uint64_t words[2] = {};
        std::memcpy(words, bytes.data(), name_.size());
        return ((words[0] | letters_[0]) == words_[0]) & ((words[1] | letters_[1]) == words_[1]);
    }
    // Whether the text is the tag's, compared as texts are without case.
    bool Is(QStringView text) const
    {
        return text.compare(QLatin1StringView(name_.data(), qsizetype(name_.size())), Qt::CaseInsensitive) ==
               0;
    }

private:
    std::string_view name_;
    uint64_t words_[2] = {}, letters_[2] = {}; // a letter's bit 0x20 in letters_
};

constexpr Tag HeaderTag("<header>"), HeaderEndTag("</header>"), PhotosTag("<photos>"),
    PhotosEndTag("</photos>"), PhotoTag("<photo>"), PhotoEndTag("</photo>");

// The card's facts of a file's bytes, which `walk` hands in pieces of whole
// lines to the function it is given; thumbnailsKnown as ReadAlbumInfoFile's.
template <typename Walk>
AlbumInfo WalkAlbumInfo(QSize strip, Walk&& walk,
                        const std::function<void(const QList<int32_t>&)>& thumbnailsKnown = {})
{
    AlbumInfo info;
    enum { Outside, Header, Photos, Photo } state = Outside;
    bool hidden = false;
    // The first characters of the lines that can matter now: a tag, or in a
    // block a key that would still change what is read. A long album's many
    // other lines are passed over undecoded. Between the photos' blocks
    // their keys are asked for as well, where `look` passes them over: the
    // walk then asks for the same all along a long album.
    const auto firsts = [&] {
        static constexpr sys::LineFirsts tags("<", true), header("<c", true), hide("<h", true),
            hideOrThumbnail("<ht", true);
        if (state == Header)
            return header;
        if (state == Photos || (state == Photo && !hidden))
            return info.thumbnails.size() < MaxThumbnails ? hideOrThumbnail : hide;
        return tags;
    };
    const auto openPhoto = [&] {
        ++info.photos;
        ++info.shown;
        hidden = false;
        state = Photo;
    };
    QString decoded;
    // A line that may matter, from its first character past blanks to its
    // last before blanks.
    const auto look = [&](QByteArrayView bare) {
        // A line of plain ASCII is looked at as it is and made a text only
        // for its key; anything else is decoded as every text line is.
        const bool plain = std::all_of(bare.begin(), bare.end(), [](char c) { return uint8_t(c) < 0x80; });
        bool made = !plain;
        if (!plain)
            decoded = sys::DecodeTextLine(bare.toByteArray());
        const QLatin1StringView ascii = plain ? QLatin1StringView(bare) : QLatin1StringView();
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
        const auto tag = [&](const Tag& name) {
            return plain ? name.Is(QByteArrayView(ascii)) : name.Is(line());
        };
        QStringView value;
        const auto key = [&] { return modAlsoInViewer::SplitKeyValue(line(), value).trimmed(); };
        switch (state) {
        case Outside:
            if (tag(HeaderTag))
                state = Header;
            else if (tag(PhotosTag))
                state = Photos;
            break;
        case Header:
            if (tag(HeaderEndTag)) {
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
            if (tag(PhotoTag))
                openPhoto();
            else if (tag(PhotosEndTag))
                state = Outside;
            break;
        case Photo:
            if (tag(PhotoEndTag)) {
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
                    if (info.thumbnails.size() == MaxThumbnails && thumbnailsKnown)
                        thumbnailsKnown(info.thumbnails);
                }
            }
            break;
        }
    };
    walk([&](QByteArrayView piece) {
        sys::ForEachTextLineStartingWith(piece, firsts(), [&](QByteArrayView rest) {
            QByteArrayView bare = rest;
            while (sys::IsLineBlank(bare.back()))
                bare.chop(1);
            // The photos' own tags, most of the lines looked at in a long
            // album, known by their bytes as the product writes them.
            if (state == Photos && PhotoTag.Is(bare))
                openPhoto();
            else if (state == Photo && PhotoEndTag.Is(bare))
                state = Photos;
            else
                look(bare);
            return firsts();
        });
    });
    if (info.thumbnails.size() < MaxThumbnails && thumbnailsKnown)
        thumbnailsKnown(info.thumbnails);
    return info;
}

} // namespace

AlbumInfo ReadAlbumInfo(QByteArrayView file, QSize strip)
{
    return WalkAlbumInfo(strip, [&](const auto& piece) { piece(file); });
}

bool ReadAlbumInfoFile(const QString& path, QSize strip, AlbumInfo* info,
                       const std::function<void(const QList<int32_t>& thumbnails)>& thumbnailsKnown)
{
    bool read = false;
    *info = WalkAlbumInfo(
        strip, [&](const auto& piece) { read = sys::ReadTextFileInPieces(path, piece); }, thumbnailsKnown);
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
