#pragma once
// The setup's pictures as PNG bytes, compiled into the program: the side
// bar's parts at the left (56 x 237) and the choice icons (32 x 32) one
// below the other to their right.
#include <QByteArray>

namespace instavo {

QByteArray SetupArtwork();

// Where the pictures lie in the sheet.
constexpr int BarPartsWidth = 56;
constexpr int BarPartsHeight = 237;
enum ChoiceIcon {
    IconInstall,
    IconUpdate,
    IconFresh,
    IconParallel,
    IconComponents,
    IconRepair,
    IconReinstall,
    IconUninstall
};
constexpr int ChoiceIconLeft = 56;
constexpr int ChoiceIconSize = 32;

} // namespace instavo
