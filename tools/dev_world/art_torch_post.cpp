#include "tools/dev_world/art_torch_post.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_torch.h"
#include "tools/dev_world/demo_buildings.h"

namespace qm::dev_world {

namespace {

constexpr int kHalfTile = 16;
constexpr int kPostWidth = 22;
// The coals heap a little over the rim; the foot stands this far below the
// tile's centre, on the tile's lower half.
constexpr int kRimRow = 3;
constexpr int kFootBelowCentre = 10;
constexpr int kPostHeight = kRimRow - torch_post_fire_point().dy + kFootBelowCentre + 1;

const Rgb8 kIron{58, 54, 56};
const Rgb8 kIronLit{104, 98, 96};
const Rgb8 kIronEdge{26, 24, 26};
// Burnt-out coals: dark, so nothing of the torch looks alight by day.
const Rgb8 kCoals{62, 34, 28};
const Rgb8 kSmoke{78, 76, 82};
const Rgb8 kSpark{255, 178, 70};

// A flame standing on the cell's bottom middle.
void draw_flame(Canvas& c, float height, float base_half, float sway) {
  const int w = c.width();
  const int h = c.height();
  for (int ly = 0; ly < h; ++ly) {
    const float t = (static_cast<float>(h) - (ly + 0.5f)) / height;
    if (t >= 1.0f) continue;
    const float centre = 0.5f * static_cast<float>(w) + sway * t * t;
    const float half = base_half * std::min(1.0f, std::sqrt(t / 0.08f)) * std::pow(1.0f - t, 0.8f);
    if (half <= 0.05f) continue;
    for (int lx = 0; lx < w; ++lx) {
      const float q = std::fabs(lx + 0.5f - centre) / half;
      if (q >= 1.0f) continue;
      const float heat = (1.0f - q) * (1.0f - 0.5f * t);
      const float alpha = std::clamp((1.0f - q) * 3.0f, 0.0f, 1.0f);
      c.set(lx, ly, torch_flame_colour(heat), static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
    }
  }
}

}  // namespace

Canvas standing_torch_canvas() {
  Canvas c(kPostWidth, kPostHeight);
  const float cx = kPostWidth / 2.0f;
  const int foot = kPostHeight - 3;
  // Three splayed legs and the ring they meet in.
  c.fill_polygon({{cx - 8.0f, static_cast<float>(kPostHeight)}, {cx - 1.0f, foot - 7.0f},
                  {cx + 1.0f, foot - 7.0f}, {cx + 8.0f, static_cast<float>(kPostHeight)}},
                 kIron);
  c.fill_ellipse(cx, foot - 7.0f, 3.0f, 1.5f, kIronLit);
  // The pole, lit from the left, with a collar under the bowl.
  c.fill_rect(9, 14, 4, foot - 14, kIron);
  c.fill_rect(9, 14, 1, foot - 14, kIronLit);
  c.fill_rect(7, 13, 8, 3, kIron);
  c.fill_rect(7, 13, 8, 1, kIronLit);
  // The bowl, wide at its rim, with the dead coals heaped in it.
  c.fill_polygon({{1.0f, static_cast<float>(kRimRow)}, {21.0f, static_cast<float>(kRimRow)}, {16.0f, 13.0f},
                  {6.0f, 13.0f}},
                 kIron);
  c.fill_polygon({{2.5f, kRimRow + 1.5f}, {5.5f, kRimRow + 1.5f}, {8.0f, 12.0f}, {7.0f, 12.0f}}, kIronLit);
  c.fill_ellipse(cx, static_cast<float>(kRimRow), 8.5f, 2.5f, kCoals);
  c.fill_rect(1, kRimRow + 1, 20, 1, kIronLit);
  c.outline(kIronEdge);
  return c;
}

qm::test::TestSprite torch_post_sheet() {
  const Canvas picture = standing_torch_canvas();
  // The client draws the tile's object from (centre - 16, centre - 16) plus
  // the frame's pivot: the bowl's rim on the stream's point.
  const map_objects::NightEmitter fire = torch_post_fire_point();
  const int left = fire.dx - kPostWidth / 2 + kHalfTile;
  const int top = fire.dy - kRimRow + kHalfTile;
  qm::test::TestSprite sprite;
  for (int f = 0; f < kTorchPostFrames; ++f) {
    sprite.rects.push_back(sheets::rect(0, 0, picture.width(), picture.height(), left, top));
  }
  sprite.image = encode_png(picture);
  return sprite;
}

std::uint32_t torch_post_entry() {
  return static_cast<std::uint32_t>(kTorchPostSprite - demo_tile_set(kTorchPostArchive).first);
}

Canvas torch_fire_cell(int k) {
  Canvas c(kTorchFireCellWidth, kTorchFireCellHeight);
  k = std::clamp(k, 0, kTorchFireFrames - 1);
  if (k < 3) {
    // Just over the bowl the stream is the fire itself, smaller and redder
    // as it rises.
    constexpr float kHeights[3] = {28.0f, 21.0f, 14.0f};
    constexpr float kHalves[3] = {6.5f, 5.0f, 3.5f};
    constexpr float kSways[3] = {1.5f, -2.0f, 2.5f};
    draw_flame(c, kHeights[k], kHalves[k], kSways[k]);
  } else if (k < 7) {
    // Then sparks, fewer and fainter.
    const int sparks = 7 - k;
    for (int i = 0; i < sparks; ++i) {
      const int x = 3 + (5 * i + 3 * k) % 10;
      const int y = kTorchFireCellHeight - 6 - (7 * i + 5 * k) % 14;
      c.fill_rect(x, y, 2, 2, kSpark, static_cast<std::uint8_t>(230 - 30 * (k - 3)));
    }
  } else {
    // Last a puff of smoke that thins out.
    const float r = 3.5f + 0.7f * static_cast<float>(k - 7);
    c.fill_ellipse(kTorchFireCellWidth / 2.0f, kTorchFireCellHeight - r - 1.0f, r, r,
                   kSmoke, static_cast<std::uint8_t>(110 - 22 * (k - 7)));
  }
  return c;
}

}  // namespace qm::dev_world
