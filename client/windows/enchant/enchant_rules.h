// The enchanting rules the client shares with the server: the material
// families and their kinds, how an attribute value maps to a material level,
// the caps, what a disenchant yields (and a recovery costs), upgrade costs and
// the Enchanting mastery a material level needs. The server decides; these
// only show what an operation needs before it is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"

class CPlayer;

namespace enchant {

inline constexpr int kShardFamily = 0;
inline constexpr int kFragmentFamily = 1;
inline constexpr int kSlayingFamily = 2;
inline constexpr int kFamilies = 3;

inline constexpr int kShardKinds = 15;
inline constexpr int kFragmentKinds = 18;
inline constexpr int kSlayingKinds = 9;
inline constexpr int kShardLevels = 17;
inline constexpr int kFragmentLevels = 17;
inline constexpr int kSlayingLevels = 20;

// Skill index of Enchanting in the player's masteries.
inline constexpr int kEnchantingSkill = 20;
// One slaying level per 50 points of the slaying bonus, which stops at 1000.
inline constexpr int kSlayingWidth = 50;
inline constexpr int kSlayingCap = 1000;

// The stats of an item that materials raise, in the order they are listed.
inline constexpr int kPrimaryStat = 0;
inline constexpr int kSecondaryStat = 1;
inline constexpr int kSlayingStat = 2;

// Rows of a family: 0 outside 0..2.
int kind_count(int family);
// Levels of a family (0-based levels 0 .. count - 1): 0 outside 0..2.
int level_count(int family);
// "???" and "??" outside the family's table.
const char* kind_name(int family, int kind);
const char* kind_short_name(int family, int kind);
// "Shard", "Fragment", "Slaying"; "???" for another family.
const char* family_word(int family);
// The width of one level in attribute points; 1 outside the tables (slaying
// has no divisor of its own).
int kind_divisor(int family, int kind);
// The 1-based level from which the bag's cell tooltip highlights a kind;
// slaying rows take the fragment row of the same index. 0 outside.
int highlight_level(int family, int kind);
// What one material adds to its stat in the preview (without the bonus
// item's extra point); 0 outside the tables.
int enchant_step(int family, int kind);

// The kind an attribute type is raised by and yields; -1 for none.
int shard_kind_of(int primary_type);
int fragment_kind_of(int secondary_type);
// The type's own cap; 0 = none of its own (and for types outside the tables).
int primary_cap(int primary_type);
int secondary_cap(int secondary_type);

// The 0-based level of a value.
int enchant_level_of(int family, int kind, int value);
struct LevelRange {
  int low = 0;
  int high = 0;
};
LevelRange enchant_level_range(int family, int kind, int level);
// The highest value a kind can reach.
int enchant_stat_cap(int family, int kind);
bool is_enchant_bonus_item(int item_id);

// The highest 1-based material level a mastery allows in a family.
int allowed_enchant_level(int family, int mastery);
int max_enchant_level(const CPlayer& player, int family);
// The first mastery of 0, 20, ..., 100 that allows a 1-based level (100 when
// none does).
int mastery_hint(int family, int needed_level);
// 0 when the family, kind or level is outside the tables.
int material_count(const CPlayer& player, int family, int kind, int level);
// One kind's counts by level; empty outside the tables.
std::span<const std::int32_t> material_row(const CPlayer& player, int family, int kind);

// Materials of `level` (0-based) one of the next level takes; 0 at the
// family's top level, which cannot be upgraded.
int upgrade_cost(int family, int level);
bool can_upgrade(int family, int level, int count);

// One stat of an item that materials raise: its family, kind, current value,
// the item's raw attribute type and the 0-based level of the material it needs.
struct StatNeed {
  int stat = 0;
  int family = 0;
  int kind = 0;
  int value = 0;
  int type = 0;
  int level = 0;
};
// The stat when it takes part in enchanting: a primary or secondary type that
// maps to a kind (its value may be 0), a slaying family 1..9 with a bonus of
// at least 50.
std::optional<StatNeed> enchant_need(const ItemAttributes& attributes, int stat);
// Every stat that takes part, primary, secondary, slaying.
std::vector<StatNeed> enchant_needs(const ItemAttributes& attributes);
// The value the stat would have after one material.
int enchant_preview(const StatNeed& need, bool bonus_item);

// One material a disenchant yields (the same a recovery costs).
struct MaterialYield {
  int family = 0;
  int kind = 0;
  int level = 0;
};
std::vector<MaterialYield> yield_list(const ItemAttributes& attributes, int item_id);
// The yields as texts: "Shard Lv.{} ({})" and its kin, 1-based level and the
// kind's short name.
std::vector<std::string> material_yields(const ItemAttributes& attributes, int item_id);
std::string yield_text(const MaterialYield& yield);

// The same for an item instance.
inline std::vector<MaterialYield> yield_list(const CItem& item) {
  return yield_list(ItemAttributes::of(item), item.id);
}
inline std::vector<std::string> material_yields(const CItem& item) {
  return material_yields(ItemAttributes::of(item), item.id);
}

}  // namespace enchant
