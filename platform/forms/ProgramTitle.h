#pragma once
// The program's name as users read it ("Tesmo Korvi"): the title of every
// message that names no other. Each program sets it first thing in main().
#include <QString>

namespace forms {

void SetProgramTitle(const QString& title);
// The title set; until then, the name of the program file.
QString ProgramTitle();

} // namespace forms
