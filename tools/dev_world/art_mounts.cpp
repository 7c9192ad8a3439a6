#include "tools/dev_world/art_mounts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/sprite_archive.h"
#include "client/effects/lighting/mix32.h"
#include "client/windows/mounts/mount_data.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/demo_sounds.h"

namespace qm::dev_world {

namespace {

constexpr float kPi = 3.14159265f;

constexpr DemoMount kMounts[] = {
    {1, "horse", "Horse", "horse"},
    // The kind "/dev mount 3" puts the player on.
    {3, "charger", "Charger", "horse"},
    {4, "warhorse", "Warhorse", "horse"},
    {9, "wolf", "Wolf", "wolf"},
};

constexpr const char* kStateKeys[kMountArtStates] = {"WAIT", "WALK", "RUN", "ATTACK", "DAMAGE", "DEAD"};

// A mount kind's proportions, in pixels ahead of (x) and above (y) its feet
// as it faces right, and its colours.
struct Build {
  float body_y;  // the barrel's centre height
  float body_rx;
  float body_ry;
  float front_leg_x;
  float back_leg_x;
  float leg_width;
  ArtPoint neck_base;
  float neck_width;
  ArtPoint head;
  float head_rx;
  float head_ry;
  ArtPoint muzzle;
  float muzzle_rx;
  float muzzle_ry;
  float ear;
  ArtPoint tail_root;
  ArtPoint tail_tip;
  float tail_width;
  bool mane;
  Rgb8 body;
  Rgb8 dark;
  Rgb8 light;
  Rgb8 hoof;
};

constexpr Build kHorse{36, 27, 11, 17, -18, 5, {19, 40}, 9, {36, 59}, 7, 5, {44, 55}, 5.5f, 4, 6,
                       {-25, 42}, {-33, 20}, 5, true, {136, 92, 56}, {62, 40, 28}, {178, 130, 86}, {40, 34, 30}};
constexpr Build kWolf{27, 24, 9, 15, -16, 4, {17, 30}, 10, {30, 41}, 7, 6, {40, 38}, 6, 3, 7,
                      {-22, 31}, {-38, 22}, 7, false, {120, 124, 134}, {58, 60, 70}, {188, 190, 196}, {50, 50, 56}};

const Build& build_of(const std::string& pak) { return pak == "wolf" ? kWolf : kHorse; }

// How one state and frame moves the body.
struct Pose {
  float bob = 0.0f;    // the body's rise
  float shift = 0.0f;  // the body's move forward
  float rear = 0.0f;   // 0..1, the forehand raised
  float fall = 0.0f;   // 0..1, lying on the ground
  float head_drop = 0.0f;
  // Feet of the front near, front far, back near and back far legs.
  std::array<float, 4> swing{};
  std::array<float, 4> lift{};
};

Pose pose_of(int state, int frame) {
  Pose p;
  const float phase = 2.0f * kPi * static_cast<float>(frame) / kMountArtFrames;
  const float arc = std::sin(kPi * static_cast<float>(frame) / (kMountArtFrames - 1));
  switch (state) {
    case 1: {  // a walk: diagonal pairs, a small bob twice a cycle
      p.bob = std::round(std::sin(2.0f * phase));
      const float s = std::sin(phase);
      const float lift = 2.0f * std::max(0.0f, std::cos(phase));
      const float back_lift = 2.0f * std::max(0.0f, -std::cos(phase));
      p.swing = {5 * s, -5 * s, -5 * s, 5 * s};
      p.lift = {lift, back_lift, back_lift, lift};
      break;
    }
    case 2: {  // a run: forelegs and hind legs together, one bound a cycle
      p.bob = std::round(2.5f * std::sin(phase));
      const float s = std::sin(phase);
      const float lift = 5.0f * std::max(0.0f, std::cos(phase));
      const float back_lift = 5.0f * std::max(0.0f, -std::cos(phase));
      p.swing = {9 * s, 8 * s, -9 * s, -8 * s};
      p.lift = {lift, lift, back_lift, back_lift};
      break;
    }
    case 3: p.rear = arc; break;
    case 4:
      p.shift = -std::round(3.0f * arc);
      p.head_drop = 2.0f * arc;
      break;
    case kMountArtDead: p.fall = std::min(1.0f, static_cast<float>(frame) / 5.0f); break;
    default: p.head_drop = frame >= 4 && frame <= 6 ? 1.0f : 0.0f; break;
  }
  return p;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Side views face right (2, 3, 4) or left (6, 7, 8); the diagonals are
// squeezed, the far ones carry the head a little higher. 1 shows the back,
// 5 the front.
enum class ViewKind { side, front, back };
struct View {
  ViewKind kind = ViewKind::side;
  float sign = 1.0f;
  float squeeze = 1.0f;
  float far_rise = 0.0f;  // the far feet stand this much higher
  float head_rise = 0.0f;
};

View view_of(int direction) {
  View v;
  if (direction == 1) v.kind = ViewKind::back;
  if (direction == 5) v.kind = ViewKind::front;
  v.sign = direction >= 6 ? -1.0f : 1.0f;
  const bool diagonal = direction == 2 || direction == 4 || direction == 6 || direction == 8;
  if (diagonal) {
    v.squeeze = 0.72f;
    v.far_rise = 2.0f;
  }
  if (direction == 2 || direction == 8) v.head_rise = 2.0f;
  return v;
}

// The parts a picture holds.
enum Part : unsigned {
  kFarLegs = 1,
  kTail = 2,
  kBody = 4,
  kNearLegs = 8,
  kNeck = 16,
  kHead = 32,
  kWhole = 63,
};

// Where the parts stand for one pose.
struct Placed {
  float body_y;   // the barrel's centre
  float chest_y;  // the forehand's centre (raised when rearing)
  float drop;     // how far the body sank
  float shift;
  ArtPoint head;
  ArtPoint neck_base;
  ArtPoint tail_root;
  ArtPoint tail_tip;
};

Placed place(const Build& b, const View& v, const Pose& p) {
  Placed out{};
  out.shift = p.shift;
  const float standing = b.body_y + p.bob;
  out.body_y = lerp(standing + 3.0f * p.rear, b.body_ry + 1.0f, p.fall);
  out.chest_y = lerp(standing + 7.0f * p.rear, b.body_ry + 1.0f, p.fall);
  out.drop = b.body_y - out.body_y;
  const float head_up = p.bob + 10.0f * p.rear - p.head_drop + v.head_rise;
  out.head = {b.head.x + p.shift + 4.0f * p.fall, lerp(b.head.y + head_up, b.head_ry + 1.0f, p.fall)};
  out.neck_base = {b.neck_base.x + p.shift, b.neck_base.y + (out.chest_y - b.body_y)};
  out.tail_root = {b.tail_root.x + p.shift, b.tail_root.y - out.drop};
  out.tail_tip = {b.tail_tip.x + p.shift - 6.0f * p.fall, std::max(1.0f, b.tail_tip.y - out.drop)};
  return out;
}

// Seen end on, the barrel is a taller disc; lying down it rests on the ground.
float end_on_body_y(const Build& b, const Placed& at) {
  return std::max((at.body_y + at.chest_y) / 2.0f, b.body_ry + 3.0f);
}

class Painter {
 public:
  Painter(Canvas& canvas, const View& view) : c_(canvas), v_(view) {}

  float px(float x) const { return kMountFootX + v_.sign * v_.squeeze * x; }
  float py(float y) const { return kMountFootY - y; }
  ArtPoint at(ArtPoint p) const { return {px(p.x), py(p.y)}; }

  void ellipse(float x, float y, float rx, float ry, Rgb8 colour) {
    c_.fill_ellipse(px(x), py(y), rx * v_.squeeze, ry, colour);
  }
  // A front or back view is not squeezed: x is screen pixels there.
  void plain_ellipse(float x, float y, float rx, float ry, Rgb8 colour) {
    c_.fill_ellipse(kMountFootX + x, py(y), rx, ry, colour);
  }
  void polygon(std::vector<ArtPoint> points, Rgb8 colour) {
    for (ArtPoint& p : points) p = at(p);
    c_.fill_polygon(points, colour);
  }
  void plain_polygon(std::vector<ArtPoint> points, Rgb8 colour) {
    for (ArtPoint& p : points) p = {kMountFootX + p.x, py(p.y)};
    c_.fill_polygon(points, colour);
  }
  // A stroke of `width` from a to b, in screen pixels after placing.
  void stroke(ArtPoint a, ArtPoint b, float width, Rgb8 colour, bool plain = false) {
    const ArtPoint s = plain ? ArtPoint{kMountFootX + a.x, py(a.y)} : at(a);
    const ArtPoint e = plain ? ArtPoint{kMountFootX + b.x, py(b.y)} : at(b);
    const float dx = e.x - s.x;
    const float dy = e.y - s.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f) return;
    const float nx = -dy / length * width / 2.0f;
    const float ny = dx / length * width / 2.0f;
    c_.fill_polygon({{s.x + nx, s.y + ny}, {e.x + nx, e.y + ny}, {e.x - nx, e.y - ny}, {s.x - nx, s.y - ny}}, colour);
  }

 private:
  Canvas& c_;
  const View& v_;
};

// A leg from under the barrel to its hoof.
void side_leg(Painter& pen, const Build& b, const Placed& at, const Pose& p, int leg, float x, float foot_rise,
              Rgb8 colour) {
  const float top_y = (leg < 2 ? at.chest_y : at.body_y) - b.body_ry * 0.4f;
  const float rearing = leg < 2 ? p.rear : 0.0f;
  // Lying down the legs stretch out along the ground.
  const float foot_x = x + p.swing[static_cast<std::size_t>(leg)] + 4.0f * rearing + p.fall * (b.body_y - b.body_ry);
  const float foot_y = std::max(0.0f, p.lift[static_cast<std::size_t>(leg)] + 14.0f * rearing) + foot_rise +
                       p.fall * 2.0f;
  const ArtPoint top{x + at.shift, top_y};
  const ArtPoint foot{foot_x + at.shift, foot_y};
  pen.stroke(top, foot, b.leg_width, colour);
  const ArtPoint hoof_top{foot.x + (top.x - foot.x) * 0.12f, foot.y + (top.y - foot.y) * 0.12f};
  pen.stroke(hoof_top, {foot.x, foot.y}, b.leg_width + 0.5f, b.hoof);
}

void paint_side(Canvas& canvas, const Build& b, const View& v, const Pose& p, unsigned parts) {
  Painter pen(canvas, v);
  const Placed at = place(b, v, p);
  const Rgb8 far = scaled(b.body, 0.72f);
  if (parts & kFarLegs) {
    side_leg(pen, b, at, p, 1, b.front_leg_x - 3.0f, v.far_rise, far);
    side_leg(pen, b, at, p, 3, b.back_leg_x - 3.0f, v.far_rise, far);
  }
  if (parts & kTail) pen.stroke(at.tail_root, at.tail_tip, b.tail_width, b.dark);
  if (parts & kBody) {
    pen.ellipse(at.shift, at.body_y, b.body_rx, b.body_ry, b.body);
    pen.ellipse(at.shift + b.body_rx * 0.5f, at.chest_y, b.body_rx * 0.55f, b.body_ry * 0.98f, b.body);
    // Light along the back.
    pen.ellipse(at.shift, at.body_y + b.body_ry * 0.45f, b.body_rx * 0.75f, b.body_ry * 0.35f,
                blended(b.body, b.light, 0.5f));
  }
  if (parts & kNearLegs) {
    side_leg(pen, b, at, p, 0, b.front_leg_x, 0.0f, b.body);
    side_leg(pen, b, at, p, 2, b.back_leg_x, 0.0f, b.body);
  }
  if (parts & kNeck) {
    pen.stroke(at.neck_base, at.head, b.neck_width, b.body);
    if (b.mane) {
      const ArtPoint back{at.neck_base.x - 4.0f, at.neck_base.y + 3.0f};
      pen.stroke(back, {at.head.x - 3.0f, at.head.y + 3.0f}, 3.0f, b.dark);
    }
  }
  if (parts & kHead) {
    pen.ellipse(at.head.x, at.head.y, b.head_rx, b.head_ry, b.body);
    const float dx = b.muzzle.x - b.head.x;
    const float dy = b.muzzle.y - b.head.y;
    pen.ellipse(at.head.x + dx, at.head.y + dy, b.muzzle_rx, b.muzzle_ry, blended(b.body, b.light, 0.25f));
    const float ear_x = at.head.x - b.head_rx * 0.5f;
    const float ear_y = at.head.y + b.head_ry * 0.6f;
    pen.polygon({{ear_x - 2.0f, ear_y}, {ear_x, ear_y + b.ear}, {ear_x + 2.0f, ear_y}}, b.dark);
    pen.polygon({{at.head.x + 0.5f, at.head.y + 1.5f}, {at.head.x + 2.0f, at.head.y + 1.5f},
                 {at.head.x + 2.0f, at.head.y + 0.0f}, {at.head.x + 0.5f, at.head.y + 0.0f}},
                {24, 18, 16});
  }
}

// Front (toward the viewer) and back views: narrow, the legs under the
// barrel's sides; the head stands before the body from the front and behind
// it from the back.
void paint_end_on(Canvas& canvas, const Build& b, const View& v, const Pose& p, unsigned parts) {
  Painter pen(canvas, v);
  const Placed at = place(b, v, p);
  const bool front = v.kind == ViewKind::front;
  const float half = b.body_rx * 0.48f;
  const float body_y = end_on_body_y(b, at);
  // Lying down the head rests on the ground, the muzzle above it.
  const float head_y = std::max(at.head.y, b.head_ry * 1.6f + b.muzzle_ry + 1.0f);
  const Rgb8 far = scaled(b.body, 0.72f);
  const float splay = 1.0f + p.fall;
  // Some foot is always on the ground, on the pivot's row.
  const std::size_t n = front ? 0 : 2;  // the near pair's first leg
  const std::size_t f = 2 - n;
  const float grounded = std::min({p.lift[n], p.lift[n + 1], p.lift[f] + 3.0f, p.lift[f + 1] + 3.0f});
  const auto leg = [&](float x, float foot_rise, float lift, Rgb8 colour) {
    const ArtPoint top{x, body_y - b.body_ry * 0.5f};
    const ArtPoint foot{x * splay, std::max(0.0f, lift + foot_rise - grounded)};
    pen.stroke(top, foot, b.leg_width, colour, true);
    pen.stroke({foot.x, foot.y + 2.0f}, foot, b.leg_width + 0.5f, b.hoof, true);
  };
  const auto head = [&](float scale, Rgb8 colour) {
    pen.plain_ellipse(0.0f, head_y, b.head_rx * 0.85f * scale, b.head_ry * 1.6f * scale, colour);
    const float ear_y = head_y + b.head_ry * 1.3f * scale;
    for (const float side : {-1.0f, 1.0f}) {
      const float ex = side * b.head_rx * 0.55f * scale;
      pen.plain_polygon({{ex - 1.5f, ear_y - 1.0f}, {ex, ear_y + b.ear * scale}, {ex + 1.5f, ear_y - 1.0f}}, b.dark);
    }
  };
  if (!front && (parts & kNeck)) {
    pen.stroke({0.0f, body_y + b.body_ry * 0.6f}, {0.0f, head_y}, b.neck_width * 0.9f, far, true);
  }
  if (!front && (parts & kHead)) head(0.8f, far);
  // The far pair: the hind legs from the front, the forelegs from the back.
  if (parts & kFarLegs) {
    leg(-half * 0.7f, 3.0f, p.lift[front ? 3 : 1], far);
    leg(half * 0.7f, 3.0f, p.lift[front ? 2 : 0], far);
  }
  if (parts & kBody) {
    pen.plain_ellipse(0.0f, body_y, half + 2.0f, b.body_ry + 2.0f, b.body);
    pen.plain_ellipse(0.0f, body_y + b.body_ry * 0.5f, half * 0.8f, b.body_ry * 0.45f, blended(b.body, b.light, 0.5f));
  }
  if (parts & kNearLegs) {
    leg(-half * 0.55f, 0.0f, p.lift[front ? 0 : 2], b.body);
    leg(half * 0.55f, 0.0f, p.lift[front ? 1 : 3], b.body);
  }
  if (!front && (parts & kTail)) {
    pen.stroke({0.0f, body_y + b.body_ry * 0.3f}, {0.0f, std::max(1.0f, body_y - b.body_ry - 10.0f)}, b.tail_width,
               b.dark, true);
  }
  if (front && (parts & kNeck)) {
    pen.stroke({0.0f, body_y + b.body_ry * 0.4f}, {0.0f, head_y}, b.neck_width, b.body, true);
  }
  if (front && (parts & kHead)) {
    head(1.0f, b.body);
    pen.plain_ellipse(0.0f, head_y - b.head_ry * 1.4f, b.muzzle_rx * 0.9f, b.muzzle_ry,
                      blended(b.body, b.light, 0.25f));
    for (const float side : {-1.0f, 1.0f}) {
      pen.plain_polygon({{side * 3.0f - 1.0f, head_y + 1.0f}, {side * 3.0f + 1.0f, head_y + 1.0f},
                         {side * 3.0f + 1.0f, head_y - 0.5f}, {side * 3.0f - 1.0f, head_y - 0.5f}},
                        {24, 18, 16});
    }
  }
}

void paint(Canvas& canvas, const Build& b, int direction, const Pose& p, unsigned parts) {
  const View v = view_of(direction);
  if (v.kind == ViewKind::side) {
    paint_side(canvas, b, v, p, parts);
  } else {
    paint_end_on(canvas, b, v, p, parts);
  }
}

// Keeps the pixels whose place ahead of / above the feet (facing coordinates)
// passes `keep`.
void clip(Canvas& canvas, int direction, const std::function<bool(float ahead, float up)>& keep) {
  const View v = view_of(direction);
  const float across = v.kind == ViewKind::side ? v.sign * v.squeeze : 1.0f;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const float ahead = (x + 0.5f - kMountFootX) / across;
      const float up = kMountFootY - (y + 0.5f);
      if (!keep(ahead, up)) canvas.set(x, y, {0, 0, 0}, 0);
    }
  }
}

