#pragma once

#include <memory>

namespace sys {

// Keeps freed picture-sized blocks in the heap for reuse instead of handing
// them back to the system after every call, so drawing a frame does not pay
// fresh page faults for its working surfaces; the program's threads share a
// few heaps. Called once at program start, before any thread is started.
void TuneHeapForPictures();
// Gives the heap's free memory back to the system, as after a large document
// was closed (the heap would keep it for the next pictures): on a worker,
// once the calling thread's events are all done and it waits for the next
// (the user idle), so that no window waits for it. `letGoFirst` (the closed
// document's many small objects) is destroyed on that worker before, so that
// the window does not wait for their freeing either; it must hold nothing
// that has to end on the window's thread (a window, a pixmap).
void ReturnFreeMemoryWhenIdle(std::shared_ptr<void> letGoFirst = {});
// For tests: a return of free memory is asked for and not done yet.
bool ReturningFreeMemory();

} // namespace sys
