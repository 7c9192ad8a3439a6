// The hotbar's pictures, from the bevelled panel with its wells to the fills,
// the orb, the combat button and the small controls; the bar's texts are
// white or parchment over a black shadow, so all they sit on stays mid-dark.
#include "tools/dev_world/bar_art_pieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/dev_world/bar_art.h"

namespace qm::dev_world {

namespace {

constexpr Rgb8 kRim{20, 18, 16};
constexpr Rgb8 kHover{236, 232, 220};
constexpr Rgb8 kMetal{150, 140, 118};
constexpr Rgb8 kBlade{180, 186, 196};
constexpr Rgb8 kGrip{110, 72, 44};
constexpr Rgb8 kGlass{240, 240, 230};
// Glyphs on the buttons: light enough to read, never as light as the texts.
constexpr Rgb8 kGlyph{206, 192, 150};
constexpr Rgb8 kGlyphHover{228, 220, 178};
// The hover square lets the slot's content show through.
constexpr std::uint8_t kHoverAlpha = 90;

// Fill colours by what they measure.
constexpr Rgb8 kHealth{150, 36, 32};
constexpr Rgb8 kPoison{62, 124, 40};
constexpr Rgb8 kMana{40, 70, 160};
constexpr Rgb8 kStamina{120, 104, 36};
constexpr Rgb8 kExperience{150, 112, 34};

// The round canvases are as wide as their disc's diameter (72, 84 and 56), so the radius is also
// the centre's coordinate.
constexpr int kOrbSide = 2 * kBarOrbInner;
constexpr int kFrontSide = 2 * kBarOrbOuter;
constexpr int kCombatSide = 2 * kBarCombatRadius;
constexpr int kControlSide = 10;
constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 6;
constexpr int kTabWidth = 120;
constexpr int kTabHeight = 16;

// Measures from the pixel's middle, which keeps discs symmetric: with the centre at 36, pixels 35
// and 36 are both half a pixel away.
float distance(float x, float y, float cx, float cy) { return std::hypot(x + 0.5f - cx, y + 0.5f - cy); }

// A disc lit from the upper left and darker toward its edge.
void shaded_disc(Canvas& c, float cx, float cy, float r, Rgb8 colour) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = distance(static_cast<float>(x), static_cast<float>(y), cx, cy);
      // Pixels beyond the radius are left as they were, so the disc can be laid over other
      // drawing.
      if (d > r) continue;
      const float t = d / r;
      // Along the diagonal this adds about 0.35 at the upper left edge and takes as much away at
      // the lower right. With the falloff below, the edge runs from about 1.0 down to 0.3 of the
      // colour, against 1.15 in the middle.
      const float lit = ((cx - x) + (cy - y)) / (4.0f * r);
      c.set(x, y, scaled(colour, 1.15f - 0.5f * t * t + lit));
    }
  }
}

// A metal ring from r_in to r_out, lit at the upper left, dark-edged.
void metal_ring(Canvas& c, float cx, float cy, float r_in, float r_out, Rgb8 metal) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = distance(static_cast<float>(x), static_cast<float>(y), cx, cy);
      if (d < r_in || d > r_out) continue;
      // The outermost and innermost pixel of the ring become its dark edges. Taking them first
      // also keeps the division below away from a zero distance, given an inner radius of at least
      // 0.
      if (d < r_in + 1.0f || d > r_out - 1.0f) {
        c.set(x, y, kRim);
        continue;
      }
      // The cosine of the angle to the upper left: 1 there, -1 at the lower right and 0 on the
      // other diagonal. The metal's brightness therefore runs from 1.35 down to 0.65.
      const float light = -((x + 0.5f - cx) + (y + 0.5f - cy)) / (1.41421f * d);
      c.set(x, y, scaled(metal, 1.0f + 0.35f * light));
    }
  }
}

// A glint on glass, inside the disc of radius r.
void glass_glint(Canvas& c, float cx, float cy, float r) {
  c.fill_ellipse(cx - 0.3f * r, cy - 0.45f * r, 0.45f * r, 0.22f * r, kGlass, 40);
  // The smaller, stronger ellipse lies wholly within the larger one, so the glint is brightest in
  // its middle.
  c.fill_ellipse(cx - 0.35f * r, cy - 0.5f * r, 0.2f * r, 0.09f * r, kGlass, 70);
}

