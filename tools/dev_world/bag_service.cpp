/*
 * Turns the bag commands of the client into changes of a DemoBag and into the notices that tell
 * the client about them. answer_bag_message is the way in: it checks length, command and slot,
 * then hands the slot to one helper for that action. The helpers rely on those checks and index
 * the bag without repeating them. What each helper leaves behind is a BagAnswer, whose messages go
 * to the client and whose record says what happened even when nothing changed. An entry with id 0
 * is an empty slot everywhere, so a stack that runs out is reset to a default BagEntry.
 */
#include "tools/dev_world/bag_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/mount_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/trap_service.h"

namespace qm::dev_world {

Bytes item_released_bytes(int position, int slot) {
  constexpr std::uint16_t kReleased = 2908;
  return qm::test::MessageBuilder(qm::shared::net::kMsgNotify, kReleased)
      .i16(6, static_cast<std::int16_t>(position))
      .i16(8, static_cast<std::int16_t>(slot))
      .bytes();
}

namespace {

namespace net = qm::shared::net;

// The position message is packed: id in bytes 0 to 3, slot in byte 6, x in bytes 7 and 8, y in
// bytes 9 and 10, which makes the 11 bytes checked before any of them is read.
constexpr std::uint32_t kItemPositionId = 0x180ACE0A;
constexpr std::size_t kItemPositionSize = 11;
constexpr std::uint32_t kWorldEventId = 0x0FA314DB;
constexpr std::uint16_t kItemPresent = 0x0A0C;
constexpr std::size_t kItemEventSize = 63;

// Commands the client sends, read from bytes 4 and 5 of a common command. A new one has to be
// added to is_bag_message, to the filter in answer_bag_message and to its switch, whose default
// case is kUse.
constexpr std::uint16_t kEquipToggle = 2562;
constexpr std::uint16_t kTakeOff = 2570;
constexpr std::uint16_t kDrop = 2561;
constexpr std::uint16_t kUse = 2577;
constexpr std::uint16_t kUpgrade = 2648;
constexpr std::uint16_t kGodly = 2649;

// Sub-codes of the notices sent back, a separate set from the commands above.
constexpr std::uint16_t kDropped = 2847;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kUseAnswered = 3137;
constexpr std::uint16_t kUpgradeResult = 2979;
constexpr std::uint16_t kConverted = 2981;
// Place of attribute byte 1; put_attribute_bytes starts one further on, so the entry's five bytes
// fill 9 to 13.
constexpr std::size_t kStatBytesAt = 8;
constexpr std::size_t kSlayingFamilyAt = 25;
constexpr std::size_t kSlayingBonusAt = 33;
constexpr std::size_t kUpgradeResultSize = 37;
constexpr std::size_t kConvertedSize = 70;
constexpr std::size_t kConvertedIdAt = 64;

Bytes released(int position, int slot) { return item_released_bytes(position, slot); }

std::string slot_text(int slot) { return " slot " + std::to_string(slot); }

// Shared by 2570 and by the toggle 2562 on a worn item; `what` only puts the right command number
// into the record. The position stays in the entry, so the item can be worn again.
BagAnswer take_off(DemoBag& bag, int slot, const char* what) {
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  if (!entry.equipped) return {{}, std::string(what) + slot_text(slot) + " not worn"};
  entry.equipped = false;
  return {{released(entry.position, slot)}, std::string(what) + slot_text(slot) + " released"};
}

// Wearing sends no message, only a record. Each position holds one item: the staff in slot 11 and
// the sword in slot 0 both have position 8, so equipping the staff clears the sword's flag.
BagAnswer equip(DemoBag& bag, int slot) {
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  if (entry.equipped) return take_off(bag, slot, "2562");
  if (entry.position == 0) return {{}, "2562" + slot_text(slot) + " not wearable"};
  // The client already shows the item worn; the one it replaces comes off.
  for (BagEntry& other : bag) {
    // The entry itself is skipped by address, not by id, so a second item of the same id on that
    // position still comes off.
    if (&other != &entry && other.equipped && other.position == entry.position) other.equipped = false;
  }
  entry.equipped = true;
  return {{}, "2562" + slot_text(slot) + " worn"};
}

// An amount below 1 or above the stack means the whole stack: of 30 potions, 5 leaves 25, while 0,
// -1 or 99 drops all 30.
BagAnswer drop(DemoBag& bag, int slot, std::int32_t amount, int x, int y) {
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  // The count is 64 bits wide but the notices carry 32, so one drop moves at most 0x7FFFFFFF units
  // and a larger stack keeps the rest.
  const std::int32_t count = static_cast<std::int32_t>(std::min<std::uint64_t>(entry.count, 0x7FFFFFFF));
  const std::int32_t dropped = amount < 1 || amount > count ? count : amount;
  BagAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kDropped)
                                .i16(6, static_cast<std::int16_t>(slot))
                                .i32(8, dropped)
                                .bytes());
  // The item appears on the ground where the player stands. Its id and durability are read here,
  // before the entry may be cleared below.
  answer.messages.push_back(qm::test::MessageBuilder(kWorldEventId, kItemPresent)
                                .i16(6, static_cast<std::int16_t>(x))
                                .i16(8, static_cast<std::int16_t>(y))
                                .i16(10, entry.id)
                                .i32(12, dropped)
                                .u16(34, entry.durability)
                                .length(kItemEventSize)
                                .bytes());
  answer.record = "2561" + slot_text(slot) + " x" + std::to_string(dropped);
  entry.count -= static_cast<std::uint64_t>(dropped);
  if (entry.count == 0) entry = BagEntry{};
  return answer;
}

