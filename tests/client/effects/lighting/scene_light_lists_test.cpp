// Where the screens meet the lighting: the game screen's scene-lights step
// lights the frame and empties the lists; entering a character applies the
// light level.
#include <gtest/gtest.h>

#include <memory>

#include "client/base/static_reset.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/screen_select_character.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

TEST(SceneLightLists, TheSceneLightsStepLightsTheFrameAndEmptiesTheLists) {
  qm::shared::reset_process_statics();
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  auto* renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  {
    qm::test::SettingsHome home;
    qm::test::TestGame game;
    game.renderer = renderer;
    Screen_OnGame screen(&game);
    RenderPassCalls calls(screen);
    // A map that is never dark: nothing is drawn, the lists are emptied.
    game.map_key = "town1";
    push_light(100, 100, 40, 50, 255, 255, 255, 0.0f, 1.0f);
    calls.call(RenderCall::kSceneLights);
    EXPECT_TRUE(renderer->pixel_draws.empty());
    EXPECT_TRUE(world_lights().empty());
    // A dungeon: the darkness multiplied over the scene, then the halos.
    game.map_key = "deathzone";
    push_projected_light_with_halo(400.0f, 300.0f, 80.0f, 60, 255, 200, 100, 0.25f, 0.0f, 1.0f);
    calls.call(RenderCall::kSceneLights);
    ASSERT_EQ(renderer->pixel_draws.size(), 2u);
    EXPECT_EQ(renderer->pixel_draws[0].blend, 2);
    EXPECT_EQ(renderer->pixel_draws[1].blend, 1);
    EXPECT_TRUE(world_lights().empty());
    EXPECT_TRUE(halo_lights().empty());
    game.renderer = nullptr;
  }
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
}

// Entering a character takes the server's light level into the weather
// layer and the night level of the chosen character's map.
TEST(SceneLightLists, EnteringACharacterAppliesTheLightLevelToItsMap) {
  qm::shared::reset_process_statics();
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  auto info = std::make_unique<CCharInfo>();
  info->name = "Aria";
  info->gender = 1;
  info->map_name = "vuzariv";
  game.character_list[0] = std::move(info);
  set_light_level(2);
  WeatherFx::instance().set_time_of_day(1);
  {
    Screen_SelectCharacter screen(&game);
    screen.selected_slot = 0;
    screen.begin_enter_game();
    EXPECT_EQ(WeatherFx::instance().day_phase(), 2);
    EXPECT_FLOAT_EQ(night_level(), 1.0f);
    EXPECT_EQ(tracked_map_hash(), map_name_hash("vuzariv"));
  }
  WeatherFx::instance().set_time_of_day(1);
  qm::shared::reset_process_statics();
}

}  // namespace
