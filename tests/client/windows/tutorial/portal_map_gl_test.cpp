// The portal map drawn by the real renderer (Xvfb) over a map image read
// from the map folder: read back, the chosen portal's gold frame is two
// pixels thick over the image, the other portal's frame one faint pixel.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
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

bool near(sf::Color a, sf::Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class PortalMapGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    // The portal's pulse and the pointer's bob both start a period.
    qm::shared::set_time_ms_source([] { return std::int64_t{22100} * 40; });
    sf::Image image;
    image.create(256, 256, kMapColour);
    write_map_picture("huntzone1", image);
    mm::minimap_image_cache().reset();

    start_game();
    if (HasFatalFailure()) return;
    renderer->begin_frame();
    game.map_key = "huntzone1";
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_data->map_size_x = 128;
    game.map_data->map_size_y = 128;

    navi::state() = navi::NaviState{};
    navi::NaviStep step;
    step.text = "The east portal.";
    step.big_map_portal = 1;
    navi::state().steps.push_back(step);
  }
  void TearDown() override {
    navi::state() = navi::NaviState{};
    stop_game();
    mm::minimap_image_cache().reset();
    qm::shared::set_time_ms_source({});
  }
  sf::Image frame() { return read_back(); }

};

TEST_F(PortalMapGl, TheChosenPortalsGoldFrameIsTwoPixelsThick) {
  const auto& screen = qm::shared::render::get_screen_layout();
  ASSERT_TRUE(navi::draw_portal_map(game, 1));
  const sf::Image img = frame();
  const int scale = static_cast<int>(img.getSize().x) / screen.logical_width;
  ASSERT_GE(scale, 1);

  const int s = std::min(screen.logical_width, screen.logical_height) * 70 / 100;
  const navi::MapPanelRect p = navi::map_panel_rect(s);
  auto point = [&](int tile) { return static_cast<int>(static_cast<float>(tile) / 128.0f * static_cast<float>(s)); };
  const int ex = p.map_x + point(111);
  const int ey = p.map_y + point(111);
  const sf::Color gold(200, 168, 55);
  auto at = [&](int x, int y) {
    return img.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  };

  // The map image fills the square.
  EXPECT_TRUE(near(at(p.map_x + s / 2, p.map_y + s / 4), kMapColour, 24));
  // Left, right, top and bottom sides: two gold pixels, the map inside, not gold outside.
  for (int o = -3; o <= 3; o += 3) {
    SCOPED_TRACE(o);
    EXPECT_TRUE(near(at(ex - 9, ey + o), gold, 12));
    EXPECT_TRUE(near(at(ex - 8, ey + o), gold, 12));
    EXPECT_TRUE(near(at(ex - 7, ey + o), kMapColour, 24));
    EXPECT_FALSE(near(at(ex - 10, ey + o), gold, 40));
    EXPECT_TRUE(near(at(ex + 9, ey + o), gold, 12));
    EXPECT_TRUE(near(at(ex + 8, ey + o), gold, 12));
    EXPECT_TRUE(near(at(ex + 7, ey + o), kMapColour, 24));
    EXPECT_TRUE(near(at(ex + o, ey - 9), gold, 12));
    EXPECT_TRUE(near(at(ex + o, ey - 8), gold, 12));
    EXPECT_TRUE(near(at(ex + o, ey - 7), kMapColour, 24));
    EXPECT_TRUE(near(at(ex + o, ey + 8), gold, 12));
  }

  // The other portal's frame is one faint pixel: neither gold nor the map.
  const int wx = p.map_x + point(37);
  const int wy = p.map_y + point(110);
  EXPECT_FALSE(near(at(wx - 6, wy), gold, 12));
  EXPECT_FALSE(near(at(wx - 6, wy), kMapColour, 12));
  EXPECT_TRUE(near(at(wx - 5, wy), kMapColour, 24));
  EXPECT_TRUE(near(at(wx - 7, wy), kMapColour, 24));
}

}  // namespace
