/*
 * Serves the enchanting commands: it turns bag items into materials and back, raises item stats
 * with them, and moves materials between the store and what the player carries out. Each command
 * is decoded into three numbers and passed to one handler, which tests everything it needs before
 * it changes the bag or the store. Costs, yields and previews come from the client's own
 * enchanting rules, so both sides work from the same tables. A handler answers with the notices
 * that bring the client's copy up to date and with a line for the record. Nearly all counts are
 * reached through one lookup that also guards the table bounds.
 */
#include "tools/dev_world/enchant_service.h"

#include <algorithm>
#include <optional>

#include "client/net/messages.h"
#include "client/windows/enchant/enchant_rules.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
namespace en = enchant;

constexpr std::uint16_t kDeposit = 2673;
constexpr std::uint16_t kEnchant = 2675;
constexpr std::uint16_t kRecover = 2676;
constexpr std::uint16_t kDisenchant = 2677;
constexpr std::uint16_t kUpgrade = 2682;
constexpr std::uint16_t kWithdraw = 2683;

constexpr std::uint16_t kEnchanted = 3585;
constexpr std::uint16_t kEnchantRefused = 3586;
constexpr std::uint16_t kDisenchanted = 3587;
constexpr std::uint16_t kDisenchantRefused = 3588;
constexpr std::uint16_t kRecovered = 3589;
constexpr std::uint16_t kRecoveryRefused = 3590;
// Indexed by family number, so the order here must follow the families.
constexpr std::uint16_t kCountNotices[3] = {3591, 3592, 3595};
constexpr std::uint16_t kRecoveryAdd = 3593;
constexpr std::uint16_t kRecoveryRemove = 3594;
constexpr std::uint16_t kPickedUp = 2817;
constexpr std::uint16_t kUsedUp = 2848;

// The item record of the pick-up and recovery notices.
constexpr std::size_t kCountAt = 49;
constexpr std::size_t kDurabilityAt = 63;
constexpr std::size_t kSlayingFamilyAt = 69;
constexpr std::size_t kStatBytesAt = 72;
constexpr std::size_t kItemIdAt = 89;
constexpr std::size_t kSlayingBonusAt = 93;
constexpr std::size_t kItemRecordSize = 111;

// The mastery bytes are the last 60 of the item list, so they are found by counting back from its
// end.
constexpr std::size_t kMasteryBlock = 60;
constexpr std::int32_t kLargestCount = 32767;

// Finds one count, in the store or, with `out` set, among the materials taken out. Null means the
// kind or level is outside the family's table. The family itself is not tested: a number other
// than the shard or fragment one ends in the slaying table, so callers must bound it first. The
// pointer leads into the store, and writing through it changes the count.
std::int32_t* cell(MaterialStore& s, int family, int kind, int level, bool out) {
  if (kind < 0 || kind >= en::kind_count(family) || level < 0 || level >= en::level_count(family)) return nullptr;
  const auto k = static_cast<std::size_t>(kind);
  const auto l = static_cast<std::size_t>(level);
  switch (family) {
    case en::kShardFamily: return out ? &s.shards_out[k][l] : &s.shards[k][l];
    case en::kFragmentFamily: return out ? &s.fragments_out[k][l] : &s.fragments[k][l];
    default: return out ? &s.slaying_out[k][l] : &s.slaying[k][l];
  }
}

// Sends the count as it is now, so it must be called after the change. The field is a signed word:
// 40000 in the store is shown as 32767, and the store keeps the full number. The family must be
// valid, since it indexes the notice table.
Bytes count_notice(MaterialStore& s, int family, int kind, int level) {
  const std::int32_t* c = cell(s, family, kind, level, false);
  return qm::test::MessageBuilder(net::kMsgNotify, kCountNotices[family])
      .i16(6, static_cast<std::int16_t>(kind))
      .i16(8, static_cast<std::int16_t>(level))
      .i16(10, static_cast<std::int16_t>(std::min(c != nullptr ? *c : 0, kLargestCount)))
      .bytes();
}

Bytes bare(std::uint16_t sub_code) { return qm::test::MessageBuilder(net::kMsgNotify, sub_code).bytes(); }
Bytes refusal(std::uint16_t sub_code, std::int16_t reason) {
  return qm::test::MessageBuilder(net::kMsgNotify, sub_code).i16(6, reason).bytes();
}

