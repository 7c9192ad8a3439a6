/*
 * Keeps the carried items consistent for the notification handlers: it finds and creates items,
 * writes their attributes, takes them off and words the lines about them. Handlers reach a slot
 * through carried_item, which turns a bad index or a missing player into null. A new item has to
 * go through create_carried_item, which also reports its position, unlocks the slot and enters it
 * in the inventory order. The setters then fill in the attributes from the blocks of a message.
 * The worn flag of a slot and the table of body positions describe the same thing and have to
 * change together.
 */
#include "client/world/notify/item_notices.h"

#include <algorithm>
#include <memory>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/commands/item_position_message.h"
#include "client/world/player/player_record.h"
#include "client/world/notify/notice_posting.h"

namespace {

// The first of four consecutive colours; the kind from pickup_kind, 0 to 3, is added, giving 43 to
// 46.
constexpr std::uint8_t kPickupColour = 43;
constexpr std::int16_t kDefaultPlaceX = 40;
constexpr std::int16_t kDefaultPlaceY = 30;
constexpr std::int16_t kFirstItemId = 1;
constexpr std::int16_t kLastItemId = 6999;
// As a signed byte this is -1, which can't be mistaken for a slot number.
constexpr std::int8_t kFreeOrderEntry = static_cast<std::int8_t>(255);

// Where the inventory window shows a new item: with the first item of the
// same id, otherwise the default point.
void placement_point(CGame& game, std::int16_t item_id, std::int16_t& x, std::int16_t& y) {
  if (const CItem* same = find_carried_item(game, item_id)) {
    x = same->x;
    y = same->y;
    return;
  }
  x = kDefaultPlaceX;
  y = kDefaultPlaceY;
}

}  // namespace

// Handed out by reference so that one handler can set it and the next pickup can clear it.
bool& silent_pickup_flag() {
  static bool flag = false;
  return flag;
}

namespace {
// Only the initialiser matters: it registers the reset at program start, so a raised flag doesn't
// outlive a static reset.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { silent_pickup_flag() = false; });
}  // namespace

// The player's inventory keeps ownership. The pointer is good only as long as the item stays in
// its slot.
CItem* carried_item(CGame& game, int slot) {
  if (game.player == nullptr || slot < 0 || slot >= kCarriedSlots) return nullptr;
  return game.player->inventory[static_cast<std::size_t>(slot)].get();
}

// Returns the match in the lowest slot. Without a match, `slot` is left as it was, so callers
// should test the returned pointer.
CItem* find_carried_item(CGame& game, std::int16_t item_id, int* slot) {
  for (int i = 0; i < kCarriedSlots; ++i) {
    CItem* item = carried_item(game, i);
    if (item == nullptr || item->id != item_id) continue;
    if (slot != nullptr) *slot = i;
    return item;
  }
  return nullptr;
}

int worn_position_of(const CItem& definition) {
  // Use kind 1 means position 14 whatever the definition's own position says. Only the upper bound
  // is checked below, so a negative position passes through and callers test for 0 or more.
  const int position = definition.use_kind == 1 ? 14 : definition.equip_position;
  return position < kEquipPositions ? position : -1;
}

void set_colours(CItem& item, std::uint8_t colour, std::uint8_t dye) {
  item.colour = colour;
  item.dye = dye;
}

// The words are numbered from 1, so 5 to 7 are indices 4 to 6. The setter for words 1 to 4 leaves
// these alone, and the two can run in either order.
void set_attribute_words_5_to_7(CItem& item, std::int16_t w5, std::int16_t w6, std::int16_t w7) {
  item.attribute_words[4] = w5;
  item.attribute_words[5] = w6;
  item.attribute_words[6] = w7;
}

void set_attribute_words_1_to_4(CItem& item, const std::array<std::int16_t, 4>& words) {
  std::copy(words.begin(), words.end(), item.attribute_words.begin());
}

void set_attribute_bytes(CItem& item, const std::array<std::uint8_t, 6>& bytes) {
  item.attribute_bytes = bytes;
}

void set_gem_ids(CItem& item, const std::array<std::int16_t, 3>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) item.gem_id[i] = static_cast<std::uint16_t>(ids[i]);
}

// The first three bytes are the gem levels, the fourth the epic mark and the fifth an extra byte.
void set_gem_levels_and_flags(CItem& item, const std::array<std::uint8_t, 5>& bytes) {
  std::copy(bytes.begin(), bytes.begin() + 3, item.gem_level.begin());
  item.epic = bytes[3];
  item.extra_instance_byte = bytes[4];
}

int create_carried_item(CGame& game, std::int16_t item_id, std::uint64_t count) {
  // An id no item can have would put an unusable item into the bag.
  if (game.player == nullptr || item_id < kFirstItemId || item_id > kLastItemId) return -1;
  int slot = -1;
  // Stops at the first empty slot, because the condition fails as soon as `slot` is set.
  for (int i = 0; i < kCarriedSlots && slot < 0; ++i) {
    if (carried_item(game, i) == nullptr) slot = i;
  }
  if (slot < 0) return -1;
  auto item = std::make_unique<CItem>();
  item->id = item_id;
  item->count = count;
  // Runs before the new item enters the bag; afterwards the search could find the item itself and
  // return its unset place.
  placement_point(game, item_id, item->x, item->y);
  // Copied out because the move below leaves `item` null, while the position message still needs
  // both values.
  const std::int16_t x = item->x;
  const std::int16_t y = item->y;
  game.player->inventory[static_cast<std::size_t>(slot)] = std::move(item);
  send_item_position(game, slot, x, y);
  InventoryManager::instance().unlock_slot(slot);
  // The slot goes into the first free entry only. If no entry is free, the order stays unchanged
  // and the item is still created.
  for (std::int8_t& entry : game.inventory_order) {
    if (entry != kFreeOrderEntry) continue;
    entry = static_cast<std::int8_t>(slot);
    break;
  }
  return slot;
}

void unwear_item(CGame& game, int slot, bool clear_position) {
  CItem* item = carried_item(game, slot);
  if (item == nullptr || game.inventory_equipped[static_cast<std::size_t>(slot)] == 0) return;
  const CItem* definition = game.get_item_config(item->id);
  // The body position is freed only on request and when the definition is known. The worn flag
  // below is cleared either way.
  if (clear_position && definition != nullptr) {
    const int position = worn_position_of(*definition);
    if (position >= 0) game.equipped_slot_by_position[static_cast<std::size_t>(position)] = -1;
  }
  game.inventory_equipped[static_cast<std::size_t>(slot)] = 0;
}

void push_item_pickup_line(std::int16_t item_id, std::uint64_t count, const std::string& name,
                           int kind) {
  std::string text = name;
  // A single item shows its bare name; five of them show as the name followed by " x5".
  if (count > 1) text += " x" + std::to_string(count);
  EventMessageLog::instance().push_item_notice(
      text.c_str(), static_cast<std::uint8_t>(kPickupColour + kind), item_id);
}

int pickup_kind(bool epic, bool custom, std::uint8_t second_stat_byte) {
  // The order decides when several marks apply: an epic item with a custom look is kind 3, not 2.
  if (epic) return 3;
  if (custom) return 2;
  return second_stat_byte != 0 ? 1 : 0;
}

std::string display_name_of(const CItem& item) {
  return ItemTextBuilder::instance().item_display_name(item).text;
}

std::string definition_name_of(const CGame& game, int item_id) {
  const CItem* definition = game.get_item_config(item_id);
  return definition != nullptr ? definition->name : "Unknown";
}

void post_item_notice(CGame& game, const std::string& text) { notify_post::line(game, text); }
