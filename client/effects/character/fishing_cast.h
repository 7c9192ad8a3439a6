// Who fishes where, as the server's fishing-state notices tell it, and the
// geometry of a cast (rod swing, flight, line) apart from any drawing, so the
// scene's rules can be checked without a window. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace qm::common {
class MessageReader;
}

namespace fishing {

inline constexpr std::uint16_t kStateNotifyCode = 3212;

enum cast_phase : std::uint8_t {
  kRemove = 0,
  kCast = 1,
  kBite = 2,
  kCaught = 3,
  kMissed = 4,
};

struct cast_state {
  std::uint8_t state = 0;
  std::uint16_t fisher_x = 0;
  std::uint16_t fisher_y = 0;
  std::uint16_t bobber_x = 0;
  std::uint16_t bobber_y = 0;
  std::uint32_t start_ms = 0;
  std::uint32_t updated_ms = 0;
  std::uint32_t duration_ms = 0;
  std::uint8_t tier = 0;
  std::uint32_t splash_start_ms = 0;
  std::uint32_t next_splash_ms = 0;
  float splash_dx = 0.0f;
  float splash_dy = 0.0f;
  // Rewritten every frame by the angler's pose.
  std::uint8_t pose_active = 0;
  std::int32_t pose_variant = 0;
  std::int32_t rod_frame = 0;
  std::int32_t direction = 1;
  std::int32_t body_row = 0;
  float tip_dx = 0.0f;
  float tip_dy = 0.0f;
};

struct rod_overlay {
  std::uint32_t set_ms = 0;
  std::int32_t sprite_id = 0;
  std::int32_t frame = 0;
};

std::unordered_map<std::uint16_t, cast_state>& state_table();
std::unordered_map<std::uint16_t, rod_overlay>& rod_overlays();

// Reads the notice as if zero-filled to its full 20 bytes.
void on_state_notify(const qm::common::MessageReader& message);
void on_state_notify(const qm::common::MessageReader& message, std::uint32_t now_ms);

// Whether an entry met while its character stands on (tile_x, tile_y) has
// outlived its phase.
bool is_stale(const cast_state& entry, int tile_x, int tile_y, std::uint32_t now_ms);

// Milliseconds the bobber flies, by the tile distance of the cast.
float flight_ms(const cast_state& entry);
// Until the bobber lands: the rod's swing plus the flight.
float cast_ms(const cast_state& entry);

struct curve_pose {
  float angle_deg = 0.0f;
  float fraction = 0.58f;
  float dx = 0.0f;
  float dy = 0.0f;
};
curve_pose cast_curve(float t_ms);

struct point {
  float x = 0.0f;
  float y = 0.0f;
};

// The rod image's pixel (px, py) on screen for a grip and a turn (radians).
point rod_point(float grip_x, float grip_y, bool mirror, float angle, float px, float py);
inline constexpr float kRodTipX = 48.0f;
inline constexpr float kRodTipY = 3.0f;

// x' = a·x + b·y + c, y' = d·x + e·y + f.
struct affine {
  float a = 1.0f, b = 0.0f, c = 0.0f;
  float d = 0.0f, e = 1.0f, f = 0.0f;
  point map(point p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
  float scale() const;
};

// The character's map and the bobber's; a point between them blends the two
// by its fraction along the line.
struct scene_transforms {
  affine a;
  affine b;
  point map(point p, float t) const;
};

inline constexpr int kLinePoints = 33;
inline constexpr int kLineVertices = 576;
// The line's points after the transforms, from p0 (fraction t0) to p1 (t1),
// hanging `sag` pixels below the chord in its middle.
std::array<point, kLinePoints> line_points(point p0, point p1, float sag, const scene_transforms& transforms,
                                           float t0, float t1);

// The line's bottom-middle sits this far above the bobber's point.
inline constexpr float kBobberLift = 5.445709f;

struct hand_rod {
  point grip;
  bool mirror = false;
  float angle = 0.0f;
};
// The idle rod of a character whose body frame spans left..right, top..bottom.
hand_rod rod_in_hand_pose(int left, int top, int right, int bottom, int direction);

void reset_tables();

}  // namespace fishing
