// The bag as the player uses it in the game screen: what it draws and how,
// the hovered item's tooltip, picking items up past locked and worn ones,
// moving them (Shift: all of an id), Ctrl equipping, taking worn items off,
// chat links, resizing and the per-character settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/bag/dialog_box_item_drop.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Item ids, not inventory slots: carry() takes the slot first and the id second.
constexpr int kSword = 120;
constexpr int kShield = 121;
constexpr int kAxe = 122;
constexpr int kHelm = 123;
constexpr int kRing = 124;
constexpr int kPotion = 130;
constexpr int kShift = 16;
constexpr int kCtrl = 17;

class Bag : public qm::test::BagWindowFixture {
 protected:
  // The base constructor has already opened the bag. Equip positions need -1 for empty because 0
  // is a real slot; zeros would say that slot 0 is worn everywhere.
  Bag() {
    game.equip_slots.fill(-1);
    game.previous_equip_slots.fill(-1);
    player().strength = 50;
    player().level = 50;
    // The third argument is the sheet frame, different for each item, so a recorded draw can be
    // traced to its item by frame number. The fourth is the equip position, which decides the
    // conflicts in the Ctrl test.
    define(kSword, "Long Sword", 1, 8);
    define(kShield, "Wooden Shield", 2, 7);
    define(kAxe, "Great Axe", 3, 9);
    define(kHelm, "Leather Helm", 5, 1);
    define(kRing, "Ring", 6, 10);
    CItem& potion = define(kPotion, "Healing Potion", 4);
    potion.type = 1;
    potion.stackable = 1;
    // The log is shared by the whole process, so lines from an earlier test could otherwise
    // satisfy a check on posted text.
    EventMessageLog::instance().clear();
  }
  // Wearing is kept in two places that must agree: a flag per slot and the slot per position.
  // wear(2, 1) sets equipped[2] to 1 and equip_slots[1] to 2. No message is sent.
  void wear(int slot, int position) {
    game.equipped[static_cast<std::size_t>(slot)] = 1;
    game.equip_slots[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(slot);
  }
  std::string read(const std::filesystem::path& relative) {
    std::ifstream in(folder.path() / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::uint16_t command_of(const Bytes& m) { return u16_at(m, 4); }
  // The slots whose equip command (2562) a double click on the item sends.
  std::vector<int> worn_by_double_click(const CItem& item) {
    const auto sent = sent_by(1, [&] {
      tap(item_x(item), item_y(item));
      // The clock is moved by hand; 100 between the two taps is short enough to count as a double
      // click.
      now += 100;
      tap(item_x(item), item_y(item));
    });
    std::vector<int> slots;
    for (const Bytes& m : sent) {
      // The size is tested first because shorter messages, such as the 11-byte item move, have no
      // bytes at offset 11 where the slot is read.
      if (m.size() == 27 && command_of(m) == 2562) slots.push_back(static_cast<int>(u32_at(m, 11)));
    }
    return slots;
  }
};

// Five items are carried, but the worn helm (slot 2) and the mail-marked shield (slot 3) are
// skipped. That leaves sword, potion and ring, plus a second draw of the hovered sword: four in
// all.
TEST_F(Bag, DrawsItemsInOrderWithLockAndHoverLooks) {
  const CItem& sword = carry(0, kSword, 10, 10);
  carry(1, kPotion, 60, 10);
  carry(2, kHelm, 100, 10);
  carry(3, kShield, 100, 60);
  CItem& tinted = carry(4, kRing, 10, 60);
  tinted.colour = 3;
  InventoryManager::instance().lock_slot(1);
  InventoryManager::instance().lock_slot(4);
  wear(2, 1);
  InventoryManager::instance().mark_mail_attachment(3);

  const auto draws = draw_at(item_x(sword), item_y(sword));
  EXPECT_EQ(bag().hovered_slot, 0);
  ASSERT_EQ(draws.size(), 4u) << "worn and mail-marked items are not drawn; the hovered one twice";
  EXPECT_EQ(draws[0].frame, 1);
  EXPECT_FLOAT_EQ(draws[0].params.alpha, 1.0f);
  EXPECT_EQ(draws[0].x, bag().x + 10 + 32);
  EXPECT_EQ(draws[0].y, bag().y + 10 + 44);
  // The highlight comes straight after the item's own draw, before the next item, so items higher
  // in the order still cover it.
  EXPECT_EQ(draws[1].frame, 1);
  EXPECT_FLOAT_EQ(draws[1].params.alpha, 0.6f) << "the hover highlight";
  EXPECT_EQ(draws[2].frame, 4);
  EXPECT_FLOAT_EQ(draws[2].params.alpha, 0.25f) << "a locked item";
  EXPECT_EQ(draws[3].frame, 6);
  EXPECT_TRUE(draws[3].params.tint);
  // The tint changes the strength used for a locked item: 0.7 here against 0.25 for the untinted
  // potion.
  EXPECT_FLOAT_EQ(draws[3].params.alpha, 0.7f) << "a locked tinted item";

  // A locked item under the mouse is hovered but not highlighted; a worn
  // one is hovered too, though not drawn.
  EXPECT_EQ(draw_at(item_x(sword) + 50, item_y(sword)).size(), 3u);
  // The sword's centre plus 50 is the potion's centre, as their x values are 10 and 60. The three
  // draws were sword, potion and ring, once each.
  EXPECT_EQ(bag().hovered_slot, 1);
  draw_at(bag().x + 100 + 32 + 5, bag().y + 10 + 44 + 5);
  EXPECT_EQ(bag().hovered_slot, 2);
}

// All three items share one place, and carry() puts later ones on top, so the search has to go
// down past the potion and the helm to reach the sword.
TEST_F(Bag, APressPassesOverLockedAndWornItems) {
  const CItem& sword = carry(0, kSword, 10, 10);
  carry(1, kHelm, 10, 10);
  carry(2, kPotion, 10, 10);
  wear(1, 1);
  InventoryManager::instance().lock_slot(2);
  hand(item_x(sword), item_y(sword), true);
  // Type 2 is an item, and the selected id is then its inventory slot, not its item id.
  EXPECT_EQ(mouse_cursor::selected_type(), 2);
  EXPECT_EQ(mouse_cursor::selected_id(), 0) << "the sword below the worn helm and the locked potion";
  hand(item_x(sword), item_y(sword), false);

  // With only locked items under it, the press drags the window.
  InventoryManager::instance().lock_slot(0);
  // The helm is still worn and the potion still locked, so locking the sword leaves nothing to
  // pick up. The selection becomes type 1, with the window's id.
  hand(item_x(sword), item_y(sword), true);
  EXPECT_EQ(mouse_cursor::selected_type(), 1);
  EXPECT_EQ(mouse_cursor::selected_id(), DialogBox_Inventory::kId);
  hand(item_x(sword), item_y(sword), false);
}

TEST_F(Bag, DraggingAnItemTellsTheServerItsNewPlace) {
  CItem& sword = carry(0, kSword, 10, 10);
  // Taken before the drag, because item_x() and item_y() follow the item as it moves.
  const int from_x = item_x(sword);
  const int from_y = item_y(sword);
  // The item keeps its offset from the pointer, so moving the mouse by 30 and 20 takes it from 10,
  // 10 to 40, 30.
  const auto sent = sent_by(1, [&] { drag(from_x, from_y, from_x + 30, from_y + 20); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 11u);
  EXPECT_EQ(u32_at(m, 0), 0x180ACE0Au);
  EXPECT_EQ(u16_at(m, 4), 0);
  EXPECT_EQ(m[6], 0);
  // Places are signed 16-bit values, since an item may lie a little left of or above the bag's
  // origin; the cast restores the sign.
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 7)), 40);
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 9)), 30);
  EXPECT_EQ(sword.x, 40);
  EXPECT_EQ(sword.y, 30);

  // Far outside the bag's right edge the item stops at its limit.
  const auto far = sent_by(1, [&] { drag(item_x(sword), item_y(sword), bag().x + bag().w - 2, item_y(sword)); });
  ASSERT_EQ(far.size(), 1u);
  // The expected value comes from item_limits() with the bag's present size, so this checks that
  // the drag uses the limit, not what the limit is.
  EXPECT_EQ(sword.x, bag::item_limits(qm::test::kBagFrame, qm::test::kBagFrame, 0, 0, bag().w, bag().h).x.hi);
}

