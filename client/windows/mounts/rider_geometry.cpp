// The numbers of a seated rider: tables, the leg model and its projection,
// torso lean and shear, bounds, leg measurement from alpha images and the two
// measurement caches. No drawing here, so all of it runs without a GPU.
#include "client/windows/mounts/rider_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::mounts {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegrees = kPi / 180.0f;

// The leg model's view: tilted 35 degrees toward the viewer, shrunk to the
// sprites' pixel scale.
constexpr float kTiltDegrees = 35.0f;
// Applied to the screen x and y only; the depth from project_direction stays in model units.
constexpr float kModelScale = 0.4722222f;

// Yaw of the model per direction (index 0 belongs to no direction).
constexpr std::array<float, 9> kDirectionAngle = {0.0f, 180.0f, 135.0f, 90.0f, 45.0f,
                                                  0.0f, 315.0f, 270.0f, 225.0f};
// The direction seen in a left-right mirror.
constexpr std::array<int, 9> kMirrorDirection = {0, 1, 8, 7, 6, 5, 4, 3, 2};

// Cape: it goes behind the torso while its hanging vector points away.
constexpr float kCapeLateDepth = 0.3f;
constexpr float kCapeHangDegrees = 69.0f;
// The cape hangs over this share of the hip height, at the angle above below the horizontal.
constexpr float kCapeHangShare = 0.8f;

// Leg model proportions.
constexpr float kHipHalfWidth = 10.0f;
// Turns a spread into sideways travel per unit of the unscaled limb vector: a spread of 34 gives
// 34 / 40 = 0.85.
constexpr float kSpreadDivisor = 40.0f;
constexpr float kShinSpread = 8.0f;
constexpr float kShinDegrees = 8.0f;

// Torso shear: one unit of lean moves a row 1/34 of its height above the hip.
constexpr float kShearDivisor = 34.0f;
constexpr float kLeastShearLength = 0.001f;
constexpr float kRunLean = 3.0f;
constexpr float kWalkLean = 1.5f;

constexpr float kBoundsMargin = 2.0f;

constexpr float kMostAttackLean = 1.2f;

// Leg measurement.
constexpr int kProfileFirstColumn = 54;
// The range 54..86 is inclusive and centred on the feet column 70, which makes 33 profile columns.
constexpr int kProfileLastColumn = 86;
constexpr int kProfileBottomRow = 96;
constexpr float kKneeBandShare = 0.6f;
// The alpha of one fully opaque pixel: a column may hold that much more than the emptiest one and
// still count as part of the gap.
constexpr int kRunTolerance = 255;
constexpr int kDefaultCut = 70;
constexpr std::uint8_t kOpaqueAlpha = 40;
constexpr std::uint32_t kRemeasureMs = 501;

// Bend strips.
constexpr float kLeastBendAngle = 0.35f;
constexpr float kBendLimitDegrees = 80.0f;

// Segments.
constexpr float kLeastSegmentLength = 0.01f;
constexpr float kLeastStretch = 0.15f;

// Indexed by mount direction. Direction 2, for example, shows the legs of direction 8 mirrored.
// Row 0 only keeps the index equal to the direction, as mount_direction_row clamps to 1..8.
constexpr std::array<MountDirectionRow, 9> kDirectionTable = {{
    {1, 1, false, 0, 0, 0},  // no direction
    {2, 1, false, 0, 0, 0},
    {1, 8, true, 0, 0, 0},
    {1, 4, false, 0, 0, 0},
    {1, 4, false, 0, 0, 0},
    {2, 5, false, 0, 0, 0},
    {1, 4, true, 0, 0, 0},
    {1, 4, true, 0, 0, 0},
    {1, 8, false, 0, 0, 0},
}};

