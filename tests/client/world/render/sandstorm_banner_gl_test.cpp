// The sandstorm banner's sand under a real OpenGL context (Xvfb): the
// streaks land in the renderer's current target, on the ribbon's rows only.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/effects/weather/light_focus.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/render/sandstorm_banner.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

// Blue is stronger than red here, which lets the test tell warm sand from the background by
// comparing the two channels.
const sf::Color kBackground(20, 20, 60, 255);

class SandstormBannerGl : public ::testing::Test {
 protected:
  void SetUp() override {
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    // The clock source holds a pointer to this fixture, so TearDown must replace it before the
    // fixture goes away.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(target.create(800, 600));
    target.clear(kBackground);
  }
  void TearDown() override {
    reset_light_focus_state();
    render::destroy_renderer();
    qm::shared::set_time_ms_source({});
  }

  // Whether any pixel of rows top..bottom (inclusive) differs from the background.
  bool rows_touched(const sf::Image& image, unsigned top, unsigned bottom) const {
    // Reads 800 pixels a row to match the target made in SetUp, so bottom may be at most 599.
    for (unsigned y = top; y <= bottom; ++y) {
      for (unsigned x = 0; x < 800; ++x) {
        if (image.getPixel(x, y) != kBackground) return true;
      }
    }
    return false;
  }

  std::int64_t now = 0;
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  sf::RenderTexture target;
};

TEST_F(SandstormBannerGl, SandLandsOnTheRibbonRows) {
  set_light_transition(true, 40000);
  // One second into the eight-second run, when the banner is fully shown.
  now = 41000;
  // The banner draws to whatever target is on top of the renderer's stack, so the texture is
  // pushed before the draw and popped after it.
  renderer->push_render_target(&target);
  draw_sandstorm_banner(renderer);
  renderer->pop_render_target();
  // SFML needs display() before the texture is read; without it the copied image may not hold what
  // was drawn.
  target.display();
  const sf::Image image = target.getTexture().copyToImage();

  // Between the two gold edges (rows 56 and 81) the streaks blow across.
  int warm = 0;
  for (unsigned y = 58; y <= 80; ++y) {
    for (unsigned x = 0; x < 800; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if (c != kBackground && c.r > c.b) ++warm;
    }
  }
  EXPECT_GT(warm, 40);
  // Rows 55 to 57 and 81 to 84 are left unchecked, which gives the gold edges and their blending
  // some room.
  EXPECT_FALSE(rows_touched(image, 0, 54));
  EXPECT_FALSE(rows_touched(image, 85, 599));
}

}  // namespace
