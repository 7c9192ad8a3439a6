// The super-compact HUD: hit points and mana as two arcs of a ring round the
// character's feet, with a trail that shows recent damage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CGame;

namespace sf {
class RenderTarget;
class RenderStates;
class Texture;
}  // namespace sf

namespace compact_bars {

struct Trail {
  float previous = -1.0f;
  float trail = 0.0f;
  std::uint32_t hold_until_ms = 0;
  std::uint32_t last_ms = 0;
};
Trail& trail_state();
// One frame of the trail; gives the trail fraction to draw.
float step_trail(Trail& t, float hp, std::uint32_t now_ms);

// value / maximum kept inside 0..1; 0 when the maximum is not above 0.
float fraction(std::int32_t value, std::int32_t maximum);

inline constexpr float kHpStartDegrees = 128.0f;
inline constexpr float kMpStartDegrees = 52.0f;
inline constexpr float kSweepDegrees = 104.0f;
inline constexpr std::size_t kFanVertices = 42;

enum class ArcImage { hp, mp, poison };
struct Arc {
  ArcImage image = ArcImage::hp;
  float start_degrees = 0.0f;
  int direction = 1;
  float from = 0.0f;
  float to = 0.0f;
  std::uint8_t alpha = 0;
  bool additive = false;
};
// The frame's arcs in drawing order, only those that show anything.
struct ArcList {
  std::array<Arc, 4> arcs{};
  std::size_t count = 0;
};
ArcList plan_arcs(float hp, float trail, float mp, bool poisoned, std::uint32_t now_ms);

// One fan point: screen position and texture coordinates in texels.
struct FanPoint {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
// The centre, then the circle's points from the arc's first angle to its last.
std::array<FanPoint, kFanVertices> arc_fan(float left, float top, float size, float texture_w, float texture_h,
                                           float cx, float cy, float start_degrees, int direction, float from,
                                           float to);

}  // namespace compact_bars

class CompactBars {
 public:
  static void draw(CGame& game);
  static void draw_arc(sf::RenderTarget& target, const sf::Texture& texture, float left, float top,
                       float size, float cx, float cy, float start_degrees, int direction, float from,
                       float to, std::uint8_t alpha, const sf::RenderStates& states);
  static bool load_image(sf::Texture& texture, const char* name);
};
