#pragma once

#include <cstddef>

// Bytes the process holds on the heap now, as its allocator counts them
// (AddressSanitizer's allocator in a sanitizer build).
std::size_t heapInUse();
