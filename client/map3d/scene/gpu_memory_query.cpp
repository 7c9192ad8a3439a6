/*
 * Turns the graphics memory the driver reports into the number of visited maps to keep.
 * query_gpu_memory asks for the NVIDIA total first, for the AMD free figure when that gives
 * nothing, and falls back on half the system memory. The answer stays in the kept_visited_maps
 * static, where any value of 0 or more stops further GL queries.
 */
#include "client/map3d/scene/gpu_memory_query.h"

#include <SFML/OpenGL.hpp>

#include <string>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "platform/system_memory.h"

namespace map3d {

namespace {

constexpr GLenum kNvTotalAvailableMemory = 0x9048;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;
// The limits are in KiB like the driver figures: 10 * 1024 * 1024 = 10485760.
constexpr std::int64_t kTenGiB = 10485760;
constexpr std::int64_t kSixGiB = 6291456;
constexpr std::int64_t kThreeGiB = 3145728;

void clear_gl_errors() {
  // Bounded: a lost context can keep answering errors.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { kept_visited_maps() = -1; });

}  // namespace

int& kept_visited_maps() {
  static int kept = -1;
  return kept;
}

// A reported total decides alone: 8 GiB (8388608) gives 1 whatever is free. Without a total, 4 GiB
// free (4194304) gives 1.
int kept_visited_maps_for(std::int64_t total_kib, std::int64_t free_kib) {
  if (total_kib > 0) return total_kib >= kTenGiB ? 3 : total_kib >= kSixGiB ? 1 : 0;
  if (free_kib >= kSixGiB) return 3;
  if (total_kib >= kSixGiB || free_kib >= kThreeGiB) return 1;
  return 0;
}

std::int64_t shared_free_kib_for(std::uint64_t system_bytes) {
  return static_cast<std::int64_t>(system_bytes / 1024 / 2);
}

int memory_tier_for(int kept) { return kept < 1 ? 0 : kept < 3 ? 1 : 2; }

int query_gpu_memory() {
  int& kept = kept_visited_maps();
  if (kept >= 0) return kept;
  // An error left by earlier GL calls would make the check below discard a good figure.
  clear_gl_errors();
  GLint total = 0;
  glGetIntegerv(kNvTotalAvailableMemory, &total);
  if (glGetError() != GL_NO_ERROR) total = 0;
  // The AMD query writes four integers, so the array needs all four; only the first is used.
  GLint free_figures[4] = {0, 0, 0, 0};
  if (total <= 0) {
    clear_gl_errors();
    glGetIntegerv(kAtiTextureFreeMemory, free_figures);
    if (glGetError() != GL_NO_ERROR) free_figures[0] = 0;
  }
  if (total <= 0 && free_figures[0] <= 0) {
    const std::int64_t shared = shared_free_kib_for(platform::physical_memory_bytes());
    kept = kept_visited_maps_for(0, shared);
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(0, qm::logger::log,
                        "[map3d] graphics card memory: not reported, half the system memory (" +
                            std::to_string(shared / 1024) + " MB) stands in as free -> keeps " +
                            std::to_string(kept) + " visited map(s)");
    }
    return kept;
  }
  kept = kept_visited_maps_for(total, free_figures[0]);
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      "[map3d] graphics card memory: total " + std::to_string(total / 1024) + " MB (NVIDIA), free " +
                          std::to_string(free_figures[0] / 1024) + " MB (AMD) -> keeps " +
                          std::to_string(kept) + " visited map(s)");
  }
  return kept;
}

}  // namespace map3d
