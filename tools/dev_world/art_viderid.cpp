/*
 * Draws the beast's body sheets, silhouettes, runes, smoke puffs and skulls from plain shapes.
 * pose_of turns an action, frame and direction into a Pose, using the client's eye and breath
 * tables, and draw_beast paints it; the sheets and the silhouettes both go through
 * viderid_body_frame, so the outlines follow the pictures. Body positions are offsets from the
 * anchor, with y down and the ground at 0, until at() makes them frame pixels. Two frame counts
 * run side by side, body frames for the pictures and effect frames for the tables and the outline
 * file, and must not be mixed.
 */
#include "tools/dev_world/art_viderid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "client/effects/sprite_fx/viderid_tables.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace {

namespace vfx = qm::client::viderid_fx;
using qm::test::TestSprite;

constexpr float kPi = 3.14159265f;
constexpr Rgb8 kHide{118, 22, 20};
constexpr Rgb8 kHideDark{68, 12, 14};
constexpr Rgb8 kBelly{156, 46, 30};
constexpr Rgb8 kHorn{214, 194, 160};
constexpr Rgb8 kMaw{40, 6, 6};
constexpr Rgb8 kMawFire{236, 128, 36};
constexpr Rgb8 kEye{240, 228, 110};
constexpr Rgb8 kEyeCore{240, 240, 208};
constexpr Rgb8 kInk{16, 10, 10};
constexpr int kSilhouettePoints = 32;

struct Vec {
  float x = 0.0f, y = 0.0f;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }

// The facing direction on screen (y down), 1 north clockwise to 8 north-west.
Vec facing(int direction) {
  // One over the square root of two, so the diagonals are as long as the straight directions and
  // offsets scaled by them keep their length.
  constexpr float k = 0.70710678f;
  constexpr Vec table[8] = {{0, -1}, {k, -k}, {1, 0}, {k, k}, {0, 1}, {-k, k}, {-1, 0}, {-k, -k}};
  return table[std::clamp(direction, 1, 8) - 1];
}
bool faces_viewer(int direction) { return direction >= 3 && direction <= 7; }

int effect_frames(int action) { return vfx::kEffectFrameCounts[static_cast<std::size_t>(action)]; }
int body_frames_of(int action) { return vfx::kBodyFrameCounts[static_cast<std::size_t>(action)]; }

// The middle of the two eyes facing south: how far the eye table moves the
// head, which the poses facing away follow too.
Vec south_eyes(int action, int m) {
  // Past effect frame 14 of action 3 the eyes are not looked up but carried on from frame 14, 1.5
  // pixels lower per frame: frame 20 gives 9 pixels. The inner call passes 14 itself, so it does
  // not recurse again.
  if (action == 3 && m > 14) return south_eyes(3, 14) + Vec{0.0f, 1.5f * static_cast<float>(m - 14)};
  const vfx::EyePoints e = vfx::eye_points(action, m, 5);
  if (e.count == 2) return {(e.x0 + e.x1) * 0.5f, (e.y0 + e.y1) * 0.5f};
  return {e.x0, e.y0};
}

// What draw_beast needs for one frame. Positions are offsets from the anchor, so a negative y is
// above the ground, and the rx and ry values are half-widths and half-heights. The eyes are kept
// as the table gave them, and a count of 0 means that none are painted.
struct Pose {
  Vec body;
  float rx = 0.0f, ry = 0.0f;
  Vec head;
  float head_rx = 0.0f, head_ry = 0.0f;
  vfx::EyePoints eyes;
  bool mouth_open = false;
  Vec mouth;
  float t = 0.0f;          // 0..1 through the action
  float stride = 0.0f;     // the walk's phase, radians
  float front_lift = 0.0f; // the rearing front legs
};

