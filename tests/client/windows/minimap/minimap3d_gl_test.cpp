// The rotating minimap of a 3D map drawn by the guide map through the game's
// own start-up, world screen and dialog manager (Xvfb), read back.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/game_mode_manager.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map.h"
#include "client/ui/hud/minimap_projection.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;
namespace mm = qm::client::minimap3d;

const sf::Color kMapColour(200, 60, 200);

bool is_map_colour(sf::Color c) { return c.r > 150 && c.g < 110 && c.b > 150; }

class Minimap3dGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    start_game();
  }
  void TearDown() override {
    map3d::switch_state().on = false;
    GameModeManager::instance().reset();
    stop_game();
    mm::minimap_image_cache().reset();
    mm::set_minimap_one_pass(true);
    map3d::view_state().yaw = 0.0f;
    qm::shared::set_time_ms_source({});
  }

  void enter_3d_map(const sf::Image* picture = nullptr) {
    sf::Image image;
    image.create(640, 640, kMapColour);
    if (picture != nullptr) image = *picture;
    write_map_picture("huntzone1", image);
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    game.player->tile_x = 32;
    game.player->tile_y = 32;
    game.map_key = "huntzone1";
    game.map_index = 0;
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_data->map_size_x = 64;
    game.map_data->map_size_y = 64;
    // The 3D map code switches the view on once its scene is read.
    map3d::switch_state().on = true;
  }

  sf::Image frame() {
    renderer->begin_frame();
    GameModeManager::instance().render();
    return read_back();
  }

  std::int64_t now = 100000;
};

TEST_F(Minimap3dGl, StretchedSixteenByNineTheSquareIsThreeQuartersWideBesideItsColumn) {
  enter_3d_map();
  renderer->set_stretch(true);
  render::get_screen_layout().window_width = 1920;
  render::get_screen_layout().window_height = 1080;
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  DialogManager* dialogs = screen->dialogs();
  ASSERT_NE(dialogs, nullptr);
  if (!dialogs->is_enabled(9)) dialogs->enable_dialog(9, 0, 0, 0, nullptr);
  auto* map = dynamic_cast<DialogBox_GuideMap*>(dialogs->get_dialog(9));
  ASSERT_NE(map, nullptr);

  frame();  // the first frame sizes the window
  EXPECT_EQ(map->w, 16 + 113);
  EXPECT_EQ(map->h, 150);
  const sf::Image image = frame();
  const mm::MinimapView& view = mm::minimap_view();
  ASSERT_TRUE(view.valid);
  EXPECT_FLOAT_EQ(view.aspect, 0.75f);
  EXPECT_FLOAT_EQ(view.width, 112.5f);
  EXPECT_FLOAT_EQ(view.left, static_cast<float>(map->x + 16));
  EXPECT_FLOAT_EQ(view.top, static_cast<float>(map->y));
  EXPECT_TRUE(minimap_projection().shown && minimap_projection().turned);

  const int scale = static_cast<int>(image.getSize().x) / 800;
  ASSERT_GE(scale, 1);
  auto pixel = [&](int x, int y) {
    return image.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  };
  const int left = map->x + 16;
  const int top = map->y;
  // The square is the map's colour inside, with a soft edge of a few pixels.
  for (const int dy : {5, 75, 144}) {
    EXPECT_TRUE(is_map_colour(pixel(left + 4, top + dy))) << dy;
    EXPECT_TRUE(is_map_colour(pixel(left + 108, top + dy))) << dy;
    EXPECT_FALSE(is_map_colour(pixel(left + 114, top + dy))) << dy;
    EXPECT_FALSE(is_map_colour(pixel(left - 2, top + dy))) << dy;
  }
  EXPECT_FALSE(is_map_colour(pixel(left + 56, top + 152)));
  // The side column's buttons answer 7 pixels right of the window's edge.
  EXPECT_EQ(mm::minimap_button_at(static_cast<float>(map->x) + 7.0f, static_cast<float>(top) + 29.8f), 0);
  EXPECT_EQ(mm::minimap_button_at(static_cast<float>(map->x) + 7.0f, static_cast<float>(top) + 80.8f), 3);
}

