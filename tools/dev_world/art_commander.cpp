/*
 * Draws the crusade windows' pictures from plain shapes and writes each as a PNG below the effects
 * folder. Small helpers for thick lines, soft spots and rings serve the icon, map and unit
 * painters, each of which returns a finished canvas. No seed comes in, so the shapes and the
 * battlefield's noise are fixed. The unit sheet is made in two passes: the coloured row is painted
 * first, then read back to make the grey one.
 */
#include "tools/dev_world/art_commander.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr const char* kEffects = "sprites/effects";
constexpr int kTabIcon = 128;
constexpr int kSmallIcon = 96;
constexpr int kEllipseWidth = 128;
constexpr int kEllipseHeight = 32;
constexpr int kStoneWidth = 64;
constexpr int kStoneHeight = 96;

// Tab and action icons are tinted by the window: near-white shapes.
constexpr Rgb8 kInk{236, 232, 224};
constexpr Rgb8 kShade{40, 36, 32};
constexpr Rgb8 kVuzariv{190, 70, 70};
constexpr Rgb8 kZazuvi{70, 130, 190};
constexpr Rgb8 kGold{226, 184, 90};
constexpr Rgb8 kWood{130, 92, 56};
constexpr Rgb8 kStone{150, 144, 132};
constexpr Rgb8 kCrystal{120, 190, 236};

// The part of each unit cell the troops page shows (width, height).
constexpr std::array<std::array<int, 2>, kUnitPictures> kUnitVisible{
    {{270, 300}, {152, 296}, {300, 218}, {300, 281}, {121, 300}, {143, 300}}};

// Fills a rectangle around the line, half the width to each side along its normal, with flat ends.
// From (0, 0) to (10, 0) at width 4 the normal is (0, 2), so it covers y from -2 to 2. The lower
// bound on length prevents a division by zero when both ends coincide.
void stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb8 colour) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::max(0.001f, std::hypot(dx, dy));
  const float nx = -dy / length * width / 2.0f;
  const float ny = dx / length * width / 2.0f;
  c.fill_polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
}

// A round soft spot, opaque in the middle and clear at its edge.
void soft_ellipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb8 colour) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Distance from the pixel's centre, scaled so that 1 is the rim whatever the radii. Halfway
      // out, 0.5 * 255 = 127.5 rounds to an alpha of 128. Past the rim the alpha would turn
      // negative, hence the test.
      const float d = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
      if (d < 1.0f) c.set(x, y, colour, static_cast<std::uint8_t>(std::lround((1.0f - d) * 255.0f)));
    }
  }
}

// Both radii are in pixels and inclusive. Pixels inside the hole are left as they were, so a ring
// can go over a filled disc, as in help_icon.
void ring(Canvas& c, float cx, float cy, float outer, float inner, Rgb8 colour) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d <= outer && d >= inner) c.set(x, y, colour);
    }
  }
}

// Three panels of a folded map, the middle one slanting the other way, with gaps of 4 pixels that
// keep the folds visible.
Canvas tab_map() {
  Canvas c(kTabIcon, kTabIcon);
  c.fill_polygon({{14, 30}, {46, 18}, {46, 108}, {14, 118}}, kInk);
  c.fill_polygon({{50, 18}, {78, 30}, {78, 118}, {50, 108}}, kInk, 170);
  c.fill_polygon({{82, 30}, {114, 18}, {114, 108}, {82, 118}}, kInk);
  return c;
}

Canvas tab_teleport() {
  Canvas c(kTabIcon, kTabIcon);
  ring(c, 64, 64, 56, 44, kInk);
  ring(c, 64, 64, 34, 22, kInk);
  c.fill_ellipse(64, 64, 10, 10, kInk);
  return c;
}

Canvas tab_troops() {
  Canvas c(kTabIcon, kTabIcon);
  stroke(c, 22, 22, 104, 104, 12, kInk);
  stroke(c, 104, 22, 22, 104, 12, kInk);
  // Short, wide strokes near the lower ends of the crossed blades form the hilts.
  stroke(c, 28, 86, 42, 100, 26, kInk);
  stroke(c, 100, 86, 86, 100, 26, kInk);
  return c;
}

Canvas tab_works() {
  Canvas c(kTabIcon, kTabIcon);
  stroke(c, 34, 110, 78, 50, 14, kInk);
  c.fill_polygon({{50, 34}, {90, 14}, {116, 48}, {76, 68}}, kInk);
  return c;
}

Canvas help_icon() {
  Canvas c(kSmallIcon, kSmallIcon);
  c.fill_ellipse(48, 48, 44, 44, kShade);
  ring(c, 48, 48, 44, 38, kInk);
  // A question mark: the hook, its stem and the dot.
  c.fill_ellipse(48, 36, 18, 16, kInk);
  c.fill_ellipse(48, 36, 9, 8, kShade);
  // Cuts the lower left quarter out of the loop, which leaves the hook. The stem overlaps this
  // area, so it has to be drawn afterwards.
  c.fill_rect(30, 36, 18, 14, kShade);
  c.fill_rect(43, 46, 10, 16, kInk);
  c.fill_ellipse(48, 74, 6, 6, kInk);
  return c;
}

