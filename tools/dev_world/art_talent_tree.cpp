/*
 * Draws the talent tree's frames by number and packs them into one sheet. A single size function
 * serves both the packer and the drawing, so a canvas has the size its place on the sheet was
 * planned for. The frame ranges are tested in both the size function and the drawing function, and
 * must be changed together.
 */
#include "tools/dev_world/art_talent_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/windows/talents/talent_defs.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

constexpr int kSheetWidth = 1024;
// Three tiers for each of 18 talents. Frames 0..53 are the lit icons and 54..107 their dim copies
// in the same order.
constexpr int kIcons = 54;
constexpr int kFirstBurst = 113;

Rgb8 rgb(std::uint32_t c) {
  // The colour is packed as 0xRRGGBB, and the casts keep the low eight bits of each shift:
  // 0xFF8040 gives 255, 128, 64.
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

void ring(Canvas& c, int side, float thickness, Rgb8 colour) {
  const float r = static_cast<float>(side) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Distances are taken from pixel centres, hence the half. For side 72 and thickness 2,
      // pixels between 33.5 and 35.5 from the middle are set, and the rest of the canvas is left
      // alone.
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d <= r - 0.5f && d >= r - 0.5f - thickness) c.set(x, y, colour);
    }
  }
}

// Icons are the talent's colour, brighter with each tier; the dim copies of
// talents not learned are greyed.
void icon(Canvas& c, int side, int frame) {
  const bool dim = frame >= kIcons;
  const int index = frame % kIcons;
  // Talents are numbered from 1 here, so entry 0 of the table is never read. Frame 58 is dim with
  // index 4, which is talent 2 at tier 1, and its disc is scaled by 0.65.
  const int talent = index / 3 + 1;
  const int tier = index % 3;
  Rgb8 colour = rgb(talent_defs[static_cast<std::size_t>(talent)].colour);
  if (dim) colour = blended(colour, {70, 70, 74}, 0.7f);
  const float h = static_cast<float>(side) / 2.0f;
  c.fill_ellipse(h, h, h - 1.0f, h - 1.0f, scaled(colour, 0.45f + 0.2f * static_cast<float>(tier)));
  const int bar = side / 8;
  // The cross uses the same 1.25 scale at every tier, so only the disc behind it brightens. At
  // side 64 its arms are 8 thick and 32 long.
  c.fill_rect(side / 2 - bar / 2, side / 4, bar, side / 2, scaled(colour, 1.25f));
  c.fill_rect(side / 4, side / 2 - bar / 2, side / 2, bar, scaled(colour, 1.25f));
}

// A star of rays turning with the frame, drawn light for the tint.
void burst(Canvas& c, int side, int frame) {
  const float h = static_cast<float>(side) / 2.0f;
  // Each frame turns the star by 4 degrees, counted from the first burst frame, while the eight
  // rays stand 45 degrees apart.
  const float turn = static_cast<float>(frame - kFirstBurst) * std::numbers::pi_v<float> / 45.0f;
  for (int ray = 0; ray < 8; ++ray) {
    const float a = turn + static_cast<float>(ray) * std::numbers::pi_v<float> / 4.0f;
    const float b = a + 0.12f;
    c.fill_polygon({{h, h}, {h + (h - 1.0f) * std::cos(a), h + (h - 1.0f) * std::sin(a)},
                    {h + (h - 1.0f) * std::cos(b), h + (h - 1.0f) * std::sin(b)}},
                   {255, 244, 210}, 200);
  }
}

Canvas draw_frame(int frame, std::uint32_t seed) {
  int w = 0;
  int h = 0;
  talent_tree_frame_size(frame, w, h);
  Canvas c(w, h);
  if (frame < 2 * kIcons) {
    icon(c, w, frame);
  } else if (frame == 108 || frame == 109) {
    ring(c, w, frame == 109 ? 4.0f : 2.0f, frame == 109 ? Rgb8{255, 255, 255} : Rgb8{150, 150, 156});
  } else if (frame == 110) {
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, {16, 16, 20});
  } else if (frame == 111) {
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, {255, 255, 255}, 90);
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 4.0f, h / 4.0f, {255, 255, 255}, 140);
  } else if (frame >= kFirstBurst) {
    burst(c, w, frame);
  } else {
    // Of the sheet's frames only 112 gets here, as an 8 by 8 filler that keeps the later numbers
    // in place.
    c.fill_rect(0, 0, w, h, archive_colour(kTalentTreeArchive, seed));
  }
  return c;
}

}  // namespace

void talent_tree_frame_size(int frame, int& width, int& height) {
  // Any number outside the ranges below, negative ones included, gets the filler's side of 8.
  int side = 8;
  if (frame >= 0 && frame < 2 * kIcons) side = 64;
  else if (frame == 108 || frame == 109) side = 72;
  else if (frame == 110) side = 64;
  else if (frame == 111) side = 96;
  else if (frame >= kFirstBurst && frame < kTalentTreeFrames) side = 128;
  width = height = side;
}

qm::test::TestSprite talent_tree_sheet(std::uint32_t seed) {
  return sheets::shelf_packed_sheet(kTalentTreeFrames, kSheetWidth, talent_tree_frame_size,
                                    [seed](int frame) { return draw_frame(frame, seed); });
}

}  // namespace qm::dev_world
