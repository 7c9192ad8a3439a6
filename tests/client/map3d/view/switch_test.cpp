// The 3D switch without a graphics card: map enters keep or reset the view,
// the off line is written only for maps that have 3D data, the tile
// overrides are remembered once and put back, the fade's overlay, the
// remembered last map and the world-turn view the driver turns on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "client/map3d/scene/job.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace {

class Map3dSwitch : public ::testing::Test {
 protected:
  Map3dSwitch() : here_(dir_.path()) {
    std::filesystem::create_directories(dir_.path() / "mapdata");
    game_.map_data = std::make_unique<CMapData>(&game_);
  }
  ~Map3dSwitch() override { game_.map_data.reset(); }

  MapTile& tile(int x, int y) { return *game_.map_data->tile_at(x, y); }
  void touch(const std::string& relative) { std::ofstream(dir_.path() / relative) << "x"; }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir here_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
};

TEST_F(Map3dSwitch, EnteringAnotherMapResetsTheViewAndTheSameMapKeepsIt) {
  game_.on_map3d_map_enter("town");
  map3d::view_state().yaw = 90.0f;
  map3d::view_state().target_yaw = 90.0f;
  map3d::view_state().rotating = true;
  game_.on_map3d_map_enter("town");
  EXPECT_EQ(map3d::view_state().yaw, 90.0f);
  EXPECT_TRUE(map3d::view_state().rotating);
  game_.on_map3d_map_enter("forest");
  EXPECT_EQ(map3d::view_state().yaw, 0.0f);
  EXPECT_EQ(map3d::view_state().pitch, 48.0f);
  EXPECT_FALSE(map3d::view_state().rotating);
  EXPECT_EQ(map3d::switch_state().map_name, "forest");
}

TEST_F(Map3dSwitch, WithoutADepthBufferTheOffLineNamesOnlyMapsWith3dData) {
  // No renderer at all: no depth buffer.
  game_.on_map3d_map_enter("plain");
  EXPECT_EQ(log_.count("3D off"), 0u);
  EXPECT_FALSE(map3d::is_on());

  touch("mapdata/hill.m3d");
  game_.on_map3d_map_enter("hill");
  EXPECT_EQ(log_.count("[map3d] hill: 3D off (option=true depth_buffer=false depth_bits=-1 map_data=true "
                       "load_error='' gl_failed=false)"),
            1u);

  map3d::last_load_error() = "bad version";
  game_.on_map3d_map_enter("gone");
  EXPECT_EQ(log_.count("[map3d] gone: 3D off (option=true depth_buffer=false depth_bits=-1 map_data=true "
                       "load_error='bad version' gl_failed=false)"),
            1u);
  map3d::last_load_error().clear();

  // A name that is not a map key is never looked for.
  touch("mapdata/odd name.m3d");
  game_.on_map3d_map_enter("odd name");
  EXPECT_EQ(log_.count("odd name: 3D off"), 0u);
}

TEST_F(Map3dSwitch, TileOverridesRememberATileOnceAndPutItBack) {
  tile(3, 4) = MapTile{1, 0, 70, 5};
  tile(6, 7) = MapTile{1, 0, 71, 6};
  tile(8, 9) = MapTile{1, 0, 72, 7};
  map3d::scene_t& scene = map3d::state();
  scene.name = "town";
  scene.hide2d_tiles = {3 + 65536u * 4, 6 + 65536u * 7, 752 + 65536u * 1, 1 + 65536u * 752};
  scene.obj2d_tiles = {3 + 65536u * 4};
  scene.objs2d = {{3, 4, 90, 1}, {8, 9, 91, 2}, {752, 2, 92, 3}};
  scene.hide_revision = 5;
  game_.apply_tile_overrides();

  const auto& undo = map3d::switch_state().tile_undo;
  ASSERT_EQ(undo.size(), 3u);  // (3,4) once, (6,7), (8,9); 752 skipped
  EXPECT_EQ(undo[0].x, 3);
  EXPECT_EQ(undo[0].object_sprite, 70);
  EXPECT_EQ(tile(3, 4).object_sprite, 90);  // hidden, then overridden
  EXPECT_EQ(tile(3, 4).object_frame, 1);
  EXPECT_EQ(tile(6, 7).object_sprite, 0);
  EXPECT_EQ(tile(8, 9).object_sprite, 91);
  EXPECT_EQ(map3d::switch_state().applied_revision, 5);

  game_.restore_tile_overrides();
  EXPECT_TRUE(map3d::switch_state().tile_undo.empty());
  EXPECT_EQ(tile(3, 4).object_sprite, 70);
  EXPECT_EQ(tile(3, 4).object_frame, 5);
  EXPECT_EQ(tile(6, 7).object_sprite, 71);
  EXPECT_EQ(tile(8, 9).object_sprite, 72);
}

