// The live file watcher: when it looks (a fake clock for the half second,
// the game's driver for the view coming on), which file it reads for a map
// name, the line it logs, and who may have a local file rewrite the scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/map3d/edit/editor_link.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/switch_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Builds the JSON for `count` placed houses whose third element is the running index, so no two
// entries are alike. The separator is left out before the first entry, and a count of 0 gives an
// empty list.
std::string houses(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + R"(["house", 1, )" + std::to_string(i) + ", 0, 1, 0, 1, 1, 1]";
  return R"({"instances": [)" + list + "]}";
}

class EditorLink : public ::testing::Test {
 protected:
  EditorLink() : here_(dir_.path()) {
    fs::create_directories(dir_.path() / "mapdata");
    map3d::scene_t& scene = map3d::state();
    scene.name = "huntzone3d";
    scene.scale = 0.25f;
    scene.models.emplace_back().name = "house";
    // The index must agree with the model's position in `models`; the house just added is at 0.
    scene.model_index["house"] = 0;
    // The default is a game master, so the tests not concerned with permission get their files let
    // in.
    player_.is_game_master = 1;
    game_.player = &player_;
    map3d::switch_state().game = &game_;
    map3d::switch_state().map_name = "huntzone3d";
  }
  // `player_` is declared after `game_` and so is destroyed before it; clearing the pointer keeps
  // `game_` from holding a dead player.
  ~EditorLink() override { game_.player = nullptr; }