// The three potions start at different places and all end at 30, 15, the place of the dragged one.
// They are stacked there, not each moved by the same distance.
TEST_F(Bag, ShiftMovesEveryItemOfTheIdOneMessageEach) {
  const CItem& first = carry(3, kPotion, 10, 10);
  carry(7, kPotion, 60, 60);
  carry(9, kPotion, 100, 20);
  const CItem& sword = carry(1, kSword, 100, 100);
  const int from_x = item_x(first);
  const int from_y = item_y(first);
  // Shift stays down from before the press until after the release, so the whole drag counts as a
  // Shift drag.
  hold(kShift);
  const auto sent = sent_by(3, [&] { drag(from_x, from_y, from_x + 20, from_y + 5); });
  let_go(kShift);
  ASSERT_EQ(sent.size(), 3u);
  std::vector<int> slots;
  for (const Bytes& m : sent) {
    ASSERT_EQ(m.size(), 11u);
    EXPECT_EQ(u32_at(m, 0), 0x180ACE0Au);
    slots.push_back(m[6]);
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 7)), 30);
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 9)), 15);
  }
  // The order of the messages is left open; just the set of slots matters.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int>{3, 7, 9}));
  for (int s : {3, 7, 9}) EXPECT_EQ(player().inventory[static_cast<std::size_t>(s)]->x, 30);
  EXPECT_EQ(sword.x, 100) << "other items stay";
}

