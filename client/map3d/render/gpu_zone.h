// A card zone of the frame profiler: it waits for the card at both ends, so
// the time it adds is the card's. Costs nothing while the profiler does not
// list the card's sections.
#pragma once

#include <optional>

#include "client/core/frame_sections.h"

namespace map3d {

// The card's sections of the frame profiler's table.
constexpr int kGroundZone = 19;
constexpr int kShadowZone = 20;
constexpr int kModelsZone = 21;
constexpr int kOverlaysZone = 22;
constexpr int kDepthZone = 23;

class gpu_zone {
 public:
  gpu_zone() = default;
  explicit gpu_zone(int section) { start(section); }
  gpu_zone(const gpu_zone&) = delete;
  gpu_zone& operator=(const gpu_zone&) = delete;
  ~gpu_zone() { stop(); }

  void start(int section);
  void stop();

 private:
  std::optional<FrameSectionTimer> timer_;
};

}  // namespace map3d