// The columns are key, pivot offset, lean percent, steps and frames. Rows with 8 steps leave the
// upper eight frames at zero, and rider_pose_frame does not reach them.
constexpr std::array<RiderPoseRow, 4> kPoseTable = {{
    {6, 8, 35, 8, {0, 1, 2, 2, 6, 6, 7, 7}},
    {7, 8, 35, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {5, 8, 35, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {8, 8, 35, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
}};

float length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// A float into lo..hi; NaN becomes lo so that the int conversion is defined.
int clamp_to_int(float value, int lo, int hi) {
  // Both tests are negated because NaN fails every comparison: written as `value < lo` it would
  // slip through to the cast.
  if (!(value >= static_cast<float>(lo))) return lo;
  if (!(value <= static_cast<float>(hi))) return hi;
  return static_cast<int>(value);
}

// The alpha length is checked along with the size, so an image whose pixels do not match its
// stated size counts as no picture.
bool is_rider_canvas(const AlphaImage& image) {
  return image.width == kSmallCanvasWidth && image.height == kSmallCanvasHeight &&
         image.alpha.size() == static_cast<std::size_t>(image.width) * image.height;
}

// Mean column and first row of the pixels above the opaque threshold in the
// first `rows` rows that hold any; false when there is none.
bool opaque_top(const AlphaImage& image, int rows, float& mean_x, float& first_row) {
  long long sum = 0;
  long long count = 0;
  int found_rows = 0;
  // Only rows that hold an opaque pixel count toward `rows`; empty rows between them are passed
  // over. With rows = 3 and pixels in rows 30, 31 and 33, the mean covers those three and
  // first_row is 30.
  for (int y = 0; y < image.height && found_rows < rows; ++y) {
    bool any = false;
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) > kOpaqueAlpha) {
        if (!any && found_rows == 0) first_row = static_cast<float>(y);
        any = true;
        sum += x;
        ++count;
      }
    }
    if (any) ++found_rows;
  }
  if (count == 0) return false;
  mean_x = static_cast<float>(static_cast<double>(sum) / static_cast<double>(count));
  return true;
}

}  // namespace

// ---- tables

const MountDirectionRow& mount_direction_row(int direction) {
  return kDirectionTable[static_cast<std::size_t>(std::clamp(direction, 1, 8))];
}