// A sunken round well: a lit lip at the lower right, a dark rim, a dark floor.
void round_well(Canvas& c, float cx, float cy, float r, Rgb8 panel) {
  // Painted from largest to smallest, each disc covering all but the edge of the one before. The
  // lit disc is shifted half a pixel, so it reaches r + 2 to the right and below but r + 1 to the
  // left and above, where the rim hides it.
  c.fill_ellipse(cx + 0.5f, cy + 0.5f, r + 1.5f, r + 1.5f, scaled(panel, 1.3f));
  c.fill_ellipse(cx, cy, r + 1.0f, r + 1.0f, kRim);
  c.fill_ellipse(cx, cy, r, r, scaled(panel, 0.35f));
}

// A sunken rectangle: the dark rim around x..x+w, y..y+h and a lit line
// under it.
void trough(Canvas& c, int x, int y, int w, int h, Rgb8 panel) {
  c.fill_rect(x - 1, y + h + 1, w + 2, 1, scaled(panel, 1.3f));
  // The rim lies one pixel outside the given rectangle and the floor exactly on it, so a fill
  // drawn to the same outline covers the floor and leaves the rim visible. For health, rows 4 to
  // 15 are floor, 3 and 16 rim, and 17 the lit line.
  c.fill_rect(x - 1, y - 1, w + 2, h + 2, kRim);
  c.fill_rect(x, y, w, h, scaled(panel, 0.32f));
  c.fill_rect(x, y, w, 1, scaled(panel, 0.22f));
}

// A shallow recess a group of controls sits on: shadowed at the top left,
// lit at the bottom right.
void plate(Canvas& c, int x, int y, int w, int h, Rgb8 panel) {
  c.fill_rect(x, y, w, h, scaled(panel, 1.25f));
  // One pixel narrower and lower than the fill before, so the light colour survives in the last
  // column and row. The inset fill after it leaves the dark colour along the top and left.
  c.fill_rect(x, y, w - 1, h - 1, scaled(panel, 0.5f));
  c.fill_rect(x + 1, y + 1, w - 2, h - 2, scaled(panel, 0.78f));
}

// A vertical groove: a dark line and a lit one beside it.
void groove(Canvas& c, int x, Rgb8 panel) {
  // Rows 4 to 91, which stops short of the panel's bevel at the top and bottom.
  c.fill_rect(x, 4, 1, kBarHeight - 8, scaled(panel, 0.55f));
  c.fill_rect(x + 1, 4, 1, kBarHeight - 8, scaled(panel, 1.3f));
}

