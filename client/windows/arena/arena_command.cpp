// The arena command message and its duel terms.
#include "client/windows/arena/arena_command.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/windows/arena/arena_state.h"
#include "common/byte_order.h"

namespace {
// The id fills bytes 0..3 and the value 10..13. The text starts at 14, and its ten characters end
// at 23, leaving byte 24 as the NUL.
constexpr std::size_t kOpOffset = 6;
constexpr std::size_t kArgOffset = 7;
constexpr std::size_t kValueOffset = 10;
constexpr std::size_t kTextOffset = 14;
constexpr std::uint32_t kNoSpectatorsBit = 1u << 16;
}  // namespace

// Card 2, three rounds and no spectators give 0x10303. The masks keep an oversized number from
// reaching the next field.
std::uint32_t arena_duel_terms(int arena_card, int rounds_to_win, bool spectators_allowed) {
  const auto arena = static_cast<std::uint32_t>(arena_card + 1) & 0xFFu;
  const auto rounds = static_cast<std::uint32_t>(rounds_to_win) & 0xFFu;
  return arena | (rounds << 8) | (spectators_allowed ? 0u : kNoSpectatorsBit);
}

std::array<std::uint8_t, kArenaCommandSize> encode_arena_command(const ArenaCommand& command) {
  // Zeroed first: bytes 4, 5, 8 and 9 are not written below, and a short text needs its zero
  // padding.
  std::array<std::uint8_t, kArenaCommandSize> bytes{};
  qm::common::store_le32(bytes.data(), kArenaCommandId);
  bytes[kOpOffset] = command.op;
  bytes[kArgOffset] = command.arg;
  qm::common::store_le32(bytes.data() + kValueOffset, static_cast<std::uint32_t>(command.value));
  // Cut at 10 characters or the first NUL; the rest of the field stays zero.
  const std::string_view text = command.text.substr(0, command.text.find('\0'));
  const std::size_t n = std::min(text.size(), kArenaCommandTextChars);
  std::copy_n(text.begin(), n, bytes.begin() + kTextOffset);
  return bytes;
}

bool send_arena_command(CGame& game, const ArenaCommand& command) {
  const auto bytes = encode_arena_command(command);
  return game.send_message(bytes.data(), bytes.size());
}

// The stored state turns idle even when the send fails; the result tells whether the message went
// out.
bool cancel_arena_search(CGame& game) {
  arena_state().queue.queue_state = kArenaQueueIdle;
  return send_arena_command(game, {kArenaOpCancelSearch, 0, 0, {}});
}
