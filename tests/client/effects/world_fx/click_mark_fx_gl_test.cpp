// The click mark drawn by the program's own renderer (Xvfb) from plain white
// textures in a scratch data folder, and its texture set's load.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/world/map/map_data.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test writes white textures into its own folder, places a mark and reads pixels back from a
// real drawing. The textures must be written before the first textures() call, because a load is
// tried only once.
class ClickMarkGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    // Saving an image does not create missing folders, so they must exist first.
    std::filesystem::create_directories(folder());
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 100;
    game.map_data->map_size_y = 100;
    // The one blocked tile, inside the 100 by 100 map so that its red mark comes from the tile and
    // not from the map's edge.
    game.map_data->tile_at(20, 9)->walkable = 0;
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  std::filesystem::path folder() const { return dir.path() / "sprites" / "effects"; }
  void write_textures(const std::vector<std::string>& names) {
    sf::Image white;
    white.create(16, 16, sf::Color::White);
    for (const std::string& name : names) {
      // A failed ASSERT leaves only this helper and the calling test carries on.
      ASSERT_TRUE(white.saveToFile((folder() / ("click_" + name + ".png")).string()));
    }
  }
  // The mark at `tile` drawn `ms` after the click, the view at the map's corner.
  sf::Image shot_after(int tile_x, int tile_y, int ms) {
    // The click takes its start time from the clock, so the time may move only after it and before
    // the draw.
    ClickMarkFx::set(game, tile_x, tile_y);
    now += ms;
    return shot_drawing(0, 0, [this] { ClickMarkFx::draw(game, 0, 0, 0, 0); });
  }

  qm::test::TempDir dir;
  // Declared after dir because it takes its path, and therefore destroyed before it.
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(ClickMarkGl, WalkableTileGlowsGoldAndABlockedOneRed) {
  write_textures({"glow", "ring", "streak", "cross"});
  ASSERT_TRUE(ClickMarkFx::textures().all_loaded);
  // Tile (12, 9) lies at (384, 288) with the view at the corner.
  const sf::Color gold = pixel_at(shot_after(12, 9, 100), 384, 288);
  // Margins between the channels are checked instead of exact colours: gold needs red above green
  // above blue.
  EXPECT_GT(gold.r, gold.g + 5) << int(gold.r) << " " << int(gold.g) << " " << int(gold.b);
  EXPECT_GT(gold.g, gold.b + 10);
  EXPECT_GT(gold.r, 40);
  EXPECT_EQ(pixel_at(shot_after(12, 9, 0), 384 + 60, 288), sf::Color::Black) << "past the burst";

  const sf::Color red = pixel_at(shot_after(20, 9, 100), 20 * 32, 288);
  EXPECT_GT(red.r, red.g + 20) << int(red.r) << " " << int(red.g) << " " << int(red.b);
  EXPECT_NEAR(red.g, red.b, 8) << "red, not gold";

  // The mark is now 1000 ms old. It is drawn without shot_after, which would click again and
  // restart it.
  now += 900;
  const sf::Image over = shot_drawing(0, 0, [this] { ClickMarkFx::draw(game, 0, 0, 0, 0); });
  EXPECT_EQ(pixel_at(over, 20 * 32, 288), sf::Color::Black) << "over after 0.85 s";
  EXPECT_FALSE(ClickMarkFx::state().active);
}

TEST_F(ClickMarkGl, MissingRingIsNamedAndTheRestIsNotRead) {
  write_textures({"glow", "streak", "cross"});
  // After the game's start, which opens its own log.
  qm::test::LogCapture log;
  // The slots are glow, ring, streak and cross in loading order. The missing ring stops the load,
  // so glow is present while slots 2 and 3 stay null.
  const ClickMarkTextures& set = ClickMarkFx::textures();
  EXPECT_FALSE(set.all_loaded);
  EXPECT_NE(set.textures[0], nullptr) << "glow comes first and loads";
  EXPECT_EQ(set.textures[2], nullptr);
  EXPECT_EQ(set.textures[3], nullptr);
  EXPECT_EQ(log.count("[ClickMarkFx] falta sprites/effects/click_ring.png: sin la marca del clic"), 1u);
  EXPECT_EQ(log.count("click_streak"), 0u);
  EXPECT_EQ(log.count("click_cross"), 0u);
  const sf::Color c = pixel_at(shot_after(12, 9, 100), 384, 288);
  EXPECT_EQ(c, sf::Color::Black) << "no mark without its textures";
  // Asking again must neither retry the load nor repeat the message.
  ClickMarkFx::textures();
  EXPECT_EQ(log.count("[ClickMarkFx] falta"), 1u) << "logged once";
}

}  // namespace
