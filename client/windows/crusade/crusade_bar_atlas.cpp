// The war bar's icon atlas: 5 x 5 equal cells measured once, icon sizes in
// units of 44 per cell, and the mana segments' row gradient.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "client/base/static_reset.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_batch.h"
#include "client/ui/hud/hud_paint.h"
#include "client/windows/crusade/crusade_hud.h"

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

namespace {

constexpr int kAtlasCells = 5;
// Icon sizes are independent of the sheet's resolution: 22 units are half a cell, so 44 pixels in
// an 88-pixel cell.
constexpr float kUnitsPerCell = 44.0f;
constexpr RgbaColor kWhite{255, 255, 255, 255};
// The top colour is lightened towards white, the upper rows get a sheen.
constexpr float kTopLightening = 0.22f;
// Where the upper blend hands over to the lower one, as a fraction of the bar's height.
constexpr float kMiddleAt = 0.55f;
constexpr float kSheen = 0.18f;

// measured says that the size query was tried, usable that it succeeded. They are separate so that
// a failed query isn't repeated on every draw.
struct AtlasCell {
  bool measured = false;
  bool usable = false;
  int w = 0;
  int h = 0;
};

// A static inside the function is built on first use, so the reset handler below can't meet it
// unconstructed.
AtlasCell& atlas_cell() {
  static AtlasCell cell;
  return cell;
}

// The bool exists only for its initialiser, which registers the handler at start-up. After a reset
// the next crusade_bar_cell call measures the sheet again.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { atlas_cell() = AtlasCell{}; });

// Bars are a few rows high; taller ones are coloured without the cache.
constexpr int kCachedRows = 32;

// Each city's gradient for the height last drawn: a bar keeps its height from
// frame to frame, so its rows are coloured once.
struct ManaGradient {
  // 0 means nothing cached yet; fill_mana_rows returns early for heights below 1, so it never
  // matches a real request.
  int h = 0;
  std::array<RgbaColor, kCachedRows> rows{};
};

// h must be within 1..kCachedRows, because the rows are indexed without a check; fill_mana_rows
// sends taller bars another way. The pointer refers to the static cache, and its rows are
// overwritten when the same city is asked for another height.
const RgbaColor* cached_mana_gradient(int city, int h) {
  static std::array<ManaGradient, kCrusadeCities> cache;
  ManaGradient& g = cache[static_cast<std::size_t>(city & 1)];
  if (g.h != h) {
    for (int row = 0; row < h; ++row) {
      g.rows[static_cast<std::size_t>(row)] =
          mana_row_colour(city, (static_cast<float>(row) + 0.5f) / static_cast<float>(h));
    }
    g.h = h;
  }
  return g.rows.data();
}

}  // namespace

// The position in the table is the icon number, and the entries run row by row through the sheet:
// number 12 is column 2, row 2. The next two values are the picture's size in units, which
// draw_crusade_icon turns into a source rectangle. Inserting an entry shifts the numbers after it.
const std::array<CrusadeIcon, kCrusadeIconCount> kCrusadeIcons = {{
    {0, 0, 21.97f, 43.5f, 0, 0},      {1, 0, 21.97f, 43.5f, 0, 0},
    {2, 0, 6.02f, 16.5f, 0, 0},       {3, 0, 6.02f, 16.5f, 0, 0},
    {4, 0, 6.02f, 16.5f, 0, 0},       {0, 1, 6.02f, 16.5f, 0, 0},
    {1, 1, 13.31f, 13.31f, 6.66f, 6.66f}, {2, 1, 13.31f, 13.31f, 6.66f, 6.66f},
    {3, 1, 13.31f, 13.31f, 6.66f, 6.66f}, {4, 1, 13.31f, 13.31f, 6.66f, 6.66f},
    {0, 2, 20.7f, 20.7f, 10.35f, 10.35f}, {1, 2, 9.83f, 9.83f, 4.92f, 4.92f},
    {2, 2, 11.03f, 11.03f, 8.19f, 8.19f}, {3, 2, 16, 16, 8, 8},
    {4, 2, 32, 32, 16, 16},           {0, 3, 12.73f, 25.2f, 0, 0},
    {1, 3, 12.73f, 25.2f, 0, 0},      {2, 3, 4.38f, 12, 0, 0},
    {3, 3, 4.38f, 12, 0, 0},          {4, 3, 4.38f, 12, 0, 0},
    {0, 4, 4.38f, 12, 0, 0},          {1, 4, 9, 9.9f, 4.5f, 4.5f},
    {2, 4, 9, 9.9f, 4.5f, 4.5f},      {3, 4, 8.36f, 8.36f, 4.18f, 4.18f},
    {4, 4, 9.37f, 9.37f, 6.96f, 6.96f},
}};