// Paints from back to front: the panel and its bevel, then the grooves, then whatever is sunk into
// the panel. The wells overwrite what lies beneath them, so a panel fill moved later would wipe
// them out.
Canvas frame(std::uint32_t seed) {
  const Rgb8 panel = bar_panel_colour(seed);
  Canvas bar(kBarWidth, kBarHeight);
  bar.fill_rect(0, 0, kBarWidth, kBarHeight, kRim);
  bar.fill_rect(1, 1, kBarWidth - 2, kBarHeight - 2, panel);
  bar.fill_rect(1, 1, kBarWidth - 2, 2, scaled(panel, 1.35f));
  bar.fill_rect(1, kBarHeight - 3, kBarWidth - 2, 2, scaled(panel, 0.6f));
  // The side bevels start at row 3 and end at row 92, between the top and bottom ones, so no
  // corner is shaded twice.
  bar.fill_rect(1, 3, 2, kBarHeight - 6, scaled(panel, 1.2f));
  bar.fill_rect(kBarWidth - 3, 3, 2, kBarHeight - 6, scaled(panel, 0.7f));
  // Three parts: orb and sockets, bars and slots, combat and buttons.
  groove(bar, kBarSlotLeft - 3, panel);
  // The three grooves start at x 127, 494 and 560. This one falls between the bars, which end at
  // 490, and the combat well, whose floor starts at 500.
  groove(bar, kBarCombat.x - kBarCombatRadius - 6, panel);
  groove(bar, kBarButtons[0].x - 6, panel);

  // The ring of the front piece spans radius 35 to 42, so once laid over the orb's centre it
  // covers this well's rim and lip.
  round_well(bar, static_cast<float>(kBarOrb.x), static_cast<float>(kBarOrb.y), kBarOrbInner, panel);
  for (const BarArtPoint& socket : kBarSockets) {
    round_well(bar, static_cast<float>(socket.x), static_cast<float>(socket.y), kBarSocketRadius, panel);
  }
  // Badges must follow the sockets because they overlap: their centres are about 17 pixels apart,
  // less than the two radii with their rims. Drawn first, a badge would be cut by the socket's
  // lip.
  for (const BarArtPoint& badge : kBarBadges) {
    bar.fill_ellipse(static_cast<float>(badge.x), static_cast<float>(badge.y), kBarBadgeRadius + 2.0f,
                     kBarBadgeRadius + 1.0f, kRim);
    bar.fill_ellipse(static_cast<float>(badge.x), static_cast<float>(badge.y), kBarBadgeRadius + 1.0f,
                     static_cast<float>(kBarBadgeRadius), scaled(panel, 0.3f));
  }
  for (const BarOutline& o : {kBarHpOutline, kBarMpOutline, kBarSpOutline, kBarExpOutline}) {
    trough(bar, o.x0, o.y0, o.x1 - o.x0, o.y1 - o.y0, panel);
  }
  // Asks the public colour function rather than scaling the panel here, so code that looks for an
  // empty slot on screen gets the same shade.
  const Rgb8 well = bar_slot_well_colour(seed);
  for (int i = 0; i < kBarSlots; ++i) {
    // The last slot starts at 454. With a step of 36 and a side of 32, two columns of plain panel
    // remain between one slot's lit edge and the next one's dark edge.
    const int x = kBarSlotLeft + kBarSlotStep * i;
    // A sunken well: dark inside, shadowed at the top left, lit at the
    // bottom right.
    bar.fill_rect(x - 1, kBarSlotTop - 1, kBarSlotSide + 2, kBarSlotSide + 2, scaled(panel, 1.3f));
    // One pixel less to the right and below than the lit square, so after the well is filled the
    // dark edge shows at the top and left and the light one at the bottom and right.
    bar.fill_rect(x - 1, kBarSlotTop - 1, kBarSlotSide + 1, kBarSlotSide + 1, kRim);
    bar.fill_rect(x, kBarSlotTop, kBarSlotSide, kBarSlotSide, well);
    bar.fill_rect(x, kBarSlotTop, kBarSlotSide, kBarWellShadowRows, scaled(panel, 0.3f));
  }
  // Comes before the count's trough because they overlap: this well's rim reaches down to about
  // row 81, while the trough's rim starts at row 78 and has to stay whole.
  round_well(bar, static_cast<float>(kBarCombat.x), static_cast<float>(kBarCombat.y), kBarCombatRadius, panel);
  // The plate the critical count is written on.
  trough(bar, kBarCombatCount.x - 12, kBarCombatCount.y - 5, 24, 11, panel);
  // The buttons and the size controls sit on recessed plates.
  const int plate_x = kBarButtons[0].x - 3;
  // Relies on the button order: index 3 ends the top row and index 4 starts the second. The plate
  // runs from x 563 up to 639 and from y 11 up to 55, three pixels clear of the buttons all round.
  const int plate_w = kBarButtons[3].x + kBarButtonSide + 3 - plate_x;
  plate(bar, plate_x, kBarButtons[0].y - 3, plate_w, kBarButtons[4].y + kBarButtonSide + 3 - (kBarButtons[0].y - 3),
        panel);
  // Rows 63 to 80 around the controls' centres at row 72; the discs have radius 5, so four pixels
  // stay free above and below.
  plate(bar, plate_x, kBarCountControls[0].y - 9, plate_w, 18, panel);
  return bar;
}

// A fill: opaque exactly inside its outline, lit along its top.
Canvas fill(const BarOutline& o, Rgb8 colour) {
  // The canvas is as large as the whole bar, so the piece sits at offset 0, 0 and its pixels fall
  // on the frame's trough without further placement.
  Canvas c(kBarWidth, kBarHeight);
  for (int y = o.y0; y < o.y1; ++y) {
    // For health, row 4 gets 1.25, row 5 gets 1.12, rows 14 and 15 get 0.72 and those between keep
    // the plain colour.
    float factor = 1.0f;
    if (y == o.y0) factor = 1.25f;
    else if (y == o.y0 + 1) factor = 1.12f;
    else if (y >= o.y1 - 2) factor = 0.72f;
    c.fill_rect(o.x0, y, o.x1 - o.x0, 1, scaled(colour, factor));
  }
  return c;
}

