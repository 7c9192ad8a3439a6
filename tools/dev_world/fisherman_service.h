// The Fisherman on the development server: where he stands, what he sells,
// which fish he buys and at what price, his recipes, and the answers to the
// four Fisherman commands (his data, a purchase, a sale, a combination).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdFishermanData = 2762;
inline constexpr std::uint16_t kCmdFishermanBuy = 2763;
inline constexpr std::uint16_t kCmdFishermanSell = 2764;
inline constexpr std::uint16_t kCmdFishermanCombine = 2765;
inline constexpr std::uint16_t kFishermanDataNotice = 3213;
inline constexpr std::uint16_t kFishermanResultNotice = 3214;
// Contribution is no bag item: the Fisherman keeps the player's here.
inline constexpr std::int32_t kDemoContribution = 600;

// What the player spends with the Fisherman beside the bag's gold and coins.
struct FishermanLedger {
  std::int32_t contribution = kDemoContribution;
};

// The Fisherman a little way south-east of the player, on the first open
// tile of rings 7 and 8 clear of the other NPCs and not behind the hall's
// gate; the list is unchanged when there is none.
void place_fisherman(const DemoMap& map, Tile player, std::vector<NpcPlace>& npcs);

struct FishermanAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Answers one of the four commands; a request too short for its values, an
// unknown entry or recipe, a slot outside the bag or too little of anything
// is noted and answered with an unsuccessful result, changing nothing. The
// fish he sells arrive one to a slot, marked as his, and no sale takes them.
FishermanAnswer answer_fisherman(DemoBag& bag, FishermanLedger& ledger, const Bytes& message);

}  // namespace qm::dev_world
