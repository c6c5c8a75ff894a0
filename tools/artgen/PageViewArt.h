#pragma once
// The page view's skin and the cover designs (korvi_artgen pageview).
#include <QStringList>

namespace artgen {
// Handles "pageview <out.kxg> <cover designs folder> <out Covers folder>";
// false for any other command.
bool RunPageViewArt(const QStringList& args);
} // namespace artgen
