/*
 * Turns code points into textured quads by walking a pen along each line, then writes such a run
 * into the sprite batch at a given position, colour and scale. The two layouts share the TextRun
 * form but not the arithmetic: the plain one keeps fractional pen positions and measures the ink,
 * while the crisp one moves in whole pixels and leaves the bounds unset. Quads are relative to the
 * drawing point, so one run can be batched repeatedly with different offsets.
 */
#include "client/render/text/text_runs.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <cmath>

#include "client/render/sprite_batch.h"
#include "client/render/text/crisp_face.h"

namespace qm::shared::text {

TextRun lay_out_plain(const sf::Font& font, std::u32string_view cps, unsigned size, bool bold) {
  TextRun run;
  if (cps.empty()) return run;
  // sf::Text asks for these two first; the atlas fills in the same order.
  (void)font.getGlyph(U'x', size, bold);
  const float whitespace = font.getGlyph(U' ', size, bold).advance;
  const float line_spacing = font.getLineSpacing(size);
  float x = 0.f;
  float y = static_cast<float>(size);
  // The minima start at the text size and the maxima at 0, so that the first glyph or blank can
  // pull each of them outward.
  float min_x = static_cast<float>(size), min_y = static_cast<float>(size);
  float max_x = 0.f, max_y = 0.f;
  char32_t previous = 0;
  run.quads.reserve(cps.size());
  for (const char32_t cp : cps) {
    if (cp == U'\r') continue;
    // Kerning belongs to a pair, so blanks and line breaks count as the previous character too; a
    // skipped carriage return leaves the pair around it intact.
    x += font.getKerning(previous, cp, size);
    previous = cp;
    if (cp == U' ' || cp == U'\n' || cp == U'\t') {
      // Blanks add no quad but still stretch the bounds, the minima before the pen moves and the
      // maxima after, so a trailing space adds to the width.
      min_x = std::min(min_x, x);
      min_y = std::min(min_y, y);
      if (cp == U' ') x += whitespace;
      if (cp == U'\t') x += whitespace * 4;
      if (cp == U'\n') {
        y += line_spacing;
        x = 0.f;
      }
      max_x = std::max(max_x, x);
      max_y = std::max(max_y, y);
      continue;
    }
    const sf::Glyph& g = font.getGlyph(cp, size, bold);
    // One pixel of the atlas padding on every side, as sf::Text draws it.
    constexpr float kPad = 1.f;
    RunQuad q;
    q.left = x + (g.bounds.left - kPad);
    q.top = y + (g.bounds.top - kPad);
    q.right = x + (g.bounds.left + g.bounds.width + kPad);
    q.bottom = y + (g.bounds.top + g.bounds.height + kPad);
    q.u0 = static_cast<float>(g.textureRect.left) - kPad;
    q.v0 = static_cast<float>(g.textureRect.top) - kPad;
    q.u1 = static_cast<float>(g.textureRect.left + g.textureRect.width) + kPad;
    q.v1 = static_cast<float>(g.textureRect.top + g.textureRect.height) + kPad;
    run.quads.push_back(q);
    // Both sizes include the same padding: bounds 11 wide over a 10-texel image give 13 against
    // 12, and one such glyph marks the whole run.
    if (q.right - q.left != q.u1 - q.u0 || q.bottom - q.top != q.v1 - q.v0) run.one_to_one = false;
    min_x = std::min(min_x, x + g.bounds.left);
    max_x = std::max(max_x, x + (g.bounds.left + g.bounds.width));
    min_y = std::min(min_y, y + g.bounds.top);
    max_y = std::max(max_y, y + (g.bounds.top + g.bounds.height));
    x += g.advance;
  }
  run.bounds = sf::FloatRect(min_x, min_y, max_x - min_x, max_y - min_y);
  return run;
}

TextRun lay_out_crisp(CrispFace& face, std::u32string_view cps, int size, bool bold,
                      float line_spacing) {
  TextRun run;
  run.crisp = true;
  const int blank = face.glyph(size, U' ').advance;
  int pen = 0;
  float baseline = static_cast<float>(size);
  for (const char32_t cp : cps) {
    if (cp == 13) continue;
    if (cp == 32) {
      pen += blank;
      continue;
    }
    if (cp == 9) {
      pen += 4 * blank;
      continue;
    }
    if (cp == 10) {
      // Rounding down keeps later lines on whole pixels: size 12 with spacing 14.5 gives baselines
      // 12, 26 and 40.
      baseline = std::floor(baseline + line_spacing);
      pen = 0;
      continue;
    }
    const CrispGlyph g = face.glyph(size, cp);
    // A glyph without ink gets no quad but still moves the pen.
    if (g.width > 0) {
      RunQuad q;
      q.left = static_cast<float>(pen + g.left);
      q.top = baseline - static_cast<float>(g.top);
      q.right = q.left + static_cast<float>(g.width);
      q.bottom = q.top + static_cast<float>(g.height);
      q.u0 = static_cast<float>(g.atlas_x);
      q.v0 = static_cast<float>(g.atlas_y);
      q.u1 = q.u0 + static_cast<float>(g.width);
      q.v1 = q.v0 + static_cast<float>(g.height);
      run.quads.push_back(q);
      // Bold is the same image again one pixel to the right; the advance stays that of the regular
      // glyph.
      if (bold) {
        q.left += 1.f;
        q.right += 1.f;
        run.quads.push_back(q);
      }
    }
    pen += g.advance;
  }
  return run;
}

void batch_run(render::SpriteBatch& batch, sf::RenderTarget& target, const sf::Texture* texture,
               const TextRun& run, float x, float y, sf::Color colour, float scale) {
  for (const RunQuad& q : run.quads) {
    // The corners in the order sf::Text gives its two triangles (top-left,
    // top-right, bottom-left; bottom-left, top-right, bottom-right).
    sf::Vertex* v = batch.quad_slots(target, texture, sf::BlendAlpha, nullptr);
    // Only the offsets inside the run are scaled: left 8 at scale 0.5 and x 100 lands on 104,
    // while the texture coordinates stay as laid out.
    const float l = q.left * scale + x, r = q.right * scale + x;
    const float t = q.top * scale + y, b = q.bottom * scale + y;
    render::set_corner(v[0], l, t, colour, q.u0, q.v0);
    render::set_corner(v[1], r, t, colour, q.u1, q.v0);
    render::set_corner(v[2], l, b, colour, q.u0, q.v1);
    render::set_corner(v[3], r, b, colour, q.u1, q.v1);
  }
}

}  // namespace qm::shared::text
