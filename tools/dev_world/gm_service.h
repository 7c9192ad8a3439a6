// The development world's answers to the tester menu of its game master: the
// map list (2681, answered by notification 2667) and the tester command
// (2678), whose level operation changes the sheet. Anyone else's requests are
// recorded as refused and get nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kGmStage = "gm";
inline constexpr std::uint16_t kCmdTesterCommand = 2678;
inline constexpr std::uint16_t kCmdMapList = 2681;
inline constexpr std::uint16_t kMapListNotice = 2667;

// The notice: a count at 6, then a fixed table of NUL-padded keys.
inline constexpr std::size_t kMapListCountAt = 6;
inline constexpr std::size_t kMapListKeysAt = 8;
inline constexpr std::size_t kMapListSlots = 100;
inline constexpr std::size_t kMapListKeyWidth = 11;
inline constexpr std::size_t kMapListSize = kMapListKeysAt + kMapListSlots * kMapListKeyWidth;

// The demo map and the arena's copy, then three keys the client's name table
// does not know, so the teleport list shows both kinds of entry.
inline constexpr std::array<std::string_view, 5> kGmListedMaps = {"huntzone1", "fightzone9", "sandbox1",
                                                                  "gmvault", "oldruins"};

// The tester command's operation at 11 and its first value at 15.
inline constexpr std::size_t kTesterOperationAt = 11;
inline constexpr std::size_t kTesterFirstValueAt = 15;
inline constexpr std::int32_t kTesterSetLevel = 7;

struct GmAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

Bytes map_list_bytes();

// The list for a game master's well-formed request.
GmAnswer answer_map_list(bool game_master, const Bytes& request);
// Every known operation is recorded ("tester <op>"); only setting the level
// (to 1 .. kDemoMaxLevel) changes the sheet, answered with its stats. The
// others have no reply, as the client expects none.
GmAnswer answer_tester_command(bool game_master, PlayerSheet& sheet, const Bytes& request);

}  // namespace qm::dev_world
