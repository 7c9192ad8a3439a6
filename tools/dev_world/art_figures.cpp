/*
 * Draws people, their hair and belts, and pets out of boxes, ovals and polygons. Each drawing
 * function turns the direction into a screen step, paints a clear cell of its own in coordinates
 * around the foot point, and then lays that cell on the caller's canvas with the foot at the given
 * spot. Outlines are made in the private cell, before it meets what the canvas already holds.
 * Figure, hair and belt share the same head position and body widths, so layers drawn with the
 * same foot and direction fit together.
 */
#include "tools/dev_world/art_figures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qm::dev_world {

namespace {

// Direction d of the client (1 north, clockwise) as a step on screen.
struct Facing {
  // Both are -1, 0 or 1. A positive fy faces the viewer, a negative one faces away, and 0 is a
  // pure side view; the drawing code branches on these signs.
  int fx = 0;
  int fy = 1;
};

Facing facing_of(int direction) {
  static constexpr Facing kSteps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  // Anything outside 1 to 8 is drawn as 5, facing the viewer.
  if (direction < 1 || direction > 8) direction = 5;
  return kSteps[direction - 1];
}

constexpr Rgb8 kEye{34, 26, 22};
constexpr Rgb8 kBoot{74, 50, 34};
constexpr Rgb8 kHorn{206, 194, 160};
constexpr Rgb8 kHairLine{70, 70, 70};
constexpr Rgb8 kBelt{78, 50, 32};

// Drawing in foot-point coordinates (y grows downward, 0 the foot row).
class Body {
 public:
  explicit Body(Canvas& canvas) : c_(canvas) {}
  // The right and bottom edges are not included: left -2 and right 3 cover the five columns -2 to
  // 2, centred on the foot.
  void box(int left, int top, int right, int bottom, Rgb8 colour) {
    c_.fill_rect(kFigureFootX + left, kFigureFootY + top, right - left, bottom - top, colour);
  }
  void pixel(int x, int y, Rgb8 colour) { c_.set(kFigureFootX + x, kFigureFootY + y, colour); }
  void clear(int x, int y) { c_.set(kFigureFootX + x, kFigureFootY + y, Rgb8{}, 0); }
  // An ellipse over whole pixels: columns cx - rx .. cx + rx, rows likewise.
  void oval(int cx, int cy, float rx, float ry, Rgb8 colour) {
    // The half added to the centre points at the middle of pixel cx, and the half on the radius
    // takes in the outermost pixels whole.
    c_.fill_ellipse(kFigureFootX + cx + 0.5f, kFigureFootY + cy + 0.5f, rx + 0.5f, ry + 0.5f, colour);
  }
  // Takes the points by value, as it shifts them into the cell in place.
  void polygon(std::vector<ArtPoint> points, Rgb8 colour) {
    for (ArtPoint& p : points) {
      p.x += kFigureFootX;
      p.y += kFigureFootY;
    }
    c_.fill_polygon(points, colour);
  }
  bool drawn(int x, int y) const { return c_.at(kFigureFootX + x, kFigureFootY + y).a != 0; }

