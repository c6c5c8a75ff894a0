#pragma once
// The help bubble's skin (korvi_artgen bubble).
#include <QStringList>

namespace artgen {
// Handles "bubble <bubble.txt> <out.kxg>"; false for any other command.
bool RunBubbleArt(const QStringList& args);
} // namespace artgen
