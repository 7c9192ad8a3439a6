/*
 * Turns an item's attribute types and values into enchanting materials: which family and kind a
 * stat belongs to, which level its value asks for, what one material adds and where the value
 * stops. Constant tables hold the numbers, and bounds-checked lookups answer a bad family, kind or
 * type with a neutral result such as -1, 0 or an empty span. enchant_need builds the StatNeed that
 * enchant_preview reads, while yield_list builds the entries that yield_text words. No state is
 * kept here; counts and mastery come from the CPlayer passed in. Levels are 0-based in the
 * calculations but 1-based in mastery checks and texts.
 */
#include "client/windows/enchant/enchant_rules.h"

#include <algorithm>

#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/item_texts.h"
#include "client/world/player/player_record.h"

namespace enchant {

namespace {

// One material kind. The divisor is the width of a level in attribute points, and highlight is a
// 1-based level.
struct KindRow {
  const char* name;
  const char* short_name;
  int divisor;
  int highlight;
};

// A row's position is its kind number. The type tables below, enchant_step and the player's count
// arrays use the same numbers, so reordering rows would silently pair stats with the wrong
// material.
constexpr std::array<KindRow, kShardKinds> kShards{{
    {"Poisoning", "PD", 4, 8},
    {"Light", "Light", 3, 10},
    {"Endurance", "End", 6, 13},
    {"Cast Prob.", "CP", 3, 16},
    {"Mana Conv.", "MCN", 2, 16},
    {"Righteous", "Rgt", 3, 8},
    {"Critical", "Crt", 2, 14},
    {"Crush Chance", "CrsC", 7, 10},
    {"Vampiric", "Vmp", 1, 8},
    {"Earth Dmg.", "EaD", 2, 9},
    {"Air Dmg.", "AiD", 2, 9},
    {"Fire Dmg.", "FiD", 2, 9},
    {"Water Dmg.", "WaD", 2, 9},
    {"Holy Dmg.", "HoD", 2, 9},
    {"Unholy Dmg.", "UnD", 2, 9},
}};

constexpr std::array<KindRow, kFragmentKinds> kFragments{{
    {"Poison Res.", "PR", 6, 12},
    {"Hit Ratio", "HR", 6, 9},
    {"Defense Ratio", "DR", 6, 5},
    {"HP Rec.", "HP", 6, 6},
    {"SP Rec.", "SP", 6, 13},
    {"MP Rec.", "MP", 6, 7},
    {"Magic Res.", "MR", 6, 5},
    {"Phys. Abs.", "PA", 3, 5},
    {"Magic Abs.", "MA", 3, 5},
    {"Experience", "XP", 2, 9},
    {"Gold", "Gold", 9, 15},
    {"Crush Damage", "CrsD", 10, 9},
    {"Air Abs.", "AA", 3, 5},
    {"Earth Abs.", "EA", 3, 5},
    {"Fire Abs.", "FA", 3, 5},
    {"Water Abs.", "WA", 3, 5},
    {"Holy Abs.", "HA", 3, 5},
    {"Unholy Abs.", "UA", 3, 5},
}};

// The position is the item's special_a minus 1. Neither divisor nor highlight is read from these
// rows, because kind_divisor and highlight_level answer for slaying before they look up a row.
constexpr std::array<KindRow, kSlayingKinds> kSlayings{{
    {"Slime", "Slm", 1, 0},
    {"Demon", "Dmn", 1, 0},
    {"Dragon", "Drg", 1, 0},
    {"Orc", "Orc", 1, 0},
    {"Golem", "Glm", 1, 0},
    {"Plant", "Plt", 1, 0},
    {"Giant", "Gnt", 1, 0},
    {"Undead", "Und", 1, 0},
    {"Mystic", "Mys", 1, 0},
}};

// Index = attribute type; entry 0 and unmapped types are -1.
constexpr std::array<int, 21> kShardOfPrimary{-1, 6, 0, 5, -1, 7, 1, 6, 2, 5, 3,
                                              4,  -1, 7, 9, 10, 11, 12, 13, 14, 8};
// Several types may share a kind: secondary types 2 and 10 both map to kind 1, the hit ratio
// fragment.
constexpr std::array<int, 26> kFragmentOfSecondary{-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  1,  9,  10,
                                                   12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, 11};
// Caps belong to the attribute type, not the kind. Primary types 1 and 7 both take kind 6 but stop
// at 18 and 1.
constexpr std::array<int, 21> kPrimaryCaps{0, 18, 65, 39, 0, 7, 52, 1, 91, 3, 39,
                                           7, 6, 28, 24, 24, 24, 24, 24, 24, 10};
constexpr std::array<int, 26> kSecondaryCaps{0,  91, 91, 91, 91, 91, 91, 91, 39, 39, 14, 20, 150,
                                             39, 39, 39, 39, 39, 39, 0,  0,  0,  0,  0,  0,  41};

struct IdRange {
  std::int16_t first;
  std::int16_t last;
};
// Both ends of a range are included, so a single item is written with the same id twice.
constexpr IdRange kBonusItems[] = {
    {1, 5},     {10, 10},   {12, 19},   {21, 22},   {25, 27},   {31, 36},   {38, 53},
    {59, 73},   {258, 258}, {453, 453}, {459, 460}, {470, 471}, {473, 474}, {479, 481},
    {484, 484}, {497, 498}, {598, 599}, {760, 760}, {766, 766}, {5061, 5061},
};

// The mastery steps the hint names.
constexpr int kMasterySteps[] = {0, 20, 40, 60, 80, 100};
constexpr int kMasteryPerStep = 20;
constexpr int kLevelsPerStep = 3;
constexpr int kTopShardLevel = 16;

// The views point at constants with static storage, so they never dangle. An unknown family gives
// an empty span, which makes row return null and kind_count return 0 without checks of their own.
std::span<const KindRow> rows_of(int family) {
  switch (family) {
    case kShardFamily: return kShards;
    case kFragmentFamily: return kFragments;
    case kSlayingFamily: return kSlayings;
    default: return {};
  }
}

const KindRow* row(int family, int kind) {
  const auto rows = rows_of(family);
  if (kind < 0 || static_cast<std::size_t>(kind) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(kind)];
}

template <std::size_t N>
int lookup(const std::array<int, N>& table, int type, int outside) {
  // The type is tested for being negative before the cast to an unsigned index; the caller picks
  // what an outside type means, -1 for kinds and 0 for caps.
  return type >= 0 && static_cast<std::size_t>(type) < N ? table[static_cast<std::size_t>(type)] : outside;
}

// The value of level 16's high end: where shard and fragment values stop.
int top_value(int divisor) { return (kTopShardLevel + 2) * divisor - 1; }

}  // namespace

int kind_count(int family) { return static_cast<int>(rows_of(family).size()); }

int level_count(int family) {
  switch (family) {
    case kShardFamily: return kShardLevels;
    case kFragmentFamily: return kFragmentLevels;
    case kSlayingFamily: return kSlayingLevels;
    default: return 0;
  }
}

const char* kind_name(int family, int kind) {
  const KindRow* r = row(family, kind);
  return r != nullptr ? r->name : enchant_text::kUnknownName;
}

const char* kind_short_name(int family, int kind) {
  const KindRow* r = row(family, kind);
  return r != nullptr ? r->short_name : enchant_text::kUnknownShort;
}

const char* family_word(int family) {
  switch (family) {
    case kShardFamily: return enchant_text::kShardWord;
    case kFragmentFamily: return enchant_text::kFragmentWord;
    case kSlayingFamily: return enchant_text::kSlayingWord;
    default: return enchant_text::kUnknownName;
  }
}

int kind_divisor(int family, int kind) {
  if (family == kSlayingFamily) return 1;
  const KindRow* r = row(family, kind);
  return r != nullptr ? r->divisor : 1;
}

int highlight_level(int family, int kind) {
  // kSlayingKinds (9) is smaller than kFragmentKinds (18), so a checked slaying kind is a valid
  // fragment index too.
  if (family == kSlayingFamily) return kind >= 0 && kind < kSlayingKinds ? kFragments[static_cast<std::size_t>(kind)].highlight : 0;
  const KindRow* r = row(family, kind);
  return r != nullptr ? r->highlight : 0;
}

// Kinds are compared by table position: shard 2 is Endurance, fragments 9 and 10 are Experience
// and Gold. A slaying material adds a full level of 50 points.
int enchant_step(int family, int kind) {
  if (row(family, kind) == nullptr) return 0;
  switch (family) {
    case kShardFamily: return kind == 2 ? 2 : 1;
    case kFragmentFamily: return kind <= 6 || kind == 9 || kind == 10 ? 2 : 1;
    default: return kSlayingWidth;
  }
}

int shard_kind_of(int primary_type) { return lookup(kShardOfPrimary, primary_type, -1); }
int fragment_kind_of(int secondary_type) { return lookup(kFragmentOfSecondary, secondary_type, -1); }
int primary_cap(int primary_type) { return lookup(kPrimaryCaps, primary_type, 0); }
int secondary_cap(int secondary_type) { return lookup(kSecondaryCaps, secondary_type, 0); }

// Integer division finds the level and the clamp handles both ends. With divisor 4 a value of 30
// gives 30 / 4 - 1 = 6, while a value of 3 would give -1 and becomes level 0.
int enchant_level_of(int family, int kind, int value) {
  if (family == kSlayingFamily) return std::clamp(value / kSlayingWidth - 1, 0, kSlayingLevels - 1);
  const int d = kind_divisor(family, kind);
  if (d <= 0) return 0;
  return std::clamp(value / d - 1, 0, kTopShardLevel);
}

// The inverse of enchant_level_of for levels inside the table: level 6 with divisor 4 covers 28 to
// 31. A slaying level has equal ends because its material adds in whole steps of 50. The level is
// not checked here.
LevelRange enchant_level_range(int family, int kind, int level) {
  if (family == kSlayingFamily) return {kSlayingWidth * (level + 1), kSlayingWidth * (level + 1)};
  const int d = kind_divisor(family, kind);
  return {(level + 1) * d, (level + 2) * d - 1};
}

// Takes the largest cap among the types that feed the kind, then limits it to the level 16 high
// end. For shard kind 0 the divisor 4 gives a top of 71, but type 2 caps at 65, so the answer is
// 65.
int enchant_stat_cap(int family, int kind) {
  if (family == kSlayingFamily) return kSlayingCap;
  const int top = top_value(kind_divisor(family, kind));
  int c = 0;
  if (family == kShardFamily) {
    for (int type = 1; type < static_cast<int>(kShardOfPrimary.size()); ++type) {
      if (shard_kind_of(type) == kind) c = std::max(c, primary_cap(type));
    }
  } else if (family == kFragmentFamily) {
    for (int type = 1; type < static_cast<int>(kFragmentOfSecondary.size()); ++type) {
      if (fragment_kind_of(type) == kind) c = std::max(c, secondary_cap(type));
    }
  }
  // A cap of 0 means no type set one, so it must not win over top.
  return c > 0 && c < top ? c : top;
}

bool is_enchant_bonus_item(int item_id) {
  return std::any_of(std::begin(kBonusItems), std::end(kBonusItems),
                     [item_id](const IdRange& r) { return item_id >= r.first && item_id <= r.last; });
}

// Each full 20 points of mastery opens three more levels on the 17-level scale, stretched to the
// family's own count. For shards, mastery 0 allows 3 and 60 allows 12; at 100 the result 18 is
// clamped to 17.
int allowed_enchant_level(int family, int mastery) {
  const int top = level_count(family);
  // Leaving early keeps std::clamp from being called with a lower bound of 1 above an upper bound
  // of 0, which is undefined.
  if (top == 0) return 0;
  // The multiplication comes before the division so that the 20 slaying levels keep their extra
  // share: at mastery 20 the result is 6 * 20 / 17 = 7, not 6.
  const int allowed = (std::max(mastery, 0) / kMasteryPerStep + 1) * kLevelsPerStep * top / kShardLevels;
  return std::clamp(allowed, 1, top);
}

int max_enchant_level(const CPlayer& player, int family) {
  return allowed_enchant_level(family, player.skill_levels[kEnchantingSkill]);
}

// Steps are tried in rising order, so the first match is the smallest. Shard level 10 returns 60,
// since 40 allows 9 and 60 allows 12.
int mastery_hint(int family, int needed_level) {
  for (const int mastery : kMasterySteps) {
    if (allowed_enchant_level(family, mastery) >= needed_level) return mastery;
  }
  return kMasterySteps[std::size(kMasterySteps) - 1];
}

// Returns a view into the player's own counts, not a copy, so it must not outlive the player.
std::span<const std::int32_t> material_row(const CPlayer& player, int family, int kind) {
  if (kind < 0 || kind >= kind_count(family)) return {};
  const auto k = static_cast<std::size_t>(kind);
  switch (family) {
    case kShardFamily: return player.shard_counts[k];
    case kFragmentFamily: return player.fragment_counts[k];
    // Reached for slaying alone: an unknown family has a kind count of 0 and was turned away
    // above.
    default: return player.slaying_counts[k];
  }
}

int material_count(const CPlayer& player, int family, int kind, int level) {
  const auto row = material_row(player, family, kind);
  return level >= 0 && static_cast<std::size_t>(level) < row.size() ? row[static_cast<std::size_t>(level)] : 0;
}

// By 0-based level: 0 to 2 cost 4, level 3 costs 3 and higher ones cost 2, up to the top level,
// which costs 0. An unknown family has no levels and also gives 0.
int upgrade_cost(int family, int level) {
  if (level < 0 || level >= level_count(family) - 1) return 0;
  if (level <= 2) return 4;
  return level == 3 ? 3 : 2;
}

bool can_upgrade(int family, int level, int count) {
  const int cost = upgrade_cost(family, level);
  // The test for a positive cost matters because 0 marks a level that cannot be upgraded, and any
  // count would satisfy it.
  return cost > 0 && count >= cost;
}

// Primary type 2 with value 30 becomes shard kind 0 at level 6. The raw type is kept beside the
// kind because enchant_preview needs the type's own cap.
std::optional<StatNeed> enchant_need(const ItemAttributes& a, int stat) {
  StatNeed need;
  need.stat = stat;
  switch (stat) {
    case kPrimaryStat:
      need.family = kShardFamily;
      need.kind = shard_kind_of(a.primary_type);
      need.value = a.primary_value;
      need.type = a.primary_type;
      break;
    case kSecondaryStat:
      need.family = kFragmentFamily;
      need.kind = fragment_kind_of(a.secondary_type);
      need.value = a.secondary_value;
      need.type = a.secondary_type;
      break;
    case kSlayingStat:
      // special_a is 1-based, and a bonus under 50 does not fill one slaying level.
      if (a.special_a < 1 || a.special_a > kSlayingKinds || a.damage_vs_bonus < kSlayingWidth) return std::nullopt;
      need.family = kSlayingFamily;
      need.kind = a.special_a - 1;
      need.value = a.damage_vs_bonus;
      need.type = a.special_a;
      break;
    default:
      return std::nullopt;
  }
  // Catches primary and secondary types that map to no material, before the kind is used to work
  // out a level.
  if (need.kind < 0) return std::nullopt;
  need.level = enchant_level_of(need.family, need.kind, need.value);
  return need;
}

std::vector<StatNeed> enchant_needs(const ItemAttributes& attributes) {
  std::vector<StatNeed> out;
  for (const int stat : {kPrimaryStat, kSecondaryStat, kSlayingStat}) {
    if (auto need = enchant_need(attributes, stat)) out.push_back(*need);
  }
  return out;
}

// Adds one step and stops at the cap of the item's type, which can be lower than enchant_stat_cap
// for the kind. Secondary type 10 at 13 would reach 15 with step 2 but shows 14. The bonus item's
// extra point does not apply to slaying.
int enchant_preview(const StatNeed& need, bool bonus_item) {
  if (need.family == kSlayingFamily) return std::min(need.value + enchant_step(need.family, need.kind), kSlayingCap);
  const int step = enchant_step(need.family, need.kind) + (bonus_item ? 1 : 0);
  const int top = top_value(kind_divisor(need.family, need.kind));
  int cap = need.family == kShardFamily ? primary_cap(need.type) : secondary_cap(need.type);
  if (cap == 0 || cap >= top) cap = top;
  return std::min(need.value + step, cap);
}

// Lists at most one material per stat, in the order shard, fragment, slaying.
std::vector<MaterialYield> yield_list(const ItemAttributes& a, int item_id) {
  const bool bonus = is_enchant_bonus_item(item_id);
  std::vector<MaterialYield> out;
  const auto scaled_yield = [&](int family, int kind, int value) {
    // Unlike enchant_need, a value of 0 gives nothing here even when its type maps to a kind.
    if (value <= 0 || kind < 0) return;
    if (bonus) {
      const int s = enchant_step(family, kind);
      // On a bonus item a material adds s + 1 points instead of s, so the value is scaled back by
      // s / (s + 1) before the level is found. Endurance 30 with s = 2 becomes 20, which lowers
      // the level from 4 to 2. The minimum of 1 keeps a tiny value from turning into 0.
      value = std::max(1, value * s / (s + 1));
    }
    out.push_back({family, kind, enchant_level_of(family, kind, value)});
  };
  scaled_yield(kShardFamily, shard_kind_of(a.primary_type), a.primary_value);
  scaled_yield(kFragmentFamily, fragment_kind_of(a.secondary_type), a.secondary_value);
  if (a.damage_vs_bonus >= kSlayingWidth && a.special_a >= 1 && a.special_a <= kSlayingKinds) {
    // The kind passed as 0 has no effect, since enchant_level_of ignores it for slaying. The bonus
    // item scaling is not applied either.
    out.push_back({kSlayingFamily, a.special_a - 1, enchant_level_of(kSlayingFamily, 0, a.damage_vs_bonus)});
  }
  return out;
}

std::string yield_text(const MaterialYield& y) {
  const char* format = y.family == kShardFamily      ? enchant_text::kShardYield
                       : y.family == kFragmentFamily ? enchant_text::kFragmentYield
                                                     : enchant_text::kSlayingYield;
  // The level goes first, then the short name, to match the placeholders: shard kind 0 at level 6
  // reads "Shard Lv.7 (PD)".
  return item_text::fill(format, {std::to_string(y.level + 1), kind_short_name(y.family, y.kind)});
}

std::vector<std::string> material_yields(const ItemAttributes& attributes, int item_id) {
  std::vector<std::string> out;
  for (const MaterialYield& y : yield_list(attributes, item_id)) out.push_back(yield_text(y));
  return out;
}

}  // namespace enchant