// Items are tried from the top down, with jewellery first. In the third case the ring (slot 2)
// goes first, then the sword (1), then the helm (0). An item that conflicts with one already
// chosen is passed over, so of two swords just the upper one is sent.
TEST_F(Bag, CtrlEquipsWhatIsUnderTheMouseWithoutConflicts) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> items;  // (slot, id), bottom first
    std::vector<int> equipped;               // slots in the order sent
  } cases[] = {
      {"two-hand weapon over a shield: only the upper one", {{0, kShield}, {1, kAxe}}, {1}},
      {"shield over a two-hand weapon: only the shield", {{0, kAxe}, {1, kShield}}, {1}},
      {"jewellery before the rest", {{0, kHelm}, {1, kSword}, {2, kRing}}, {2, 1, 0}},
      {"one item per position", {{0, kSword}, {1, kSword}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty bag with nothing worn; equipment left from the case before
    // would change which items conflict.
    for (auto& item : player().inventory) item.reset();
    game.item_order.fill(-1);
    game.equipped.fill(0);
    game.equip_slots.fill(-1);
    for (const auto& [slot, id] : c.items) carry(slot, id, 10, 10);
    // Every item of the case lies at 10, 10, so the first one gives the point that covers them
    // all.
    const CItem& any = *player().inventory[static_cast<std::size_t>(c.items[0].first)];
    hold(kCtrl);
    const auto sent = sent_by(c.equipped.size(), [&] { tap(item_x(any), item_y(any)); });
    let_go(kCtrl);
    std::vector<int> slots;
    for (const Bytes& m : sent) {
      if (m.size() == 27 && command_of(m) == 2562) slots.push_back(static_cast<int>(u32_at(m, 11)));
    }
    // Compared without sorting, because the order of sending is part of the rule.
    EXPECT_EQ(slots, c.equipped);
  }
}

TEST_F(Bag, DroppingAWornItemInTheBagTakesItOff) {
  const CItem& helm = carry(2, kHelm, 10, 10);
  wear(2, 1);
  // The character's appearance block is filled by hand, low byte first: the helm's id at 28 and
  // the number 7 at 30. That 7 leads to byte 10 + 7 = 17, which must be cleared along with the id.
  auto& block = player().drawing;
  block[28] = kHelm & 0xFF;
  block[29] = kHelm >> 8;
  block[30] = 7;
  block[31] = 0;
  block[10 + 7] = 9;
  AudioManager::instance().clear_sound_requests();
  // Stands in for a drag begun elsewhere: an item (type 2) from slot 2 is held with no grab
  // offset, so the call to hand() below, with the button up, is the drop.
  mouse_cursor::select(2, 2, 0, 0);
  mouse_cursor::set_press_state(3);
  const int at_x = bag().x + 80;
  const int at_y = bag().y + 100;
  const auto sent = sent_by(2, [&] { hand(at_x, at_y, false); });
  // Two messages in a fixed order: the item's new place first, then the command that takes it off.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(u32_at(sent[0], 0), 0x180ACE0Au);
  const Bytes& off = sent[1];
  ASSERT_EQ(off.size(), 27u);
  EXPECT_EQ(command_of(off), 2570);
  EXPECT_EQ(u32_at(off, 11), 2u);
  EXPECT_EQ(game.equipped[2], 0);
  // Both records that wear() filled must be undone, the flag by slot and the slot by position.
  EXPECT_EQ(game.equip_slots[1], -1);
  EXPECT_EQ(u16_at(Bytes(block.begin(), block.end()), 28), 0) << "the shown helm is gone";
  EXPECT_EQ(u16_at(Bytes(block.begin(), block.end()), 30), 0xFFFF);
  EXPECT_EQ(block[17], 0);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 29}}));
  // With no grab offset the item's corner lands at the pointer: 80 from the bag's edge less the 32
  // of the item origin gives 48.
  EXPECT_EQ(helm.x, at_x - bag().x - 32);
}

