/*
 * Copies glyphs from the face's per-size pages into one shared texture and redirects a run's quads
 * to the copies. adopt() drives it: each quad's page position is looked up, a new glyph is given a
 * spot on a row, copied and scanned for ink, and the quad is then cut to that ink. A CPU copy of
 * the texels is kept in step with the texture. Space is never freed glyph by glyph; once full, the
 * atlas has to be cleared whole, after which runs laid into it are no longer valid.
 */
#include "client/render/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/render/sprite_batch.h"
#include "client/render/text/text_runs.h"

namespace qm::shared::text {
namespace {

// As the face's pages start: white, fully transparent.
constexpr std::uint8_t kBlank[4] = {255, 255, 255, 0};

// A row may take a glyph this much shorter than itself before a new row is
// cheaper on space.
constexpr float kRowFit = 0.7f;
// Headroom for a new row, so slightly taller glyphs can join it later: a glyph 10 high needs 11
// with its gap and opens a row of 13.
constexpr float kRowSlack = 1.1f;

}  // namespace

// A failure is not remembered, so the next adopt() tries again.
bool GlyphAtlas::make_texture() {
  if (made_) return true;
  if (!texture_.create(kSide, kSide)) {
    std::printf("[WARN] texto: no se pudo crear el atlas de glifos\n");
    return false;
  }
  std::vector<std::uint8_t> blank(static_cast<std::size_t>(kSide) * kSide * 4);
  for (std::size_t i = 0; i < blank.size(); i += 4) std::copy_n(kBlank, 4, blank.data() + i);
  texture_.update(blank.data());
  // Unsmoothed sampling keeps neighbouring glyphs from bleeding into a quad's edges.
  texture_.setSmooth(false);
  texels_ = std::move(blank);
  made_ = true;
  return true;
}

// Takes the first row that suits, else opens one below the last. A row 13 high accepts needs of 10
// to 13, gap included; a need of 9 falls under 0.7 of it and looks elsewhere. On failure x and y
// are left untouched.
bool GlyphAtlas::place(unsigned w, unsigned h, unsigned& x, unsigned& y) {
  const unsigned need_w = w + 1;
  const unsigned need_h = h + 1;
  for (Row& row : rows_) {
    if (row.height < need_h || static_cast<float>(need_h) < kRowFit * static_cast<float>(row.height)) continue;
    if (row.used + need_w > kSide) continue;
    x = row.used;
    y = row.top;
    row.used += need_w;
    return true;
  }
  const auto height = static_cast<unsigned>(std::ceil(static_cast<float>(need_h) * kRowSlack));
  if (need_w > kSide || next_top_ + height > kSide) return false;
  rows_.push_back({next_top_, height, need_w});
  x = 0;
  y = next_top_;
  next_top_ += height;
  return true;
}

GlyphAtlas::Spot GlyphAtlas::ink_of(const std::uint8_t* rgba, int w, int h, unsigned x, unsigned y) {
  // The box starts inside out, left and top at the far edges and right and bottom at 0, so the
  // first inked texel sets all four sides and a glyph without ink stays empty. Ink in columns 2 to
  // 5 gives left 2, right 6.
  Spot spot{x, y, w, h, 0, 0};
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      if (rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(column)) * 4 + 3] == 0) continue;
      spot.ink_left = std::min(spot.ink_left, column);
      spot.ink_top = std::min(spot.ink_top, row);
      spot.ink_right = std::max(spot.ink_right, column + 1);
      spot.ink_bottom = std::max(spot.ink_bottom, row + 1);
    }
  }
  return spot;
}

