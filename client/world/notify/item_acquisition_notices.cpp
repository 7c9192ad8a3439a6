// New items (picked up, received one per slot, bought) and the server's
// corrections of counts, durability and positions.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/effects/items/potion_fx.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/item_notices.h"
#include "client/world/notify/notify_families.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kEffectSounds = 2;
constexpr int kPickupSound = 20;
constexpr std::size_t kMessageStart = 6;
// The word after the count, as in the item list's records.
constexpr std::size_t kFishermanMarkAt = 57;

// The fields of the item record both item messages carry.
ItemFields read_item_record(const NotifyReader& m) {
  // The blocks lie back to back: six stat bytes from 72, three words from 78, five extra bytes
  // from 84. The item id at 89 sits between those and the maximum durability at 91, and the
  // callers read it themselves.
  ItemFields f;
  f.count = m.u64(49);
  f.fisherman_mark = m.u16(kFishermanMarkAt);
  f.durability = m.i16(63);
  f.colour = m.u8(67);
  f.colour_variant = m.u8(68);
  f.attribute1 = m.i16(69);
  f.attribute2 = m.u8(71);
  for (std::size_t i = 0; i < f.stat_bytes.size(); ++i) f.stat_bytes[i] = m.u8(72 + i);
  for (std::size_t i = 0; i < f.stat_words.size(); ++i) f.stat_words[i] = m.i16(78 + 2 * i);
  for (std::size_t i = 0; i < f.extra_bytes.size(); ++i) f.extra_bytes[i] = m.u8(84 + i);
  f.max_durability = m.u16(91);
  f.attribute3 = m.i16(93);
  // Four words fill bytes 95 to 102, right before the 64-bit image id at 103.
  for (std::size_t i = 0; i < f.state_words.size(); ++i) f.state_words[i] = m.i16(95 + 2 * i);
  f.custom_image_id = m.u64(103);
  return f;
}

bool stackable(const CGame& game, std::int16_t item_id) {
  // An id without a definition counts as not stackable, so it gets a slot of its own.
  const CItem* definition = game.get_item_config(item_id);
  return definition != nullptr && definition->stackable != 0;
}

// Posts the pickup line while the game screen is there.
void announce_pickup(std::int16_t item_id, const ItemFields& fields) {
  if (get_game_screen() == nullptr) return;
  // The name is built from the fields of the message, so the line can be posted before any item
  // exists in the bag.
  const ItemNameText name =
      ItemTextBuilder::instance().describe_attributes(item_id, ItemAttributes::from_fields(fields));
  push_item_pickup_line(item_id, fields.count, name.text,
                        pickup_kind(name.epic, name.custom, fields.stat_bytes[1]));
}

void play_pickup_sound() { AudioManager::instance().play_sound(kEffectSounds, kPickupSound, 0, 0); }

// Announces the item, clears it from the ground, then either adds to a carried stack or fills a
// new slot. Only the last path uses the attributes.
void item_picked_up(CGame& game, const NotifyReader& m) {
  const ItemFields f = read_item_record(m);
  const std::int16_t item_id = m.i16(89);
  announce_pickup(item_id, f);
  // The flag silences one pickup only: it is cleared here, and the next one sounds again unless it
  // is set anew.
  if (silent_pickup_flag()) {
    silent_pickup_flag() = false;
  } else {
    play_pickup_sound();
  }
  if (game.player != nullptr && game.map_data != nullptr) {
    // Puts id 0 with an empty description on the tile the player stands on, so the map no longer
    // shows the item there.
    game.map_data->set_object_at(game.player->x, game.player->y, 0, ItemDescription{}, false, 0);
  }
  int stack_slot = -1;
  if (stackable(game, item_id)) {
    // Joining a stack raises its count and unlocks its slot. The stack keeps its own durability,
    // colours and attributes, and no position is sent.
    if (CItem* stack = find_carried_item(game, item_id, &stack_slot)) {
      stack->count += f.count;
      InventoryManager::instance().unlock_slot(stack_slot);
      return;
    }
  }
  const int slot = create_carried_item(game, item_id, f.count);
  CItem* item = carried_item(game, slot);
  // Covers a failed creation too: create_carried_item then returns -1, for which carried_item
  // gives null. The slot is therefore a valid index below this line.
  if (item == nullptr) return;
  item->durability = f.durability;
  set_colours(*item, f.colour, f.colour_variant);
  set_attribute_words_5_to_7(*item, f.attribute1, f.attribute2, f.attribute3);
  set_attribute_bytes(*item, f.stat_bytes);
  set_gem_ids(*item, f.stat_words);
  set_gem_levels_and_flags(*item, f.extra_bytes);
  set_attribute_words_1_to_4(*item, f.state_words);
  item->appearance_key = f.custom_image_id;
  item->fisherman_mark = f.fisherman_mark;
  const bool equipped = m.u8(59) != 0;
  // Written in both cases, because the slot may still carry the flag of an item that was there
  // before.
  game.inventory_equipped[static_cast<std::size_t>(slot)] = equipped ? 1 : 0;
  const CItem* definition = game.get_item_config(item_id);
  if (equipped && definition != nullptr) {
    const int position = worn_position_of(*definition);
    // A negative position means the item has no place on the body and must not be used as an
    // index. Otherwise the table leads from the body position back to the slot, matching the flag
    // above.
    if (position >= 0) {
      game.equipped_slot_by_position[static_cast<std::size_t>(position)] =
          static_cast<std::int16_t>(slot);
    }
  }
}

