// Heap settings for rendering on the C library that allows them.
#include "core/helpers/AllocatorTuning.h"

// Any C library header defines __GLIBC__ on glibc; without one the settings below would be
// left out silently.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocatorForFrames()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB (a 2048 x 512 frame set of a large screen) come from the heap, and up
    // to 64 MB of free heap stays mapped between frames.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}
