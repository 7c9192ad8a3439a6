/*
 * Paints the interface pictures in code and writes them as PNGs. The list built by pieces() pairs
 * a picture's path and size with the painter that fills it; skin_pictures() reports the first half
 * of those pairs and write_window_skin() runs the second, so the reported list and the written
 * pictures stay in step. A painter gets a fresh canvas of the listed size and a Style whose metal
 * colour is the one thing that depends on the seed. Some painters follow the canvas size, while
 * others use fixed coordinates and fit only the size listed for them.
 */
#include "tools/dev_world/art_skin.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/ui/skin/skin_table.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Pictures the client draws by name with source rectangles of its own: the
// sizes its drawing code cuts them by.
constexpr const char* kTribalLight = skin::kTribalLight;
constexpr const char* kPlateHalo = "sprites/effects/npcplate_halo.png";
constexpr const char* kPlateIcons = "sprites/effects/npcplate_icons.png";
// The name plates cut their icon sheet into 15 columns and 2 rows and show a
// cell 52 by 64.
constexpr int kPlateIconColumns = 15;
constexpr int kPlateIconRows = 2;
// With the counts above, the whole sheet is 15 x 52 = 780 pixels wide and 2 x 64 = 128 high, the
// size pieces() gives it.
constexpr int kPlateIconWidth = 52;
constexpr int kPlateIconHeight = 64;

constexpr Rgb8 kEdge{18, 16, 14};
constexpr Rgb8 kPanel{30, 28, 32};
constexpr Rgb8 kLight{226, 222, 212};

// Handed to painters that ignore it as well, so that they all fit the one Painter signature.
struct Style {
  Rgb8 metal;  // the frames' bronze, shifted a little by the seed
};

// The distance of a pixel's centre from the border of a w x h rectangle whose
// corners are rounded by `radius`.
float depth(int x, int y, int w, int h, float radius) {
  const float px = x + 0.5f;
  const float py = y + 0.5f;
  // The nearest point of the rectangle shrunk by `radius`. std::clamp needs its low bound no
  // higher than its high one, so both sides must be at least twice `radius`.
  const float cx = std::clamp(px, radius, w - radius);
  const float cy = std::clamp(py, radius, h - radius);
  // Both coordinates move only in a corner square, where the depth is measured from the arc and
  // turns negative outside it. In a 20 x 20 box with radius 8, pixel (0, 0) lies 10.6 from (8, 8),
  // which gives -2.6.
  if (cx != px && cy != py) return radius - std::hypot(px - cx, py - cy);
  return std::min({px, py, w - px, h - py});
}

// A framed box: a dark rim, a bevelled metal band, a dark line, then the fill.
void framed_box(Canvas& c, const Style& s, int band, Rgb8 fill, std::uint8_t fill_alpha, float radius) {
  // The frame takes 4 + band pixels on each side: 2 of rim, the band, 2 of dark line. A band of 10
  // starts the fill 14 pixels in.
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = depth(x, y, c.width(), c.height(), radius);
      // Pixels beyond the rounded corners are left as the canvas was created.
      if (d <= 0.0f) continue;
      if (d < 2.0f) {
        c.set(x, y, kEdge);
      } else if (d < 2.0f + band) {
        // t runs from 0 to 1 across the band, so the metal goes from 1.25 times its colour at the
        // outer side to 0.7 at the inner one, which gives the bevel.
        const float t = (d - 2.0f) / band;
        c.set(x, y, scaled(s.metal, 1.25f - 0.55f * t));
      } else if (d < 4.0f + band) {
        c.set(x, y, kEdge);
      } else {
        // A soft inner shadow just inside the frame.
        const float shade = std::min(1.0f, (d - 4.0f - band) / 6.0f);
        // The fill starts at 0.6 of its colour beside the frame and reaches the full colour 6
        // pixels further in. `fill_alpha` applies here alone, not to the frame.
        c.set(x, y, scaled(fill, 0.6f + 0.4f * shade), fill_alpha);
      }
    }
  }
}

void window_bg(Canvas& c, const Style& s) { framed_box(c, s, 10, kPanel, 236, 8.0f); }

void header_bg(Canvas& c, const Style& s) {
  framed_box(c, s, 4, Rgb8{54, 48, 46}, 255, 6.0f);
  // The frame with band 4 ends 8 pixels in, so the rows start there and replace the plain fill and
  // its inner shadow. A different band needs a different 8 here and in the fill_rect below.
  for (int y = 8; y < c.height() - 8; ++y) {
    const Rgb8 shade = blended(Rgb8{58, 50, 46}, Rgb8{32, 28, 28}, static_cast<float>(y) / c.height());
    c.fill_rect(8, y, c.width() - 16, 1, shade);
  }
}

