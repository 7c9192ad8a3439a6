// A click that came while the player was still busy is replayed once the
// player is ready, as if the pointer still rested on what it pointed at then.
#include <cstdint>
#include <string>
#include <utility>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/world/player/player_record.h"

namespace {

// An older click no longer matches what the player sees.
constexpr std::uint32_t kHeldInputMaxAgeMs = 250;

}  // namespace

bool CGame::replay_held_input() {
  if (held_input.valid == 0) return false;
  if (!ConfigManager::get().movementLab.inputHoldReplay) {
    held_input = HeldInput{};
    return false;
  }
  if (player == nullptr) return false;
  if (now_ms - held_input.stored_ms > kHeldInputMaxAgeMs) {
    held_input = HeldInput{};
    return false;
  }
  if (now_ms < input_hold_until_ms || player->ready == 0) return false;
  const HeldInput click = std::move(held_input);
  held_input = HeldInput{};
  const std::int16_t saved_tile_x = hover_tile_x;
  const std::int16_t saved_tile_y = hover_tile_y;
  const std::int16_t saved_target = target_object_id;
  std::string saved_name = std::move(hover_name);
  hover_tile_x = click.hover_tile_x;
  hover_tile_y = click.hover_tile_y;
  target_object_id = click.target_object_id;
  hover_name = click.hover_name;
  replaying_input = 1;
  process_player_input(click.mouse_x, click.mouse_y, click.tile_x, click.tile_y, click.left,
                       click.right);
  replaying_input = 0;
  hover_tile_x = saved_tile_x;
  hover_tile_y = saved_tile_y;
  target_object_id = saved_target;
  hover_name = std::move(saved_name);
  return true;
}