// Gives the size of one cell in pixels and whether the atlas can be used; an unusable atlas
// reports 0 x 0. A null renderer doesn't count as an attempt, so a later call with a real one
// still measures.
bool crusade_bar_cell(IRenderer* renderer, int& cell_w, int& cell_h) {
  AtlasCell& cell = atlas_cell();
  if (!cell.measured && renderer != nullptr) {
    cell.measured = true;
    int w = 0;
    int h = 0;
    // A sheet under 5 pixels on a side would give cells of size 0.
    if (renderer->get_image_size(kCrusadeBarAtlas, &w, &h) && w >= kAtlasCells &&
        h >= kAtlasCells) {
      cell.usable = true;
      // Whole pixels only: a 512-pixel sheet gives cells of 102, and the last 2 columns stay
      // unused.
      cell.w = w / kAtlasCells;
      cell.h = h / kAtlasCells;
    }
  }
  cell_w = cell.w;
  cell_h = cell.h;
  return cell.usable;
}

void draw_crusade_icon(IRenderer* renderer, int icon, float x, float y, float w, float h,
                       RgbaColor tint) {
  if (renderer == nullptr || icon < 0 || icon >= kCrusadeIconCount || tint.a == 0) return;
  int cw = 0;
  int ch = 0;
  if (!crusade_bar_cell(renderer, cw, ch)) return;
  const CrusadeIcon& i = kCrusadeIcons[static_cast<std::size_t>(icon)];
  // Only the part of the cell that the picture fills is read, from the cell's top left corner. A
  // width of 21.97 units in an 88-pixel cell gives 43.94, rounded to 44.
  const auto sw = static_cast<std::int32_t>(std::lround(i.width * static_cast<float>(cw) / kUnitsPerCell));
  const auto sh = static_cast<std::int32_t>(std::lround(i.height * static_cast<float>(ch) / kUnitsPerCell));
  renderer->draw_image(kCrusadeBarAtlas, x, y, w, h, i.column * cw, i.row * ch, sw, sh, &tint,
                       false, false, nullptr, 0.0f, 0.0f);
}

void draw_crusade_icon_centred(IRenderer* renderer, int icon, float cx, float cy, float size,
                               RgbaColor tint) {
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(size > 0.0f)) return;
  draw_crusade_icon(renderer, icon, cx - size / 2.0f, cy - size / 2.0f, size, size, tint);
}

void draw_collapse_arrow(IRenderer* renderer, int x, int y, bool expanded, RgbaColor colour) {
  if (renderer == nullptr) return;
  for (int k = 0; k < 3; ++k) {
    // Lines of 5, 3 and 1 pixels, each moved in by one, form a solid triangle. Expanded stacks
    // them downwards, so the arrow points down; otherwise they stand side by side and it points
    // right.
    const int length = 5 - 2 * k;
    if (expanded) {
      renderer->fill_rect(x - 2 + k, y - 1 + k, length, 1, &colour);
    } else {
      renderer->fill_rect(x - 1 + k, y - 2 + k, 1, length, &colour);
    }
  }
}

// t runs from 0 at the top of the bar to 1 at the bottom. The colour goes from the lightened top
// to the halfway mix at kMiddleAt, then on to the bottom colour. Both branches meet in that mix,
// so the bar shows no step there.
RgbaColor mana_row_colour(int city, float t) {
  // The mask keeps the index at 0 or 1 whatever number comes in; the cache picks its slot the same
  // way.
  const CrusadeCity& c = kCrusadeCityTable[static_cast<std::size_t>(city & 1)];
  const RgbaColor top = argb(c.bar_top_colour);
  const RgbaColor bottom = argb(c.bar_bottom_colour);
  const RgbaColor lit = lerp_color(top, kWhite, kTopLightening, 255);
  const RgbaColor middle = lerp_color(top, bottom, 0.5f, 255);
  RgbaColor out = t < kMiddleAt ? lerp_color(lit, middle, t / kMiddleAt, 255)
                                : lerp_color(middle, bottom, (t - kMiddleAt) / (1.0f - kMiddleAt), 255);
  // The sheen is strongest at t = 0 and has faded to nothing at kMiddleAt, so it ends without an
  // edge.
  if (t < kMiddleAt) out = lerp_color(out, kWhite, kSheen * (1.0f - t / kMiddleAt), 255);
  return out;
}

// The plain route, one fill_rect per span and row, for a renderer without an SFML back buffer. It
// rounds edges and picks colours as the batched routes do, so the bar looks the same.
void fill_mana_rows_per_call(IRenderer* renderer, const ManaSpan* spans, std::size_t count, int y,
                             int h, int city) {
  if (renderer == nullptr || spans == nullptr || h <= 0) return;
  for (std::size_t s = 0; s < count; ++s) {
    const int x0 = static_cast<int>(std::lround(spans[s].x));
    // The right edge is rounded itself instead of adding a rounded width. A span from 10.4 with
    // width 5.3 covers 10 to 16, and a neighbour starting at 15.7 also starts at 16, without gap
    // or overlap.
    const int x1 = static_cast<int>(std::lround(spans[s].x + spans[s].w));
    if (x1 <= x0) continue;
    for (int row = 0; row < h; ++row) {
      // Sampled at the middle of the row: a bar of 4 rows uses t = 0.125, 0.375, 0.625 and 0.875.
      RgbaColor c = mana_row_colour(city, (static_cast<float>(row) + 0.5f) / static_cast<float>(h));
      renderer->fill_rect(x0, y + row, x1 - x0, 1, &c);
    }
  }
}

