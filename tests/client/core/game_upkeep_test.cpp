// The game object's static-data and upkeep operations reach the shared code:
// table messages fill its tables, derived statistics read its formulas, and
// the frame update keeps the watchdog to at most once a second.
#include <gtest/gtest.h>

#include "client/core/static_data/config_cache.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/net/udp_channel.h"
#include "client/windows/items/item.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/net_static_data.h"

namespace {

using namespace qm::test;
using namespace qm::shared::net;

class GameUpkeepTest : public ::testing::Test {
 protected:
  // The cache is one process-wide object, so each test points it at its own temporary folder
  // before any table message arrives.
  void SetUp() override { ConfigCache::get().init_at((dir.path() / "cache").string()); }
  void TearDown() override {
    // The cache outlives the fixture, so pending data is dropped for every table number; otherwise
    // a part left by one test could reach the next.
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
    udp_channel_shutdown();
  }
  TempDir dir;
  SettingsHome home;
};

TEST_F(GameUpkeepTest, TableMessagesFillTheGameAndFeedItsStatistics) {
  TestGame game;
  const Bytes items = table_message(kMsgItemTable, {item_record(42, "Axe")}, 1);
  game.on_static_data_message(kMsgItemTable, items.data(), items.size());
  ASSERT_NE(game.item_table[42], nullptr);
  EXPECT_EQ(game.item_table[42]->name, "Axe");
  EXPECT_TRUE(game.ensure_config_table(0));

  // Only two formulas are sent: level_exp gives 5 * 3 = 15 and max_hp gives 12 * 10 = 120. With no
  // player record, or no formula as for max_sp, the result is 1.
  const Bytes balance = balance_message(balance_payload({{"max_hp", "vit * 10", ""}, {"level_exp", "level * 3", ""}}, {}));
  game.on_login_static_table(kMsgBalanceConfig, balance.data(), balance.size());
  EXPECT_EQ(game.calc_level_exp(5), 15);
  EXPECT_EQ(game.calc_max_hp(), 1) << "no player record yet";
  game.player_present = true;
  game.player_stats.vitality = 12;
  EXPECT_EQ(game.calc_max_hp(), 120);
  EXPECT_EQ(game.calc_max_sp(), 1);
}

TEST_F(GameUpkeepTest, FrameUpdateRunsTheWatchdogOncePerSecond) {
  FakeClock clock;
  TestGame game;
  clock.advance(40000);
  game.update();
  const std::uint32_t first = game.last_watchdog_ms;
  EXPECT_EQ(first, static_cast<std::uint32_t>(clock.now()));
  // One millisecond short of the interval, so the stamp must stay; the next single millisecond
  // makes exactly 1000, which already counts as due.
  clock.advance(999);
  game.update();
  EXPECT_EQ(game.last_watchdog_ms, first);
  clock.advance(1);
  game.update();
  EXPECT_EQ(game.last_watchdog_ms, first + 1000);
}

}  // namespace
