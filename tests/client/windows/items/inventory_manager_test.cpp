// The item rules against a game screen in the world: equip refusals in their
// order, the 2562 request, the equip maps, notice batching on an injected
// frame clock, hotkey release on removal, the drawing order and the weight.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/inventory_texts.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;
namespace t = inventory_text;

// The refusal table equips this slot; rows that do not put another item there act on kSword.
constexpr int kSlot = 3;
constexpr int kSword = 100;

// Gives each test a player who can wear the default item, empty equip maps and an empty event log.
// Tests change one thing, call the shared InventoryManager, and then look at the maps, the posted
// lines or the sent messages.
class InventoryRules : public qm::test::ItemNoticeFixture {
 public:
  // The case table arranges through these.
  using KeysFixture::define_item;
  using KeysFixture::game;
  using KeysFixture::give_item;
  using KeysFixture::player;
  using ItemNoticeFixture::on_game;

  InventoryRules() {
    player().strength = 10;
    player().level = 10;
    player().appearance_type = 1;
    // -1 means no slot in these maps, since 0 is a valid inventory slot.
    game.equip_slots.fill(-1);
    game.previous_equip_slots.fill(-1);
    game.item_order.fill(-1);
    game.slot_shortcut_before = -1;
    game.slot_shortcuts.fill(-1);
    EventMessageLog::instance().clear();
  }
  // The flag lives in a singleton that outlasts the fixture; left set, it would make equip
  // requests in later tests stop without a message.
  ~InventoryRules() override { TravelManager::instance().travel_in_progress = false; }

  // A wearable definition and an instance of it in `slot`.
  CItem& wearable(int slot, int id, int position, const std::string& name = "Sword") {
    // Weight 1000 and level 1 pass for the strength 10 and level 10 set in the constructor, so a
    // refusal comes from what a test changes afterwards.
    CItem& def = define_item(id, name);
    def.equip_position = static_cast<std::uint8_t>(position);
    def.weight = 1000;
    def.required_level = 1;
    give_item(slot, id);
    return def;
  }
  // Dereferences the slot without a check, so an item must have been given to it first.
  CItem& carried(int slot) { return *player().inventory[static_cast<std::size_t>(slot)]; }
  InventoryManager& rules() { return InventoryManager::instance(); }
};

// Each case ends the checks at its own step: the text it posts (none: empty)
// and whether the request still goes out.
struct RefusalCase {
  const char* name;
  // Runs after the per-row reset, so whatever it sets is what equip_item sees.
  std::function<void(InventoryRules&)> arrange;
  // Empty both for a silent refusal and for an accepted request; `sends` tells the two apart.
  const char* text;
  bool sends;
};

