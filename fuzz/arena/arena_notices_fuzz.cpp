// The arena's five notifications with any length and content: the first byte
// picks the sub-code, the rest is the message after its id and sub-code. Each
// goes to its handler directly and through the game's notification
// dispatcher with the game screen current, so the window reactions run too.
// Messages are copied to buffers exactly as long, so any read past them is
// caught. The game and the arena state persist across inputs, as in play.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/split_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

constexpr std::array<std::uint16_t, 5> kCodes = {kArenaRoomStateCode, kArenaHitEventCode,
                                                 kArenaLiveDuelsCode, kArenaQueueStateCode,
                                                 kArenaFighterPositionsCode};

struct World {
  World() {
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-arena-XXXXXX");
    game->map_key = "fightzone5";
    // A small map for the spectator camera and the split view to look at.
    game->map_data = std::make_unique<CMapData>(game);
    game->map_data->map_size_x = 100;
    game->map_data->map_size_y = 100;
    game->map_data->set_pivot(10, 10);
  }
  CGame* game = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  const std::uint16_t code = kCodes[data[0] % kCodes.size()];
  const std::vector<std::uint8_t> message = qm::fuzz::notify_message(code, data + 1, size - 1);
  const std::uint32_t id = qm::shared::net::kMsgNotify;

  // The raw input to every handler, as though any sub-code carried it.
  const std::vector<std::uint8_t> raw(data, data + size);
  on_arena_room_state(raw.data(), raw.size());
  on_arena_hit_event(raw.data(), raw.size());
  on_arena_live_duels(raw.data(), raw.size());
  on_arena_queue_state(raw.data(), raw.size());
  on_arena_fighter_positions(raw.data(), raw.size());

  if (!world->game->notify_dispatch(id, message.data(), message.size())) __builtin_trap();

  // The readers of what was stored.
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr) screen->observer_mode = data[0] & 0x80 ? 1 : 0;
  static_cast<void>(in_arena_match(*world->game));
  const ArenaState& state = arena_state();
  const int picked = pick_spectated_fighter(state, static_cast<int>(data[0] & 7) - 1);
  if (picked < -1 || picked > 3) __builtin_trap();
  static_cast<void>(join_team_names(state, 0));
  static_cast<void>(join_team_names(state, 1));
  const int winner = find_winner_team(state);
  if (winner < -1 || winner > 255) __builtin_trap();

  // The split view over what was stored: any slot count, team, name or hint,
  // and a count past the four members.
  float fx[4];
  float fy[4];
  bool found[4];
  world->game->locate_fighters(state.room, state.positions, state.positions_time, data[0] & 7, fx,
                               fy, found);
  std::int32_t view_x = 0;
  std::int32_t view_y = 0;
  static_cast<void>(world->game->update_split_view(view_x, view_y));
  if (split_view_state().viewport_count != 0 && split_view_state().viewport_count != 2 &&
      split_view_state().viewport_count != 4) {
    __builtin_trap();
  }

  // The spectator camera over the stored room and fighter positions; the
  // view stays within the loaded tiles of a player on tile (50, 50).
  world->game->player->x = 50;
  world->game->player->y = 50;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Reach 832 x 928 around the pixel centre 1616, less the view centre 400 x 304.
  if (world->game->update_spectator_camera(x, y) &&
      (x < 384 || x > 2048 || y < 384 || y > 2240)) {
    __builtin_trap();
  }
  return 0;
}
