// The development world's outlaws and bounty board: the city hall's wanted
// list (2721) is answered with seven outlaws online (3116); the board (2757)
// with three bounties and their figures (3201). A placement (2758) puts the
// player's gold on a target's head and a cancel (2759) takes it back; both
// show on the board that follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kBountyStage = "bounty";
inline constexpr std::uint16_t kCmdWantedList = 2721;
inline constexpr std::uint16_t kCmdBountyBoard = 2757;
inline constexpr std::uint16_t kCmdPlaceBounty = 2758;
inline constexpr std::uint16_t kCmdCancelBounty = 2759;
inline constexpr std::uint16_t kWantedListNotice = 3116;
inline constexpr std::uint16_t kBountyBoardNotice = 3201;

// The wanted list: a count at 6, then the entries from 7.
inline constexpr std::size_t kWantedEntriesAt = 7;
inline constexpr std::size_t kWantedEntryBytes = 94;
// The board: the limits at 6..17, 30 records from 18, their figures from
// 828; the client draws figures only from a message of the full length.
inline constexpr std::size_t kBountySlots = 30;
inline constexpr std::size_t kBountyRecordsAt = 18;
inline constexpr std::size_t kBountyRecordBytes = 27;
inline constexpr std::size_t kBountyFiguresAt = 828;
inline constexpr std::size_t kBountyFigureBytes = 70;
inline constexpr std::size_t kBountyBoardBytes = kBountyFiguresAt + kBountySlots * kBountyFigureBytes;
// The placement and cancel message: the amount at 11, the name field at 23.
inline constexpr std::size_t kBountyMessageBytes = 69;

// The board's rules, as the server states them with every answer.
inline constexpr std::uint8_t kMaxActiveBounties = 5;
inline constexpr std::uint8_t kBountyFeePercent = 10;
inline constexpr std::uint32_t kMinBountyGold = 100000;
inline constexpr std::uint32_t kMinBountyLevel = 100;

// One open bounty as the server keeps it.
struct DemoBounty {
  std::string name;
  std::uint8_t town = 0;
  bool online = false;
  std::uint16_t level = 1;
  std::uint16_t hunters = 0;
  // Gold on the target's head, the player's part included.
  std::uint64_t pool = 0;
  // The player's part of the pool and how many placements made it up; each
  // placement is one of the player's active bounties.
  std::uint64_t own_pool = 0;
  std::uint8_t own_placements = 0;
  // 1..6 as the figure records carry it; 0 draws no figure.
  std::uint8_t figure_kind = 0;
};

struct BountyBoard {
  std::vector<DemoBounty> bounties;
  // The windows poll every second: an unchanged poll line is recorded once.
  std::string last_poll_record;
};

BountyBoard demo_bounty_board();
// The player's active bounties: one for every placement still standing.
int own_active_bounties(const BountyBoard& board);

Bytes wanted_list_bytes();
Bytes bounty_board_bytes(const BountyBoard& board);

struct BountyAnswer {
  std::vector<Bytes> messages;
  // Empty when nothing new is worth a line.
  std::string record;
};

BountyAnswer answer_wanted_list(BountyBoard& board);
BountyAnswer answer_bounty_board(BountyBoard& board);
// Refused without an answer: a short message, a name shorter than three
// characters or one no character could have, an amount of 0 or less, or the
// player's active bounties at the maximum.
BountyAnswer answer_place_bounty(BountyBoard& board, const Bytes& message);
// Takes the player's part off the named bounty; a bounty left with no gold
// goes. Nothing happens for a bounty the player has no part in.
BountyAnswer answer_cancel_bounty(BountyBoard& board, const Bytes& message);

}  // namespace qm::dev_world
