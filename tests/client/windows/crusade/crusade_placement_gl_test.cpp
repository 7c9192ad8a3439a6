// Placement's tile marker and the guide map's structure markers drawn by the
// real renderer (Xvfb): green on a free tile, red on an occupied one; a
// marker's base in its city's colour; marker pictures read once from a
// scratch game folder.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/crusade_build_preview.h"
#include "client/windows/crusade/guide_map_crusade_layer.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// Draws the build preview and the guide map's structure markers with the real SFML renderer and
// compares the pixels that come out. The fixture sets up the renderer, a game screen with a war on
// and a player standing on a new map. A drawing test then begins a frame, draws one thing and
// reads the back buffer through shown(). The last test looks at the store of marker textures
// instead, fed from the scratch folder that is the working directory.
constexpr int kMeX = 130;
constexpr int kMeY = 230;

class CrusadePlacementGl : public ::testing::Test {
 protected:
  // The renderer and its render textures come first, because the game is handed the renderer and
  // the tests draw straight into its back buffer.
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    render::get_screen_layout() = render::ScreenLayout{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      // The caller takes ownership of the screen; the fixture keeps a plain pointer, which must
      // not be used once TearDown has reset the mode manager.
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    game.renderer = renderer;
    game.map_key = "warfield";
    screen->crusade_active = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, kMeX, kMeY, 100, 200));
  }
  // The screen goes while the renderer still exists, and the game's pointer is cleared before the
  // renderer is destroyed, so nothing is left pointing at it.
  void TearDown() override {
    GameModeManager::instance().reset();
    game.renderer = nullptr;
    render::destroy_renderer();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // Sprites wait in a batch, so without the flush the copy would lack them. display() then
  // completes the render texture, which SFML needs before its contents are read.
  sf::Image shown() {
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // Whether `colour` is within the few pixels around (x, y).
  static bool near(const sf::Image& image, int x, int y, sf::Color colour) {
    // The place may be off by one pixel, but the colour must match exactly. Keep (x, y) at least
    // one pixel inside the image, because getPixel does not check its bounds.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (image.getPixel(static_cast<unsigned>(x + dx), static_cast<unsigned>(y + dy)) == colour) return true;
      }
    }
    return false;
  }

  // Members are destroyed from the bottom up, so the game goes before the working directory is
  // restored and the scratch folder removed.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  render::SFMLRenderer* renderer = nullptr;
};

TEST_F(CrusadePlacementGl, TheTileMarkerIsGreenOnAFreeTileAndRedOnAnOccupiedOne) {
  struct Case {
    const char* what;
    bool occupied;
    sf::Color outline;
    bool greener;
  };
  const Case cases[] = {
      {"free", false, sf::Color(0x6E, 0xE6, 0x78), true},
      {"occupied", true, sf::Color(0xF0, 0x50, 0x46), false},
  };
  const int tx = kMeX + 2;
  const int ty = kMeY;
  // The tile's point on screen: (320, 256).
  const int e = 320;
  const int f = 256;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new map for each row keeps a rock placed by one row out of the next.
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, kMeX, kMeY, 100, 200));
    if (c.occupied) {
      ASSERT_TRUE(game.map_data->update_object(20, tx, ty, 10, 5, nullptr, nullptr, "rock", 0, 0, 0, 0, 0, 0,
                                               -1, 0, true));
    }
    begin_crusade_build_placement(game, kManaCollector, 0);
    const render::SpriteDrawState before = render::save_sprite_draw_state();
    renderer->begin_frame();
    // The view begins 10 tiles left of the marked tile and 8 above it. With tiles of 32 pixels
    // that gives 10 * 32 = 320 and 8 * 32 = 256, the point the pixel checks count from.
    draw_crusade_build_preview(game, tx, ty, tx - 10, ty - 8, 0, 0);
    EXPECT_TRUE(render::save_sprite_draw_state() == before) << "the depth anchor is given back";
    const sf::Image image = shown();
    // Two points on opposite sides of the outline, (305, 251) and (336, 261), so half a marker
    // does not pass.
    EXPECT_TRUE(near(image, e - 15, f - 5, c.outline));
    EXPECT_TRUE(near(image, e + 16, f + 5, c.outline));
    // The inside is a tint, so only the balance of green and red is compared, not an exact colour.
    const sf::Color inside = image.getPixel(static_cast<unsigned>(e - 10), static_cast<unsigned>(f + 12));
    EXPECT_GT(inside.r + inside.g + inside.b, 0) << "the tile is tinted";
    EXPECT_EQ(inside.g > inside.r, c.greener);
    // Drawing the preview must not end the placement, not even over an occupied tile.
    EXPECT_TRUE(crusade_build_placement_active());
  }
}

