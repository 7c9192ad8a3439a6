#include "platform/heap_retention.h"

#include <malloc.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// glibc takes no mapping threshold above half its heap size (32 MiB here).
constexpr std::size_t kMostMappingThreshold = 32u * 1024u * 1024u;

}  // namespace

bool keep_freed_heap_memory(std::size_t bytes) {
  if (bytes == 0 || bytes > static_cast<std::size_t>(INT_MAX)) return false;
  const int keep = static_cast<int>(bytes);
  const int own_mapping_from = static_cast<int>(std::min(bytes, kMostMappingThreshold));
  // Setting any of these ends glibc's own threshold tuning, so all three are set.
  return mallopt(M_MMAP_THRESHOLD, own_mapping_from) == 1 && mallopt(M_TRIM_THRESHOLD, keep) == 1 &&
         mallopt(M_TOP_PAD, keep / 4) == 1;
}

}  // namespace platform
