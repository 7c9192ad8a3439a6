/*
 * Paints the talent atlas from code alone. talent_sheet hands the packer two callbacks keyed by
 * frame number, one giving a frame's size and one its picture; draw_frame calls the same
 * talent_frame_size for its canvas, so packed size and picture agree. The two functions split the
 * frame numbers into matching ranges, so a range moved in one must move in the other. Icon colours
 * come from the client's talent tables, while buttons, rings and banner parts use fixed ones.
 */
#include "tools/dev_world/art_talents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <string>

#include "client/windows/talents/class_talent_tables.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

// The widest frame, the 300 pixel divider, must fit in this width.
constexpr int kSheetWidth = 1024;

// Takes 0xRRGGBB; the casts keep the low eight bits of each shift, so anything above the red byte
// is dropped.
Rgb8 rgb(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

// Rings and glows are drawn light, so the altar's tint gives their colour.
void ring(Canvas& c, int w, int h, float thickness, std::uint8_t alpha) {
  const float cx = static_cast<float>(w) / 2.0f;
  const float cy = static_cast<float>(h) / 2.0f;
  // The half pixel inset keeps the border clear: at 230 pixels r is 114.5, and pixel (0, 114) lies
  // just outside it.
  const float r = std::min(cx, cy) - 0.5f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      const float d = dx * dx + dy * dy;
      // Squared distances avoid a square root. The thickness must stay below r, since squaring a
      // negative inner radius would open a hole again.
      if (d <= r * r && d >= (r - thickness) * (r - thickness)) c.set(x, y, {255, 255, 255}, alpha);
    }
  }
}

void button(Canvas& c, int w, int h, Rgb8 fill) {
  // Painted from the back: the dark rectangle survives as a one pixel border, and the highlight
  // covers the fill's top row.
  c.fill_rect(0, 0, w, h, scaled(fill, 0.5f));
  c.fill_rect(1, 1, w - 2, h - 2, fill);
  c.fill_rect(1, 1, w - 2, 1, scaled(fill, 1.3f));
}