bool GlyphAtlas::adopt(TextRun& run, const sf::Texture& page, int size) {
  // Cutting by whole texels is exact only where one texel covers one pixel, so scaled runs are
  // refused.
  if (run.quads.empty() || !run.one_to_one || run.crisp) return false;
  if (!make_texture()) return false;
  sf::Image pixels;
  bool read = false;
  // Quads are rebuilt aside, so a failure halfway leaves the run as it was. Glyphs already copied
  // by then stay and serve later runs.
  std::vector<RunQuad> moved;
  moved.reserve(run.quads.size());
  for (RunQuad q : run.quads) {
    const int u = static_cast<int>(q.u0);
    const int v = static_cast<int>(q.v0);
    const int w = static_cast<int>(q.u1 - q.u0);
    const int h = static_cast<int>(q.v1 - q.v0);
    const sf::Vector2u page_size = page.getSize();
    // The copy below trusts these bounds; a rectangle reaching past the page would read outside
    // its pixels.
    if (u < 0 || v < 0 || w <= 0 || h <= 0 || static_cast<unsigned>(u + w) > page_size.x ||
        static_cast<unsigned>(v + h) > page_size.y) {
      return false;
    }
    const std::uint64_t k = key(size, u, v);
    auto it = places_.find(k);
    if (it == places_.end()) {
      unsigned x = 0;
      unsigned y = 0;
      if (!place(static_cast<unsigned>(w), static_cast<unsigned>(h), x, y)) {
        full_ = true;
        return false;
      }
      // The page as it is now, once for all the glyphs this run adds.
      if (!read) {
        pixels = page.copyToImage();
        read = true;
      }
      copy_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
      const std::uint8_t* from = pixels.getPixelsPtr();
      const std::size_t stride = static_cast<std::size_t>(pixels.getSize().x) * 4;
      for (int row = 0; row < h; ++row) {
        std::copy_n(from + static_cast<std::size_t>(v + row) * stride + static_cast<std::size_t>(u) * 4,
                    static_cast<std::size_t>(w) * 4,
                    copy_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4);
      }
      // Quads waiting in the batch sample other texels: the copy needs no flush.
      texture_.update(copy_.data(), static_cast<unsigned>(w), static_cast<unsigned>(h), x, y);
      // The same texels go into the CPU copy, whose rows are kSide wide.
      for (int row = 0; row < h; ++row) {
        std::copy_n(copy_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4,
                    static_cast<std::size_t>(w) * 4,
                    texels_.data() + ((static_cast<std::size_t>(y) + static_cast<std::size_t>(row)) * kSide + x) * 4);
      }
      // Glyphs without ink are recorded too, so they are not copied again.
      it = places_.emplace(k, ink_of(copy_.data(), w, h, x, y)).first;
    }
    const Spot& spot = it->second;
    if (spot.ink_right <= spot.ink_left || spot.ink_bottom <= spot.ink_top) continue;
    // Texels map one to one onto the quad, so it shrinks by whole texels:
    // every pixel it still covers samples the texel it sampled before.
    const float left = static_cast<float>(spot.ink_left);
    const float top = static_cast<float>(spot.ink_top);
    const float right = static_cast<float>(spot.ink_right);
    const float bottom = static_cast<float>(spot.ink_bottom);
    // The corner is saved first because q.left and q.top are overwritten before the right and
    // bottom edges are worked out. With the quad at 100, the spot at 40 and ink from 2 to 6, the
    // quad spans 102 to 106 and samples 42 to 46.
    const float origin_x = q.left;
    const float origin_y = q.top;
    q.left = origin_x + left;
    q.right = origin_x + right;
    q.top = origin_y + top;
    q.bottom = origin_y + bottom;
    q.u0 = static_cast<float>(spot.x) + left;
    q.u1 = static_cast<float>(spot.x) + right;
    q.v0 = static_cast<float>(spot.y) + top;
    q.v1 = static_cast<float>(spot.y) + bottom;
    moved.push_back(q);
  }
  run.quads = std::move(moved);
  run.in_atlas = true;
  return true;
}

void GlyphAtlas::clear() {
  // Waiting quads must be drawn before their spots are given to other glyphs. The texture and its
  // texels are kept: a new glyph overwrites its whole spot, and its quad samples nothing outside
  // it.
  if (made_) render::release_batched_texture(&texture_);
  rows_.clear();
  places_.clear();
  next_top_ = 0;
  full_ = false;
}

}  // namespace qm::shared::text