// Mount items are tried first and are not used up here; the mount service decides the outcome.
// Without a mount record they fall through to the potion test and end as not usable.
BagAnswer use(DemoBag& bag, int slot, MountRecord* mount) {
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  if (const int type = demo_mount_type(entry.id); type != 0 && mount != nullptr) {
    MountAnswer ridden = answer_mount_use(*mount, type, slot);
    return {std::move(ridden.messages), ridden.record + slot_text(slot)};
  }
  if (entry.id != kDemoPotion) return {{}, "2577" + slot_text(slot) + " not usable"};
  BagAnswer answer;
  --entry.count;
  if (entry.count > 0) {
    // The count notice with its release byte: the client unlocks the stack.
    answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
                                  .i16(6, static_cast<std::int16_t>(slot))
                                  .u64(8, entry.count)
                                  .u8(16, 1)
                                  .bytes());
  } else {
    // The last unit sends two notices, used up and then use answered; a stack with units left
    // sends only its new count.
    answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kUsedUp)
                                  .i16(6, static_cast<std::int16_t>(slot))
                                  .i16(8, 1)
                                  .bytes());
    answer.messages.push_back(
        qm::test::MessageBuilder(net::kMsgNotify, kUseAnswered).i16(6, static_cast<std::int16_t>(slot)).bytes());
    entry = BagEntry{};
  }
  // Clearing the entry set its count to 0, so this reads "left 0" after the last potion.
  answer.record = "2577" + slot_text(slot) + " left " + std::to_string(entry.count);
  return answer;
}

// Every other upgrade succeeds, so both of the window's results are seen.
BagAnswer upgrade_item(BagEntry& entry, int slot) {
  // The try counter rises on each call, also at +15, where no raise is possible. From a fresh
  // entry at +0 the results are +1, +1, +2, +2.
  const bool raise = entry.upgrade_tries++ % 2 == 0 && entry.upgrade_level < 15;
  if (raise) ++entry.upgrade_level;
  BagAnswer answer;
  // Built after the level has changed, since the notice carries the entry's current stats, and
  // sent for a failed try as well.
  answer.messages.push_back(item_data_bytes(entry, slot));
  answer.record = "2648" + slot_text(slot) + (raise ? " raised to +" : " kept at +") +
                  std::to_string(entry.upgrade_level);
  return answer;
}

// Only the hero cape has a godly form here; 0 stands for none. The id changes in place and the
// upgrade level returns to 0, while durability, attributes and bag place stay.
BagAnswer convert(BagEntry& entry, int slot) {
  const std::int16_t godly = entry.id == kDemoHeroCape ? kDemoGodlyCape : 0;
  if (godly == 0) return {{}, "2649" + slot_text(slot) + " not a hero item"};
  entry.id = godly;
  entry.upgrade_level = 0;
  BagAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kConverted)
                                .i16(6, static_cast<std::int16_t>(slot))
                                .u16(9, entry.durability)
                                .i16(kConvertedIdAt, godly)
                                .length(kConvertedSize)
                                .bytes());
  answer.record = "2649" + slot_text(slot) + " now " + std::to_string(godly);
  return answer;
}

}  // namespace

