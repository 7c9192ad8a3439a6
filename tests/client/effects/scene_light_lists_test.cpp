// The game screen's scene-lights step: the frame's halos are shown and both
// light lists emptied, so no light outlives its frame.
#include <gtest/gtest.h>

#include <memory>

#include "client/base/static_reset.h"
#include "client/effects/world_lights.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/world/render_pass_calls.h"
#include "client/world/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

// Pushes one light with a halo and one without, runs the scene-lights step through RenderPassCalls
// and reads the recording renderer. The first call must draw the overlay once and empty both
// lists; the second finds no halo, so the draw count stays at 1. The inner block ends the game and
// its screen before the renderer is destroyed.
TEST(SceneLightLists, TheSceneLightsStepDrawsTheHalosAndEmptiesTheLists) {
  qm::shared::reset_process_statics();
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  auto* renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  {
    qm::test::SettingsHome home;
    qm::test::TestGame game;
    Screen_OnGame screen(&game);
    RenderPassCalls calls(screen);
    // Placed in the middle of the screen, since a halo wholly off screen would draw nothing.
    push_projected_light_with_halo(400.0f, 300.0f, 80.0f, 60, 255, 200, 100, 0.25f, 0.0f, 1.0f);
    push_light(100, 100, 40, 50, 255, 255, 255, 0.0f, 1.0f);
    calls.call(RenderCall::kSceneLights);
    EXPECT_EQ(renderer->pixel_draws.size(), 1u);
    EXPECT_TRUE(world_lights().empty());
    EXPECT_TRUE(halo_lights().empty());
    calls.call(RenderCall::kSceneLights);
    EXPECT_EQ(renderer->pixel_draws.size(), 1u);
  }
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
}

}  // namespace