// The first matching range wins, so the order of the tests matters. The seed affects only the last
// branch.
Canvas draw_frame(int frame, std::uint32_t seed) {
  int w = 0;
  int h = 0;
  talent_frame_size(frame, w, h);
  Canvas c(w, h);
  if (frame < 84) {
    // Node icons four per talent, then the large icons three per talent.
    const int talent = frame < 48 ? frame / 4 + 1 : (frame - 48) / 3 + 1;
    // Frame 5 is talent 2, step 1; frame 50 is talent 1, step 2. Both blocks cover talents 1 to
    // 12.
    const int step = frame < 48 ? frame % 4 : (frame - 48) % 3;
    const ClassTalentDef* def = class_talent_def(talent);
    // A talent without a table entry is drawn in mid grey instead of failing.
    Rgb8 colour = rgb(def != nullptr ? def->colour : 0x808080);
    // The fourth node icon is the dim one: mixed with grey here, and its step wraps to 0 below,
    // giving the darkest shade, 0.55. Steps 0 to 2 give 0.55, 0.70 and 0.85.
    if (frame < 48 && step == 3) colour = blended(colour, {60, 60, 64}, 0.75f);
    c.fill_ellipse(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, static_cast<float>(w) / 2.0f - 1.0f,
                   static_cast<float>(h) / 2.0f - 1.0f, scaled(colour, 0.55f + 0.15f * static_cast<float>(step % 3)));
    c.fill_rect(w / 2 - 3, h / 4, 6, h / 2, scaled(colour, 1.2f));
    c.fill_rect(w / 4, h / 2 - 3, w / 2, 6, scaled(colour, 1.2f));
  } else if (frame < 88) {
    // Frames 84 to 87 give classes 1 to 4.
    const Rgb8 colour = rgb(talent_class_colour(frame - 83));
    c.fill_polygon({{w / 2.0f, 1.0f}, {w - 1.0f, h / 2.0f}, {w / 2.0f, h - 1.0f}, {1.0f, h / 2.0f}}, colour);
  } else if (frame < 96) {
    // Two frames per class, the odd one at half brightness: frame 91 is class 2, dimmed.
    const Rgb8 colour = rgb(talent_class_colour((frame - 88) / 2 + 1));
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 1.0f, h / 2.0f - 1.0f,
                   (frame - 88) % 2 == 1 ? scaled(colour, 0.5f) : colour);
  } else if (frame >= 96 && frame < 132) {
    // The HUD box's icons, three per talent like the large ones.
    const ClassTalentDef* def = class_talent_def((frame - 96) / 3 + 1);
    // Frame 100 gives talent 2, step 1, with the same grey fallback as the node icons.
    const Rgb8 colour = rgb(def != nullptr ? def->colour : 0x808080);
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 1.0f, h / 2.0f - 1.0f,
                   scaled(colour, 0.55f + 0.15f * static_cast<float>((frame - 96) % 3)));
    c.fill_rect(w / 2 - 2, h / 4, 4, h / 2, scaled(colour, 1.2f));
  } else if (frame >= 132 && frame <= 135) {
    // Each button block holds four frames, so subtracting its first number gives an index from 0
    // to 3; a wider range needs more fills.
    const Rgb8 fills[4] = {{120, 86, 40}, {160, 118, 56}, {100, 80, 50}, {60, 56, 52}};
    button(c, w, h, fills[frame - 132]);
  } else if (frame >= 136 && frame <= 139) {
    const Rgb8 fills[4] = {{90, 76, 50}, {176, 140, 70}, {40, 38, 42}, {70, 66, 72}};
    button(c, w, h, fills[frame - 136]);
  } else if (frame >= 140 && frame <= 143) {
    const Rgb8 fills[4] = {{110, 84, 44}, {150, 114, 60}, {80, 70, 50}, {56, 52, 50}};
    button(c, w, h, fills[frame - 140]);
  } else if (frame >= 144 && frame <= 151) {
    // Frames 150 and 151 are the soft glows, 8 pixels thick and translucent; the other rings are 3
    // pixels and opaque.
    ring(c, w, h, frame == 150 || frame == 151 ? 8.0f : 3.0f, frame == 150 || frame == 151 ? 160 : 255);
  } else if (frame >= 152 && frame <= 155) {
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, {255, 255, 255});
  } else if (frame == 156) {
    // The banner's glow, disc, points icon, divider and turning rays.
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, {255, 255, 255}, 70);
    // The smaller, stronger ellipse goes over the faint one to brighten the glow's middle.
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 3.0f, h / 3.0f, {255, 255, 255}, 120);
  } else if (frame == 157) {
    c.fill_ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, {255, 255, 255});
  } else if (frame == 158) {
    c.fill_polygon({{w / 2.0f, 2.0f}, {w - 2.0f, h / 2.0f}, {w / 2.0f, h - 2.0f}, {2.0f, h / 2.0f}}, {166, 136, 255});
    c.fill_rect(w / 2 - 2, h / 4, 4, h / 2, {255, 246, 216});
    c.fill_rect(w / 4, h / 2 - 2, w / 2, 4, {255, 246, 216});
  } else if (frame == 159) {
    // A two pixel line across the width, then a six pixel knob over its middle at full height.
    c.fill_rect(0, 1, w, 2, {212, 166, 74});
    c.fill_rect(w / 2 - 3, 0, 6, h, {240, 209, 138});
  } else if (frame >= 160 && frame < 220) {
    // One degree per frame. The twelve rays stand 30 degrees apart, so a 60 degree turn brings the
    // picture back to frame 160 and the loop from 219 has no jump.
    const float turn = static_cast<float>(frame - 160) * 3.14159265f / 180.0f;
    for (int ray = 0; ray < 12; ++ray) {
      const float a = turn + static_cast<float>(ray) * 3.14159265f / 6.0f;
      // A ray is a thin triangle from the centre, 0.1 radians wide, or nearly 6 degrees.
      const float b = a + 0.1f;
      const float r = w / 2.0f - 1.0f;
      c.fill_polygon({{w / 2.0f, h / 2.0f}, {w / 2.0f + r * std::cos(a), h / 2.0f + r * std::sin(a)},
                      {w / 2.0f + r * std::cos(b), h / 2.0f + r * std::sin(b)}},
                     {255, 255, 255}, 160);
    }
  } else {
    // Frames the altar does not draw carry the archive's own colour.
    c.fill_rect(0, 0, w, h, archive_colour(kTalentArchive, seed));
  }
  return c;
}

}  // namespace

void talent_frame_size(int frame, int& width, int& height) {
  // Frame 220 matches no test below and keeps this 8 by 8 size.
  int side = 8;
  // Zero marks the width as not yet set: square frames choose only a side, and the last line
  // copies it to both outputs. Oblong frames must set width and height together.
  width = 0;
  if (frame >= 0 && frame < 48) side = 50;
  else if (frame < 84) side = 46;
  else if (frame < 88) side = 40;
  else if (frame < 96) side = 30;
  else if (frame < 132) side = 35;
  else if (frame >= 132 && frame <= 135) { width = 276; height = 34; }
  else if (frame >= 136 && frame <= 139) { width = 50; height = 28; }
  else if (frame >= 140 && frame <= 143) { width = 66; height = 20; }
  else if (frame == 144) side = 230;
  else if (frame == 145) side = 210;
  else if (frame == 146) side = 190;
  else if (frame == 147) side = 90;
  else if (frame == 148) side = 76;
  else if (frame == 149) side = 58;
  else if (frame == 150) side = 70;
  else if (frame == 151) side = 56;
  else if (frame == 152) side = 6;
  else if (frame == 153) side = 26;
  else if (frame == 154) side = 22;
  else if (frame == 155) side = 18;
  else if (frame == 156) side = 110;
  else if (frame == 157) side = 60;
  else if (frame == 158) side = 50;
  else if (frame == 159) { width = 300; height = 5; }
  else if (frame >= 160 && frame < 220) side = 100;
  if (width == 0) width = height = side;
}

qm::test::TestSprite talent_sheet(std::uint32_t seed) {
  // The sheet's last frame, 220, is the plain one filled with the archive's colour.
  return sheets::shelf_packed_sheet(kTalentFrames, kSheetWidth, talent_frame_size,
                                    [seed](int frame) { return draw_frame(frame, seed); });
}

}  // namespace qm::dev_world
