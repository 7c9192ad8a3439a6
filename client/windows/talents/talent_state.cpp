/*
 * Answers the questions the talent views ask about a player's tree: what is chosen, which levels
 * are open, what they cost and what bars the next one. Values, costs and level masks come from the
 * server's configuration once it has arrived, and from the built-in tables until then. All methods
 * are const and work on the fields as they stand, so each answer follows the latest data stored
 * there.
 */
#include "client/windows/talents/talent_state.h"

#include <bit>
#include <cstddef>

#include "client/windows/talents/talent_defs.h"
#include "client/windows/talents/talent_texts.h"
#include "client/windows/talents/talent_tree_texts.h"

namespace {

constexpr int kTank = 5;
constexpr int kZiruzi = 7;
// Bits 1 to 18, one per talent; bit 0 belongs to no talent and must not be counted.
constexpr std::uint32_t kTalentBits = 0x7FFFEu;

bool good_talent(int talent) { return talent >= 1 && talent <= kTreeTalentCount; }
bool good_level(int level) { return level >= 1 && level <= kTalentLevels; }
std::size_t at(int n) { return static_cast<std::size_t>(n); }
std::string pick(const tree_text::Pair& p) { return pick_language_text(p.en, p.es); }

}  // namespace

bool TalentState::is_chosen(int talent) const {
  // The range check comes first, so the shift never sees a negative or oversized count.
  return good_talent(talent) && (chosen_mask >> talent & 1u) != 0;
}

int TalentState::chosen_count() const { return std::popcount(chosen_mask & kTalentBits); }

bool TalentState::can_choose(int talent) const {
  if (is_chosen(talent)) return false;
  return chosen_count() < max_chosen;
}

bool TalentState::is_level_available(int talent, int level) const {
  if (!good_talent(talent) || !good_level(level)) return false;
  // Before the configuration arrives every valid level counts as available.
  if (config_received == 0) return true;
  // Bit 0 stands for level 1: a mask of binary 00111 opens levels 1 to 3.
  return (level_masks[at(talent - 1)] >> (level - 1) & 1u) != 0;
}

float TalentState::level_value(int talent, int level, int index) const {
  if (!good_talent(talent) || !good_level(level) || index < 0 || index >= kTalentValues) return 0.0f;
  // The two sources are indexed differently: the server's array starts at talent 1, while
  // talent_defs is indexed by the talent number itself.
  const std::int32_t raw =
      config_received != 0
          ? level_values[at(talent - 1)][at(level - 1)][at(index)]
          : talent_defs[at(talent)].levels[at(level - 1)].values[at(index)];
  // Values are stored in hundredths: 1250 reads as 12.5.
  return static_cast<float>(raw) / 100.0f;
}

TalentCost TalentState::level_cost(int talent, int level) const {
  TalentCost cost;
  if (!good_talent(talent) || !good_level(level)) return cost;
  const int tier = talent_defs[at(talent)].cost_tier;
  for (int k = 0; k < kRequirementKinds; ++k) {
    cost.amounts[at(k)] = config_received != 0 ? level_costs[tier][level - 1][k]
                                               : talent_cost_table[tier][level - 1][k];
  }
  return cost;
}

std::int32_t TalentState::requirement_value(int kind) const {
  switch (kind) {
    case kRequireCharacterLevel: return character_level;
    case kRequireGold: return gold;
    case kRequireMajestic: return majestic;
    case kRequireEnemyKills: return enemy_kills;
    case kRequireContribution: return contribution;
    default: return 0;
  }
}

std::string TalentState::requirement_status(int talent) const {
  if (!good_talent(talent)) return tree_text::kBadTalent;
  // The checks run from the most basic obstacle to the most detailed, and the first that fails
  // gives the text.
  if (!is_chosen(talent)) {
    if (chosen_count() < max_chosen) {
      return pick(tree_text::kChooseFirst);
    }
    return pick(tree_text::kAlreadyChose) + std::to_string(max_chosen) + pick(tree_text::kTalents);
  }
  const int level = levels[at(talent)];
  if (level >= kTalentLevels) return pick(tree_text::kBranchComplete);
  if (!is_level_available(talent, level + 1)) return pick(tree_text::kComingSoon);
  const TalentCost cost = level_cost(talent, level + 1);
  if (character_level < cost.amounts[kRequireCharacterLevel]) {
    return pick(tree_text::kRequiresLevel) + std::to_string(cost.amounts[kRequireCharacterLevel]);
  }
  // A free level waives gold, majestic, kills and contribution, but the character level was
  // already checked above.
  if (free_levels == 0) {
    for (int kind = kRequireGold; kind <= kRequireContribution; ++kind) {
      if (requirement_value(kind) < cost.amounts[at(kind)]) {
        return pick(tree_text::kNotEnough) + talent_requirement_name(kind);
      }
    }
  }
  return {};
}

float TalentState::max_hp_percent_bonus() const {
  if (received == 0) return 0.0f;
  float bonus = 0.0f;
  // Added once at level 1 or higher; further levels of this talent do not raise it.
  if (levels[kTank] >= 1 && is_level_available(kTank, 1)) bonus += level_value(kTank, 1, 0);
  // The price is in hundredths per level: 400 at level 3 takes off 12, so the result can be
  // negative.
  bonus -= static_cast<float>(ziruzi_hp_price) / 100.0f * static_cast<float>(levels[kZiruzi]);
  return bonus;
}
