// Rarity ranges of the fishing items and the fish buff rows.
#include "client/windows/fishing/fish_catalogue.h"

namespace {

struct RarityLook {
  const char* name;
  qm::shared::render::RgbaColor colour;
};

// Indexed by rarity, so the order matters. A missing row would still compile but leave a null
// name.
constexpr std::array<RarityLook, kFishRarityCount> kRarities = {{
    {"Common", {230, 230, 230, 255}},
    {"Uncommon", {110, 220, 110, 255}},
    {"Rare", {74, 144, 224, 255}},
    {"Epic", {238, 95, 182, 255}},
    {"Legendary", {255, 185, 59, 255}},
}};

// Row 0 is the empty row.
constexpr std::array<FishBuff, FishBuffTable::kRows + 1> kBuffs = {{
    {"", "", 0},
    {"HP Regeneration", "+10% HP every 5 sec", 600},
    {"MP Regeneration", "+10% MP every 5 sec", 600},
    {"SP Regeneration", "+10% SP every 5 sec", 600},
    {"Freeze Immunity", "Cannot be frozen", 300},
    {"Poison Immunity", "Cannot be poisoned", 300},
    {"Iron Scales", "Physical Absorption +5%", 600},
    {"Ember Ward", "Magic Absorption +5%", 600},
    {"Storm Eye", "Hitting Probability +15", 600},
    {"Abyssal Blessing", "+20% HP / +20% MP every 5 sec, immune to freeze and poison", 900},
    {"Golden Fortune", "Experience +10%", 1800},
}};

// The range test comes before the cast, so a negative rarity falls back to row 0 instead of
// becoming a huge index.
const RarityLook& look_of(int rarity) {
  return kRarities[rarity >= 0 && rarity < kFishRarityCount ? static_cast<std::size_t>(rarity) : 0];
}

}  // namespace

// The ids from 6540 hold one item per rarity in order, so 6543 gives 3. The ids 6530 to 6539 are
// split into bands of three, three, two and two for rarities 1 to 4.
int fish_rarity(std::int32_t item_id) {
  if (item_id >= 6540 && item_id <= 6544) return item_id - 6540;
  if (item_id >= 6530 && item_id <= 6532) return 1;
  if (item_id >= 6533 && item_id <= 6535) return 2;
  if (item_id >= 6536 && item_id <= 6537) return 3;
  if (item_id >= 6538 && item_id <= 6539) return 4;
  return 0;
}

const char* fish_rarity_name(int rarity) { return look_of(rarity).name; }

qm::shared::render::RgbaColor fish_rarity_colour(int rarity) { return look_of(rarity).colour; }

// The table has kRows + 1 entries, which keeps row 10 in bounds. The reference points at constant
// data and stays valid for the whole run.
const FishBuff& FishBuffTable::row(int row) {
  return kBuffs[names_buff(row) ? static_cast<std::size_t>(row) : 0];
}
