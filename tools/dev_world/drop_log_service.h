// The rare drops the development server keeps for the player: "/dev drop" in
// chat logs a few drops of both rare tiers, each with the monster that
// dropped it, as the drop notice (3036) the client shows; a claim (0x03203206)
// takes one off the list (3037) and puts its item in the bag, and a clear
// (0x03203207) empties it (3038 with no entries).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kDropLine = "/dev drop";
inline constexpr std::string_view kDropLogStage = "drop-log";
inline constexpr std::uint32_t kMsgDropClaim = 0x03203206;
inline constexpr std::uint32_t kMsgDropClear = 0x03203207;

struct StoredDrop {
  std::int32_t id = 0;
  std::int16_t item = 0;
  std::uint16_t durability = 0;
  std::uint8_t tier = 0;
  std::string mob;
  std::uint32_t time = 0;
};

struct DropLogState {
  std::vector<StoredDrop> drops;
  std::int32_t next_id = 1;
};

struct DropLogAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// One 3036 per new drop: a tier-1 and a tier-2 drop, `now` their time.
DropLogAnswer log_demo_drops(DropLogState& state, std::uint32_t now);

bool is_drop_log_message(const Bytes& message);
// A claim of a listed id: 3037 with it and the item's arrival in `bag`; of
// another id, or with the bag full, nothing (the drop stays listed). A
// clear: the list goes and 3038 says so (count 0, append 0).
DropLogAnswer answer_drop_log_message(DropLogState& state, DemoBag& bag, const Bytes& message);

}  // namespace qm::dev_world