TEST_F(InventoryRules, EquipChecksRunInOrder) {
  const std::vector<RefusalCase> cases = {
      {"cannot act", [](InventoryRules& f) { f.player().action = 0xFF; }, "", false},
      {"travelling", [](InventoryRules&) { TravelManager::instance().travel_in_progress = true; }, "", false},
      {"locked", [](InventoryRules& f) { f.rules().lock_slot(kSlot); }, t::kInUse, false},
      {"slate on map 35",
       [](InventoryRules& f) {
         f.define_item(867, "Slate").equip_position = 6;
         f.give_item(kSlot, 867);
         f.on_game->slate_active = 1;
         f.game.map_index = 35;
       },
       t::kSlateHere, false},
      {"slate elsewhere",
       [](InventoryRules& f) {
         f.define_item(867, "Slate").equip_position = 6;
         f.give_item(kSlot, 867);
         f.on_game->slate_active = 1;
         // Same slate state as the row before; only the map differs, and it selects the other
         // text.
         f.game.map_index = 2;
       },
       t::kOtherSlate, false},
      {"modal window", [](InventoryRules& f) { f.on_game->dialogs()->enable_dialog(27, 0, 0, 0, nullptr); },
       t::kTransaction, false},
      {"team cape",
       [](InventoryRules& f) {
         f.game.get_item_config(kSword)->equip_position = 12;
         f.game.map_key = "team";
         f.game.team_event_active = 1;
       },
       t::kTeamEvent, false},
      {"team boots, worn",
       [](InventoryRules& f) {
         // The item is already worn, yet the team event still refuses: this check comes before the
         // shortcut that lets worn items go straight to the request.
         f.game.get_item_config(kSword)->equip_position = 5;
         f.game.equipped[kSlot] = 1;
         f.game.map_key = "team";
         f.game.team_event_active = 1;
       },
       t::kTeamEvent, false},
      {"cape elsewhere, worn: toggles",
       [](InventoryRules& f) {
         // The event flag is still set here, so it is the map key that lets the cape through.
         f.game.get_item_config(kSword)->equip_position = 12;
         f.game.equipped[kSlot] = 1;
         f.game.map_key = "middleland";
         f.game.team_event_active = 1;
       },
       "", true},
      {"worn: request only, even exhausted",
       [](InventoryRules& f) {
         // Durability 0 refuses an item that is not worn, but taking one off must still work.
         f.game.equipped[kSlot] = 1;
         f.carried(kSlot).durability = 0;
       },
       "", true},
      {"quiver skips durability and weight",
       [](InventoryRules& f) {
         // Either the weight or the durability would refuse an ordinary item; use_kind 1 passes
         // both checks.
         CItem* def = f.game.get_item_config(kSword);
         def->use_kind = 1;
         def->weight = 60000;
         f.carried(kSlot).durability = 0;
       },
       "", true},
      {"not wearable", [](InventoryRules& f) { f.game.get_item_config(kSword)->equip_position = 0; },
       t::kNotAvailable, false},
      {"exhausted", [](InventoryRules& f) { f.carried(kSlot).durability = 0; }, t::kExhausted, false},
      {"too heavy", [](InventoryRules& f) { f.game.get_item_config(kSword)->weight = 11000; }, t::kTooHeavy,
       false},
      {"Light 5 of 10000 needs 8: refused at 7",
       [](InventoryRules& f) {
         // Attribute bytes 6 and 5 are Light at level 5, which takes a fifth off: 10000 becomes
         // 8000. Each point of strength carries 1000, so 7 falls short.
         f.game.get_item_config(kSword)->weight = 10000;
         f.carried(kSlot).attribute_bytes[1] = 6;
         f.carried(kSlot).attribute_bytes[2] = 5;
         f.player().strength = 7;
       },
       t::kTooHeavy, false},
      {"Light 5 of 10000 needs 8: taken at 8",
       [](InventoryRules& f) {
         f.game.get_item_config(kSword)->weight = 10000;
         f.carried(kSlot).attribute_bytes[1] = 6;
         f.carried(kSlot).attribute_bytes[2] = 5;
         // 8 * 1000 equals the reduced weight exactly, and equal is enough.
         f.player().strength = 8;
       },
       "", true},
      {"level too low", [](InventoryRules& f) { f.game.get_item_config(kSword)->required_level = 11; },
       t::kLevelTooLow, false},
      {"progress flag waives the level",
       [](InventoryRules& f) {
         // The item asks for one level more than the player's 10; the non-zero first attribute
         // byte lifts that check.
         f.game.get_item_config(kSword)->required_level = 11;
         f.carried(kSlot).attribute_bytes[0] = 1;
       },
       "", true},
      {"skill in use", [](InventoryRules& f) { f.on_game->skill_in_use = 1; }, t::kSkillInUse, false},
      {"female item, male look", [](InventoryRules& f) { f.game.get_item_config(kSword)->gender = 2; },
       t::kNotForMale, false},
      {"male item, female look",
       [](InventoryRules& f) {
         f.game.get_item_config(kSword)->gender = 1;
         f.player().appearance_type = 5;
       },
       t::kNotForFemale, false},
      {"look 0 never refused",
       [](InventoryRules& f) {
         // Gender 2 is refused for look 1 but not for look 0: a look that counts as neither male
         // nor female passes.
         f.game.get_item_config(kSword)->gender = 2;
         f.player().appearance_type = 0;
       },
       "", true},
      {"look 7 never refused",
       [](InventoryRules& f) {
         f.game.get_item_config(kSword)->gender = 1;
         f.player().appearance_type = 7;
       },
       "", true},
      {"reputation 99",
       [](InventoryRules& f) {
         // Replaces the sword in the slot with id 849, whose reputation limit is inclusive: 99
         // fails and 100 passes.
         f.wearable(kSlot, 849, 6, "Medal");
         f.player().reputation = 99;
       },
       t::kNeedsReputation, false},
      {"reputation 100",
       [](InventoryRules& f) {
         f.wearable(kSlot, 849, 6, "Medal");
         f.player().reputation = 100;
       },
       "", true},
      {"corruption -99",
       [](InventoryRules& f) {
         // The mirror of the reputation rule: the value has to go down to -100, so -99 is not yet
         // enough.
         f.wearable(kSlot, 4960, 6, "Mark");
         f.player().reputation = -99;
       },
       t::kNeedsCorruption, false},
      {"corruption -100",
       [](InventoryRules& f) {
         f.wearable(kSlot, 4960, 6, "Mark");
         f.player().reputation = -100;
       },
       "", true},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture, so what a row alters has to be put back before the next. A new
    // row that touches other state needs its own reset in this block.
    wearable(kSlot, kSword, 8);
    // An accepted equip marks the slot as worn. Left set, the next row would take the path for
    // worn items and skip the checks it is meant to reach.
    game.equipped.fill(0);
    game.map_key.clear();
    game.team_event_active = 0;
    game.map_index = 0;
    player().action = 0;
    player().strength = 10;
    player().appearance_type = 1;
    player().reputation = 0;
    on_game->slate_active = 0;
    on_game->skill_in_use = 0;
    // The modal row leaves this window open, which would refuse the rows after it.
    on_game->dialogs()->disable_dialog(27);
    rules().unlock_all_slots();
    TravelManager::instance().travel_in_progress = false;
    EventMessageLog::instance().clear();
    // Comes after the log is cleared, so the lines compared below belong to this row alone.
    c.arrange(*this);
    const auto sent = sent_by(c.sends ? 1 : 0, [&] { rules().equip_item(kSlot); });
    EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
    const std::string text = c.text;
    if (text.empty()) {
      // front() is evaluated only when the expectation fails, and then the list has at least one
      // line.
      EXPECT_TRUE(event_lines().empty()) << event_lines().front();
    } else {
      EXPECT_EQ(event_lines(), std::vector<std::string>{text});
    }
  }
}

