// The Viderid's per-boss states are dropped once a boss has gone unseen for
// a while; the sweep runs at most once per that while.
#pragma once

#include <cstdint>
#include <iterator>

namespace qm::client::viderid_fx {

inline constexpr std::uint32_t kUnseenMs = 5000;

template <typename StateMap>
void drop_unseen(StateMap& states, std::uint32_t now, std::uint32_t& last_sweep) {
  if (now - last_sweep <= kUnseenMs) return;
  last_sweep = now;
  for (auto it = states.begin(); it != states.end();) {
    it = now - it->second.last_seen > kUnseenMs ? states.erase(it) : std::next(it);
  }
}

}  // namespace qm::client::viderid_fx
