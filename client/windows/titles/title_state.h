// The character's title progress as the server reports it: one counter per
// title kind, the best player of each kind and the worn title.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TitleLeader {
  std::string name;  // at most 10 characters; empty: no leader known
  std::int32_t counter = 0;
};

struct TitleState {
  static constexpr std::size_t kKinds = 77;

  std::array<std::int32_t, kKinds> counters{};
  std::array<TitleLeader, kKinds> leaders{};
  // Client ms of the last leaders notice; 0: never arrived.
  std::int32_t leaders_time = 0;
  // The worn title kind, -1 none.
  std::int32_t active_kind = -1;
  // The rank shown for a worn rank kind; 0 shows the highest one reached.
  std::int32_t active_level = 0;
  // Set once counters for owner_name arrived; the first arrival announces nothing.
  std::uint8_t counters_loaded = 0;
  std::string owner_name;
};
