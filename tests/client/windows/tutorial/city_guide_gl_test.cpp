// The city guide drawn by the real renderer (Xvfb) over a map image read
// from the map folder: read back, the map fills the panel's square, the
// window body frames it, and the quest officer's gold frame is two pixels
// thick around its white mark.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/tutorial/city_guide_view.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/portal_map.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/temp_dir.h"

namespace {

namespace navi = qm::client::navi;
namespace render = qm::shared::render;
namespace mm = qm::client::minimap3d;

const sf::Color kMapColour(30, 90, 160);
const sf::Color kGold(200, 168, 55);
const sf::Color kWhite(246, 244, 236);
// The pulse (1300 ms) and the pointer's bob (850 ms) both start a period.
constexpr std::int64_t kNow = std::int64_t{22100} * 40;

// Compares red, green and blue one by one and ignores alpha. The 8-bit channels promote to int, so
// a difference can go negative before std::abs takes it.
bool near(sf::Color a, sf::Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class CityGuideGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    // The clock is frozen before the game starts, so the drawing and the start times set further
    // down are measured against the same moment.
    qm::shared::set_time_ms_source([] { return kNow; });
    sf::Image image;
    image.create(256, 256, kMapColour);
    write_map_picture("huntzone1", image);
    mm::minimap_image_cache().reset();

    start_game();
    // A fatal failure inside start_game() returns from that function alone; without this check the
    // next line could use a renderer that was never set up.
    if (HasFatalFailure()) return;
    renderer->begin_frame();
    game.map_key = "huntzone1";
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_data->map_size_x = 128;
    game.map_data->map_size_y = 128;
    // On a map of 128 x 128 tiles, tile 64,64 is the middle of the square, where the test looks
    // for the mark. The negative third value makes this marker the officer's.
    game.m_npc_markers = {{64, 64, -1}};

    navi::state() = navi::NaviState{};
    navi::CityMap city;
    city.id = "town";
    city.map = "huntzone1";
    navi::CityChapter officer;
    officer.id = "officer";
    officer.kind = "quest_officer";
    officer.text = "The quest officer gives you work.";
    city.chapters.push_back(officer);
    navi::NaviState& s = navi::state();
    s.city_maps.push_back(city);
    s.city_map_index = 0;
    s.city_chapter_index = 0;
    // The guide is 3000 ms old, past its 1525 ms opening, and the chapter 1000 ms old, past the
    // mark's fade-in, so the panel stands in place and the mark has its full colour.
    s.guide_start_ms = static_cast<std::uint32_t>(kNow - 3000);
    s.chapter_start_ms = static_cast<std::uint32_t>(kNow - 1000);
  }
  void TearDown() override {
    // The guide's state is shared by the whole process, so it is put back to its defaults here
    // rather than left for the next test.
    navi::state() = navi::NaviState{};
    stop_game();
    mm::minimap_image_cache().reset();
    qm::shared::set_time_ms_source({});
  }
  sf::Image frame() { return read_back(); }

};

TEST_F(CityGuideGl, TheOfficersGoldFrameIsTwoPixelsThickOverTheMap) {
  const auto& screen = qm::shared::render::get_screen_layout();
  ASSERT_TRUE(navi::draw_city_guide(game));
  const sf::Image img = frame();
  const int scale = static_cast<int>(img.getSize().x) / screen.logical_width;
  ASSERT_GE(scale, 1);
  // Reads the middle of the block of image pixels that one logical pixel covers, away from its
  // edges: at scale 2, logical x 10 reads column 21.
  auto at = [&](int x, int y) {
    return img.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  };

  // The square's side is 70 percent of the shorter screen side: 600 gives 420. Multiplying before
  // dividing keeps the integer result exact to the pixel.
  const int s = std::min(screen.logical_width, screen.logical_height) * 70 / 100;
  const navi::MapPanelRect p = navi::map_panel_rect(s);
  EXPECT_EQ(navi::state().city_window.x, p.panel_x);
  EXPECT_EQ(navi::state().city_window.w, p.panel_w);
  // The map fills the square; the window body around it is not the map.
  EXPECT_TRUE(near(at(p.map_x + s / 4, p.map_y + s / 4), kMapColour, 24));
  EXPECT_TRUE(near(at(p.map_x + 3 * s / 4, p.map_y + 3 * s / 4), kMapColour, 24));
  EXPECT_FALSE(near(at(p.panel_x + 3, p.map_y + s / 2), kMapColour, 24));

  // The officer at the map's centre: half-size 7 without pulse.
  const int ox = p.map_x + s / 2;
  const int oy = p.map_y + s / 2;
  EXPECT_TRUE(near(at(ox, oy), kWhite, 12));
  for (int o = -2; o <= 2; o += 2) {
    SCOPED_TRACE(o);
    EXPECT_TRUE(near(at(ox - 7, oy + o), kGold, 12));
    EXPECT_TRUE(near(at(ox - 6, oy + o), kGold, 12));
    EXPECT_TRUE(near(at(ox - 5, oy + o), kMapColour, 24));
    // Here a wide tolerance makes the check stricter: the pixel just outside the frame may not be
    // even roughly gold, so a third pixel of thickness fails.
    EXPECT_FALSE(near(at(ox - 8, oy + o), kGold, 40));
    EXPECT_TRUE(near(at(ox + 7, oy + o), kGold, 12));
    EXPECT_TRUE(near(at(ox + 6, oy + o), kGold, 12));
    EXPECT_TRUE(near(at(ox + 5, oy + o), kMapColour, 24));
    EXPECT_TRUE(near(at(ox + o, oy + 7), kGold, 12));
    EXPECT_TRUE(near(at(ox + o, oy + 6), kGold, 12));
    EXPECT_TRUE(near(at(ox + o, oy + 5), kMapColour, 24));
  }
}

}  // namespace
