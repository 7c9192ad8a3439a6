// The numbers of a rider seated on a mount, apart from any drawing: the
// direction and pose tables, the small 3D leg model and its projection, the
// torso's lean and shear, picture bounds, and the leg measurement read from
// alpha images, with the two caches that keep measurements per appearance.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::mounts {

// Logical canvas sizes: the rider's own space (feet at (70, 94)) and the
// mount's space (feet at (160, 230)).
inline constexpr int kSmallCanvasWidth = 140;
inline constexpr int kSmallCanvasHeight = 112;
inline constexpr int kLargeCanvasWidth = 320;
inline constexpr int kLargeCanvasHeight = 300;
inline constexpr float kRiderFeetX = 70.0f;
inline constexpr float kRiderFeetY = 94.0f;
inline constexpr float kMountFeetX = 160.0f;
inline constexpr float kMountFeetY = 230.0f;

// Mount animation states (the MountDef frame_ms / saddle index).
inline constexpr int kMountWait = 0;
inline constexpr int kMountWalk = 1;
inline constexpr int kMountRun = 2;
inline constexpr int kMountAttack = 3;
inline constexpr int kMountDamage = 4;
inline constexpr int kMountDead = 5;

// Long-garment bits of a leg measurement (the layer mask bits they hide).
inline constexpr int kLongArmour = 0x80;
inline constexpr int kLongPants = 0x20;

// ---- tables

struct MountDirectionRow {
  int view = 1;           // 1 side view (one leg), 2 front/back view (two legs)
  int leg_direction = 1;  // the direction the rider's legs are drawn in
  bool mirror = false;    // the leg pictures are mirrored left to right
  int cut_offset = 0;
  int seat_x = 0;
  int seat_y = 0;
};
// Direction clamped to 1..8.
const MountDirectionRow& mount_direction_row(int direction);

struct RiderPoseRow {
  int key = 0;
  int pivot_offset = 8;
  int lean_percent = 35;
  int steps = 8;  // 16 for key 8
  std::array<int, 16> frames{};
};
// The first row with this key (6, 7, 5, 8), or null.
const RiderPoseRow* find_rider_pose_row(int key);
// The row's rider frame for a motion frame clamped to 0..steps-1.
int rider_pose_frame(const RiderPoseRow& row, int motion_frame);

struct RiderProportions {
  int hip = 29;
  int knee = 15;
};
// 26 / 13 for owner types 4..6 (female looks), 29 / 15 otherwise.
RiderProportions rider_proportions(int owner_type);

// ---- the leg model

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
};
// A model vector (x, y, z) as seen for a direction (0..8; others as 0):
// yaw from the direction angle table, tilt 35 degrees, scale 0.4722222.
ScreenPoint project_direction(int direction, float x, float y, float z);

struct ThighPose {
  float angle_degrees = 30.0f;
  float spread = 34.0f;
};
// 70 degrees / 8 for directions 2 and 8, else 30 / 34.
ThighPose thigh_pose(int direction);

struct LegJoints {
  ScreenPoint hip;
  ScreenPoint knee;
  ScreenPoint foot;
};
// Hip, knee and foot of one leg (side +1 or -1) as screen offsets from the
// seat, with their depths.
LegJoints leg_joint_points(int direction, int side, int hip, int knee);

// The cape is drawn after the torso (late) when the depth of
// project_direction(direction, (0, 1, 0)) is at most 0.3: directions 1, 2, 3,
// 7, 8.
bool cape_goes_late(int direction);
// The cape's lower part hangs from the seat toward this offset.
ScreenPoint cape_hang_offset(int direction, int hip);

// ---- 2D transforms and bounds

// x' = a x + b y + c, y' = d x + e y + f (the top rows of a 3x3 matrix).
struct Affine {
  float a = 1.0f, b = 0.0f, c = 0.0f;
  float d = 0.0f, e = 1.0f, f = 0.0f;
};
Affine operator*(const Affine& left, const Affine& right);  // right applied first
Affine translate(float x, float y);
Affine rotate_radians(float angle);  // y down: positive turns clockwise on screen
Affine scale(float x, float y);
void apply(const Affine& t, float x, float y, float& out_x, float& out_y);

// 3 for RUN, 1.5 for WALK, 0 for every other mount state.
float torso_lean_amount(int mount_state);
// The shear lean(s) for a direction: maps (u, v) to
// (u - s dx / L / 34 v, (1 - s dy / L / 34) v) with (dx, dy) the projection of
// (0, -1, 0) and L its length (at least 0.001).
Affine torso_shear(int direction, float s);
// The torso placement P: translate(seat) * lean(s) * translate(-70, -(94 - hip)).
Affine torso_placement(float seat_x, float seat_y, int direction, int mount_state, int hip);

