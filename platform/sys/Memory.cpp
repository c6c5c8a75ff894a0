#include "platform/sys/Memory.h"

#include <malloc.h>

namespace sys {

void TuneHeapForPictures()
{
    // Blocks up to 32 MB (a full-screen surface is 8 MB) come from the heap,
    // and the heap keeps up to 256 MB of free space before it shrinks.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}

} // namespace sys