// The head around the eyes the client's table gives: both eyes on its lower
// half facing south, the one eye shown in profile toward the snout.
void head_from_eyes(Pose& p, const vfx::EyePoints& eyes, int direction) {
  const Vec f = facing(direction);
  if (eyes.count == 2) {
    // Facing south the head hangs low in front: its chin is the ground line.
    p.head = {(eyes.x0 + eyes.x1) * 0.5f, (eyes.y0 + eyes.y1) * 0.5f - 6.0f};
    p.head_rx = std::abs(eyes.x1 - eyes.x0) * 0.5f + 10.0f;
    p.head_ry = 15.0f;
  } else {
    // The centre sits 6 pixels behind the eye and 5 below it: facing east with the eye at (40,
    // -70), the head is centred at (34, -65).
    p.head = Vec{eyes.x0, eyes.y0} + Vec{-f.x * 6.0f, 5.0f};
    p.head_rx = 22.0f;
    p.head_ry = 18.0f;
  }
}

Pose pose_of(int action, int frame, int direction) {
  Pose p;
  const int body = body_frames_of(action);
  // The eye and breath tables go by effect frame, the motion below by body frame, so both are
  // needed.
  const int m = vfx::effect_frame_of(action, frame, 0.0f);
  // Stays below 1 for a frame in range: with 8 body frames the last is at 0.875. A loop therefore
  // runs on into frame 0 without showing the same pose twice.
  p.t = static_cast<float>(frame) / static_cast<float>(body);
  const float wave = std::sin(2.0f * kPi * p.t);
  const Vec f = facing(direction);
  // Seen from the side the beast is longer: the half-width is 46 facing north or south and 60
  // facing east or west.
  p.rx = 46.0f + 14.0f * std::abs(f.x);
  p.ry = 44.0f;
  // The body is set back from the anchor against the facing, which leaves room for the head. Its
  // lower edge starts at -60 + 44 = -16, and the legs bridge the gap to the ground.
  p.body = {-f.x * 18.0f, -60.0f};
  switch (action) {
    case 0:
      p.body.y += wave;
      p.ry += 1.5f * wave;
      break;
    case 1:
      // Two bobs to one turn of the stride, one for each diagonal pair of legs that swings
      // forward.
      p.body.y += 2.0f * std::sin(4.0f * kPi * p.t);
      p.stride = 2.0f * kPi * p.t;
      break;
    // Half a sine wave lunges up to 4 pixels forward and comes back to the start.
    case 2: p.body = p.body + f * (4.0f * std::sin(kPi * p.t)); break;
    case 3:
      // Sinks while it flattens and spreads: toward t = 1 the centre nears -44 and the half-height
      // 33, so the belly stays above the ground at about -11.
      p.body.y += 16.0f * p.t;
      p.ry *= 1.0f - 0.25f * p.t;
      p.rx *= 1.0f + 0.08f * p.t;
      break;
    case 4:
      p.body.y -= 8.0f * std::sin(kPi * p.t);
      p.front_lift = 16.0f * std::sin(kPi * p.t);
      break;
    default: p.body.x += 3.0f * wave; break;
  }
  p.eyes = vfx::eye_points(action, m, direction);
  if (p.eyes.count > 0) {
    head_from_eyes(p, p.eyes, direction);
  } else if (faces_viewer(direction)) {
    // The fallen beast: its eyes shut, the head where they last were, sinking.
    head_from_eyes(p, vfx::eye_points(3, 14, direction), direction);
    p.head.y += 1.5f * static_cast<float>(std::max(0, m - 14));
  } else {
    // Facing away the back of the head crowns the body.
    p.head = Vec{f.x * 26.0f, -82.0f} + (south_eyes(action, m) - south_eyes(action, 0));
    p.head_rx = 24.0f;
    p.head_ry = 18.0f;
  }
  if (action == 2 && m >= 3 && m <= 6 && faces_viewer(direction)) {
    // The table is asked for 3 in all four of these effect frames, so the target does not move
    // while the mouth is open. The mouth lies 70 percent of the way from the head's centre to that
    // point.
    const vfx::BreathPoint b = vfx::breath_point(3, direction);
    p.mouth_open = b.active != 0;
    p.mouth = p.head + (Vec{b.x, b.y} - p.head) * 0.7f;
  }
  return p;
}

