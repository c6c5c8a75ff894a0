#pragma once
// The dialogs that the procedures without windows leave to the programs:
// choosing a folder, and telling that a structured file failed.

#include "platform/forms/Control.h"

#include <QString>
#include <cstdint>

class CStructuredFile;

namespace modKorvi {

// The folder picker; the chosen folder, or "" when the user cancels.
QString BrowseForFolder(forms::HWND owner, const QString& title);

// Tells in message boxes that the file could not be loaded (with its error
// number) or saved; the programs make it CStructuredFile::ReportFailure.
void ShowStructuredFileFailure(const CStructuredFile& file, bool saving, int32_t error);

} // namespace modKorvi
