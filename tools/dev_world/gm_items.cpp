// The tester menu's item tabs as the development world serves them: the stat
// limits it asks for once, and the items it creates, which land in the bag
// with the stats the menu chose.
#include <algorithm>
#include <cctype>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;


// The attribute word: custom flag, secondary level and kind, primary level
// and kind, upgrade; bit 31 is never set.
constexpr std::uint32_t kCustomBit = 1u;
// Counted from the lowest bit, the word holds custom in bit 0, the secondary level in bits 1 to 8,
// its kind in 9 to 13, the primary level in 14 to 21, its kind in 22 to 26 and the upgrade in 27
// to 30. Primary kind 3 at level 10 with upgrade 2 is 0x00C00000 + 0x00028000 + 0x10000000 =
// 0x10C28000.
constexpr int kSecondaryValueShift = 1;
constexpr int kSecondaryKindShift = 9;
constexpr int kPrimaryValueShift = 14;
constexpr int kPrimaryKindShift = 22;
constexpr int kUpgradeShift = 27;
constexpr std::uint32_t kLevelMask = 0xFFu;
constexpr std::uint32_t kKindMask = 0x1Fu;
constexpr std::uint32_t kUpgradeMask = 0xFu;
constexpr std::uint32_t kTopBit = 0x80000000u;
// The slaying word: kind - 1 above, the bonus below.
constexpr int kSlayingKindShift = 16;
constexpr std::uint32_t kSlayingBonusMask = 0xFFFFu;
constexpr std::int32_t kSlayingKinds = 9;
// The bonus ends up in a signed 16-bit field, so this is the largest value that stays positive
// there.
constexpr std::int32_t kMostSlayingBonus = 0x7FFF;
// The secondary kinds the limit slots have room for.
constexpr std::uint32_t kLastSecondaryKind = kStatLimitSlots - kSecondaryStatSlot - 1;

std::string refused_size(std::string_view what, std::size_t size) {
  return std::string(what) + " refused: " + std::to_string(size) + " bytes";
}

// Does not check the length: callers compare the request's size first. The signed reading lets a
// negative id or quantity show as such and fail the lower bounds.
std::int32_t i32_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + at));
}

const StatLimit* limit_of(int slot) {
  for (const StatLimit& limit : kDemoStatLimits) {
    if (limit.slot == slot) return &limit;
  }
  return nullptr;
}

// A slot without an entry in the table has no limit, so every level passes for it.
bool within_limit(int slot, std::uint32_t level) {
  const StatLimit* limit = limit_of(slot);
  return limit == nullptr || (level >= limit->min && level <= limit->max);
}

// A half of the word: both parts or neither, and a level this world allows.
bool read_half(std::uint32_t kind, std::uint32_t level, int slot_base, std::uint8_t& kind_out,
               std::uint8_t& level_out) {
  // Kind 4 with level 0, or kind 0 with level 7, is refused; when both are 0 the outputs are left
  // as the caller had them.
  if ((kind == 0) != (level == 0)) return false;
  if (kind == 0) return true;
  // The secondary half looks up its kind counted from kSecondaryStatSlot, while the primary half
  // passes base 0, so there the kind is the slot itself.
  if (!within_limit(slot_base + static_cast<int>(kind), level)) return false;
  kind_out = static_cast<std::uint8_t>(kind);
  level_out = static_cast<std::uint8_t>(level);
  return true;
}

}  // namespace

Bytes stat_limits_bytes() {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmStatLimits);
  reply.u8(kStatLimitsStatusAt, 0);
  for (const StatLimit& limit : kDemoStatLimits) {
    const auto slot = static_cast<std::size_t>(limit.slot);
    // Three arrays run side by side, indexed by slot: two bytes a slot for the highest and lowest
    // levels, one for the step. Slot 5 has its highest level 10 bytes into the first array and its
    // step 5 bytes into the last.
    reply.u16(kStatLimitsMaxAt + 2 * slot, limit.max)
        .u16(kStatLimitsMinAt + 2 * slot, limit.min)
        .u8(kStatLimitsStepAt + slot, limit.step);
  }
  return reply.length(kStatLimitsSize).bytes();
}