// The frame's pixel of a point given from the anchor.
Vec at(Vec v) { return {static_cast<float>(kVideridAnchorX) + v.x, static_cast<float>(kVideridAnchorY) + v.y}; }

// The client stands the beast on its lowest row, so nothing reaches below
// the anchor: a shape that would is flattened against the ground.
void ellipse(Canvas& c, Vec centre, float rx, float ry, Rgb8 colour) {
  const float top = centre.y - ry;
  // The top stays where it is and only the bottom is pulled up: a centre at y -1 with a
  // half-height of 3.5 spans -4.5 to 0 and is drawn around -2.25. What keeps less than a pixel of
  // height, such as a shape wholly under the ground, is left out.
  const float bottom = std::min(centre.y + ry, 0.0f);
  if (bottom - top < 1.0f) return;
  const Vec p = at({centre.x, (top + bottom) * 0.5f});
  c.fill_ellipse(p.x, p.y, rx, (bottom - top) * 0.5f, colour);
}

void polygon(Canvas& c, std::initializer_list<Vec> points, Rgb8 colour) {
  std::vector<ArtPoint> out;
  for (const Vec& v : points) {
    // Each point is held at the ground by itself, so the shape is squashed at its lower end, not
    // moved up.
    const Vec p = at({v.x, std::min(v.y, 0.0f)});
    out.push_back({p.x, p.y});
  }
  c.fill_polygon(out, colour);
}

// A leg as a tapering quad from the body down to its paw.
void leg(Canvas& c, Vec top, Vec foot, Rgb8 colour) {
  polygon(c, {top + Vec{-7.0f, 0.0f}, top + Vec{7.0f, 0.0f}, foot + Vec{5.5f, 0.0f}, foot + Vec{-5.5f, 0.0f}}, colour);
  ellipse(c, foot + Vec{0.0f, -1.0f}, 7.0f, 3.5f, kHideDark);
}

// Draws just the legs on one side of the depth split, so draw_beast calls it twice: the far legs
// before the body, which hides their tops, and the near ones after it. The direction must be the
// one the pose was made for.
void draw_legs(Canvas& c, const Pose& p, int direction, bool near) {
  const Vec f = facing(direction);
  const Vec side{-f.y, f.x};
  for (const int front : {1, -1}) {
    for (const int s : {1, -1}) {
      // The diagonal pairs step together.
      const float step = 7.0f * std::sin(p.stride + (front * s > 0 ? 0.0f : kPi));
      const Vec ground = f * (static_cast<float>(front) * 26.0f + step) + side * (static_cast<float>(s) * 20.0f);
      // Adding 18 along the facing undoes the body's setback, so at rest the feet stand around the
      // anchor. Depth is halved for the slanted view: facing east, the front leg with s = 1 has
      // its foot at (26, 10), a near leg.
      Vec foot{p.body.x + f.x * 18.0f + ground.x, ground.y * 0.5f};
      // Nearer the viewer by where it stands, not where a rearing paw is lifted.
      if ((foot.y > 0.0f) != near) continue;
      if (front > 0) foot.y -= p.front_lift;
      const Vec top{foot.x, p.body.y + p.ry * 0.45f};
      leg(c, top, foot, near ? kHide : kHideDark);
    }
  }
}

