/*
 * Paints one round icon for each row of trap_kinds and writes it as a PNG under the given folder.
 * draw_trap_icon lays down the disc first and then the sign picked by the kind's id, since several
 * signs cut their holes by painting kGround over their own colour. The signs use plain pixel
 * positions made for a 64-pixel icon, so a change of kTrapIconSize moves the centred parts but not
 * the rest.
 */
#include "tools/dev_world/art_traps.h"

#include <cmath>
#include <vector>

#include "client/windows/traps/trap_kinds.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr float kMid = kTrapIconSize / 2.0f;
constexpr Rgb8 kGround{18, 20, 26};
constexpr float kPi = 3.14159265f;

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the casts keep the low
// byte, so higher bits are dropped.
Rgb8 rgb(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

// A stroke of `width` pixels from (x0, y0) to (x1, y1).
void bar(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb8 colour) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::hypot(dx, dy);
  // A stroke without length has no direction, and the divisions below would be by zero.
  if (length <= 0.0f) return;
  // The normal is half the width long, so the corners lie on both sides of the line: from (0, 0)
  // to (10, 0) at width 4 it is (0, 2).
  const float nx = -dy / length * width / 2.0f;
  const float ny = dx / length * width / 2.0f;
  c.fill_polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
}

void flame(Canvas& c, Rgb8 colour) {
  c.fill_polygon({{32, 8}, {44, 26}, {47, 40}, {40, 52}, {24, 52}, {17, 40}, {21, 28}, {27, 34}}, colour);
  c.fill_polygon({{32, 28}, {38, 40}, {36, 48}, {28, 48}, {26, 40}}, kGround);
}

void snowflake(Canvas& c, Rgb8 colour) {
  for (int arm = 0; arm < 3; ++arm) {
    // The bars run through the centre, so three of them at 90, 150 and 210 degrees make six arms.
    const float a = static_cast<float>(arm) * kPi / 3.0f + kPi / 2.0f;
    const float dx = 21.0f * std::cos(a);
    const float dy = 21.0f * std::sin(a);
    bar(c, kMid - dx, kMid - dy, kMid + dx, kMid + dy, 5.0f, colour);
  }
  c.fill_ellipse(kMid, kMid, 6.0f, 6.0f, colour);
}

void droplet(Canvas& c, Rgb8 colour) {
  c.fill_ellipse(kMid, 38.0f, 14.0f, 14.0f, colour);
  c.fill_polygon({{32, 8}, {45, 33}, {19, 33}}, colour);
  c.fill_ellipse(26.0f, 38.0f, 3.0f, 4.0f, kGround);
  c.fill_ellipse(50.0f, 16.0f, 4.0f, 4.0f, colour);
}

void bolt(Canvas& c, Rgb8 colour) {
  c.fill_polygon({{38, 6}, {18, 36}, {30, 36}, {24, 58}, {46, 26}, {34, 26}, {42, 6}}, colour);
}

void jaws(Canvas& c, Rgb8 colour) {
  c.fill_ellipse(kMid, kMid, 22.0f, 22.0f, colour);
  c.fill_ellipse(kMid, kMid, 15.0f, 15.0f, kGround);
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float a = static_cast<float>(tooth) * kPi / 4.0f;
    const float side = 0.25f;
    // The tooth's base lies on the ring's inner radius of 15, a quarter radian to each side, and
    // its tip points inward at radius 7.
    c.fill_polygon({{kMid + 15.0f * std::cos(a - side), kMid + 15.0f * std::sin(a - side)},
                    {kMid + 15.0f * std::cos(a + side), kMid + 15.0f * std::sin(a + side)},
                    {kMid + 7.0f * std::cos(a), kMid + 7.0f * std::sin(a)}},
                   colour);
  }
}

void bell(Canvas& c, Rgb8 colour) {
  c.fill_ellipse(kMid, 24.0f, 13.0f, 13.0f, colour);
  c.fill_polygon({{19, 24}, {45, 24}, {50, 46}, {14, 46}}, colour);
  c.fill_rect(12, 44, 40, 4, colour);
  c.fill_ellipse(kMid, 52.0f, 5.0f, 4.0f, colour);
  c.fill_ellipse(kMid, 10.0f, 3.0f, 3.0f, colour);
}

void crossed_circle(Canvas& c, Rgb8 colour) {
  c.fill_ellipse(kMid, kMid, 22.0f, 22.0f, colour);
  c.fill_ellipse(kMid, kMid, 16.0f, 16.0f, kGround);
  bar(c, kMid - 15.0f, kMid + 15.0f, kMid + 15.0f, kMid - 15.0f, 6.0f, colour);
}

Canvas draw_trap_icon(const TrapKind& kind) {
  const Rgb8 colour = rgb(trap_kind_colour(kind.id));
  Canvas c(kTrapIconSize, kTrapIconSize);
  // The dark disc covers all but the outer 3 pixels of this one, radius 28 over 31, which leaves a
  // dim rim in the kind's colour.
  c.fill_ellipse(kMid, kMid, kMid - 1.0f, kMid - 1.0f, scaled(colour, 0.45f));
  c.fill_ellipse(kMid, kMid, kMid - 4.0f, kMid - 4.0f, kGround);
  switch (kind.id) {
    case 1: flame(c, colour); break;
    case 2: snowflake(c, colour); break;
    case 3: droplet(c, colour); break;
    case 4: bolt(c, colour); break;
    case 5: jaws(c, colour); break;
    case 6: bell(c, colour); break;
    default: crossed_circle(c, colour); break;
  }
  return c;
}

}  // namespace

std::string trap_icon_path(int kind) {
  const TrapKind* row = find_trap_kind(kind);
  return row == nullptr ? std::string() : std::string("sprites/interface/trap_") + row->stem + ".png";
}

void write_trap_icons(const std::filesystem::path& folder) {
  // The file name comes from the same id as the picture; an id that find_trap_kind did not know
  // would give an empty path, and so the folder itself as the target.
  for (const TrapKind& kind : trap_kinds) write_png(draw_trap_icon(kind), folder / trap_icon_path(kind.id));
}

}  // namespace qm::dev_world
