#pragma once
// For tests only: a function the store calls after the temporary file is
// written and synced, just before it replaces the store file, so a test can
// end a writer at that moment.

namespace registry::detail {

using WriteHook = void (*)();
void SetBeforeRenameHook(WriteHook hook);

} // namespace registry::detail
