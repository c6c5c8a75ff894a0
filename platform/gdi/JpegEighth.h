#pragma once
// A progressive JPEG at an eighth of its size, from the first coefficient of
// each block alone (the block's mean). A decoder of the whole file holds
// every coefficient of every block until the last scan; this holds one
// value a block, so a huge progressive photo shown small takes little more
// memory than a baseline one.

#include <QIODevice>
#include <QImage>
#include <optional>

namespace gdi {

// The picture at an eighth of its size, each side rounded up (RGB32, each
// pixel its block's mean as the eighth-scale decode gives it), read from the
// device a piece at a time; `warning` set when the data ends early or is
// damaged after a whole header (the blocks not reached are grey). nullopt for a file this does not read: not
// progressive, arithmetic coded, not 8 bits, or other than grey or
// three colours. A null picture when the header is damaged.
std::optional<QImage> DecodeJpegEighth(QIODevice& in, bool* warning);

} // namespace gdi