// One layout for two notices: the sub-code alone tells the client whether the item joins the bag
// or the recovery list.
Bytes item_record(std::uint16_t sub_code, const BagEntry& e) {
  qm::test::MessageBuilder m(net::kMsgNotify, sub_code);
  m.u64(kCountAt, e.count).u16(kDurabilityAt, e.durability).i16(kSlayingFamilyAt, e.slaying_family);
  return put_attribute_bytes(m, kStatBytesAt, e)
      .i16(kItemIdAt, e.id)
      .i16(kSlayingBonusAt, e.slaying_bonus)
      .length(kItemRecordSize)
      .bytes();
}

// The enchanting rules work on the client's attribute form, so a bag entry is converted before a
// need or a yield is asked for.
ItemAttributes attributes_of(const BagEntry& e) {
  ItemAttributes a;
  a.primary_type = e.primary_type;
  a.primary_value = e.primary_value;
  a.secondary_type = e.secondary_type;
  a.secondary_value = e.secondary_value;
  a.special_a = static_cast<std::uint16_t>(e.slaying_family);
  a.damage_vs_bonus = e.slaying_bonus;
  return a;
}

void set_stat_value(BagEntry& e, int stat, int value) {
  // The primary and secondary values are stored in one byte each. Without the limit, 256 would be
  // stored as 0.
  if (stat == en::kPrimaryStat) e.primary_value = static_cast<std::uint8_t>(std::min(value, 255));
  if (stat == en::kSecondaryStat) e.secondary_value = static_cast<std::uint8_t>(std::min(value, 255));
  if (stat == en::kSlayingStat) e.slaying_bonus = static_cast<std::int16_t>(value);
}

std::string slot_text(int slot) { return " slot " + std::to_string(slot); }

// Every refusal returns before the material is taken, so a refused enchant leaves the bag and the
// store as they were.
EnchantAnswer enchant_item(DemoBag& bag, MaterialStore& s, std::uint32_t slot, std::uint32_t stat) {
  const std::string what = std::to_string(kEnchant) + slot_text(static_cast<int>(slot));
  // The slot is unsigned, so a negative number from the message becomes a very large one and fails
  // the size test. An id of 0 marks an empty slot.
  if (slot >= bag.size() || bag[slot].id == 0) return {{refusal(kEnchantRefused, 0)}, what + " empty"};
  BagEntry& e = bag[slot];
  const std::optional<en::StatNeed> need = en::enchant_need(attributes_of(e), static_cast<int>(stat));
  if (!need) return {{refusal(kEnchantRefused, 0)}, what + " stat " + std::to_string(stat) + " not there"};
  // Levels are counted from 0 in the tables and from 1 in the mastery limit, so index 2 is Lv.3
  // and needs a limit of at least 3.
  if (need->level + 1 > en::allowed_enchant_level(need->family, kDemoEnchantingMastery)) {
    return {{refusal(kEnchantRefused, 0)}, what + " needs more mastery"};
  }
  std::int32_t* owned = cell(s, need->family, need->kind, need->level, false);
  if (owned == nullptr || *owned < 1) return {{refusal(kEnchantRefused, 2)}, what + " no material"};
  const int raised = en::enchant_preview(*need, en::is_enchant_bonus_item(e.id));
  // A preview that gives no gain is refused here, before a material is spent for nothing.
  if (raised <= need->value) return {{refusal(kEnchantRefused, 1)}, what + " at its maximum"};
  --*owned;
  set_stat_value(e, need->stat, raised);
  // The item goes first and the result notice last, so the client has the new stat and count by
  // the time it is told of the success.
  return {{item_data_bytes(e, static_cast<int>(slot)), count_notice(s, need->family, need->kind, need->level),
           bare(kEnchanted)},
          what + " stat " + std::to_string(stat) + " to " + std::to_string(raised)};
}