Canvas orb_liquid(Rgb8 colour) {
  Canvas c(kOrbSide, kOrbSide);
  // A whole disc that touches all four sides of its canvas; it has no halves or fill level of its
  // own.
  shaded_disc(c, kBarOrbInner, kBarOrbInner, kBarOrbInner, colour);
  return c;
}

// The liquid's lit top: laid over it additively, so a soft light band.
Canvas surface() {
  constexpr std::uint8_t kRows[kSurfaceHeight] = {40, 120, 200, 200, 120, 40};
  Canvas c(kSurfaceWidth, kSurfaceHeight);
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      // Fades the band over ten pixels at each end: a tenth of the strength at x 0, full from x 9
      // to 54, and a tenth again at x 63.
      const float edge = std::min(1.0f, static_cast<float>(std::min(x + 1, kSurfaceWidth - x)) / 10.0f);
      c.set(x, y, Rgb8{110, 104, 90}, static_cast<std::uint8_t>(std::lround(kRows[y] * edge)));
    }
  }
  return c;
}

// The orb's rim and glass; the plain one parts health from mana down the
// middle.
Canvas orb_front(bool divided) {
  Canvas c(kFrontSide, kFrontSide);
  const float centre = kBarOrbOuter;
  // Starts one pixel inside the liquid's radius, so the ring overlaps the disc's edge and leaves
  // no gap between them.
  metal_ring(c, centre, centre, kBarOrbInner - 1.0f, kBarOrbOuter, kMetal);
  if (divided) {
    // Keeps the divider's ends one pixel short of the ring's inner edge at 35. Its columns 40 to
    // 43 lie evenly about the centre at 42: dark, two of metal, dark.
    const int half = kBarOrbInner - 2;
    c.fill_rect(kBarOrbOuter - 2, kBarOrbOuter - half, 1, 2 * half, kRim);
    c.fill_rect(kBarOrbOuter - 1, kBarOrbOuter - half, 2, 2 * half, kMetal);
    c.fill_rect(kBarOrbOuter + 1, kBarOrbOuter - half, 1, 2 * half, kRim);
  }
  // Drawn after the divider, so the glass lies over it as well.
  glass_glint(c, centre, centre, kBarOrbInner);
  return c;
}

Canvas hover_square() {
  Canvas hover(kBarSlotSide, kBarSlotSide);
  hover.fill_rect(0, 0, kBarSlotSide, kBarSlotSide, kHover, kHoverAlpha);
  hover.frame_rect(0, 0, kBarSlotSide, kBarSlotSide, kHover, 200);
  return hover;
}

// Laid over every slot and its icon: a dark edge and a faint lit one inside.
Canvas keycap() {
  Canvas cap(kBarSlotSide, kBarSlotSide);
  cap.frame_rect(0, 0, kBarSlotSide, kBarSlotSide, kRim, 200);
  cap.fill_rect(1, 1, kBarSlotSide - 2, 1, kGlass, 50);
  // Starts at row 2 because the line above has already covered the corner at 1, 1; the rest of the
  // square stays unpainted so that the icon shows.
  cap.fill_rect(1, 2, 1, kBarSlotSide - 3, kGlass, 36);
  return cap;
}

Canvas combat_disc(Rgb8 colour) {
  Canvas c(kCombatSide, kCombatSide);
  // One pixel smaller than the outer edge of the combat ring, which spans 24 to 28, so no colour
  // shows outside the metal.
  shaded_disc(c, kBarCombatRadius, kBarCombatRadius, kBarCombatRadius - 1.0f, colour);
  return c;
}

