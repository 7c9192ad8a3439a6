// The frame's lighting pass: which of the sun, the night composite, the
// darkness buffer, the halos and the fire torch's warm ring run for each
// map and time of day, and that the light lists are emptied on every path.
#include "client/effects/lighting/scene_lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "tests/client/game_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace {

// Replaces the renderer and both shader passes with recorders, so a test can read which passes
// ran, with what amount, and which pixel buffers were drawn. Time moves only when a test changes
// `now`.
class SceneLightingTest : public ::testing::Test {
 protected:
  SceneLightingTest() {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    auto record = std::make_shared<qm::test::CallRecord>();
    qm::shared::render::install_renderer_maker(
        [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
    qm::shared::render::create_renderer(0);
    // The cast is valid because the maker installed above builds nothing but RecordingRenderer.
    // The pointer is borrowed; destroy_renderer() ends its life.
    renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
    game.renderer = renderer;
    ScenePasses passes;
    passes.sun = [this](CGame*, float amount) { sun_amounts.push_back(amount); };
    passes.composite = [this](CGame*, float amount) {
      composite_amounts.push_back(amount);
      // Reports success or failure as the test chooses. On false, the lighting pass has to manage
      // without the composite, as on a machine without shaders.
      return composite_works;
    };
    set_scene_passes(std::move(passes));
  }
  ~SceneLightingTest() override {
    // The game lets go of the renderer before it is destroyed. The time source captures `this`, so
    // it too has to be removed before the fixture is gone.
    game.renderer = nullptr;
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  // The server's torch notice, lit or put out, at the clock's time.
  void torch_notice(bool lit) {
    qm::test::MessageBuilder m(0x0FA314D0, kTorchNoticeCode);
    m.u32(6, 600).i16(10, 3).u8(12, lit ? 1 : 0).length(kTorchNoticeSize);
    fire_torch_on_notice(game, m.data(), m.size());
  }
  // Lit `ago` ms before now.
  void torch_lit_since(std::int64_t ago) {
    // Moves the clock back for the notice and then forward again: with now at 100000 and ago 500,
    // the torch is lit at 99500 and the test goes on at 100000.
    now -= ago;
    torch_notice(true);
    now += ago;
  }

  // Blend 2 marks the darkness multiplied over the scene, blend 1 the light added on top: halos
  // and the torch's warm ring.
  int draws_with_blend(int blend) const {
    int n = 0;
    for (const auto& d : renderer->pixel_draws) n += d.blend == blend ? 1 : 0;
    return n;
  }

  std::int64_t now = 100000;
  bool composite_works = false;
  std::vector<float> sun_amounts;
  std::vector<float> composite_amounts;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer* renderer = nullptr;
};

TEST_F(SceneLightingTest, EachMapAndTimeOfDayRunsItsPasses) {
  enum Light { kNone, kFullyLit, kBeingLit };
  struct Case {
    const char* name;
    const char* map;
    int phase;           // 1 day, 2 night
    // With phase 1 this gives a map on its way back from night to day, the state in which sun and
    // composite both run.
    bool night_before;   // the night level was 1 on this map 2 s ago
    bool gfx_weather;
    bool composite_works;
    Light carried;
    bool cave_off;
    // What ran:
    bool sun;
    bool composite;
    int darkness;  // multiplied buffers
    int additive;  // halos and flare
  };
  // Additive light is drawn only where a darkness buffer or a working composite ran, so a bright
  // map shows 0 although a halo is pushed. A failed composite is replaced by the darkness buffer
  // at full night, but not during the fade. The light being lit adds 2: the halo and the torch's
  // ring.
  const Case cases[] = {
      {"outdoor day", "vuzariv", 1, false, true, true, kNone, false, true, false, 0, 0},
      {"outdoor day, weather off", "vuzariv", 1, false, false, true, kNone, false, false, false, 0, 0},
      {"outdoor night", "vuzariv", 2, false, true, true, kNone, false, false, true, 0, 1},
      {"outdoor night, no shaders", "vuzariv", 2, false, true, false, kNone, false, false, true, 1, 1},
      {"evening fade, no shaders", "Vuzariv", 1, true, true, false, kNone, false, true, true, 0, 0},
      {"evening fade", "vuzariv", 1, true, true, true, kNone, false, true, true, 0, 1},
      {"dungeon", "deathzone", 1, false, true, true, kNone, false, false, false, 1, 1},
      {"dungeon, light fully lit", "deathzone", 2, false, true, true, kFullyLit, false, false, false, 0, 0},
      {"dungeon, light being lit", "deathzone1", 1, false, true, true, kBeingLit, false, false, false, 1, 2},
      {"dungeon, cave darkness off", "viderid", 1, false, true, true, kNone, true, false, false, 0, 0},
      {"never dark", "town1", 2, false, true, true, kNone, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::shared::reset_process_statics();
    // Installed again after the reset, so that drawing goes to the recorders and not to real
    // shaders. The order is by position: sun first, then composite.
    set_scene_passes({[this](CGame*, float a) { sun_amounts.push_back(a); },
                      [this](CGame*, float a) {
                        composite_amounts.push_back(a);
                        return composite_works;
                      }});
    sun_amounts.clear();
    composite_amounts.clear();
    renderer->pixel_draws.clear();
    composite_works = c.composite_works;
    ConfigManager::get().display.gfxWeather = c.gfx_weather;
    set_cave_darkness_off(c.cave_off);
    game.map_key = c.map;
    if (c.night_before) {
      // On a map not seen since the reset the level jumps straight to 1. The 2 seconds that follow
      // leave the fade unfinished, since half of it takes 4 seconds.
      approach_night_level(c.map, 1.0f);
      now += 2000;
    }
    // The torch needs more than 900 ms and at most 1800 ms to rise, so 5000 ms ago means fully lit
    // and 500 ms ago means still growing.
    if (c.carried == kFullyLit) torch_lit_since(5000);
    if (c.carried == kBeingLit) torch_lit_since(500);
    WeatherFx::instance().set_time_of_day(c.phase);
    // Every case offers one light with a halo, so 0 additive draws means the pass held it back,
    // and the empty lists below mean it was dropped as well.
    push_projected_light_with_halo(300.0f, 200.0f, 80.0f, 60, 255, 200, 100, 0.25f, 0.0f, 1.0f);

    draw_scene_lighting(&game);

    EXPECT_EQ(!sun_amounts.empty(), c.sun);
    EXPECT_EQ(!composite_amounts.empty(), c.composite);
    EXPECT_EQ(draws_with_blend(2), c.darkness);
    EXPECT_EQ(draws_with_blend(1), c.additive);
    EXPECT_TRUE(world_lights().empty());
    EXPECT_TRUE(halo_lights().empty());
  }
  // The weather setting and WeatherFx are shared by the whole process, so they are put back for
  // the tests that follow.
  ConfigManager::get().display.gfxWeather = true;
  WeatherFx::instance().reset();
}

TEST_F(SceneLightingTest, ATorchLitInADarkMapOpensTheDarknessThenLiftsIt) {
  game.map_key = "deathzone";
  torch_notice(true);
  now += 900;
  EXPECT_TRUE(is_current_map_dark(&game)) << "still rising";
  draw_scene_lighting(&game);
  ASSERT_EQ(draws_with_blend(2), 1);
  ASSERT_EQ(draws_with_blend(1), 1) << "the warm ring";
  // A reference into the renderer's list of draws; it is no longer valid after the clear() further
  // down.
  const auto& dark = renderer->pixel_draws[0];
  ASSERT_EQ(dark.blend, 2);
  const int w = dark.source_width;
  const int h = dark.source_height;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  // Byte offset of the middle pixel: row times width plus column, times four. For 400 by 300 that
  // is (150 * 400 + 200) * 4 = 240800.
  const std::size_t centre = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
  // 255 in a multiplied buffer leaves the scene as it is, so the middle is already free of
  // darkness.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(dark.pixels[centre + k], 255) << k;
  EXPECT_LT(dark.pixels[0], 255) << "the corner keeps its darkness half way";
  const auto& ring = renderer->pixel_draws[1];
  ASSERT_EQ(ring.blend, 1);
  // `centre` was worked out from the darkness buffer's size, so this check counts on the ring's
  // buffer having the same size.
  EXPECT_EQ(ring.pixels[centre], 0) << "the ring runs along the edge, not the centre";
  int warmest = 0;
  for (std::size_t i = 0; i < ring.pixels.size(); i += 4) {
    warmest = std::max<int>(warmest, ring.pixels[i]);
  }
  EXPECT_GT(warmest, 0);

  // 1800 ms after lighting, the map no longer counts as dark, and neither the darkness nor the
  // ring is drawn.
  now += 900;
  EXPECT_FALSE(is_current_map_dark(&game)) << "fully lit";
  renderer->pixel_draws.clear();
  draw_scene_lighting(&game);
  EXPECT_TRUE(renderer->pixel_draws.empty());

  torch_notice(false);
  now += 100;
  EXPECT_TRUE(is_current_map_dark(&game)) << "the darkness returns as the light falls";
}

TEST_F(SceneLightingTest, TheNightFallsOnTheSameMapAndSnapsOnAnother) {
  WeatherFx::instance().set_time_of_day(2);
  game.map_key = "vuzariv";
  composite_works = true;
  draw_scene_lighting(&game);  // a new map: full night at once
  ASSERT_EQ(composite_amounts.size(), 1u);
  EXPECT_FLOAT_EQ(composite_amounts[0], 1.0f);
  WeatherFx::instance().set_time_of_day(1);
  // 4 seconds bring the level from 1 to 0.5, so a full change takes 8 if it runs evenly.
  now += 4000;
  draw_scene_lighting(&game);  // half way back to day
  EXPECT_FLOAT_EQ(night_level(), 0.5f);
  // One entry after two frames: the first, at full night, ran no sun at all.
  ASSERT_EQ(sun_amounts.size(), 1u);
  EXPECT_FLOAT_EQ(sun_amounts[0], 1.0f - smoothstep());
  WeatherFx::instance().reset();
}

// Two ways of having nothing to draw on: a game without a renderer, and no game. The fixture's
// renderer still exists, so a stray draw would show up in its record.
TEST_F(SceneLightingTest, WithoutARendererOnlyTheListsAreEmptied) {
  game.renderer = nullptr;
  game.map_key = "deathzone";
  push_light(10, 10, 40, 50, 255, 255, 255, 0.0f, 1.0f);
  draw_scene_lighting(&game);
  draw_scene_lighting(nullptr);
  EXPECT_TRUE(renderer->pixel_draws.empty());
  EXPECT_TRUE(world_lights().empty());
}

TEST_F(SceneLightingTest, TheDarknessBaseIsRebuiltOnlyWhenItsKindChanges) {
  game.map_key = "deathzone";
  draw_scene_lighting(&game);
  draw_scene_lighting(&game);
  // Two frames, one build: the second frame reuses the base, as neither the map's kind nor the
  // view has changed.
  EXPECT_EQ(darkness_base_builds(), 1);
  game.map_key = "vuzariv";
  WeatherFx::instance().set_time_of_day(2);
  // `composite_works` is still false, so the outdoor night falls back to the darkness buffer and
  // needs a base of a different kind.
  draw_scene_lighting(&game);  // the outdoor row without the composite
  EXPECT_EQ(darkness_base_builds(), 2);
  draw_scene_lighting(&game);
  EXPECT_EQ(darkness_base_builds(), 2);
  WeatherFx::instance().reset();
}

TEST_F(SceneLightingTest, TheDarknessBaseFollowsTheTurnedViewsFocusByMoreThanAPixel) {
  // Straight down from 724 px with a focal length of 724: a world pixel of
  // focus movement is a screen pixel, half a buffer pixel.
  WorldTurnView& view = world_turn_view();
  view.on = true;
  view.focus_x = 1000;
  view.focus_y = 1000;
  view.eye_x = 1000;
  view.eye_y = 1000;
  view.eye_height = 724;
  view.forward[0] = 0;
  view.forward[1] = 0;
  view.forward[2] = -1;
  view.up[0] = 0;
  view.up[1] = -1;
  view.up[2] = 0;
  view.cx = 400;
  view.cy = 300;
  view.pivot_row = 300;
  map3d::set_view_active(true);
  game.map_key = "deathzone";
  draw_scene_lighting(&game);
  EXPECT_EQ(darkness_base_builds(), 1);
  // The eye stays where it is and only the focus moves, so the player's spot shifts on the screen.
  // Half a buffer pixel is too little to rebuild for.
  view.focus_x += 1;  // 0.5 buffer pixels
  draw_scene_lighting(&game);
  EXPECT_EQ(darkness_base_builds(), 1);
  // The focus is now 0.5 buffer pixels across and 2 down from where the base was built, which is
  // past the limit of one.
  view.focus_y += 4;  // 2 buffer pixels
  draw_scene_lighting(&game);
  EXPECT_EQ(darkness_base_builds(), 2);
  map3d::set_view_active(false);
}

TEST(DarknessBase, FarFieldAndLitCentreByRow) {
  struct Case {
    int row;
    // The far colours differ by row: row 1 is the dungeon's near black, row 0 a much brighter,
    // slightly green dusk.
    std::uint8_t far[3];
  } const cases[] = {{1, {38, 38, 45}}, {0, {126, 137, 126}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer;
    build_darkness_base(buffer, 400, 300, darkness_profiles()[c.row], 200.0f, 150.0f);
    ASSERT_EQ(buffer.size(), 400u * 300u * 4u);
    // The first pixel is 250 buffer pixels from the lit centre (200 across, 150 down), far enough
    // to show the plain base colour.
    const std::uint8_t* corner = buffer.data();
    EXPECT_EQ(corner[0], c.far[0]) << c.row;
    EXPECT_EQ(corner[1], c.far[1]) << c.row;
    EXPECT_EQ(corner[2], c.far[2]) << c.row;
    EXPECT_EQ(corner[3], 255);
    const std::uint8_t* centre = buffer.data() + (150 * 400 + 200) * 4;
    EXPECT_EQ(centre[0], 255) << c.row;
    EXPECT_EQ(centre[3], 255);
  }
  // Filled beforehand so that the check can tell a cleared buffer from an untouched one: a width
  // of 0 must empty it.
  std::vector<std::uint8_t> none{1, 2, 3};
  build_darkness_base(none, 0, 300, darkness_profiles()[0], 0.0f, 0.0f);
  EXPECT_TRUE(none.empty());
}

}  // namespace