// Paints from back to front, so the order of the calls is what hides one part behind another: the
// body covers the far legs and the root of the tail, the head covers the horns' roots. The eyes
// are left to the caller, because the outline has to come before them.
void draw_beast(Canvas& c, const Pose& p, int direction, Rgb8 harness) {
  const Vec f = facing(direction);
  // The tail, whipping behind.
  const Vec base = p.body + Vec{-f.x * p.rx * 0.8f, -f.y * p.ry * 0.5f};
  const Vec tip = base + Vec{-f.x * 34.0f, -f.y * 17.0f - 14.0f} + Vec{4.0f * std::sin(2.0f * kPi * p.t), 0.0f};
  polygon(c, {base + Vec{0.0f, -6.0f}, base + Vec{0.0f, 6.0f}, tip}, kHideDark);
  draw_legs(c, p, direction, false);
  ellipse(c, p.body, p.rx, p.ry, kHide);
  if (faces_viewer(direction)) ellipse(c, p.body + Vec{f.x * 6.0f, p.ry * 0.4f}, p.rx * 0.65f, p.ry * 0.4f, kBelly);
  // The harness strap wears the archive's colour, as every sheet of the world does.
  ellipse(c, p.body + Vec{0.0f, p.ry * 0.3f}, p.rx * 0.96f, 3.0f, harness);
  // A ridge of spines along the back.
  for (int i = 0; i < 5; ++i) {
    const float dx = static_cast<float>(i - 2) * p.rx * 0.3f;
    // The height of the body's ellipse at this column: the outer spines stand at 0.6 of the
    // half-width, where the edge is 0.8 of the half-height above the centre. The root reaches 5
    // pixels into the body so that no gap shows.
    const float top = p.body.y - p.ry * std::sqrt(std::max(0.0f, 1.0f - (dx / p.rx) * (dx / p.rx)));
    const float x = p.body.x + dx;
    polygon(c, {{x - 6.0f, top + 5.0f}, {x + 6.0f, top + 5.0f}, {x, top - 11.0f}}, kHideDark);
  }
  draw_legs(c, p, direction, true);
  // The neck joins the chest to the head.
  const Vec chest = p.body + Vec{f.x * p.rx * 0.6f, f.y * p.ry * 0.4f};
  ellipse(c, (chest + p.head) * 0.5f, 20.0f, 18.0f, kHide);
  for (const int s : {-1, 1}) {
    const float k = static_cast<float>(s);
    polygon(c, {p.head + Vec{k * p.head_rx * 0.45f, -p.head_ry * 0.55f}, p.head + Vec{k * p.head_rx * 0.85f, -p.head_ry * 0.1f},
                p.head + Vec{k * (p.head_rx + 12.0f), -p.head_ry - 24.0f}},
            kHorn);
  }
  ellipse(c, p.head, p.head_rx, p.head_ry, blended(kHide, kBelly, 0.35f));
  if (faces_viewer(direction)) ellipse(c, p.head + Vec{f.x * 12.0f, f.y * 6.0f + 7.0f}, 14.0f + 4.0f * std::abs(f.x), 10.0f, kHide);
  if (p.mouth_open) {
    ellipse(c, p.mouth + Vec{0.0f, 6.0f}, 13.0f, 5.0f, kHideDark);
    ellipse(c, p.mouth, 10.0f, 7.0f, kMaw);
    ellipse(c, p.mouth, 6.0f, 4.0f, kMawFire);
  }
}

void draw_eyes(Canvas& c, const vfx::EyePoints& eyes) {
  for (int i = 0; i < eyes.count; ++i) {
    const Vec e = i == 0 ? Vec{eyes.x0, eyes.y0} : Vec{eyes.x1, eyes.y1};
    ellipse(c, e, 3.2f, 2.4f, kEye);
    ellipse(c, e, 1.4f, 1.1f, kEyeCore);
  }
}

// Walks 32 rays, 11.25 degrees apart, from a frame's width out toward the centre and keeps the
// first pixel that is not clear. The outline thus takes in the tail and horns where a ray meets
// them, and bridges hollows along a ray. A ray that meets nothing gives the centre itself. The
// rays begin outside the canvas, so alpha_at has to answer for such points.
std::vector<ArtPoint> trace(const Canvas& c, Vec centre) {
  std::vector<ArtPoint> out;
  const Vec origin = at(centre);
  for (int i = 0; i < kSilhouettePoints; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / kSilhouettePoints;
    const Vec dir{std::cos(angle), std::sin(angle)};
    float reach = 0.0f;
    for (float r = static_cast<float>(kVideridFrameWidth); r > 0.0f; r -= 0.5f) {
      const Vec q = origin + dir * r;
      if (c.alpha_at(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y))) != 0) {
        reach = r;
        break;
      }
    }
    const Vec point = centre + dir * reach;
    out.push_back({point.x, point.y});
  }
  return out;
}

