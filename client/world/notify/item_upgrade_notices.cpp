// Upgrade and transformation results, majestic points, upgrade refusals and
// the server taking a worn item off.
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/static_data/item_list.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/windows/items/item_service_windows.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"
#include "client/world/notify/item_notices.h"
#include "client/world/notify/notify_families.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kCharacterSounds = 0;
constexpr int kEffectSounds = 2;
constexpr int kSuccessSound = 23;
constexpr int kFailureSound = 24;
constexpr int kUpgradeSoundDistance = 5;
constexpr int kMajesticEffect = 254;
constexpr std::int16_t kLastItemId = 6999;

bool window_open(int id) {
  const DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr && dialogs->is_enabled(id);
}

// Types 1 to 3 and 4 to 6 each have their own cheer; without a player, or for another type,
// nothing plays.
void cheer(const CGame& game) {
  if (game.player == nullptr) return;
  const int type = game.player->appearance_type;
  if (type >= 1 && type <= 3) AudioManager::instance().play_sound(kCharacterSounds, 21, 0, 0);
  if (type >= 4 && type <= 6) AudioManager::instance().play_sound(kCharacterSounds, 22, 0, 0);
}

void cheer_success(const CGame& game) {
  AudioManager::instance().play_sound(kEffectSounds, kSuccessSound, kUpgradeSoundDistance, 0);
  cheer(game);
}

// Overwrites the item's instance fields with those sent and judges success by comparing the
// upgrade level before and after.
void upgrade_result(CGame& game, const NotifyReader& m) {
  CItem* item = carried_item(game, m.i16(6));
  if (item == nullptr) return;
  // Must be read before the setters below run, as the level is asked for again once they have
  // replaced the fields.
  const std::uint8_t old_level = item->upgrade_level();
  std::array<std::uint8_t, 6> stats{};
  for (std::size_t i = 0; i < stats.size(); ++i) stats[i] = m.u8(8 + i);
  std::array<std::int16_t, 3> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = m.i16(14 + 2 * i);
  std::array<std::uint8_t, 5> extra{};
  for (std::size_t i = 0; i < extra.size(); ++i) extra[i] = m.u8(20 + i);
  set_attribute_bytes(*item, stats);
  set_gem_ids(*item, words);
  set_gem_levels_and_flags(*item, extra);
  // The three words lie four bytes apart in this message, unlike the packed gem ids before them.
  set_attribute_words_5_to_7(*item, m.i16(25), m.i16(29), m.i16(33));
  const CItem* definition = game.get_item_config(item->id);
  // The same offset is read again at 32 bits, because a durability such as 40000 does not fit the
  // signed 16-bit word stored above.
  const std::int32_t raised = m.i32(25);
  // Only a value that reaches the definition's own maximum is taken as a new one. With 1000
  // defined, 1200 becomes the item's maximum and 900 leaves it unchanged.
  if (definition != nullptr && definition->max_durability != 0 &&
      raised >= static_cast<std::int32_t>(definition->max_durability)) {
    item->max_durability = static_cast<std::uint16_t>(raised);
  }
  const bool level_rose = item->upgrade_level() > old_level;
  if (DialogBox_UpgradeMenu* window = open_upgrade_window()) window->on_result(m.i16(6), level_rose);
  if (level_rose) {
    cheer_success(game);
    return;
  }
  // An unchanged or lower level counts as a failure, and its sound is held back while the
  // enchanting window is open.
  if (!window_open(item_windows::kEnchant)) {
    AudioManager::instance().play_sound(kEffectSounds, kFailureSound, kUpgradeSoundDistance, 0);
  }
}

// Rewrites the item in place, so it keeps its slot. When the new id is refused, the remaining
// fields are still taken from the message.
void item_transformed(CGame& game, const NotifyReader& m) {
  CItem* item = carried_item(game, m.i16(6));
  if (item == nullptr) return;
  const std::int16_t new_id = m.i16(64);
  // No item has an id past 6999: such an id keeps the old one like 0 does.
  if (new_id > 0 && new_id <= kLastItemId) item->id = new_id;
  item->durability = m.u16(9);
  item->colour = m.u8(11);
  // The middle word is sent as one byte at 13, while its neighbours come from the end of the
  // message, after the id.
  set_attribute_words_5_to_7(*item, static_cast<std::int16_t>(m.u16(66)), m.u8(13),
                             static_cast<std::int16_t>(m.u16(68)));
  std::array<std::uint8_t, 6> stats{};
  for (std::size_t i = 0; i < stats.size(); ++i) stats[i] = m.u8(14 + i);
  set_attribute_bytes(*item, stats);
  item->epic = m.u8(20);
  item->extra_instance_byte = m.u8(21);
  if (DialogBox_UpgradeMenu* window = open_upgrade_window()) window->on_converted(m.i16(6));
  cheer_success(game);
}

