#pragma once
#include <QString>

namespace artgen {

// Paints the design skin: every object of the design description at the
// places its four looks take in the skin, in the look the look file names.
void MakeDesign(const QString& designPath, const QString& looksPath, const QString& outPath);

} // namespace artgen
