// The ground rift the Viderid rises out of or sinks back into: one rift at a
// time, started by the server's word, with its timeline scripts, its shape
// and its particles. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"

class CGame;

namespace qm::client::viderid_fx {

inline constexpr int kRiftSamples = 65;
inline constexpr float kRiftLength = 440.0f;
inline constexpr std::size_t kMaxEmbers = 140;
inline constexpr std::size_t kMaxSparks = 90;
inline constexpr std::size_t kMaxDust = 100;
inline constexpr std::size_t kMaxDebris = 40;

enum RiftKind : std::int32_t { kRiftRise = 0, kRiftSink = 1, kRiftOpen = 2, kRiftReturn = 3, kRiftClose = 4 };

struct RiftProfile {
  std::array<float, kRiftSamples> centre{};
  std::array<float, kRiftSamples> taper{};
  std::array<float, kRiftSamples> upper{};
  std::array<float, kRiftSamples> lower{};
  std::array<float, kRiftSamples> depth{};
};

struct RiftEnvelope {
  float crack = 0.0f;
  float glow = 0.0f;
  float shake = 0.0f;
  float dust_rate = 0.0f;
  float debris_rate = 0.0f;
  float ring_progress = 0.0f;
  std::int32_t pose = -1;  // -1: no boss figure
  std::int32_t frame = 0;
  float frame_fraction = 0.0f;
  float sink = 0.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  std::uint8_t clip = 0;
  std::uint8_t done = 0;
  std::uint8_t handover = 0;
};

// Pixels from the rift origin on the ground plane; z is the height above
// it, negative inside the rift.
struct RiftParticle {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  float age = 0.0f, life = 0.0f;
  float size = 0.0f;
  float angle = 0.0f;
  std::int32_t cell = 0;
};

struct RiftState {
  bool active = false;
  bool boss_present = false;
  std::int32_t kind = kRiftRise;
  std::uint32_t script_start_ms = 0;
  std::uint32_t last_update_ms = 0;
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  std::int32_t direction = 5;
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float return_dx = 0.0f;
  float return_dy = 0.0f;
  float return_time = 0.0f;
  std::string map_name;
  RiftProfile profile;
  RiftEnvelope envelope;
  std::vector<RiftParticle> embers;
  std::vector<RiftParticle> sparks;
  std::vector<RiftParticle> dust;
  std::vector<RiftParticle> debris;
  float ember_acc = 0.0f;
  float spark_acc = 0.0f;
  float dust_acc = 0.0f;
  float debris_acc = 0.0f;
  // The 3D view's mesh cache: up to four batches of the last build, the
  // order they are submitted in, and what they were built at.
  std::vector<map3d::world_batch> mesh_batches;
  std::uint32_t mesh_built_ms = 0;
  float mesh_built_crack = -1.0f;
};

RiftState& rift_state();

// The notification's fields: tile, type (1 sink or return, 2 open, 3 close,
// anything else the rise) and the figure's direction.
void on_rift_notify(CGame& game, int type, int x, int y, int direction);
void stop_rift();

// The script of `kind` at t seconds; the return reads its walk from `state`.
RiftEnvelope envelope_for(const RiftState& state, std::int32_t kind, float t);
// The current kind's script.
RiftEnvelope envelope_at(float t);
RiftProfile build_profile(int x, int y);

// Rift x of sample i, and its lips at the given opening.
float rift_sample_x(int i);
float rift_half_width(const RiftProfile& profile, float crack, int i);
float rift_upper_lip(const RiftProfile& profile, float crack, int i);
float rift_lower_lip(const RiftProfile& profile, float crack, int i);
// A sample 2..62 wide enough to spawn from, or -1 after six misses.
int pick_crack_sample(float crack);
void update_particles(float dt);

// Once per frame before the world pass.
void render_rift(CGame& game);

}  // namespace qm::client::viderid_fx
