#pragma once

namespace sys {

// Keeps freed picture-sized blocks in the heap for reuse instead of handing
// them back to the system after every call, so drawing a frame does not pay
// fresh page faults for its working surfaces. Called once at program start.
void TuneHeapForPictures();

} // namespace sys
