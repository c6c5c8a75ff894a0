#pragma once
// The setup's pictures (korvi_artgen setup): the side bar's parts and the
// icons of the choice buttons, compiled into the setup program.
#include <QStringList>

namespace artgen {
// Handles "setup <out.cpp> <sheet.png>"; false for any other command.
bool RunSetupArt(const QStringList& args);
} // namespace artgen