// Works out one colour per row, then places a quad for each span and row by the best route
// available: into the sprite batch, as a vertex array on the current target, or through
// fill_mana_rows_per_call when there is no back buffer.
void fill_mana_rows(IRenderer* renderer, const ManaSpan* spans, std::size_t count, int y, int h,
                    int city) {
  if (renderer == nullptr || spans == nullptr || h <= 0 || count == 0) return;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  if (impl == nullptr || !impl->has_back_buffer()) {
    fill_mana_rows_per_call(renderer, spans, count, y, h, city);
    return;
  }
  std::array<sf::Color, kCachedRows> kept;
  std::vector<sf::Color> grown;
  // Points at the stack array for usual heights and at the vector for taller bars, so only those
  // allocate.
  sf::Color* rows = kept.data();
  if (h > kCachedRows) {
    grown.resize(static_cast<std::size_t>(h));
    rows = grown.data();
  }
  if (h <= kCachedRows) {
    const RgbaColor* gradient = cached_mana_gradient(city, h);
    for (int row = 0; row < h; ++row) {
      const RgbaColor c = gradient[row];
      // Opacity is applied here and not in the cache, because the cached rows outlive the frame
      // and would keep an old opacity.
      rows[row] = sf::Color(c.r, c.g, c.b, qm::shared::render::apply_ui_opacity(c.a));
    }
  } else {
    for (int row = 0; row < h; ++row) {
      const RgbaColor c =
          mana_row_colour(city, (static_cast<float>(row) + 0.5f) / static_cast<float>(h));
      rows[row] = sf::Color(c.r, c.g, c.b, qm::shared::render::apply_ui_opacity(c.a));
    }
  }

  sf::RenderTarget& batched = *impl->sprite_target();
  if (impl->batches_into(&batched)) {
    // Straight into the sprite batch's corners, as a plain fill does, all
    // the bar's rows handed out and placed as one run: no vertex array of our
    // own to fill and have copied again, and no per-row placement.
    std::size_t wanted = 0;
    for (std::size_t s = 0; s < count; ++s) {
      // Must use the same rounding and the same test as the loop below. The count is what gets
      // reserved in the batch, so it has to equal the quads written.
      if (std::round(spans[s].x + spans[s].w) > std::round(spans[s].x)) wanted += static_cast<std::size_t>(h);
    }
    qm::shared::render::SpriteBatch& batch = impl->sprite_batch();
    sf::Vertex* at = nullptr;
    std::size_t room = 0;
    for (std::size_t s = 0; s < count; ++s) {
      const float x0 = std::round(spans[s].x);
      const float x1 = std::round(spans[s].x + spans[s].w);
      if (x1 <= x0) continue;
      for (int row = 0; row < h; ++row) {
        if (room == 0) {
          // Once unless the batch fills up part way through.
          const auto run = batch.quad_run_slots(batched, wanted, nullptr, sf::BlendAlpha, nullptr);
          at = run.slots;
          room = run.quads;
          // Leaves what is still to be reserved. If 100 quads are wanted and the batch hands out
          // 60, the next request asks for 40.
          wanted -= room;
        }
        const float top = static_cast<float>(y + row);
        const sf::Color c = rows[row];
        // The corners go top left, top right, bottom left, bottom right. The texture coordinates
        // are 0 because the run was requested without a texture.
        qm::shared::render::set_corner(at[0], x0, top, c, 0.0f, 0.0f);
        qm::shared::render::set_corner(at[1], x1, top, c, 0.0f, 0.0f);
        qm::shared::render::set_corner(at[2], x0, top + 1.0f, c, 0.0f, 0.0f);
        qm::shared::render::set_corner(at[3], x1, top + 1.0f, c, 0.0f, 0.0f);
        at += 4;
        --room;
      }
    }
    return;
  }

  sf::VertexArray quads(sf::Triangles);
  // Room for the worst case, with six vertices for the two triangles of each quad; v counts those
  // really written.
  quads.resize(count * static_cast<std::size_t>(h) * 6);
  std::size_t v = 0;
  for (std::size_t s = 0; s < count; ++s) {
    const float x0 = std::round(spans[s].x);
    const float x1 = std::round(spans[s].x + spans[s].w);
    if (x1 <= x0) continue;
    for (int row = 0; row < h; ++row) {
      const sf::Color c = rows[row];
      const float top = static_cast<float>(y + row);
      const float bottom = top + 1.0f;
      quads[v++] = sf::Vertex({x0, top}, c);
      quads[v++] = sf::Vertex({x1, top}, c);
      quads[v++] = sf::Vertex({x0, bottom}, c);
      quads[v++] = sf::Vertex({x0, bottom}, c);
      quads[v++] = sf::Vertex({x1, top}, c);
      quads[v++] = sf::Vertex({x1, bottom}, c);
    }
  }
  if (v == 0) return;
  // Spans that round to no width wrote nothing, so the unused tail is cut off before drawing.
  quads.resize(v);
  if (sf::RenderTarget* target = impl->current_target()) target->draw(quads, sf::RenderStates());
}