TEST_F(Bag, AWornItemStaysOnWhileASkillIsInUse) {
  carry(2, kHelm, 10, 10);
  wear(2, 1);
  on_game->skill_in_use = 1;
  mouse_cursor::select(2, 2, 0, 0);
  mouse_cursor::set_press_state(3);
  // Neither of the two messages of a normal take-off may go out, so the refusal has to come before
  // the item is moved, not just before it is taken off.
  const auto sent = sent_by(0, [&] { hand(bag().x + 80, bag().y + 100, false); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.equipped[2], 1);
  EXPECT_TRUE(posted("You can't release equipment while using current skill."));
}

TEST_F(Bag, TakingOffAStatAccessoryDropsItsBonus) {
  CItem& ring = define(1108, "Ring of Strength", 6, 11);
  ring.type = 2;
  carry(4, 1108, 10, 10);
  wear(4, 11);
  // Set by hand, because wear() marks the ring as worn without applying a bonus.
  game.accessory_bonuses[0] = 30;
  AudioManager::instance().clear_sound_requests();
  mouse_cursor::select(2, 4, 0, 0);
  mouse_cursor::set_press_state(3);
  sent_by(2, [&] { hand(bag().x + 80, bag().y + 100, false); });
  EXPECT_EQ(game.accessory_bonuses[0], 0);
  // A different sound from the helm's: 53 here, 29 there.
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 53}}));
}

