// F1..F3: storing the item or spell used last with Ctrl, using it without,
// and the 12-byte message that tells the server the three slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/windows/items/spell_caster.h"
#include "tests/client/world/keys/keys_fixture.h"

namespace {

using qm::test::Bytes;

// Sets the last used value and the shortcut slots by hand, then stores or uses a hotkey and checks
// the slots, the log and the bytes sent. An item is held as its slot number, a spell as 100 plus
// its number, and -1 means empty. Storing and using go through the same call; whether Ctrl is down
// decides which happens.
constexpr int kCtrl = 17;

class FunctionHotkeys : public qm::test::KeysFixture {
 protected:
  // Starts with no shortcut set, so a test sees only the slots it fills.
  FunctionHotkeys() { game.slot_shortcuts.fill(-1); }
  std::vector<std::string> help_lines(int key) const {
    const std::string f = std::to_string(key);
    return {" There is no item or magic for hotkey selected.",
            " To Equip an item, weapon, or magic in the F" + f + " Key",
            " Cast a spell first then press the [control]-[F" + f + "] to set as a hotkey"};
  }
  // Ctrl is let go again so that a later use_function_hotkey() in the same test uses the slot and
  // does not store.
  void store(int slot) {
    hold(kCtrl);
    game.use_function_hotkey(slot);
    let_go(kCtrl);
  }
  // Four fixed bytes, two zeros, then the slots with the low byte first: 112 becomes 70 00 and -1
  // becomes FF FF.
  static Bytes message(std::int16_t a, std::int16_t b, std::int16_t c) {
    const auto lo = [](std::int16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto hi = [](std::int16_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
    return {0x90, 0x42, 0xC9, 0x0F, 0, 0, lo(a), hi(a), lo(b), hi(b), lo(c), hi(c)};
  }
};

TEST_F(FunctionHotkeys, NothingUsedYetPostsTheHelpAndSendsNothing) {
  auto sent = sent_by(0, [&] { store(2); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(event_lines(), help_lines(2));
  EventMessageLog::instance().clear();
  game.use_function_hotkey(2);
  EXPECT_EQ(event_lines(), help_lines(2)) << "an empty hotkey used gives the same lines";
}

TEST_F(FunctionHotkeys, StoringASpellSendsTheThreeSlots) {
  game.magic_table[12] = std::make_unique<CMagic>();
  game.magic_table[12]->name = "Fire Ball";
  // The last two shortcuts are set to show that they stay out of the message, which carries the
  // first three.
  game.slot_shortcuts = {-1, 5, -1, 44, 45};
  game.last_used_hotkey_value = 112;
  auto sent = sent_by(1, [&] { store(1); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], message(112, 5, -1));
  EXPECT_TRUE(posted("Magic(Fire Ball) : set to [F1]."));

  game.use_function_hotkey(1);
  EXPECT_EQ(SpellCaster::instance().last_requested_spell(), 12);
}

// 150 names spell 50 and 7 an item slot, neither of which is filled here. Unlike an empty value,
// which sends nothing, these clear both the slot and the last used value, and the message goes out
// with -1.
TEST_F(FunctionHotkeys, AMissingSpellOrItemClearsTheSlotAndStillSends) {
  const struct {
    std::int16_t last;
  } rows[] = {{150}, {7}};
  for (const auto& row : rows) {
    game.slot_shortcuts = {3, 3, 3, -1, -1};
    game.last_used_hotkey_value = row.last;
    auto sent = sent_by(1, [&] { store(3); });
    ASSERT_EQ(sent.size(), 1u) << row.last;
    EXPECT_EQ(sent[0], message(3, 3, -1)) << row.last;
    EXPECT_EQ(game.last_used_hotkey_value, -1) << row.last;
  }
}

TEST_F(FunctionHotkeys, StoringAnItemNamesIt) {
  define_item(77, "Red Potion");
  give_item(6, 77);
  game.last_used_hotkey_value = 6;
  auto sent = sent_by(1, [&] { store(2); });
  ASSERT_EQ(sent.size(), 1u);
  // Key numbers start at 1 and slots at 0, so F2 is index 1.
  EXPECT_EQ(game.slot_shortcuts[1], 6);
  EXPECT_TRUE(posted("Item(Red Potion  ) : set to [F2]."));
}

// Each value is tried in the slot and then as the last used one; 200 and -5 lie outside both
// ranges and count as empty too.
TEST_F(FunctionHotkeys, ValuesFiftyToNinetyNineCountAsEmpty) {
  for (std::int16_t value : {50, 75, 99, 200, -5}) {
    game.slot_shortcuts[0] = value;
    EventMessageLog::instance().clear();
    game.use_function_hotkey(1);
    EXPECT_EQ(event_lines(), help_lines(1)) << value;

    game.last_used_hotkey_value = value;
    EventMessageLog::instance().clear();
    auto sent = sent_by(0, [&] { store(1); });
    EXPECT_TRUE(sent.empty()) << value;
    EXPECT_EQ(event_lines(), help_lines(1)) << value;
  }
}

TEST_F(FunctionHotkeys, FKeysAndShortcutActionsReachTheHotkeys) {
  game.magic_table[3] = std::make_unique<CMagic>();
  game.slot_shortcuts = {103, -1, -1, -1, -1};
  // Key code 112 is F1, so slot 1 with 103 asks for spell 3.
  press(112);
  EXPECT_EQ(SpellCaster::instance().last_requested_spell(), 3);
  game.slot_shortcuts = {-1, -1, 104, -1, -1};
  EXPECT_TRUE(screen->run_key_action(3));
  EXPECT_EQ(SpellCaster::instance().last_requested_spell(), 4);
}

// Mode 3 blocks both ways of sending, through a store and directly, and the store leaves the slot
// and the log untouched.
TEST_F(FunctionHotkeys, NothingOutsideTheWorld) {
  GameModeManager::instance().set_mode(3);
  game.last_used_hotkey_value = 4;
  auto sent = sent_by(0, [&] {
    store(1);
    game.send_function_hotkeys();
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(event_lines().empty());
  EXPECT_EQ(game.slot_shortcuts[0], -1);
}

}  // namespace
