#pragma once
// A cache of shell icons by key, fetched once and kept until the cache is
// destroyed (which destroys every icon in it). Keys, compared without
// regard to case:
//   "file|index"  the icon with that index in a file; an empty file is the
//                 program itself, so "|0" is the program's own icon;
//   ".ext"        the icon of a file type, whether or not such a file exists;
//   anything else the path of a file or folder whose own icon is wanted.

#include "core/GetIconModule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class IconCollection {
public:
    IconCollection() = default;
    ~IconCollection();
    IconCollection(const IconCollection&) = delete;
    IconCollection& operator=(const IconCollection&) = delete;

    // Large (32 x 32) or small (16 x 16) icons for every later fetch.
    bool Large = false;

    // The cached icon of the key, fetched on first use; null when there is
    // none (and then not cached, so the next call tries again). The cache
    // keeps the icon: callers never destroy it.
    GetIconModule::HICON GetIcon(const QString& IconString);

    // The icon of a file, asked directly without the cache; with OnlyExt
    // only the type of the name counts (the file need not exist). The icon
    // belongs to the caller.
    static GetIconModule::HICON IconOfFile(const QString& File, bool Small, bool OnlyExt);

    // The product's own icon at size x size pixels, drawn from the artwork
    // the programs carry. The editor's and the viewer's program files show it
    // wherever the icon of such a file is asked for.
    static gdi::AlphaImage ProductIcon(int size);
    // The product's icon drawn for each size a desktop asks for (title bar,
    // task bar, window switcher, dock).
    static QList<gdi::AlphaImage> ProductIconSizes();

    // Number of cached icons.
    int32_t Count() const { return int32_t(cache_.size()); }

    static constexpr int LargeSize = 32;
    static constexpr int SmallSize = 16;

private:
    GetIconModule::HICON ExtractIcon(const QString& IconString) const;
    QHash<QString, GetIconModule::HICON> cache_;
};

namespace modKorvi {

// Shell icons, large and small, made when the main window loads; they live
// until the program ends.
inline std::unique_ptr<IconCollection> LargeIconCache;
inline std::unique_ptr<IconCollection> SmallIconCache;

} // namespace modKorvi
