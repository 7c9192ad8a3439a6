// The frame arithmetic of the game screen: view offsets, the tile under the
// mouse, the pulse, the player's readiness and the settings saved at logout.
#include "client/world/screen/screen_update_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/core/settings/config_manager.h"
#include "client/world/view/camera_placement.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace {

// The update and the camera placement share one formula for the view offsets.
TEST(ScreenUpdateRules, ViewOffsetsTruncateTowardZero) {
  struct Want {
    int tile_x, pixel_x, tile_y, pixel_y;
  };
  struct Case {
    int cx, cy;
    std::int16_t ox, oy;
    Want want;
  };
  // Each offset is the centre minus 32 times the origin, split by 32 into whole tiles and leftover
  // pixels. The first row gives 1000 - 320 = 680, which is 21 tiles and 8 pixels. The third gives
  // 100 - 320 = -220, so -6 and -28; rounding down would give -7 and 4 instead, which is why
  // negative rows are here.
  const Case cases[] = {
      {1000, 700, 10, 5, {21, 8, 16, 28}},
      {320, 160, 10, 5, {0, 0, 0, 0}},
      {100, 100, 10, 5, {-6, -28, -1, -28}},
      {351, 191, 10, 5, {0, 31, 0, 31}},
  };
  for (const Case& c : cases) {
    const qm::client::WorldViewOffsets got = qm::client::view_offsets_of(c.cx, c.cy, c.ox, c.oy);
    EXPECT_EQ(got.view_tile_x, c.want.tile_x) << c.cx;
    EXPECT_EQ(got.view_pixel_x, c.want.pixel_x) << c.cx;
    EXPECT_EQ(got.view_tile_y, c.want.tile_y) << c.cy;
    EXPECT_EQ(got.view_pixel_y, c.want.pixel_y) << c.cy;
  }
}

TEST(ScreenUpdateRules, TileUnderThePixel) {
  struct Case {
    int pixel, origin, view_tile, view_pixel, want;
  };
  // The rows step at pixels 17 and 49, half a tile off the 32-pixel grid. They fit origin +
  // view_tile + (pixel + view_pixel - 16) / 32 rounded up: the last row is 100 + 2 + 389 / 32, so
  // 102 + 13 = 115. With everything zero that sum is 0, yet the row expects 1.
  const Case cases[] = {
      {17, 0, 0, 0, 1},   {0, 0, 0, 0, 1},     {48, 0, 0, 0, 1},   {49, 0, 0, 0, 2},
      {0, 10, 3, 0, 13},  {0, 10, 3, 20, 14},  {16, 10, 0, 0, 10}, {400, 100, 2, 5, 115},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tile_under_pixel(c.pixel, c.origin, c.view_tile, c.view_pixel), c.want)
        << c.pixel << " " << c.origin << " " << c.view_tile << " " << c.view_pixel;
  }
}

TEST(ScreenUpdateRules, PulseRisesForTwoSecondsThenFalls) {
  // One step lasts 10 ms and a full cycle 4000 ms, with the peak of 200 at 2000. The pulse repeats
  // after that: 5000 is 1000 ms into the second cycle, so 100, and 123456000 is a whole number of
  // cycles, so 0.
  const std::pair<std::int64_t, int> cases[] = {{0, 0},       {10, 1},      {1999, 199},
                                                {2000, 200},  {2010, 199},  {3999, 1},
                                                {4000, 0},    {5000, 100},  {123456000, 0}};
  for (const auto& [clock, want] : cases) EXPECT_EQ(pulse_at(clock), want) << clock;
}

// GoogleTest builds a new fixture for each test, but the rows of one table share the same player
// and cell. Each loop therefore has to reset the fields that an earlier row may have changed.
class Readiness : public ::testing::Test {
 protected:
  Readiness() : map(nullptr) {
    map.set_pivot(100, 100);
    player.tile_x = 120;
    player.tile_y = 130;
    player.ready = 0;
  }
  // Looks the cell up from the player's current tile and dereferences it unchecked, so the tile
  // must lie inside the map's window around the pivot when this is called.
  MapCell& cell() { return *map.cell_at(player.tile_x, player.tile_y); }

