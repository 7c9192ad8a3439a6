// The war banner drawn by the real renderer (Xvfb) from an icon atlas in a
// scratch game folder: at full charge each city's glow lies behind its
// charge track in the city's colour, under the pips.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/crusade/crusade_hud.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

constexpr unsigned kCell = 44;
const sf::Color kPip(0, 255, 0, 255);

class CrusadeBannerGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    render::get_screen_layout() = render::ScreenLayout{};
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    write_atlas();
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    ConfigManager::get().display.crusadeProgressBarStyle = 2;
  }
  void TearDown() override {
    render::destroy_renderer();
    qm::shared::set_time_ms_source({});
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The glow cell opaque white (so the tint shows as it is), the four pip
  // cells opaque green, every other cell empty.
  void write_atlas() {
    sf::Image atlas;
    atlas.create(5 * kCell, 5 * kCell, sf::Color::Transparent);
    const auto fill_cell = [&](unsigned column, unsigned row, sf::Color c) {
      for (unsigned y = row * kCell; y < (row + 1) * kCell; ++y) {
        for (unsigned x = column * kCell; x < (column + 1) * kCell; ++x) atlas.setPixel(x, y, c);
      }
    };
    fill_cell(4, 2, sf::Color::White);
    for (unsigned column = 1; column <= 4; ++column) fill_cell(column, 1, kPip);
    const std::filesystem::path folder = dir.path() / "sprites" / "interface";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(atlas.saveToFile((folder / "crusade_bar.png").string()));
  }

  sf::Image frame(int mana_vuzariv, int mana_zazuvi) {
    CrusadeHudState& s = crusade_hud_state();
    CrusadeHud::reset(s);
    CrusadeHud::update(s, 60, 8, 8, static_cast<std::uint16_t>(mana_vuzariv),
                       static_cast<std::uint16_t>(mana_zazuvi), 10, 0, 0, 0, 0);
    renderer->begin_frame();
    CrusadeHud::render(s, renderer);
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  // sin(now / 140) is 1 here: the glow's alpha is at its top, 0.55.
  std::int64_t now = 9016;
  render::SFMLRenderer* renderer = nullptr;
};

TEST_F(CrusadeBannerGl, FullChargeGlowsInTheCityColourBehindTheTrack) {
  ASSERT_NEAR(std::sin(static_cast<double>(now) / 140.0), 1.0, 1e-4);
  const sf::Image quiet = frame(9, 9);
  const sf::Image full = frame(10, 10);
  ASSERT_EQ(full.getSize(), sf::Vector2u(800, 600));
  const double alpha = std::lround(0.55 * 255.0) / 255.0;

  // The banner's left edge is at 220 and its body starts at 47; the pips sit
  // on row 71 with a side of about 13, the glow reaches 13 above and below.
  struct Case {
    const char* city;
    std::uint32_t main;
    unsigned glow_x;  // on the track, clear of the counters
    unsigned pip_x;   // a pip's centre
  } cases[] = {{"Vuzariv", 0xFFE25C46, 330, 329}, {"Zazuvi", 0xFF5496E2, 470, 471}};
  constexpr unsigned kBelowPips = 81;
  constexpr unsigned kPipRow = 71;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    const sf::Color under = quiet.getPixel(c.glow_x, kBelowPips);
    const sf::Color glow = full.getPixel(c.glow_x, kBelowPips);
    const int channels[3][2] = {{under.r, static_cast<int>((c.main >> 16) & 0xFF)},
                                {under.g, static_cast<int>((c.main >> 8) & 0xFF)},
                                {under.b, static_cast<int>(c.main & 0xFF)}};
    const int got[3] = {glow.r, glow.g, glow.b};
    for (int k = 0; k < 3; ++k) {
      const double expected = channels[k][0] + (channels[k][1] - channels[k][0]) * alpha;
      EXPECT_NEAR(got[k], expected, 4.0) << "channel " << k << " under " << channels[k][0];
    }
    EXPECT_NE(glow, under) << "below full charge there is no glow";
    // The pips are drawn over the glow.
    EXPECT_EQ(full.getPixel(c.pip_x, kPipRow), kPip);
  }
}

TEST_F(CrusadeBannerGl, ManaRowsInOneGoPaintWhatAFillPerRowPaints) {
  const ManaSpan spans[] = {{100.4f, 14.2f}, {116.6f, 14.2f}, {133.0f, 0.3f}, {140.0f, 9.0f}};
  for (int city = 0; city < 2; ++city) {
    SCOPED_TRACE(city);
    for (const int h : {1, 6, 40}) {  // 40: taller than the kept gradients
      renderer->begin_frame();
      fill_mana_rows(renderer, spans, std::size(spans), 10, h, city);
      fill_mana_rows_per_call(renderer, spans, std::size(spans), 60, h, city);
      renderer->back_buffer()->display();
      const sf::Image image = renderer->back_buffer()->getTexture().copyToImage();
      int painted = 0;
      for (unsigned row = 0; row < static_cast<unsigned>(h) + 1; ++row) {
        for (unsigned x = 95; x < 155; ++x) {
          ASSERT_EQ(image.getPixel(x, 10 + row), image.getPixel(x, 60 + row))
              << "x " << x << ", row " << row << " of " << h;
          painted += image.getPixel(x, 10 + row).a != 0;
        }
      }
      EXPECT_EQ(painted, (15 + 14 + 9) * h) << "spans of rounded ends, the narrow one empty";
    }
  }
}

}  // namespace