const RiderPoseRow* find_rider_pose_row(int key) {
  for (const RiderPoseRow& row : kPoseTable) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

int rider_pose_frame(const RiderPoseRow& row, int motion_frame) {
  // The step count is held to the size of the frame array, so the index below stays inside it
  // whatever the row says. For key 6, motion frame 4 gives rider frame 6, and motion frame 11 is
  // held at step 7, which gives frame 7.
  const int steps = std::clamp(row.steps, 1, static_cast<int>(row.frames.size()));
  return row.frames[static_cast<std::size_t>(std::clamp(motion_frame, 0, steps - 1))];
}

RiderProportions rider_proportions(int owner_type) {
  if (owner_type >= 4 && owner_type <= 6) return {26, 13};
  return {29, 15};
}

// ---- the leg model

ScreenPoint project_direction(int direction, float x, float y, float z) {
  // Other values use entry 0, whose angle is 0, so they project just like direction 5.
  const std::size_t index = (direction >= 0 && direction <= 8) ? static_cast<std::size_t>(direction) : 0;
  const float yaw = kDirectionAngle[index] * kDegrees;
  const float tilt = kTiltDegrees * kDegrees;
  const float cos_a = std::cos(yaw);
  const float sin_a = std::sin(yaw);
  // The part of the turned vector that runs up the screen, away from the viewer. It feeds both y
  // and depth, so a larger depth means farther away. For direction 5, (0, 1, 0) gives ahead = 1, y
  // = -0.27 and depth 0.82.
  const float ahead = x * sin_a + y * cos_a;
  ScreenPoint point;
  point.x = (x * cos_a - y * sin_a) * kModelScale;
  point.y = -(std::sin(tilt) * ahead + z * std::cos(tilt)) * kModelScale;
  point.depth = std::cos(tilt) * ahead - z * std::sin(tilt);
  return point;
}

ThighPose thigh_pose(int direction) {
  if (direction == 2 || direction == 8) return {70.0f, 8.0f};
  return {30.0f, 34.0f};
}

LegJoints leg_joint_points(int direction, int side, int hip, int knee) {
  // Screen pixels covered by one upright model unit: 0.819 * 0.472 = 0.387. Dividing a pixel
  // height by it gives a model length, so hip and knee can be stated in sprite pixels.
  const float c = std::cos(kTiltDegrees * kDegrees) * kModelScale;
  const ThighPose pose = thigh_pose(direction);
  const float theta = pose.angle_degrees * kDegrees;
  const float s = static_cast<float>(side);

  // Side +1 sits at negative x and side -1 at positive x. The spreads below carry the same sign,
  // so both limbs lean outward.
  const float hx = -kHipHalfWidth * s;
  const float hy = 0.0f;
  const float hz = 0.0f;

  const float tx = -s * pose.spread / kSpreadDivisor;
  const float ty = -std::cos(theta);
  const float tz = -std::sin(theta);
  // The vector is longer than 1 once the spread is added, so it is divided by its own length. With
  // hip 29 and knee 15 the thigh is 14 / 0.387, about 36 model units, whatever its angle.
  const float thigh = static_cast<float>(hip - knee) / c / length3(tx, ty, tz);
  const float kx = hx + tx * thigh;
  const float ky = hy + ty * thigh;
  const float kz = hz + tz * thigh;

  // The shin starts at the knee and drops almost straight, swung 8 degrees back toward +y, while
  // the thigh runs toward -y.
  const float sx = -s * kShinSpread / kSpreadDivisor;
  const float sy = std::sin(kShinDegrees * kDegrees);
  const float sz = -std::cos(kShinDegrees * kDegrees);
  const float shin = static_cast<float>(knee) / c / length3(sx, sy, sz);
  const float fx = kx + sx * shin;
  const float fy = ky + sy * shin;
  const float fz = kz + sz * shin;

  LegJoints joints;
  joints.hip = project_direction(direction, hx, hy, hz);
  joints.knee = project_direction(direction, kx, ky, kz);
  joints.foot = project_direction(direction, fx, fy, fz);
  return joints;
}

bool cape_goes_late(int direction) {
  // The limit lies above 0 so that directions 3 and 7, whose depth is 0 apart from rounding, land
  // firmly on the late side. Direction 4 gives about 0.58 and stays early.
  return project_direction(direction, 0.0f, 1.0f, 0.0f).depth <= kCapeLateDepth;
}

ScreenPoint cape_hang_offset(int direction, int hip) {
  // The hip height turned into model units, then shortened: 29 / 0.387 * 0.8 is about 60.
  const float k = static_cast<float>(hip) / (std::cos(kTiltDegrees * kDegrees) * kModelScale) *
                  kCapeHangShare;
  const float angle = kCapeHangDegrees * kDegrees;
  return project_direction(direction, 0.0f, std::cos(angle) * k, -std::sin(angle) * k);
}

// ---- 2D transforms and bounds

Affine operator*(const Affine& l, const Affine& r) {
  Affine out;
  out.a = l.a * r.a + l.b * r.d;
  out.b = l.a * r.b + l.b * r.e;
  // The right transform's shift passes through the left one's linear part before the left shift is
  // added, so order matters: translate(10, 0) * scale(2, 1) sends x = 1 to 12, the reverse order
  // sends it to 22.
  out.c = l.a * r.c + l.b * r.f + l.c;
  out.d = l.d * r.a + l.e * r.d;
  out.e = l.d * r.b + l.e * r.e;
  out.f = l.d * r.c + l.e * r.f + l.f;
  return out;
}

Affine translate(float x, float y) { return {1.0f, 0.0f, x, 0.0f, 1.0f, y}; }

Affine rotate_radians(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c, -s, 0.0f, s, c, 0.0f};
}

Affine scale(float x, float y) { return {x, 0.0f, 0.0f, 0.0f, y, 0.0f}; }

void apply(const Affine& t, float x, float y, float& out_x, float& out_y) {
  out_x = t.a * x + t.b * y + t.c;
  out_y = t.d * x + t.e * y + t.f;
}

float torso_lean_amount(int mount_state) {
  if (mount_state == kMountRun) return kRunLean;
  if (mount_state == kMountWalk) return kWalkLean;
  return 0.0f;
}

Affine torso_shear(int direction, float s) {
  // The model's -y axis on screen is the way the torso leans. Dividing by its length leaves a pure
  // direction, so the lean does not depend on how foreshortened that axis is.
  const ScreenPoint up = project_direction(direction, 0.0f, -1.0f, 0.0f);
  const float length = std::max(std::hypot(up.x, up.y), kLeastShearLength);
  Affine shear;
  // Rows above the hip have negative v, hence the minus sign. For direction 3 at a run, b = -3 /
  // 34, and a row 34 pixels above the hip moves 3 pixels to the right. For direction 1 the axis
  // points up the screen, so e becomes 1 + 3 / 34 and the torso grows taller instead.
  shear.b = -s * up.x / length / kShearDivisor;
  shear.e = 1.0f - s * up.y / length / kShearDivisor;
  return shear;
}