EnchantAnswer disenchant_item(DemoBag& bag, MaterialStore& s, std::uint32_t slot) {
  const std::string what = std::to_string(kDisenchant) + slot_text(static_cast<int>(slot));
  if (slot >= bag.size() || bag[slot].id == 0) return {{refusal(kDisenchantRefused, 0)}, what + " empty"};
  BagEntry& e = bag[slot];
  // The yields are worked out while the entry is still whole; it is emptied at the end of the
  // function.
  const std::vector<en::MaterialYield> yields = en::yield_list(attributes_of(e), e.id);
  if (yields.empty()) return {{refusal(kDisenchantRefused, 6)}, what + " yields nothing"};
  EnchantAnswer answer;
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
  for (const en::MaterialYield& y : yields) {
    // Each yield is one unit, and its notice follows the addition so that it carries the new
    // count.
    if (std::int32_t* c = cell(s, y.family, y.kind, y.level, false)) ++*c;
    answer.messages.push_back(count_notice(s, y.family, y.kind, y.level));
  }
  // The recovery list needs its own copy, because the bag slot is cleared below. The worn mark is
  // dropped so that a recovered item does not come back as equipped.
  BagEntry kept = e;
  kept.equipped = false;
  // A full list loses its oldest item, at the front, and the remaining ones move down by one
  // index.
  if (s.recovery.size() >= kRecoveryKept) s.recovery.erase(s.recovery.begin());
  s.recovery.push_back(kept);
  answer.messages.push_back(item_record(kRecoveryAdd, kept));
  answer.messages.push_back(bare(kDisenchanted));
  e = BagEntry{};
  answer.record = what + " into " + std::to_string(yields.size()) + " materials";
  return answer;
}

EnchantAnswer recover_item(DemoBag& bag, MaterialStore& s, std::uint32_t index, std::uint32_t id) {
  const std::string what = std::to_string(kRecover) + " index " + std::to_string(index);
  // Index and id must both agree. The index alone is not enough, since removing an item shifts
  // those after it and an old index could then name another item.
  if (index >= s.recovery.size() || s.recovery[index].id != static_cast<std::int16_t>(id)) {
    return {{refusal(kRecoveryRefused, 1)}, what + " not in the list"};
  }
  const BagEntry& e = s.recovery[index];
  const std::vector<en::MaterialYield> costs = en::yield_list(attributes_of(e), e.id);
  // A first pass only looks, and the second pays. Were both done at once, a material missing late
  // in the list would leave the earlier ones already spent.
  for (const en::MaterialYield& c : costs) {
    const std::int32_t* owned = cell(s, c.family, c.kind, c.level, false);
    if (owned == nullptr || *owned < 1) {
      // The reason depends on the family that ran short: 3 for shards, 4 for fragments and 0 for
      // the rest.
      const std::int16_t reason = c.family == en::kShardFamily ? 3 : c.family == en::kFragmentFamily ? 4 : 0;
      return {{refusal(kRecoveryRefused, reason)}, what + " short of a material"};
    }
  }
  // Looked up before anything is paid, so a full bag costs no materials.
  const auto free_slot = std::find_if(bag.begin(), bag.end(), [](const BagEntry& b) { return b.id == 0; });
  if (free_slot == bag.end()) return {{refusal(kRecoveryRefused, 2)}, what + " bag full"};
  EnchantAnswer answer;
  for (const en::MaterialYield& c : costs) {
    // No null test is needed here, because the first pass has already returned for a cell outside
    // the tables.
    --*cell(s, c.family, c.kind, c.level, false);
    answer.messages.push_back(count_notice(s, c.family, c.kind, c.level));
  }
  *free_slot = e;
  answer.messages.push_back(item_record(kPickedUp, e));
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kRecoveryRemove).i16(6, static_cast<std::int16_t>(index)).bytes());
  answer.messages.push_back(bare(kRecovered));
  // The erase comes last: `e` is a reference into this list and is read for the bag slot and the
  // pick-up notice above. The index sent to the client is the one from before the removal.
  s.recovery.erase(s.recovery.begin() + static_cast<std::ptrdiff_t>(index));
  answer.record = what + " to" + slot_text(static_cast<int>(free_slot - bag.begin()));
  return answer;
}

// Puts back everything the player took out with withdraw. The loops stay within each family's
// table, so the lookup does not return null here.
EnchantAnswer deposit(MaterialStore& s) {
  EnchantAnswer answer;
  int brought = 0;
  for (int family = 0; family < en::kFamilies; ++family) {
    for (int kind = 0; kind < en::kind_count(family); ++kind) {
      for (int level = 0; level < en::level_count(family); ++level) {
        std::int32_t* out = cell(s, family, kind, level, true);
        // Cells with nothing to bring back are skipped, so notices go out only for counts that
        // change.
        if (*out == 0) continue;
        *cell(s, family, kind, level, false) += *out;
        brought += *out;
        *out = 0;
        answer.messages.push_back(count_notice(s, family, kind, level));
      }
    }
  }
  answer.record = std::to_string(kDeposit) + " deposited " + std::to_string(brought);
  return answer;
}

