#pragma once
// Work that may take long or never end (listing a slow or dead mount) runs
// on a worker thread of its own; its result comes back to the thread that
// asked, from that thread's event loop, so a window never waits for it.

#include <cstdint>
#include <functional>
#include <memory>

namespace sys {

// Runs work on one of the program's kept workers and returns at once: an
// idle worker takes it, else one more is started, which stays for the work
// after. No thread is started for each piece of work: a thread started anew
// takes a time and, in the allocator, memory of its own that outlives it,
// and the system places it beside the thread that starts it (the window's).
// False when there is no worker to be had (the work did not run).
bool RunOnWorker(std::function<void()> work);
// For tests: the kept workers waiting for work.
int32_t WorkersWaiting();
// For tests: the kept workers at work (given work they have not finished).
int32_t WorkersAtWork();

// Runs work on a new worker thread. done runs afterwards on the calling
// thread, from its event loop, unless alive has expired by then (the asker
// is gone); it is dropped as well when the caller's thread has no event loop
// any more. Work that hangs keeps only its own thread.
void RunInBackground(std::function<void()> work, std::weak_ptr<void> alive, std::function<void()> done);

// Runs work(0) to work(parts - 1) side by side, part 0 on the calling thread
// and each other part on a kept worker (RunOnWorker), and returns when all
// are done. For large work split into parts that touch separate memory. A
// part that gets no thread runs on the calling thread after part 0, so
// another part may wait for what part 0 gives it.
void RunInParallel(int32_t parts, const std::function<void(int32_t part)>& work);

// How many parts work that the processor's cores share is worth splitting
// into: the number of cores, at most `most`.
int32_t ParallelParts(int32_t most);

// Asks the system to let the calling thread, the window's, take short turns
// on a processor: it wakes often for a little work, and a worker busy on the
// same processor then makes way at once instead of finishing a whole turn of
// its own (a few milliseconds in which the window stands still). The threads
// and programs it starts take ordinary turns. Systems that know no such
// request go on as before.
void TakeShortTurns();

} // namespace sys
