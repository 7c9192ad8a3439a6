// What the hero aura keeps: the silhouette of a sprite frame, the particles
// of one character, its per-player timers, and the look of each aura kind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qm::shared::effects {

// Distances and speeds of the aura are in this body unit.
inline constexpr float kAuraBodyUnit = 41.5f;

struct AuraPoint {
  float x = 0.0f, y = 0.0f;
  bool operator==(const AuraPoint&) const = default;
};

enum AuraRegion : int { kRegionHead = 0, kRegionLeftHand = 1, kRegionRightHand = 2, kRegionFeet = 3 };

// One sprite frame's shape, relative to the object's draw position.
struct AuraShape {
  std::vector<AuraPoint> pixels;   // every opaque pixel, in scan order
  std::vector<AuraPoint> outline;  // the edge pixels, in scan order
  std::vector<float> weights;      // running sum of the outline's weights
  std::array<std::vector<AuraPoint>, 4> regions;
  std::array<AuraPoint, 4> centroids{};  // (0, 0) for an empty region
  float bottom = 0.0f;
  float centre_x = 0.0f;
};

struct AuraParticle {
  float x = 0.0f, y = 0.0f;                // world pixels
  float anchor_x = 0.0f, anchor_y = 0.0f;  // spawn x and the shape's bottom at spawn
  float vx = 0.0f, vy = 0.0f;              // body units per second
  float age = 0.0f, life = 0.0f;           // seconds
  float size = 0.0f;                       // body units
  float angle = 0.0f, phase = 0.0f;        // radians
  int cell = 0;
};

// Flames, smoke, sparks, flickers, outline glows.
inline constexpr int kAuraLists = 5;
inline constexpr std::array<int, kAuraLists> kAuraListCaps = {400, 60, 400, 60, 160};

struct AuraParticles {
  std::uint32_t last_update = 0;  // 0: none yet
  float last_x = 0.0f, last_y = 0.0f;
  std::array<float, kAuraLists> owed{};
  std::array<std::vector<AuraParticle>, kAuraLists> lists;
};

// Times are milliseconds of the effect clock, compared by differences.
struct AuraState {
  std::uint8_t pending = 0;  // a burst-enabling spell was cast
  std::uint32_t cast_time = 0;
  std::uint8_t active = 0;  // the berserk start has been resolved
  std::uint8_t active_kind = 0;
  std::uint32_t active_time = 0;
  std::uint8_t berserk_seen = 0;
  std::uint8_t seen_without = 0;
  std::uint32_t berserk_since = 0;
  std::uint8_t burst_kind = 0;  // the running burst animation, 0 none
  std::uint32_t burst_start = 0;
  std::uint8_t burst_on = 0;  // the aura was started by a burst: it lasts 45 s
  std::uint32_t burst_time = 0;
  std::uint8_t shown_kind = 0;
  std::uint32_t fade_start = 0;
  float last_alpha = 1.0f;
  AuraParticles particles;
};

struct AuraRange {
  float min = 0.0f, max = 0.0f;
};

struct AuraRgb {
  float r = 1.0f, g = 1.0f, b = 1.0f;
};

// The look of one aura kind; l0..l4 name the particle lists.
struct AuraKindParams {
  std::array<float, kAuraLists> rate{};  // particles per second
  AuraRange l0_size;
  float l0_size_factor = 0.0f;
  AuraRange l0_life;
  AuraRange l0_rise;
  float l0_draw_scale = 0.0f;
  float l0_width_factor = 0.0f;
  float l0_height_factor = 0.0f;
  float l0_alpha_factor = 0.0f;
  bool l0_tinted = false;
  float l0_green_start = 0.0f, l0_green_drop = 0.0f;
  float l0_blue_start = 0.0f, l0_blue_drop = 0.0f;
  AuraRange l2_size;
  AuraRange l2_life;
  AuraRange l2_rise;
  bool l2_dots = false;
  bool l2_from_outline = false;
  float l4_alpha_factor = 0.0f;
  AuraRange l4_size;
  float uniform_probability = 0.0f;
  float region_probability = 0.0f;
  std::array<float, 4> region_weights{};  // head, left, right, feet
  float region_glow_intensity = 0.0f;
  float head_glow_size = 0.0f;
  float limb_glow_size = 0.0f;  // hands and feet
  std::array<float, 4> region_glow_factors{};
  bool l2_glow_sprites = false;
  float l0_animation_speed = 0.0f;
  int l0_frame = 0;
  int glow_frame = 0;  // list 4 and the region glows
  AuraRgb l2_dot_colour;
  AuraRange l3_life;
  AuraRange l3_size;
  AuraRgb glow_colour;
  int l3_frame = 0;
  bool l3_last_alpha = false;  // drawn on the last alpha layer, not additively
  bool l3_follows = false;     // moves with the character
  AuraRgb l3_colour;
  float l3_alpha_factor = 0.0f;
};

// Kinds 1, 2 and 3; any other kind gets kind 1's.
const AuraKindParams& aura_kind_params(int kind);

}  // namespace qm::shared::effects