TEST_F(Map3dSwitch, ANewHideRevisionIsAppliedAgainByTheDriver) {
  tile(3, 4) = MapTile{1, 0, 70, 5};
  tile(6, 7) = MapTile{1, 0, 71, 6};
  map3d::scene_t& scene = map3d::state();
  scene.name = "town";
  scene.hide2d_tiles = {3 + 65536u * 4};
  game_.map_key = "town";
  map3d::switch_state().map_name = "town";
  game_.map3d_on();
  ASSERT_EQ(tile(3, 4).object_sprite, 0);
  game_.update_map3d();
  EXPECT_TRUE(map3d::is_active());

  // The overlay replaced the hidden list: the old tile comes back, the new one goes.
  scene.hide2d_tiles = {6 + 65536u * 7};
  ++scene.hide_revision;
  game_.update_map3d();
  EXPECT_EQ(tile(3, 4).object_sprite, 70);
  EXPECT_EQ(tile(6, 7).object_sprite, 0);
  EXPECT_EQ(map3d::switch_state().applied_revision, scene.hide_revision);

  // On another map than the decision's, the view is not drawn.
  game_.map_key = "forest";
  game_.update_map3d();
  EXPECT_FALSE(map3d::is_active());
}

// The lighting's fixtures, sun and night passes look for the turned view
// only while it is on: on in every frame the driver draws the 3D view, off
// as soon as it does not.
TEST_F(Map3dSwitch, TheDriverTurnsTheWorldTurnViewOnOnlyInFramesItDrawsIn3D) {
  map3d::scene_t& scene = map3d::state();
  scene.name = "town";
  game_.map_key = "town";
  map3d::switch_state().map_name = "town";
  game_.update_map3d();
  EXPECT_FALSE(world_turn_view().on) << "switched off";

  game_.map3d_on();
  game_.update_map3d();
  EXPECT_TRUE(map3d::is_active());
  EXPECT_TRUE(world_turn_view().on);
  EXPECT_TRUE(world_turn_view_in_use());
  // The camera it follows is this frame's.
  EXPECT_GT(world_turn_view().f, 0.0f);

  game_.map_key = "forest";
  game_.update_map3d();
  EXPECT_FALSE(world_turn_view().on) << "another map than the decision's";
  game_.map_key = "town";
  game_.update_map3d();
  EXPECT_TRUE(world_turn_view().on);
  game_.map3d_off();
  game_.update_map3d();
  EXPECT_FALSE(world_turn_view().on) << "switched off again";
}

TEST_F(Map3dSwitch, ComingOnWritesTheLastMapOnceAndLogsIt) {
  map3d::scene_t& scene = map3d::state();
  scene.name = "town";
  scene.instances.resize(3);
  scene.hide2d_tiles = {1, 2};
  map3d::switch_state().map_name = "town";
  game_.map3d_on();
  EXPECT_TRUE(map3d::is_on());
  EXPECT_EQ(log_.count("[map3d] town: 3D on (3 models, 2 objects hidden)"), 1u);
  std::ifstream in(dir_.path() / "map3d_last.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "town");

  std::filesystem::remove(dir_.path() / "map3d_last.txt");
  game_.map3d_on();  // the same map again: not rewritten
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "map3d_last.txt"));
}

TEST_F(Map3dSwitch, TheFadeOverlayFollowsItsCurve) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer(record);
  game_.renderer = &renderer;
  map3d::switch_state().game = &game_;
  const struct {
    float fade;
    const char* fill;
  } cases[] = {{1.0f, "renderer.fill_rect 0,0 800x600 a255"},
               {0.5f, "renderer.fill_rect 0,0 800x600 a128"},
               {0.25f, "renderer.fill_rect 0,0 800x600 a40"},
               {2.0f, "renderer.fill_rect 0,0 800x600 a255"}};
  for (const auto& c : cases) {
    record->clear();
    map3d::switch_state().fade = c.fade;
    map3d::draw_fade();
    EXPECT_EQ(record->names_starting("renderer.fill_rect"), std::vector<std::string>{c.fill}) << c.fade;
  }
  record->clear();
  map3d::switch_state().fade = 0.0f;
  map3d::draw_fade();
  EXPECT_TRUE(record->names_starting("renderer.fill_rect").empty());
  game_.renderer = nullptr;
}

TEST_F(Map3dSwitch, TheLastMapFileNamesOnlyAPlainMapKey) {
  // Without a render target there is no preview to ask for.
  std::ofstream(dir_.path() / "map3d_last.txt") << "town";
  game_.load_last_map3d_preview();
  EXPECT_TRUE(map3d::switch_state().preview_name.empty());
  EXPECT_EQ(map3d::current_job(), nullptr);
}

}  // namespace
