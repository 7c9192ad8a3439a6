/*
 * Decides whether a spell may be cast and, if so, starts it on the client. cast_spell runs an
 * ordered chain of checks, some posting a notice and others returning silently, and then sends the
 * request, sets the casting action and readies the cursor for aiming. The private helpers use the
 * game pointer, and some the player, without checking, so they count on the checks at the top of
 * that chain. mana_cost can be called on its own and does its own checks.
 */
#include "client/windows/items/spell_caster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/spell_cast_texts.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kMagicTable = 1;
constexpr int kSpellCount = 100;
constexpr std::uint8_t kNoticeColour = 10;
constexpr int kMaxReduction = 80;
constexpr int kManaSaveEffect = 13;
constexpr int kManaSaveEffectB = 14;
constexpr int kCallOfTheGods = 98;
constexpr int kTownSpellKind = 8;
constexpr int kMagicWeaponKind = 7;
constexpr int kRightHand = 8;
constexpr int kTwoHand = 9;
constexpr std::uint16_t kCommandCast = 2571;
constexpr std::size_t kCommonCommandSize = 27;
constexpr std::uint8_t kCastingAction = 4;
constexpr int kSpellValueBase = 100;
constexpr int kSpellBookWindow = 3;
// Index of the angelic Intelligence among the worn accessories' bonuses.
constexpr std::size_t kAngelicIntelligence = 2;

