#pragma once
// Renames and deletions of files that could not be done now and wait for the
// next start of the setup or the editor. They are kept in their own list,
// $XDG_DATA_HOME/tesmo/pending-renames, in the order they were added; the
// computer is never restarted for them.

#include <QList>
#include <QString>

namespace sys {

struct PendingRename {
    QString existing; // the file to rename or delete
    QString target;   // its new path; empty: delete it
    bool operator==(const PendingRename&) const = default;
};

// Adds one operation at the end of the list. False when the list could not
// be written.
bool AddPendingRename(const QString& existing, const QString& target);

// The waiting operations in order.
QList<PendingRename> PendingRenames();

// Runs the waiting operations in order: a deletion removes the file, a rename
// replaces the target. An operation whose file is gone is dropped; one that
// fails for another reason stays for the next time. Returns the number done.
int RunPendingRenames();

} // namespace sys
