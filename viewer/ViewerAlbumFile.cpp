/*
 * Hands the album bytes to the shared AlbumReader and catches three more header keys through its
 * OtherHeaderKey callback, gathering them in a ViewerKeys. Applying them is a separate call,
 * ApplyViewerKeys, which writes the pool and the shadow to modAlsoInViewer. The presentation mode
 * stays in the returned struct for the caller to take.
 */
#include "viewer/ViewerAlbumFile.h"

#include "core/modAlsoInViewer.h"

#include <algorithm>

namespace viewer {

namespace {

// The pool of transitions: numbers parted by single blanks; a part that is
// no transition number (two blanks in a row leave an empty one) keeps 0.
void ReadRandomEffects(QStringView value)
{
    auto& list = modAlsoInViewer::RandomEffectList;
    list.fill(0);
    const int32_t room = int32_t(list.size()) - 1;
    if (value.isEmpty()) {
        modAlsoInViewer::RandomEffectCount = 0;
        return;
    }
    const QList<QStringView> parts = value.split(u' ');
    // Slot 0 is not filled, since the pool counts from 1. "5  7" splits into "5", "" and "7", so
    // the count is 3 and, with MaxTransition at 7 or more, slots 1 to 3 hold 5, 0 and 7.
    const int32_t count = int32_t(std::min<qsizetype>(parts.size(), room));
    for (int32_t i = 1; i <= count; ++i) {
        int32_t effect = 0;
        if (albumfile::ReadWhole(parts[i - 1], &effect, QLocale::c()) && effect >= 0 &&
            effect <= albumfile::MaxTransition)
            list[size_t(i)] = effect;
    }
    modAlsoInViewer::RandomEffectCount = count;
}

} // namespace

std::function<void()> ReadingForTesting;

ViewerKeys ReadViewerAlbum(QByteArrayView data, albumfile::AlbumReader& reader)
{
    if (ReadingForTesting)
        ReadingForTesting();
    ViewerKeys keys;
    reader.AnyDecimalMark = true;
    reader.OtherHeaderKey = [&keys](QStringView key, QStringView value) {
        if (key.compare(u"RandomEffects", Qt::CaseInsensitive) == 0) {
            keys.randomEffects = value.toString();
        } else if (key.compare(u"PresentationMode", Qt::CaseInsensitive) == 0) {
            int32_t mode = 0;
            if (albumfile::ReadWhole(value, &mode, QLocale::c()) && mode >= 1 && mode <= 3)
                keys.presentationMode = mode;
        } else if (key.compare(u"PageViewShadow", Qt::CaseInsensitive) == 0) {
            bool shadow = false;
            if (albumfile::ReadBoolean(value, &shadow, QLocale::c()))
                keys.pageViewShadow = shadow;
        }
    };
    reader.ReadBytes(data);
    // The callback holds a reference to the local keys, so it must be gone from the reader before
    // this function returns.
    reader.OtherHeaderKey = nullptr;
    return keys;
}

void ApplyViewerKeys(const ViewerKeys& keys)
{
    if (keys.randomEffects)
        ReadRandomEffects(*keys.randomEffects);
    if (keys.pageViewShadow)
        modAlsoInViewer::CfgPageViewShadow = *keys.pageViewShadow;
}

} // namespace viewer