bool faces_viewer(int direction) { return direction >= 4 && direction <= 6; }

std::string pair_text(MountSeat s) { return "[" + std::to_string(s.x) + ", " + std::to_string(s.y) + "]"; }

qm::test::TestFrameRect frame_rect(int x, int y, int w, int h, int pivot_x, int pivot_y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h), static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)};
}

bool is_clear(const Canvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.alpha_at(x, y) != 0) return false;
    }
  }
  return true;
}

// One sprite: the eight frames of a state, direction and layer side by
// side. A layer that covers nothing is eight 1 x 1 clear frames, which the
// drawing skips.
qm::test::TestSprite mount_sprite(const std::string& pak, int state, int direction, int layer) {
  std::vector<Canvas> frames;
  bool empty = true;
  for (int f = 0; f < kMountArtFrames; ++f) {
    frames.push_back(mount_frame(pak, state, direction, f, layer));
    empty = empty && is_clear(frames.back());
  }
  qm::test::TestSprite sprite;
  if (empty && layer > 0) {
    Canvas dot(1, 1);
    for (int f = 0; f < kMountArtFrames; ++f) sprite.rects.push_back(frame_rect(0, 0, 1, 1, 0, 0));
    sprite.image = encode_png(dot);
    return sprite;
  }
  Canvas sheet(kMountFrameWidth * kMountArtFrames, kMountFrameHeight);
  for (int f = 0; f < kMountArtFrames; ++f) {
    sheet.draw(frames[static_cast<std::size_t>(f)], f * kMountFrameWidth, 0);
    sprite.rects.push_back(
        frame_rect(f * kMountFrameWidth, 0, kMountFrameWidth, kMountFrameHeight, -kMountFootX, -kMountFootY));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

qm::test::Bytes mount_archive(const std::string& pak) {
  std::vector<qm::test::TestSprite> sprites(static_cast<std::size_t>(kMountSpriteStride));
  for (int layer = 0; layer < kMountArtLayers; ++layer) {
    for (int state = 0; state < kMountArtStates; ++state) {
      for (int direction = 1; direction <= kMountArtDirections; ++direction) {
        sprites[static_cast<std::size_t>(mount_art_slot(state, direction, layer))] =
            mount_sprite(pak, state, direction, layer);
      }
    }
  }
  return qm::test::make_plain_archive(sprites);
}

// A mount's head in profile facing left, in a w x h box.
Canvas portrait(int id, int w, int h) {
  Canvas c(w, h);
  const auto pt = [&](float u, float v) { return ArtPoint{u * w, v * h}; };
  const Rgb8 body = mount_body_colour(id);
  const bool wolf = id == 9;
  const Build& b = wolf ? kWolf : kHorse;
  const float r = static_cast<float>(std::min(w, h));
  if (wolf) {
    c.fill_polygon({pt(0.42f, 1.0f), pt(1.0f, 1.0f), pt(0.86f, 0.38f), pt(0.5f, 0.4f)}, body);
    c.fill_polygon({pt(0.5f, 0.32f), pt(0.55f, 0.04f), pt(0.65f, 0.3f)}, b.dark);
    c.fill_polygon({pt(0.64f, 0.3f), pt(0.73f, 0.06f), pt(0.8f, 0.33f)}, b.dark);
    c.fill_ellipse(0.58f * w, 0.46f * h, 0.23f * w, 0.19f * h, body);
    c.fill_polygon({pt(0.42f, 0.38f), pt(0.07f, 0.54f), pt(0.09f, 0.63f), pt(0.46f, 0.64f)},
                   blended(body, b.light, 0.45f));
    c.fill_ellipse(0.66f * w, 0.66f * h, 0.16f * w, 0.14f * h, blended(body, b.light, 0.6f));
    c.fill_ellipse(0.09f * w, 0.56f * h, 0.035f * r, 0.03f * r, {24, 22, 26});
    c.fill_ellipse(0.46f * w, 0.42f * h, 0.035f * r, 0.03f * r, {200, 170, 60});
  } else {
    c.fill_polygon({pt(0.52f, 1.0f), pt(0.96f, 1.0f), pt(0.8f, 0.34f), pt(0.5f, 0.3f)}, body);
    c.fill_polygon({pt(0.8f, 0.34f), pt(0.96f, 1.0f), pt(1.0f, 1.0f), pt(0.88f, 0.28f)}, b.dark);
    c.fill_polygon({pt(0.56f, 0.24f), pt(0.62f, 0.03f), pt(0.69f, 0.25f)}, b.dark);
    c.fill_ellipse(0.52f * w, 0.37f * h, 0.21f * w, 0.17f * h, body);
    c.fill_polygon({pt(0.38f, 0.26f), pt(0.6f, 0.28f), pt(0.38f, 0.66f), pt(0.14f, 0.6f)}, body);
    c.fill_ellipse(0.24f * w, 0.6f * h, 0.14f * w, 0.11f * h, blended(body, b.light, 0.3f));
    // The warhorse wears a blaze down its face.
    if (id == 4) c.fill_polygon({pt(0.44f, 0.24f), pt(0.5f, 0.26f), pt(0.26f, 0.56f), pt(0.2f, 0.54f)}, b.light);
    c.fill_ellipse(0.15f * w, 0.6f * h, 0.03f * r, 0.03f * r, {24, 18, 16});
    c.fill_ellipse(0.48f * w, 0.33f * h, 0.035f * r, 0.03f * r, {24, 18, 16});
  }
  c.outline(scaled(b.dark, 0.6f));
  return c;
}

qm::test::Bytes portraits_archive() {
  // A row per mount, its three sizes side by side; frames of ids the world
  // has no mount for show a clear pixel past them.
  const int row = mount_portrait_size(0).height;
  int width = 0;
  for (int variant = 0; variant < kMountPortraitVariants; ++variant) width += mount_portrait_size(variant).width;
  const int clear_x = width;
  Canvas sheet(width + 1, row * static_cast<int>(std::size(kMounts)));
  int frames = 0;
  for (const DemoMount& m : kMounts) frames = std::max(frames, m.id * kMountPortraitVariants);
  qm::test::TestSprite sprite;
  sprite.rects.assign(static_cast<std::size_t>(frames), frame_rect(clear_x, 0, 1, 1, 0, 0));
  for (std::size_t i = 0; i < std::size(kMounts); ++i) {
    int x = 0;
    for (int variant = 0; variant < kMountPortraitVariants; ++variant) {
      const PortraitSize size = mount_portrait_size(variant);
      const int y = static_cast<int>(i) * row;
      sheet.draw(portrait(kMounts[i].id, size.width, size.height), x, y);
      sprite.rects[static_cast<std::size_t>((kMounts[i].id - 1) * kMountPortraitVariants + variant)] =
          frame_rect(x, y, size.width, size.height, 0, 0);
      x += size.width;
    }
  }
  sprite.image = encode_png(sheet);
  return qm::test::make_plain_archive({sprite});
}

qm::test::AssetNonce portraits_nonce(std::uint32_t seed) {
  qm::test::AssetNonce nonce{};
  std::uint32_t state = mix32(seed ^ 0x6D6F756Eu);
  for (std::size_t i = 0; i < nonce.size(); i += 4) {
    state = mix32(state + 0x6D2B79F5u);
    for (std::size_t k = 0; k < 4; ++k) nonce[i + k] = static_cast<std::uint8_t>(state >> (8 * k));
  }
  return nonce;
}

std::string sound(int category, int id) { return demo_sound_entry({category, id, ""}); }

}  // namespace

std::span<const DemoMount> demo_mounts() { return kMounts; }

MountSeat demo_mount_seat(const std::string& pak, int state, int direction, int frame) {
  const Build& b = build_of(pak);
  const View v = view_of(direction);
  const Pose p = pose_of(state, frame);
  const Placed at = place(b, v, p);
  const float back = (v.kind == ViewKind::side ? at.body_y : end_on_body_y(b, at)) + b.body_ry;
  const float ahead = v.kind == ViewKind::side ? v.sign * v.squeeze * (at.shift - 2.0f) : 0.0f;
  return {static_cast<int>(std::lround(ahead)), -static_cast<int>(std::lround(back))};
}

Canvas mount_frame(const std::string& pak, int state, int direction, int frame, int layer) {
  const Build& b = build_of(pak);
  const Pose p = pose_of(state, frame);
  const View v = view_of(direction);
  Canvas c(kMountFrameWidth, kMountFrameHeight);
  switch (layer) {
    case 0:
      paint(c, b, direction, p, kWhole);
      c.outline(scaled(b.dark, 0.6f));
      break;
    case 1:  // before the rider's torso: the neck and head coming toward the viewer
      if (faces_viewer(direction)) paint(c, b, direction, p, kNeck | kHead);
      break;
    case 2:
    case 3: {  // before the rider's legs
      paint(c, b, direction, p, kBody);
      const MountSeat seat = demo_mount_seat(pak, state, direction, frame);
      const float seat_up = static_cast<float>(-seat.y);
      const float seat_ahead = v.kind == ViewKind::side ? p.shift - 2.0f : 0.0f;
      // Hers reaches a little further back under the skirt.
      const float reach = layer == 3 ? 1.0f : 3.0f;
      if (v.kind == ViewKind::side) {
        clip(c, direction, [&](float ahead, float up) {
          return ahead >= seat_ahead + reach && ahead <= seat_ahead + 18.0f && up <= seat_up - 4.0f;
        });
      } else {
        const float line = seat_up - b.body_ry - (layer == 3 ? 1.0f : 0.0f);
        clip(c, direction, [&](float, float up) { return up <= line; });
      }
      break;
    }
    case 4:  // before the cape: the croup when the mount comes toward the viewer
      if (!faces_viewer(direction)) break;
      if (v.kind == ViewKind::side) {
        paint(c, b, direction, p, kBody | kTail);
        const float from = p.shift - 2.0f;
        clip(c, direction, [&](float ahead, float) { return ahead <= from; });
      } else {
        paint(c, b, direction, p, kBody);
      }
      break;
    default: break;
  }
  return c;
}

PortraitSize mount_portrait_size(int variant) {
  if (variant == 0) return {106, 90};
  if (variant == 1) return {40, 40};
  return {26, 26};
}

Rgb8 mount_body_colour(int id) { return id == 9 ? kWolf.body : kHorse.body; }

std::string mount_data_json() {
  std::string json = "{\n  \"anims\": [";
  for (int s = 0; s < kMountArtStates; ++s) json += std::string(s ? ", " : "") + "\"" + kStateKeys[s] + "\"";
  json += "],\n  \"frames\": " + std::to_string(kMountArtFrames) + ",\n  \"mounts\": [";
  const std::string walk = sound(0, 8);
  const std::string run = sound(0, 10);
  const std::string success = sound(2, 23);
  const std::string refusal = sound(2, 24);
  const std::string notice = sound(2, 25);
  for (std::size_t i = 0; i < std::size(kMounts); ++i) {
    const DemoMount& m = kMounts[i];
    const bool wolf = std::string(m.pak) == "wolf";
    const int ms[kMountArtStates] = {125, wolf ? 90 : 100, wolf ? 70 : 83, 125, 63, 271};
    json += std::string(i ? "," : "") + "\n    {\"id\": " + std::to_string(m.id) + ", \"key\": \"" + m.key +
            "\", \"name\": \"" + m.name + "\", \"pak\": \"" + m.pak + "\",\n     \"frame_ms\": {";
    for (int s = 0; s < kMountArtStates; ++s) {
      json += std::string(s ? ", " : "") + "\"" + kStateKeys[s] + "\": " + std::to_string(ms[s]);
    }
    json += "},\n     \"saddle\": {";
    for (int s = 0; s < kMountArtStates; ++s) {
      json += std::string(s ? "," : "") + "\n      \"" + kStateKeys[s] + "\": {";
      for (int d = 1; d <= kMountArtDirections; ++d) {
        json += std::string(d > 1 ? ", " : "") + "\"" + std::to_string(d) + "\": [";
        for (int f = 0; f < kMountArtFrames; ++f) {
          json += std::string(f ? ", " : "") + pair_text(demo_mount_seat(m.pak, s, d, f));
        }
        json += "]";
      }
      json += "}";
    }
    // Steps twice a cycle; the world's sound bank has no neighs or howls, so
    // its notices stand in for the calls.
    json += "\n     },\n     \"sounds\": {\"walk\": [[\"" + walk + "\", 0.0], [\"" + walk + "\", 0.5]], \"run\": [[\"" +
            run + "\", 0.0], [\"" + run + "\", 0.5]], \"dead\": [[\"" + refusal + "\", 0.3]], \"idle\": [\"" +
            notice + "\"], \"idle_rare\": [\"" + success + "\"], \"damage\": \"" + refusal + "\", \"mount\": \"" +
            success + "\"}}";
  }
  json += "\n  ]\n}\n";
  return json;
}

void write_mount_art(const std::filesystem::path& folder, std::uint32_t seed) {
  qm::test::write_text(folder / kMountDataFile, mount_data_json());
  std::map<std::string, bool> written;
  for (const DemoMount& m : kMounts) {
    if (!written.emplace(m.pak, true).second) continue;
    qm::test::write_bytes(folder / "sprites" / "mounts" / (std::string(m.pak) + ".pak"), mount_archive(m.pak));
  }
  // Under the key in force, as the client reads every .vrn archive.
  qm::test::write_bytes(folder / "sprites" / kMountPortraitsArchive,
                        qm::test::make_enciphered_archive(portraits_archive(), qm::shared::sprite::archive_key(),
                                                          portraits_nonce(seed)));
}

}  // namespace qm::dev_world
