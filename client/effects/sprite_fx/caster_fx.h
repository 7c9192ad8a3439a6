// The caster's two attacks (owner type 97), each started by the server: a
// fire breath sprayed towards a tile, leaving scorch marks, and a volley of
// orbs that circle the caster, fly up and fall onto up to eight tiles. One
// record per acting object; several casters may act at once. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CGame;
struct CEntityRenderState;

namespace qm::client::viderid_fx {

inline constexpr int kCasterType = 97;
inline constexpr std::uint16_t kNotifyCasterBreath = 3147;
inline constexpr std::uint16_t kNotifyCasterVolley = 3148;
inline constexpr std::size_t kBreathNoticeSize = 18;
inline constexpr std::size_t kVolleyNoticeSize = 46;
inline constexpr std::size_t kVolleyTargetCap = 8;
inline constexpr int kOrbCount = 8;

inline constexpr std::uint32_t kBreathMs = 1800;
inline constexpr std::uint32_t kFirstStrikeMs = 6258;
inline constexpr std::uint32_t kStrikeStepMs = 350;
// The end of the last possible impact: the eighth strike plus its 450 ms.
inline constexpr std::uint32_t kRingMs = 9158;
inline constexpr float kBreathReach = 192.0f;

inline constexpr std::size_t kSprayCap = 900;
// Casters with a record at once; a new caster past it takes the place of the
// one heard from longest ago.
inline constexpr std::size_t kCasterRecordCap = 16;
inline constexpr std::size_t kTongueCap = 1800;
inline constexpr std::size_t kSparkLimit = 500;  // fewer than this
inline constexpr std::size_t kCasterSmokeCap = 240;
inline constexpr std::size_t kScorchCap = 160;

inline constexpr int kCastingSpriteBase = 21911;  // + direction 1..8

struct SprayDrop {
  float x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0, age = 0, life = 0, size = 0;
  bool spawned = false;  // its tongue chance was taken
};
struct FlameTongue {
  float x = 0, y = 0, z = 0, vx = 0, vz = 0, age = 0, life = 0, size = 0, angle = 0, alpha = 0.8f;
  int cell = 0;
};
struct BreathSpark {
  float x = 0, y = 0, z = 0, vx = 0, vz = 0, age = 0, life = 0, phase = 0;
};
struct SmokePuff {
  float x = 0, y = 0, z = 0, vx = 0, age = 0, life = 0, size = 0;
};
struct Scorch {
  float x = 0, y = 0, size = 0, age = 0, life = 2.4f;
};
struct OrbStrike {
  float x = 0, y = 0, phase = 0;
  int variant = 0;
  std::uint32_t time_ms = 0;  // the moment of impact
};

struct CasterFx {
  std::uint32_t heard_ms = 0;  // its last notice
  bool breath_active = false;
  std::uint32_t breath_start_ms = 0;
  float origin_x = 0, origin_y = 0;  // the acting tile's centre
  float breath_angle = 0;            // radians, towards the target tile
  int direction = 5;
  float spray_acc = 0;
  bool emitting = false;  // this frame is in the spraying window
  float mouth_x = 0, mouth_y = 0, mouth_h = 0;
  std::vector<SprayDrop> spray;
  std::vector<FlameTongue> tongues;
  std::vector<BreathSpark> sparks;
  std::vector<SmokePuff> smoke;
  std::vector<Scorch> scorches;
  bool ring_active = false;
  std::uint32_t ring_start_ms = 0;
  std::array<int, kOrbCount> orb_variant{};
  std::array<float, kOrbCount> orb_phase{};
  std::vector<OrbStrike> strikes;
  float ring_x = 0, ring_y = 0;  // world pixels
};

struct CasterFxMap {
  std::unordered_map<std::uint16_t, CasterFx> records;
  std::string map_name;
  std::uint32_t previous_ms = 0;  // 0: no frame yet
};
CasterFxMap& caster_fx();

struct BreathNotice {
  std::uint16_t object_id = 0;
  std::int16_t x = 0, y = 0;
  std::int16_t target_x = 0, target_y = 0;
  std::uint8_t direction = 0;
};
struct TilePoint {
  std::int16_t x = 0, y = 0;
};
struct VolleyNotice {
  std::uint16_t object_id = 0;
  std::int16_t x = 0, y = 0;
  std::vector<TilePoint> targets;  // at most kVolleyTargetCap
};

void on_breath_notify(const BreathNotice& notice, std::uint32_t now_ms);
void on_volley_notify(const VolleyNotice& notice, std::uint32_t now_ms);

// One step of a record's breath and particles; dt in seconds.
void update_breath(CasterFx& record, std::uint32_t now_ms, float dt);
// Drops every record on a new map, then steps each one, erases the finished
// ones and hands each survivor to `ground` (may be null).
using GroundLayerFn = void (*)(CGame* game, const CasterFx& record, std::uint32_t now_ms);
void step_casters(const std::string& map_name, std::uint32_t now_ms, CGame* game, GroundLayerFn ground);
// Once per frame, before the world pass.
void update_casters(CGame& game);

// The casting sprite of a breathing type-97 object; false leaves the body's
// sprite and frame as they are.
bool breath_body_sprite(const CGame& game, const CEntityRenderState& object, int& sprite, int& frame);

// The breath's particles go behind the body while the caster faces away
// (screen directions 1, 2, 8).
bool breath_behind_body(int screen_direction);
// Whether the body hooks draw anything for this object: type 97 with a record.
const CasterFx* body_layer_record(const CEntityRenderState& object);

struct OrbLook {
  bool visible = false;
  int frame = 0;
  float height = 0;
  float alpha = 0;
};
OrbLook strike_look(const OrbStrike& strike, std::uint32_t now_ms);
// Orb i of the ring; `front` says which pass draws it.
struct RingOrb {
  bool visible = false;
  bool front = false;
  float x = 0, y = 0;
  OrbLook look;
};
RingOrb ring_orb(const CasterFx& record, int i, std::uint32_t now_ms);

// Drawing: the ground layer from the frame driver, the body hooks around an
// object's body (screen position), the falling orbs after the effect pass.
void draw_ground_layer(CGame* game, const CasterFx& record, std::uint32_t now_ms);
void draw_behind(CGame& game, const CEntityRenderState& object, int x, int y);
void draw_in_front(CGame& game, const CEntityRenderState& object, int x, int y);
void draw_strikes(CGame& game);

}  // namespace qm::client::viderid_fx
