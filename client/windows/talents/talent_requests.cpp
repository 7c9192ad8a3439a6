/*
 * Builds the class talent command from the player's tile, an action and its argument, and sends it
 * through the HUD command path.
 */
#include "client/windows/talents/talent_requests.h"

#include <array>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/hud/hud_command.h"

void send_talent_action(CGame* game, int action, int argument) {
  if (game == nullptr || game->player == nullptr) return;
  std::int16_t x = 0;
  std::int16_t y = 0;
  qm::hud::player_tile(game, x, y);
  // Zeroed at the start, so bytes not written below go out as 0.
  std::array<std::uint8_t, qm::hud::kHudCommandSize> bytes{};
  make_common_command(bytes.data(), kCommandClassTalent, x, y, 0);
  // The action fills bytes 11 to 14 and the argument 15 to 18.
  qm::shared::net::put_u32(bytes.data() + 11, static_cast<std::uint32_t>(action));
  qm::shared::net::put_u32(bytes.data() + 15, static_cast<std::uint32_t>(argument));
  qm::hud::send_hud_command(game, bytes);
}

void send_talent_request(CGame* game) { send_talent_action(game, kTalentActionOpen, 0); }