void header_side(Canvas& c, const Style& s) {
  c.fill_rect(0, 3, c.width(), 2, s.metal);
  c.fill_rect(0, 5, c.width(), 1, kEdge);
  // A small diamond at the left end, painted after the lines so that it lies on top of them.
  c.fill_polygon({{0, 4}, {3, 1}, {6, 4}, {3, 7}}, scaled(s.metal, 1.2f));
}

void header_notch(Canvas& c, const Style& s) {
  c.fill_rect(0, 4, c.width(), 3, s.metal);
  c.fill_rect(0, 7, c.width(), 1, kEdge);
  const float mid = c.width() / 2.0f;
  // Three nested diamonds, largest first: each later one covers the middle of the one before and
  // leaves a dark rim, then metal, then a lighter core. They reach row 26 whatever the canvas
  // height.
  c.fill_polygon({{mid, 1}, {mid + 14, 13}, {mid, 26}, {mid - 14, 13}}, kEdge);
  c.fill_polygon({{mid, 3}, {mid + 11, 13}, {mid, 24}, {mid - 11, 13}}, s.metal);
  c.fill_polygon({{mid, 8}, {mid + 5, 13}, {mid, 19}, {mid - 5, 13}}, scaled(s.metal, 1.3f));
}

// White pictures the client tints: their alpha carries the shape.
void fading_band(Canvas& c, float strength, float power) {
  for (int y = 0; y < c.height(); ++y) {
    // 1 on the middle row, falling to 0.5 at the top edge.
    const float across = 1.0f - 0.5f * std::fabs(y - c.height() / 2.0f) / (c.height() / 2.0f);
    for (int x = 0; x < c.width(); ++x) {
      // Strongest at the left. A power above 1 drops faster, one below 1 holds longer: halfway
      // along the middle row, strength 80 with power 1.2 leaves alpha 35, and 236 with power 0.8
      // leaves 136. Strength must stay within 255 to fit the byte.
      const float along = std::pow(1.0f - static_cast<float>(x) / c.width(), power);
      c.set(x, y, kLight, static_cast<std::uint8_t>(std::lround(strength * along * across)));
    }
  }
}

void chevrons(Canvas& c, float strength) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // The shift grows with the distance from the middle row, which bends the stripes into
      // chevrons pointing right. At height 128 a stripe covers columns 24-27 on row 64 and columns
      // 12-15 ten rows above it.
      const int stripe = (x + static_cast<int>(std::fabs(y - c.height() / 2.0f) * 1.2f)) % 24;
      if (stripe >= 4) continue;
      const float fade = 1.0f - static_cast<float>(x) / c.width();
      c.set(x, y, kLight, static_cast<std::uint8_t>(std::lround(strength * fade)));
    }
  }
}

// Only the alpha falls off; the colour stays kLight up to the rim. The centre may sit on an edge:
// the tab glow is centred on the bottom of its picture, so just the upper half of its ellipse
// shows.
void glow(Canvas& c, float strength, float power, float cx, float cy, float rx, float ry) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float r = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
      // Besides trimming the ellipse, this keeps the base of pow positive; a negative base with a
      // fractional power gives NaN.
      if (r >= 1.0f) continue;
      c.set(x, y, kLight, static_cast<std::uint8_t>(std::lround(strength * std::pow(1.0f - r, power))));
    }
  }
}

// The same falloff with the colour darkened as it fades: the ground marks
// add a picture's colour whatever its alpha, so where it does not glow it
// must be black.
void lit_glow(Canvas& c, float strength, float power, float cx, float cy, float rx, float ry) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // The radii may exceed the picture: the 32 x 32 tile mark uses 23, and its corner pixels lie
      // 21.9 from the middle, so even they are lit.
      const float r = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
      if (r >= 1.0f) continue;
      // Strength becomes a share of full light, at most 1 for strengths up to 255. With strength
      // 255 and power 1.5, halfway out gives f = 0.35, so red is 80 and alpha 90.
      const float f = strength / 255.0f * std::pow(1.0f - r, power);
      const auto lit = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
      c.set(x, y, Rgb8{lit(kLight.r), lit(kLight.g), lit(kLight.b)},
            static_cast<std::uint8_t>(std::lround(255.0f * f)));
    }
  }
}