// Running bounds; a fresh one holds nothing.
struct FloatBounds {
  float left = 1e9f;
  float top = 1e9f;
  float right = -1e9f;
  float bottom = -1e9f;
  bool empty() const { return left > right; }
};
struct IntRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
// floor - 2 / ceil + 2, clamped to the 320 x 300 result canvas; empty when
// left > right.
IntRect round_out_rect(const FloatBounds& bounds);
// Grows `bounds` by the four corners of the rect (x, y, w, h) through `t`.
void transformed_bounds(FloatBounds& bounds, const Affine& t, float x, float y, float w, float h);

// ---- attack poses

struct TorsoAnchor {
  float hip_x = 70.0f;
  float hip_y = 65.0f;
  float head_x = 70.0f;
  float head_y = 34.0f;
};
struct AttackTorso {
  int shift_x = 0;
  int shift_y = 0;
  float pivot_row = 0.0f;  // c = 94 - pivot offset - hip
  float lean = 0.0f;       // clamped to -1.2..1.2 radians
  Affine transform;        // T
};
// The attack torso's shift, lean and transform T from the seated and attack
// anchors (T = translate(seated hip x, c) * rotate(-lean (1 - lean% / 100)) *
// translate(-seated hip x, -c) * translate(shift)).
AttackTorso attack_torso(const TorsoAnchor& seated, const TorsoAnchor& attack,
                         const RiderPoseRow& row, int hip);

// ---- leg measurement

// One alpha byte per logical pixel.
struct AlphaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width * height, rows top down
  std::uint8_t at(int x, int y) const;  // 0 outside
  bool empty() const { return width <= 0 || height <= 0; }
};
// The alpha of the top-left pixel of every canvas-scale block of an RGBA
// picture; an empty image unless the picture is exactly logical size x scale.
AlphaImage alpha_from_rgba(const std::uint8_t* rgba, unsigned width, unsigned height,
                           int canvas_scale, int logical_width, int logical_height);

struct LegMeasurement {
  int cut = 70;
  float left_pivot = 70.0f;
  float right_pivot = 70.0f;
  int long_bits = 0;
  bool valid = false;
  std::uint32_t measured_ms = 0;
};
// The cut column between the legs and each leg's centre (long bits and time
// left 0). An image that is not 140 x 112 is empty: not valid, defaults.
LegMeasurement measure_rider_legs(const AlphaImage& image, int hip, int knee, int cut_offset);
bool garment_covers_crotch(const AlphaImage& image, int cut, int knee);
float column_centroid(const AlphaImage& image, int x0, int x1, int y0, int y1);
// Hip from the underwear picture, head from the body picture; the defaults
// where a picture has nothing opaque.
TorsoAnchor torso_anchor_from(const AlphaImage& underwear, const AlphaImage& body);

struct LegRecord {
  int first = 0;
  int end = 0;  // exclusive
  int side = 1;
  float pivot = 70.0f;
};
// The legs drawn for a mount direction: two for front/back rows, one for side
// rows (at most two records).
std::vector<LegRecord> leg_records(int direction, const LegMeasurement& legs, int hip, int knee);

// The extra upper-thigh strips that fill the bend over the saddle, for a
// thigh angle phi (radians); none unless |phi| > 0.35.
std::vector<float> bend_strip_angles(float phi);

// What draw_segment_sprite places: the strip (x0, y0 ...) with its anchor
// pixel on `from` and its downward axis toward `to`, stretched to
// max(|to - from| / source length, 0.15).
Affine segment_transform(float x0, float y0, float anchor_x, float anchor_y, float source_length,
                         float from_x, float from_y, float to_x, float to_y);

// ---- caches

struct LegKeyParts {
  int body = -1;
  int underwear = -1;
  int pants = -1;
  int boots = -1;
  int armour = -1;
  bool skirt = false;
  int leg_direction = 1;
  bool mirrored = false;
  bool translucent = false;
  int hip = 29;
};
// "body/underwear/pants/boots/armour/skirt/legdir" then "m", "i", "/hip".
std::string legs_cache_key(const LegKeyParts& parts);

// Measurements per key: a valid one is kept until the cache overflows, an
// invalid one is measured again once 501 ms have passed.
class LegsCache {
 public:
  static constexpr std::size_t kMostEntries = 512;
  // The entry to use now, if any.
  std::optional<LegMeasurement> find(const std::string& key, std::uint32_t now_ms) const;
  // Removes a stale entry of the key, clears everything above kMostEntries,
  // then stores.
  void store(const std::string& key, const LegMeasurement& measurement);
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, LegMeasurement> entries_;
};

// "body/underwear/direction/frame/steps".
std::string torso_anchor_key(int body, int underwear, int direction, int frame, int steps);

class TorsoAnchorCache {
 public:
  static constexpr std::size_t kMostEntries = 1024;
  std::optional<TorsoAnchor> find(const std::string& key) const;
  // Clears everything when full, then stores.
  void store(const std::string& key, const TorsoAnchor& anchor);
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, TorsoAnchor> entries_;
};

}  // namespace qm::mounts
