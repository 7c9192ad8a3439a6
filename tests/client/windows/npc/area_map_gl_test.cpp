// The area map's marker drawn by the program's own renderer (Xvfb): the
// marker frame of the interface sheet lands on the pixel the player's tile
// scales to.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/npc/dialog_box_map.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The three colour channels differ, so a picture with red and blue exchanged would not match.
const sf::Color kMarker(230, 40, 30, 255);
constexpr int kMarkerSize = 6;

class AreaMapGl : public qm::test::GameScreenGl {
 protected:
  // The game is started first because the renderer and the game state used below come from it. The
  // marker image goes through a PNG file to get the encoded bytes the archive stores.
  void SetUp() override {
    start_game();
    // A sheet of 44 frames: frame 43 the marker, every other one a 1-pixel dot
    // far from it.
    sf::Image image;
    image.create(kMarkerSize, kMarkerSize, kMarker);
    const auto png = dir.path() / "marker.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // All 44 frames are cut from the one image; frame 43 takes the full 6 x 6 pixels.
    s.rects.assign(44, {0, 0, 1, 1, 0, 0});
    s.rects[43] = {0, 0, kMarkerSize, kMarkerSize, 0, 0};
    const auto archive = dir.path() / "dialogs.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    game.sprites.set(DialogBox_Map::kMarkerSprite,
                     new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    // Tile 100, 50 on a map of 200 x 200 is half way across and a quarter of the way down.
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
    game.player->x = 100;
    game.player->y = 50;
  }
  // Runs before dir is destroyed, so the archive file is still there while the game shuts down.
  void TearDown() override { stop_game(); }

  qm::test::TempDir dir;
};

TEST_F(AreaMapGl, MarkerLandsOnTheComputedPixel) {
  auto& dialogs = *get_dialog_manager();
  dialogs.enable_dialog(DialogBox_Map::kId, 0, 1, 0, nullptr);
  auto& map = *dynamic_cast<DialogBox_Map*>(dialogs.get_dialog(DialogBox_Map::kId));
  // Set after opening, so the expected pixel does not depend on where the window opens.
  map.x = 300;
  map.y = 100;
  const sf::Image image = shot_of(map, 10, 10);
  // Window corner, picture offset and scaled tile add up to 449, 185.
  const int mx = 300 + 19 + 130;
  const int my = 100 + 20 + 65;
  EXPECT_EQ(pixel_at(image, mx, my), kMarker);
  EXPECT_EQ(pixel_at(image, mx + 2, my + 2), kMarker);
  // The neighbours to the left and above must differ, which makes this pixel the marker's corner
  // and not just a part of it.
  EXPECT_NE(pixel_at(image, mx - 1, my), kMarker);
  EXPECT_NE(pixel_at(image, mx, my - 1), kMarker);
}

}  // namespace
