#pragma once
// A structured text file: named groups "<name>" ... "</name>", list entries
// "[name]" ... "[/name]" and Name=Value properties, one per line, indented by
// one space per level, lines ending with CR LF.

#include "core/CStructuredFileGroup.h"

#include <QString>
#include <QStringList>

#include <memory>

class CStructuredFile {
public:
    QString FileName;
    std::shared_ptr<CStructuredFileGroup> MainGroup = std::make_shared<CStructuredFileGroup>();
    // Title of the failure messages (the setup shows its own).
    QString MessageTitle = QStringLiteral("Tesmo Korvi 3");

    // Error number of a file that cannot be read.
    static constexpr int32_t FileNotFoundError = 53;
    // Error number of a file too large to be held in memory.
    static constexpr int32_t OutOfMemoryError = 7;

    // Reads FileName into a new root. A file that cannot be read or has a
    // format error or a duplicate key is reported in two message boxes; what
    // was read before stays. False on such a failure.
    bool Load();
    // The children of the root.
    CStructuredFileItems& Items() { return MainGroup->Items; }
    const CStructuredFileItems& Items() const { return MainGroup->Items; }
    // Writes the root to FileName, replacing the old file only when the new
    // one was written whole. A failure is reported in a message box, leaves
    // the old file as it was and gives false.
    bool Save();

    // Reads lines into a new root, without files or messages: 0 or the
    // error number.
    int32_t LoadLines(const QStringList& lines);
    // The lines Save writes.
    QStringList SaveLines() const;

    // Tells the user that a file could not be loaded (error: its error
    // number) or saved (saving), in the message boxes of the program's
    // windows; the editor and the setup set it. Without it nobody is told.
    static inline void (*ReportFailure)(const CStructuredFile& file, bool saving, int32_t error) = nullptr;
};
