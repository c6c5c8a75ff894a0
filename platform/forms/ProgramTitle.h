#pragma once
// The program's name as users read it ("Tesmo Korvi"): the title of every
// message that names no other, and the name its windows give the window
// manager (a task bar lists them by it). Each program sets it first thing in
// main(), before its first window.
#include "platform/gdi/AlphaImage.h"

#include <QList>
#include <QString>

namespace forms {

void SetProgramTitle(const QString& title);
// The title set; until then, the name of the program file.
QString ProgramTitle();

// The icon of every window of the program that is given none of its own
// (message boxes, file dialogs, the windows of its forms), drawn for each
// size a desktop asks for.
void SetProgramIcon(const QList<gdi::AlphaImage>& sizes);

} // namespace forms
