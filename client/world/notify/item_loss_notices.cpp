// Items dropped, given away, used up and worn out.
#include <string>

#include "client/core/game.h"
#include "client/effects/items/potion_fx.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/world/notify/item_loss_notices.h"
#include "client/world/notify/item_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kCharacterSounds = 0;
constexpr int kEffectSounds = 2;
constexpr int kBreakSound = 10;
constexpr std::size_t kReceiverAt = 12;
constexpr std::size_t kReceiverWidth = 42;

// The item stays in the bag, so its slot is unlocked again once the player has been told.
void dropped_not_transferred(CGame& game, const NotifyReader& m) {
  const int slot = m.u16(6);
  const CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  post_item_notice(game, display_name_of(*item) + ": dropped to the ground. Unable to transfer to " +
                             m.text(kReceiverAt, kReceiverWidth) + ".");
  InventoryManager::instance().unlock_slot(slot);
}

// Only words the line; the bag itself is not changed here.
void thrown_away(CGame& game, const NotifyReader& m) {
  const CItem* item = carried_item(game, m.u16(6));
  if (item == nullptr) return;
  post_item_notice(game, "You threw " + std::to_string(m.i32(8)) + " " +
                             definition_name_of(game, item->id) + " away on the ground.");
}

// Takes the item off, words the line and then shrinks or removes the stack. The name is copied
// first because the item may leave the bag below.
void dropped(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(6);
  const CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  const std::string name = display_name_of(*item);
  unwear_item(game, slot, true);
  // The player exists here, since carried_item gives null without one. A living player threw the
  // item away, a dead one dropped it.
  if (game.player->hp > 0) {
    post_item_notice(game, "You threw the " + name + " away on the ground.");
  } else if (m.i32(8) > 1) {
    post_item_notice(game, "You dropped " + name + ".");
  } else {
    post_item_notice(game, "You dropped a " + name + ".");
  }
  // The stack left the bag whole, or only the amount dropped did.
  const std::int32_t count = m.i32(8);
  CItem* held = carried_item(game, slot);
  // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
  // With 10 held, a count of 3 leaves 7, while 10, 0 or a negative count empties the slot.
  if (count > 0 && static_cast<std::uint64_t>(count) < held->count) {
    held->count -= static_cast<std::uint64_t>(count);
  } else {
    InventoryManager::instance().remove_item(slot);
    BuildItemTable::instance().refresh_available();
  }
}

// Reports the gift only, leaving the stack as it is; any count other than 1 is put in front of the
// name.
void given(CGame& game, const NotifyReader& m) {
  const CItem* item = carried_item(game, m.u16(6));
  if (item == nullptr) return;
  const std::int32_t count = m.i32(8);
  const std::string name = definition_name_of(game, item->id);
  const std::string receiver = m.text(kReceiverAt, kReceiverWidth);
  if (count == 1) {
    post_item_notice(game, "You gave a " + name + " to " + receiver + ".");
  } else {
    post_item_notice(game, "You gave " + std::to_string(count) + " " + name + " to " + receiver + ".");
  }
}

// The NPC a receiver name stands for, or the name itself.
std::string receiver_title(const std::string& receiver) {
  if (receiver == "Dididu") return "Warehouse Keeper";
  if (receiver == "Dizudur") return "Guildhall Officer";
  if (receiver == "Vivovav") return "Cityhall Officer";
  if (receiver == "Tom") return "Blacksmith Keeper";
  return receiver;
}

// Unlike a plain gift, this takes the item off before the line is posted. An empty receiver means
// the transfer found nobody, which the line then says.
void handed_over(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(6);
  const CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  unwear_item(game, slot, true);
  const std::string amount = std::to_string(m.i32(8)) + " " + definition_name_of(game, item->id);
  const std::string receiver = m.text(kReceiverAt, kReceiverWidth);
  if (receiver.empty()) {
    post_item_notice(game, "You dropped " + amount + ". unable to transfer.");
  } else {
    post_item_notice(game, "You gave " + amount + " to " + receiver_title(receiver) + ".");
  }
}

// The item stays in the bag at durability 0 but no longer counts as worn. Both equipment records
// have to be cleared: the slot held by the equip position and the equipped flag of the slot.
void worn_out(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(8);
  CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  post_item_notice(game, "Item " + display_name_of(*item) + ": exhausted!");
  if (const CItem* definition = game.get_item_config(item->id)) {
    // Without a definition, or with a position of -1, only the flag is cleared; the test keeps -1
    // from becoming an array index.
    const int position = worn_position_of(*definition);
    if (position >= 0) game.equipped_slot_by_position[static_cast<std::size_t>(position)] = -1;
  }
  // The index is in range because carried_item only finds items in slots 0 to 49.
  game.inventory_equipped[static_cast<std::size_t>(slot)] = 0;
  item->durability = 0;
  AudioManager::instance().play_sound(kEffectSounds, kBreakSound, 0, 0);
}

bool is_food(std::uint8_t kind) { return (kind >= 4 && kind <= 7) || kind == 55; }

// Takes the item off, picks one line for it, and removes it from the bag. The show flag from the
// message gates the food, use and breakage lines with their sounds, but not the line for stackable
// items.
void used_up(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(6);
  const CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  const bool show = m.i16(8) != 0;
  const std::string name = display_name_of(*item);
  unwear_item(game, slot, true);
  std::string text;
  if (const CItem* definition = game.get_item_config(item->id)) {
    // The order of the tests decides the wording: stackable food is reported as exhausted, not as
    // eaten.
    if (definition->stackable != 0) {
      text = "Item " + name + ": exhausted.";
    } else if (show && is_food(definition->item_kind)) {
      text = "You ate " + name + ".";
      const int type = game.player->appearance_type;
      // Appearance types 1 to 3 and 4 to 6 have a sound each; other types eat silently.
      if (type >= 1 && type <= 3) AudioManager::instance().play_sound(kCharacterSounds, 19, 0, 0);
      if (type >= 4 && type <= 6) AudioManager::instance().play_sound(kCharacterSounds, 20, 0, 0);
    } else if (show && (definition->type == 1 || definition->use_kind == 2)) {
      text = "You used " + name + ".";
    } else if (show) {
      text = "Item " + name + ": was broken.";
      AudioManager::instance().play_sound(kEffectSounds, kBreakSound, 0, 0);
    }
  }
  // The text is still empty when the item has no definition, or when show is off and it does not
  // stack.
  if (!text.empty()) post_item_notice(game, text);
  if (show) {
    if (Screen_OnGame* screen = get_game_screen()) screen->item_use_pending = 0;
    PotionFx::on_consumed(slot);
  }
  // Removal comes last because the name, the definition and the equip position are all found
  // through the item in the slot. The build table is refreshed after it, so that it sees the bag
  // without the item.
  InventoryManager::instance().remove_item(slot);
  BuildItemTable::instance().refresh_available();
}

}  // namespace

// Handles its own sub-codes first, then offers the rest to the service handler and last to the
// trade handler. A sub-code none of them knows is dropped silently.
void notify_item_loss(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2821:
      post_item_notice(game, "You can't carry anymore items.");
      post_item_notice(game, " Your bag is full.");
      return;
    case 2914: dropped_not_transferred(game, message); return;
    case 2916: thrown_away(game, message); return;
    case 2847: dropped(game, message); return;
    case 2915: given(game, message); return;
    case 2845: handed_over(game, message); return;
    case 2839: worn_out(game, message); return;
    case 2848: used_up(game, message); return;
    default: break;
  }
  if (item_service_notice(game, sub_code, message)) return;
  item_trade_entry_notice(game, sub_code, message);
}
