// Feeds arbitrary effect requests to the effect manager: every record is one
// add_effect with full 32-bit coordinates and values, then a few frames of
// update, lights, ground pass and drawing run with an advancing clock.
// One game object with map data and a local player persists across inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "fuzz/effects/fuzz_bytes.h"
#include "client/effects/engine/effect_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

// type (2), src x, src y, dst x, dst y (4 each), frame (1), value, value2
// (4 each), clock advance (2).
constexpr std::size_t kRecordSize = 29;
constexpr int kMaxRecords = 64;
constexpr int kFrames = 4;

struct World {
  World() : game(0, 0) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    player.object_id = 7;
    player.tile_x = 140;
    player.tile_y = 140;
    game.player = &player;
    game.camera.x = 120 * 32;
    game.camera.y = 130 * 32;
  }
  CGame game;
  CPlayer player;
};

using Reader = qm::fuzz::ByteReader;

}  // namespace

// The same bytes as the weapon-stow settings file (weapon_stow_fuzz.cpp).
void fuzz_weapon_stow(const std::uint8_t* data, std::size_t size);
// The same bytes as world-effect calls through the pass (world_effects_fuzz.cpp).
void fuzz_world_effects(CGame& game, const std::uint8_t* data, std::size_t size);
// The same bytes as rift and caster notices with frames (rift_caster_fuzz.cpp).
void fuzz_rift_caster(CGame& game, const std::uint8_t* data, std::size_t size);
// The same bytes as strike notices beside figures with frames (combat_notices_fuzz.cpp).
void fuzz_combat_notices(CGame& game, const std::uint8_t* data, std::size_t size);
// The same bytes as an angler's pose file and a worn item's pack name (fishing_pose_fuzz.cpp).
void fuzz_fishing_poses(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    return new World();
  }();
  // A fresh, repeatable random sequence per input.
  std::uint32_t seed = 12345;
  qm::shared::set_rand_source([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  });

  CGame& game = world->game;
  EffectManager& effects = *game.effects;
  effects.clear();
  game.now_ms = 500000;
  game.camera.jitter = 0;

  Reader in(data, size);
  std::uint32_t advance = 17;
  for (int n = 0; n < kMaxRecords && in.left() >= kRecordSize; ++n) {
    const int type = static_cast<std::int16_t>(in.take(2));
    const int src_x = in.take_i32();
    const int src_y = in.take_i32();
    const int dst_x = in.take_i32();
    const int dst_y = in.take_i32();
    const int frame = static_cast<std::int8_t>(in.take(1));
    const int value = in.take_i32();
    const int value2 = in.take_i32();
    advance = in.take(2) % 400;
    add_effect(&effects, type, src_x, src_y, dst_x, dst_y, frame, value, value2);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    game.now_ms += advance + 1;
    effects.update();
    effects.draw_lights();
    effects.draw_ground_pass();
    effects.draw();
  }
  qm::shared::set_rand_source({});
  fuzz_weapon_stow(data, size);
  fuzz_world_effects(game, data, size);
  fuzz_rift_caster(game, data, size);
  fuzz_combat_notices(game, data, size);
  fuzz_fishing_poses(data, size);
  return 0;
}