// A thin, dim circle of marks: many are added over each other on the ground.
void rune_ring(Canvas& c, const Style&) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  const float radius = std::min(cx, cy) - 4.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float dx = x + 0.5f - cx;
      const float dy = y + 0.5f - cy;
      const float off = std::fabs(std::hypot(dx, dy) - radius);
      // Eight notches, so the turning of the rune shows.
      const bool notch = std::fmod(std::atan2(dy, dx) + 3.2f, 0.785f) < 0.2f;
      // Adding 3.2, just over pi, keeps the angle positive for fmod, and 0.785 is about an eighth
      // of a turn. The seam at the far left falls inside a notch, so its two parts join into one
      // gap of the usual width.
      if (off >= 1.5f || notch) continue;
      // Peaks at 0.45, which is alpha 115, on the circle itself and reaches 0 at 1.5 pixels to
      // either side.
      const float f = 0.45f * (1.0f - off / 1.5f);
      const auto lit = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
      c.set(x, y, Rgb8{lit(kLight.r), lit(kLight.g), lit(kLight.b)},
            static_cast<std::uint8_t>(std::lround(255.0f * f)));
    }
  }
}

// Premultiplied light at `f` of full strength: the click mark adds these too.
void lit_pixel(Canvas& c, int x, int y, float f) {
  // `f` must lie between 0 and 1, as a larger value would not fit the byte.
  const auto lit = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
  c.set(x, y, Rgb8{lit(kLight.r), lit(kLight.g), lit(kLight.b)},
        static_cast<std::uint8_t>(std::lround(255.0f * f)));
}

// The click mark's widening ring: a bright band a few pixels wide.
void click_ring(Canvas& c, const Style&) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  // The radius stops 4 pixels short of the nearer sides and the band reaches 3 beyond it, so the
  // ring is not cut off.
  const float radius = std::min(cx, cy) - 4.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float off = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius);
      if (off < 3.0f) lit_pixel(c, x, y, 1.0f - off / 3.0f);
    }
  }
}

// The cross over a tile nobody can walk on: two bars corner to corner.
void click_cross(Canvas& c, const Style&) {
  const float w = static_cast<float>(c.width());
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float px = x + 0.5f;
      const float py = y + 0.5f;
      // The distance to the nearer diagonal. The second term uses the width alone, so the bars
      // meet the corners only on a square canvas.
      const float off = std::min(std::fabs(px - py), std::fabs(px + py - w)) / std::sqrt(2.0f);
      // Keeps the bars 3 pixels away from the border, so crosses on neighbouring tiles do not
      // touch.
      const float edge = std::min({px, py, w - px, c.height() - py});
      if (off < 3.0f && edge > 3.0f) lit_pixel(c, x, y, 1.0f - off / 3.0f);
    }
  }
}

void button_box(Canvas& c, const Style& s) { framed_box(c, s, 5, Rgb8{44, 38, 36}, 255, 10.0f); }

void close_icon(Canvas& c, const Style&) {
  // Steps a 4 x 4 block along both diagonals. The two arms cover rows and columns 4 to 26, which
  // suits a canvas about 32 pixels square.
  for (int i = 6; i < 26; ++i) {
    c.fill_rect(i - 2, i - 2, 4, 4, Rgb8{206, 196, 180});
    c.fill_rect(31 - i - 2, i - 2, 4, 4, Rgb8{206, 196, 180});
  }
  // Comes last so that it follows the finished shape; the other outlined icons keep this order
  // too.
  c.outline(kEdge);
}

void pattern(Canvas& c, const Style&) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float edge = std::min({x, y, c.width() - 1 - x, c.height() - 1 - y}) / 48.0f;
      if (edge < 1.0f) {
        c.set(x, y, Rgb8{}, static_cast<std::uint8_t>(std::lround(70.0f * (1.0f - edge))));
      } else if ((x + y) % 16 == 0) {
        c.set(x, y, kLight, 10);
      }
    }
  }
}

void check_mark(Canvas& c, const Style&) {
  // Fixed coordinates reaching 29 across and 26 down, so the canvas has to be larger than that.
  c.fill_polygon({{4, 16}, {9, 11}, {13, 16}, {24, 5}, {29, 10}, {13, 26}}, kLight);
  c.outline(kEdge);
}

