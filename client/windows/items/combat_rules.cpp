/*
 * Works out which skill, attack kind and reach the player's weapon gives. The weapon id is read
 * from the player's drawing block on each call and looked up as an item definition, whose kind
 * then selects a table row; the mastery test chooses between the row's normal and special attack.
 * Nothing is cached, so answers follow a weapon change at once. Without a player the queries
 * return fixed defaults.
 */
#include "client/windows/items/combat_rules.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kMasteredSkill = 100;
// The weapon word of the player's drawing block: the item in hand.
constexpr std::size_t kWeaponWord = 48;
constexpr int kFirstStaff = 940;
constexpr int kLastStaff = 951;
constexpr int kStaffRange = 4;
// The talent that lengthens the staves' reach, from this tier on.
constexpr int kStaffTalent = 18;
constexpr int kStaffTier = 4;
constexpr int kStaffTalentLevel = 4;
constexpr int kBowKind = 8;
constexpr int kShortBowRange = 6;
constexpr int kLongBowRange = 8;
constexpr int kHandRange = 1;
// Two blades that throw their blow as a wave.
constexpr int kWaveBladeA = 845;
constexpr int kWaveBladeB = 1637;

struct WeaponKindRow {
  int skill;
  int normal;
  int special;
};

// Indexed by weapon kind 0..8; kind 8 is the short bow, the long bow differs.
constexpr WeaponKindRow kKinds[] = {
    {5, 1, 20}, {7, 1, 21}, {7, 1, 21}, {8, 1, 23}, {9, 1, 22},
    {10, 1, 24}, {14, 1, 26}, {21, 1, 27}, {6, 7, 29},
};
constexpr WeaponKindRow kLongBow{6, 2, 25};
constexpr WeaponKindRow kUnknownKind{1, 0, 0};
constexpr int kWaveNormal = 5;
constexpr int kWaveSpecial = 30;

// An empty hand is treated as kind 0 and gives skill 5 with attacks 1 and 20. Only a real weapon
// can have kind 8, so reading long_range needs no further null check.
WeaponKindRow row_for(const CItem* weapon) {
  const int kind = weapon != nullptr ? weapon->item_kind : 0;
  if (kind == kBowKind && weapon->long_range != 0) return kLongBow;
  if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) return kUnknownKind;
  return kKinds[kind];
}

bool wave_blade(const CItem* weapon, int id) {
  return weapon != nullptr && weapon->item_kind == 3 && (id == kWaveBladeA || id == kWaveBladeB);
}

// The low byte comes first: 0xAC then 0x03 gives 0x03AC, which is 940. A word with its top bit set
// turns negative, and weapon() treats that as no weapon.
int weapon_id_of(const CPlayer& player) {
  return static_cast<std::int16_t>(player.drawing[kWeaponWord] | (player.drawing[kWeaponWord + 1] << 8));
}

}  // namespace

CombatRules& CombatRules::instance() {
  static CombatRules service;
  return service;
}

const CPlayer* CombatRules::record() const { return game_ != nullptr ? game_->player : nullptr; }

const CItem* CombatRules::weapon() const {
  const CPlayer* player = record();
  if (player == nullptr) return nullptr;
  const int id = weapon_id_of(*player);
  if (id <= 0) return nullptr;
  return game_->get_item_config(id);
}

int CombatRules::weapon_skill_index() const {
  if (record() == nullptr) return 1;
  return row_for(weapon()).skill;
}

// Needs a positive critical_count, alt_held set and a level of at least 100 in the weapon's own
// skill, so changing weapons can end readiness.
bool CombatRules::armed_and_mastered() const {
  const CPlayer* player = record();
  if (player == nullptr || player->critical_count <= 0 || player->alt_held == 0) return false;
  const int skill = weapon_skill_index();
  return skill >= 0 && static_cast<std::size_t>(skill) < player->skill_levels.size() &&
         player->skill_levels[static_cast<std::size_t>(skill)] >= kMasteredSkill;
}

int CombatRules::attack_kind() const {
  if (record() == nullptr) return 0;
  const CItem* held = weapon();
  const bool special = armed_and_mastered();
  // Tested before the table, whose row for kind 3 would give 1 or 23 instead of 5 or 30.
  if (wave_blade(held, weapon_id_of(*record()))) return special ? kWaveSpecial : kWaveNormal;
  const WeaponKindRow row = row_for(held);
  return special ? row.special : row.normal;
}

bool CombatRules::special_attack_ready() const { return armed_and_mastered(); }

int CombatRules::attack_range() const {
  const CPlayer* player = record();
  if (player == nullptr) return kHandRange;
  const int id = weapon_id_of(*player);
  // Staves are recognised by id, before the kind is looked at.
  if (id >= kFirstStaff && id <= kLastStaff) {
    const TalentState& talents = game_->talent_tree;
    if (talents.levels[kStaffTalent] >= kStaffTalentLevel && talents.is_level_available(kStaffTalent, kStaffTier)) {
      // Adding 0.5 before cutting off the fraction rounds to the nearest whole step: a talent
      // value of 1.6 becomes 2 and the range 6.
      return kStaffRange + static_cast<int>(std::trunc(talents.level_value(kStaffTalent, kStaffTier, 0) + 0.5));
    }
    return kStaffRange;
  }
  const CItem* held = weapon();
  if (held == nullptr || held->item_kind != kBowKind) return kHandRange;
  return held->long_range != 0 ? kLongBowRange : kShortBowRange;
}

// Takes the attack kinds that attack_kind returns for bows: 7 and 29 for the short bow, 2 and 25
// for the long one. Each axis is tested alone, so 6 by 6 is still within short reach. The
// distances must come without sign, as a negative one would pass.
bool CombatRules::in_ranged_reach(int dx, int dy, int kind) {
  if (kind == 7 || kind == 29) return dx <= kShortBowRange && dy <= kShortBowRange;
  if (kind == 2 || kind == 25) return dx <= kLongBowRange && dy <= kLongBowRange;
  return false;
}