TEST_F(Minimap3dGl, AMarkerDrawnInTheBracketIsCutToTheSquare) {
  enter_3d_map();
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  if (!screen->dialogs()->is_enabled(9)) screen->dialogs()->enable_dialog(9, 0, 0, 0, nullptr);
  frame();
  frame();
  const mm::MinimapView& view = mm::minimap_view();
  ASSERT_TRUE(view.valid);
  ASSERT_FLOAT_EQ(view.aspect, 1.0f);
  mm::begin_minimap_markers(game);
  ASSERT_TRUE(mm::minimap_markers_active());
  const render::RgbaColor white{240, 240, 240, 255};
  const int left = static_cast<int>(view.left);
  const int top = static_cast<int>(view.top);
  // A marker whose box reaches 40 pixels past the square's corner.
  renderer->fill_rect(left + 130, top + 130, 60, 60, &white);
  mm::end_minimap_markers(game);
  EXPECT_FALSE(mm::minimap_markers_active());
  const sf::Image image = read_back();
  const int scale = static_cast<int>(image.getSize().x) / 800;
  auto white_at = [&](int x, int y) {
    const sf::Color c =
        image.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
    return c.r >= 230 && c.g >= 230 && c.b >= 230;
  };
  EXPECT_TRUE(white_at(left + 140, top + 140));
  EXPECT_TRUE(white_at(left + 149, top + 149));
  EXPECT_FALSE(white_at(left + 152, top + 140));
  EXPECT_FALSE(white_at(left + 140, top + 155));
  EXPECT_FALSE(white_at(left + 180, top + 180));
}

// The turning minimap marks the player with its own dot: the flat maps'
// mark (frame 37 of interface sprite 72) would stand unturned beside it
// whichever way the view looks.
TEST_F(Minimap3dGl, TheFlatMapsPlayerMarkIsNotDrawnOnTheTurningMinimap) {
  enter_3d_map();
  auto* interface_sheet = new qm::test::RecordingSprite(64);
  game.sprites.set(72, interface_sheet);
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  if (!screen->dialogs()->is_enabled(9)) screen->dialogs()->enable_dialog(9, 0, 0, 0, nullptr);
  for (const float yaw : {0.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    map3d::view_state().yaw = yaw;
    frame();
    frame();
    ASSERT_TRUE(mm::minimap_view().valid);
    EXPECT_FLOAT_EQ(mm::minimap_view().sin_yaw, std::sin(yaw * 0.017453292f));
    for (const auto& draw : interface_sheet->draws()) EXPECT_NE(draw.frame, 37) << "at " << draw.x << "," << draw.y;
  }
}

// The square worked out per pixel as it is drawn shows what turning the
// image in an off-screen square and shrinking that onto the frame shows: the
// same place, turn, bare corners and soft edge, for a still and a turned view.
TEST_F(Minimap3dGl, TheSquareDrawnInOnePassMatchesTheOffScreenSquare) {
  // Blocks of four tiles in two colours over a gradient, so a misplaced or
  // missturned image shows as whole blocks in the wrong colour.
  sf::Image picture;
  picture.create(640, 640);
  for (unsigned y = 0; y < 640; ++y) {
    for (unsigned x = 0; x < 640; ++x) {
      const bool light = (x / 40 + y / 40) % 2 == 0;
      picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(light ? 230 : 30), static_cast<sf::Uint8>(x * 255 / 639),
                                       static_cast<sf::Uint8>(y * 255 / 639)));
    }
  }
  enter_3d_map(&picture);
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  if (!screen->dialogs()->is_enabled(9)) screen->dialogs()->enable_dialog(9, 0, 0, 0, nullptr);
  frame();
  struct Case {
    float yaw;
    int player_x;  // 60 stands near the map's east edge
  };
  for (const Case c : {Case{0.0f, 32}, Case{30.0f, 32}, Case{135.0f, 60}}) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " player " << c.player_x);
    map3d::view_state().yaw = c.yaw;
    game.player->tile_x = c.player_x;
    mm::set_minimap_one_pass(false);
    const sf::Image off_screen = frame();
    mm::set_minimap_one_pass(true);
    const sf::Image one_pass = frame();
    const mm::MinimapView& view = mm::minimap_view();
    ASSERT_TRUE(view.valid);
    const unsigned scale = off_screen.getSize().x / 800;
    ASSERT_GE(scale, 1u);
    const unsigned x0 = static_cast<unsigned>(view.left) * scale, y0 = static_cast<unsigned>(view.top) * scale;
    const unsigned side = 150 * scale;
    ASSERT_LE(x0 + side, off_screen.getSize().x);
    ASSERT_LE(y0 + side, off_screen.getSize().y);
    long total = 0;
    long far = 0;
    for (unsigned y = y0 + 1; y + 1 < y0 + side; ++y) {
      for (unsigned x = x0 + 1; x + 1 < x0 + side; ++x) {
        // A turned edge may fall a device pixel over: the nearest match
        // among the neighbours counts.
        const sf::Color a = one_pass.getPixel(x, y);
        int d = 255;
        for (unsigned ny = y - 1; ny <= y + 1; ++ny) {
          for (unsigned nx = x - 1; nx <= x + 1; ++nx) {
            const sf::Color b = off_screen.getPixel(nx, ny);
            d = std::min(d, std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
          }
        }
        total += d;
        if (d > 24) ++far;
      }
    }
    const double pixels = static_cast<double>(side) * side;
    EXPECT_LT(static_cast<double>(total) / pixels, 3.0);
    EXPECT_LT(static_cast<double>(far) / pixels, 0.01);
  }
}

}  // namespace