Affine torso_placement(float seat_x, float seat_y, int direction, int mount_state, int hip) {
  // Read from right to left: the hip point, (70, 65) for hip 29, goes to the origin, the shear
  // leaves the origin where it is, and the last step sets it on the seat. Shearing before the
  // first shift would move the hip off the seat.
  return translate(seat_x, seat_y) * torso_shear(direction, torso_lean_amount(mount_state)) *
         translate(-kRiderFeetX, -(kRiderFeetY - static_cast<float>(hip)));
}

IntRect round_out_rect(const FloatBounds& bounds) {
  // Catches fresh bounds that were never grown, and also NaN in either side.
  if (!(bounds.left <= bounds.right)) return {};
  const int x0 = clamp_to_int(std::floor(bounds.left) - kBoundsMargin, 0, kLargeCanvasWidth);
  const int y0 = clamp_to_int(std::floor(bounds.top) - kBoundsMargin, 0, kLargeCanvasHeight);
  const int x1 = clamp_to_int(std::ceil(bounds.right) + kBoundsMargin, 0, kLargeCanvasWidth);
  const int y1 = clamp_to_int(std::ceil(bounds.bottom) + kBoundsMargin, 0, kLargeCanvasHeight);
  // Bounds wholly outside the canvas clamp to the same edge twice and give size 0. Left 10.4 and
  // right 20.2 give x0 = 8, x1 = 23 and a width of 15.
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void transformed_bounds(FloatBounds& bounds, const Affine& t, float x, float y, float w, float h) {
  const float xs[2] = {x, x + w};
  const float ys[2] = {y, y + h};
  // All four corners are needed because a rotation or shear can make any of them the outermost.
  // The running value comes first in min and max, so a NaN corner leaves the bounds unchanged.
  for (float cx : xs) {
    for (float cy : ys) {
      float px = 0.0f;
      float py = 0.0f;
      apply(t, cx, cy, px, py);
      bounds.left = std::min(bounds.left, px);
      bounds.top = std::min(bounds.top, py);
      bounds.right = std::max(bounds.right, px);
      bounds.bottom = std::max(bounds.bottom, py);
    }
  }
}

// ---- attack poses

AttackTorso attack_torso(const TorsoAnchor& seated, const TorsoAnchor& attack,
                         const RiderPoseRow& row, int hip) {
  AttackTorso out;
  // The shift is rounded to whole pixels, and it lays the attack picture's hip over the seated
  // one.
  out.shift_x = static_cast<int>(std::lround(seated.hip_x - attack.hip_x));
  out.shift_y = static_cast<int>(std::lround(seated.hip_y - attack.hip_y));
  // With pivot offset 8 and hip 29 the pivot row is 94 - 8 - 29 = 57.
  const float c = kRiderFeetY - static_cast<float>(row.pivot_offset) - static_cast<float>(hip);
  out.pivot_row = c;
  // Both angles are measured from straight up, at the point (seated hip x, c), with positive to
  // the right. The attack head is shifted first so that the two angles share that point.
  const float attack_angle = std::atan2(attack.head_x + static_cast<float>(out.shift_x) - seated.hip_x,
                                        c - (attack.head_y + static_cast<float>(out.shift_y)));
  const float seated_angle = std::atan2(seated.head_x - seated.hip_x, c - seated.head_y);
  float lean = attack_angle - seated_angle;
  // This has to come before the clamp, which would let NaN through.
  if (!std::isfinite(lean)) lean = 0.0f;
  out.lean = std::clamp(lean, -kMostAttackLean, kMostAttackLean);
  // Only part of the lean is taken back. A shifted head at (76, 34) over hip x 70 and c = 57 gives
  // atan2(6, 23) = 0.255; with an upright seated torso and 35 percent the turn is -0.255 * 0.65 =
  // -0.166, which leaves 35 percent of the lean.
  const float turn = -out.lean * (1.0f - static_cast<float>(row.lean_percent) / 100.0f);
  // The shift is applied first, then the turn about (seated hip x, c), the same point the angles
  // were measured from.
  out.transform = translate(seated.hip_x, c) * rotate_radians(turn) * translate(-seated.hip_x, -c) *
                  translate(static_cast<float>(out.shift_x), static_cast<float>(out.shift_y));
  return out;
}

// ---- leg measurement

std::uint8_t AlphaImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
  // A second guard for an alpha array shorter than width * height. Callers such as the leg profile
  // rely on reading outside the picture as 0.
  return index < alpha.size() ? alpha[index] : 0;
}

