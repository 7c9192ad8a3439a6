/*
 * Works out the world labels' bars as lists of coloured rectangles, which the draw functions then
 * paint in list order. The builders need no renderer, so their geometry can be checked on its own.
 * Order matters in the lists, because later rectangles cover earlier ones: frame, then background,
 * then fill. The pet bars reuse the status bar for their upper half and add a flat lower bar whose
 * colour follows its percentage.
 */
#include "client/world/render/label_bars.h"

#include <algorithm>
#include <cmath>

#include "client/render/renderer.h"

using qm::shared::render::RgbaColor;

namespace {

std::uint8_t mix(std::uint8_t from, std::uint8_t to, double fraction) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * fraction));
}

// Mixes the colour channels but keeps the alpha of `from`.
RgbaColor mix(RgbaColor from, RgbaColor to, double fraction) {
  return {mix(from.r, to.r, fraction), mix(from.g, to.g, fraction), mix(from.b, to.b, fraction),
          from.a};
}

constexpr RgbaColor kWhite{255, 255, 255, 255};

}  // namespace

std::vector<LabelRect> status_bar_rects(int x, int y, int width, int height, int fill_width,
                                        RgbaColor background, RgbaColor fill) {
  std::vector<LabelRect> rects;
  if (width <= 0 || height <= 0) return rects;
  // The frame is a full black rectangle one pixel larger on each side, sharing the background's
  // alpha. A translucent background therefore lies over black, not directly over the world.
  rects.push_back({x - 1, y - 1, width + 2, height + 2, RgbaColor{0, 0, 0, background.a}});
  rects.push_back({x, y, width, height, background});
  fill_width = std::min(fill_width, width);
  if (fill_width <= 0) return rects;
  // Height 5 splits into bands of 1, 3 and 1, height 7 into 2, 3 and 2. The checks below drop the
  // body at height 2 and the dark band too at height 1.
  const int band = height < 6 ? 1 : 2;
  RgbaColor light = mix(fill, kWhite, 0.45);
  light.a = fill.a;
  const RgbaColor dark{static_cast<std::uint8_t>(std::lround(fill.r * 0.55)),
                       static_cast<std::uint8_t>(std::lround(fill.g * 0.55)),
                       static_cast<std::uint8_t>(std::lround(fill.b * 0.55)), fill.a};
  rects.push_back({x, y, fill_width, std::min(band, height), light});
  if (height - 2 * band > 0) rects.push_back({x, y + band, fill_width, height - 2 * band, fill});
  if (height > band) rects.push_back({x, y + height - band, fill_width, band, dark});
  return rects;
}

void draw_status_bar(qm::shared::render::IRenderer& renderer, int x, int y, int width, int height,
                     int fill_width, RgbaColor background, RgbaColor fill) {
  for (const LabelRect& r : status_bar_rects(x, y, width, height, fill_width, background, fill))
    renderer.fill_rect(r.x, r.y, r.width, r.height, &r.colour);
}

// `hostile` depends on the kit's side alone, not on who looks. A Vuzariv player sees sides 254 and
// 255 in blue and others in red; for other players it is the reverse. The gold case must be tested
// first, as it takes the neutral sides away from a non-citizen.
KitBarColours kit_bar_colours(bool player_is_citizen, bool player_is_vuzariv, int object_side) {
  const bool hostile = object_side == 254 || object_side == 255;
  if (!player_is_citizen && object_side != 1 && !hostile)
    return {{227, 191, 108, 255}, {110, 80, 30, 255}};
  if (player_is_vuzariv != hostile) return {{214, 52, 58, 255}, {92, 10, 20, 255}};
  return {{64, 120, 230, 255}, {14, 34, 86, 255}};
}

RgbaColor kit_bar_row_colour(const KitBarColours& colours, int row) {
  const double centre = row + 0.5;
  const double t = centre / 5.0;
  const RgbaColor middle = mix(colours.top, colours.bottom, 0.5);
  // Two ramps meet at the middle colour at t = 0.55. Row 2 has t = 0.5 and is still on the upper
  // ramp; row 3 has t = 0.7 and is on the lower.
  RgbaColor c = t < 0.55 ? mix(colours.top, middle, t / 0.55)
                         : mix(middle, colours.bottom, (t - 0.55) / 0.45);
  // Lights rows 0 to 2, fading downwards: row 0 moves about 25% towards white, row 2 about 3%.
  if (centre < 2.75) c = mix(c, kWhite, (1.0 - centre / 2.75) * 0.3);
  c.a = 255;
  return c;
}

KitBar kit_progress_bar(int x, int y, int owner_type, int progress, const KitBarColours& colours) {
  progress = std::clamp(progress, 0, 100);
  // The bar's top is y - 53, or y - 68 for owner types 92 and 93.
  const int top = y - (owner_type == 92 || owner_type == 93 ? 75 : 60) + 7;
  KitBar bar;
  bar.rects.push_back({x - 26, top - 1, 52, 7, RgbaColor{0, 0, 0, 217}});
  bar.rects.push_back({x - 25, top, 50, 5, RgbaColor{6, 6, 10, 217}});
  // Two percent make one pixel, so 1% shows its text with an empty well and 100% fills all 50
  // pixels.
  if (progress / 2 > 0) {
    for (int row = 0; row < 5; ++row)
      bar.rects.push_back({x - 25, top + row, progress / 2, 1, kit_bar_row_colour(colours, row)});
  }
  bar.text = std::to_string(progress) + "%";
  bar.text_x = x + 30;
  bar.text_y = top - 4;
  return bar;
}

void draw_kit_bar(qm::shared::render::IRenderer& renderer, const KitBar& bar) {
  for (const LabelRect& r : bar.rects) renderer.fill_rect(r.x, r.y, r.width, r.height, &r.colour);
}

std::vector<LabelRect> pet_bar_rects(int x, int y, int first_percent, int second_percent) {
  first_percent = std::clamp(first_percent, 0, 100);
  second_percent = std::clamp(second_percent, 0, 100);
  std::vector<LabelRect> rects = status_bar_rects(x - 1, y + 30, 62, 7, first_percent * 62 / 100,
                                                  RgbaColor{25, 5, 5, 240},
                                                  RgbaColor{150, 20, 20, 255});
  rects.push_back({x - 2, y + 39, 64, 9, RgbaColor{0, 0, 0, 255}});
  rects.push_back({x - 1, y + 40, 62, 7, RgbaColor{5, 25, 5, 240}});
  // At 62 pixels wide, 1% rounds down to no pixels, while 2% gives the first one. The colour
  // changes just above the limits: 30 is red, 31 to 60 yellow, 61 green.
  if (second_percent > 1) {
    RgbaColor body{20, 150, 20, 255}, top{60, 185, 60, 140};
    if (second_percent <= 30) {
      body = {150, 20, 20, 255};
      top = {185, 60, 60, 140};
    } else if (second_percent <= 60) {
      body = {160, 140, 20, 255};
      top = {200, 180, 60, 140};
    }
    const int width = second_percent * 62 / 100;
    rects.push_back({x - 1, y + 40, width, 7, body});
    // The top strip is translucent and blends with the body, so it must come after it.
    rects.push_back({x - 1, y + 40, width, 2, top});
  }
  return rects;
}

void draw_pet_bars(qm::shared::render::IRenderer& renderer, int x, int y, int first_percent,
                   int second_percent) {
  for (const LabelRect& r : pet_bar_rects(x, y, first_percent, second_percent))
    renderer.fill_rect(r.x, r.y, r.width, r.height, &r.colour);
}
