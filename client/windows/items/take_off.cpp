/*
 * Takes a worn item off on the client at once, without waiting for a reply. The entry point
 * validates the slot, sends the request, plays a sound and then clears three separate records: the
 * worn flag by inventory slot, the equipment entry by index, and the look kept in the player's
 * drawing block. The item itself stays in the inventory.
 */
#include "client/windows/items/take_off.h"

#include <algorithm>
#include <cstdint>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint16_t kCommandTakeOff = 2570;
constexpr std::size_t kCommonCommandBytes = 27;
constexpr int kEffectSounds = 2;
constexpr int kAccessoryOffSound = 53;
constexpr int kTakeOffSound = 29;
constexpr int kCarriedSlots = 50;

// Positions whose worn look the player record shows, by the drawing block's
// equipment pair and colour slot; the two hand positions share the weapon
// pair (the shown weapon id) and both body positions one pair.
struct ShownEntry {
  // A pair of -1 means the position has no look to clear; the default case returns it for
  // positions such as 6 or 10.
  int pair = -1;
  int colour = -1;
  bool second_colour = false;
  bool cape_key = false;
};

ShownEntry shown_entry(int position) {
  switch (position) {
    case 1: return {0, 7, false, false};
    case 2: case 13: return {1, 2, true, false};
    case 3: return {2, 4, false, false};
    case 4: return {3, 5, true, false};
    case 5: return {4, 6, false, false};
    case 7: return {6, 1, true, false};
    case 8: case 9: return {5, 0, true, false};
    case 12: return {7, 3, false, true};
    default: return {};
  }
}

constexpr std::size_t kColoursAt = 10;
constexpr std::size_t kSecondColoursAt = 18;
constexpr std::size_t kCapeKeyAt = 60;

void clear_shown_equipment(CPlayer& player, int position) {
  const ShownEntry e = shown_entry(position);
  if (e.pair < 0) return;
  auto& block = player.drawing;
  // A pair takes 4 bytes. Position 3 has pair 2 and colour 4: its word starts 8 bytes past
  // kFirstEquipmentWord and its colour is byte 14.
  const std::size_t word = kFirstEquipmentWord + 4 * static_cast<std::size_t>(e.pair);
  block[word] = 0;
  block[word + 1] = 0;
  block[word + 2] = 0xFF;
  block[word + 3] = 0xFF;
  block[kColoursAt + static_cast<std::size_t>(e.colour)] = 0;
  if (e.second_colour) block[kSecondColoursAt + static_cast<std::size_t>(e.colour)] = 0;
  if (e.cape_key) std::fill_n(block.begin() + kCapeKeyAt, 8, std::uint8_t{0});
}

}  // namespace

// Both id ranges include their ends: 1108 to 1111 and 4995 to 4997.
bool is_stat_accessory(int id) { return (id >= 1108 && id <= 1111) || (id >= 4995 && id <= 4997); }

void take_off_worn_item(IDialogBox& window, int slot, int equip_index, int position) {
  CGame* game = window.game;
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= kCarriedSlots) return;
  CPlayer& player = *game->player;
  const CItem* item = player.inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return;
  std::uint8_t message[kCommonCommandBytes] = {};
  make_common_command(message, kCommandTakeOff, player.tile_x, player.tile_y, 0);
  // The slot fills bytes 11 to 14, written after the common fields so that they cannot overwrite
  // it.
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(slot));
  window.send_message(message, sizeof message, true);
  AudioManager::instance().play_sound(kEffectSounds, is_stat_accessory(item->id) ? kAccessoryOffSound : kTakeOffSound,
                                      0, 0);
  game->equipped[static_cast<std::size_t>(slot)] = 0;
  // An index outside the array, such as -1, skips this entry while the worn flag and the look are
  // still cleared.
  if (equip_index >= 0 && equip_index < static_cast<int>(game->equip_slots.size())) {
    game->equip_slots[static_cast<std::size_t>(equip_index)] = -1;
  }
  clear_shown_equipment(player, position);
}
