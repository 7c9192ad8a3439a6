// The grid on the world positions 32k + 16, flat or cast onto the tilted
// view's ground, and the flyover creatures as black silhouettes. Both are
// drawn flat: the renderer must not project them a second time.
#include "client/world/view/background_grid.h"

#include <algorithm>
#include <cmath>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/view_ground.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/view/flyovers.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::ColoredSegment;
using qm::shared::render::FloatSegment;
using qm::shared::render::RgbaColor;

constexpr int kTile = 32;
// Both grids place a line at 32k + 16, so the flat loop and line_x / line_y have to keep using the
// same half-tile shift to agree.
constexpr int kHalfTile = 16;
constexpr std::uint8_t kGridGrey = 15;
constexpr float kViewDistance = 4000.0f;
// At most 161 lines each way.
constexpr long long kMaxTileSpan = 160;
// Tile numbers beyond this mean a broken camera, not a view.
constexpr float kTileLimit = 1.0e7f;
// Well inside the 32-bit range, so a coordinate limited to this can be rounded to an integer and
// still take small offsets without overflowing.
constexpr float kPixelLimit = 1.0e8f;

// Matches the creature type of the second row in kSlotSettings in flyovers.cpp; changing one
// without the other turns the blurred flock into a single sharp silhouette.
constexpr int kFlockType = 97;
constexpr int kFlockCopies = 9;
// The pixel itself and its eight neighbours. The alpha formula in draw_flyover_shadows takes the
// kFlockCopies-th root, so the table and the count must change together.
constexpr int kFlockOffsets[kFlockCopies][2] = {{0, 0},  {-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                                {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Shared between push_projected_grid_segment, which appends, and draw_tilted_grid, which clears
// and then draws. It keeps its contents between frames, which is what grid_segments hands out.
std::vector<FloatSegment> g_segments;
std::vector<ColoredSegment> g_lines;
// The variable exists so that the registration runs during static initialisation; its value is not
// read.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_segments = {};
  g_lines = {};
});

// Takes camera-relative ground coordinates, moves them to world coordinates by adding the view's
// world origin, and projects them at height 0. On false, sx and sy may be unset or not finite, so
// callers must not use them.
bool project_ground(float x, float y, float& sx, float& sy) {
  const qm::shared::render::ViewProjectionState& s = qm::shared::render::view_projection_state();
  qm::shared::render::ScreenPoint p;
  if (!qm::shared::render::project_to_screen(s, x + s.world_origin_x, y + s.world_origin_y, 0.0f,
                                             p)) {
    return false;
  }
  sx = p.x;
  sy = p.y;
  return std::isfinite(sx) && std::isfinite(sy);
}

// First and last tile the grid needs along one axis; false for a broken cast.
bool tile_range(const float (&ground)[4], int view_tile, int view_pixel, long long& first,
                long long& last) {
  // In a tilted view any of the four corners can be the extreme one, so all four are compared.
  const auto [lo, hi] = std::minmax_element(std::begin(ground), std::end(ground));
  // Floor rounds negative distances outwards, where a plain cast would round towards zero. With
  // view_tile 50, view_pixel 0 and corners from -100 to 700, low is floor(-84 / 32) = -3 and high
  // is floor(716 / 32) = 22, so the range becomes 46 to 73 with one spare tile at each end.
  const float low = std::floor((*lo + static_cast<float>(view_pixel + kHalfTile)) / kTile);
  const float high = std::floor((*hi + static_cast<float>(view_pixel + kHalfTile)) / kTile);
  // Written as negated comparisons so that NaN is rejected too. This has to come before the casts
  // below, which are undefined for values that do not fit.
  if (!(std::fabs(low) < kTileLimit) || !(std::fabs(high) < kTileLimit)) return false;
  first = view_tile + static_cast<long long>(low) - 1;
  // The cap counts from the first tile, so an overlong range loses lines at its high end.
  last = std::min(view_tile + static_cast<long long>(high) + 1, first + kMaxTileSpan);
  return true;
}

std::int32_t screen_pixel(float v) {
  // The clamp comes before the rounding so that the result fits 32 bits. It does not stop NaN;
  // project_ground has already dropped such points.
  return static_cast<std::int32_t>(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

void draw_flat_grid(qm::shared::render::IRenderer& renderer, const Screen_OnGame& screen,
                    const RgbaColor& colour, int width, int height) {
  // A view_pixel_x of 20 puts the lines at -4, 28, 60 and so on, up to and including the width.
  for (int x = kHalfTile - screen.view_pixel_x; x <= width; x += kTile) {
    renderer.draw_line(x, 0, x, height, &colour, false);
  }
  for (int y = kHalfTile - screen.view_pixel_y; y <= height; y += kTile) {
    renderer.draw_line(0, y, width, y, &colour, false);
  }
}

void draw_tilted_grid(qm::shared::render::IRenderer& renderer, const Screen_OnGame& screen,
                      const RgbaColor& colour, int width, int height) {
  float gx[4] = {};
  float gy[4] = {};
  // Casts the screen rectangle onto the ground as four points. When that fails no grid is drawn
  // this frame, and g_segments keeps the previous one.
  if (!project_view3d(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), gx, gy,
                      kViewDistance)) {
    return;
  }
  const int tx = screen.view_origin_x + screen.view_tile_x;
  const int ty = screen.view_origin_y + screen.view_tile_y;
  long long xf = 0, xl = 0, yf = 0, yl = 0;
  if (!tile_range(gx, tx, screen.view_pixel_x, xf, xl) ||
      !tile_range(gy, ty, screen.view_pixel_y, yf, yl)) {
    return;
  }

  // Lives until the function returns, so it still holds at the draw_lines call at the end.
  qm::shared::render::ProjectionSuspension flat;
  g_segments.clear();
  // The inverse of tile_range's arithmetic: for k = tx + 1 and view_pixel_x 10 it gives 32 - 10 -
  // 16 = 6, the same place as the flat grid's 16 - 10.
  const auto line_x = [&](long long k) {
    return static_cast<float>((k - tx) * kTile - screen.view_pixel_x - kHalfTile);
  };
  const auto line_y = [&](long long k) {
    return static_cast<float>((k - ty) * kTile - screen.view_pixel_y - kHalfTile);
  };
  // Each line is a single segment across the whole range of the other axis, so if either end
  // cannot be projected the entire line is missing.
  for (long long k = xf; k <= xl; ++k) {
    push_projected_grid_segment(line_x(k), line_y(yf), line_x(k), line_y(yl));
  }
  for (long long k = yf; k <= yl; ++k) {
    push_projected_grid_segment(line_x(xf), line_y(k), line_x(xl), line_y(k));
  }
  if (g_segments.empty()) return;
  // The renderer's line records are whole pixels with a colour each.
  g_lines.clear();
  for (const FloatSegment& s : g_segments) {
    g_lines.push_back(ColoredSegment{screen_pixel(s.x1), screen_pixel(s.y1), screen_pixel(s.x2),
                                     screen_pixel(s.y2), colour});
  }
  renderer.draw_lines(g_lines.data(), static_cast<std::int32_t>(g_lines.size()), false);
}

}  // namespace

// Integer division rounds down: 50 gives 50 * 255 / 100 = 127, and 100 gives exactly 255.
RgbaColor grid_colour(int opacity) {
  // Settings may hold more than 100; the grid is at most opaque.
  const int alpha = std::clamp(opacity, 0, 100) * 255 / 100;
  return RgbaColor{kGridGrey, kGridGrey, kGridGrey, static_cast<std::uint8_t>(alpha)};
}

// A reference to the live buffer: the next tilted draw clears and refills it, so copy the segments
// to keep them longer.
const std::vector<FloatSegment>& grid_segments() { return g_segments; }

void push_projected_grid_segment(float x1, float y1, float x2, float y2) {
  FloatSegment s;
  if (!project_ground(x1, y1, s.x1, s.y1)) return;
  if (!project_ground(x2, y2, s.x2, s.y2)) return;
  g_segments.push_back(s);
}

void draw_background_grid(Screen_OnGame& screen) {
  const int opacity = ConfigManager::get().interface.backgroundGridOpacity;
  CGame* game = screen.owner();
  if (opacity <= 0 || game == nullptr || game->renderer == nullptr) return;
  const RgbaColor colour = grid_colour(opacity);
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  if (qm::shared::render::hd_sprites_enabled()) {
    draw_tilted_grid(*game->renderer, screen, colour, layout.logical_width, layout.logical_height);
  } else {
    draw_flat_grid(*game->renderer, screen, colour, layout.logical_width, layout.logical_height);
  }
}

void draw_flyover_shadows(Screen_OnGame& screen) {
  CGame* game = screen.owner();
  if (game == nullptr) return;
  if (std::none_of(screen.flyovers.begin(), screen.flyovers.end(),
                   [](const FlyoverSlot& slot) { return slot.active != 0; })) {
    return;
  }
  qm::shared::render::ProjectionSuspension flat;
  for (const FlyoverSlot& slot : screen.flyovers) {
    if (slot.active == 0) continue;
    // A negative index means no sprite and must be skipped before the cast to unsigned below,
    // which would turn it into a huge number.
    const int index = flyer_sprite_index(*game, slot, slot.direction);
    if (index < 0) continue;
    const auto number = static_cast<std::uint64_t>(index);
    if (game->sprites.get(number) == nullptr) continue;

    qm::shared::sprite::SpriteDrawParams params;
    params.tint = true;
    params.tint_r = 0;
    params.tint_g = 0;
    params.tint_b = 0;
    params.scale = slot.scale;
    // The negated form also skips NaN. Converting a float that does not fit an int is undefined,
    // so the test precedes the casts.
    if (!(std::fabs(slot.x) < kPixelLimit) || !(std::fabs(slot.y) < kPixelLimit)) continue;
    const auto x = static_cast<int>(slot.x);
    const auto y = static_cast<int>(slot.y);
    // Captures params by reference, so the alpha set further down, before the calls, is the one
    // that gets drawn.
    const auto draw = [&](int dx, int dy) {
      qm::shared::sprite::ISprite& sheet = game->sprites.get_or_missing(static_cast<std::int64_t>(number));
      sheet.draw(x + dx, y + dy, slot.frame, &params);
    };
    if (slot.creature_type == kFlockType) {
      // Nine faint copies that add up to the slot's alpha where they overlap.
      const float param = std::clamp(slot.param, 0.0f, 1.0f);
      // Solves 1 - (1 - a)^9 = param. For 0.4, a is 1 - 0.6^(1/9), about 0.055, and nine layers
      // leave 0.945^9 = 0.6 of the background. Near the outline fewer copies overlap, which makes
      // the edge softer. The clamp keeps the base of the power from going negative.
      params.alpha = 1.0f - std::pow(1.0f - param, 1.0f / kFlockCopies);
      for (const auto& offset : kFlockOffsets) draw(offset[0], offset[1]);
    } else {
      params.alpha = slot.param;
      draw(0, 0);
    }
  }
}