TEST_F(InventoryRules, EquipRequestIsTheCommonCommandWithTheSlot) {
  wearable(7, kSword, 8);
  player().x = 301;
  player().y = 402;
  const auto sent = sent_by(1, [&] { rules().equip_item(7); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu) << "the common command id";
  EXPECT_EQ(qm::test::u16_at(m, 4), 2562);
  EXPECT_EQ(qm::test::u16_at(m, 6), 301);
  EXPECT_EQ(qm::test::u16_at(m, 8), 402);
  EXPECT_EQ(m[10], 0);
  // The slot follows the single byte at offset 10, so this and the next 32-bit fields sit at odd
  // offsets.
  EXPECT_EQ(u32_at(m, 11), 7u);
  EXPECT_EQ(u32_at(m, 15), 0u);
  EXPECT_EQ(u32_at(m, 19), 0u);
  EXPECT_EQ(game.last_action, 7);
  // The maps change as soon as the request goes out; no server reply is fed in here.
  EXPECT_EQ(game.equip_slots[8], 7);
  EXPECT_EQ(game.equipped[7], 1);
}

TEST_F(InventoryRules, QuiverItemsTakePositionFourteen) {
  // The definition says position 6, but use_kind 1 sends the item to 14 instead.
  wearable(2, 400, 6, "Quiver").use_kind = 1;
  rules().equip_item(2);
  EXPECT_EQ(game.equip_slots[14], 2);
  EXPECT_EQ(game.equip_slots[6], -1) << "its own position is not used";
  EXPECT_EQ(game.equipped[2], 1);
  EXPECT_EQ(game.last_action, -1) << "only accepted wearables record the action";
}

TEST_F(InventoryRules, RingsFillTheirOwnPosition) {
  wearable(1, 200, 10, "Ring A");
  wearable(2, 201, 10, "Ring B");
  wearable(3, 202, 11, "Ring C");
  rules().equip_item(1);
  rules().equip_item(3);
  EXPECT_EQ(game.equip_slots[10], 1);
  EXPECT_EQ(game.equip_slots[11], 3) << "position 11 is filled, 10 kept";
  EXPECT_EQ(game.equipped[1], 1);
  // Position 10 is taken by slot 1, so the old ring loses its worn flag and moves to the previous
  // map, while the ring at 11 stays untouched.
  rules().equip_item(2);
  EXPECT_EQ(game.equip_slots[10], 2) << "a second position-10 ring replaces the first";
  EXPECT_EQ(game.previous_equip_slots[10], 1);
  EXPECT_EQ(game.equipped[1], 0);
  EXPECT_EQ(game.equipped[3], 1);
}

TEST_F(InventoryRules, WeaponOverWeaponClearsAndRecordsTheOld) {
  wearable(4, kSword, 8);
  wearable(5, 101, 8, "Axe");
  rules().equip_item(4);
  rules().equip_item(5);
  // Both weapons use position 8. The old slot's flag has to be cleared, or two weapons would count
  // as worn.
  EXPECT_EQ(game.equipped[4], 0);
  EXPECT_EQ(game.equipped[5], 1);
  EXPECT_EQ(game.equip_slots[8], 5);
  EXPECT_EQ(game.previous_equip_slots[8], 4);
}

TEST_F(InventoryRules, StatAccessoriesSetTheirBonusAndSound) {
  struct Case {
    int id;
    int upgrade;
    int bonus_index;
    int bonus;
    int sound;
  };
  // The bonus grows with the upgrade level plus one: 1110 at upgrade 4 gives 10 * (4 + 1) = 50,
  // and 4995 at upgrade 2 gives 1 * (2 + 1) = 3. Ids 1108 and 1110 fill indexes 0 and 2, ids 4995
  // and 4997 fill 4 and 6.
  const Case cases[] = {{1108, 0, 0, 10, 52}, {1110, 4, 2, 50, 52}, {4995, 2, 4, 3, 52}, {4997, 0, 6, 1, 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CItem& def = wearable(6, c.id, 11, "Charm");
    def.type = 2;
    carried(6).upgrade_level() = static_cast<std::uint8_t>(c.upgrade);
    // Slot 6 is reused by each case; still marked as worn, it would be taken off instead of put
    // on.
    game.equipped.fill(0);
    game.accessory_bonuses.fill(0);
    AudioManager::instance().clear_sound_requests();
    rules().equip_item(6);
    EXPECT_EQ(game.accessory_bonuses[static_cast<std::size_t>(c.bonus_index)], c.bonus);
    // The whole list is compared, so the ordinary equip sound 28 must not be played as well.
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, c.sound}}));
  }
  AudioManager::instance().clear_sound_requests();
  wearable(7, kSword, 8);
  rules().equip_item(7);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 28}}));
}

