// The game screen tells the crash reporter who plays where, once a second.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/crash_reporter.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

TEST(ScreenCrashContext, SetInTheWorldAtMostOnceASecond) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 5000;
  qm::shared::set_time_ms_source([&now] { return now; });
  Screen_OnGame screen(&game);
  CPlayer player;
  player.name = "Hero";
  player.tile_x = 120;
  player.tile_y = 87;
  player.hp = 55;
  game.m_account_name = "account1";
  game.map_key = "aresden";
  game.player = &player;
  // A known name is planted first, so an update that leaves the context alone can be told from one
  // that writes it.
  qm::client::set_crash_context("", "nobody", "", 0, 0, 0, 0, 0, 0, "");

  // The update outside the world must not use up the second either: the next one runs at the same
  // clock time of 5000 and has to write.
  game.in_world = 0;
  screen.on_update();
  EXPECT_STREQ(qm::client::crash_context_snapshot().char_name, "nobody") << "not in the world";

  game.in_world = 1;
  screen.on_update();
  qm::client::CrashContext context = qm::client::crash_context_snapshot();
  EXPECT_STREQ(context.account, "account1");
  EXPECT_STREQ(context.char_name, "Hero");
  EXPECT_STREQ(context.map_name, "aresden");
  EXPECT_STREQ(context.client_version, "0.2.81-alpha+build.457");
  EXPECT_EQ(context.x, 120);
  EXPECT_EQ(context.y, 87);
  EXPECT_EQ(context.hp, 55);

  player.tile_x = 121;
  // At 999 ms after the last write the old tile stays; the one millisecond more below makes a full
  // 1000, and the new tile is written.
  now += 999;
  screen.on_update();
  EXPECT_EQ(qm::client::crash_context_snapshot().x, 120);
  now += 1;
  screen.on_update();
  EXPECT_EQ(qm::client::crash_context_snapshot().x, 121);

  // The game holds a plain pointer to a local player and the clock reads a local variable, so both
  // are let go before those locals end.
  game.player = nullptr;
  qm::shared::set_time_ms_source(nullptr);
}

TEST(ScreenCrashContext, ReportOfAPlayerInTheWorldHoldsManaStaminaAndLevel) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen(&game);
  CPlayer player;
  player.name = "Hero";
  player.hp = 55;
  player.mp = 31;
  player.sp = 42;
  player.level = 57;
  game.map_key = "aresden";
  game.player = &player;
  game.in_world = 1;
  // Emptying the context first means the numbers in the report must come from the update below.
  qm::client::set_crash_context("", "", "", 0, 0, 0, 0, 0, 0, "");

  screen.on_update();
  const std::string report = qm::client::build_crash_report(
      qm::client::crash_context_snapshot(), qm::client::CrashRecord{}, "2026-01-01T00:00:00Z", 0,
      {});
  // The search text fixes the order of the four fields as well as their values, since they must
  // stand side by side.
  EXPECT_NE(report.find("\"hp\":55,\"mp\":31,\"sp\":42,\"level\":57,"), std::string::npos)
      << report;

  game.player = nullptr;
}
