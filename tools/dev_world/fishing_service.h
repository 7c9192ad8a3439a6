// The development world's fishing: every attempt (common command 2583) gets a
// fish on the line at once and lands it, so the client's cast shows both the
// bite and the catch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdFishAttempt = 2583;
inline constexpr std::uint16_t kFishBitingNotice = 2887;
inline constexpr std::uint16_t kFishCaughtNotice = 2890;
// The demo item table has no fish: the catch is an item it does have.
inline constexpr const char* kDemoCatch = "Healing Potion";

struct FishingAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The biting notice naming the catch, then the caught notice; a message too
// short to be an attempt is refused with nothing sent.
FishingAnswer answer_fish_attempt(const Bytes& message);

}  // namespace qm::dev_world
