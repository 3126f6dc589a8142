/*
 * Tunes and trims glibc's malloc heaps.
 */
#include "platform/os/freed_memory.h"

#include <malloc.h>

namespace os {

namespace {
constexpr int kLimitBytes = 1 << 20;
}

void GiveFreedMemoryBack() {
    // Setting either threshold also turns off glibc's dynamic adjustment.
    mallopt(M_MMAP_THRESHOLD, kLimitBytes);
    mallopt(M_TRIM_THRESHOLD, kLimitBytes);
}

void ReturnFreeHeapPages() {
    malloc_trim(0);
}

}  // namespace os
