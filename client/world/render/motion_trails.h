// Short-lived copies that make fast player movement visible: the fading
// copies a runner leaves behind, the copy a lunge leaves on the tile it came
// from and the local player's blink trail (drawn by PlayerMotionDrawer).
// Points are kept in world pixels so they stay put while the camera scrolls.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

#include "client/windows/mounts/rider_geometry.h"

class CGame;
struct CEntityRenderState;
namespace sf {
class Texture;
}

struct RunAfterimageSnapshot {
  std::uint32_t time_ms = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::int8_t direction = 1;
  std::int8_t frame = 0;
  float phase = 0.0f;
  // A rider and mount composed when the snapshot was taken (a copy of the
  // whole result canvas and the picture's rect in it); empty on foot.
  std::shared_ptr<sf::Texture> picture;
  qm::mounts::IntRect rect;
};

struct RunAfterimageState {
  std::uint32_t last_update_ms = 0;
  float previous_x = 0.0f;
  float previous_y = 0.0f;
  bool has_previous = false;
  float distance = 0.0f;
  std::deque<RunAfterimageSnapshot> snapshots;  // oldest first
};

using RunAfterimageRegistry = std::unordered_map<std::uint16_t, RunAfterimageState>;
RunAfterimageRegistry& run_afterimage_registry();

struct LungeAfterimageState {
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t last_ms = 0;
  std::uint32_t start_ms = 0;  // 0: the copy has not started
  std::uint8_t armed = 0;      // the pose below was kept before the lunge
  std::int8_t direction = 1;
  std::int8_t frame = 0;
  float phase = 0.0f;
};

using LungeAfterimageRegistry = std::unordered_map<std::uint16_t, LungeAfterimageState>;
LungeAfterimageRegistry& lunge_afterimage_registry();

// Copies stay while drawn with the afterimage flag and without ghosting;
// `running` takes a new snapshot every 32 pixels. Tile x and y are part of
// the drawings' common call and not needed here.
void draw_run_afterimages(CGame& game, CEntityRenderState& state, int x, int y, int tile_x,
                          int tile_y, bool ghost, bool red_ghost, bool running);

// The lunge copy's clock: milliseconds of the steady clock since its epoch.
std::uint32_t lunge_clock_ms();
// Tests: replaces the clock; empty restores the steady clock.
void set_lunge_clock_source(std::function<std::int64_t()> now_ms);

// The direction an object faces on the map, from the one it is drawn with
// under a camera turned so that direction 1 shows as `relative_one`.
// Values outside 1..8 are returned unchanged.
int world_direction_of(int direction, int relative_one);
