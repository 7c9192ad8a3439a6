/*
 * Builds and measures the raw bytes of the bounty board's traffic, keeping every size and amount
 * within range before anything is copied or narrowed.
 */
#include "client/windows/bounties/bounty_records.h"

#include <algorithm>

#include "client/net/messages.h"

namespace {
constexpr std::size_t kItemLayers = 8;
constexpr std::size_t kFirstLayer = 28;
constexpr std::size_t kLayerBytes = 4;
}  // namespace

BountyFigureRecord empty_bounty_figure() {
  BountyFigureRecord r{};
  // Layer i starts at byte 28 + 4 * i, so the marked bytes run from 30 and 31 up to 58 and 59,
  // inside the 68-byte figure.
  for (std::size_t i = 0; i < kItemLayers; ++i) {
    // Item 0 with display 0xFFFF: nothing worn.
    r.figure[kFirstLayer + i * kLayerBytes + 2] = 0xFF;
    r.figure[kFirstLayer + i * kLayerBytes + 3] = 0xFF;
  }
  return r;
}

int whole_bounty_records(std::size_t length, int count) {
  // Without this return a shorter length would wrap in the unsigned subtraction below. With 100
  // bytes, (100 - 18) / 27 gives 3 whole records, even if count says 5.
  if (length <= bounty_wire::kRecordsOffset) return 0;
  const std::size_t present = (length - bounty_wire::kRecordsOffset) / sizeof(BountyRecord);
  return static_cast<int>(std::min<std::size_t>(present, static_cast<std::size_t>(std::max(count, 0))));
}

std::array<std::uint8_t, bounty_wire::kBountyMessageSize> make_bounty_message(
    std::uint16_t command, std::int16_t tile_x, std::int16_t tile_y, std::int64_t amount, std::string_view name) {
  std::array<std::uint8_t, bounty_wire::kBountyMessageSize> bytes{};
  // Clamping comes before the narrowing cast: 3000000000 is sent as 2147483647 and a negative
  // amount as 0.
  const auto sent = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, bounty_wire::kMaxSentAmount));
  make_long_common_command(bytes.data(), command, tile_x, tile_y, 0, sent, 0, 0, name, 0);
  return bytes;
}
