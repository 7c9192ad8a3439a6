// The game object's static-data and upkeep operations reach the shared code:
// table messages fill its tables, derived statistics read its formulas, and
// the frame update keeps the watchdog to at most once a second.
#include <gtest/gtest.h>

#include "client/core/static_data/config_cache.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/net/udp_channel.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/net_static_data.h"

namespace {

using namespace qm::test;
using namespace qm::shared::net;

// Each test gets its own cache path in a temporary directory, but ConfigCache::get() and the UDP
// channel outlive the fixture. TearDown therefore clears the pending state of every table number
// and shuts the channel down, so that no test starts with what the previous one left behind.
class GameUpkeepTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigCache::get().init_at((dir.path() / "cache").string()); }
  void TearDown() override {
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

  const Bytes balance = balance_message(balance_payload({{"max_hp", "vit * 10", ""}, {"level_exp", "level * 3", ""}}, {}));
  game.on_login_static_table(kMsgBalanceConfig, balance.data(), balance.size());
  EXPECT_EQ(game.calc_level_exp(5), 15);
  EXPECT_EQ(game.calc_max_hp(), 1) << "no player record yet";
  CPlayer record;
  record.vitality = 12;
  game.player = &record;
  EXPECT_EQ(game.calc_max_hp(), 120);
  // The balance message carries no max_sp formula, so SP stays at the fallback of 1 even with a
  // record, while HP has moved from 1 to 12 * 10 = 120.
  EXPECT_EQ(game.calc_max_sp(), 1);
  // The record is a local declared after the game and is destroyed first; without this reset the
  // game would hold a dangling pointer during its own destruction.
  game.player = nullptr;
}

// The item list and the maxima work on the record the game screen created.
TEST_F(GameUpkeepTest, ItemListAndMaximaUseThePlayerRecord) {
  CPlayer record;
  TestGame game;
  // Inventory slot 3 gets seven of item 42 and warehouse slot 0 gets item 42. The last two
  // arguments are the values expected in the spell and skill arrays, read back below at the high
  // indexes 99 and 59.
  const Bytes list = item_list_message({{3, 42, false, 0, 10, 7}}, {{0, 42}}, 1, 55);
  game.on_item_list(list.data(), list.size());
  EXPECT_EQ(record.inventory[3], nullptr) << "outside the world the list is ignored";

  game.player = &record;
  game.on_item_list(list.data(), list.size());
  ASSERT_NE(record.inventory[3], nullptr);
  EXPECT_EQ(record.inventory[3]->id, 42);
  EXPECT_EQ(record.inventory[3]->count, 7u);
  ASSERT_NE(record.warehouse[0], nullptr);
  EXPECT_EQ(record.warehouse[0]->id, 42);
  EXPECT_EQ(record.spells_known[99], 1);
  EXPECT_EQ(record.skill_levels[59], 55);

  const Bytes balance = balance_message(balance_payload(
      {{"max_hp", "vit * 10 + level * 4", ""}, {"max_mp", "mag * 2 + level", ""}, {"max_sp", "str + level", ""}},
      {}));
  game.on_login_static_table(kMsgBalanceConfig, balance.data(), balance.size());
  record.vitality = 12;
  record.magic = 6;
  record.strength = 9;
  record.level = 3;
  // 12 * 10 + 3 * 4 = 132, 6 * 2 + 3 = 15 and 9 + 3 = 12.
  EXPECT_EQ(game.calc_max_hp(), 132);
  EXPECT_EQ(game.calc_max_mp(), 15);
  EXPECT_EQ(game.calc_max_sp(), 12);
  record.level = 10;
  record.pet_bonuses[0] = 8;
  record.pet_bonuses[1] = 4;
  // At level 10 the formulas alone give 160, 22 and 19; the first two pet bonuses then add 8 to HP
  // and 4 to MP.
  EXPECT_EQ(game.calc_max_hp(), 168) << "the next call reads the record afresh, bonus included";
  EXPECT_EQ(game.calc_max_mp(), 26);
  EXPECT_EQ(game.calc_max_sp(), 19) << "no bonus on SP";
  game.player = nullptr;
}

// The talent tree's maximum-HP percentage: Tank I adds 5 %, each Ziruzi level
// takes 4 % away, and nothing counts before the talent state arrived.
TEST_F(GameUpkeepTest, TalentTreeScalesTheMaximumHp) {
  CPlayer record;
  TestGame game;
  game.player = &record;
  const Bytes balance = balance_message(balance_payload({{"max_hp", "vit * 10", ""}}, {}));
  game.on_login_static_table(kMsgBalanceConfig, balance.data(), balance.size());
  record.vitality = 100;
  game.talent_tree.levels[5] = 1;
  game.talent_tree.levels[7] = 2;
  EXPECT_EQ(game.calc_max_hp(), 1000) << "before the talent state";
  game.talent_tree.received = 1;
  // The percentages are summed before they are applied: 5 - 2 * 4 = -3 % of 1000 leaves 970,
  // whereas applying them one after another would give 966.
  EXPECT_EQ(game.calc_max_hp(), 970);
  game.talent_tree.levels[7] = 0;
  EXPECT_EQ(game.calc_max_hp(), 1050);
  game.player = nullptr;
}

TEST_F(GameUpkeepTest, FrameUpdateRunsTheWatchdogOncePerSecond) {
  FakeClock clock;
  TestGame game;
  clock.advance(40000);
  game.update();
  const std::uint32_t first = game.last_watchdog_ms;
  EXPECT_EQ(first, static_cast<std::uint32_t>(clock.now()));
  // At 999 ms the stored time must not move; one more millisecond makes exactly 1000, which
  // already counts as due.
  clock.advance(999);
  game.update();
  EXPECT_EQ(game.last_watchdog_ms, first);
  clock.advance(1);
  game.update();
  EXPECT_EQ(game.last_watchdog_ms, first + 1000);
}

}  // namespace