 private:
  Canvas& c_;
};

// Middle row of the head; the hair is measured from it too, so the two must move together.
constexpr int kHeadY = -42;

int head_x(Facing f) { return f.fx; }

void draw_legs(Body& b, Facing f, int pose, Rgb8 trousers) {
  const Rgb8 far_leg = scaled(trousers, 0.82f);
  if (f.fy == 0) {
    // Seen from the side the legs swing along the facing.
    const int spread = pose == 0 ? 0 : (pose == 1 ? 3 : 2);
    const int front = pose == 2 ? -1 : 1;
    // Pose 1 puts the near leg 3 pixels forward and the far one 3 back; pose 2 puts the near leg 2
    // back and the far one 2 forward.
    const int near_x = spread * f.fx * front;
    const int far_x = -near_x;
    const auto leg = [&](int x, Rgb8 colour) {
      b.box(x - 2, -16, x + 2, -2, colour);
      // The boot is one pixel longer on the side it faces, for the toes.
      b.box(x - 2 + (f.fx < 0 ? -1 : 0), -2, x + 2 + (f.fx > 0 ? 1 : 0), 1, kBoot);
    };
    // Far leg first: when standing, both share one place and the near leg covers it.
    leg(far_x, far_leg);
    leg(near_x, trousers);
    return;
  }
  const int s = f.fx;
  // Seen from the front or back, a step shows as one foot raised two rows: the left in pose 1, the
  // right in pose 2.
  const int lift_left = pose == 1 ? 2 : 0;
  const int lift_right = pose == 2 ? 2 : 0;
  b.box(-5 + s, -16, -1 + s, -2 - lift_left, trousers);
  b.box(-5 + s, -2 - lift_left, -1 + s, 1 - lift_left, kBoot);
  b.box(1 + s, -16, 5 + s, -2 - lift_right, trousers);
  b.box(1 + s, -2 - lift_right, 5 + s, 1 - lift_right, kBoot);
}

void draw_arm(Body& b, int left, int swing, Rgb8 sleeve, Rgb8 skin) {
  b.box(left, -32 + swing, left + 3, -21 + swing, sleeve);
  b.box(left, -21 + swing, left + 3, -18 + swing, skin);
}

void draw_torso(Body& b, Facing f, const FigureLook& look) {
  // The trunk covers 2 * hw + 1 columns: 11 from the side, 13 on a diagonal, 15 straight on.
  // draw_figure and draw_belt make the same choice, so change all three together.
  const int hw = f.fy == 0 ? 5 : (f.fx != 0 ? 6 : 7);
  const int left = -hw;
  const int right = hw + 1;
  b.box(left, -33, right, -15, look.tunic);
  if (look.skirt) {
    b.polygon({{float(left), -16.0f}, {float(right), -16.0f}, {float(right + 2), -8.0f}, {float(left - 2), -8.0f}},
              look.tunic);
  }
  // A lit and a shaded edge give the body some volume.
  b.box(left, -33, left + 1, look.skirt ? -9 : -15, scaled(look.tunic, 1.14f));
  b.box(right - 1, -33, right, look.skirt ? -9 : -15, scaled(look.tunic, 0.84f));
  // Taking off the top corners rounds the shoulders. It has to follow the edge strips, which would
  // fill them again.
  b.clear(left, -33);
  b.clear(right - 1, -33);
  b.box(-2, -35, 3, -33, look.skin);
}

void draw_face(Body& b, Facing f, Rgb8 skin) {
  const int hx = head_x(f);
  if (f.fy < 0) return;
  if (f.fy == 0) {
    // The corrections keep the eye one column wide either way, as the right edge is not included:
    // facing right it covers hx + 4, facing left hx - 5.
    b.box(hx + 4 * f.fx - (f.fx < 0 ? 1 : 0), -44, hx + 4 * f.fx + (f.fx > 0 ? 1 : 0), -42, kEye);
    b.box(hx + 8 * f.fx, -42, hx + 8 * f.fx + 1, -40, skin);
    return;
  }
  const int s = 2 * f.fx;
  b.box(hx - 3 + s, -44, hx - 2 + s, -42, kEye);
  b.box(hx + 3 + s, -44, hx + 4 + s, -42, kEye);
  b.box(hx - 1 + s, -39, hx + 2 + s, -38, scaled(skin, 0.72f));
}

}  // namespace

