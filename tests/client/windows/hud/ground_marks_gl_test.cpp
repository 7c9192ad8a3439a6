// Ground marks drawn by the program's own renderer (Xvfb), from plain white
// mark textures in a scratch data folder, so what shows is the marks' own
// shape and light.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/windows/hud/ground_marks.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

int brightness(sf::Color c) { return c.r + c.g + c.b; }

class GroundMarksGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    const std::filesystem::path folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    for (const char* name : {"rune", "swirl", "glow", "tile", "dot"}) {
      ASSERT_TRUE(white.saveToFile((folder / (std::string("magic_area_") + name + ".png")).string()));
    }
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(GroundMarksGl, GlowCentreIsBrighterThanItsRim) {
  const sf::Image shot = shot_drawing(0, 0, [this] {
    game_mark_painter(game, 0, 0, 0, 0).draw_glow_mark(kMarkReachable, 300, 200, 65.25f, 1.0f);
  });
  const sf::Color centre = pixel_at(shot, 300, 200);
  // Inside the wide glow, outside the white core (0.35 of its size).
  const sf::Color rim = pixel_at(shot, 300 + 50, 200);
  const sf::Color outside = pixel_at(shot, 300 + 70, 200);
  EXPECT_GT(brightness(centre), brightness(rim) + 60)
      << "centre " << brightness(centre) << " rim " << brightness(rim);
  EXPECT_GT(brightness(rim), 100) << "the glow reaches its rim";
  EXPECT_EQ(brightness(outside), 0) << "nothing past the glow's size";
  // Laid on the ground: flatter than wide.
  EXPECT_GT(brightness(pixel_at(shot, 300, 200 + 30)), 0);
  EXPECT_EQ(brightness(pixel_at(shot, 300, 200 + 40)), 0);
}

}  // namespace
