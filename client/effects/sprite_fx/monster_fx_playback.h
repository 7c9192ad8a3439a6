// Playing the monster effect files: effects start when a monster's attack or
// magic animation reaches its first frame or the server says it casts; they
// shake the camera at their times, throw projectiles at the target tile and
// are drawn additively once per frame. Lists are bounded; main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "client/effects/sprite_fx/monster_fx_files.h"

class CGame;
struct MapCell;

namespace monster_fx {

inline constexpr std::size_t kMaxEffects = 96;
inline constexpr std::size_t kMaxFlights = 64;
inline constexpr std::size_t kMaxPending = 64;
inline constexpr std::int32_t kPendingMs = 2500;

struct ActiveEffect {
  const EffectDef* def = nullptr;
  const AnimBlock* block = nullptr;
  std::int32_t dir = 1;
  float x = 0.0f;  // world pixels
  float y = 0.0f;
  std::int32_t start_ms = 0;
  float depth_bias = 0.0f;
  std::int32_t target_x = 0;  // tile
  std::int32_t target_y = 0;
  std::size_t next_release = 0;
  std::size_t next_shake = 0;
};

struct Flight {
  const EffectDef* def = nullptr;
  const AnimBlock* projectile = nullptr;
  float x0 = 0.0f, y0 = 0.0f;
  float x1 = 0.0f, y1 = 0.0f;
  float lift = 0.0f;
  float end_lift = 35.0f;
  std::int32_t start_ms = 0;
  std::int32_t flight_ms = 1;
};

struct PendingMagic {
  std::int16_t object_id = 0;
  std::int32_t deadline_ms = 0;
};

struct PendingAttack {
  std::int16_t object_id = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  std::int32_t deadline_ms = 0;
};

// One slice as it is drawn: screen point, anchor, the definition's scale.
struct DrawnSlice {
  const sf::Texture* texture = nullptr;  // null only under a test page maker
  Slice slice;
  float x = 0.0f, y = 0.0f;
  float anchor_x = 0.0f, anchor_y = 0.0f;
  float scale = 1.0f;
  float angle = 0.0f;  // degrees
  float depth_bias = 0.0f;
};

// Where the slices go: the game's renderer unless a test puts in its own.
class Surface {
 public:
  virtual ~Surface() = default;
  // A render target to draw on.
  virtual bool ready() = 0;
  virtual std::pair<int, int> logical_size() = 0;
  virtual void draw(const DrawnSlice& slice) = 0;
};
void set_surface(Surface* surface);

// Direction 1..8 from (x, y) toward (tx, ty); 0 for the same tile.
std::int32_t direction_toward(std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty);

bool has_magic_animation(const CGame* game, std::int32_t type);

// The map update, for a monster whose animation advanced a frame at tile (x, y).
void on_action_frame(CGame* game, MapCell& cell, std::int32_t x, std::int32_t y);
// The server's cast of a monster magic from (x, y) at (tx, ty).
void on_magic_message(CGame* game, std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty);
void draw_all(CGame* game);

void start(const EffectDef* def, const AnimBlock* block, std::int32_t type, std::int32_t dir, std::int32_t x,
           std::int32_t y, std::int32_t target_x, std::int32_t target_y, std::int32_t start_ms);
void launch_projectile(const EffectDef* def, const AnimBlock* block, float x0, float y0, float lift,
                       std::int32_t target_x, std::int32_t target_y, std::int32_t start_ms);

const std::deque<ActiveEffect>& running_effects();
const std::deque<Flight>& flights();
const std::deque<PendingMagic>& pending_magic();
const std::deque<PendingAttack>& pending_attacks();
void clear_playback();

// The world event handlers' monster cast.
void install_monster_effects();

}  // namespace monster_fx