// Byte 1 is left untouched and bytes 2 to 6 are written behind it. The order is fixed by the
// message: both type and value pairs, then the upgrade level.
qm::test::MessageBuilder& put_attribute_bytes(qm::test::MessageBuilder& m, std::size_t byte1_at,
                                              const BagEntry& entry) {
  return m.u8(byte1_at + 1, entry.primary_type)
      .u8(byte1_at + 2, entry.primary_value)
      .u8(byte1_at + 3, entry.secondary_type)
      .u8(byte1_at + 4, entry.secondary_value)
      .u8(byte1_at + 5, entry.upgrade_level);
}

Bytes item_data_bytes(const BagEntry& entry, int slot) {
  qm::test::MessageBuilder m(net::kMsgNotify, kUpgradeResult);
  m.i16(6, static_cast<std::int16_t>(slot));
  return put_attribute_bytes(m, kStatBytesAt, entry)
      .i16(kSlayingFamilyAt, entry.slaying_family)
      .i16(kSlayingBonusAt, entry.slaying_bonus)
      .length(kUpgradeResultSize)
      .bytes();
}

// Each row gives id, count, durability, worn position, equipped, x and y; the remaining fields
// keep their defaults. Slots 0 to 13 are filled without a gap, because landing_slot takes the
// first free one, which is then 14.
DemoBag demo_bag() {
  DemoBag bag{};
  // Worn down to 900 of its 1200, so the blacksmith has something to mend.
  bag[0] = {kDemoSword, 1, 900, 8, true, 6, 4};
  bag[1] = {kDemoShield, 1, 600, 7, false, 58, 4};
  bag[2] = {kDemoHelm, 1, 300, 1, true, 110, 6};
  bag[3] = {kDemoPotion, 30, 0, 0, false, 8, 62};
  // Enough for a stable's common mount ten times over.
  bag[4] = {kDemoGold, kDemoBagGold, 0, 0, false, 54, 66};
  bag[5] = {kDemoWeaponStone, 3, 0, 0, false, 100, 64};
  bag[6] = {kDemoArmourStone, 2, 0, 0, false, 128, 64};
  bag[7] = {kDemoHeroCape, 1, 400, 12, false, 8, 110};
  bag[8] = {kDemoGodlyStone, 1, 0, 0, false, 56, 112};
  bag[9] = {kDemoPendant, 1, 300, 11, false, 100, 112};
  bag[10] = {kDemoFireTorch, 1, 300, 15, true, 150, 112};
  bag[11] = {kDemoStaff, 1, 800, 8, false, 160, 0};
  bag[12] = {kDemoBodice, 1, 300, 2, false, 8, 34};
  bag[13] = {kDemoSkirt, 1, 300, 4, false, 160, 40};
  // Fish to sell to the Fisherman or combine at his counter.
  bag[41] = {kDemoSilverTrout, 4, 0, 0, false, 150, 76};
  // The rod for the fishing key, to be taken in both hands first.
  bag[42] = {kDemoFishingRod, 1, 300, 9, false, 128, 100};
  // The two mount items and a food of each diet, near the end, so what the
  // services hand over still lands from slot 14 on; placed in the bag's gaps.
  bag[44] = {kDemoHorseItem, 1, 0, 0, false, 40, 34};
  bag[45] = {kDemoWolfItem, 1, 0, 0, false, 116, 36};
  bag[46] = {kDemoHay, 20, 0, 0, false, 196, 4};
  bag[47] = {kDemoRawMeat, 20, 0, 0, false, 196, 40};
  bag[48] = {kDemoFeast, 5, 0, 0, false, 196, 76};
  // In the last slot, so what the services hand over still lands from slot 14 on.
  bag[49] = {kDemoMagicTrap, kDemoTrapKits, 0, 0, false, 72, 35};
  // Fire Dmg. 6 and Hit Ratio 18 (both Lv.3); Endurance 24 and Phys. Abs. 9;
  // Slime Slaying 100 (Lv.2).
  bag[0].primary_type = 16;
  // Attributes are set after the rows, since assigning a row replaces the whole entry and would
  // reset them to 0.
  bag[0].primary_value = 6;
  bag[0].secondary_type = 2;
  bag[0].secondary_value = 18;
  bag[1].primary_type = 8;
  bag[1].primary_value = 24;
  bag[1].secondary_type = 8;
  bag[1].secondary_value = 9;
  bag[2].slaying_family = 1;
  bag[2].slaying_bonus = 100;
  return bag;
}