AlphaImage alpha_from_rgba(const std::uint8_t* rgba, unsigned width, unsigned height,
                           int canvas_scale, int logical_width, int logical_height) {
  AlphaImage image;
  const int s = std::max(canvas_scale, 1);
  if (rgba == nullptr || logical_width <= 0 || logical_height <= 0) return image;
  // Compared in 64 bits so that size times scale cannot overflow. On a mismatch the image stays
  // empty, and measure_rider_legs then answers "not valid".
  if (static_cast<long long>(width) != static_cast<long long>(logical_width) * s ||
      static_cast<long long>(height) != static_cast<long long>(logical_height) * s) {
    return image;
  }
  image.width = logical_width;
  image.height = logical_height;
  image.alpha.resize(static_cast<std::size_t>(logical_width) * static_cast<std::size_t>(logical_height));
  for (int y = 0; y < logical_height; ++y) {
    // Index of the first pixel of the block row. At scale 2 and real width 280, logical pixel (3,
    // 1) reads pixel 2 * 280 + 6 = 566, whose alpha is byte 566 * 4 + 3.
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(s) * width;
    for (int x = 0; x < logical_width; ++x) {
      const std::size_t pixel = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(s);
      image.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(logical_width) +
                  static_cast<std::size_t>(x)] = rgba[pixel * 4 + 3];
    }
  }
  return image;
}

LegMeasurement measure_rider_legs(const AlphaImage& image, int hip, int knee, int cut_offset) {
  LegMeasurement out;
  out.valid = true;
  if (!is_rider_canvas(image)) {
    out.valid = false;
    return out;
  }
  // Rows of the band above the feet: knee 15 gives 9, so the profile sums rows 85 to 96, which
  // includes two rows below the feet row.
  const int d = static_cast<int>(std::lround(static_cast<float>(knee) * kKneeBandShare));
  std::array<long long, kProfileLastColumn - kProfileFirstColumn + 1> profile{};
  const int top = static_cast<int>(kRiderFeetY) - d;
  for (int x = kProfileFirstColumn; x <= kProfileLastColumn; ++x) {
    long long sum = 0;
    for (int y = top; y <= kProfileBottomRow; ++y) sum += image.at(x, y);
    profile[static_cast<std::size_t>(x - kProfileFirstColumn)] = sum;
  }
  auto at = [&](int x) { return profile[static_cast<std::size_t>(x - kProfileFirstColumn)]; };

  // First and last columns that hold any alpha; -1 means none found yet.
  int g = -1;
  int f = -1;
  for (int x = kProfileFirstColumn; x <= kProfileLastColumn; ++x) {
    if (at(x) > 0) {
      if (g < 0) g = x;
      f = x;
    }
  }
  // Nothing drawn in the band: the defaults stay, without the cut offset, and the invalid mark
  // lets LegsCache ask for a new measurement later.
  if (g < 0) {
    out.valid = false;
    return out;
  }

  int cut = kDefaultCut;
  if (f - g >= 2) {
    const float centre = static_cast<float>(g + f) / 2.0f;
    // Two columns are left out at each end, because the thin outer edge of a leg holds little
    // alpha and would pass for the gap. Spans with f - g of 2 or 3 have no inner columns left and
    // use the centre.
    const int inner_first = g + 2;
    const int inner_last = f - 2;
    if (inner_first > inner_last) {
      cut = static_cast<int>(std::lround(centre));
    } else {
      long long lowest = std::numeric_limits<long long>::max();
      for (int x = inner_first; x <= inner_last; ++x) lowest = std::min(lowest, at(x));
      // Every run of columns up to this sum is a candidate gap, and the one nearest the centre
      // wins. With g = 60 and f = 80 the centre is 70; runs 64..65 and 71..73 have centres 64.5
      // and 72, so the cut is 72.
      const long long ceiling = lowest + kRunTolerance;
      float best = centre;
      float best_distance = std::numeric_limits<float>::max();
      for (int x = inner_first; x <= inner_last; ++x) {
        if (at(x) > ceiling) continue;
        const int first = x;
        while (x + 1 <= inner_last && at(x + 1) <= ceiling) ++x;
        const float run_centre = static_cast<float>(first + x) / 2.0f;
        const float distance = std::fabs(run_centre - centre);
        // The strict comparison keeps the left run when two are equally near.
        if (distance < best_distance) {
          best_distance = distance;
          best = run_centre;
        }
      }
      cut = static_cast<int>(std::lround(best));
    }
  }
  cut += cut_offset;
  out.cut = cut;
  // The thigh band between hip and knee: rows 65 to 78 for 29 / 15. The end row is exclusive.
  const int upper = static_cast<int>(kRiderFeetY) - hip;
  const int lower = static_cast<int>(kRiderFeetY) - knee;
  // The cut column itself belongs to the right half, the same split that leg_records uses.
  out.left_pivot = column_centroid(image, 0, cut, upper, lower);
  out.right_pivot = column_centroid(image, cut, kSmallCanvasWidth, upper, lower);
  return out;
}