  // Writes the file and gives it a write time `seconds` after a fixed one.
  void write(const std::string& relative, const std::string& text, int seconds) {
    const fs::path path = dir_.path() / relative;
    // The temporary stream closes at the end of this statement, so the write time set next is not
    // overwritten by a late flush.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, base_ + std::chrono::seconds(seconds));
  }
  // The number in the line counts placed instances, not distinct models: houses(2) logs 2 although
  // both use one model. The result covers all lines since the test began.
  std::size_t applied(const std::string& name, std::size_t models) const {
    return log_.count("[map3d] " + name + ": editor link applied (" + std::to_string(models) + " models)");
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir here_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  CPlayer player_;
  // An hour back, so the small offsets the tests add stay in the past.
  fs::file_time_type base_ = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(EditorLink, TwoWritesWithinHalfASecondAreBothReadWhenTheirTimesDiffer) {
  write("mapdata/huntzone3d.live", houses(1), 0);
  map3d::poll_editor_link_at(10.0f);
  EXPECT_EQ(applied("huntzone3d", 1), 1u);

  write("mapdata/huntzone3d.live", houses(2), 1);
  // Only 0.3 seconds have passed since the look at 10.0. This early call does not restart the
  // wait, so the one at 10.5 is already due.
  map3d::poll_editor_link_at(10.3f);
  EXPECT_EQ(map3d::state().instances.size(), 1u) << "not before half a second";
  map3d::poll_editor_link_at(10.5f);
  EXPECT_EQ(applied("huntzone3d", 2), 1u);

  // The same write time again: not read again.
  write("mapdata/huntzone3d.live", houses(3), 1);
  // The half second is over again, so only the unchanged write time can hold the file back; a read
  // would have left three instances.
  map3d::poll_editor_link_at(11.0f);
  EXPECT_EQ(map3d::state().instances.size(), 2u);
  EXPECT_EQ(log_.count("editor link"), 2u);
}

TEST_F(EditorLink, TheViewComingOnAgainReadsAnUnchangedFileAgain) {
  game_.map_data = std::make_unique<CMapData>(&game_);
  game_.map_key = "huntzone3d";
  write("mapdata/huntzone3d.live", houses(2), 0);
  game_.map3d_on();
  game_.update_map3d();
  EXPECT_EQ(applied("huntzone3d", 2), 1u);
  // A further update with the view still on must not read the file again, so the count stays at 1.
  game_.update_map3d();
  EXPECT_EQ(applied("huntzone3d", 2), 1u);

  game_.map3d_off();
  // The driver needs an update while the view is off; switching off and on between two updates
  // could pass unnoticed.
  game_.update_map3d();
  game_.map3d_on();
  game_.update_map3d();
  EXPECT_EQ(applied("huntzone3d", 2), 2u);
  // The map data was made with a pointer to `game_`, so it is let go while the fixture is still
  // whole.
  game_.map_data.reset();
}

// The name is lowered for the path only; the log line keeps the spelling of the switch state.
TEST_F(EditorLink, ACapitalisedNameReadsTheLowerCaseFileAndLogsItAsWritten) {
  map3d::switch_state().map_name = "HuntZone3D";
  write("mapdata/huntzone3d.live", houses(1), 0);
  map3d::poll_editor_link_at(1.0f);
  EXPECT_EQ(applied("HuntZone3D", 1), 1u);
  EXPECT_EQ(log_.count("huntzone3d: editor link"), 0u);
}

// The polls are a second apart and each file gets a new write time, so neither the wait nor the
// time check can hide a line.
TEST_F(EditorLink, WhatIsLoggedForEachKindOfFile) {
  map3d::poll_editor_link_at(0.0f);
  EXPECT_EQ(log_.count("editor link"), 0u) << "no file: no line";

  write("mapdata/huntzone3d.live", "", 0);
  map3d::poll_editor_link_at(1.0f);
  EXPECT_EQ(log_.count("[map3d] huntzone3d: editor link ignored (0 models)"), 1u);

  write("mapdata/huntzone3d.live", R"({"instances": [)", 1);
  map3d::poll_editor_link_at(2.0f);
  EXPECT_EQ(log_.count("[map3d] huntzone3d: editor link ignored (0 models, bad json)"), 1u);

  // The house is known to the scene and the shed is not, so one instance is applied and one is
  // reported as missing.
  const std::string warned = R"({"instances": [["house", 1, 0, 0, 0, 0, 1, 1, 1], ["shed", 1, 0, 0, 0, 0, 1, 1, 1]]})";
  write("mapdata/huntzone3d.live", warned, 3);
  map3d::poll_editor_link_at(3.0f);
  EXPECT_EQ(log_.count("[map3d] huntzone3d: editor link applied (1 models, 1 models not in the .m3d)"), 1u);

  // More than 64 MiB is not read at all; the scene stays.
  const fs::path big = dir_.path() / "mapdata/huntzone3d.live";
  fs::resize_file(big, map3d::kLiveFileLimit + 64);
  // Resizing changes the write time, so the fixed time has to be set after it. The 1 in the
  // expected line is the house still standing from the file before.
  fs::last_write_time(big, base_ + std::chrono::seconds(4));
  map3d::poll_editor_link_at(4.0f);
  EXPECT_EQ(log_.count("[map3d] huntzone3d: editor link ignored (1 models, live file over 64 MiB)"), 1u);
}

TEST_F(EditorLink, OnlyAGameMasterOrTheSettingLetsTheFileIn) {
  player_.is_game_master = 0;
  write("mapdata/huntzone3d.live", houses(2), 0);
  map3d::poll_editor_link_at(0.0f);
  EXPECT_EQ(log_.count("editor link"), 0u);
  EXPECT_TRUE(map3d::state().instances.empty());

  ConfigManager::get().map3d.editorLink = true;
  // The file has not changed since the refused poll, yet it is read now, so a refusal must not
  // mark its write time as seen.
  map3d::poll_editor_link_at(1.0f);
  EXPECT_EQ(applied("huntzone3d", 2), 1u);

  ConfigManager::get().map3d.editorLink = false;
  player_.is_game_master = 1;
  write("mapdata/huntzone3d.live", houses(3), 1);
  map3d::poll_editor_link_at(2.0f);
  EXPECT_EQ(applied("huntzone3d", 3), 1u);

  // Without a player record nobody is a game master.
  game_.player = nullptr;
  write("mapdata/huntzone3d.live", houses(1), 2);
  map3d::poll_editor_link_at(3.0f);
  // The setting is off again and there is no player, so the file with one house is not applied and
  // the three from before stay.
  EXPECT_EQ(map3d::state().instances.size(), 3u);
}

TEST_F(EditorLink, ANameThatIsNotAMapKeyNeverReachesThePath) {
  fs::create_directories(dir_.path() / "x");
  // The files lie where a path joined from "mapdata/" and names such as "../evil" would lead, so a
  // name let through would really find something to load.
  write("x/evil.live", houses(1), 0);
  write("evil.live", houses(1), 0);
  for (const char* name : {"../evil", "../x/evil", "/tmp/evil", "a b", "mapdata\\..\\evil", ""}) {
    map3d::switch_state().map_name = name;
    // Each round polls at time 0, so without the reset the half second wait would hold back the
    // later names and they would pass untested.
    map3d::reset_editor_link_poll();
    map3d::poll_editor_link_at(0.0f);
  }
  // A refused name leaves no line at all, not even one saying that a file was ignored.
  EXPECT_EQ(log_.count("editor link"), 0u);
  EXPECT_TRUE(map3d::state().instances.empty());
}

}  // namespace
