/*
 * Builds the HUD's command bytes and passes them to a single exit, either the installed sink or
 * the game's connection. The player's tile and the pending target are read with fixed fallback
 * values, so a caller can fill in a command without first checking for a game.
 */
#include "client/ui/hud/hud_command.h"

#include <cstring>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/world/player/player_record.h"

namespace qm::hud {
namespace {

HudCommandSink& sink() {
  static HudCommandSink s;
  return s;
}

}  // namespace

std::array<std::uint8_t, kHudCommandSize> build_hud_command(std::uint16_t command,
                                                            std::int16_t value1,
                                                            std::int16_t value2,
                                                            const HudTarget& target,
                                                            std::uint32_t client_time) {
  std::array<std::uint8_t, kHudCommandSize> out{};
  make_common_command(out.data(), command, value1, value2, 0, client_time);
  // The target takes bytes 11 to 22, written after the common part so that these values stand. The
  // casts keep the bit pattern: -1 goes out as 0xFFFFFFFF.
  qm::shared::net::put_u32(out.data() + 11, static_cast<std::uint32_t>(target.x));
  qm::shared::net::put_u32(out.data() + 15, static_cast<std::uint32_t>(target.y));
  qm::shared::net::put_u32(out.data() + 19, static_cast<std::uint32_t>(target.object_id));
  return out;
}

bool send_hud_command(CGame* game, const std::array<std::uint8_t, kHudCommandSize>& bytes) {
  // A sink takes the command instead of the session, and the result is true even when game is
  // null.
  if (sink()) {
    sink()(bytes.data(), bytes.size());
    return true;
  }
  return game != nullptr && game->send_message(bytes.data(), bytes.size());
}

void set_hud_command_sink(HudCommandSink s) { sink() = std::move(s); }

void player_tile(const CGame* game, std::int16_t& x, std::int16_t& y) {
  x = 0;
  y = 0;
  if (game == nullptr || game->player == nullptr) return;
  x = game->player->tile_x;
  y = game->player->tile_y;
}

HudTarget pending_target(const CGame* game) {
  HudTarget target{-1, -1, 0};
  if (game == nullptr) return target;
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint16_t id = 0;
  game->get_pending_target(x, y, id);
  // The id comes from an unsigned 16-bit value, so 40000 stays positive here, while the tile keeps
  // its sign.
  target.x = x;
  target.y = y;
  target.object_id = id;
  return target;
}

}  // namespace qm::hud