// A soft puff centred in a cell: a few overlapping blobs whose density falls
// off from the middle, swelling and thinning as `t` goes 0..1.
void puff(Canvas& c, int left, int top, int side, float t, Rgb8 colour, std::uint32_t salt, float strength) {
  struct Blob {
    float x, y, r, w;
  };
  std::array<Blob, 5> blobs{};
  const float half = static_cast<float>(side) * 0.5f;
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    // With t going from 0 to 1 the blobs' centres scatter from 10 to 22 percent of the side, and
    // their base radius grows from 24 to 36 percent.
    const float spread = (0.10f + 0.12f * t) * static_cast<float>(side);
    blobs[i] = {half + (art_noise(salt, k, 1) * 2.0f - 1.0f) * spread, half + (art_noise(salt, k, 2) * 2.0f - 1.0f) * spread,
                (0.24f + 0.12f * t) * static_cast<float>(side) * (0.75f + 0.5f * art_noise(salt, k, 3)),
                0.5f + 0.5f * art_noise(salt, k, 4)};
  }
  const float fade = (1.0f - 0.65f * t) * strength;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      float density = 0.0f;
      for (const Blob& b : blobs) {
        const float d2 = ((px - b.x) * (px - b.x) + (py - b.y) * (py - b.y)) / (b.r * b.r);
        if (d2 < 1.0f) density += b.w * std::pow(1.0f - d2, 1.5f);
      }
      // Nothing reaches the cell's border, so neighbours never bleed in.
      const float edge = std::clamp((half - std::max(std::abs(px - half), std::abs(py - half))) / 6.0f, 0.0f, 1.0f);
      // The exponential keeps overlapping blobs from passing full cover: a density of 1 gives
      // about 0.8, and more only creeps toward 1. The age fade, down to 0.35 at t = 1, and the
      // border fade then scale it.
      const float a = (1.0f - std::exp(-1.6f * density)) * fade * edge;
      if (a <= 0.0f) continue;
      c.set(left + x, top + y, blended(colour, scaled(colour, 1.35f), std::clamp(density - 0.5f, 0.0f, 1.0f)),
            static_cast<std::uint8_t>(std::lround(a * 255.0f)));
    }
  }
}

// Thin: many puffs overlap around the boss, and it must show through them.
Canvas puff_grid(Rgb8 colour, std::uint32_t salt, float strength) {
  Canvas c(kVideridPuffSide, kVideridPuffSide);
  const int cell = kVideridPuffSide / kVideridCellGrid;
  for (int n = 0; n < kVideridCellGrid * kVideridCellGrid; ++n) {
    // The cells run row by row from a fresh puff to a spent one. The divisor 63 is the last index
    // of an 8 by 8 grid and has to follow kVideridCellGrid; the added n gives each cell a salt of
    // its own within the grid.
    puff(c, (n % kVideridCellGrid) * cell, (n / kVideridCellGrid) * cell, cell, static_cast<float>(n) / 63.0f, colour,
         salt * 131u + static_cast<std::uint32_t>(n), strength);
  }
  return c;
}

