// Builders of the Bots tab's 78-byte request for each of its operations.
#include "client/gm/tester_menu/bots_messages.h"

#include <algorithm>
#include <cstring>

#include "client/gm/gm_reply_routing.h"
#include "client/gm/tester_menu/field_number.h"
#include "client/net/messages.h"

namespace tester_menu {

namespace {

// Packs each Bots tab operation into a fixed 78-byte array. Every builder starts from the
// zero-filled array that head() returns and writes its arguments at the offsets below, so a field
// it leaves alone goes out as zero. Two layouts share the bytes from 26: eight counts followed by
// items, or one 24-byte target. The map field at 50 also carries the bot's name when the operation
// equips one.
constexpr std::size_t kOperationAt = 6;
constexpr std::size_t kSwitchAt = 7;
constexpr std::size_t kEquipmentAt = 11;
constexpr std::size_t kAggressionAt = 13;
constexpr std::size_t kFlagsAt = 14;
constexpr std::size_t kActFlagAt = 15;
constexpr std::size_t kTotalAt = 16;
constexpr std::size_t kMarkerAt = 20;
constexpr std::size_t kCountsAt = 26;
constexpr std::size_t kItemsAt = 34;
constexpr std::size_t kItemLength = 3;
constexpr std::size_t kTargetAt = 26;
constexpr std::size_t kTargetWidth = 24;
constexpr std::size_t kMapAt = 50;
constexpr std::size_t kMapWidth = 11;
constexpr std::size_t kRoleAt = 61;
constexpr std::size_t kRoleWidth = 16;

// At most width - 1 bytes, so the field always ends in a NUL.
void put_text(BotsRequest& m, std::size_t at, std::size_t width, std::string_view text) {
  // The closing NUL comes from the zeros head() left, as nothing is written after the text. An
  // empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  const std::size_t n = std::min(text.size(), width - 1);
  if (n > 0) std::memcpy(m.data() + at, text.data(), n);
}

BotsRequest head(int operation) {
  BotsRequest m{};
  qm::shared::net::put_u32(m.data(), gm_message::kRequestId);
  qm::shared::net::put_u16(m.data() + gm_message::kSubCommandAt, kBotsRequest);
  m[kOperationAt] = static_cast<std::uint8_t>(operation);
  return m;
}

// The first five, each an id and an upgrade level.
void put_items(BotsRequest& m, const std::vector<BotItemPick>& picks) {
  // The fifth item ends at byte 48 (34 + 4 * 3 + 2); a sixth would run into the map field at 50.
  const std::size_t items = std::min<std::size_t>(picks.size(), kMostBotItems);
  for (std::size_t i = 0; i < items; ++i) {
    const std::size_t at = kItemsAt + i * kItemLength;
    qm::shared::net::put_u16(m.data() + at, static_cast<std::uint16_t>(picks[i].item_id));
    m[at + 2] = picks[i].plus;
  }
}

}  // namespace

std::int32_t bot_count_of(std::string_view text) {
  // Only the upper bound is applied here: "999" gives 200.
  return std::min(leading_number(text), kMostBotsCreated);
}

BotsRequest bots_request(int operation) { return head(operation); }

BotsRequest bots_switch_request(bool on) {
  BotsRequest m = head(kBotsSwitchOp);
  m[kSwitchAt] = on ? 1 : 0;
  return m;
}

BotsRequest bots_create_request(const BotsCreate& create) {
  BotsRequest m = head(kBotsCreateOp);
  std::int32_t total = 0;
  for (std::size_t i = 0; i < create.counts.size(); ++i) {
    // Clamped before the cast: 200 fits a byte, but 300 would wrap to 44.
    const std::int32_t count = std::clamp(create.counts[i], 0, kMostBotsCreated);
    m[kCountsAt + i] = static_cast<std::uint8_t>(count);
    total += count;
  }
  // The total is clamped apart from its parts: counts of 150 and 100 stay as they are beside a
  // total of 200, and eight zeros give 1.
  qm::shared::net::put_u16(m.data() + kTotalAt,
                           static_cast<std::uint16_t>(std::clamp(total, 1, kMostBotsCreated)));
  m[kEquipmentAt] = static_cast<std::uint8_t>(create.equipment);
  m[kAggressionAt] = static_cast<std::uint8_t>(std::clamp(create.aggression, 0, 100));
  // With drop, AFK and items all chosen the byte is 0x28 | 0x10 | 0x80 | 0x04 = 0xBC.
  std::uint8_t flags = kBotFlagsAlways;
  if (create.drop) flags |= kBotFlagDrop;
  if (create.afk) flags |= kBotFlagAfk;
  if (!create.items.empty()) flags |= kBotFlagItems;
  m[kFlagsAt] = flags;
  qm::shared::net::put_u32(m.data() + kMarkerAt, 0xFFFFFFFFu);
  put_items(m, create.items);
  put_text(m, kMapAt, kMapWidth, create.map_key);
  put_text(m, kRoleAt, kRoleWidth, kBotRoleNames[std::clamp(create.role, 0, 3)]);
  return m;
}

BotsRequest bots_equip_request(const BotsEquip& equip) {
  BotsRequest m = head(kBotsEquipOp);
  m[kEquipmentAt] = static_cast<std::uint8_t>(equip.equipment);
  // Unlike a create, this leaves out the kBotFlagsAlways bits: the byte is 0x04 or 0.
  if (!equip.items.empty()) m[kFlagsAt] = kBotFlagItems;
  put_items(m, equip.items);
  put_text(m, kMapAt, kMapWidth, equip.bot);
  return m;
}

BotsRequest bots_target_request(int operation, std::string_view target) {
  BotsRequest m = head(operation);
  if (operation == kBotsActOp) m[kActFlagAt] = 1;
  put_text(m, kTargetAt, kTargetWidth, target);
  return m;
}

}  // namespace tester_menu
