// Ground fissures: cracks that open in the ground, burn from inside and
// close or fade again. One process-wide list in creation order, which is
// also the order the world effect pass updates and draws them in. Main
// thread only; no SFML here, so the simulation builds and tests alone.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/effects/world_fx/world_fx_state.h"

namespace qm::shared::effects {

// A flame, spark, glow or smoke puff of the fissures, the fire ring and the
// burning windows.
struct FireParticle {
  enum Kind : std::int32_t { kFlame = 0, kSpark = 1, kGlow = 2, kSmoke = 3 };
  std::int32_t kind = kFlame;
  float x = 0.0f;  // world pixels
  float y = 0.0f;
  float z = 0.0f;   // height; below 0 inside a fissure
  float vx = 0.0f;  // units of 41.5 pixels a second
  float vz = 0.0f;
  float age = 0.0f;  // seconds
  float life = 0.0f;
  float size = 0.0f;
  float angle = 0.0f;  // fixed tilt of a flame's quad
  float phase = 0.0f;
  std::int32_t cell = 0;  // 0..63, first cell of the flame animation
  // A spark's sway: sin and cos of `phase` and of 1.3 × `phase`, good while
  // `swayed` equals `phase`. Every spark's phase moves by the same step in a
  // frame, so the update turns these by that step's rotation instead of
  // taking new sines; a phase set from outside makes it take them afresh.
  float swayed = 0.0f;
  float sin_1 = 0.0f;
  float cos_1 = 1.0f;
  float sin_13 = 0.0f;
  float cos_13 = 1.0f;
};

struct FissurePoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct FissureCrack {
  std::vector<FissurePoint> points;  // relative to the centre; 9 of them
  float width = 0.0f;
};

struct FissureStone {
  float x = 0.0f;  // relative to the centre
  float y = 0.0f;
  float size = 0.0f;
  float angle = 0.0f;  // radians
  float tint = 1.0f;   // 0.8..1.1
};

inline constexpr int kFissureShapePoints = 37;
inline constexpr std::size_t kFissureParticleCap = 600;
// Plain and timed fissures kept at once; ring fissures do not count.
inline constexpr std::size_t kPlainFissureCap = 12;
inline constexpr int kRingFissures = 24;

// What a 3D build keeps for the next one with the same shape inputs, so a
// rebuild where only the glow or the clock moved repaints the lit batches
// instead of building everything again (see fissure_3d.cpp). Every vector is
// sized by the fissure's points and overwritten, never appended to.
struct FissureMeshShape {
  bool valid = false;
  // The inputs the shape was built for.
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
  float open = 0.0f;
  float growth = 0.0f;
  float alpha = 0.0f;
  bool lit = false;
  bool masked = false;
  std::int32_t steps = 0;
  const void* rock = nullptr;  // wall texture
  const void* atlas = nullptr;
  std::array<float, 4> glow_rect{};
  // Vertices of each batch the build left, in build order.
  std::array<std::size_t, 7> counts{};
  // The wall grids (colours of the last paint), and per grid vertex of both
  // walls the parts of its colour the glow does not move.
  std::array<std::vector<WorldVertex>, 2> grids;
  std::vector<float> lit_part;
  std::vector<float> hot_base;
  std::vector<float> hot_noise;
  // Per column and row: the shade before the glow dims it, the wall glow
  // before the glow scales it.
  std::vector<float> shade_base;
  std::vector<float> glow_base;
  std::size_t crack_glow_at = 0;  // first crack vertex in the glow batch
};

struct FissureRecord {
  std::uint32_t created = 0;  // get_time_ms
  float x = 0.0f;             // centre, world pixels
  float y = 0.0f;
  float scale = 1.0f;
  float depth = 0.0f;
  // Relative to the centre, already times the size scale.
  std::vector<FissurePoint> upper;
  std::vector<FissurePoint> lower;
  std::vector<FissurePoint> centre;
  std::vector<float> widths;  // one per point
  std::vector<FissureCrack> cracks;
  std::vector<FissureStone> stones;
  std::vector<FireParticle> particles;
  WorldBatch fire_batch;  // kind 4; content id 0 = not built
  std::uint32_t fire_batch_ms = 0;
  std::array<float, 3> spawn_owed{};  // flames, sparks, glows
  std::uint32_t last_update = 0;      // 0 = never
  float strength = 1.3f;
  std::uint32_t duration = 0;  // 0 = plain, else the timed fissure's whole life
  std::uint32_t appear = 0;    // 0 = not a ring fissure, else when it opens
  std::uint32_t ring_start = 0;
  std::uint32_t ring_end = 0;
  // max(scale, 0.2)^0.7 of the particle rates, for the scale in the key.
  float rate_key_scale = std::numeric_limits<float>::quiet_NaN();
  float rate_k = std::numeric_limits<float>::quiet_NaN();
  // The last 3D build (see fissure_3d.h).
  std::vector<WorldBatch> mesh_batches;
  std::uint32_t mesh_ms = 0;
  float mesh_open = -1.0f;
  float mesh_growth = -1.0f;
  bool mesh_lit = false;
  std::int32_t depth_steps = 6;
  bool simplified = false;
  std::vector<float> height_cache;
  float height_key_open = -1.0f;
  float height_key_growth = -1.0f;
  bool height_key_lit = false;
  FissureMeshShape mesh_shape;
};

struct FissureState {
  std::uint32_t age = 0;  // now - created, modulo 2^32
  float open = 0.0f;      // 0..1
  float burn = 0.0f;
  float alpha = 0.0f;
};

struct FissureShape {
  float scale = 1.0f;
  std::array<FissurePoint, kFissureShapePoints> upper{};
  std::array<FissurePoint, kFissureShapePoints> lower{};
  std::array<FissurePoint, kFissureShapePoints> centre{};
  std::uint32_t generator = 0;  // state after the shape
};

// Main thread only.
std::vector<FissureRecord>& world_fissures();

// Positions come from server events: a non-finite one, or one beyond
// ±2^24 pixels, starts nothing.
bool usable_world_position(float x, float y);

// The same shape for the same rounded position.
FissureShape make_fissure_shape(float x, float y);
// A new fissure at (x, y), created now (get_time_ms).
FissureRecord make_fissure(float x, float y, float depth_factor, float size_scale);
// A timed fissure (at least 1500 ms) appended to the list, which is trimmed.
void spawn_fissure(float x, float y, float size, float strength, std::uint32_t duration);
// While 13 or more plain fissures are listed, the oldest goes.
void trim_world_fissures();
FissureState fissure_state_at(const FissureRecord& fissure, std::uint32_t now);
void update_fissure_particles(FissureRecord& fissure, const FissureState& state, float dt);

// Ages and moves a list of fire particles and drops the spent ones, keeping
// the order (the fire ring's and the burning windows' own particles).
void update_fire_particles(std::vector<FireParticle>& particles, float dt);

// A well-mixed 0..1 of a 32-bit key, for the fixed jitter of the 3D shapes.
float hash01(std::uint32_t key);

}  // namespace qm::shared::effects