bool garment_covers_crotch(const AlphaImage& image, int cut, int knee) {
  const int e = static_cast<int>(std::lround(static_cast<float>(knee) * kKneeBandShare));
  const int x0 = std::max(cut - 1, 0);
  const int x1 = std::min(cut + 1, kSmallCanvasWidth - 1);
  const int feet = static_cast<int>(kRiderFeetY);
  int count = 0;
  for (int y = feet - e; y <= feet; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (image.at(x, y) > kOpaqueAlpha) ++count;
    }
  }
  // True when at least a fifth of the block is opaque. The block has (e + 1) * 3 pixels, three
  // columns by the band and the feet row; for knee 15 that is 30, so 6 are enough. Whole numbers
  // avoid any rounding.
  return count * 5 >= e * 3 + 3;
}

float column_centroid(const AlphaImage& image, int x0, int x1, int y0, int y1) {
  // Clamping keeps the sums inside the canvas even when a cut plus its offset lies outside. The
  // ends x1 and y1 are exclusive.
  x0 = std::clamp(x0, 0, kSmallCanvasWidth);
  x1 = std::clamp(x1, 0, kSmallCanvasWidth);
  y0 = std::clamp(y0, 0, kSmallCanvasHeight);
  y1 = std::clamp(y1, 0, kSmallCanvasHeight);
  double weighted = 0.0;
  double total = 0.0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const double a = image.at(x, y);
      weighted += a * x;
      total += a;
    }
  }
  // Without any alpha there is nothing to weigh, so the middle of the range is used: columns 0 to
  // 70 give 35.
  if (total <= 0.0) return static_cast<float>(x0 + x1) / 2.0f;
  return static_cast<float>(weighted / total);
}

TorsoAnchor torso_anchor_from(const AlphaImage& underwear, const AlphaImage& body) {
  TorsoAnchor anchor;
  float x = 0.0f;
  float y = 0.0f;
  // The hip column averages all opaque rows of the underwear, but the hip row is its first one.
  // The head uses only the top three opaque rows, so shoulders and arms do not pull it sideways.
  if (is_rider_canvas(underwear) &&
      opaque_top(underwear, std::numeric_limits<int>::max(), x, y)) {
    anchor.hip_x = x;
    anchor.hip_y = y;
  }
  if (is_rider_canvas(body) && opaque_top(body, 3, x, y)) {
    anchor.head_x = x;
    anchor.head_y = y;
  }
  return anchor;
}

std::vector<LegRecord> leg_records(int direction, const LegMeasurement& legs, int hip, int knee) {
  const MountDirectionRow& row = mount_direction_row(direction);
  int index = std::clamp(row.leg_direction, 0, 8);
  // A mirrored picture shows the legs of the opposite direction, so left and right must be judged
  // from that one: leg direction 8 mirrored is judged as 2.
  if (row.mirror) index = kMirrorDirection[static_cast<std::size_t>(index)];
  const float fx = project_direction(index, -1.0f, 0.0f, 0.0f).x;
  // The side shown in the left half of the picture: side +1 lies along -x, so it is on the left
  // when that axis projects to a negative x.
  const int s = fx < 0.0f ? 1 : -1;
  std::vector<LegRecord> records;
  if (row.view == 2) {
    records.push_back({0, legs.cut, s, legs.left_pivot});
    records.push_back({legs.cut, kSmallCanvasWidth, -s, legs.right_pivot});
    return records;
  }
  const float near_depth = leg_joint_points(direction, -1, hip, knee).knee.depth;
  const float far_depth = leg_joint_points(direction, 1, hip, knee).knee.depth;
  // The side whose knee is closer to the viewer; `near_depth` is merely the depth of side -1. For
  // direction 3 side -1 is deeper, so n = 1, which equals s, and the left half is drawn.
  const int n = near_depth > far_depth ? 1 : -1;
  if (n == s) {
    records.push_back({0, legs.cut, n, legs.left_pivot});
  } else {
    records.push_back({legs.cut, kSmallCanvasWidth, n, legs.right_pivot});
  }
  return records;
}