EnchantAnswer withdraw(MaterialStore& s, std::uint32_t family, std::uint32_t kind, std::uint32_t packed) {
  // The low byte is the level and the part above it the amount: 3 means one unit of level 3, and
  // 258 = 256 + 2 means all units of level 2.
  const int level = static_cast<int>(packed % 256);
  const bool all = packed / 256 == 1;
  const std::string what = std::to_string(kWithdraw) + " " + std::to_string(family) + "/" + std::to_string(kind) +
                           "/" + std::to_string(level);
  // The family is bounded before the lookup, which would take a number past the end for the
  // slaying family. A kind too large for an int turns negative and is caught by the lookup.
  std::int32_t* owned = family < en::kFamilies ? cell(s, static_cast<int>(family), static_cast<int>(kind), level, false)
                                               : nullptr;
  if (owned == nullptr || packed / 256 > 1) return {{}, what + " outside the tables"};
  if (*owned < 1) return {{}, what + " none"};
  // What leaves the store is added to the taken-out count, so the sum of the two stays the same
  // and deposit can return it.
  const std::int32_t taken = all ? *owned : 1;
  *owned -= taken;
  *cell(s, static_cast<int>(family), static_cast<int>(kind), level, true) += taken;
  return {{count_notice(s, static_cast<int>(family), static_cast<int>(kind), level)},
          what + " took " + std::to_string(taken)};
}

EnchantAnswer upgrade(MaterialStore& s, std::uint32_t family, std::uint32_t kind, std::uint32_t packed) {
  // Packed as in withdraw, with three modes: 0 makes one unit, 1 as many as the count allows, and
  // 2 works through all levels of the kind. So 258 is mode 1 from level 2.
  const int mode = static_cast<int>(packed / 256);
  const int from = static_cast<int>(packed % 256);
  const std::string what = std::to_string(kUpgrade) + " " + std::to_string(family) + "/" + std::to_string(kind) +
                           " mode " + std::to_string(mode);
  // The level must be in the table even in mode 2, which does not use it otherwise.
  if (family >= static_cast<std::uint32_t>(en::kFamilies) || mode > 2 ||
      cell(s, static_cast<int>(family), static_cast<int>(kind), from, false) == nullptr) {
    return {{}, what + " outside the tables"};
  }
  const int f = static_cast<int>(family);
  const int k = static_cast<int>(kind);
  EnchantAnswer answer;
  int made = 0;
  // Trades units of one level for units of the next. It does nothing at the top level, where there
  // is no next cell, or where the cost is 0, which also keeps the division below from dividing by
  // zero.
  const auto raise = [&](int level, bool as_many) {
    const int cost = en::upgrade_cost(f, level);
    std::int32_t* here = cell(s, f, k, level, false);
    std::int32_t* next = cell(s, f, k, level + 1, false);
    if (cost == 0 || next == nullptr) return;
    // Whole units only, and the remainder stays: if the cost were 3, a count of 10 would make 3
    // and leave 1.
    const std::int32_t n = as_many ? *here / cost : (*here >= cost ? 1 : 0);
    if (n == 0) return;
    *here -= n * cost;
    *next += n;
    made += n;
    answer.messages.push_back(count_notice(s, f, k, level));
    answer.messages.push_back(count_notice(s, f, k, level + 1));
  };
  if (mode == 2) {
    // Goes from the lowest level up, so units just made count towards the next step. At a cost of
    // 3 on both levels, 9 units become 3 and then 1, and the record says 4 were made.
    for (int level = 0; level + 1 < en::level_count(f); ++level) raise(level, true);
  } else {
    raise(from, mode == 1);
  }
  answer.record = what + " made " + std::to_string(made);
  return answer;
}

// Sets the count and does not add to it. The cell is not tested for null, so the family, kind and
// level must lie inside the tables.
void fill(MaterialStore& s, int family, int kind, int level, std::int32_t count) {
  *cell(s, family, kind, level, false) = count;
}

}  // namespace