// A sword from its hilt to its tip: blade, cross guard, grip and pommel.
void sword(Canvas& c, ArtPoint hilt, ArtPoint tip) {
  // The parts are laid out along and across the blade, and the lambda turns that into canvas
  // points for whatever direction the sword has. Hilt and tip must differ, since the direction is
  // divided by their distance.
  const float dx = tip.x - hilt.x;
  const float dy = tip.y - hilt.y;
  const float length = std::hypot(dx, dy);
  const ArtPoint u{dx / length, dy / length};
  const ArtPoint p{-u.y, u.x};
  const auto at = [&](float along, float across) {
    return ArtPoint{hilt.x + u.x * along + p.x * across, hilt.y + u.y * along + p.y * across};
  };
  // The blade is 4 wide and narrows to a point over its last 4 pixels, so a sword needs to be
  // longer than that.
  c.fill_polygon({at(0, 2), at(length - 4, 2), at(length, 0), at(length - 4, -2), at(0, -2)}, kBlade);
  // The guard straddles the hilt point and covers the blade's foot. Grip and pommel lie at
  // negative distances, up to about 12 pixels behind the hilt, which the canvas must have room
  // for.
  c.fill_polygon({at(-1.5f, 6), at(1.5f, 6), at(1.5f, -6), at(-1.5f, -6)}, kMetal);
  c.fill_polygon({at(-8, 1.5f), at(-1.5f, 1.5f), at(-1.5f, -1.5f), at(-8, -1.5f)}, kGrip);
  const ArtPoint pommel = at(-9.5f, 0);
  c.fill_ellipse(pommel.x, pommel.y, 2.2f, 2.2f, kMetal);
}

// Two crossed swords, raised for attack or lowered in peace.
Canvas swords(bool raised) {
  Canvas c(kCombatSide, kCombatSide);
  // Rows count downward, so the larger number is the lower end. The second sword mirrors the first
  // about the middle of the 56-pixel canvas: 18 pairs with 38 and 41 with 15.
  const float low = 41.0f;
  const float high = 14.0f;
  if (raised) {
    sword(c, {18, low}, {41, high});
    sword(c, {38, low}, {15, high});
  } else {
    sword(c, {18, high}, {41, low});
    sword(c, {38, high}, {15, low});
  }
  c.outline(kRim);
  return c;
}

Canvas safe_shield() {
  Canvas c(kCombatSide, kCombatSide);
  c.fill_polygon({{20, 26}, {36, 26}, {36, 35}, {28, 44}, {20, 35}}, Rgb8{70, 110, 170});
  // A smaller, lighter shield inside the first, leaving a darker border 3 pixels wide at the
  // sides, 2 at the top and 4 at the tip.
  c.fill_polygon({{23, 28}, {33, 28}, {33, 34}, {28, 40}, {23, 34}}, Rgb8{110, 150, 200});
  c.outline(kRim);
  return c;
}

Canvas combat_front() {
  Canvas c(kCombatSide, kCombatSide);
  metal_ring(c, kBarCombatRadius, kBarCombatRadius, kBarCombatRadius - 4.0f, kBarCombatRadius, kMetal);
  // The glint is sized to the ring's opening of 24, not to the whole disc, so it stays on the
  // glass.
  glass_glint(c, kBarCombatRadius, kBarCombatRadius, kBarCombatRadius - 4.0f);
  return c;
}

// A ring of light (drawn additively) and the hover's pale ring.
Canvas combat_ring(Rgb8 colour, float peak, std::uint8_t inside) {
  Canvas c(kCombatSide, kCombatSide);
  for (int y = 0; y < kCombatSide; ++y) {
    for (int x = 0; x < kCombatSide; ++x) {
      const float d = distance(static_cast<float>(x), static_cast<float>(y), kBarCombatRadius, kBarCombatRadius);
      if (d > kBarCombatRadius) continue;
      // Falls off evenly to nothing 4 pixels either side of the peak. With the peak at 25, a pixel
      // at distance 23 gets half strength, an alpha of 100.
      const float ring = std::max(0.0f, 1.0f - std::fabs(d - peak) / 4.0f);
      // Takes the stronger of ring and floor rather than their sum, so the alpha stays within a
      // byte. With a floor of 0 the middle is not painted; with 30 the whole disc gets a faint
      // veil.
      const float a = std::max(ring * 200.0f, static_cast<float>(inside));
      if (a > 0.0f) c.set(x, y, colour, static_cast<std::uint8_t>(std::lround(a)));
    }
  }
  return c;
}

// Follows the order of kBarButtons, but nothing counts on that: a table further down pairs each
// value with its piece name.
enum class Glyph { character, inventory, skills, magic, chat, settings, mount, crusade };