// Parts are painted from back to front: far arm, legs, trunk, near arm, head, then face. Pose 0
// stands, and 1 and 2 are opposite steps.
void draw_figure(Canvas& canvas, int foot_x, int foot_y, const FigureLook& look, int direction, int pose) {
  const Facing f = facing_of(direction);
  Canvas cell(kFigureCellWidth, kFigureCellHeight);
  Body b(cell);
  const Rgb8 trousers = blended(scaled(look.tunic, 0.5f), Rgb8{64, 58, 52}, 0.5f);
  const Rgb8 sleeve = scaled(look.tunic, 0.8f);
  const int hw = f.fy == 0 ? 5 : (f.fx != 0 ? 6 : 7);
  const int swing = pose == 0 ? 0 : (pose == 1 ? 1 : -1);

  // The arm away from a diagonal facing hides partly behind the body.
  if (f.fy != 0 && f.fx != 0) {
    // Overlaps the trunk by one column, which the trunk then covers: with hw 6 and facing right,
    // the arm takes columns -8 to -6 and the trunk starts at -6.
    const int far_left = f.fx > 0 ? -hw - 2 : hw;
    draw_arm(b, far_left, -swing, scaled(sleeve, 0.85f), scaled(look.skin, 0.85f));
  }
  draw_legs(b, f, pose, trousers);
  draw_torso(b, f, look);
  if (f.fy == 0) {
    // From the side the arm lies on the trunk and swings along the facing by two pixels, instead
    // of up and down.
    draw_arm(b, -1 + 2 * swing * f.fx, 0, sleeve, look.skin);
  } else if (f.fx != 0) {
    draw_arm(b, f.fx > 0 ? hw + 1 : -hw - 3, swing, sleeve, look.skin);
  } else {
    draw_arm(b, -hw - 3, swing, sleeve, look.skin);
    draw_arm(b, hw + 1, -swing, sleeve, look.skin);
  }

  const int hx = head_x(f);
  const float rx = f.fy == 0 ? 6.5f : 7.0f;
  const Rgb8 line = outline_colour(look.tunic);
  // A dark oval one pixel larger goes under the skin, so the head stays set off from the neck and
  // trunk inside the same cell.
  b.oval(hx, kHeadY, rx + 1.0f, 8.0f, line);
  b.oval(hx, kHeadY, rx, 7.0f, look.skin);
  if (look.horns) {
    b.polygon({{float(hx - 6), -46.0f}, {float(hx - 8), -53.0f}, {float(hx - 2), -48.0f}}, kHorn);
    // Mirrors the other horn around the middle of pixel hx, so -6 and -8 become 7 and 9.
    b.polygon({{float(hx + 7), -46.0f}, {float(hx + 9), -53.0f}, {float(hx + 3), -48.0f}}, kHorn);
  }
  draw_face(b, f, look.skin);
  cell.outline(line);
  canvas.draw(cell, foot_x - kFigureFootX, foot_y - kFigureFootY);
}

void draw_hair(Canvas& canvas, int foot_x, int foot_y, int direction, int style, bool long_hair, Rgb8 hair) {
  const Facing f = facing_of(direction);
  const Rgb8 shade = scaled(hair, 0.83f);
  Canvas cell(kFigureCellWidth, kFigureCellHeight);
  Body b(cell);
  const int hx = head_x(f);
  // Which pixels of the head (and a rim around it) the hair covers.
  const auto covered = [&](int dx, int y) {
    // From behind, hair covers the whole back of the head down to row -38. The tests after it free
    // the face, more or less of it by view.
    if (f.fy < 0) return y <= -38;
    if (y <= -46) return true;
    const int back = -dx * f.fx;  // > 0 on the side away from the facing
    // Facing right, dx -3 gives back 3 and is covered, while dx 3 gives -3 and stays face.
    if (f.fy == 0) return y <= -38 && back >= 1;
    if (f.fx != 0) return (y <= -41 && std::abs(dx) >= 5) || (y <= -39 && back >= 4);
    return y <= -41 && std::abs(dx) >= 5;
  };
  for (int y = -51; y <= -34; ++y) {
    for (int dx = -9; dx <= 9; ++dx) {
      const float nx = (dx + 0.0f) / 8.0f;
      const float ny = (y - kHeadY) / 8.5f;
      // The ellipse is slightly larger than the skin's oval, so the hair stands out around the
      // head.
      if (nx * nx + ny * ny > 1.0f || !covered(dx, y)) continue;
      b.pixel(hx + dx, y, y >= -40 ? shade : hair);
    }
  }
  if (long_hair) {
    // Long hair falls behind the shoulders, leaving the nape and the face free.
    for (int y = -40; y <= -29; ++y) {
      for (int dx = -7; dx <= 7; ++dx) {
        const bool beside = std::abs(dx) >= 5;
        const bool behind = f.fy == 0 && -dx * f.fx >= 2;
        if (beside || behind) b.pixel(hx + dx, y, y >= -33 ? shade : hair);
      }
    }
  }
  // Styles repeat in threes: 1 and 4 both have spikes, 2 and 5 a knot, 0 and 3 neither.
  switch (style % 3) {
    case 1:
      for (int spike : {-4, 0, 4}) b.box(hx + spike, -52, hx + spike + 2, -50, hair);
      break;
    // The knot sits away from the facing, or in the middle when fx is 0.
    case 2: b.oval(hx - 4 * f.fx, -50, 2.5f, 2.5f, hair); break;
    default: break;
  }
  cell.outline(kHairLine);
  canvas.draw(cell, foot_x - kFigureFootX, foot_y - kFigureFootY);
}