// Empty slots are left out, so a record's index in the result is not its slot; record.slot carries
// that.
std::vector<qm::test::InventoryRecord> bag_records(const DemoBag& bag) {
  std::vector<qm::test::InventoryRecord> out;
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    const BagEntry& entry = bag[slot];
    if (entry.id == 0) continue;
    qm::test::InventoryRecord record;
    record.slot = static_cast<std::uint8_t>(slot);
    record.id = entry.id;
    record.equipped = entry.equipped;
    record.durability = entry.durability;
    record.count = entry.count;
    record.upgrade_level = entry.upgrade_level;
    record.bag_x = entry.x;
    record.bag_y = entry.y;
    record.primary_type = entry.primary_type;
    record.primary_value = entry.primary_value;
    record.secondary_type = entry.secondary_type;
    record.secondary_value = entry.secondary_value;
    record.slaying_family = entry.slaying_family;
    record.slaying_bonus = entry.slaying_bonus;
    record.fisherman_mark = entry.fisherman_mark;
    out.push_back(record);
  }
  return out;
}

// Six bytes are the least that hold the id and the command. The full length is left to
// answer_bag_message, so a message accepted here can still be turned down there.
bool is_bag_message(const Bytes& message) {
  if (message.size() < 6) return false;
  const std::uint32_t id = net::get_u32(message.data());
  if (id == kItemPositionId) return true;
  if (id != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kEquipToggle || command == kTakeOff || command == kDrop || command == kUse || command == kUpgrade ||
         command == kGodly;
}

BagAnswer answer_bag_message(DemoBag& bag, int x, int y, const Bytes& message, MountRecord* mount) {
  // A message too short for an id reads as id 0 and ends at the length check further down.
  const std::uint32_t id = message.size() >= 4 ? net::get_u32(message.data()) : 0;
  if (id == kItemPositionId) {
    if (message.size() != kItemPositionSize) return {{}, "0x180ACE0A of " + std::to_string(message.size()) + " bytes"};
    const int slot = message[6];
    // The slot is one byte and can name up to 255, while the bag ends at 49. Empty slots are
    // refused too, so a place is never stored on an entry without an item.
    if (slot >= static_cast<int>(bag.size()) || bag[static_cast<std::size_t>(slot)].id == 0) {
      return {{}, "0x180ACE0A" + slot_text(slot) + " empty"};
    }
    BagEntry& entry = bag[static_cast<std::size_t>(slot)];
    entry.x = static_cast<std::int16_t>(net::get_u16(message.data() + 7));
    entry.y = static_cast<std::int16_t>(net::get_u16(message.data() + 9));
    return {{}, "0x180ACE0A" + slot_text(slot) + " at " + std::to_string(entry.x) + "," + std::to_string(entry.y)};
  }
  // Must come before the reads at offsets 4, 11 and 15.
  if (message.size() != net::kCommonCommandSize && message.size() != 69) {
    return {{}, "common command of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  const std::uint32_t value1 = net::get_u32(message.data() + 11);
  if (command != kEquipToggle && command != kTakeOff && command != kDrop && command != kUse && command != kUpgrade &&
      command != kGodly) {
    return {{}, "command " + std::to_string(command) + " not served"};
  }
  // Slots come from the client: never index past the bag.
  if (value1 >= bag.size() || bag[value1].id == 0) {
    return {{}, std::to_string(command) + " slot " + std::to_string(value1) + " empty"};
  }
  const int slot = static_cast<int>(value1);
  switch (command) {
    case kEquipToggle: return equip(bag, slot);
    case kTakeOff: return take_off(bag, slot, "2570");
    // The amount is read as signed, so 0xFFFFFFFF becomes -1 and drops the whole stack.
    case kDrop: return drop(bag, slot, static_cast<std::int32_t>(net::get_u32(message.data() + 15)), x, y);
    case kUpgrade: return upgrade_item(bag[value1], slot);
    case kGodly: return convert(bag[value1], slot);
    // Only kUse can get here, as the filter above has turned away every other command.
    default: return use(bag, slot, mount);
  }
}

}  // namespace qm::dev_world
