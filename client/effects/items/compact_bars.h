// The super-compact HUD: hit points and mana as two arcs of a ring round the
// character's feet, with a trail that shows recent damage.
#pragma once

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

}  // namespace compact_bars

class CompactBars {
 public:
  static void draw(CGame& game);
  static void draw_arc(sf::RenderTarget& target, const sf::Texture& texture, float left, float top,
                       float size, float cx, float cy, float start_degrees, int direction, float from,
                       float to, std::uint8_t alpha, const sf::RenderStates& states);
  static bool load_image(sf::Texture& texture, const char* name);
};