TEST_F(InventoryRules, EquipNoticesBatchWithinFiftyMs) {
  wearable(1, kSword, 8, "Sword");
  wearable(2, 101, 7, "Shield");
  wearable(3, 102, 1, "Helm");
  // Each equip restarts the 50 ms wait: the last one is at 1040, so the batch is due at 1090, not
  // at 1050.
  game.game_time_ms = 1000;
  rules().equip_item(1);
  game.game_time_ms = 1020;
  rules().equip_item(2);
  game.game_time_ms = 1040;
  rules().equip_item(3);
  rules().flush_notices(1089);
  EXPECT_TRUE(event_lines().empty()) << "not yet 50 ms after the last";
  rules().flush_notices(1090);
  EXPECT_EQ(event_lines(), std::vector<std::string>{"You equipped 3 items."});

  EventMessageLog::instance().clear();
  // Without this, equipping slot 1 again would count as taking it off.
  game.equipped.fill(0);
  game.game_time_ms = 2000;
  rules().equip_item(1);
  // 60 ms after the first, so the two no longer share a batch and each gets a line with its own
  // name.
  game.game_time_ms = 2060;
  rules().equip_item(2);
  rules().flush_notices(2110);
  EXPECT_EQ(event_lines(), (std::vector<std::string>{"You equipped Sword.", "You equipped Shield."}));
}

