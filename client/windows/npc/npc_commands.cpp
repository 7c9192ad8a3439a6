/*
 * Builds the message in a zeroed local buffer: make_common_command fills in the command and tile,
 * then value1 is written at byte 11 as unsigned bits, so negative values keep their pattern.
 */
#include "client/windows/npc/npc_commands.h"

#include <array>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/world/player/player_record.h"

void send_npc_command(IDialogBox& window, std::uint16_t command, std::int32_t value1) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const CPlayer* p = window.player();
  make_common_command(message.data(), command, p != nullptr ? p->tile_x : std::int16_t{0},
                      p != nullptr ? p->tile_y : std::int16_t{0}, 0);
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  window.send_message(message.data(), message.size(), true);
}
