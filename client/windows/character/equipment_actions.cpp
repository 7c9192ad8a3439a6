// What the player does with worn items on the CHARACTER page: a double click
// takes one off (or asks its repair cost at a blacksmith), a press picks it
// up, and an item dropped on the window is worn.
#include <string>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/inventory_texts.h"
#include "client/windows/items/item.h"
#include "client/windows/items/take_off.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kAmountPromptWindow = 17;
constexpr int kShopWindow = 11;
constexpr int kSellOrRepairWindow = 23;
constexpr int kBlacksmithKind = 24;
constexpr std::uint16_t kCommandRepairQuery = 2580;
constexpr std::size_t kLongCommandBytes = 69;
constexpr int kHeldItem = 2;
constexpr int kCarriedSlots = 50;
constexpr char kNoticeColour = 10;

}  // namespace

// Both double_click_equipment and press_equipment ask this, so while the event runs on the "team"
// map an item at position 5 or 12 can be neither taken off nor picked up from this page.
bool DialogBox_Character::team_event_locks(int position) const {
  return game->map_key == "team" && game->team_event_active != 0 && (position == 12 || position == 5);
}

// Works on the slot under the mouse in a freshly built equipment map. True means the click was
// used, either for a repair query, for taking the item off, or for an item that turns out not to
// be worn. False leaves the click unhandled, as with an open amount prompt, no item, or a locked
// position.
bool DialogBox_Character::double_click_equipment() {
  if (game == nullptr || game->player == nullptr) return false;
  if (manager != nullptr && manager->is_enabled(kAmountPromptWindow)) return false;
  const EquipmentMap map = build_equipment_map();
  const int slot = item_under_mouse(map);
  if (slot < 0) return false;
  CPlayer& player = *game->player;
  const CItem* item = player.inventory[static_cast<std::size_t>(slot)].get();
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  if (definition == nullptr) return false;
  const bool quiver = definition->use_kind == 1;
  const bool worn = game->equipped[static_cast<std::size_t>(slot)] != 0;
  // The two kinds of item pass different tests. A quiver item needs to be worn and may be a stack,
  // while anything else is refused when its type is 1 or its count is above one.
  if (quiver ? !worn : (definition->type == 1 || item->count > 1)) return false;
  // This stands before the worn and team event checks, so at the blacksmith a double click asks
  // the price and returns with the equipment unchanged, even for a locked position. The sell or
  // repair window being open turns the query off.
  if (manager != nullptr && manager->is_enabled(kShopWindow) && !manager->is_enabled(kSellOrRepairWindow) &&
      game->talk_npc_kind == kBlacksmithKind) {
    std::uint8_t message[kLongCommandBytes] = {};
    make_long_common_command(message, kCommandRepairQuery, player.tile_x, player.tile_y, 0, slot, game->talk_npc_kind,
                             0, definition->name, game->talk_npc_id);
    send_message(message, sizeof message, true);
    return true;
  }
  if (!worn) return true;
  if (team_event_locks(definition->equip_position)) {
    add_event_message(inventory_text::kTeamEvent, kNoticeColour, true);
    return false;
  }
  // Clears the flag that belongs to the accessory before it comes off. Two id ranges share one
  // array: 1108 to 1111 map to 0 to 3, and 4995 to 4997 map to 4 to 6, so id 4996 clears index 5.
  // Other ids give -1 and touch nothing.
  if (definition->equip_position >= 11 && definition->type == 2) {
    const int id = item->id;
    const int bonus = id >= 1108 && id <= 1111 ? id - 1108 : id >= 4995 && id <= 4997 ? 4 + (id - 4995) : -1;
    if (bonus >= 0) game->accessory_bonuses[static_cast<std::size_t>(bonus)] = 0;
  }
  // The map entry and the item's own position are passed separately because they differ for a
  // quiver item, which build_map files under entry 14 whatever its position says.
  take_off_worn_item(*this, slot, quiver ? equipment::kQuiverEntry : definition->equip_position,
                     definition->equip_position);
  // press_equipment may have put this slot on the cursor, and that selection would otherwise
  // outlast the item being worn.
  mouse_cursor::clear_selection();
  return true;
}

// Returns 1 when the item went onto the cursor and 0 otherwise. The equipment itself is not
// changed here.
int DialogBox_Character::press_equipment() {
  if (game == nullptr || game->player == nullptr) return 0;
  if (manager != nullptr && manager->is_enabled(kAmountPromptWindow)) return 0;
  const EquipmentMap map = build_equipment_map();
  const int box = slot_under_mouse();
  int slot = -1;
  // A slot box wins over the paperdoll: with the mouse on a box the figure is not tested, even if
  // the box is empty. Positions start at 1 because build_map leaves entry 0 unused.
  if (box != equipment::kNoBox) {
    slot = slot_item_index(box, map);
  } else if (const int position = paperdoll_hit_test(map); position > 0) {
    slot = map[static_cast<std::size_t>(position)];
  }
  if (slot < 0 || slot >= kCarriedSlots) return 0;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return 0;
  const CItem* definition = game->get_item_config(item->id);
  if (definition != nullptr && team_event_locks(definition->equip_position)) return 0;
  mouse_cursor::select(kHeldItem, slot, 0, 0);
  return 1;
}

// A hosted tab gets the drop first and its answer is returned. Otherwise the result is true even
// when nothing was worn.
bool DialogBox_Character::on_item_drop() {
  // A hosted tab that has closed leaves its page behind until the window next
  // draws; the drop is for the equipment then, as the window would show it.
  if (IDialogBox* hosted = hosted_window()) return hosted->on_item_drop();
  if (game == nullptr || mouse_cursor::selected_type() != kHeldItem) return true;
  const int slot = mouse_cursor::selected_id();
  // An item that is already worn is left alone, so picking a piece up and dropping it back on the
  // window does not equip it a second time.
  if (slot >= 0 && slot < kCarriedSlots && game->equipped[static_cast<std::size_t>(slot)] == 0) {
    InventoryManager::instance().equip_item(slot);
  }
  return true;
}
