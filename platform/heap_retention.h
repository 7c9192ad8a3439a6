// How much freed memory the process heap keeps for reuse instead of giving
// it back to the system at once.
#pragma once

#include <cstddef>

namespace platform {

// Freed memory up to `bytes` stays in the heap, and blocks below `bytes` come
// from it rather than from their own mapping, so code that frees and takes
// back large buffers every frame (the software GL driver does, per flush)
// neither returns the pages nor faults them in again each time. False when
// the system refuses.
bool keep_freed_heap_memory(std::size_t bytes);

}  // namespace platform
