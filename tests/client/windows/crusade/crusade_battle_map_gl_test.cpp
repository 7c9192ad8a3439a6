// The battlefield map drawn by the real renderer (Xvfb): a structure of the
// first city shows in that city's colour at its tile's point.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/crusade/crusade_battle_map.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// These tests render into an off-screen SFML texture and read single pixels back, so they check
// what ends up on screen where a call log could not. The clock, the screen layout and the
// structure table are program-wide state, so both ends of each test put them back.
class BattleMapGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    render::get_screen_layout() = render::ScreenLayout{};
    qm::shared::set_time_ms_source([] { return std::int64_t{5000}; });
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = render::get_renderer();
    // The table outlives a test, so markers left from an earlier one would otherwise be drawn
    // here.
    for (auto& marker : crusade_structure_table()) marker = CrusadeStructure{};
  }
  void TearDown() override {
    for (auto& marker : crusade_structure_table()) marker = CrusadeStructure{};
    // The game's pointer is dropped before the renderer it points to is destroyed.
    game.renderer = nullptr;
    render::destroy_renderer();
    qm::shared::set_time_ms_source({});
    qm::shared::data::reset_packaged_layout_cache();
  }

  // Draws one frame with the map at (100, 100) and copies it out. An SFML render texture must have
  // display() called before its texture holds the finished drawing, so that step precedes the
  // copy.
  sf::Image frame() {
    renderer->begin_frame();
    draw_crusade_map(game, 100, 100, 250, 250, false);
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::TempDir dir;
  // Built from dir.path(), so dir has to be declared first.
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
};

TEST_F(BattleMapGl, AFirstCityTowerShowsInItsColourAtItsTile) {
  game.structure_map_name = kCrusadeBattleMap;
  // No map image and no minimap sprite: the map keeps its full 250 x 250, so
  // tile (125, 60) is at (225, 160).
  crusade_structure_table()[3] = CrusadeStructure{36, 125, 60, 1};
  const sf::Image shown = frame();
  ASSERT_EQ(shown.getSize(), sf::Vector2u(800, 600));
  EXPECT_EQ(shown.getPixel(225, 160), sf::Color(0xBE, 0x46, 0x46, 0xFF));
  // The map around it is left alone.
  EXPECT_NE(shown.getPixel(240, 160), sf::Color(0xBE, 0x46, 0x46, 0xFF));
}

// The structure map name is left unset here, so the same marker that the other test finds must not
// appear.
TEST_F(BattleMapGl, NothingButTheWaitingBoxBeforeTheListArrives) {
  crusade_structure_table()[3] = CrusadeStructure{36, 125, 60, 1};
  const sf::Image shown = frame();
  EXPECT_NE(shown.getPixel(225, 160), sf::Color(0xBE, 0x46, 0x46, 0xFF));
}

}  // namespace
