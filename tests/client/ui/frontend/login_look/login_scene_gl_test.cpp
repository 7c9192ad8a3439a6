// The login burn and the backdrop's smoke under a real OpenGL context (Xvfb):
// the programs compile, the screen burns from the middle outwards over the
// dark backdrop, and the snapshot follows the render scale.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/frontend/login_look/login_scene.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

class LoginSceneGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    ASSERT_TRUE(qm::shared::render::create_renderer(0));
    renderer = qm::shared::render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    GameModeManager::instance().set_mode(1);  // still connecting: no reveal
    reset_login_scene();
  }
  void TearDown() override {
    reset_login_scene();
    GameModeManager::instance().set_mode(2);
    qm::shared::render::destroy_renderer();
    qm::shared::set_time_ms_source({});
  }
  // A frame of plain red "login screen", then the burn's step over it.
  sf::Image frame_with_burn() {
    renderer->begin_frame();
    const RgbaColor red{200, 30, 30, 255};
    renderer->fill_rect(0, 0, 800, 600, &red);
    game.draw_login_scene();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  std::int64_t now = 100000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  SFMLRenderer* renderer = nullptr;
};

TEST_F(LoginSceneGl, ProgramsCompileUnderMesa) {
  EXPECT_NE(login_scene_shaders(), nullptr);
  EXPECT_TRUE(login_smoke_shader_ready());
}

TEST_F(LoginSceneGl, MidBurnTheCentreShowsTheBackdropAndAnEdgeThePaper) {
  ASSERT_TRUE(start_login_scene_transition(0));
  frame_with_burn();  // the snapshot
  ASSERT_TRUE(login_scene_active());
  now += 725;  // half way: the front stands at about 0.55
  const sf::Image img = frame_with_burn();
  const sf::Color centre = img.getPixel(400, 300);
  EXPECT_LT(centre.r, 40) << "burnt through to the dark backdrop";
  EXPECT_LT(centre.g, 40);
  const sf::Color edge = img.getPixel(4, 300);
  EXPECT_GT(edge.r, 150) << "the sides still show the screen";
  EXPECT_LT(edge.g, 80);
  now += 725;  // the whole screen has burnt
  const sf::Image later = frame_with_burn();
  EXPECT_LT(later.getPixel(4, 300).r, 60);
  EXPECT_EQ(login_scene_state().phase, LoginScenePhase::burning) << "still waiting for the server";
}

TEST_F(LoginSceneGl, RenderScaleTwoCapturesTwiceTheLogicalSize) {
  renderer->set_render_scale(2);
  ASSERT_TRUE(start_login_scene_transition(0));
  frame_with_burn();
  const LoginSceneState& s = login_scene_state();
  ASSERT_NE(s.paper, nullptr);
  EXPECT_EQ(s.paper->getSize(), sf::Vector2u(1600, 1200));
  renderer->set_render_scale(1);
}

TEST_F(LoginSceneGl, ASecondStartBeginsAfresh) {
  ASSERT_TRUE(start_login_scene_transition(0));
  frame_with_burn();
  now += 500;
  frame_with_burn();
  ASSERT_TRUE(start_login_scene_transition(1));
  const LoginSceneState& s = login_scene_state();
  EXPECT_TRUE(s.capture_pending);
  EXPECT_EQ(s.paper, nullptr);
  EXPECT_EQ(s.kind, LoginSceneKind::enter_world);
  EXPECT_EQ(s.phase_start, static_cast<std::uint32_t>(now));
}

}  // namespace
