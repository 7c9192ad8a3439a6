/*
 * Presses the potions, slots, buttons and hotkeys of the button bar and checks what reaches the
 * host. A test sets the fake host's answers (inventory, locks, windows, cooldowns, vitals), calls
 * the bar code, then reads the traces the host kept: log for actions, sent for messages, clicks
 * for sounds. Clicks are screen points, so they pass through the hit test and depend on the
 * fixture's full-size geometry. The GameBarHost tests take the fake out and use the host behind
 * it, first with no game and then with one, so they set the global host and game pointers
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_input.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/button_bar_fixture.h"

namespace {

using qm::hud::BarItemInfo;
using qm::hud::HotbarSlot;

// Gives the host two potions and an arrow to know about. use_potion(host, false) looks for item
// 200 and use_potion(host, true) for 201; item 300 matches neither.
class ButtonBar : public qm::test::ButtonBarTest {
 protected:
  void SetUp() override {
    ButtonBarTest::SetUp();
    host.items[200] = BarItemInfo{true, "Red Potion", 1, 4};
    host.items[201] = BarItemInfo{true, "Blue Potion", 1, 5};
    host.items[300] = BarItemInfo{true, "Arrow", 2, 0};
  }
};

// Entry 3 holds a matching potion, so the open window 27 is what causes the refusal. The check has
// to come before the lock, or the entry would stay locked with no message sent to use it.
TEST_F(ButtonBar, PotionRefusedWhileExchanging) {
  host.inventory[3] = {200, 1};
  host.open_windows.insert(27);
  qm::hud::use_potion(host, false);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(host.locked.empty());
  EXPECT_EQ(host.messages, std::vector<std::string>{"You can't use a potion while exchanging. c10 r"});
}

// Entry 1 is the other potion and entry 3 is locked, so the search stops at 8 and leaves 9 alone.
// The chosen entry appears as byte 11 of the message, and the log fixes the order: lock first,
// then the effect.
TEST_F(ButtonBar, PotionSkipsLockedEntriesAndSendsTheLongCommand) {
  host.inventory[1] = {201, 1};
  host.inventory[3] = {200, 1};
  host.inventory[8] = {200, 1};
  host.inventory[9] = {200, 1};
  host.locked.insert(3);
  qm::hud::use_potion(host, false);
  ASSERT_EQ(host.sent.size(), 1u);
  const std::vector<std::uint8_t>& m = host.sent[0];
  ASSERT_EQ(m.size(), 69u);
  const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F, 0x11, 0x0A, 120, 0, 0xF9, 0xFF, 0, 8, 0, 0, 0};
  EXPECT_EQ(std::memcmp(m.data(), head, sizeof head), 0);
  for (std::size_t i = 15; i < 69; ++i) EXPECT_EQ(m[i], 0) << i;  // no client time
  EXPECT_EQ(host.log, (std::vector<std::string>{"lock 8", "fx 8"}));
  EXPECT_TRUE(host.messages.empty());
}

// Each refusal has one cause: no matching item, then hp 0, then no player. hp goes back to 5
// before the player is removed so that the causes do not overlap. The final use sends exactly one
// message, for entry 1.
TEST_F(ButtonBar, PotionNeedsALivingPlayerAndAMatchingEntry) {
  host.inventory[0] = {300, 1};
  qm::hud::use_potion(host, true);  // no mana potion
  host.inventory[1] = {201, 1};
  host.v.hp = 0;
  qm::hud::use_potion(host, true);
  host.v.hp = 5;
  host.player = false;
  qm::hud::use_potion(host, true);
  EXPECT_TRUE(host.sent.empty());
  host.player = true;
  qm::hud::use_potion(host, true);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0][11], 1);
}

// A refused slot returns false and casts nothing. An accepted one records the time it was given as
// the slot's flash time, cut to 32 bits.
TEST_F(ButtonBar, SpellSlotRefusedOnCooldown) {
  qm::hud::set_hotbar_spell(0, 12);
  host.cooldown_seconds[12] = 1;
  now += 1000;
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 0, now));
  EXPECT_TRUE(host.log.empty());
  host.cooldown_seconds[12] = 0;
  EXPECT_TRUE(qm::hud::use_hotbar_slot(host, 0, now));
  EXPECT_EQ(host.log, std::vector<std::string>{"cast 12"});
  EXPECT_EQ(qm::hud::hotbar_flash_time(0), static_cast<std::uint32_t>(now));
}

// The result is true even while the guard holds the item back, so true does not mean that the item
// was used. The logged 4 is the inventory entry, not the slot (0) or the item id (300).
TEST_F(ButtonBar, ItemSlotWaitsForTheItemGuard) {
  qm::hud::set_hotbar_item(0, 300);
  host.inventory[4] = {300, 10};
  host.guard = true;
  EXPECT_TRUE(qm::hud::use_hotbar_slot(host, 0, now));
  EXPECT_EQ(host.messages, std::vector<std::string>{"You can use after using the other item. c10 r"});
  EXPECT_TRUE(host.log.empty());
  host.guard = false;
  EXPECT_TRUE(qm::hud::use_hotbar_slot(host, 0, now));
  EXPECT_EQ(host.log, std::vector<std::string>{"use 4"});
}

// The limit is inclusive: 6500 - 5000 = 1500 is still active, 1501 is not. The flag is passed by
// reference and the late call clears it, which is why the last call is false although no time has
// passed.
TEST_F(ButtonBar, ItemGuardLastsUpTo1500Ms) {
  std::uint8_t pending = 1;
  EXPECT_TRUE(qm::hud::recent_flag_active(pending, 5000, 5000));
  EXPECT_TRUE(qm::hud::recent_flag_active(pending, 5000, 6500));
  EXPECT_FALSE(qm::hud::recent_flag_active(pending, 5000, 6501));
  EXPECT_EQ(pending, 0);
  EXPECT_FALSE(qm::hud::recent_flag_active(pending, 5000, 5000)) << "no use waits any more";
}

// An unlocked entry is preferred (6, as 2 is locked), but with both locked the first one is still
// used. Window 2 is put back before the inventory is emptied, so that the last refusal can come
// from the missing item alone.
TEST_F(ButtonBar, ItemSlotChoosesItsEntry) {
  qm::hud::set_hotbar_item(1, 300);
  host.inventory[2] = {300, 1};
  host.inventory[6] = {300, 1};
  host.locked.insert(2);
  EXPECT_TRUE(qm::hud::use_hotbar_slot(host, 1, now));
  host.locked.insert(6);
  EXPECT_TRUE(qm::hud::use_hotbar_slot(host, 1, now));  // all locked: the first
  EXPECT_EQ(host.log, (std::vector<std::string>{"use 6", "use 2"}));
  host.existing_windows.clear();
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 1, now));
  host.existing_windows.insert(2);
  host.inventory.clear();
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 1, now));  // none left
}

// Slot 7 is filled before the count drops to 6, so it is refused for its position and not for
// being empty. Slot 2 is filled before the player goes, for the same reason.
TEST_F(ButtonBar, SlotUseRefusals) {
  qm::hud::set_hotbar_spell(7, 3);
  qm::hud::set_hotbar_slot_count(6);
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 7, now));   // past the count
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, -1, now));
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 2, now));   // empty
  qm::hud::set_hotbar_spell(2, 3);
  host.player = false;
  EXPECT_FALSE(qm::hud::use_hotbar_slot(host, 2, now));
  EXPECT_TRUE(host.log.empty());
}

// At y 512 the x values fall on buttons 0, 3, 5, 6 and 7, which start at 210 + 20i. Button 7 opens
// a different window for roles 1, 2 and 3.
TEST_F(ButtonBar, ClicksOnButtons) {
  struct Case {
    bool mount;
    int role;
    float x;
    std::vector<std::string> log;
    int clicks;
  } cases[] = {
      {false, 0, 211, {"toggle 1"}, 1},  {false, 0, 271, {"toggle 3"}, 1}, {false, 0, 311, {"toggle 19"}, 1},
      {true, 0, 331, {"summon"}, 1},     {false, 1, 351, {"open 38"}, 1},  {false, 3, 351, {"open 37"}, 1},
      {false, 2, 351, {"open 36"}, 1},   {false, 4, 351, {}, 0},
  };
  for (const Case& c : cases) {
    host.log.clear();
    host.clicks = 0;
    host.mount = c.mount;
    host.crusade = true;
    host.v.crusade_role = c.role;
    const auto hit = qm::hud::bar_click(host, c.x, 512, now);
    // The hit is still a button for role 4, where the click does nothing and stays silent.
    EXPECT_EQ(hit.kind, 2) << c.x;
    EXPECT_EQ(host.log, c.log) << c.x << " role " << c.role;
    EXPECT_EQ(host.clicks, c.clicks) << c.x << " role " << c.role;
  }
}

// The count stays within 6 to 10. Setting it directly to 6 plays no sound, so the four clicks
// counted are the four bar_click calls.
TEST_F(ButtonBar, PlusAtTenAndMinusAtSixChangeNothing) {
  qm::hud::bar_click(host, 550, 515, now);
  EXPECT_EQ(qm::hud::bar_slot_count(), 10);
  qm::hud::bar_click(host, 570, 515, now);
  EXPECT_EQ(qm::hud::bar_slot_count(), 9);
  qm::hud::set_hotbar_slot_count(6);
  qm::hud::bar_click(host, 570, 515, now);
  EXPECT_EQ(qm::hud::bar_slot_count(), 6);
  qm::hud::bar_click(host, 550, 515, now);
  EXPECT_EQ(qm::hud::bar_slot_count(), 7);
  EXPECT_EQ(host.clicks, 4);  // the sound plays even when nothing changes
}

TEST_F(ButtonBar, SizeHideTabAndCombatClicks) {
  qm::hud::bar_click(host, 550, 535, now);
  EXPECT_TRUE(qm::hud::bar_is_small());
  // The points used here belong to the full-size bar, so the size must be restored before the next
  // click.
  qm::hud::set_hotbar_small(false);
  qm::hud::bar_click(host, 570, 535, now);
  EXPECT_TRUE(qm::hud::bar_is_hidden());
  // This point brings back a hidden bar; the click must come after the hide click to meet that
  // state.
  qm::hud::bar_click(host, 395, 595, now);
  EXPECT_FALSE(qm::hud::bar_is_hidden());
  qm::hud::bar_click(host, 520, 580, now);
  ASSERT_EQ(host.sent.size(), 1u);
  const auto& m = host.sent[0];
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(m[4] | (m[5] << 8), 2571);
  EXPECT_EQ(m[6], 120);
  // The last four bytes carry the time passed to the click, lowest byte first.
  EXPECT_EQ(static_cast<std::uint32_t>(m[23] | (m[24] << 8) | (m[25] << 16) | (m[26] << 24)),
            static_cast<std::uint32_t>(now));
  EXPECT_EQ(host.clicks, 4);
  // Orb, bars and empty points do nothing and play nothing.
  for (const auto& p : {std::pair{220.0f, 575.0f}, {400.0f, 590.0f}, {475.0f, 599.0f}, {100.0f, 300.0f}}) {
    qm::hud::bar_click(host, p.first, p.second, now);
  }
  EXPECT_EQ(host.clicks, 4);
  EXPECT_EQ(host.sent.size(), 1u);
}

// The second socket uses the potion that use_potion(host, true) looks for. Unlike the buttons, it
// plays no click.
TEST_F(ButtonBar, SocketClickUsesItsPotion) {
  host.inventory[5] = {201, 2};
  qm::hud::bar_click(host, 290, 580, now);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0][11], 5);
  EXPECT_EQ(host.clicks, 0);
}

// The change happens once per reset: a style set back to 1 afterwards is left alone, and the
// pieces are then not used. Styles 2 and 3 both use them.
TEST_F(ButtonBar, StyleOneBecomesTwoOnTheFirstFrameOnly) {
  qm::hud::reset_hud_style_migration();
  host.style = 1;
  qm::hud::migrate_hud_style();
  EXPECT_EQ(host.style, 2);
  EXPECT_TRUE(qm::hud::hud_uses_bar_pieces());
  host.style = 1;
  qm::hud::migrate_hud_style();
  EXPECT_EQ(host.style, 1);
  EXPECT_FALSE(qm::hud::hud_uses_bar_pieces());
  host.style = 3;
  EXPECT_TRUE(qm::hud::hud_uses_bar_pieces());
}

// SetUp has already loaded the art, so it must be reset for the emptied pieces.json to count.
// Style 2 then draws no pieces, and a point inside slot 0 no longer belongs to the bar.
TEST_F(ButtonBar, StyleOneStaysWithoutTheArt) {
  qm::hud::reset_bar_art();
  folder.write("pieces.json", "{\"layouts\": []}");
  qm::hud::reset_hud_style_migration();
  host.style = 1;
  qm::hud::migrate_hud_style();
  EXPECT_EQ(host.style, 1);
  host.style = 2;
  EXPECT_FALSE(qm::hud::hud_uses_bar_pieces());
  EXPECT_FALSE(qm::hud::button_bar_contains(host, 351, 551));
}

// Actions 33 to 42 map to slots 0 to 9, and the neighbours 32 and 43 are not taken. Potion presses
// need 100 ms between them: 99 ms after the first is refused, 100 ms is accepted.
TEST_F(ButtonBar, HotkeysReachSlotsAndPotions) {
  qm::hud::set_hotbar_spell(0, 4);
  qm::hud::set_hotbar_spell(9, 8);
  EXPECT_TRUE(qm::hud::bar_slot_action(host, 33, now));
  EXPECT_TRUE(qm::hud::bar_slot_action(host, 42, now));
  EXPECT_FALSE(qm::hud::bar_slot_action(host, 32, now));
  EXPECT_FALSE(qm::hud::bar_slot_action(host, 43, now));
  EXPECT_EQ(host.log, (std::vector<std::string>{"cast 4", "cast 8"}));
  host.inventory[0] = {200, 5};
  EXPECT_TRUE(qm::hud::bar_potion_hotkey(host, false, now + 1000));
  EXPECT_FALSE(qm::hud::bar_potion_hotkey(host, false, now + 1099));
  // The first use locked entry 0, the one potion carried, so without this the second use would
  // find nothing.
  host.locked.clear();
  EXPECT_TRUE(qm::hud::bar_potion_hotkey(host, false, now + 1100));
  EXPECT_EQ(host.sent.size(), 2u);
}

// The window's own width is 0, yet it contains a point of slot 0: containment follows the bar's
// shapes, not the window's rectangle.
TEST_F(ButtonBar, WindowFromTheFactory) {
  auto window = make_game_window(122, nullptr);
  auto* bar = dynamic_cast<DialogBox_ButtonBar*>(window.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->id, 122);
  EXPECT_FALSE(bar->close_on_right_click);
  EXPECT_FALSE(bar->can_drag());
  EXPECT_FALSE(bar->reserved_query());
  EXPECT_EQ(bar->w, 0);
  EXPECT_TRUE(bar->contains(351, 551));
  EXPECT_FALSE(bar->contains(100, 300));
  EXPECT_TRUE(bar->on_right_click());
  EXPECT_TRUE(bar->on_item_drop());
  bar->on_draw();  // no game: nothing happens
  EXPECT_EQ(bar->w, 0);
}

// Seconds left are rounded up: the entry set at 1000 for 3 seconds ends at 4000, so at 3001 the
// remaining 999 ms count as 1. The fraction is time left over total, 1500 / 3000 at 2500, and a
// total of zero gives 0 rather than a division.
TEST(BarWorldState, SpellCooldownsAndShortNumbers) {
  SpellCooldownList list;
  list.set(4, 3, 3, 1000);
  EXPECT_EQ(list.remaining_seconds(4, 1000), 3);
  EXPECT_EQ(list.remaining_seconds(4, 3001), 1);
  EXPECT_EQ(list.remaining_seconds(4, 4000), 0);
  EXPECT_FLOAT_EQ(list.remaining_fraction(4, 2500), 0.5f);
  EXPECT_EQ(list.remaining_fraction(5, 2500), 0.0f);
  list.set(4, 1, 2, 1000);  // the spell's one entry takes the new time
  EXPECT_EQ(list.remaining_seconds(4, 1000), 1);
  EXPECT_FLOAT_EQ(list.remaining_fraction(4, 1000), 0.5f);
  list.set(6, 0, 0, 0);
  EXPECT_EQ(list.remaining_fraction(6, 0), 0.0f);
  // Whole thousands and millions show no decimals, others show two.
  const std::pair<long long, const char*> numbers[] = {{0, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.50K"},
                                                      {2000000, "2M"}, {1250000, "1.25M"}};
  for (const auto& [n, text] : numbers) EXPECT_EQ(format_short_number(nullptr, static_cast<std::uint64_t>(n)), text) << n;
}

}  // namespace

namespace {

// Every question must have an empty answer when there is neither a game nor a fake host, since the
// bar can ask before a player exists.
TEST(GameBarHost, NothingHappensBeforeTheWorld) {
  qm::hud::set_button_bar_host(nullptr);
  qm::hud::set_button_bar_game(nullptr);
  qm::hud::reset_hotbar_layout();
  qm::hud::ButtonBarHost& host = qm::hud::button_bar_host();
  EXPECT_FALSE(host.has_player());
  EXPECT_EQ(host.inventory_item(0), 0);
  EXPECT_FALSE(host.item_info(200).exists);
  EXPECT_TRUE(host.spell_name(3).empty());
  EXPECT_FALSE(host.window_exists(2));
  EXPECT_FALSE(qm::hud::use_hotbar_slot(0));
  qm::hud::use_potion(false);
  EXPECT_FALSE(host.vitals().poisoned);
}

// max_hp is 12 * 10 + 5 = 125. The experience formula is evaluated for the level after the current
// one: 6 * 100 = 600.
TEST(GameBarHost, ReadsLevelAndItemsFromThePlayerRecord) {
  qm::test::SettingsHome home;
  CPlayer record;
  qm::test::TestGame game;
  ASSERT_TRUE(game.formulas.compile_formula("max_hp", "vit * 10 + level", ""));
  ASSERT_TRUE(game.formulas.compile_formula("level_exp", "level * 100", ""));
  qm::hud::set_button_bar_host(nullptr);
  qm::hud::set_button_bar_game(&game);
  qm::hud::ButtonBarHost& host = qm::hud::button_bar_host();
  record.inventory[2] = std::make_unique<CItem>();
  record.inventory[2]->id = 200;
  record.inventory[2]->count = 7;
  record.vitality = 12;
  record.level = 5;
  EXPECT_EQ(host.inventory_item(2), 0) << "before the world nothing is carried";

  game.player = &record;
  const qm::hud::BarVitals v = host.vitals();
  EXPECT_EQ(v.level, 5);
  EXPECT_EQ(v.max_hp, 125);
  EXPECT_EQ(v.next_level_exp, 600);
  EXPECT_EQ(host.inventory_item(2), 200);
  EXPECT_EQ(host.inventory_count(2), 7);
  // The game is a local but the pointer to it is global, so it must be cleared before the test
  // returns.
  qm::hud::set_button_bar_game(nullptr);
  game.player = nullptr;
}

}  // namespace