// Puts each unit into a slot of its own with a count of 1, without looking for a stack to join. A
// count of 3 makes three items with the same attributes, but one line and one sound.
void items_received(CGame& game, const NotifyReader& m) {
  const ItemFields f = read_item_record(m);
  const std::int16_t item_id = m.i16(89);
  announce_pickup(item_id, f);
  play_pickup_sound();
  // Never more units than slots: the loop ends at the first full inventory.
  for (std::uint64_t unit = 0; unit < f.count && unit < kCarriedSlots; ++unit) {
    const int slot = create_carried_item(game, item_id, 1);
    CItem* item = carried_item(game, slot);
    // A full bag or an unusable id fails the same way for the remaining units, so the loop ends
    // here.
    if (item == nullptr) break;
    item->durability = f.durability;
    item->max_durability = f.max_durability;
    set_colours(*item, f.colour, 0);
    set_attribute_words_5_to_7(*item, f.attribute1, f.attribute2, f.attribute3);
    set_attribute_bytes(*item, f.stat_bytes);
    set_gem_ids(*item, f.stat_words);
    set_gem_levels_and_flags(*item, f.extra_bytes);
    item->fisherman_mark = f.fisherman_mark;
    game.inventory_equipped[static_cast<std::size_t>(slot)] = 0;
  }
}

// Shares the offsets of name, count, durability and colour with the item record, but the price is
// at 68 and the id at 72. The attribute readers of the other two messages therefore don't apply.
void item_bought(CGame& game, const NotifyReader& m) {
  const std::string name = m.text(7, 42);
  const std::uint64_t count = m.u64(49);
  const std::int16_t item_id = m.i16(72);
  post_item_notice(game, "You bought a " + name + " with " + std::to_string(m.u16(68)) + " Gold.");
  if (stackable(game, item_id)) {
    // A purchase that joins a stack only raises its count; the durability and colour of the
    // message are dropped.
    if (CItem* stack = find_carried_item(game, item_id)) {
      stack->count += count;
      return;
    }
  }
  const int slot = create_carried_item(game, item_id, count);
  CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  item->durability = m.i16(63);
  set_colours(*item, m.u8(67), 0);
  game.inventory_equipped[static_cast<std::size_t>(slot)] = 0;
}

void positions_corrected(CGame& game, const NotifyReader& m) {
  for (int slot = 0; slot < kCarriedSlots; ++slot) {
    CItem* item = carried_item(game, slot);
    if (item == nullptr) continue;
    // Four bytes per slot, x then y, with empty slots included: slot 3 is read at 6 + 12 = 18. An
    // empty slot is skipped without moving the later ones.
    const std::size_t at = kMessageStart + 4 * static_cast<std::size_t>(slot);
    // Keeps the item within reach in the inventory window: an x of 300 becomes 170, a y of -100
    // becomes -40.
    item->x = std::clamp<std::int16_t>(m.i16(at), -28, 170);
    item->y = std::clamp<std::int16_t>(m.i16(at + 2), -40, 95);
  }
}

void count_changed(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(6);
  CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  // Has to be taken before the count is overwritten, since the test at the end compares the two.
  const std::uint64_t before = item->count;
  item->count = m.u64(8);
  // With byte 16 at 0 this is a plain correction of the number. Otherwise the slot is unlocked
  // too, and a drop, say from 5 to 4, starts the potion effect.
  if (m.u8(16) == 0) return;
  InventoryManager::instance().unlock_slot(slot);
  if (item->count < before) PotionFx::on_consumed(slot);
}

void durability_changed(CGame& game, const NotifyReader& m) {
  // carried_item returns null for an empty slot or one out of range, so such a message changes
  // nothing.
  if (CItem* item = carried_item(game, m.i32(6))) item->durability = m.u16(10);
}

void item_use_answered(const NotifyReader& m) {
  const int slot = m.i16(6);
  if (slot >= 0 && slot < kCarriedSlots) {
    InventoryManager::instance().unlock_slot(slot);
    PotionFx::cancel(slot);
  }
  // Cleared even if the slot was out of range, so that an odd answer can't leave the screen
  // waiting.
  if (Screen_OnGame* screen = get_game_screen()) screen->item_use_pending = 0;
}

}  // namespace

// The single entry point for these messages; a sub-code not listed here is ignored.
void notify_item_acquisition(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2817: item_picked_up(game, message); break;
    case 3064: items_received(game, message); break;
    case 2822: item_bought(game, message); break;
    case 2907: positions_corrected(game, message); break;
    case 2853: count_changed(game, message); break;
    case 3059: durability_changed(game, message); break;
    case 3137: item_use_answered(message); break;
    default: break;
  }
}
