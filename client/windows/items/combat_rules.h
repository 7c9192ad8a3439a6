// What the worn weapon means for attacks: its reach, the skill it trains, the
// attack kind a click makes, whether a special attack is ready, and how far a
// ranged blow carries. Read by the attack code and the HUD.
#pragma once

#include "client/core/game_link.h"

class CItem;
class CPlayer;

class CombatRules : public GameLink {
 public:
  static CombatRules& instance();

  // Tiles the weapon in hand reaches; 1 without a player record.
  int attack_range() const;
  // The skill the weapon trains; 1 without a player record.
  int weapon_skill_index() const;
  // The attack kind a click makes; 0 without a player record (no attack).
  int attack_kind() const;
  // Charges left, the special attack armed and the weapon's skill mastered.
  bool special_attack_ready() const;
  // Whether a ranged attack of this kind carries over dx, dy tiles.
  static bool in_ranged_reach(int dx, int dy, int kind);

  // The HUD's older name for the readiness test.
  bool weapon_mastered() const { return special_attack_ready(); }

 private:
  CombatRules() = default;
  const CPlayer* record() const;
  // The weapon's definition, null for none.
  const CItem* weapon() const;
  // Charges left and the armed byte set: the one test both the attack kind
  // and the readiness use.
  bool armed_and_mastered() const;
};