void majestic_points(CGame& game, const NotifyReader& m) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::int32_t points = m.i16(6);
  // Worked out before the stored total is replaced below, since it needs the old one.
  const std::int32_t increase = majestic_increase(screen->majestic_points, points);
  const bool first = !screen->majestic_points_known;
  screen->majestic_points = points;
  screen->majestic_points_known = true;
  if (increase > 0) {
    // The first total received has nothing known to compare with, so it is kept off the reward
    // banner; the sound and the effect still play if it counts as an increase.
    if (!first) accumulate_reward_banner(increase);
    AudioManager::instance().play_sound(kCharacterSounds, 21, 0, 0);
    if (game.effects != nullptr && game.player != nullptr) {
      game.effects->add_effect(kMajesticEffect, game.player->x, game.player->y, 0, 0, 0, 0, 0);
    }
  }
  // Independent of the increase: the line is posted whenever the flag is 1.
  if (m.i16(8) == 1) post_item_notice(game, "Item upgrade is possible.");
}

// Without an upgrade window the refusal passes in silence, sound included. Reason codes other than
// 1 to 3 get the general text.
void upgrade_refused(const NotifyReader& m) {
  DialogBox_UpgradeMenu* window = open_upgrade_window();
  if (window == nullptr) return;
  AudioManager::instance().play_sound(kEffectSounds, kFailureSound, kUpgradeSoundDistance, 0);
  switch (m.i16(6)) {
    case 1: window->on_refused("Item is already at max upgrade level."); break;
    case 2: window->on_refused("This item cannot be upgraded."); break;
    case 3: window->on_refused("Not enough upgrade resources."); break;
    default: window->on_refused("Upgrade failed."); break;
  }
}

// The local player's worn look again from the equipment lists.
void rebuild_worn_look(CGame& game) {
  // Needs a player. The caller has one, because it found a carried item first.
  CPlayer& player = *game.player;
  CEntityRenderState state;
  // Works on a local copy of the render state: load, clear the worn parts, rebuild them from the
  // inventory, store. The player's look changes only at the final store.
  load_render_state_blocks(state, player.drawing, player.status);
  // The glow kinds are saved here because they are zeroed in the state below, and the rebuild
  // still receives the old ones.
  LocalLook local;
  local.right_glow_kind = state.right_glow_kind;
  local.left_glow_kind = state.left_glow_kind;
  state.equipment.fill(EquipmentPair{0, -1});
  for (std::size_t i = 0; i < 8; ++i) state.colours[i] = 0;
  state.hide_body_item = 0;
  state.boots_under_leggings = 0;
  state.right_glow_kind = 0;
  state.left_glow_kind = 0;
  state.custom_cape_key = 0;
  const WornItems worn = worn_items_of(game);
  rebuild_from_inventory(state, local, worn);
  constexpr std::size_t kBackPosition = 12;
  const int back = worn.slot_by_position[kBackPosition];
  // The range test comes first so that a position holding -1 is not used as an index. The cape
  // must also be flagged as equipped, or the custom key stays 0.
  const CItem* cape = back >= 0 && back < kCarriedSlots &&
                              worn.equipped[static_cast<std::size_t>(back)] != 0
                          ? worn.items[static_cast<std::size_t>(back)]
                          : nullptr;
  if (cape != nullptr && game.get_item_config(cape->id) != nullptr) {
    state.custom_cape_key = cape->appearance_key;
  }
  store_render_state_blocks(state, player.drawing, player.status);
}

// Clears the worn flag, settles who holds the equip position, drops the accessory bonus and then
// redraws the player.
void item_taken_off(CGame& game, const NotifyReader& m) {
  const int slot = m.i16(8);
  const CItem* item = carried_item(game, slot);
  if (item == nullptr) return;
  InventoryManager::instance().queue_release_notice(display_name_of(*item), game.game_time_ms);
  game.inventory_equipped[static_cast<std::size_t>(slot)] = 0;
  const int position = m.i16(6);
  if (position >= 0 && position < kEquipPositions) {
    const auto at = static_cast<std::size_t>(position);
    // The position is touched only if it still points at this slot; another item that has already
    // taken it stays worn.
    if (game.equipped_slot_by_position[at] == slot) {
      const int backup = game.previous_equip_slots[at];
      // Falls back to the item remembered for this position. If slot 12 comes off and the backup
      // is 7, slot 7 becomes worn when it still holds an item; a backup of -1 finds none and
      // leaves the position empty.
      if (backup != slot && carried_item(game, backup) != nullptr) {
        game.equipped_slot_by_position[at] = static_cast<std::int16_t>(backup);
        game.inventory_equipped[static_cast<std::size_t>(backup)] = 1;
      } else {
        game.equipped_slot_by_position[at] = -1;
      }
    }
    // The backup is used up or outdated by now, so it is forgotten in either case.
    game.previous_equip_slots[at] = -1;
  }
  const int bonus = qm::shared::net::accessory_bonus_index(item->id);
  if (bonus >= 0) game.accessory_bonuses[static_cast<std::size_t>(bonus)] = 0;
  // Comes last because it reads the equipment lists that were changed above.
  rebuild_worn_look(game);
}

}  // namespace

void notify_item_upgrade(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2979:
    case 3008: upgrade_result(game, message); break;
    case 2981: item_transformed(game, message); break;
    case 2980: majestic_points(game, message); break;
    case 2984: upgrade_refused(message); break;
    case 2908: item_taken_off(game, message); break;
    default: break;
  }
}