// Coordinates are fixed for a 16-pixel button. Holes and gaps are made by painting over the ink,
// so `face` must be the colour of the plate beneath and must come after the ink it cuts.
void draw_glyph(Canvas& c, Glyph glyph, Rgb8 ink, Rgb8 face) {
  switch (glyph) {
    case Glyph::character:
      c.fill_ellipse(8.0f, 5.5f, 2.5f, 2.5f, ink);
      c.fill_polygon({{3, 13}, {4.5f, 9}, {11.5f, 9}, {13, 13}}, ink);
      break;
    case Glyph::inventory:
      c.fill_ellipse(8.0f, 10.0f, 4.5f, 3.5f, ink);
      c.fill_polygon({{6, 8}, {10, 8}, {11, 4}, {5, 4}}, ink);
      // A line of plate colour across the bag parts its neck from its body.
      c.fill_rect(5, 7, 6, 1, face);
      break;
    case Glyph::skills:
      c.line(4, 12, 10, 6, ink);
      // A second stroke a pixel to the side thickens the handle.
      c.line(5, 12, 10, 7, ink);
      c.fill_polygon({{8, 3}, {13, 8}, {11.5f, 9.5f}, {6.5f, 4.5f}}, ink);
      break;
    case Glyph::magic:
      c.fill_polygon({{8, 2}, {9.5f, 6.5f}, {14, 8}, {9.5f, 9.5f}, {8, 14}, {6.5f, 9.5f}, {2, 8}, {6.5f, 6.5f}}, ink);
      break;
    case Glyph::chat:
      c.fill_rect(3, 4, 10, 6, ink);
      // Two crossed rectangles, one wider and one taller, leave out the corner pixels and so round
      // off the bubble.
      c.fill_rect(4, 3, 8, 8, ink);
      c.fill_polygon({{5, 10}, {8, 10}, {4.5f, 13.5f}}, ink);
      break;
    case Glyph::settings:
      c.fill_ellipse(8.0f, 8.0f, 4.5f, 4.5f, ink);
      c.fill_rect(7, 2, 2, 12, ink);
      c.fill_rect(2, 7, 12, 2, ink);
      c.fill_ellipse(8.0f, 8.0f, 1.8f, 1.8f, face);
      break;
    case Glyph::mount:
      c.fill_ellipse(8.0f, 7.5f, 5.0f, 5.0f, ink);
      c.fill_ellipse(8.0f, 7.5f, 2.8f, 2.8f, face);
      // Opens the ring at the bottom, which makes a horseshoe of it.
      c.fill_rect(6, 8, 4, 6, face);
      break;
    case Glyph::crusade:
      c.fill_rect(4, 3, 1, 11, ink);
      c.fill_polygon({{5, 3}, {12.5f, 5.5f}, {5, 8.5f}}, ink);
      break;
  }
}

// A window button: a bevelled plate with its glyph, lighter when hovered.
Canvas button_icon(Glyph glyph, Rgb8 panel, bool hover) {
  // The bevel is scaled from this colour and the glyph's holes are painted with it, so a hovered
  // button brightens as a whole.
  const Rgb8 face = scaled(panel, hover ? 1.7f : 1.2f);
  Canvas c(kBarButtonSide, kBarButtonSide);
  c.fill_rect(0, 0, kBarButtonSide, kBarButtonSide, kRim);
  c.fill_rect(1, 1, kBarButtonSide - 2, kBarButtonSide - 2, face);
  c.fill_rect(1, 1, kBarButtonSide - 2, 1, scaled(face, 1.3f));
  c.fill_rect(1, kBarButtonSide - 2, kBarButtonSide - 2, 1, scaled(face, 0.65f));
  draw_glyph(c, glyph, hover ? kGlyphHover : kGlyph, face);
  return c;
}

Canvas button_hover() {
  Canvas c(kBarButtonSide, kBarButtonSide);
  c.fill_rect(0, 0, kBarButtonSide, kBarButtonSide, kHover, 60);
  c.frame_rect(0, 0, kBarButtonSide, kBarButtonSide, kHover, 170);
  return c;
}

enum class Control { plus, minus, expand, shrink, hide };

