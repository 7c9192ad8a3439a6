// Feeds arbitrary bytes to the motion reply and the object event handlers.
// The first byte picks the handler (bit 0), the reject recovery mode (bits
// 1-2) and stale suppression (bit 3); the rest is the message, copied to a
// buffer exactly as long so any read past it is caught. One game object with
// a map window, a local player and a few unanswered steps persists across
// inputs, as it does across messages in play.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kPivot = 100;
constexpr int kTile = 140;

struct World {
  World() : game(0, 0) {
    game.map_data = std::make_unique<CMapData>(&game);
    player.object_id = 7;
    player.name = "Hero";
    game.player = &player;
  }
  // Back to a living player in the middle of the window with three steps in flight.
  void renew() {
    game.map_data->set_pivot(kPivot, kPivot);
    player.x = kTile;
    player.y = kTile;
    player.hp = 50;
    player.appearance_type = 1;
    player.pending_commands = 2;
    game.motion_counter_base = 1025;
    game.predicted_steps.clear();
    for (std::int32_t counter : {1030, 1031, 1032}) {
      PredictedStep step;
      step.counter = counter;
      game.predicted_steps.push_back(step);
    }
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
  world->renew();
  const std::uint8_t choice = data[0];
  ConfigManager::MovementLabSection& lab = ConfigManager::get().movementLab;
  lab.rejectRecoveryMode = (choice >> 1) & 3;
  lab.staleSuppress = (choice & 8) != 0;
  lab.inputHoldReplay = (choice & 16) != 0;
  std::vector<std::uint8_t> message(data + 1, data + size);
  const std::uint8_t* bytes = message.empty() ? nullptr : message.data();
  if ((choice & 1) == 0) {
    world->game.on_motion_reply(bytes, message.size());
  } else {
    world->game.on_object_event(bytes, message.size());
  }
  return 0;
}