void minus_icon(Canvas& c, const Style&) {
  // The length follows the canvas but the rows are fixed at 5 to 9, unlike the plus sign, whose
  // bars are centred by size.
  c.fill_rect(4, 5, c.width() - 8, 5, kLight);
  c.outline(kEdge);
}

void plus_icon(Canvas& c, const Style&) {
  c.fill_rect(4, c.height() / 2 - 2, c.width() - 8, 5, kLight);
  c.fill_rect(c.width() / 2 - 2, 4, 5, c.height() - 8, kLight);
  c.outline(kEdge);
}

// Uses the same rounded contour as framed_box, but with a flat 3-pixel band and no bevel or inner
// shadow.
void paper(Canvas& c, const Style& s) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = depth(x, y, c.width(), c.height(), 12.0f);
      if (d <= 0.0f) continue;
      if (d < 3.0f) {
        c.set(x, y, scaled(s.metal, 0.55f));
      } else if (d < 5.0f) {
        c.set(x, y, kEdge, 220);
      } else {
        c.set(x, y, Rgb8{40, 36, 34}, 250);
      }
    }
  }
}

void tab_line(Canvas& c, const Style&) {
  // 48 pixels fade in, 32 stay, 48 fade out.
  for (int x = 0; x < c.width(); ++x) {
    // Built for a width of 128: column 0 gives 0, columns 48 to 79 give 1 and column 127 gives 0.
    // On a wider canvas the ramp would turn negative, which the max below holds at 0.
    const float ramp = x < 48 ? x / 48.0f : (x >= 80 ? (127 - x) / 48.0f : 1.0f);
    c.fill_rect(x, 2, 1, 2, kLight, static_cast<std::uint8_t>(std::lround(230.0f * std::max(ramp, 0.0f))));
  }
}

void down_triangle(Canvas& c, const Style&) {
  c.fill_polygon({{0, 0}, {static_cast<float>(c.width()), 0}, {c.width() / 2.0f, static_cast<float>(c.height())}},
                 kLight);
}

void up_triangle(Canvas& c, const Style&) {
  c.fill_polygon({{0, static_cast<float>(c.height())}, {static_cast<float>(c.width()), static_cast<float>(c.height())},
                  {c.width() / 2.0f, 0}},
                 kLight);
}

// The chat window's flat pictures: a ring for its options, a dot, a bar
// under a triangle for the newest line, two boxes for a translation.
void ring(Canvas& c, const Style&) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  const float outer = std::min(cx, cy) - 1.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The hole is 45% of the outer radius: at 49 x 45 the ring runs from about 9.7 to 21.5
      // pixels from the middle.
      if (d <= outer && d >= outer * 0.45f) c.set(x, y, kLight);
    }
  }
}

void dot(Canvas& c, const Style&) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  const float radius = std::min(cx, cy) - 1.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Carries a red of its own instead of kLight.
      if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius) c.set(x, y, Rgb8{230, 70, 60});
    }
  }
}

void info_mark(Canvas& c, const Style& s) {
  ring(c, s);
  // At 52 x 50 the hole is about 10.8 pixels in radius and the bar 25 high, so the bar's ends run
  // into the ring.
  c.fill_rect(c.width() / 2 - 3, c.height() / 4, 6, c.height() / 2, kLight);
}

void end_mark(Canvas& c, const Style&) {
  const float w = static_cast<float>(c.width());
  // The tip stops 4 pixels above the bar, which keeps the two shapes apart.
  c.fill_polygon({{2, 2}, {w - 2, 2}, {w / 2, c.height() - 10.0f}}, kLight);
  c.fill_rect(2, c.height() - 6, c.width() - 4, 4, kLight);
}

void translate_mark(Canvas& c, const Style&) {
  c.fill_rect(0, 0, c.width() * 2 / 3, c.height() * 2 / 3, Rgb8{90, 160, 230});
  // Painted second, so it covers the lower right of the blue box: at 28 x 28 the two share columns
  // and rows 9 to 17.
  c.fill_rect(c.width() / 3, c.height() / 3, c.width() * 2 / 3, c.height() * 2 / 3, kLight);
}

void banner_arrow(Canvas& c, const Style& s) {
  const float w = static_cast<float>(c.width());
  // The lower edge repeats the upper one 6 pixels down, which makes an open chevron. Its width
  // follows the canvas, its height does not.
  c.fill_polygon({{2, 2}, {w / 2, 16}, {w - 2, 2}, {w - 2, 8}, {w / 2, 22}, {2, 8}}, scaled(s.metal, 1.3f));
}

