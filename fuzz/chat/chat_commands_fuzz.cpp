// Typed chat lines of any bytes through the client's own slash commands. The
// first byte sets the game-master flag (bit 0) and whether a player record
// exists (bit 1); the rest, cut at its first zero byte, is the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/world/player/player_record.h"

namespace {

struct World {
  World() : game(0, 0) {
    player.name = "Hero";
    ChatCommandRegistry::instance().init(&game);
  }
  CGame game;
  CPlayer player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    return new World();
  }();
  if (size == 0) return 0;
  world->player.is_game_master = data[0] & 1;
  world->game.player = (data[0] & 2) != 0 ? &world->player : nullptr;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  ChatCommandRegistry::instance().dispatch(line.c_str());
  return 0;
}
