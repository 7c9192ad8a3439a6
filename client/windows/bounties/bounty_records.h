// The bounty board's wire records and limits, and the two bounty commands'
// 69-byte message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t kBountyNameBytes = 11;
inline constexpr std::size_t kBountyFigureBytes = 68;
inline constexpr int kMaxBountyRecords = 30;

#pragma pack(push, 1)
struct BountyRecord {
  char name[kBountyNameBytes];
  std::uint8_t town;
  std::uint8_t online;
  std::uint16_t level;
  std::uint16_t hunters;
  // Non-zero when the player has gold on this bounty.
  std::uint16_t own_stake;
  std::uint64_t pool;
};

struct BountyFigureRecord {
  // 1..3 the first body set, 4..6 the second.
  std::uint8_t kind;
  std::uint8_t unused;
  std::uint8_t figure[kBountyFigureBytes];
};
#pragma pack(pop)

static_assert(sizeof(BountyRecord) == 27);
static_assert(sizeof(BountyFigureRecord) == 70);

// The server's limits, with what the form assumes before its first answer.
struct BountyLimits {
  std::int32_t own_active = 0;
  std::int32_t max_active = 5;
  std::int32_t fee_percent = 10;
  // Unsigned 32 bits on the wire, kept whole.
  std::int64_t min_gold = 100000;
  std::int32_t min_level = 100;
};

namespace bounty_wire {
inline constexpr std::size_t kCountOffset = 6;
inline constexpr std::size_t kOwnActiveOffset = 7;
inline constexpr std::size_t kMaxActiveOffset = 8;
inline constexpr std::size_t kFeeOffset = 9;
inline constexpr std::size_t kMinGoldOffset = 10;
inline constexpr std::size_t kMinLevelOffset = 14;
inline constexpr std::size_t kRecordsOffset = 18;
inline constexpr std::size_t kFiguresOffset = 828;
inline constexpr std::size_t kFiguresMessageSize = kFiguresOffset + kMaxBountyRecords * sizeof(BountyFigureRecord);
static_assert(kFiguresMessageSize == 2928);

inline constexpr std::uint16_t kBoardCommand = 2757;
inline constexpr std::uint16_t kPlaceCommand = 2758;
inline constexpr std::uint16_t kCancelCommand = 2759;
inline constexpr std::size_t kBountyMessageSize = 69;
// The message's amount field is an i32: larger amounts go as its top.
inline constexpr std::int64_t kMaxSentAmount = 2147483647;
}  // namespace bounty_wire

// A figure record before any data: the eight item layers (0, -1), the rest 0.
BountyFigureRecord empty_bounty_figure();

// How many of `count` records the message holds whole.
int whole_bounty_records(std::size_t length, int count);

// The place (amount) or cancel (amount 0) message: the amount capped at
// kMaxSentAmount, the name cut to 41 characters in a zero-padded 42-byte
// field, no client time.
std::array<std::uint8_t, bounty_wire::kBountyMessageSize> make_bounty_message(
    std::uint16_t command, std::int16_t tile_x, std::int16_t tile_y, std::int64_t amount, std::string_view name);