// Both refusals send no message and leave only a record. The size is judged before the role, so a
// wrong length is recorded as that whoever asked.
GmAnswer answer_stat_limits(bool game_master, const Bytes& request) {
  if (request.size() != kStatLimitsRequestSize) return {{}, refused_size("stat limits", request.size())};
  if (!game_master) return {{}, "stat limits " + std::string(kNotGameMaster)};
  return {{stat_limits_bytes()}, "stat limits " + std::to_string(kDemoStatLimits.size()) + " kinds"};
}

// Takes both words or neither: one part out of range gives nullopt, and answer_create_item then
// creates nothing.
std::optional<CreatedStats> decode_created_stats(std::uint32_t attribute_word, std::uint32_t slaying_word) {
  if ((attribute_word & kTopBit) != 0) return std::nullopt;
  CreatedStats out;
  out.custom = (attribute_word & kCustomBit) != 0;
  const std::uint32_t secondary_kind = (attribute_word >> kSecondaryKindShift) & kKindMask;
  // The field can hold kinds up to 31. A kind past the last slot would find no entry in limit_of,
  // and within_limit would then let any level through.
  if (secondary_kind > kLastSecondaryKind) return std::nullopt;
  if (!read_half(secondary_kind, (attribute_word >> kSecondaryValueShift) & kLevelMask, kSecondaryStatSlot,
                 out.secondary_kind, out.secondary_value)) {
    return std::nullopt;
  }
  if (!read_half((attribute_word >> kPrimaryKindShift) & kKindMask, (attribute_word >> kPrimaryValueShift) & kLevelMask,
                 0, out.primary_kind, out.primary_value)) {
    return std::nullopt;
  }
  out.upgrade = static_cast<std::uint8_t>((attribute_word >> kUpgradeShift) & kUpgradeMask);
  // A slaying word of 0 means none was chosen. Otherwise 0x0002000A gives kind 2 + 1 = 3 with
  // bonus 10, and 0x00020000 is refused because it names a kind without a bonus.
  if (slaying_word != 0) {
    const std::uint32_t kind = (slaying_word >> kSlayingKindShift) + 1;
    const std::uint32_t bonus = slaying_word & kSlayingBonusMask;
    if (kind > static_cast<std::uint32_t>(kSlayingKinds) || bonus == 0 ||
        bonus > static_cast<std::uint32_t>(kMostSlayingBonus)) {
      return std::nullopt;
    }
    out.slaying_kind = static_cast<std::int16_t>(kind);
    out.slaying_bonus = static_cast<std::int16_t>(bonus);
  }
  return out;
}

