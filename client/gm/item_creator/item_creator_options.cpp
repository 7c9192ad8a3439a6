// The item creator's stat kinds per item category, with their fixed level
// ranges and the static data's display steps, and the fresh choices a newly
// chosen result starts from.
#include <array>
#include <cstdint>

#include "client/core/game.h"
#include "client/core/game_records.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"

namespace {

// Turns an item type into the three option lists the creator offers. category_of picks a category,
// and build_creator_options fills the primary, secondary and slaying lists from that category's
// constant rows. A row fixes the kind, name and lowest level; the step byte, and the maximum where
// the row leaves it open, come from the game's attribute_params. All three lists open with kNone,
// so index 0 is valid in any of them, and reset_creator_choices relies on that after a rebuild.
struct kind_row {
  std::uint32_t kind;
  const char* name;
  std::int32_t min_level;
  // The highest level; 0 reads it from the static data's maximum byte, with
  // `fallback_max` when that byte is 0.
  std::int32_t max_level;
  // Read only when max_level is 0, so rows with a fixed maximum leave it out.
  std::int32_t fallback_max = 0;
};

// The kind is the index into the primary half of the static table, not a place in this list, so
// gaps such as 9 to 13 do no harm.
constexpr kind_row kWeaponPrimary[] = {
    {1, "Critical", 3, 9},     {2, "Poisoning", 1, 13}, {3, "Righteous", 1, 13},
    {5, "Agile", 1, 13},       {6, "Light", 1, 13},     {7, "Sharp", 1, 13},
    {8, "Strong", 1, 13},      {9, "Ancient", 1, 13},   {13, "CrushChance", 2, 28},
    {20, "Vampiric", 1, 0, 10}};
// Secondary kinds are numbered apart from primary ones: 2 is HitProb here but Poisoning above.
constexpr kind_row kWeaponSecondary[] = {{2, "HitProb", 1, 13},
                                         {10, "ConsecAtk", 1, 13},
                                         {11, "ExpBonus", 1, 13},
                                         {12, "GoldBonus", 1, 13},
                                         {25, "CrushDamage", 3, 41}};
constexpr kind_row kArmorPrimary[] = {
    {8, "Strong", 1, 13}, {6, "Light", 1, 13}, {11, "ManaConvert", 1, 13}, {12, "CritChance", 1, 13}};
// The row order is the order of the option list. DefRatio has kind 3 but lands at index 1, right
// after kNone.
constexpr kind_row kArmorSecondary[] = {
    {3, "DefRatio", 1, 13},     {1, "PoisonRes", 1, 13},    {5, "SPRecov", 3, 13},
    {4, "HPRecov", 3, 13},      {6, "MPRecov", 3, 13},      {7, "MagicRes", 1, 13},
    {8, "PhysAbsorb", 1, 13},   {9, "MagicAbsorb", 1, 13},  {13, "AirAbsorb", 1, 13},
    {14, "EarthAbsorb", 1, 13}, {15, "FireAbsorb", 1, 13},  {16, "WaterAbsorb", 1, 13},
    {17, "HolyAbsorb", 1, 13},  {18, "UnholyAbsorb", 1, 13}};
// The six damage rows have no fixed maximum: they take the table's byte, or 24 when it is 0 or
// there is no table.
constexpr kind_row kMagicPrimary[] = {
    {10, "Special", 1, 13},     {7, "Sharp", 1, 13},       {9, "Ancient", 1, 13},
    {14, "EarthDmg", 1, 0, 24}, {15, "AirDmg", 1, 0, 24},  {16, "FireDmg", 1, 0, 24},
    {17, "WaterDmg", 1, 0, 24}, {18, "HolyDmg", 1, 0, 24}, {19, "UnholyDmg", 1, 0, 24}};
constexpr kind_row kMagicSecondary[] = {{2, "HitProb", 1, 13},
                                        {10, "ConsecAtk", 1, 13},
                                        {11, "ExpBonus", 1, 13},
                                        {12, "GoldBonus", 1, 13}};
// The kind follows from the position, counted from 1: SlimeSlay is 1 and MysticSlay 9. Reordering
// the names changes their kinds.
constexpr const char* kSlayingNames[] = {"SlimeSlay", "DemonSlay", "DragonSlay",
                                         "OrcSlay",   "GolemSlay", "PlantSlay",
                                         "GiantSlay", "UndeadSlay", "MysticSlay"};
constexpr std::int32_t kSlayingStep = 100;
constexpr std::int32_t kSlayingMax = 10;

constexpr creator_stat_option kNone{0, "None", 0, 13, 1};

using table_half = std::array<std::uint8_t, 2>;

// Step then maximum byte of a kind; kinds the table lacks read 0.
template <std::size_t N>
table_half table_entry(const std::array<table_half, N>* half, std::uint32_t kind) {
  // A null half stands for no game. Both cases give step 0, and an open maximum then falls back to
  // the row's own.
  if (half == nullptr || kind >= N) return {0, 0};
  return (*half)[kind];
}

template <std::size_t Rows, std::size_t N>
void append(std::vector<creator_stat_option>& out, const kind_row (&rows)[Rows],
            const std::array<table_half, N>* half) {
  for (const kind_row& row : rows) {
    const table_half entry = table_entry(half, row.kind);
    std::int32_t max = row.max_level;
    // Vampiric with a maximum byte of 20 gets 20; with a byte of 0 it gets its fallback, 10. A row
    // such as Critical keeps its 9 whatever the byte says.
    if (max == 0) max = entry[1] != 0 ? entry[1] : row.fallback_max;
    out.push_back({row.kind, row.name, entry[0], max, row.min_level});
  }
}

void append_slaying(std::vector<creator_stat_option>& out) {
  std::uint32_t kind = 1;
  for (const char* name : kSlayingNames) out.push_back({kind++, name, kSlayingStep, kSlayingMax, 1});
}

// Unlisted types give category 0, for which the lists hold nothing but kNone.
int category_of(int item_type) {
  switch (item_type) {
    case 13: return 3;
    case 1:
    case 3:
    case 19:
    case 20:
    case 24: return 1;
    case 2: return 2;
    default: return 0;
  }
}

}  // namespace

