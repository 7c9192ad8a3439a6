// The hero's equipment the city hall officer sells for enemy kills: the ten
// pieces with their four variants, the three sets, which pieces the player
// owns and what the EK budget buys.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CPlayer;

namespace city_hall {

struct HeroPiece {
  const char* name;
  std::int32_t ek_cost;
  std::int32_t contribution_needed;
  std::array<std::int16_t, 4> display_ids;
  std::array<std::int16_t, 4> item_ids;
  const char* confirmation_title;
};

inline constexpr int kPieces = 10;
inline constexpr int kSets = 3;
inline constexpr int kSetSize = 6;
inline constexpr int kCatalystPiece = 9;
inline constexpr std::int16_t kCatalystItem = 6517;

extern const std::array<HeroPiece, kPieces> kHeroPieces;
extern const std::array<const char*, kSets> kSetLabels;
extern const std::array<std::array<int, kSetSize>, kSets> kSetPieces;

// A tab outside 0..2 is tab 0.
int set_tab(int tab);
// (side flag clear ? 2 : 0) + (appearance type above 3 ? 1 : 0).
int variant_index(std::uint8_t vuzariv_flag, std::int16_t appearance_type);
bool affordable(const HeroPiece& piece, std::int32_t ek, std::int32_t contribution);
// Whether the player carries the piece's item for the variant.
bool owned(const CPlayer& player, const HeroPiece& piece, int variant);

struct Plan {
  std::vector<std::int16_t> item_ids;
  std::vector<int> pieces;
  std::int32_t total = 0;
};
// The set's missing pieces by EK cost, cheapest first, taken while the EK
// last; the first piece that does not fit ends the plan.
Plan purchase_plan(const CPlayer& player, int tab, int variant);

}  // namespace city_hall