TEST_F(InventoryRules, ReleaseLinesBatchAndSurviveAnEquipFlush) {
  rules().queue_release_notice("Cape", 100);
  rules().queue_release_notice("Boots", 120);
  // 120 + 50 = 170: the wait runs from the last queued release, and the limit itself counts as
  // due.
  rules().flush_notices(170);
  EXPECT_EQ(event_lines(), std::vector<std::string>{"Released 2 items."});
  EventMessageLog::instance().clear();

  wearable(1, kSword, 8, "Sword");
  game.game_time_ms = 500;
  rules().equip_item(1);
  // Only 10 ms after the equip, but the two kinds of notice are not merged. The flush below must
  // not drop the waiting release line, and the equip line comes first.
  rules().queue_release_notice("Cape", 510);
  rules().flush_equip_notice();
  EXPECT_EQ(event_lines(),
            (std::vector<std::string>{"You equipped Sword.", "Item Cape: equipment has been released."}));
}

TEST_F(InventoryRules, RemovingAnItemReleasesItsHotkeys) {
  struct Case {
    const char* name;
    int hotkey;  // 0..5: F1, F2, F3, F10, F11, F12
    const char* key;
    bool sends;
  };
  // The index is not the key number: 3 stands for F10 and 4 for F11. Of these three, only F10 also
  // sends a message.
  const Case cases[] = {{"F1", 0, "1", false}, {"F10", 3, "10", true}, {"F11", 4, "11", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The item is given anew for each case, because removal leaves the slot null.
    wearable(9, kSword, 8, "Sword");
    game.item_hotkeys[static_cast<std::size_t>(c.hotkey)] = 9;
    game.last_action = 9;
    game.equipped[9] = 1;
    EventMessageLog::instance().clear();
    const auto sent = sent_by(c.sends ? 1 : 0, [&] { rules().remove_item(9); });
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(sent[0].size(), 12u);
      EXPECT_EQ(u32_at(sent[0], 0), 0x0FC94290u);
    }
    EXPECT_EQ(event_lines(), std::vector<std::string>{std::string("Item (Sword  ) : has been released from hotkey [F") +
                                                      c.key + "]."});
    // Everything that pointed at slot 9 is cleared along with the item; otherwise the next item
    // put there would inherit its hotkey and worn flag.
    EXPECT_EQ(game.item_hotkeys[static_cast<std::size_t>(c.hotkey)], -1);
    EXPECT_EQ(game.last_action, -1);
    EXPECT_EQ(game.equipped[9], 0);
    EXPECT_EQ(player().inventory[9], nullptr);
  }
}

TEST_F(InventoryRules, BringToFrontPutsTheSlotOnTopOverEveryGap) {
  // Only the first six entries are written; the rest are still -1 from the constructor.
  const std::vector<std::int8_t> start = {0, -1, 2, 3, -1, 5};
  std::copy(start.begin(), start.end(), game.item_order.begin());
  rules().bring_to_front(false, 2);
  // Slot 2 is taken out, 3 and 5 move down over both gaps, and 2 goes right after them, so the
  // free entries end up at the back.
  const std::vector<std::int8_t> expected = {0, 3, 5, 2, -1, -1};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), game.item_order.begin()));
  rules().bring_to_front(true, 0);
  EXPECT_EQ(game.item_order[0], 0) << "skip leaves the order";
  rules().bring_to_front(false, 50);
  EXPECT_EQ(game.item_order[3], 2) << "a slot past 49 leaves the order";
}

