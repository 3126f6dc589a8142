#pragma once
// Memory the process has freed, given back to the system. By default the C library's allocator
// raises its limits with the largest block freed so far: once a few decoded pictures have come
// and gone at start-up, every thread's heap keeps megabytes of free memory for the rest of the
// run, and a freed picture's pages stay with the process.

namespace os {

// Fixes the allocator's limits for the whole run: blocks of a megabyte and more get pages of
// their own, which go back to the system when freed, and a heap gives back free memory at its
// end beyond a megabyte. Called once, first thing.
void GiveFreedMemoryBack();

// Gives back the free pages within the heaps too (after many large blocks were freed at once).
void ReturnFreeHeapPages();

}  // namespace os
