// The city hall's answers: "/dev citizen" (no window asks for citizenship)
// grants a traveller Vuzariv's with a prize gold and refuses a citizen; the
// officer's "Take the Prize Gold" (2576) pays the prize into the bag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kCitizenLine = "/dev citizen";
inline constexpr std::uint16_t kCmdTakePrizeGold = 2576;
inline constexpr std::uint16_t kPrizeGoldNotice = 2895;
inline constexpr std::string_view kGrantedTown = "vuzariv";
inline constexpr std::int32_t kCitizenPrizeGold = 5000;

struct CitizenAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The citizenship answer: type 1 with the town, or type 0 refused.
Bytes citizenship_answer_bytes(bool granted, std::string_view town);
// Notice 2895: the prize gold waiting at the city hall.
Bytes prize_gold_bytes(std::int32_t amount);

// "/dev citizen": the sheet takes the town and the prize, so the next full
// stats message says the same as the answer.
CitizenAnswer answer_citizen_line(PlayerSheet& sheet);
bool is_take_prize_gold(const Bytes& message);
// 2576 (the 27-byte common command): the prize into the bag, none left.
CitizenAnswer answer_take_prize_gold(PlayerSheet& sheet, DemoBag& bag, const Bytes& message);

}  // namespace qm::dev_world
