// The quest officer's badge on the turning minimap, drawn by the guide map
// through the game's own world screen and dialog manager (Xvfb), read back:
// on a 3D map inside the flat maps' table and on one outside it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/started_game_gl.h"

namespace {

namespace mm = qm::client::minimap3d;

const sf::Color kGold(255, 214, 0);

class MinimapMarkersGl : public qm::test::StartedGameGl, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // The faces image is looked for once a process; earlier cases had none.
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    start_game();
  }
  void TearDown() override {
    map3d::switch_state().on = false;
    GameModeManager::instance().reset();
    stop_game();
    mm::minimap_image_cache().reset();
    qm::shared::set_time_ms_source({});
  }
  // Faces in blue, the plain corner badge in gold.
  void write_faces() {
    sf::Image faces;
    faces.create(192, 192, sf::Color(40, 60, 200));
    for (unsigned y = 144; y < 192; ++y) {
      for (unsigned x = 0; x < 48; ++x) faces.setPixel(x, y, kGold);
    }
    std::filesystem::create_directories(folder.path() / "sprites" / "interface");
    ASSERT_TRUE(faces.saveToFile((folder.path() / "sprites" / "interface" / "quest_faces.png").string()));
  }
  std::int64_t now = 100000;
};

TEST_P(MinimapMarkersGl, TheOfficersGoldBadgeShowsInsideTheMinimap) {
  write_faces();
  sf::Image picture;
  picture.create(640, 640, sf::Color(60, 110, 60));
  write_map_picture("huntzone1", picture);
  qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  ASSERT_NE(game.player, nullptr);
  game.player->tile_x = 32;
  game.player->tile_y = 32;
  game.map_key = "huntzone1";
  game.map_index = static_cast<std::int8_t>(GetParam());
  if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(nullptr);
  game.map_data->map_size_x = 64;
  game.map_data->map_size_y = 64;
  game.npc_types[7].present = 1;
  game.npc_types[7].sprite_type = 112;
  game.npc_types[7].name = "Ilse";
  game.m_npc_markers = {{34, 32, -7}};
  map3d::switch_state().on = true;
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  if (!screen->dialogs()->is_enabled(9)) screen->dialogs()->enable_dialog(9, 0, 0, 0, nullptr);
  sf::Image image;
  for (int i = 0; i < 3; ++i) {
    renderer->begin_frame();
    GameModeManager::instance().render();
    image = read_back();
  }
  const mm::MinimapView& view = mm::minimap_view();
  ASSERT_TRUE(view.valid);
  const unsigned scale = image.getSize().x / 800;
  int gold = 0;
  for (int y = static_cast<int>(view.top); y < static_cast<int>(view.top) + 150; ++y) {
    for (int x = static_cast<int>(view.left); x < static_cast<int>(view.left + view.width); ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x) * scale, static_cast<unsigned>(y) * scale);
      gold += (c.r > 220 && c.g > 180 && c.g < 240 && c.b < 60) ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 3);
}

// Index 0 is in the flat maps' table; -1 is a 3D map outside it.
INSTANTIATE_TEST_SUITE_P(MapIndex, MinimapMarkersGl, ::testing::Values(0, -1));

}  // namespace