// A small round control with its sign.
Canvas control(Control sign, Rgb8 panel, bool hover) {
  Canvas c(kControlSide, kControlSide);
  const float centre = kControlSide / 2.0f;
  // Radius 5 fills the 10-pixel canvas, and the smaller face leaves a one-pixel rim. The signs are
  // placed about the same centre: the plus covers 2 to 7 both ways.
  c.fill_ellipse(centre, centre, 5.0f, 5.0f, kRim);
  c.fill_ellipse(centre, centre, 4.0f, 4.0f, scaled(panel, hover ? 1.9f : 1.35f));
  const Rgb8 ink = hover ? kGlyphHover : kGlyph;
  switch (sign) {
    case Control::plus:
      c.fill_rect(2, 4, 6, 2, ink);
      c.fill_rect(4, 2, 2, 6, ink);
      break;
    case Control::minus:
      c.fill_rect(2, 4, 6, 2, ink);
      break;
    case Control::expand:
      c.fill_polygon({{5, 2}, {8, 7}, {2, 7}}, ink);
      break;
    case Control::shrink:
      c.fill_polygon({{2, 3}, {8, 3}, {5, 8}}, ink);
      break;
    case Control::hide:
      c.fill_rect(2, 6, 6, 2, ink);
      break;
  }
  return c;
}

// The tab the hidden bar leaves at the bottom of the screen.
Canvas tab(Rgb8 panel, bool hover) {
  const Rgb8 face = scaled(panel, hover ? 1.5f : 1.0f);
  Canvas c(kTabWidth, kTabHeight);
  // Both shapes run to the canvas's last row, so the tab has a dark rim at its top and slopes but
  // none at the bottom, where it meets the screen's edge.
  c.fill_polygon({{0, kTabHeight}, {4, 0}, {kTabWidth - 4.0f, 0}, {kTabWidth, kTabHeight}}, kRim);
  c.fill_polygon({{1.5f, kTabHeight}, {5, 1}, {kTabWidth - 5.0f, 1}, {kTabWidth - 1.5f, kTabHeight}}, face);
  c.fill_rect(5, 1, kTabWidth - 10, 1, scaled(face, 1.3f));
  const float mid = kTabWidth / 2.0f;
  // The tip at row 5 lies above the base at row 11, so the arrow points up.
  c.fill_polygon({{mid - 6, 11}, {mid, 5}, {mid + 6, 11}}, hover ? kGlyphHover : kGlyph);
  return c;
}

}  // namespace

// These go into the JSON under the slot count, apart from the shared ones. Both canvases have the
// bar's size, hence the zero offsets.
std::vector<BarPieceArt> bar_sized_pieces(std::uint32_t seed) {
  std::vector<BarPieceArt> out;
  out.push_back({"frame", 0, 0, frame(seed)});
  out.push_back({"exp_gold", 0, 0, fill(kBarExpOutline, kExperience)});
  return out;
}

