// Melee hit marks drawn by the program's own renderer (Xvfb): the slash's
// red lands inside its geometry and nowhere else, and the view shakes once
// per mark when the local player takes part.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>

#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// The middle of the 800 by 600 view, in screen pixels.
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 300.0f;

class MeleeHitGl : public qm::test::FreshGameScreenGl {
 protected:
  // The camera is moved away from the origin so that a mark drawn without subtracting it would
  // land off the expected spot. The shake is zeroed so that it neither shifts the view nor hides a
  // new one.
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    game.camera.x = 1000;
    game.camera.y = 2000;
    game.camera.shake_duration_ms = 0;
  }

  // Marks hold world pixels, so the camera is added here and taken off again when drawing: x 400 +
  // 1000 = 1400 comes back to 400. The feet lie 30 pixels below the centre.
  void hit(int attacker, int target, std::int64_t start) {
    melee_hit_fx::mark_t m;
    m.attacker_id = attacker;
    m.target_id = target;
    m.feet_x = kCentreX + static_cast<float>(game.camera.x);
    m.feet_y = kCentreY + 30.0f + static_cast<float>(game.camera.y);
    m.centre_x = kCentreX + static_cast<float>(game.camera.x);
    m.centre_y = kCentreY + static_cast<float>(game.camera.y);
    m.start_ms = static_cast<std::uint32_t>(start);
    // A fixed seed lets a test rebuild the very geometry that was drawn.
    m.seed = 12345;
    melee_hit_fx::append_mark(m);
  }

  sf::Image frame() {
    return shot_drawing(0, 0, [this] { melee_hit_fx::draw_all(&game); });
  }
};

TEST_F(MeleeHitGl, SlashReadsBackInsideItsGeometry) {
  hit(900, 901, now);
  now += 40;
  const sf::Image shot = frame();
  melee_hit_fx::MarkTriangles geometry;
  // The same centre, age and seed as the drawn mark, in screen pixels, since the result is
  // compared with the screenshot.
  melee_hit_fx::append_mark_geometry(geometry, {kCentreX, kCentreY, 1.0f, 1.0f, 0.0f}, 40.0f, false, 12345);
  sf::VertexArray outline(sf::Triangles);
  for (const sf::Vertex& v : geometry) outline.append(v);
  const sf::FloatRect box = outline.getBounds();
  // An empty geometry would leave no box to test against, so the test stops here.
  ASSERT_GT(box.width, 10.0f);

  int red = 0;
  int stray = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const sf::Color c = pixel_at(shot, x, y);
      // Two pixels of margin allow for rounding and soft edges.
      const bool inside = x >= box.left - 2 && x <= box.left + box.width + 2 && y >= box.top - 2 &&
                          y <= box.top + box.height + 2;
      if (!inside && (c.r | c.g | c.b) != 0) ++stray;
      if (inside && c.r > 120 && c.r > c.g + 60) ++red;
    }
  }
  EXPECT_GT(red, 10) << "the red ribbons of the slash";
  EXPECT_EQ(stray, 0) << "nothing outside the slash's own triangles";
}

// Counts the pixels that aren't pure black, so it relies on a black background.
int lit_pixels(const sf::Image& image) {
  int lit = 0;
  for (unsigned y = 0; y < image.getSize().y; ++y) {
    for (unsigned x = 0; x < image.getSize().x; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if ((c.r | c.g | c.b) != 0) ++lit;
    }
  }
  return lit;
}

TEST_F(MeleeHitGl, FutureHitDrawsNothingUntilItsStart) {
  hit(900, 901, now + 100);
  EXPECT_EQ(lit_pixels(frame()), 0);
  // One millisecond before the start; the next step of 41 brings the mark to 40 ms of age.
  now += 99;
  EXPECT_EQ(lit_pixels(frame()), 0);
  now += 41;
  EXPECT_GT(lit_pixels(frame()), 20) << "40 ms into the slash";
}

TEST_F(MeleeHitGl, ViewShakesOncePerMarkForTheLocalPlayerOnly) {
  const int me = game.player->object_id;
  const struct {
    const char* name;
    int attacker;
    int target;
    bool shakes;
  } cases[] = {
      {"the player strikes", me, 901, true},
      {"the player is struck", 900, me, true},
      {"others fight", 900, 901, false},
  };
  for (const auto& c : cases) {
    // A mark left from the previous case could shake the view in this one.
    melee_hit_fx::clear();
    game.camera.shake_duration_ms = 0;
    hit(c.attacker, c.target, now);
    frame();
    EXPECT_EQ(game.camera.shake_duration_ms, c.shakes ? melee_hit_fx::kShakeMs : 0u) << c.name;
    EXPECT_FLOAT_EQ(game.camera.shake_amplitude, c.shakes ? melee_hit_fx::kShakeAmplitude : 0.0f) << c.name;
    // Zeroed by hand, so that a mark that starts its shake again on the second frame would show
    // up.
    game.camera.shake_duration_ms = 0;
    game.camera.shake_amplitude = 0.0f;
    now += 20;
    frame();
    EXPECT_EQ(game.camera.shake_duration_ms, 0u) << c.name << ": the second frame";
  }
}

}  // namespace
