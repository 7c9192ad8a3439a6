/*
 * Applies the server's enchanting, disenchanting and recovery notifications. Results and refusals
 * become one line of text for the player, while counts and list changes update the player record.
 * notify_enchanting first sorts out the sub codes that only post text, then requires a player for
 * the rest. The recovery list is addressed by position, so additions and removals must be applied
 * in the order they arrive.
 */
#include "client/world/notify/enchanting_notices.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/item.h"
#include "client/world/notify/item_field_layout.h"
#include "client/world/notify/item_notices.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/player/player_record.h"

namespace enchanting_notices {
namespace {

// Three of these offsets are 6 because the sub code decides what that field means: a reason, a
// material kind or a list index.
constexpr std::size_t kReasonAt = 6;
constexpr std::size_t kKindAt = 6;
constexpr std::size_t kLevelAt = 8;
constexpr std::size_t kCountAt = 10;
constexpr std::size_t kIndexAt = 6;

struct ReasonText {
  std::uint16_t sub_code;
  std::uint16_t reason;
  const char* text;
};

// Reason numbers have meaning only together with their sub code: 1 is a different text in each of
// the three groups. Pairs not listed here get the general refusal from outcome_text.
constexpr ReasonText kReasonTexts[] = {
    {kEnchantRefused, 1, "That item is already at its maximum."},
    {kEnchantRefused, 2, "You do not have the required material."},
    {kDisenchantRefused, 1, "That item has no attributes to extract."},
    {kDisenchantRefused, 5, "Event and fragile items cannot be disenchanted."},
    {kDisenchantRefused, 6, "That attribute yields no material."},
    {kRecoveryRefused, 1, "That item is no longer in the recovery list."},
    {kRecoveryRefused, 2, "Your inventory is full or too heavy."},
    {kRecoveryRefused, 3, "You do not have the required shard."},
    {kRecoveryRefused, 4, "You do not have the required fragment."},
};

// A cell of a material table; the server's kind and level are checked first.
template <std::size_t Kinds, std::size_t Levels>
void store_count(std::array<std::array<std::int32_t, Levels>, Kinds>& table,
                 const NotifyReader& message) {
  // Reading unsigned lets one upper bound catch negative values too: -1 arrives as 65535 and
  // fails. The log line reads the same bytes as signed, so it shows -1.
  const std::uint16_t kind = message.u16(kKindAt);
  const std::uint16_t level = message.u16(kLevelAt);
  if (kind >= Kinds || level >= Levels) {
    qm::logger::write(0, qm::logger::error,
                      item_text::fill(kLogBadCell, {std::to_string(message.u16(4)), std::to_string(message.i16(kKindAt)),
                                                    std::to_string(message.i16(kLevelAt))})
                          .c_str());
    return;
  }
  // The count replaces the cell's old value, and a negative one is stored as 0.
  table[kind][level] = std::max<std::int32_t>(message.i16(kCountAt), 0);
}

void add_recovery_entry(CPlayer& player, const NotifyReader& message) {
  auto item = std::make_unique<CItem>();
  read_item_fields(message, kRecoveryItemLayout, *item);
  // The server keeps its newest entries: so does the list, or later indexes
  // would name other items than the server's.
  auto& list = player.disenchanted_items;
  // Room is made for exactly one entry. If the limit were 5, a list of 5 would lose its oldest and
  // keep 4, and the push below would bring it back to 5.
  if (list.size() >= kRecoveryListLimit) list.erase(list.begin(), list.end() - (kRecoveryListLimit - 1));
  list.push_back(std::move(item));
}

// Index -1 empties the list. Any other index must name an existing entry, otherwise it is logged
// and the list stays as it is. After an erase the later entries move down by one, so old entry 3
// answers to index 2.
void remove_recovery_entry(CPlayer& player, const NotifyReader& message) {
  const std::int16_t index = message.i16(kIndexAt);
  auto& list = player.disenchanted_items;
  if (index == -1) {
    list.clear();
  } else if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    list.erase(list.begin() + index);
  } else {
    qm::logger::write(0, qm::logger::error,
                      item_text::fill(kLogBadIndex, {std::to_string(index), std::to_string(list.size())}).c_str());
  }
}

}  // namespace

// Null means the sub code has no text at all, as with the counts and list changes. A refusal
// always gets one: an unlisted reason such as 9 for kEnchantRefused gives "Cannot enchant that
// item."
const char* outcome_text(std::uint16_t sub_code, std::uint16_t reason) {
  switch (sub_code) {
    case kEnchanted:
      return "Enchant successful.";
    case kDisenchanted:
      return "Item disenchanted.";
    case kRecovered:
      return "Item recovered.";
    case kEnchantRefused:
    case kDisenchantRefused:
    case kRecoveryRefused:
      break;
    default:
      return nullptr;
  }
  for (const ReasonText& entry : kReasonTexts) {
    if (entry.sub_code == sub_code && entry.reason == reason) return entry.text;
  }
  if (sub_code == kEnchantRefused) return "Cannot enchant that item.";
  if (sub_code == kDisenchantRefused) return "Cannot disenchant that item.";
  return "Cannot recover that item.";
}

}  // namespace enchanting_notices

void notify_enchanting(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace enchanting_notices;
  CPlayer* player = game.player;
  switch (sub_code) {
    case kEnchanted:
      // Of the six sub codes that post a line, this is the only one dropped when there is no
      // player.
      if (player == nullptr) return;
      [[fallthrough]];
    case kEnchantRefused:
    case kDisenchanted:
    case kDisenchantRefused:
    case kRecovered:
    case kRecoveryRefused:
      notify_post::line(game, outcome_text(sub_code, message.u16(kReasonAt)));
      return;
    default:
      break;
  }
  // Everything below writes into the player record, so this test must stay ahead of the second
  // switch.
  if (player == nullptr) return;
  switch (sub_code) {
    case kShardCount:
      store_count(player->shard_counts, message);
      break;
    case kFragmentCount:
      store_count(player->fragment_counts, message);
      break;
    case kThirdMaterialCount:
      store_count(player->slaying_counts, message);
      break;
    case kRecoveryAdd:
      add_recovery_entry(*player, message);
      break;
    case kRecoveryRemove:
      remove_recovery_entry(*player, message);
      break;
    default:
      break;
  }
}