TEST_F(Bag, AMiddleClickLinksTheItemIntoTheChatLineUpToFive) {
  const CItem& sword = carry(0, kSword, 10, 10);
  // Press and release are fed within one frame and the bag is drawn directly, without hand() or
  // update_all(), so the click is handled while drawing.
  const auto middle_click = [&] {
    input()->begin_frame();
    input()->feed_mouse_position(item_x(sword), item_y(sword));
    input()->feed_mouse_down(2);
    input()->feed_mouse_up(2);
    bag().on_draw();
  };
  middle_click();
  text_input_manager& box = text_input_manager::instance();
  EXPECT_TRUE(box.is_bound_to(game.chat_input)) << "the chat line opens";
  EXPECT_EQ(game.chat_input, "[Long Sword]");
  // Four more clicks bring the total to five links, separated by single spaces.
  for (int i = 0; i < 4; ++i) middle_click();
  EXPECT_EQ(game.chat_input, "[Long Sword] [Long Sword] [Long Sword] [Long Sword] [Long Sword]");
  middle_click();
  EXPECT_EQ(game.chat_input, "[Long Sword] [Long Sword] [Long Sword] [Long Sword] [Long Sword]");
  const auto& lines = EventMessageLog::instance();
  bool refused = false;
  // The message may be in either list of the log, so both are searched, and text and colour must
  // match on the same line.
  for (const auto* list : {&lines.first(), &lines.second()}) {
    for (const auto& line : *list) refused |= line.text == "(Max 5 item links per message)" && line.colour_code == 4;
  }
  EXPECT_TRUE(refused) << "the sixth link is refused in colour 4";
}

TEST_F(Bag, EdgesResizeWithinLimitsAndItemsReturnAfterAShrink) {
  CItem& far = carry(0, kSword, 180, 140);
  // Resizing is off by default; without this the edge drags below would not change the size.
  bag().resize_enabled = true;
  const int right = bag().x + bag().w;
  const int bottom = bag().y + bag().h;
  // The bottom-right corner pulled in past the minimum.
  drag(right - 2, bottom - 2, right - 400, bottom - 400);
  // The drag asks for far less than the minimum, so the size stops at 200 by 185. The item no
  // longer fits, and its old place is remembered.
  EXPECT_EQ(bag().w, 200);
  EXPECT_EQ(bag().h, 185);
  EXPECT_LT(far.x, 180) << "pushed inside";
  EXPECT_LT(far.y, 140);
  // Start points are computed again because the corner moved with the shrink. The bag then grows
  // to a size where 180, 140 fits once more.
  drag(bag().x + bag().w - 2, bag().y + bag().h - 2, bag().x + 300, bag().y + 300);
  EXPECT_EQ(far.x, 180) << "back where it was";
  EXPECT_EQ(far.y, 140);

  // The left edge dragged past the maximum keeps the right edge still.
  const int keep_right = bag().x + bag().w;
  drag(bag().x + 1, bag().y + 100, bag().x - 500, bag().y + 100);
  EXPECT_EQ(bag().w, 420);
  // The new x must follow from the clamped width, not from the mouse; otherwise the bag would
  // slide left once it reached 420.
  EXPECT_EQ(bag().x + bag().w, keep_right);
}

TEST_F(Bag, SettingsArePerCharacterAndWrittenOnEveryChoice) {
  game.m_character_name = "Ann-Lee";
  // Opening a stream does not create missing folders, so they are made first.
  std::filesystem::create_directories(folder.path() / "save/layouts");
  std::ofstream(folder.path() / "save/layouts/AnnLee_inventory.cfg") << "10 20 300 250 0 1 0 1 5 6\n";
  carry(0, kSword, 10, 10);
  // Drawing is what loads the settings: the bag notices the new character name during the frame,
  // so the checks below need this call.
  draw_at(0, 0);
  EXPECT_EQ(bag().x, 10);
  EXPECT_EQ(bag().y, 20);
  EXPECT_EQ(bag().w, 300);
  EXPECT_EQ(bag().h, 250);
  EXPECT_TRUE(bag().title_at_bottom);
  EXPECT_TRUE(bag().custom_position_set);

  // Title at the bottom: the settings button sits on the bottom row and its
  // menu opens above it.
  const int button_x = bag().x + bag().w - 12;
  // With the loaded place and size the button is at x 10 + 300 - 12 = 298 and y 20 + 250 - 21 + 8
  // = 257.
  const int button_y = bag().y + bag().h - 21 + 8;
  tap(button_x, button_y);
  ASSERT_TRUE(bag().menu_open);
  const int menu_top = bag().y + bag().h - 21 - 90;
  // Rows are 22 high, so the fourth starts 66 below the menu's top at 159; 10 more lands inside
  // it, at 235.
  tap(bag().x + bag().w - 60, menu_top + 3 * 22 + 10);  // "Lock window"
  EXPECT_FALSE(bag().menu_open);
  EXPECT_TRUE(bag().lock_window);
  EXPECT_FALSE(bag().can_drag());
  // Just the fifth number differs from the file as loaded, so one choice must not disturb the
  // other settings.
  EXPECT_EQ(read("save/layouts/AnnLee_inventory.cfg"), "10 20 300 250 1 1 0 1 5 6\n");

  // Another character reads its own file; none gives the defaults.
  game.m_character_name = "Bob";
  draw_at(0, 0);
  EXPECT_EQ(bag().w, 300) << "a missing file changes nothing";
  // Switching character just reads; a file appears when a setting is chosen.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save/layouts/Bob_inventory.cfg"));
}