MaterialStore demo_materials() {
  MaterialStore s;
  // The sword's Fire Dmg. and Hit Ratio take Lv.3, the shield's Endurance
  // Lv.4, the helm's Slime Slaying Lv.2; the cape (a bonus item, whose costs
  // are scaled down) costs Endurance Lv.1 and Gold Lv.2.
  fill(s, en::kShardFamily, 11, 2, 3);
  fill(s, en::kShardFamily, 2, 0, 9);
  fill(s, en::kShardFamily, 2, 1, 2);
  fill(s, en::kShardFamily, 2, 3, 5);
  fill(s, en::kFragmentFamily, 1, 2, 2);
  fill(s, en::kFragmentFamily, 10, 1, 1);
  fill(s, en::kFragmentFamily, 10, 16, 2500);
  fill(s, en::kSlayingFamily, 0, 1, 1);
  // The numbers come in pairs: primary type and value, secondary type and value, slaying family
  // and bonus. The sword below has primary type 16 with value 10, zeros for the secondary pair,
  // and slaying family 3 with a bonus of 150.
  const auto entry = [](std::int16_t id, std::int8_t position, std::uint8_t pt, std::uint8_t pv, std::uint8_t st,
                        std::uint8_t sv, std::int16_t family, std::int16_t bonus) {
    BagEntry e{id, 1, 300, position, false, 40, 30};
    e.primary_type = pt;
    e.primary_value = pv;
    e.secondary_type = st;
    e.secondary_value = sv;
    e.slaying_family = family;
    e.slaying_bonus = bonus;
    return e;
  };
  s.recovery.push_back(entry(kDemoRing, 10, 20, 3, 11, 8, 0, 0));     // Vampiric, Experience
  s.recovery.push_back(entry(kDemoCape, 12, 8, 12, 12, 40, 0, 0));    // Endurance, Gold
  s.recovery.push_back(entry(kDemoSword, 8, 16, 10, 0, 0, 3, 150));   // Fire Dmg., Dragon Slaying
  return s;
}

// Lists the whole store for a client that has just arrived. Cells at 0 are left out, and the
// recovery items follow in list order, the same order recover_item's index counts in.
std::vector<Bytes> material_arrival(const MaterialStore& store) {
  // The lookup hands out writable pointers and so cannot take the const store; a copy is read
  // instead.
  MaterialStore s = store;
  std::vector<Bytes> out;
  for (int family = 0; family < en::kFamilies; ++family) {
    for (int kind = 0; kind < en::kind_count(family); ++kind) {
      for (int level = 0; level < en::level_count(family); ++level) {
        if (*cell(s, family, kind, level, false) != 0) out.push_back(count_notice(s, family, kind, level));
      }
    }
  }
  for (const BagEntry& e : s.recovery) out.push_back(item_record(kRecoveryAdd, e));
  return out;
}

void mark_enchanting_mastery(Bytes& item_list) {
  // A list too short to hold the block is left as it is, since the subtraction below would wrap.
  // In a list of 200 bytes the block starts at 140.
  if (item_list.size() < kMasteryBlock) return;
  item_list[item_list.size() - kMasteryBlock + en::kEnchantingSkill] = kDemoEnchantingMastery;
}

// Needs just the six bytes that hold the id and the command. A message of the wrong length still
// counts as an enchanting one, so that the answer can record its size.
bool is_enchant_message(const Bytes& message) {
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kDeposit || command == kEnchant || command == kRecover || command == kDisenchant ||
         command == kUpgrade || command == kWithdraw;
}

EnchantAnswer answer_enchant_message(DemoBag& bag, MaterialStore& store, const Bytes& message) {
  // The exact size is required before the reads below, which reach up to byte 23.
  if (message.size() != net::kCommonCommandSize) {
    return {{}, "common command of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  // What the three numbers mean depends on the command: slot and stat for enchanting, slot for
  // disenchanting, index and item id for recovery, and family, kind and packed level for
  // withdrawing and upgrading. A deposit uses none of them.
  const std::uint32_t v1 = net::get_u32(message.data() + 11);
  const std::uint32_t v2 = net::get_u32(message.data() + 15);
  const std::uint32_t v3 = net::get_u32(message.data() + 19);
  switch (command) {
    case kEnchant: return enchant_item(bag, store, v1, v2);
    case kDisenchant: return disenchant_item(bag, store, v1);
    case kRecover: return recover_item(bag, store, v1, v2);
    case kDeposit: return deposit(store);
    case kWithdraw: return withdraw(store, v1, v2, v3);
    case kUpgrade: return upgrade(store, v1, v2, v3);
    default: return {{}, "command " + std::to_string(command) + " not served"};
  }
}

}  // namespace qm::dev_world
