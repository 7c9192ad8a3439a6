/*
 * Writes a remembered map name into a temporary working directory, switches 3D off and calls the
 * game's open step, then checks that the shared enter state still holds the earlier map.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/map3d/map3d_map_enter.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Without a 3D renderer a saved last map must not be opened or remembered.
TEST(OpenLast3dMap, WithoutARendererLeavesTheMapStateAlone) {
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir here(dir.path());
  std::ofstream(dir.path() / "map3d_last.txt") << "forest\n";
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  map3d::map_enter_state() = {};
  map3d::map_enter_state().map_key = "town";
  map3d_active() = false;

  game.open_last_3d_map();

  EXPECT_EQ(map3d::map_enter_state().map_key, "town");
  EXPECT_EQ(map3d::map_enter_state().entry_zoom_setups, 0);
  EXPECT_FALSE(map3d_active());
  // The enter state is shared, so it is reset for later tests.
  map3d::map_enter_state() = {};
}

}  // namespace