TEST_F(Bag, PositionModeSetsTheItemPlace) {
  game.m_character_name = "Cy";
  draw_at(0, 0);
  // Here the title is at the top, so the button and menu are measured from the bag's upper edge.
  // The wanted entry is the first row, 18 below the button's row.
  tap(bag().x + bag().w - 12, bag().y + 4 + 8);
  tap(bag().x + bag().w - 60, bag().y + 4 + 18 + 10);  // "Set item position"
  ASSERT_TRUE(bag().position_mode);
  // The marker starts centred across the item area: (225 - 80) / 2 gives 72 in whole numbers.
  EXPECT_EQ(bag().marker_x, (bag().w - 80) / 2);
  const int at_x = bag().x + 32 + 50;
  const int at_y = bag().y + 44 + 40;
  // One click moves the marker but does not save; the offsets 32 and 44 cancel the item origin,
  // leaving 50, 40.
  tap(at_x, at_y);
  EXPECT_EQ(bag().marker_x, 50);
  EXPECT_EQ(bag().marker_y, 40);
  now += 100;
  tap(at_x, at_y);
  EXPECT_FALSE(bag().position_mode) << "a double click confirms";
  EXPECT_TRUE(bag().custom_position_set);
  EXPECT_EQ(bag().custom_x, 50);
  EXPECT_EQ(bag().custom_y, 40);
  // The bag's own place and size are written too, followed by the three switches, the flag for a
  // chosen position and the position itself.
  EXPECT_EQ(read("save/layouts/Cy_inventory.cfg"), "540 210 225 200 0 0 0 1 50 40\n");
}

TEST_F(Bag, ADoubleClickUsesTheItemUnlessAnotherWasJustUsed) {
  const CItem& potion = carry(5, kPotion, 10, 10);
  const int px = item_x(potion);
  const int py = item_y(potion);
  auto sent = sent_by(1, [&] {
    tap(px, py);
    now += 100;
    tap(px, py);
  });
  ASSERT_FALSE(sent.empty());
  // The last message is checked because the taps may send others before the use command.
  EXPECT_EQ(sent.back().size(), 69u);
  EXPECT_EQ(command_of(sent.back()), 2577);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(5));

  // The first use locked the slot. It is freed by hand so that the second refusal is due to the
  // recent use and not to the lock.
  InventoryManager::instance().unlock_slot(5);
  // Long enough to keep the next tap from pairing with the earlier ones, but still too soon for
  // another use.
  now += 1000;
  sent = sent_by(0, [&] {
    tap(px, py);
    now += 100;
    tap(px, py);
  });
  for (const Bytes& m : sent) EXPECT_NE(command_of(m), 2577);
  EXPECT_TRUE(posted("You can use after using the other item."));
}