std::vector<BarPieceArt> bar_shared_pieces(std::uint32_t seed) {
  const Rgb8 panel = bar_panel_colour(seed);
  std::vector<BarPieceArt> out;
  out.push_back({"hp", 0, 0, fill(kBarHpOutline, kHealth)});
  out.push_back({"hp_poison", 0, 0, fill(kBarHpOutline, kPoison)});
  out.push_back({"mp", 0, 0, fill(kBarMpOutline, kMana)});
  out.push_back({"sp", 0, 0, fill(kBarSpOutline, kStamina)});
  // Round pieces are placed from their centre: an offset of -36 lays the 72-pixel disc evenly
  // around the orb's point. The bar fills above use whole-bar canvases and need no offset.
  const int orb = -kBarOrbInner;
  out.push_back({"orb_hp", orb, orb, orb_liquid(kHealth)});
  out.push_back({"orb_poison", orb, orb, orb_liquid(kPoison)});
  out.push_back({"orb_mp", orb, orb, orb_liquid(kMana)});
  out.push_back({"orb_sp", orb, orb, orb_liquid(kStamina)});
  out.push_back({"surface", 0, 0, surface()});
  out.push_back({"front", -kBarOrbOuter, -kBarOrbOuter, orb_front(true)});
  out.push_back({"front_r", -kBarOrbOuter, -kBarOrbOuter, orb_front(false)});
  out.push_back({"hover", 0, 0, hover_square()});
  out.push_back({"keycap", 0, 0, keycap()});
  const int combat = -kBarCombatRadius;
  out.push_back({"combat_peace", combat, combat, combat_disc(Rgb8{62, 84, 112})});
  out.push_back({"combat_attack", combat, combat, combat_disc(Rgb8{140, 42, 36})});
  out.push_back({"combat_safe", combat, combat, combat_disc(Rgb8{150, 110, 42})});
  out.push_back({"swords_up", combat, combat, swords(true)});
  out.push_back({"swords_down", combat, combat, swords(false)});
  out.push_back({"safe_shield", combat, combat, safe_shield()});
  out.push_back({"combat_front", combat, combat, combat_front()});
  // The glow peaks at radius 25, within the metal ring, and leaves the middle clear; the hover
  // ring next to it peaks at 26 and tints the whole disc.
  out.push_back({"combat_crit", combat, combat, combat_ring(Rgb8{200, 120, 40}, kBarCombatRadius - 3.0f, 0)});
  out.push_back({"combat_hover", combat, combat, combat_ring(kHover, kBarCombatRadius - 2.0f, 30)});
  out.push_back({"bhover", 0, 0, button_hover()});
  // The names become JSON keys and file names, so changing one renames the piece for whoever loads
  // it.
  static constexpr std::pair<const char*, Glyph> kButtons[] = {
      {"icon_character", Glyph::character}, {"icon_inventory", Glyph::inventory}, {"icon_skills", Glyph::skills},
      {"icon_magic", Glyph::magic},         {"icon_chat", Glyph::chat},           {"icon_settings", Glyph::settings},
      {"icon_mount", Glyph::mount},         {"icon_crusade", Glyph::crusade}};
  for (const auto& [name, glyph] : kButtons) {
    out.push_back({name, 0, 0, button_icon(glyph, panel, false)});
    // The conversion to a string is needed because the name is a plain character pointer, which
    // cannot be joined to a literal with a plus.
    out.push_back({std::string(name) + "_hover", 0, 0, button_icon(glyph, panel, true)});
  }
  static constexpr std::pair<const char*, Control> kControls[] = {{"pm_plus", Control::plus},
                                                                 {"pm_minus", Control::minus},
                                                                 {"sz_expand", Control::expand},
                                                                 {"sz_shrink", Control::shrink},
                                                                 {"sz_hide", Control::hide}};
  // The controls' positions are centres, so half the side is taken off. The side is even, which
  // makes this exactly -5; an odd one would sit off centre.
  const int half = -kControlSide / 2;
  for (const auto& [name, sign] : kControls) {
    out.push_back({name, half, half, control(sign, panel, false)});
    out.push_back({std::string(name) + "_hover", half, half, control(sign, panel, true)});
  }
  // Centred across by half its width of 120, while the vertical offset stays at the tab's own top.
  out.push_back({"tab", -kTabWidth / 2, 0, tab(panel, false)});
  out.push_back({"tab_hover", -kTabWidth / 2, 0, tab(panel, true)});
  return out;
}

Canvas spell_icon_atlas_art(std::uint32_t seed) {
  const Rgb8 field = spell_icon_colour(seed);
  Canvas icons(kSpellIconCell, kSpellIconCell);
  icons.fill_rect(0, 0, kSpellIconCell, kSpellIconCell, kRim);
  // Each square is one pixel smaller on all sides than the last, which leaves a dark rim, then a
  // light line, and the plain field from pixel 2 inwards.
  icons.fill_rect(1, 1, kSpellIconCell - 2, kSpellIconCell - 2, scaled(field, 1.3f));
  icons.fill_rect(2, 2, kSpellIconCell - 4, kSpellIconCell - 4, field);
  // A small four-pointed spark marks it as a spell.
  const float c = kSpellIconCell / 2.0f;
  const Rgb8 spark = blended(field, Rgb8{236, 232, 200}, 0.7f);
  // The points reach 6 pixels from the centre at 16, so the spark stays within 10 to 22 and the
  // field around it keeps the flat colour that spell_icon_colour reports.
  icons.fill_polygon({{c, c - 6}, {c + 2, c - 2}, {c + 6, c}, {c + 2, c + 2}, {c, c + 6}, {c - 2, c + 2}, {c - 6, c},
                      {c - 2, c - 2}},
                     spark);
  return icons;
}

}  // namespace qm::dev_world
