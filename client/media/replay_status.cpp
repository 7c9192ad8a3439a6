/*
 * Picks the state and the death time out of a status answer by plain text search on a copy without
 * whitespace.
 */
#include "client/media/replay_status.h"

#include <limits>
#include <string>

namespace qm::client::kill_replay_net {

ReplayStatus parse_status(std::string_view body) {
  std::string packed;
  packed.reserve(body.size());
  for (const char c : body) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed.push_back(c);
  }
  ReplayStatus out;
  // An answer that holds both texts counts as failed; one with neither stays pending.
  if (packed.find(R"("state":"failed")") != std::string::npos) {
    out.state = ReplayState::failed;
  } else if (packed.find(R"("state":"ready")") != std::string::npos) {
    out.state = ReplayState::ready;
  }
  constexpr std::string_view kDeath = R"("death_ms":)";
  if (const std::size_t at = packed.find(kDeath); at != std::string::npos) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (std::size_t i = at + kDeath.size(); i < packed.size() && packed[i] >= '0' && packed[i] <= '9'; ++i) {
      value = value * 10 + static_cast<std::uint64_t>(packed[i] - '0');
      // Clamping after each digit keeps value at or below 4294967295 before the next
      // multiplication, so a digit run of any length cannot overflow 64 bits.
      if (value > kMax) value = kMax;
    }
    out.death_ms = static_cast<std::uint32_t>(value);
  }
  return out;
}

}  // namespace qm::client::kill_replay_net