// Replaces the lists but leaves the chosen indices alone. The caller must reset them afterwards,
// or an index from a longer list could point past the end of a shorter one.
void DialogBox_ItemCreator::build_creator_options(int item_type) {
  item_category = category_of(item_type);
  primary_options.assign(1, kNone);
  secondary_options.assign(1, kNone);
  slaying_options.assign(1, kNone);
  // Tested before the address is taken, so without a game the halves are null and the rows still
  // appear, with step 0.
  const AttributeParams* table = game != nullptr ? &game->attribute_params : nullptr;
  const auto* primary = table != nullptr ? &table->primary : nullptr;
  const auto* secondary = table != nullptr ? &table->secondary : nullptr;
  switch (item_category) {
    case 1:
      append(primary_options, kWeaponPrimary, primary);
      append_slaying(slaying_options);
      append(secondary_options, kWeaponSecondary, secondary);
      break;
    // Armour gets no slaying stats; its slaying list keeps kNone alone.
    case 2:
      append(primary_options, kArmorPrimary, primary);
      append(secondary_options, kArmorSecondary, secondary);
      break;
    case 3:
      append(primary_options, kMagicPrimary, primary);
      append_slaying(slaying_options);
      append(secondary_options, kMagicSecondary, secondary);
      break;
    default: break;
  }
}

void DialogBox_ItemCreator::reset_creator_choices() {
  primary_index = 0;
  // Level 1 lies within the range of kNone, which index 0 selects.
  primary_level = 1;
  secondary_index = 0;
  secondary_level = 1;
  slaying_index = 0;
  slaying_level = 1;
  upgrade = 0;
  create_count = 1;
  open_list = -1;
  list_scroll = 0;
}