  CMapData map;
  CPlayer player;
};

TEST_F(Readiness, WalkEndsAtProgressThresholds) {
  struct Case {
    std::uint8_t action;
    std::uint8_t active;
    std::uint8_t returning;
    bool haste;
    float progress;
    bool ready;
  };
  // Active motion is done at 0.95, or already at 0.55 with haste; inactive motion has to reach
  // 1.0. A returning motion, or action 3, stays unready even at 1.0.
  const Case cases[] = {
      {1, 1, 0, false, 0.94f, false}, {1, 1, 0, false, 0.95f, true},
      {2, 1, 0, true, 0.54f, false},  {2, 1, 0, true, 0.55f, true},
      {1, 0, 0, false, 0.99f, false}, {1, 0, 0, false, 1.0f, true},
      {1, 1, 1, false, 1.0f, false},  {3, 1, 0, false, 1.0f, false},
  };
  for (const Case& c : cases) {
    player.ready = 0;
    player.last_command_ms = 5000;
    player.action = c.action;
    cell().motion.active = c.active;
    cell().motion.returning = c.returning;
    cell().motion.progress = c.progress;
    cell().appearance[27] = c.haste ? 1 : 0;
    // Only 10 ms have passed since the command, so progress decides these rows and not the 100 ms
    // settling time.
    update_player_readiness(player, &map, 0, 5010);
    EXPECT_EQ(player.ready != 0, c.ready) << int(c.action) << " " << c.progress;
    if (c.ready) {
      EXPECT_EQ(player.last_command_ms, 0u);
    }
  }
}

TEST_F(Readiness, StandingSettlesAfterAHundredMsUnlessBusy) {
  struct Case {
    std::uint32_t last, busy, now;
    std::uint8_t anim;
    bool ready;
  };
  // A last command of 0 needs no wait, otherwise 99 ms is too short and 100 ms is enough. A busy
  // time still ahead blocks even after 200 ms, and a cell animation of 3 blocks even without a
  // command to wait for.
  const Case cases[] = {
      {0, 0, 10, 0, true},          {5000, 0, 5099, 0, false},  {5000, 0, 5100, 0, true},
      {5000, 9000, 5200, 0, false}, {5000, 5150, 5200, 0, true}, {0, 0, 10, 3, false},
  };
  for (const Case& c : cases) {
    player.ready = 0;
    player.action = 0;
    player.last_command_ms = c.last;
    player.busy_until_ms = c.busy;
    cell().animation.action = c.anim;
    update_player_readiness(player, &map, 0, c.now);
    EXPECT_EQ(player.ready != 0, c.ready) << c.last << " " << c.busy << " " << c.now;
  }
}

TEST_F(Readiness, PassedBusyTimeFreesUnlessHitOrCharging) {
  for (std::uint8_t anim : {3, 6, 7, 8}) {
    player.ready = 0;
    player.action = 5;
    player.last_command_ms = 1000;
    player.busy_until_ms = 1500;
    cell().animation.action = anim;
    // The clock equals the busy time here, which already counts as passed.
    update_player_readiness(player, &map, 0, 1500);
    const bool frees = anim == 3;
    EXPECT_EQ(player.ready != 0, frees) << int(anim);
    EXPECT_EQ(player.busy_until_ms, frees ? 0u : 1500u) << int(anim);
  }
  // The loop ends on an animation that does not free the player, so last_command_ms is still 1000
  // here and the busy time of 900 falls before it.
  player.ready = 0;
  player.busy_until_ms = 900;
  cell().animation.action = 3;
  update_player_readiness(player, &map, 0, 2000);
  EXPECT_EQ(player.ready, 0) << "a busy time older than the command does not count";
}

