// Ground marks drawn by the program's own renderer (Xvfb), from plain white
// mark textures in a scratch data folder, so what shows is the marks' own
// shape and light.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/ground_marks.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Sum of the channels without alpha: 0 for black, 765 for white.
int brightness(sf::Color c) { return c.r + c.g + c.b; }

class GroundMarksGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    // The fixture's members already exist here, so the working directory is set before the cached
    // layout is dropped and the game starts.
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    const std::filesystem::path folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    for (const char* name : {"rune", "swirl", "glow", "tile", "dot"}) {
      // A failed save is fatal in SetUp: the test body is skipped, but TearDown still runs.
      ASSERT_TRUE(white.saveToFile((folder / (std::string("magic_area_") + name + ".png")).string()));
    }
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  // Declared before cwd, which is built from its path; members are destroyed in reverse, so cwd
  // goes first.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(GroundMarksGl, GlowCentreIsBrighterThanItsRim) {
  // With the view corner and offsets at 0, mark coordinates are the same as screenshot pixels.
  const sf::Image shot = shot_drawing(0, 0, [this] {
    game_mark_painter(game, 0, 0, 0, 0).draw_glow_mark(kMarkReachable, 300, 200, 65.25f, 1.0f);
  });
  const sf::Color centre = pixel_at(shot, 300, 200);
  // Inside the wide glow, outside the white core (0.35 of its size).
  const sf::Color rim = pixel_at(shot, 300 + 50, 200);
  // The size 65.25 is a half width, so 50 pixels out is inside and 70 is outside. Downwards the
  // 0.56 squash leaves about 36.5, which is why 30 is lit and 40 is dark further below.
  const sf::Color outside = pixel_at(shot, 300 + 70, 200);
  EXPECT_GT(brightness(centre), brightness(rim) + 60)
      << "centre " << brightness(centre) << " rim " << brightness(rim);
  EXPECT_GT(brightness(rim), 100) << "the glow reaches its rim";
  EXPECT_EQ(brightness(outside), 0) << "nothing past the glow's size";
  // Laid on the ground: flatter than wide.
  EXPECT_GT(brightness(pixel_at(shot, 300, 200 + 30)), 0);
  EXPECT_EQ(brightness(pixel_at(shot, 300, 200 + 40)), 0);
}

// Marks drawn together in as few draws as keep each pixel's order of blends
// must give the very picture of the same marks drawn one by one.
TEST_F(GroundMarksGl, GroupedMarksLookLikeMarksDrawnOneByOne) {
  const auto painter = [this] {
    // No view projection on a bare painter: its marks may share draws.
    return GroundMarkPainter(nullptr, renderer->back_buffer(), 0, 0, 0, 0);
  };
  const SpellArea area{16, 3, 3, 0, 0};
  const float spin = 0.7f;
  struct Case {
    const char* what;
    std::function<void()> together;
    std::function<void()> one_by_one;
  };
  const Case cases[] = {
      {"aimed spell",
       [&] { painter().draw_spell_area_marks(area, 12, 9, 12, 9, kMarkInRange, spin, 1.0f); },
       [&] {
         const GroundMarkPainter p = painter();
         std::array<AreaTile, kSpellAreaTileLimit> tiles;
         const int n = area.tiles(12, 9, 12, 9, tiles.data(), kSpellAreaTileLimit);
         // ASSERT needs a function returning void, and it returns from this lambda, not from the
         // test.
         ASSERT_GT(n, 9);
         for (int i = 0; i < n; ++i) {
           p.draw_glow_mark(kMarkInRange, p.tile_x(tiles[i].x), p.tile_y(tiles[i].y), 65.25f, 1.0f);
         }
         // A second loop, because the glows of the whole area go down before the first rune.
         // Screen and additive blends do not commute: on black, screen 0.5 then add 0.5 gives 1.0,
         // while add 0.5 then screen 0.5 gives 0.75.
         for (int i = 0; i < n; ++i) {
           const float x = p.tile_x(tiles[i].x);
           const float y = p.tile_y(tiles[i].y);
           // The tile's fixed random value sets the starting angle and the spin turns it: 0.7 x
           // 0.7 adds 0.49 radians.
           const float angle = 6.0f * tile_random(tiles[i].x, tiles[i].y) + 0.7f * spin;
           p.draw_ground_mark(kMarkRune, kMarkInRange, x, y, 43.5f, angle, 0.95f, additive_blend());
           p.draw_ground_mark(kMarkRune, kMarkCore, x, y, 42.63f, angle, 0.18f, additive_blend());
         }
       }},
      {"trap placement",
       [&] { painter().draw_placement_square(12, 9, 2, kMarkReachable, 0.8f, 0.3f); },
       [&] {
         const GroundMarkPainter p = painter();
         // Radius 2 around tile (12, 9) gives rows 7 to 11 and columns 10 to 14, 25 tiles. Here
         // the four layers of one tile are finished before the next tile, unlike the spell's two
         // passes.
         for (int ty = 7; ty <= 11; ++ty) {
           for (int tx = 10; tx <= 14; ++tx) {
             const float x = p.tile_x(tx);
             const float y = p.tile_y(ty);
             // The strengths are shares of the 0.8 passed above: 0.6, 0.22, 0.9 and 0.3 of it give
             // 0.48, 0.176, 0.72 and 0.24.
             p.draw_ground_mark(kMarkGlow, kMarkReachable, x, y, 52.2f, 0, 0.48f, screen_blend());
             p.draw_ground_mark(kMarkGlow, kMarkCore, x, y, 18.27f, 0, 0.176f, additive_blend());
             p.draw_ground_mark(kMarkRune, kMarkReachable, x, y, 36.975f,
                                6.0f * tile_random(tx, ty) + 1.75f * 0.3f, 0.72f, additive_blend());
             p.draw_ground_mark(kMarkTile, kMarkReachable, x, y, 16.0f, 0, 0.24f, additive_blend());
           }
         }
       }},
  };
  for (const Case& c : cases) {
    const sf::Image together = shot_drawing(0, 0, c.together);
    const sf::Image alone = shot_drawing(0, 0, c.one_by_one);
    // Fatal, because the loops read both images with one set of bounds and getPixel does not check
    // its coordinates.
    ASSERT_EQ(together.getSize(), alone.getSize()) << c.what;
    int differing = 0;
    int lit = 0;
    for (unsigned y = 0; y < alone.getSize().y; ++y) {
      for (unsigned x = 0; x < alone.getSize().x; ++x) {
        differing += together.getPixel(x, y) != alone.getPixel(x, y);
        lit += brightness(alone.getPixel(x, y)) > 0;
      }
    }
    EXPECT_EQ(differing, 0) << c.what;
    // Two blank pictures would also match pixel for pixel, so the marks must be shown to have
    // drawn something.
    EXPECT_GT(lit, 10000) << c.what << ": the marks show";
  }
}

}  // namespace