bool aims_at_characters(int kind) {
  for (int k : {2, 6, 11, 13, 32, 34, 36, 45, 58}) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

SpellCaster& SpellCaster::instance() {
  static SpellCaster service;
  return service;
}

void SpellCaster::post(const char* text) const { game_->add_event_message(text, kNoticeColour, true); }

int SpellCaster::mana_cost(int spell) const {
  if (game_ == nullptr || spell < 0 || spell >= kSpellCount) return 1;
  const CMagic* magic = game_->magic_table[static_cast<std::size_t>(spell)].get();
  if (magic == nullptr) return 1;
  int reduction = 0;
  if (game_->player != nullptr) {
    // Inventory and worn flags run in parallel by slot, so the loop ends with the shorter of the
    // two.
    for (std::size_t slot = 0; slot < game_->player->inventory.size() && slot < game_->equipped.size(); ++slot) {
      const CItem* carried = game_->player->inventory[slot].get();
      if (game_->equipped[slot] != 1 || carried == nullptr) continue;
      const CItem* def = game_->get_item_config(carried->id);
      if (def == nullptr) continue;
      // The two effect types keep their percentage in different places: index 3 for type 13, index
      // 1 for type 14, and there just when index 0 holds 2.
      if (def->effect_type == kManaSaveEffect) {
        reduction += def->effect_value[3];
      } else if (def->effect_type == kManaSaveEffectB && def->effect_value[0] == 2) {
        reduction += def->effect_value[1];
      }
    }
  }
  // Percentages add up before the cap: 30 and 60 make 90, cut to 80, so a 50 mana spell costs 10.
  // The result truncates: 25 mana at 10 percent gives 22.5 and costs 22.
  reduction = std::min(reduction, kMaxReduction);
  int cost = magic->mana_cost;
  if (reduction > 0) {
    cost = static_cast<int>(magic->mana_cost - (reduction / 100.0) * magic->mana_cost);
  }
  return std::max(cost, 1);
}

bool wears_godly_mage_set(const CGame& game) {
  // Row 0 belongs to position 1, and either id of a row counts, so a set mixed from both columns
  // passes.
  static constexpr std::int16_t kPieces[4][2] = {{968, 969}, {972, 973}, {974, 975}, {976, 978}};
  if (game.player == nullptr) return false;
  for (int position = 1; position <= 4; ++position) {
    // A negative slot marks an empty position; the range check turns it, or a slot past the
    // inventory, into a missing piece.
    const int slot = game.equip_slots[static_cast<std::size_t>(position)];
    const CItem* item = slot >= 0 && slot < static_cast<int>(game.player->inventory.size())
                            ? game.player->inventory[static_cast<std::size_t>(slot)].get()
                            : nullptr;
    const auto& piece = kPieces[position - 1];
    if (item == nullptr || (item->id != piece[0] && item->id != piece[1])) return false;
  }
  return true;
}

bool SpellCaster::hands_hold_weapon() const {
  for (std::size_t slot = 0; slot < game_->player->inventory.size() && slot < game_->equipped.size(); ++slot) {
    const CItem* carried = game_->player->inventory[slot].get();
    if (game_->equipped[slot] == 0 || carried == nullptr) continue;
    const CItem* def = game_->get_item_config(carried->id);
    if (def == nullptr) continue;
    // Item kind 7 may stay in hand while casting; other kinds in position 8 or 9 block it.
    if ((def->equip_position == kRightHand || def->equip_position == kTwoHand) && def->item_kind != kMagicWeaponKind) {
      return true;
    }
  }
  return false;
}

bool SpellCaster::flag_carrier() const {
  if (game_->ctf_active == 0) return false;
  for (const CtfFlag& flag : game_->ctf_flags) {
    // The name may fill its field without a closing zero, so the length is bounded by the field
    // size.
    const std::size_t length = strnlen(flag.carrier_name, sizeof flag.carrier_name);
    if (flag.carrier_kind == 1 && std::string_view(flag.carrier_name, length) == game_->player->name) return true;
  }
  return false;
}

void SpellCaster::cast_spell(int spell) {
  last_spell_ = spell;
  if (game_ == nullptr || spell < 0 || spell >= kSpellCount || !game_->ensure_config_table(kMagicTable)) return;
  CPlayer* player = game_->player;
  const CMagic* magic = game_->magic_table[static_cast<std::size_t>(spell)].get();
  if (player == nullptr || magic == nullptr || player->spells_known[static_cast<std::size_t>(spell)] == 0) return;
  namespace t = spell_cast_text;
  if (magic->required_intelligence > player->intelligence + game_->accessory_bonuses[kAngelicIntelligence]) {
    post(t::kLowIntelligence);
    return;
  }
  if (spell == kCallOfTheGods && !wears_godly_mage_set(*game_)) {
    post(t::kNeedsMageSet);
    return;
  }
  if (player->mount() >= 1) {
    post(t::kMounted);
    return;
  }
  Screen_OnGame* screen = get_game_screen();
  // This refusal and the mana one below are silent: no hit points, a target already awaited, or
  // too little mana. The mana is compared here but not deducted.
  if (player->hp <= 0 || (screen != nullptr && screen->awaiting_target == 1)) return;
  if (mana_cost(spell) > player->mp) return;
  if (hands_hold_weapon()) {
    post(t::kHandsBusy);
    return;
  }
  if (screen != nullptr && screen->skill_in_use == 1) {
    post(t::kUsingSkill);
    return;
  }
  // Notes the caster's tile when a citizen casts a kind 8 spell on the map of their own side;
  // someone carrying a flag gets no marker.
  if (magic->spell_kind == kTownSpellKind && player->is_citizen != 0 &&
      game_->map_key == (player->is_vuzariv != 0 ? "vuzariv" : "zazuvi") && !flag_carrier()) {
    game_->town_cast_marker = 1;
    game_->town_cast_x = player->tile_x;
    game_->town_cast_y = player->tile_y;
  }
  // With another attack mode no request is sent here, yet the local casting action below still
  // starts.
  if (player->attack_mode == 0) {
    std::uint8_t message[kCommonCommandSize] = {};
    make_common_command(message, kCommandCast, player->tile_x, player->tile_y, 0);
    game_->send_message(message, sizeof message);
  }
  player->set_action(kCastingAction);
  game_->spell_id = spell;
  game_->magic_shortcut = static_cast<std::int16_t>(spell);
  // Spell values start at 100, so spell 98 is stored as 198 here and in the pending target.
  game_->last_action = static_cast<std::int16_t>(kSpellValueBase + spell);
  if (screen != nullptr) {
    screen->pending_target_value = kSpellValueBase + spell;
    if (screen->dialogs() != nullptr) screen->dialogs()->disable_dialog(kSpellBookWindow);
  }
  // Set on each cast that gets this far, false included, so an aim left from an earlier spell does
  // not carry over.
  mouse_cursor::set_spell_aim(aims_at_characters(magic->spell_kind));
}