// What the bag's tooltip drew in one frame: the box of the compact or
// detailed frame (none: no tooltip) and its texts.
struct BagTooltip {
  bool shown = false;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> texts;
  // Matches a whole drawn text, not a part of one.
  bool reads(const std::string& t) const {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
};

class BagHover : public Bag {
 protected:
  BagHover() {
    CItem& shield = define(kShield, "Wooden Shield", 2, 7);
    shield.weight = 1500;  // its weight waits for Shift
    shield.price = 300;
    input()->set_active(true);
  }
  // Input state could outlast the test, so Shift is released here even when the test never pressed
  // it.
  ~BagHover() override { input()->feed_key_up(kLeftShift); }
  // Both recordings are emptied first so that just this frame counts. A tooltip is recognised by
  // its outline colour, and the first such outline gives the box. Texts are collected even without
  // a tooltip and may include the bag's own, so check shown before reads().
  BagTooltip hover(int x, int y) {
    text.clear();
    recorded().shapes.clear();
    draw_at(x, y);
    BagTooltip out;
    for (const auto& s : recorded().shapes) {
      const bool frame = s.kind == qm::test::RecordingRenderer::ShapeCall::kOutline &&
                         s.color.r == 109 && s.color.g == 86 && s.color.b == 49;
      if (!frame) continue;
      out = {true, s.x, s.y, s.width, s.height, {}};
      break;
    }
    for (const auto& d : text.texts()) out.texts.push_back(d.text);
    return out;
  }
  // Fed to the input directly as a key press, unlike kShift, which goes through hold().
  static constexpr int kLeftShift = 160;
  qm::test::RecordingText text;
};

TEST_F(BagHover, TheItemUnderTheMouseShowsItsTooltipBelowIt) {
  const CItem& shield = carry(1, kShield, 10, 10);
  const int mx = item_x(shield);
  const int my = item_y(shield);
  const BagTooltip compact = hover(mx, my);
  ASSERT_TRUE(compact.shown);
  EXPECT_EQ(compact.x, mx);
  EXPECT_EQ(compact.y, my + 25);
  EXPECT_TRUE(compact.reads("WOODEN SHIELD"));
  EXPECT_TRUE(compact.reads("Shift")) << "Hold Shift for details";

  // The key stays down until the fixture's destructor lets it go.
  input()->feed_key_down(kLeftShift);
  const BagTooltip detailed = hover(mx, my);
  ASSERT_TRUE(detailed.shown);
  EXPECT_TRUE(detailed.reads("WOODEN SHIELD"));
  EXPECT_FALSE(detailed.reads("Shift")) << "the details are shown";
  EXPECT_GT(detailed.h, compact.h);
}

TEST_F(BagHover, NoTooltipForWornHeldCoveredOrNothingUnderTheMouse) {
  enum Setting { kWorn, kHeld, kMenu, kCovered };
  const struct {
    const char* what;
    Setting setting;
  } cases[] = {
      {"a worn item, not drawn", kWorn},
      {"the cursor holds an item", kHeld},
      {"the settings menu is open", kMenu},
      {"another window covers the bag there", kCovered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CItem& shield = carry(1, kShield, 10, 10);
    // The potion lies away from the shield and serves the held case: the cursor holds slot 0 while
    // the shield is still under the mouse.
    carry(0, kPotion, 120, 120);
    IDialogBox* front = nullptr;
    switch (c.setting) {
      case kWorn: wear(1, 7); break;
      case kHeld: mouse_cursor::select(2, 0, 0, 0); break;
      case kMenu: bag().menu_open = true; break;
      case kCovered:
        // The bag sits among the top windows: the drop confirmation is one.
        dialogs().enable_dialog(DialogBox_ItemDrop::kId, 0, 0, 0, nullptr);
        front = dialogs().get_dialog(DialogBox_ItemDrop::kId);
        ASSERT_NE(front, nullptr);
        // The confirmation is stretched over the whole bag, so the point above the shield belongs
        // to the window in front.
        front->x = bag().x;
        front->y = bag().y;
        front->w = bag().w;
        front->h = bag().h;
        break;
    }
    EXPECT_FALSE(hover(item_x(shield), item_y(shield)).shown);
    // Undoes all the settings after each case, whichever was used, so that every case has a single
    // reason for showing no tooltip.
    mouse_cursor::clear_selection();
    bag().menu_open = false;
    dialogs().disable_dialog(DialogBox_ItemDrop::kId);
    game.equipped.fill(0);
    game.equip_slots.fill(-1);
  }
  // Without this check the cases above could pass merely because no tooltip was ever drawn.
  EXPECT_TRUE(hover(item_x(*player().inventory[1]), item_y(*player().inventory[1])).shown)
      << "shown again once nothing is in the way";
  EXPECT_FALSE(hover(bag().x + 5, bag().y + 150).shown) << "nothing under the mouse";
}

// Near the right and bottom edges the box moves left and goes above the
// mouse, so the whole of it stays on the 800 x 600 screen.
TEST_F(BagHover, TheTooltipStaysOnTheScreen) {
  // With the default 225 by 200 bag the mouse ends up at 767, 574. A box 25 below it would start
  // at 599, with no room left on the screen.
  bag().x = 800 - bag().w;
  bag().y = 600 - bag().h;
  const CItem& shield = carry(1, kShield, 150, 120);
  input()->feed_key_down(kLeftShift);
  const int mx = item_x(shield);
  const int my = item_y(shield);
  const BagTooltip tip = hover(mx, my);
  ASSERT_TRUE(tip.shown);
  EXPECT_GE(tip.x, 0);
  EXPECT_LE(tip.x + tip.w, 800);
  EXPECT_LT(tip.x, mx) << "moved left";
  EXPECT_LE(tip.y + tip.h, my) << "above the mouse";
  EXPECT_GE(tip.y, 0);
}

// A helm whose effect values 4 and 5 name a stat and its floor asks for that
// stat in the tooltip the bag shows.
TEST_F(BagHover, AHelmThatRaisesAStatRequirementShowsIt) {
  const struct {
    int stat_code;
    const char* label;
  } cases[] = {{10, "Required Str"}, {11, "Required Dex"}, {13, "Required Int"},
               {14, "Required Mag"}, {15, "Required Agi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CItem& helm = define(kHelm, "Leather Helm", 5, 1);
    // Counted from one, the fourth value is the stat's code and the fifth the floor of 75, so they
    // sit at indexes 3 and 4.
    helm.effect_value = {0, 0, 0, static_cast<std::int16_t>(c.stat_code), 75, 0};
    const CItem& carried = carry(1, kHelm, 10, 10);
    const BagTooltip tip = hover(item_x(carried), item_y(carried));
    ASSERT_TRUE(tip.shown);
    EXPECT_TRUE(tip.reads(c.label));
    EXPECT_TRUE(tip.reads("75"));
  }
}

}  // namespace

// A two-handed tool double-clicked in the bag is taken in hand at once.
TEST_F(Bag, ADoubleClickTakesAWearableInHand) {
  const CItem& axe = carry(6, kAxe, 40, 40);
  // The result is a single slot, so the two taps together must send the equip command once.
  EXPECT_EQ(worn_by_double_click(axe), std::vector<int>{6});
  EXPECT_EQ(game.equipped[6], 1);
}

// A hosted tab of the CHARACTER window (its level settings here) opened and
// closed again, with the window itself, must not leave the bag's double
// click without a place to wear the item.
TEST_F(Bag, ADoubleClickWearsAfterTheCharacterWindowHostedATab) {
  const CItem& axe = carry(6, kAxe, 40, 40);
  constexpr int kLevelSettings = 12;
  // Opening the tab also opens the CHARACTER window that hosts it, so both have to be closed, the
  // tab first.
  open_character_tab(&game, kLevelSettings);
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_Character::kId));
  dialogs().disable_dialog(kLevelSettings);
  dialogs().disable_dialog(DialogBox_Character::kId);
  EXPECT_EQ(worn_by_double_click(axe), std::vector<int>{6});
  EXPECT_EQ(game.equipped[6], 1);
}
