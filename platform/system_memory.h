// How much memory the machine has: what a renderer that shares system
// memory with the processor (software or integrated) can draw from.
#pragma once

#include <cstdint>

namespace platform {

// The physical memory in bytes; 0 when the system does not say.
std::uint64_t physical_memory_bytes();

}  // namespace platform