// A skull turned by `turn` (-1 most to one side, 1 to the other) with a
// flame on its crown that flickers with `flicker`.
void draw_skull(Canvas& c, int left, int top, float turn, int flicker) {
  // These offsets are plain pixels, so another kVideridSkullCell would need them changed as well.
  const float cx = static_cast<float>(left) + 64.0f + turn * 4.0f;
  const float cy = static_cast<float>(top) + 72.0f;
  const float narrow = 1.0f - 0.2f * std::abs(turn);
  // The flame first, behind the crown.
  for (int k = 0; k < 5; ++k) {
    const float x = cx + (static_cast<float>(k) - 2.0f) * 9.0f * narrow;
    const float h = 22.0f + 20.0f * art_noise(static_cast<std::uint32_t>(flicker), static_cast<std::uint32_t>(k), 7);
    const float sway = (art_noise(static_cast<std::uint32_t>(flicker), static_cast<std::uint32_t>(k), 8) - 0.5f) * 10.0f;
    c.fill_polygon({{x - 8.0f, cy - 20.0f}, {x + 8.0f, cy - 20.0f}, {x + sway, cy - 28.0f - h}}, Rgb8{236, 110, 30}, 220);
    c.fill_polygon({{x - 4.0f, cy - 22.0f}, {x + 4.0f, cy - 22.0f}, {x + sway * 0.6f, cy - 26.0f - h * 0.6f}},
                   Rgb8{240, 206, 96}, 235);
  }
  const Rgb8 bone{218, 206, 182};
  c.fill_ellipse(cx, cy, 34.0f * narrow, 31.0f, bone);
  c.fill_ellipse(cx + turn * 8.0f, cy + 26.0f, 21.0f * narrow, 13.0f, scaled(bone, 0.9f));
  for (const int s : {-1, 1}) {
    // The eye on the side away from the turn shrinks: at turn 1 the left one is 0.55 as wide, 4.4
    // pixels instead of 8, and the right one keeps its width. Facing straight, the product is 0
    // and both are full.
    const float far = (static_cast<float>(s) * turn < 0.0f) ? 1.0f - 0.45f * std::abs(turn) : 1.0f;
    // The features slide further than the skull does, 14 pixels here and 16 for the nose against 4
    // for the whole, which makes a flat drawing seem to turn.
    const float ex = cx + turn * 14.0f + static_cast<float>(s) * 13.0f * narrow;
    c.fill_ellipse(ex, cy + 2.0f, 8.0f * far, 9.0f, Rgb8{30, 20, 18});
    c.fill_ellipse(ex, cy + 3.0f, 3.0f * far, 3.0f, Rgb8{236, 120, 40});
  }
  const float nx = cx + turn * 16.0f;
  c.fill_polygon({{nx - 4.0f, cy + 20.0f}, {nx + 4.0f, cy + 20.0f}, {nx, cy + 12.0f}}, Rgb8{40, 28, 24});
  for (int k = -3; k <= 3; ++k) {
    const int tx = static_cast<int>(cx + turn * 9.0f + static_cast<float>(k) * 5.0f * narrow);
    c.line(tx, static_cast<int>(cy) + 28, tx, static_cast<int>(cy) + 34, Rgb8{60, 48, 40});
  }
}

Canvas skull_sheet() {
  Canvas c(kVideridSkullSheetSide, kVideridSkullSheetSide);
  for (int f = 0; f < 3; ++f) {
    for (int col = 0; col < 7; ++col) {
      // Columns turn the skull from -1 through 0 in column 3 to 1, and rows change only the flame.
      draw_skull(c, col * kVideridSkullCell, f * kVideridSkullCell, static_cast<float>(col - 3) / 3.0f, f);
    }
  }
  // The glow behind each skull, added onto the scene.
  const float r = kVideridSkullCell * 0.5f;
  for (int y = 0; y < kVideridSkullCell; ++y) {
    for (int x = 0; x < kVideridSkullCell; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      // Squaring makes the glow fall off fast: halfway to the edge it is down to a quarter, in
      // both colour and alpha. From the radius on it is 0, so the cell's corners stay clear.
      const float k = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 2.0f);
      c.set(kVideridSkullGlowX + x, kVideridSkullGlowY + y, scaled(Rgb8{240, 140, 50}, k),
            static_cast<std::uint8_t>(std::lround(k * 255.0f)));
    }
  }
  for (int n = 0; n < 64; ++n) {
    puff(c, (n % 8) * kVideridSkullSmokeCell, (n / 8) * kVideridSkullSmokeCell + kVideridSkullSmokeTop,
         kVideridSkullSmokeCell, static_cast<float>(n) / 63.0f * 0.5f, Rgb8{176, 134, 104}, 0x5C011u + static_cast<std::uint32_t>(n),
         0.9f);
  }
  return c;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  // Opening a file for writing does not create its folders, so they must exist first.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