void banner_line(Canvas& c, const Style& s, int ends) {
  for (int x = 0; x < c.width(); ++x) {
    const int from_edge = std::min(x, c.width() - 1 - x);
    // `ends` is the length of the fade on each side and must be above 0. At width 64 with 24,
    // columns 24 to 39 are at full strength and column 12 at half, alpha 115.
    const float ramp = std::min(1.0f, static_cast<float>(from_edge) / ends);
    c.fill_rect(x, 5, 1, 2, scaled(s.metal, 1.25f), static_cast<std::uint8_t>(std::lround(230.0f * ramp)));
  }
}

void plate_icons(Canvas& c, const Style& s) {
  for (int row = 0; row < kPlateIconRows; ++row) {
    for (int col = 0; col < kPlateIconColumns; ++col) {
      const int index = row * kPlateIconColumns + col;
      // Each icon gets a canvas of its own, so the outline below follows that icon alone. The disc
      // of radius 20 leaves 6 pixels free at the sides and 12 above and below.
      Canvas cell(kPlateIconWidth, kPlateIconHeight);
      const float cx = kPlateIconWidth / 2.0f;
      const float cy = kPlateIconHeight / 2.0f;
      cell.fill_ellipse(cx, cy, 20.0f, 20.0f, s.metal);
      const Rgb8 inner = hsv_colour(static_cast<float>(index) * 47.0f, 0.55f, 0.6f);
      cell.fill_ellipse(cx, cy, 16.0f, 16.0f, inner);
      const Rgb8 mark = scaled(s.metal, 1.3f);
      // With 15 columns the second row starts at index 15, shape 3, so icons standing above each
      // other differ in shape.
      switch (index % 4) {
        case 0: cell.fill_polygon({{cx, cy - 10}, {cx + 9, cy}, {cx, cy + 10}, {cx - 9, cy}}, mark); break;
        case 1: cell.fill_ellipse(cx, cy, 7.0f, 7.0f, mark); break;
        case 2: cell.fill_rect(static_cast<int>(cx) - 6, static_cast<int>(cy) - 6, 12, 12, mark); break;
        default: cell.fill_polygon({{cx, cy - 10}, {cx + 9, cy + 7}, {cx - 9, cy + 7}}, mark); break;
      }
      cell.outline(kEdge);
      c.draw(cell, col * kPlateIconWidth, row * kPlateIconHeight);
    }
  }
}

using Painter = std::function<void(Canvas&, const Style&)>;

// One picture with its painter; the painter relies on getting a canvas of exactly the picture's
// size.
struct Piece {
  SkinPicture picture;
  Painter paint;
};