GmAnswer answer_item_search(bool game_master, const Bytes& request) {
  if (request.size() != net::kLongCommandSize) return {{}, refused_size("item search", request.size())};
  const std::uint8_t* text_at = request.data() + kItemSearchTextAt;
  // The text ends at its first zero byte, or at the field's full width when there is none.
  const std::string text(text_at, std::find(text_at, text_at + kItemSearchTextWidth, std::uint8_t{0}));
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The record is one line whatever was typed.
  std::string shown = text.empty() ? std::string("(any)") : text;
  // Only the recorded copy is changed; the search uses the text as typed. The cast keeps bytes
  // from 0x80 up from counting as negative and being replaced as well.
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  const std::string record = "item search " + shown;
  if (!game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  const std::string wanted = lower(text);
  qm::test::MessageBuilder notice(net::kMsgNotify, kItemSearchNotice);
  notice.length(kItemSearchSize);
  std::size_t found = 0;
  for (const DemoItemEntry& item : demo_item_list()) {
    if (found == kMostSearchResults) break;
    // An empty search text is found in every name, so it lists the table from its start up to the
    // cap.
    if (lower(item.name).find(wanted) == std::string::npos) continue;
    const std::size_t at = kItemSearchEntriesAt + found * kItemSearchEntrySize;
    notice.i16(at, item.id)
        .i16(at + kItemSearchKindAt, item.effect_kind)
        .text(at + kItemSearchNameAt, item.name, kItemSearchNameWidth);
    ++found;
  }
  // Written last because the number of matches is known only after the loop.
  notice.i16(kItemSearchCountAt, static_cast<std::int16_t>(found));
  return {{notice.bytes()}, record + " " + std::to_string(found) + " found"};
}

GmAnswer answer_create_item(bool game_master, DemoBag& bag, const Bytes& request) {
  if (request.size() != net::kLongCommandSize) return {{}, refused_size("create", request.size())};
  const std::int32_t id = i32_at(request, kCreateItemIdAt);
  const std::int32_t quantity = i32_at(request, kCreateQuantityAt);
  const std::string record = "create " + std::to_string(id) + " x" + std::to_string(quantity);
  if (!game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  // The range is tested before the id is narrowed to 16 bits: 65537 would otherwise turn into 1
  // and pass as another item.
  if (id < 1 || id > kLastDemoItemId || !in_demo_item_table(static_cast<std::int16_t>(id))) {
    return {{}, record + " refused: no such item"};
  }
  // This must come before give_item, which takes the quantity unsigned: -1 would become an
  // enormous number there.
  if (quantity < 1 || quantity > kMostCreated) {
    return {{}, record + " refused: quantity is 1 to " + std::to_string(kMostCreated)};
  }
  const std::optional<CreatedStats> stats =
      decode_created_stats(net::get_u32(request.data() + kCreateAttributesAt), net::get_u32(request.data() + kCreateSlayingAt));
  if (!stats) return {{}, record + " refused: stats out of range"};

  const auto item = static_cast<std::int16_t>(id);
  const DemoItemTerms terms = demo_item_terms(item);
  std::array<bool, std::tuple_size_v<DemoBag>> was_free{};
  // An id of 0 marks an empty slot. The snapshot has to be taken before give_item, since
  // afterwards new pieces look like the same item already carried.
  for (std::size_t slot = 0; slot < bag.size(); ++slot) was_free[slot] = bag[slot].id == 0;
  Bytes given = give_item(bag, item, static_cast<std::uint64_t>(quantity), terms.max_durability);
  if (given.empty()) return {{}, record + " refused: bag full"};

  GmAnswer answer;
  answer.messages.push_back(std::move(given));
  answer.record = record;
  // A stack keeps no stats of its own; each new piece is told its stats. The
  // client takes that notice as an upgrade's result, which sounds a failure
  // when the level did not rise: plain pieces are not told.
  const bool plain = stats->primary_kind == 0 && stats->secondary_kind == 0 &&
                     stats->upgrade == 0 && stats->slaying_kind == 0;
  if (terms.stackable) return answer;
  int pieces = 0;
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    BagEntry& entry = bag[slot];
    // A new piece lies in a slot that was free and now holds this item. Equal items the player had
    // before keep their own stats and durability.
    if (!was_free[slot] || entry.id != item) continue;
    ++pieces;
    entry.durability = terms.max_durability;
    entry.position = terms.equip_position;
    entry.primary_type = stats->primary_kind;
    entry.primary_value = stats->primary_value;
    entry.secondary_type = stats->secondary_kind;
    entry.secondary_value = stats->secondary_value;
    entry.upgrade_level = stats->upgrade;
    entry.slaying_family = stats->slaying_kind;
    entry.slaying_bonus = stats->slaying_bonus;
    // These notices follow the message from give_item, one for each new piece, with the slot it
    // landed in.
    if (!plain) answer.messages.push_back(item_data_bytes(entry, static_cast<int>(slot)));
  }
  // Fewer pieces than asked is still a success: five asked and two placed adds " (2 fitted)" to
  // the record. Stacks have returned above and are not counted.
  if (pieces < quantity) answer.record += " (" + std::to_string(pieces) + " fitted)";
  return answer;
}

}  // namespace qm::dev_world
