// The short slash, impact point and sparks a landed melee blow plays at its
// target, the target's light-red flash, the attacker's swing glow and the
// small view shake when the local player is in it. Marks are added by the
// map update, located by the world pass and drawn after the effects; main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/assets/sprite_draw_params.h"
#include "client/render/vertex_list.h"

class CGame;
struct CEntityRenderState;
struct MapCell;

namespace sf {
class Color;
}  // namespace sf

namespace melee_hit_fx {

// A triangle list whose storage the caller keeps between marks and frames.
using MarkTriangles = qm::shared::render::VertexList;

inline constexpr std::size_t kMaxMarks = 48;
inline constexpr std::int32_t kVisibleMs = 421;
inline constexpr std::int32_t kSlashMs = 300;
inline constexpr std::int32_t kImpactMs = 160;
inline constexpr std::int32_t kFlashMs = 90;
// A start this far ahead is a clock mix-up, not a delayed hit.
inline constexpr std::int32_t kMaxLeadMs = 5000;
inline constexpr float kShakeAmplitude = 1.5f;
inline constexpr std::uint32_t kShakeMs = 120;

struct mark_t {
  std::int32_t attacker_id = 0;
  std::int32_t target_id = 0;
  float feet_x = 0.0f;
  float feet_y = 0.0f;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  std::uint8_t resolved = 0;
  float side = 1.0f;
  float dir_cos = 1.0f;
  float dir_sin = 0.0f;
  std::uint8_t heavy = 0;
  std::uint32_t start_ms = 0;
  std::uint32_t seed = 0;
  std::uint8_t started = 0;
};

// Where one mark is drawn this frame, in screen pixels.
struct Frame {
  float cx = 0.0f;
  float cy = 0.0f;
  float side = 1.0f;
  float dir_cos = 1.0f;
  float dir_sin = 0.0f;
};

struct Bounds {
  int left = 0;
  int top = -1;
  int right = 0;
  int bottom = 0;
};

void add(CGame* game, const MapCell& attacker, int attacker_x, int attacker_y, const MapCell* target,
         int target_x, int target_y);
// The list's own upkeep of one new mark: the oldest goes past the cap.
void append_mark(const mark_t& mark);
bool any();
const std::vector<mark_t>& marks();
int unresolved_count();
void clear();

void resolve_target(CGame* game, int object_id, const Bounds& bounds, int x, int y);
void draw_all(CGame* game);

float hit_flash(int object_id, std::uint32_t now);
qm::shared::sprite::SpriteDrawParams hit_flash_params(float strength);

float swing_glow(const CGame* game, const CEntityRenderState& state, int kind, std::uint32_t now);
qm::shared::sprite::SpriteDrawParams swing_red_tint(float glow);
qm::shared::sprite::SpriteDrawParams swing_tint(float glow);
qm::shared::sprite::SpriteDrawParams tint_params(const sf::Color& colour, float opacity);

// Direction 1..8 from the attacker's tile toward the target's (before the
// camera turns it).
int direction_between(int ax, int ay, int tx, int ty);
std::uint32_t start_delay_ms(bool heavy, int frame_ms);

// Geometry, appended to a triangle list.
void append_slash(MarkTriangles& array, const Frame& frame, float t, bool heavy);
void append_impact_ring(MarkTriangles& array, float cx, float cy, float t);
void append_sparks(MarkTriangles& array, const Frame& frame, float t, std::uint32_t seed);
void append_segment(MarkTriangles& array, float ax, float ay, float bx, float by, float width,
                    const sf::Color& colour);
// All of one mark's geometry at `t` ms after its start.
void append_mark_geometry(MarkTriangles& array, const Frame& frame, float t, bool heavy,
                          std::uint32_t seed);
float spark_hash(std::uint32_t n);

}  // namespace melee_hit_fx
