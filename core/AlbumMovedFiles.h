#pragma once
// The files moved into the open album's photos folder (Album_MovedFiles) are
// kept in a list beside the album the moment the list changes, so that a
// crash never leaves them unprotected. The editor's main window connects how;
// without it, nothing is written.

namespace modKorvi {

inline void (*MovedFilesChanged)() = nullptr;

} // namespace modKorvi