Canvas viderid_body_frame(int action, int frame, int direction, Rgb8 harness) {
  Canvas c(kVideridFrameWidth, kVideridFrameHeight);
  // The action has to be brought into range before the frame, because it picks the frame count the
  // frame is clamped to. The direction is not clamped here and should be 1 to 8.
  const int a = std::clamp(action, 0, vfx::kActions - 1);
  const Pose p = pose_of(a, std::clamp(frame, 0, body_frames_of(a) - 1), direction);
  draw_beast(c, p, direction, harness);
  c.outline(kInk);
  // Last, so nothing (not the outline either) dims them.
  draw_eyes(c, p.eyes);
  return c;
}

// Gives the outline as offsets from the anchor. The picture and the ray centre come from the same
// clamped action and frame, so the rays end inside the body that was drawn. The harness colour
// plays no part, as trace looks only at alpha.
std::vector<ArtPoint> viderid_silhouette(int action, int frame, int direction) {
  const int a = std::clamp(action, 0, vfx::kActions - 1);
  const int f = std::clamp(frame, 0, body_frames_of(a) - 1);
  return trace(viderid_body_frame(a, f, direction), pose_of(a, f, direction).body);
}

std::vector<TestSprite> viderid_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const int first_action = archive.name == kVideridExtraArchive ? 4 : 0;
  const Rgb8 harness = archive_colour(archive.name, seed);
  // As many frames as the client's longest creature animation may ask: the
  // loops repeat, the fall stays down.
  const int listed = std::max(creature_frames(), *std::max_element(vfx::kBodyFrameCounts.begin(), vfx::kBodyFrameCounts.end()));
  std::vector<TestSprite> out;
  out.reserve(archive.sprites);
  for (std::uint32_t i = 0; i < archive.sprites; ++i) {
    // Eight directions to an action: sprite 10 of an archive that starts at action 0 is action 1,
    // direction 3, facing east. Sprites past the last action repeat that action.
    const int action = std::min(first_action + static_cast<int>(i / 8), vfx::kActions - 1);
    const int direction = static_cast<int>(i % 8) + 1;
    const int frames = body_frames_of(action);
    Canvas strip(kVideridFrameWidth * frames, kVideridFrameHeight);
    TestSprite sprite;
    for (int f = 0; f < frames; ++f) strip.draw(viderid_body_frame(action, f, direction, harness), kVideridFrameWidth * f, 0);
    for (int k = 0; k < listed; ++k) {
      // The extra entries point back into the same strip and cost no pixels. With 8 frames drawn,
      // entry 9 shows frame 1 in a loop, but frame 7 in the fall.
      const int f = action == 3 ? std::min(k, frames - 1) : k % frames;
      sprite.rects.push_back(sheets::rect(kVideridFrameWidth * f, 0, kVideridFrameWidth, kVideridFrameHeight,
                                          -kVideridAnchorX, -kVideridAnchorY));
    }
    sprite.image = encode_png(strip);
    out.push_back(std::move(sprite));
  }
  return out;
}

namespace {

constexpr Rgb8 kRuneGold{255, 176, 72};

// Distance from a point to a segment, not to its endless line: the foot of the perpendicular is
// clamped to the ends. For (12, 0) and a segment from (0, 0) to (9, 0), t is held at 1 and the
// result is 3. The two ends must differ, or the division is by zero.
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A ring around three strokes whose angles tell the runes apart, brighter on
// the pulse's crest.
void draw_rune(Canvas& strip, int left, int rune, int frame, Rgb8 halo_colour) {
  const float c = kVideridRuneSide / 2.0f;
  // Brightest at 1.0 on frame 0 and down to 0.4 half a cycle later; one full wave over the strip
  // lets it loop without a jump.
  const float pulse = 0.7f + 0.3f * std::cos(2.0f * kPi * static_cast<float>(frame) / kVideridRuneFrames);
  const float turn = 0.5f * static_cast<float>(rune);
  for (int y = 0; y < kVideridRuneSide; ++y) {
    for (int x = 0; x < kVideridRuneSide; ++x) {
      const float px = x + 0.5f - c, py = y + 0.5f - c;
      const float r = std::hypot(px, py);
      // Starts as the distance to the ring of radius 12, and the loop lowers it to the nearest
      // stroke, so ring and strokes share one line width and merge cleanly.
      float stroke = std::fabs(r - 12.0f);
      for (int k = 0; k < 3; ++k) {
        const float a = turn + 2.0944f * static_cast<float>(k);
        stroke = std::min(stroke, segment_distance(px, py, 0.0f, 0.0f, 9.0f * std::cos(a), 9.0f * std::sin(a)));
      }
      // Solid within 0.6 pixels of the line and gone at 1.6, which smooths the edges over one
      // pixel.
      const float line = std::clamp(1.6f - stroke, 0.0f, 1.0f);
      const float halo = std::max(0.0f, 1.0f - r / 15.0f) * 0.35f;
      const float a = std::min(1.0f, (line + halo) * pulse);
      if (a <= 0.0f) continue;
      const Rgb8 colour = line > 0.0f ? blended(kRuneGold, Rgb8{kArtMaxLevel, kArtMaxLevel, 200}, line * 0.5f) : halo_colour;
      strip.set(left + x, y, colour, static_cast<std::uint8_t>(std::lround(a * 255.0f)));
    }
  }
}

}  // namespace

