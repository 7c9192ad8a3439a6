// The fixed tables the title windows show: the monster list order, rank
// thresholds, the bonuses of the monster ranks and the icon of each kind.
#pragma once

#include <array>
#include <cstdint>

namespace titles {

constexpr int kKinds = 77;
constexpr int kMobKinds = 70;
constexpr int kMaxMobRank = 10;

// The MOBS list: 0..49, 56..61, 63..76.
extern const std::array<std::uint8_t, kMobKinds> mob_title_order;
// The NPC type whose monster sprite stands for each kind; 0 for rank kinds.
extern const std::array<std::int16_t, kKinds> mob_title_npc_type;

// Percent by rank 0..10, the same for every monster kind.
struct MobTitleBonuses {
  std::array<std::int32_t, 11> damage_dealt;
  std::array<std::int32_t, 11> damage_reduction;
  std::array<std::int32_t, 11> bonus_experience;
  std::array<std::int32_t, 11> drop_rate;
};
extern const MobTitleBonuses mob_title_bonuses;

bool is_rare_mob_kind(int kind);
bool is_rank_kind(int kind);
// The number of ranks of a kind: 10 for a monster kind, 10..25 for a rank kind.
int title_rank_count(int kind);
// The counter rank `rank` (0..count) of `kind` needs; rank 0 needs nothing,
// ranks past the last repeat its threshold.
std::int32_t title_threshold(int kind, int rank);

// The rank kind of categories 1..7 (MINER..SURVIVOR); -1 for any other.
int title_category_kind(int category);
// The first kind of the MOBS list drawn with that NPC type's sprite, or -1.
int mob_title_for_npc_type(int npc_type);

}  // namespace titles
