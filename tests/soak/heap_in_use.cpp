#include "tests/soak/heap_in_use.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC ships no header for the allocator's statistics; the run time has them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

std::size_t heapInUse()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

std::size_t heapInUse()
{
    // Large blocks come straight from mmap and are counted apart.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