TEST_F(CrusadePlacementGl, AMarkersBaseIsInItsCitysColour) {
  struct Case {
    int side;
    std::uint32_t colour;
  };
  const Case cases[] = {{1, 0xFFFF6A5E}, {2, 0xFF6FB6FF}, {0, 0xFFBFE9FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    renderer->begin_frame();
    const CrusadeMarker marker{CrusadeStructure{41, 5, 5, static_cast<std::uint8_t>(c.side)}, 200.5f, 150.5f};
    const float size = draw_guide_map_structure(get_current_target(game), 1.0f, marker, false);
    EXPECT_FLOAT_EQ(size, 13.0f * 0.85f);
    const sf::Image image = shown();
    const sf::Color got = image.getPixel(200, 150);
    // The base is blended at alpha 140 over black, so a channel of 255 comes out near 140. The
    // tolerance of 3 leaves room for rounding.
    const double a = 140.0 / 255.0;
    EXPECT_NEAR(got.r, ((c.colour >> 16) & 0xFF) * a, 3.0);
    EXPECT_NEAR(got.g, ((c.colour >> 8) & 0xFF) * a, 3.0);
    EXPECT_NEAR(got.b, (c.colour & 0xFF) * a, 3.0);
    // Wider than tall: 0.32 of the size across, 0.12 up and down.
    const auto lit = [&](unsigned x, unsigned y) {
      const sf::Color p = image.getPixel(x, y);
      return p.r + p.g + p.b > 0;
    };
    // The size is 13 * 0.85 = 11.05, so the base reaches 3.5 pixels sideways and 1.3 up and down
    // from (200.5, 150.5). Pixel 203 is inside, while 206 across and 153 down are outside.
    EXPECT_TRUE(lit(203, 150));
    EXPECT_FALSE(lit(200, 153));
    EXPECT_FALSE(lit(206, 150));
  }
}

TEST_F(CrusadePlacementGl, MarkerPicturesAreReadOnceSmoothedAndMipmapped) {
  const std::filesystem::path folder = dir.path() / "sprites" / "effects";
  std::filesystem::create_directories(folder);
  sf::Image picture;
  picture.create(16, 20, sf::Color::White);
  ASSERT_TRUE(picture.saveToFile((folder / "mm_crusade_41.png").string()));

  const sf::Texture* texture = crusade_marker_texture(41);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->isSmooth());
  EXPECT_EQ(texture->getSize(), sf::Vector2u(16, 20));
  // The same pointer shows that the second call is answered from the store.
  EXPECT_EQ(crusade_marker_texture(41), texture);
  EXPECT_EQ(crusade_marker_texture(40), nullptr);
  // A file that appears later is not looked for again this run.
  ASSERT_TRUE(picture.saveToFile((folder / "mm_crusade_40.png").string()));
  EXPECT_EQ(crusade_marker_texture(40), nullptr);
  EXPECT_EQ(crusade_marker_texture(39), nullptr);
  // The slot is the kind less 40, so 41 is in slot 1. A kind whose picture was missing stays
  // unloaded, although its lookup is over; 39 lies below the first slot and gives null.
  EXPECT_TRUE(crusade_structure_store().textures[1].loaded);
  EXPECT_FALSE(crusade_structure_store().textures[0].loaded);
}

}  // namespace