void draw_belt(Canvas& canvas, int foot_x, int foot_y, int direction, Rgb8 buckle) {
  const Facing f = facing_of(direction);
  Canvas cell(kFigureCellWidth, kFigureCellHeight);
  Body b(cell);
  const int hw = f.fy == 0 ? 5 : (f.fx != 0 ? 6 : 7);
  // Two rows ending where the tunic's box ends. No outline is added, as the belt lies on a
  // finished figure.
  b.box(-hw, -17, hw + 1, -15, kBelt);
  if (f.fy > 0) b.box(f.fx * 2 - 1, -17, f.fx * 2 + 2, -15, buckle);
  canvas.draw(cell, foot_x - kFigureFootX, foot_y - kFigureFootY);
}

void draw_pet(Canvas& canvas, int foot_x, int foot_y, Rgb8 base, int direction, int pose) {
  const Facing f = facing_of(direction);
  Canvas cell(kFigureCellWidth, kFigureCellHeight);
  Body b(cell);
  const Rgb8 dark = scaled(base, 0.75f);
  const int step = pose == 0 ? 0 : (pose == 1 ? 1 : -1);
  if (f.fy == 0) {
    for (int leg : {-6, -3, 3, 6}) {
      // Pose 1 lifts the two legs left of the middle, pose 2 the two on the right. The test for
      // step 0 is needed, or a standing pet would lift its right legs.
      const int lift = (leg < 0) == (step > 0) && step != 0 ? 1 : 0;
      b.box(leg, -6, leg + 2, 1 - lift, dark);
    }
    b.oval(0, -9, 8.0f, 4.5f, base);
    // The tail is one column at the end opposite the head.
    b.box(-9 * f.fx - (f.fx > 0 ? 1 : 0), -15, -9 * f.fx + (f.fx < 0 ? 1 : 0), -9, dark);
    b.oval(8 * f.fx, -15, 4.5f, 4.5f, base);
    b.polygon({{float(7 * f.fx), -18.0f}, {float(5 * f.fx), -23.0f}, {float(10 * f.fx), -19.0f}}, dark);
    b.pixel(10 * f.fx, -16, kEye);
  } else {
    const int hx = f.fx * 4;
    // The left leg rises in pose 1 and the right one in pose 2, by one row.
    for (int leg : {-5, 3}) b.box(leg + f.fx, -5, leg + f.fx + 3, 1 - (leg < 0 ? std::max(step, 0) : std::max(-step, 0)), dark);
    b.oval(0, -9, f.fx != 0 ? 7.5f : 6.0f, 5.5f, base);
    // The head sits lower when it faces the viewer, in front of the body, and higher when turned
    // away.
    b.oval(hx, f.fy > 0 ? -13 : -16, 5.0f, 4.5f, base);
    b.polygon({{float(hx - 5), -17.0f}, {float(hx - 5), -23.0f}, {float(hx - 1), -19.0f}}, dark);
    b.polygon({{float(hx + 5), -17.0f}, {float(hx + 5), -23.0f}, {float(hx + 1), -19.0f}}, dark);
    if (f.fy > 0) {
      b.box(hx - 3, -15, hx - 1, -13, kEye);
      b.box(hx + 2, -15, hx + 4, -13, kEye);
    }
  }
  cell.outline(outline_colour(base));
  canvas.draw(cell, foot_x - kFigureFootX, foot_y - kFigureFootY);
}

}  // namespace qm::dev_world