// The one place to add a picture. The list is built anew on each call.
std::vector<Piece> pieces() {
  // Takes the whole texture's size from the client's skin table. The entries with numbers written
  // out must be kept equal to the sizes the client cuts by.
  const auto sized = [](const SkinPiece& p) { return SkinPicture{p.path, p.texture_width, p.texture_height}; };
  return {
      {sized(skin::kWindowBg), window_bg},
      {sized(skin::kHeaderBg), header_bg},
      {sized(skin::kHeaderSide), header_side},
      {sized(skin::kHeaderNotch), header_notch},
      {sized(skin::kHeaderGradient), [](Canvas& c, const Style&) { fading_band(c, 80.0f, 1.2f); }},
      {sized(skin::kTribalBg), [](Canvas& c, const Style&) { chevrons(c, 46.0f); }},
      {sized(skin::kCloseBg), button_box},
      {sized(skin::kCloseIcon), close_icon},
      {sized(skin::kPattern), pattern},
      {sized(skin::kCheckBg), button_box},
      {sized(skin::kCheckMark), check_mark},
      {sized(skin::kCheckHover), [](Canvas& c, const Style&) { glow(c, 90.0f, 1.0f, 26, 26, 26, 26); }},
      {sized(skin::kIconMinus), minus_icon},
      {sized(skin::kIconPlus), plus_icon},
      {sized(skin::kPaper), paper},
      // The header's animated band: its fill is cut 443 x 128, the light slides under it.
      {{skin::kTribalFill, 443, 128}, [](Canvas& c, const Style&) { chevrons(c, 60.0f); }},
      {{kTribalLight, 256, 128}, [](Canvas& c, const Style&) { glow(c, 120.0f, 1.0f, 128, 64, 128, 64); }},
      {{skin::kTabGlow, 256, 100}, [](Canvas& c, const Style&) { glow(c, 120.0f, 1.5f, 128, 100, 128, 100); }},
      {{skin::kTabLine, 128, 6}, tab_line},
      {{skin::kTabArrow, 22, 10}, down_triangle},
      // The loading banner and the banners over the world.
      {{kBannerGradientPicture, 243, 32}, [](Canvas& c, const Style&) { fading_band(c, 236.0f, 0.8f); }},
      {{kBannerGlowPicture, 226, 226}, [](Canvas& c, const Style&) { glow(c, 160.0f, 2.0f, 113, 113, 113, 113); }},
      {{kBannerArrowPicture, 34, 24}, banner_arrow},
      {{kBannerRuleTopPicture, 64, 12}, [](Canvas& c, const Style& s) { banner_line(c, s, 24); }},
      {{kBannerRuleBottomPicture, 32, 12}, [](Canvas& c, const Style& s) { banner_line(c, s, 12); }},
      // The peaceful NPCs' name plates.
      {{kPlateHalo, 128, 128}, [](Canvas& c, const Style&) { glow(c, 236.0f, 1.5f, 64, 64, 64, 64); }},
      {{kPlateIcons, kPlateIconWidth * kPlateIconColumns, kPlateIconHeight * kPlateIconRows}, plate_icons},
      // The spell-area marks: the map's trap marks and aimed squares glow with the third.
      {{"sprites/effects/magic_area_rune.png", 64, 64}, rune_ring},
      {{"sprites/effects/magic_area_swirl.png", 64, 64}, [](Canvas& c, const Style&) { lit_glow(c, 220.0f, 0.8f, 32, 32, 32, 32); }},
      {{"sprites/effects/magic_area_glow.png", 64, 64}, [](Canvas& c, const Style&) { lit_glow(c, 255.0f, 2.5f, 32, 32, 32, 32); }},
      {{"sprites/effects/magic_area_tile.png", 32, 32}, [](Canvas& c, const Style&) { lit_glow(c, 200.0f, 0.3f, 16, 16, 23, 23); }},
      {{"sprites/effects/magic_area_dot.png", 16, 16}, dot},
      // The mark where a click sends the character: lit on black, added to the ground.
      {{"sprites/effects/click_glow.png", 64, 64}, [](Canvas& c, const Style&) { lit_glow(c, 255.0f, 1.5f, 32, 32, 32, 32); }},
      {{"sprites/effects/click_ring.png", 64, 64}, click_ring},
      {{"sprites/effects/click_streak.png", 32, 8}, [](Canvas& c, const Style&) { lit_glow(c, 255.0f, 1.0f, 16, 4, 16, 4); }},
      {{"sprites/effects/click_cross.png", 32, 32}, click_cross},
      // The chat window's controls, at the sizes it cuts them by.
      {{"sprites/effects/chatui_gear.png", 49, 45}, ring},
      {{"sprites/effects/chatui_info.png", 52, 50}, info_mark},
      {{"sprites/effects/chatui_up.png", 30, 29}, up_triangle},
      {{"sprites/effects/chatui_down.png", 30, 29}, down_triangle},
      {{"sprites/effects/chatui_end.png", 30, 29}, end_mark},
      {{"sprites/effects/chatui_chev_dn.png", 19, 13}, down_triangle},
      {{"sprites/effects/chatui_chev_up.png", 19, 13}, up_triangle},
      {{"sprites/effects/chatui_unread.png", 18, 17}, dot},
      {{"sprites/effects/chat_translate.png", 28, 28}, translate_mark},
  };
}

}  // namespace

std::vector<SkinPicture> skin_pictures() {
  std::vector<SkinPicture> out;
  for (const Piece& piece : pieces()) out.push_back(piece.picture);
  return out;
}

void write_window_skin(const std::filesystem::path& folder, std::uint32_t seed) {
  // Worked out once, so all the frames share one metal and the same seed gives the same pictures.
  // Noise from 0 to 1 moves the hue from 28 to 44 degrees; 0.5 gives 36.
  const Style style{hsv_colour(28.0f + 16.0f * art_noise(seed, 0x5C1Du), 0.48f, 0.64f)};
  for (const Piece& piece : pieces()) {
    // A new canvas for each picture, as many painters skip the pixels outside their shape and
    // would let an earlier picture show through.
    Canvas canvas(piece.picture.width, piece.picture.height);
    piece.paint(canvas, style);
    write_png(canvas, folder / piece.picture.path);
  }
}

}  // namespace qm::dev_world