Canvas coin_icon() {
  Canvas c(kSmallIcon, kSmallIcon);
  // The darker disc shows as a rim 6 pixels wide around the lighter one.
  c.fill_ellipse(48, 48, 44, 44, scaled(kGold, 0.6f));
  c.fill_ellipse(48, 48, 38, 38, kGold);
  c.fill_rect(40, 40, 16, 16, scaled(kGold, 0.5f));
  return c;
}

Canvas you_icon() {
  Canvas c(kSmallIcon, kSmallIcon);
  c.fill_ellipse(48, 48, 40, 40, kShade);
  c.fill_ellipse(48, 48, 32, 32, {236, 206, 100});
  c.fill_ellipse(48, 48, 10, 10, kShade);
  return c;
}

Canvas mana_stone() {
  Canvas c(kStoneWidth, kStoneHeight);
  c.fill_polygon({{32, 2}, {58, 36}, {46, 94}, {18, 94}, {6, 36}}, scaled(kCrystal, 0.7f));
  c.fill_polygon({{32, 8}, {50, 36}, {32, 88}}, kCrystal);
  // Comes last so that it follows the finished stone, both facets included.
  c.outline(kShade);
  return c;
}

Canvas glow() {
  Canvas c(kTabIcon, kTabIcon);
  // The radius equals half the canvas, so the glow fades out right at the border and shows no cut
  // edge.
  soft_ellipse(c, 64, 64, 64, 64, kInk);
  return c;
}

Canvas ground_ellipse() {
  Canvas c(kEllipseWidth, kEllipseHeight);
  soft_ellipse(c, 64, 16, 64, 16, kInk);
  return c;
}

// The battlefield: Vuzariv's ground in the north-west, Zazuvi's in the
// south-east, a river between them with a ford where the mana stones lie.
Canvas battlefield() {
  const int side = kBattlefieldPictureSide;
  Canvas c(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The constant noise seed gives the same ground on every run, in squares of 8 pixels.
      const float shade = 0.8f + 0.2f * art_noise(9, static_cast<std::uint32_t>(x / 8), static_cast<std::uint32_t>(y / 8));
      c.set(x, y, scaled({86, 120, 70}, shade));
    }
  }
  c.fill_ellipse(70, 75, 55, 50, blended({86, 120, 70}, kVuzariv, 0.35f));
  c.fill_ellipse(180, 175, 55, 50, blended({86, 120, 70}, kZazuvi, 0.35f));
  // Order matters here: the ford covers the river and the path covers the ford. The ford lies
  // along the river's middle stretch and is 18 wide against 16, so it hides the water there. The
  // path joins the centres of the two grounds and crosses at (125, 125), the middle of the ford.
  stroke(c, 0, 250, 250, 0, 16, {60, 100, 150});
  stroke(c, 100, 150, 150, 100, 18, {150, 130, 90});
  stroke(c, 70, 75, 180, 175, 4, {150, 130, 90});
  c.frame_rect(0, 0, side, side, kShade);
  return c;
}