TestSprite viderid_rune_sprite(int rune, Rgb8 halo) {
  Canvas strip(kVideridRuneSide * kVideridRuneFrames, kVideridRuneSide);
  TestSprite sprite;
  for (int f = 0; f < kVideridRuneFrames; ++f) {
    draw_rune(strip, kVideridRuneSide * f, rune, f, halo);
    sprite.rects.push_back(sheets::rect(kVideridRuneSide * f, 0, kVideridRuneSide, kVideridRuneSide,
                                        -kVideridRuneSide / 2, -kVideridRuneSide / 2));
  }
  sprite.image = encode_png(strip);
  return sprite;
}

// Builds an object with a key per action and direction, such as "0_1", holding one list per effect
// frame. Each list is flat, x and y in turn, so the 32 outline points make 64 numbers.
std::string viderid_outline_json() {
  std::ostringstream out;
  out << "{";
  bool first = true;
  char number[32];
  for (int a = 0; a < vfx::kActions; ++a) {
    for (int d = 1; d <= 8; ++d) {
      // Outlines are made once per body frame and looked up below, since tracing draws a whole
      // beast and several effect frames can share one body frame.
      std::vector<std::vector<ArtPoint>> by_body(static_cast<std::size_t>(body_frames_of(a)));
      for (int f = 0; f < body_frames_of(a); ++f) by_body[static_cast<std::size_t>(f)] = viderid_silhouette(a, f, d);
      out << (first ? "\n\"" : ",\n\"") << a << '_' << d << "\":[";
      first = false;
      for (int m = 0; m < effect_frames(a); ++m) {
        // The body frame on screen while effect frame m plays.
        const int f = m * body_frames_of(a) / effect_frames(a);
        out << (m == 0 ? "[" : ",[");
        const std::vector<ArtPoint>& poly = by_body[static_cast<std::size_t>(f)];
        for (std::size_t i = 0; i < poly.size(); ++i) {
          std::snprintf(number, sizeof number, "%s%.1f,%.1f", i == 0 ? "" : ",", poly[i].x, poly[i].y);
          out << number;
        }
        out << ']';
      }
      out << ']';
    }
  }
  out << "\n}\n";
  return out.str();
}

// Writes the outline file and the three effect pictures; the body sheets and runes are returned by
// their own functions instead. The outlines depend on the pose and drawing code above, so after a
// change there both they and the sheets have to be made again.
void write_viderid_art(const std::filesystem::path& folder) {
  write_text(folder / kVideridOutlineFile, viderid_outline_json());
  write_png(puff_grid(Rgb8{128, 70, 56}, 0xF06u, 0.3f), folder / kVideridFogFile);
  write_png(puff_grid(Rgb8{138, 130, 126}, 0x5E0u, 0.4f), folder / kVideridSmokeFile);
  write_png(skull_sheet(), folder / kVideridSkullFile);
}

}  // namespace qm::dev_world
