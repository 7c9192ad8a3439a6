// The game-master message's reply side: which window or notice each
// sub-command belongs to and how short a reply it refuses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gm_message {

inline constexpr std::uint32_t kRequestId = 0x1E000001;
inline constexpr std::uint32_t kReplyId = 0x1E000002;
inline constexpr std::size_t kSubCommandAt = 4;
// Id and sub-command; a reply no longer than this carries nothing.
inline constexpr std::size_t kEnvelopeLength = 6;

enum class ReplyTarget : std::uint8_t {
  dropped,
  npc_snapshot,
  npc_field_set,
  npc_step,
  drop_page,
  drop_row_changed,
  tester_menu,
  map_editor,
  moderation,
  server_close,
  map_closed,
};

struct ReplyRoute {
  ReplyTarget target = ReplyTarget::dropped;
  // Shorter replies are dropped whole.
  std::size_t minimum_length = 0;
};

ReplyRoute reply_route(std::uint16_t sub_command);

}  // namespace gm_message
