#pragma once
// Work that may take long or never end (listing a slow or dead mount) runs
// on a worker thread of its own; its result comes back to the thread that
// asked, from that thread's event loop, so a window never waits for it.

#include <functional>
#include <memory>

namespace sys {

// Runs work on a new worker thread. done runs afterwards on the calling
// thread, from its event loop, unless alive has expired by then (the asker
// is gone); it is dropped as well when the caller's thread has no event loop
// any more. Work that hangs keeps only its own thread.
void RunInBackground(std::function<void()> work, std::weak_ptr<void> alive, std::function<void()> done);

} // namespace sys
