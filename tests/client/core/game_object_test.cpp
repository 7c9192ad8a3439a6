/*
 * Checks the state a new game object starts with and a few of its small operations: table entries,
 * sprite lookup, the pending login message and the top notice. Each test builds its own settings
 * home and then its own game, in that order, because the home must exist before the game is
 * constructed and outlive it.
 */
#include <gtest/gtest.h>

#include "client/core/game.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/combat_rules.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/spell_caster.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"

namespace {

TEST(GameObject, FreshGameHasTheDefaults) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  EXPECT_EQ(game.login_port, 0);
  EXPECT_EQ(game.game_port, 0);
  EXPECT_EQ(game.resync_sequence, 1);
  // Colours start as opaque black, with the fourth byte at 255, not as all zeros.
  for (const auto& colour : game.palette) {
    EXPECT_EQ(colour, (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  }
  EXPECT_EQ(game.new_character_choices,
            (std::array<std::uint8_t, 11>{0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 10}));
  EXPECT_EQ(game.idle_ref_x, -99999);
  EXPECT_EQ(game.idle_ref_y, -99999);
  EXPECT_EQ(game.server_config_level_limit, 180);
  EXPECT_EQ(game.server_config_bank_size, 200);
  EXPECT_EQ(game.item_table.size(), 7000u);
  EXPECT_EQ(game.map_data, nullptr);
  EXPECT_NE(game.effects, nullptr);
  // Spot checks in two tables; the zero at row 25 is an expected value just like the filled
  // entries.
  EXPECT_EQ(game.attribute_params.primary[2][0], 5);
  EXPECT_EQ(game.attribute_params.secondary[11][0], 10);
  EXPECT_EQ(game.attribute_params.secondary[25][0], 0);
  EXPECT_EQ(game.pending_action_x, -1);
}

TEST(GameObject, ConstructionHandsItselfToTheServices) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // These services are reached through shared access points and can outlive a single game, so a
  // pointer left from an earlier game would show up here as a mismatch.
  const CGame* held[] = {CombatRules::instance().game(),      InventoryManager::instance().game(),
                         SpellCaster::instance().game(),      ShopCatalog::instance().game(),
                         TravelManager::instance().game(),    EventMessageLog::instance().game(),
                         BuildItemTable::instance().game(),   custom_cape_cache::game()};
  for (const CGame* service_game : held) EXPECT_EQ(service_game, &game);
  EXPECT_NE(game.effects, nullptr);
}

TEST(GameObject, ReplacingATableEntryDeletesTheOldRecord) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Static because a local struct cannot use an automatic variable of the enclosing function.
  static int alive = 0;
  struct Counted : CMagic {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  game.magic_table[5] = std::make_unique<Counted>();
  // The new record is built before the old one is deleted, so the count goes 1, 2, 1.
  game.magic_table[5] = std::make_unique<Counted>();
  EXPECT_EQ(alive, 1);
  game.magic_table[5].reset();
  EXPECT_EQ(alive, 0);
}

TEST(GameObject, NpcSpriteTypeReadsTheIdUnsigned) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.npc_types[199] = {321, "Guard", 1, 0};
  game.npc_types[10] = {55, "Absent", 0, 0};
  const struct {
    std::int16_t id;
    // Read unsigned, -1 becomes a large number and falls outside the table just as 200 does, the
    // first id past the last entry. Id 10 has sprite 55 but a zero in its third field, so it
    // counts as absent and gives 0.
    std::int16_t expected;
  } cases[] = {{-1, 0}, {199, 321}, {200, 0}, {10, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(game.get_npc_sprite_type(c.id), c.expected) << c.id;
}

TEST(GameObject, PendingLoginRequestIsReplacedWhole) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  const std::uint8_t first[] = {1, 2, 3, 4, 5};
  const std::uint8_t second[] = {9, 8};
  game.set_pending_login_message(first, sizeof(first));
  // The shorter message must leave no tail of the first: 9, 8 and not 9, 8, 3, 4, 5.
  game.set_pending_login_message(second, sizeof(second));
  EXPECT_EQ(game.m_pending_login_message, (std::vector<std::uint8_t>{9, 8}));
  // A null pointer empties the message even with a length of 4; the length must not be used to
  // read from it.
  game.set_pending_login_message(nullptr, 4);
  EXPECT_TRUE(game.m_pending_login_message.empty());
}

TEST(GameObject, TopNoticeOnlyOnTheGameScreen) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.change_game_mode(8);
  // A recording screen stands in under the login name, so the first notice meets a current screen
  // that is not the world screen.
  qm::test::make_current(game, "Screen_Login", [](CGame* g) {
    return std::make_unique<qm::test::RecordingScreen>(g, std::make_shared<qm::test::RecordingScreen::Log>(), 8);
  });
  game.show_top_notice("ignored", 1);  // no crash, nothing to show it on
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  game.show_top_notice("Server restart in 5 minutes", 3);
  auto* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->top_notice_text, "Server restart in 5 minutes");
  EXPECT_EQ(screen->top_notice_seconds, 3);
}

}  // namespace