TEST_F(InventoryRules, WeightCountsLightAndCapsAtInt32) {
  define_item(300, "Stone").weight = 1000;
  give_item(0, 300, 3);
  define_item(301, "Light").weight = 10000;
  give_item(1, 301).attribute_bytes[1] = 6;
  carried(1).attribute_bytes[2] = 5;
  // Gold is left out of the weight: counted, these 5000 pieces would add 5,000,000.
  define_item(90, "Gold").weight = 1000;
  give_item(2, 90, 5000);
  give_item(3, 5000);  // no definition: skipped
  // Three stones of 1000, plus the Light item reduced from 10000 to 8000.
  EXPECT_EQ(rules().total_weight(), 3000 + 8000);
  define_item(302, "Heavy").weight = 65000;
  // 65000 * 100,000,000 is far beyond 32 bits, so the sum has to be formed in a wider type and
  // then capped.
  give_item(4, 302, 100000000);
  EXPECT_EQ(rules().total_weight(), 2147483647);
  // Counts filled slots, not stacks or weight: the gold and the item with no definition are
  // included.
  EXPECT_EQ(rules().count_inventory_items(), 5);
}

TEST_F(InventoryRules, LocksAndChecksOnEmptyAndOutOfRangeSlots) {
  EXPECT_FALSE(rules().check_slot_in_use(12)) << "empty slot";
  EXPECT_TRUE(event_lines().empty());
  give_item(12, kSword);
  EXPECT_TRUE(rules().try_lock_slot(12));
  EXPECT_FALSE(rules().try_lock_slot(12)) << "already locked";
  EXPECT_TRUE(rules().check_slot_in_use(12));
  // Exactly one line: check_slot_in_use posts it, while the failed try_lock_slot before it stays
  // silent.
  EXPECT_EQ(event_lines(), std::vector<std::string>{t::kInUse});
  // 50 is one past the last slot; out-of-range slots are answered with false on both sides.
  EXPECT_FALSE(rules().try_lock_slot(50));
  EXPECT_FALSE(rules().is_slot_locked(-1));
  rules().unlock_all_slots();
  EXPECT_FALSE(rules().is_slot_locked(12));
  // Slot 4 holds no item here, so a mark does not depend on the slot being filled.
  rules().mark_mail_attachment(4);
  EXPECT_TRUE(rules().is_mail_attachment(4));
  rules().clear_mail_attachments();
  EXPECT_FALSE(rules().is_mail_attachment(4));
}

}  // namespace

namespace {

using qm::test::MessageBuilder;

TEST_F(InventoryRules, NameChangeNoticesUnlockEverySlot) {
  for (const std::uint16_t sub_code : {2937, 2939, 3198}) {
    SCOPED_TRACE(sub_code);
    give_item(4, kSword);
    give_item(9, kSword);
    rules().lock_slot(4);
    rules().lock_slot(9);
    // The message carries just its id and sub code and names no slot, so the handler has to
    // release every lock.
    const MessageBuilder m(qm::test::kNotifyId, sub_code);
    game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size());
    EXPECT_FALSE(rules().is_slot_locked(4));
    EXPECT_FALSE(rules().is_slot_locked(9));
    GameModeManager::instance().clear_overlay();
  }
}

TEST_F(InventoryRules, TakeOffNoticeQueuesTheReleaseLine) {
  wearable(2, kSword, 8, "Sword");
  game.equipped[2] = 1;
  game.equip_slots[8] = 2;
  // The queued line takes its time from the game clock, which makes it due at 7000 + 50.
  game.game_time_ms = 7000;
  MessageBuilder m(qm::test::kNotifyId, 2908);
  // Position 8 at offset 6 and slot 2 at offset 8, matching the equip map set above.
  m.i16(6, 8).i16(8, 2);
  notify_item_upgrade(game, 2908, reader(m));
  EXPECT_TRUE(event_lines().empty()) << "batched";
  rules().flush_notices(7050);
  EXPECT_EQ(event_lines(), std::vector<std::string>{"Item Sword: equipment has been released."});
}

}  // namespace