// Paints one unit with its cell's corner at (left, top). The picture must be 0 to 5, because it
// indexes kUnitVisible before the switch. Shapes should stay within w by h, the only part of the
// cell the page shows.
void draw_unit(Canvas& c, int picture, int left, int top) {
  const float w = static_cast<float>(kUnitVisible[static_cast<std::size_t>(picture)][0]);
  const float h = static_cast<float>(kUnitVisible[static_cast<std::size_t>(picture)][1]);
  const float x = static_cast<float>(left);
  const float y = static_cast<float>(top);
  const float cx = x + w / 2.0f;
  switch (picture) {
    case 0:  // a stone golem, broad and heavy
      // Fixed pixel sizes that fill the visible 270 x 300 exactly: the right arm ends at 230 + 40
      // and the legs at 220 + 80. Changing that entry of kUnitVisible does not resize the golem.
      c.fill_rect(left + 40, top + 70, 190, 150, kStone);
      c.fill_rect(left + 100, top + 20, 70, 55, scaled(kStone, 0.9f));
      c.fill_rect(left, top + 80, 40, 150, scaled(kStone, 0.8f));
      c.fill_rect(left + 230, top + 80, 40, 150, scaled(kStone, 0.8f));
      c.fill_rect(left + 60, top + 220, 60, 80, scaled(kStone, 0.7f));
      c.fill_rect(left + 150, top + 220, 60, 80, scaled(kStone, 0.7f));
      c.fill_rect(left + 110, top + 40, 50, 10, kVuzariv);
      break;
    // Pictures 1 and 4 share this drawing. Widths are mostly fractions of w, so it fits both 152
    // and 121 pixels: the shield comes out 45 and 36 wide. Only the coat's colour depends on the
    // picture.
    case 1:  // a knight on foot with a tall shield
    case 4:
      c.fill_ellipse(cx, y + 30, w * 0.18f, 26, scaled(kStone, 1.1f));
      c.fill_polygon({{cx - w * 0.32f, y + 60}, {cx + w * 0.32f, y + 60}, {cx + w * 0.24f, y + h}, {cx - w * 0.24f, y + h}},
                     picture == 1 ? kVuzariv : kZazuvi);
      c.fill_rect(left, top + 80, static_cast<int>(w * 0.3f), static_cast<int>(h * 0.5f), scaled(kStone, 0.9f));
      stroke(c, x + w * 0.9f, y + 10, x + w * 0.9f, y + h * 0.7f, 6, kInk);
      break;
    case 2:  // a war beetle, wide and low
      c.fill_ellipse(cx, y + h * 0.5f, w * 0.45f, h * 0.36f, {90, 70, 50});
      c.fill_ellipse(x + w * 0.12f, y + h * 0.45f, w * 0.1f, h * 0.14f, {60, 46, 34});
      for (int leg = 0; leg < 3; ++leg) {
        // With w = 300 the legs start at 90, 150 and 210, and each foot lands 20 pixels further
        // left.
        const float lx = x + w * (0.3f + 0.2f * leg);
        stroke(c, lx, y + h * 0.7f, lx - 20, y + h - 4, 8, {60, 46, 34});
      }
      break;
    case 3:  // a catapult: a frame on wheels and its arm
      c.fill_rect(left + 20, top + 190, 260, 30, kWood);
      // The wheels reach down to 240 + 38 = 278, just inside the visible height of 281.
      c.fill_ellipse(x + 60, y + 240, 38, 38, scaled(kWood, 0.7f));
      c.fill_ellipse(x + 240, y + 240, 38, 38, scaled(kWood, 0.7f));
      stroke(c, x + 150, y + 200, x + 60, y + 20, 16, kWood);
      c.fill_ellipse(x + 55, y + 24, 22, 18, kStone);
      break;
    case 5:  // a rider: the horse's body under the knight
      // The horse goes first so the rider covers it. With h = 300 its back is at 204 - 48 = 156
      // while the coat reaches down to 180, so the rider appears seated rather than floating
      // above.
      c.fill_ellipse(cx, y + h * 0.68f, w * 0.48f, h * 0.16f, {120, 90, 70});
      stroke(c, cx - w * 0.3f, y + h * 0.75f, cx - w * 0.3f, y + h, 10, {120, 90, 70});
      stroke(c, cx + w * 0.3f, y + h * 0.75f, cx + w * 0.3f, y + h, 10, {120, 90, 70});
      c.fill_ellipse(cx, y + 28, w * 0.18f, 24, scaled(kStone, 1.1f));
      c.fill_polygon({{cx - w * 0.3f, y + 56}, {cx + w * 0.3f, y + 56}, {cx + w * 0.22f, y + h * 0.6f}, {cx - w * 0.22f, y + h * 0.6f}},
                     kZazuvi);
      break;
    default: break;
  }
}

Canvas unit_sheet() {
  Canvas c(kUnitCell * kUnitPictures, kUnitCell * 2);
  for (int p = 0; p < kUnitPictures; ++p) draw_unit(c, p, p * kUnitCell, 0);
  // The row for units the points cannot pay for: the same pictures in grey.
  for (int y = 0; y < kUnitCell; ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Rgba8 p = c.at(x, y);
      // Clear pixels are skipped, which leaves the grey row's background clear too.
      if (p.a == 0) continue;
      // A weighted brightness of 3, 5 and 2 tenths, then darkened to 6 tenths, in integer steps.
      // White gives 255 and then 153, the highest possible result, so the byte cannot overflow.
      // The stone colour (150, 144, 132) gives 143, then 85.
      const auto grey = static_cast<std::uint8_t>((p.rgb.r * 3 + p.rgb.g * 5 + p.rgb.b * 2) / 10 * 6 / 10);
      c.set(x, y + kUnitCell, {grey, grey, grey}, p.a);
    }
  }
  return c;
}

}  // namespace

// The pictures do not depend on one another, so these calls can stand in any order.
void write_commander_art(const std::filesystem::path& folder) {
  const std::filesystem::path effects = folder / kEffects;
  write_png(tab_map(), effects / "cmdr_tab_map.png");
  write_png(tab_teleport(), effects / "cmdr_tab_teleport.png");
  write_png(tab_troops(), effects / "cmdr_tab_troops.png");
  write_png(tab_works(), effects / "cmdr_tab_works.png");
  write_png(help_icon(), effects / "cmdr_help.png");
  write_png(coin_icon(), effects / "cmdr_coin.png");
  write_png(you_icon(), effects / "cmdr_you.png");
  write_png(mana_stone(), effects / "cmdr_mana_stone.png");
  write_png(glow(), effects / "cmdr_glow.png");
  write_png(ground_ellipse(), effects / "cmdr_ellipse.png");
  write_png(battlefield(), effects / "crusade_map_2ndmiddle.png");
  write_png(unit_sheet(), effects / "cmdr_units.png");
}

}  // namespace qm::dev_world
