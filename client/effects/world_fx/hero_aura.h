// The hero aura's sprite sheet as the particle effects loaded it, and the
// texture-coordinate grid over its first frame that the aura is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace qm::shared::effects {

struct AuraRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AuraRect&) const = default;
};

struct HeroAuraConfig {
  std::int32_t texture_width = 0;
  std::int32_t texture_height = 0;
  std::map<int, AuraRect> frames;  // by frame index
};

struct AuraCell {
  float u = 0.0f, v = 0.0f, width = 0.0f, height = 0.0f;  // texture coordinates
};

struct HeroAuraGrid {
  bool computed = false;
  const HeroAuraConfig* config = nullptr;  // null unless every frame was there
  AuraRect frame0, frame3, frame5;
  std::array<AuraCell, 64> cells{};
};

class HeroAura {
 public:
  // Null when not loaded.
  static const HeroAuraConfig* config_block();
  static bool frame_rect(int frame, AuraRect& out);
  // Replaces the loaded configuration (none: not loaded).
  static void set_config(std::optional<HeroAuraConfig> config);

  // Computed at the first call only: an 8 x 8 grid over frame 0. A call made
  // before the configuration was loaded leaves the grid empty for good.
  static const HeroAuraGrid& cache_frame_metrics();
  // Tests: forgets the grid.
  static void reset_frame_metrics();
};

}  // namespace qm::shared::effects