std::vector<float> bend_strip_angles(float phi) {
  // Negated so that a NaN angle also gives no strips.
  if (!(std::fabs(phi) > kLeastBendAngle)) return {};
  const float limit = (phi < 0.0f ? -kBendLimitDegrees : kBendLimitDegrees) * kDegrees;
  // Two strips lie between 0 and phi and two between phi and the 80 degree limit, the farther one
  // first. For phi = 0.6 the limit is 1.396 and the angles are 0, 0.3, 1.131 and 0.865.
  return {0.0f, phi / 2.0f, phi + 2.0f * (limit - phi) / 3.0f, phi + (limit - phi) / 3.0f};
}

Affine segment_transform(float x0, float y0, float anchor_x, float anchor_y, float source_length,
                         float from_x, float from_y, float to_x, float to_y) {
  const float dx = to_x - from_x;
  const float dy = to_y - from_y;
  const float length = std::hypot(dx, dy);
  // rotate_radians turns the downward axis (0, 1) into (-sin, cos), hence the negated dx. A target
  // straight to the right gives -90 degrees. Ends closer than 0.01 have no useful direction and
  // count as pointing down.
  const float angle = length < kLeastSegmentLength ? 0.0f : std::atan2(-dx, dy);
  // A source length of zero or less keeps the natural size and avoids the division.
  const float stretch = source_length > 0.0f ? std::max(length / source_length, kLeastStretch) : 1.0f;
  // The stretch acts before the turn, so it lengthens the strip along its own axis and leaves its
  // width alone.
  return translate(from_x, from_y) * rotate_radians(angle) * scale(1.0f, stretch) *
         translate(x0 - anchor_x, y0 - anchor_y);
}

// ---- caches

std::string legs_cache_key(const LegKeyParts& parts) {
  // The slashes keep neighbouring numbers apart, so 1, 23 and 12, 3 differ. The knee is not in the
  // key: rider_proportions pairs each hip with one knee. A key may read "3/7/-1/-1/12/1/4m/29".
  std::string key = std::to_string(parts.body) + "/" + std::to_string(parts.underwear) + "/" +
                    std::to_string(parts.pants) + "/" + std::to_string(parts.boots) + "/" +
                    std::to_string(parts.armour) + "/" + (parts.skirt ? "1" : "0") + "/" +
                    std::to_string(parts.leg_direction);
  if (parts.mirrored) key += "m";
  if (parts.translucent) key += "i";
  key += "/" + std::to_string(parts.hip);
  return key;
}

std::optional<LegMeasurement> LegsCache::find(const std::string& key, std::uint32_t now_ms) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // The unsigned difference stays right when the millisecond counter wraps: measured at 0xFFFFFF00
  // and asked at 0x100 gives 512, so an invalid entry is due again.
  if (it->second.valid || now_ms - it->second.measured_ms < kRemeasureMs) return it->second;
  return std::nullopt;
}

void LegsCache::store(const std::string& key, const LegMeasurement& measurement) {
  // Erasing first keeps an entry that is being replaced out of the size test, so it cannot by
  // itself cause the clearing. find hands out copies, so clearing does not disturb results already
  // taken.
  entries_.erase(key);
  if (entries_.size() > kMostEntries) entries_.clear();
  entries_[key] = measurement;
}

// The step count is part of the key, so the same frame number in an 8-step and a 16-step motion
// gets separate anchors.
std::string torso_anchor_key(int body, int underwear, int direction, int frame, int steps) {
  return std::to_string(body) + "/" + std::to_string(underwear) + "/" + std::to_string(direction) +
         "/" + std::to_string(frame) + "/" + std::to_string(steps);
}

std::optional<TorsoAnchor> TorsoAnchorCache::find(const std::string& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // Anchors carry no valid mark or time, so an entry is served until a store clears the cache.
  return it->second;
}

void TorsoAnchorCache::store(const std::string& key, const TorsoAnchor& anchor) {
  // The test runs before the insert and counts an existing entry of the same key too.
  if (entries_.size() > kMostEntries) entries_.clear();
  entries_[key] = anchor;
}

}  // namespace qm::mounts
