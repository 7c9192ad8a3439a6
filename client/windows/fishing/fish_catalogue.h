// The fishing items' shared vocabulary: an item's rarity with its name and
// colour, and the timed buffs that fish items give.
#pragma once

#include <array>
#include <cstdint>

#include "client/render/render_types.h"

inline constexpr int kFishRarityCount = 5;

// 0 common .. 4 legendary; every id outside the fishing items is common.
int fish_rarity(std::int32_t item_id);
// Names and colours of rarities outside 0..4 are those of common.
const char* fish_rarity_name(int rarity);
qm::shared::render::RgbaColor fish_rarity_colour(int rarity);

struct FishBuff {
  const char* name = "";
  const char* effect = "";
  std::uint16_t seconds = 0;
};

// Rows 1..10 name a buff; row 0 and every other row is the empty row.
class FishBuffTable {
 public:
  static constexpr int kRows = 10;
  static bool names_buff(int row) { return row >= 1 && row <= kRows; }
  static const FishBuff& row(int row);
};