TEST_F(Readiness, ObjectStateTwoReadiesOnceNotBusy) {
  player.ready = 0;
  player.action = 3;
  player.last_command_ms = 100;
  player.busy_until_ms = 0;
  cell().animation.action = 3;
  update_player_readiness(player, &map, 1, 200);
  EXPECT_EQ(player.ready, 0);
  // The same player at the same time stays unready with object state 1, so the state alone makes
  // the difference.
  update_player_readiness(player, &map, 2, 200);
  EXPECT_EQ(player.ready, 1);
  EXPECT_EQ(player.last_command_ms, 0u);

  player.last_command_ms = 300;
  player.busy_until_ms = 1000;
  update_player_readiness(player, &map, 2, 999);
  EXPECT_EQ(player.last_command_ms, 300u) << "still busy: nothing changes";
  update_player_readiness(player, &map, 2, 1000);
  EXPECT_EQ(player.last_command_ms, 0u) << "also when already ready";
}

TEST_F(Readiness, NoCellNoMapOnlyTheObjectState) {
  // cell() must not be called from here on, because this tile has no cell to dereference.
  player.tile_x = 10;  // outside the window
  player.action = 1;
  player.last_command_ms = 7;
  update_player_readiness(player, &map, 0, 100);
  EXPECT_EQ(player.ready, 0);
  update_player_readiness(player, nullptr, 0, 100);
  EXPECT_EQ(player.ready, 0);
  update_player_readiness(player, nullptr, 2, 100);
  EXPECT_EQ(player.ready, 1);
}

TEST(LogoutSettings, ShortcutsAndAudioWrittenAndSaved) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.magic_shortcut = 17;
  game.slot_shortcuts = {3, -1, 40, 5, 9};
  AudioManager& audio = AudioManager::instance();
  // Every volume differs and the switches alternate, so most mix-ups between two fields on the way
  // to the file and back would show.
  audio.set_master_volume(61);
  audio.set_sound_volume(52);
  audio.set_music_volume(43);
  audio.set_menu_music_volume(34);
  audio.set_ambient_volume(25);
  audio.set_ui_volume(16);
  audio.set_master_enabled(false);
  audio.set_sound_enabled(true);
  audio.set_music_enabled(false);
  audio.set_ambient_enabled(true);
  audio.set_ui_enabled(false);

  save_logout_settings(game);

  ConfigManager& config = ConfigManager::get();
  // Clears the values held in memory before loading, so that the checks below see what was read
  // back from the file.
  config.reset_to_defaults();
  ASSERT_TRUE(config.load(home.settings_path().c_str()));
  EXPECT_EQ(config.shortcuts.magic, 17);
  EXPECT_EQ(config.shortcuts.slots, (std::array<std::int16_t, 5>{3, -1, 40, 5, 9}));
  const ConfigManager::AudioSection& a = config.audio;
  EXPECT_EQ(a.masterVolume, 61);
  EXPECT_EQ(a.soundVolume, 52);
  EXPECT_EQ(a.musicVolume, 43);
  EXPECT_EQ(a.menuMusicVolume, 34);
  EXPECT_EQ(a.ambientVolume, 25);
  EXPECT_EQ(a.uiVolume, 16);
  EXPECT_FALSE(a.masterEnabled);
  EXPECT_TRUE(a.soundEnabled);
  EXPECT_FALSE(a.musicEnabled);
  EXPECT_TRUE(a.ambientEnabled);
  EXPECT_FALSE(a.uiEnabled);

  // The audio manager is one instance shared by the whole process, so the volumes and switches set
  // above would otherwise carry over into later tests.
  for (auto set : {&AudioManager::set_master_volume, &AudioManager::set_sound_volume,
                   &AudioManager::set_music_volume, &AudioManager::set_menu_music_volume,
                   &AudioManager::set_ambient_volume, &AudioManager::set_ui_volume}) {
    (audio.*set)(100);
  }
  for (auto set : {&AudioManager::set_master_enabled, &AudioManager::set_sound_enabled,
                   &AudioManager::set_music_enabled, &AudioManager::set_ambient_enabled,
                   &AudioManager::set_ui_enabled}) {
    (audio.*set)(true);
  }
}

}  // namespace
