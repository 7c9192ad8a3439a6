// The item upgrade's rules: which tab an item belongs to, what hero items
// become and need, what each level costs, how likely an ordinary upgrade is,
// and the values an item would show at a level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CItem;

namespace upgrade {

enum Tab : std::uint8_t { kItemTab = 0, kHeroTab = 1, kDkSetTab = 2, kPendantTab = 3 };
inline constexpr int kTabs = 4;
inline constexpr int kMaxItemLevel = 15;
inline constexpr int kMaxPendantLevel = 10;
inline constexpr std::int16_t kGold = 90;
inline constexpr std::int16_t kWeaponStone = 656;
inline constexpr std::int16_t kArmourStone = 657;
inline constexpr std::int16_t kGodlyStone = 4994;

struct GodlyRequirements {
  std::int32_t godly_id = 0;
  std::int32_t enemy_kills = 0;
  std::int32_t gold = 0;
  std::int32_t majestic = 0;
  std::int32_t contribution = 0;
};
std::optional<GodlyRequirements> hero_to_godly(int hero_id);

// The tab an item is upgraded on, or none. `definition` may be null.
std::optional<Tab> tab_for(int id, const CItem* definition);
bool is_stone(int id);

int dk_cost(int level);
int pendant_cost(int level);
// The stone an ordinary upgrade of the item needs.
std::int16_t required_stone(const CItem& definition);

// The success rate in percent of an ordinary upgrade.
int success_rate(int level, bool progress_flag, int completion, int equip_position, int extra_stones);

// The maximum durability an item shows at `level`: raised one step past
// `current_level` for armour and shields on the ITEM tab.
int max_durability_at(const CItem& item, const CItem& definition, int level, int current_level, Tab tab);

struct StatRow {
  std::string label;
  std::string current;
  std::string next;
};
std::vector<StatRow> build_stat_rows(const CItem& item, const CItem& definition, int level, Tab tab);

}  // namespace upgrade
