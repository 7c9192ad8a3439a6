// The 3D camera takes its view size from the renderer's current target
// (Xvfb): a pushed target's view, and a renderer whose back buffer was never
// made.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <cmath>
#include <memory>

#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

// update_camera also writes the shared 2D view projection, so the fixture copies that state before
// it makes the renderer and puts it back last. The game holds a plain pointer to the renderer,
// which is cleared before the renderer is destroyed.
class CameraGl : public ::testing::Test {
 protected:
  CameraGl() : saved_view_(render::view_projection_state()) {
    renderer = std::make_unique<render::SFMLRenderer>();
    game.renderer = renderer.get();
  }
  ~CameraGl() override {
    game.renderer = nullptr;
    renderer.reset();
    render::view_projection_state() = saved_view_;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<render::SFMLRenderer> renderer;

 private:
  render::ViewProjectionState saved_view_;
};

TEST_F(CameraGl, TheViewIsTheSizeOfTheCurrentTarget) {
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(640, 480));
  renderer->push_render_target(&target);
  map3d::update_camera(game, 0.016f);
  // Popped before the checks, so the renderer no longer refers to the target when this local goes
  // out of scope.
  renderer->pop_render_target();
  const map3d::camera_t& c = map3d::camera();
  EXPECT_EQ(c.view_width, 640.0f);
  EXPECT_EQ(c.view_height, 480.0f);
  EXPECT_EQ(c.half_width, 320.0f);
  // The horizon lies at 0.4 of the view height: 0.4 * 480 = 192. The focal length below is half
  // the height over the tangent of 10 degrees, 240 / 0.1763, about 1361.
  EXPECT_EQ(c.horizon, 192.0f);
  EXPECT_NEAR(c.focal, 240.0f / std::tan(0.17453292f), 0.01f);
  // The focus stays where the 2D view puts the player on its logical screen.
  EXPECT_EQ(c.focus_x, 400.0f);
  EXPECT_EQ(c.focus_y, 304.0f);
  EXPECT_EQ(render::view_projection_state().screen_centre_x, 320.0f);
}

TEST_F(CameraGl, ABackBufferNeverMadeGivesTheLogicalScreen) {
  // The fallback applies only while no back buffer exists, so this precondition is checked first;
  // no target is pushed either.
  ASSERT_FALSE(renderer->has_back_buffer());
  map3d::update_camera(game, 0.016f);
  EXPECT_EQ(map3d::camera().view_width, 800.0f);
  EXPECT_EQ(map3d::camera().view_height, 600.0f);
}

// The target has 800 by 600 pixels but its view spans 1024 by 768 units. The camera follows the
// view, so half the width is 512 and not 400.
TEST_F(CameraGl, ATargetWithAWiderViewGivesThatView) {
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(800, 600));
  target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 1024.0f, 768.0f)));
  renderer->push_render_target(&target);
  map3d::update_camera(game, 0.016f);
  renderer->pop_render_target();
  EXPECT_EQ(map3d::camera().view_width, 1024.0f);
  EXPECT_EQ(map3d::camera().half_width, 512.0f);
  EXPECT_EQ(map3d::camera().horizon, 0.4f * 768.0f);
}

}  // namespace
