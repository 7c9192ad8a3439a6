// Lightning links drawn through the game's overlay step by the program's own
// renderer (Xvfb), read back over black.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>

#include "client/effects/character/character_effects_pass.h"
#include "client/effects/sprite_fx/arc_link_fx.h"
#include "client/world/map/map_data.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::effects::arc_hash;

class ArcLinkFxGl : public qm::test::FreshGameScreenGl {
 protected:
  static constexpr std::uint16_t kTargetId = 58;

  void place() {
    ASSERT_NE(game.map_data, nullptr);
    CMapData& map = *game.map_data;
    for (MapCell& c : map.cells) c.reset();
    map.set_pivot(0, 0);
    game.camera.x = 0;
    game.camera.y = 0;
    map.cell_at_offset(10, 12)->object_type = 42;
    map.cell_at_offset(10, 12)->object_id = 3;
    map.cell_at_offset(14, 12)->object_type = 38;
    map.cell_at_offset(14, 12)->object_id = kTargetId;
  }
  // A clock `c` ms into one of the target's strikes.
  static std::int64_t strike_time(double c) {
    const double v = kTargetId % 1000;
    const double w = 550.0 + 650.0 * arc_hash(5.3 * v);
    return static_cast<std::int64_t>(std::ceil(200.0 * w - arc_hash(2.9 * v) * w + c));
  }
  sf::Image shot_at(std::int64_t t) {
    now = t;
    return shot_drawing(0, 0, [this] { qm::effects::draw_character_effect_overlays(game); });
  }
  // The brightest blue-leaning pixel of the column at x between the source's
  // and the target's glows, where only the bolt can light anything.
  int bluest_between(const sf::Image& shot) {
    int best = 0;
    for (int y = 230; y < 390; ++y) {
      const sf::Color c = pixel_at(shot, 384, y);
      if (c.b > c.r) best = std::max<int>(best, c.b);
    }
    return best;
  }
};

TEST_F(ArcLinkFxGl, AStrikeLightsTheLineBetweenSourceAndTarget) {
  place();
  const sf::Image on = shot_at(strike_time(2.0));
  EXPECT_GT(bluest_between(on), 120);
  // The source's glow sits below its strike point, blue over red.
  const sf::Color glow = pixel_at(on, 320, 336);
  EXPECT_GT(glow.b, glow.r);
  EXPECT_GT(glow.b, 10);

  // Between strikes the line is dark and the glows remain.
  const sf::Image off = shot_at(strike_time(400.0));
  EXPECT_EQ(bluest_between(off), 0);
  EXPECT_GT(pixel_at(off, 448, 304).b, 10);
}

TEST_F(ArcLinkFxGl, WithoutATargetNothingIsDrawn) {
  place();
  game.map_data->cell_at_offset(14, 12)->object_type = 0;
  const sf::Image shot = shot_at(strike_time(2.0));
  for (const auto& [x, y] : {std::pair{320, 336}, std::pair{384, 310}, std::pair{448, 304}}) {
    const sf::Color c = pixel_at(shot, x, y);
    EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
  }
}

}  // namespace
