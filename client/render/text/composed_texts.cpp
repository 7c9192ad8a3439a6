/*
 * Composes the glyphs of a text into ready pictures on one shared texture, so that the text can be
 * drawn with a few quads. find_or_make looks the text up by key; on a miss, compose checks the
 * glyph quads, cuts them into pieces without overlapping ink and has lay_piece copy each piece
 * into a spot found by place. Space is never freed singly: when the texture or the map is full,
 * clear forgets every picture at once. Texts that cannot be composed are kept as empty entries.
 */
#include "client/render/text/composed_texts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/render/sprite_batch.h"
#include "client/render/text/text_runs.h"

namespace qm::shared::text {
namespace {

// A row may take a picture this much shorter than itself before a new row
// is cheaper on space.
constexpr float kRowFit = 0.7f;

// The bound keeps later casts to int exact; NaN and infinity fail too.
bool whole(float v) { return v == std::floor(v) && std::fabs(v) < 65536.0f; }

template <typename T>
void append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool composing_on = true;

}  // namespace

// Only a flag: pictures already made stay, and find_or_make does not consult it.
void set_text_composing(bool on) { composing_on = on; }
bool text_composing() { return composing_on; }

bool ComposedTexts::make_texture() {
  if (made_) return true;
  if (!texture_.create(kSide, kSide)) {
    std::printf("[WARN] texto: no se pudo crear la textura de textos compuestos\n");
    return false;
  }
  // New texture memory has undefined contents, so it starts out transparent.
  std::vector<std::uint8_t> blank(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  texture_.update(blank.data());
  texture_.setSmooth(false);
  made_ = true;
  return true;
}

bool ComposedTexts::place(unsigned w, unsigned h, unsigned& x, unsigned& y) {
  // A clear texel between neighbours, though whole-pixel quads never read it.
  const unsigned need_w = w + 1;
  const unsigned need_h = h + 1;
  for (Row& row : rows_) {
    // A row 20 high takes pictures needing 14 to 20, spare texel included. The first row that fits
    // wins, and a failed search changes nothing.
    if (row.height < need_h || static_cast<float>(need_h) < kRowFit * static_cast<float>(row.height)) continue;
    if (row.used + need_w > kSide) continue;
    x = row.used;
    y = row.top;
    row.used += need_w;
    return true;
  }
  if (need_w > kSide || next_top_ + need_h > kSide) return false;
  rows_.push_back({next_top_, need_h, need_w});
  x = 0;
  y = next_top_;
  next_top_ += need_h;
  return true;
}

// Relies on compose having checked the quads: whole, unscaled and inside the sheet. out is written
// only on success.
bool ComposedTexts::lay_piece(const TextRun& run, std::size_t first, std::size_t end, const std::uint8_t* texels,
                              unsigned width, ComposedPlace& out) {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (std::size_t i = first; i < end; ++i) {
    const RunQuad& q = run.quads[i];
    left = std::min(left, static_cast<int>(q.left));
    top = std::min(top, static_cast<int>(q.top));
    right = std::max(right, static_cast<int>(q.right));
    bottom = std::max(bottom, static_cast<int>(q.bottom));
  }
  const int w = right - left;
  const int h = bottom - top;
  if (w <= 0 || h <= 0 || w > static_cast<int>(kSide) - 1 || h > static_cast<int>(kSide) - 1) return false;
  pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  for (std::size_t i = first; i < end; ++i) {
    const RunQuad& q = run.quads[i];
    const int u0 = static_cast<int>(q.u0);
    const int v0 = static_cast<int>(q.v0);
    const int qw = static_cast<int>(q.right - q.left);
    const int qh = static_cast<int>(q.bottom - q.top);
    const int x0 = static_cast<int>(q.left) - left;
    const int y0 = static_cast<int>(q.top) - top;
    for (int row = 0; row < qh; ++row) {
      const std::uint8_t* from = texels + (static_cast<std::size_t>(v0 + row) * width + u0) * 4;
      std::uint8_t* to = pixels_.data() + (static_cast<std::size_t>(y0 + row) * w + x0) * 4;
      for (int col = 0; col < qw; ++col, from += 4, to += 4) {
        // Clear texels are skipped so that one glyph's empty margin does not erase the ink of a
        // neighbour whose box it overlaps.
        if (from[3] != 0) std::copy_n(from, 4, to);
      }
    }
  }
  unsigned x = 0;
  unsigned y = 0;
  if (!place(static_cast<unsigned>(w), static_cast<unsigned>(h), x, y)) return false;
  // Quads waiting in the batch sample other texels: no flush needed.
  texture_.update(pixels_.data(), static_cast<unsigned>(w), static_cast<unsigned>(h), x, y);
  out = ComposedPlace{static_cast<int>(x), static_cast<int>(y), w, h, left, top};
  return true;
}

bool ComposedTexts::compose(const TextRun& run, const std::uint8_t* texels, unsigned width, unsigned height,
                            std::vector<ComposedPlace>& out) {
  // The run must hold at least one quad, as find_or_make ensures; with none, right - left would
  // overflow.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const RunQuad& q : run.quads) {
    // Each texel must land on exactly one pixel, because the pieces are plain copies. A quad 8
    // wide with u0 = 16 needs u1 = 24, so u1 and v1 need no whole test of their own.
    if (!whole(q.left) || !whole(q.top) || !whole(q.right) || !whole(q.bottom) || !whole(q.u0) || !whole(q.v0) ||
        q.u1 - q.u0 != q.right - q.left || q.v1 - q.v0 != q.bottom - q.top || q.right <= q.left ||
        q.bottom <= q.top || q.u0 < 0.0f || q.v0 < 0.0f || q.u1 > static_cast<float>(width) ||
        q.v1 > static_cast<float>(height)) {
      return false;
    }
    left = std::min(left, static_cast<int>(q.left));
    top = std::min(top, static_cast<int>(q.top));
    right = std::max(right, static_cast<int>(q.right));
    bottom = std::max(bottom, static_cast<int>(q.bottom));
  }
  const int w = right - left;
  const int h = bottom - top;
  if (w <= 0 || h <= 0 || w > static_cast<int>(kSide) - 1 || h > static_cast<int>(kSide) - 1) return false;
  // Cut the glyphs into pieces where one would ink a pixel its piece inked.
  inked_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  // Marks hold the number of the piece that inked them, so raising the stamp voids older marks
  // without clearing. It can reach kMaxPieces, which must therefore stay within 255.
  std::uint8_t stamp = 1;
  std::vector<std::size_t> cuts{0};
  for (std::size_t i = 0; i < run.quads.size(); ++i) {
    const RunQuad& q = run.quads[i];
    const int u0 = static_cast<int>(q.u0);
    const int v0 = static_cast<int>(q.v0);
    const int qw = static_cast<int>(q.right - q.left);
    const int qh = static_cast<int>(q.bottom - q.top);
    const int x0 = static_cast<int>(q.left) - left;
    const int y0 = static_cast<int>(q.top) - top;
    // The first pass looks for a clash before marking anything. On a clash the glyph opens a new
    // piece, and the second pass starts with no marks of that piece.
    for (int pass = 0; pass < 2; ++pass) {
      bool clash = false;
      for (int row = 0; row < qh && !clash; ++row) {
        const std::uint8_t* from = texels + (static_cast<std::size_t>(v0 + row) * width + u0) * 4;
        std::uint8_t* mark = inked_.data() + static_cast<std::size_t>(y0 + row) * w + x0;
        for (int col = 0; col < qw; ++col) {
          if (from[col * 4 + 3] == 0) continue;
          if (mark[col] == stamp) {
            clash = true;
            break;
          }
        }
      }
      if (clash && pass == 0) {
        cuts.push_back(i);
        if (cuts.size() > kMaxPieces) return false;
        ++stamp;
        continue;
      }
      for (int row = 0; row < qh; ++row) {
        const std::uint8_t* from = texels + (static_cast<std::size_t>(v0 + row) * width + u0) * 4;
        std::uint8_t* mark = inked_.data() + static_cast<std::size_t>(y0 + row) * w + x0;
        for (int col = 0; col < qw; ++col) {
          if (from[col * 4 + 3] != 0) mark[col] = stamp;
        }
      }
      break;
    }
  }
  // The closing bound makes each neighbouring pair one piece: if only glyph 1 of three clashes,
  // the cuts 0, 1, 3 give glyph 0 alone, then glyphs 1 and 2.
  cuts.push_back(run.quads.size());
  // Without room, the texture starts anew once and the text is laid again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Pieces laid before a failed attempt point at places that clear has given up.
    out.clear();
    bool laid = true;
    for (std::size_t p = 0; laid && p + 1 < cuts.size(); ++p) {
      ComposedPlace piece;
      laid = lay_piece(run, cuts[p], cuts[p + 1], texels, width, piece);
      if (laid) out.push_back(piece);
    }
    if (laid) return true;
    clear();
  }
  out.clear();
  return false;
}

// The pointer must not be kept across calls, since a later one may run clear. The key leaves out
// run and texels, so equal text, size, bold and source must mean the same glyphs.
const std::vector<ComposedPlace>* ComposedTexts::find_or_make(const std::u32string& text, int size, bool bold,
                                                              int source, const TextRun& run,
                                                              const std::uint8_t* texels, unsigned width,
                                                              unsigned height) {
  if (run.quads.empty() || texels == nullptr || !make_texture()) return nullptr;
  key_.clear();
  append(key_, size);
  append(key_, bold);
  append(key_, source);
  // The text goes last, after fields of fixed size, so different inputs cannot run together into
  // one key.
  key_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t));
  if (auto it = places_.find(key_); it != places_.end()) return it->second.empty() ? nullptr : &it->second;
  if (places_.size() >= kMaxPictures) clear();
  std::vector<ComposedPlace> pieces;
  // A text that cannot be laid is remembered as such, and tried no more.
  if (!compose(run, texels, width, height, pieces)) pieces.clear();
  // Stored only after compose, whose retry may empty places_.
  auto& kept = places_.emplace(key_, std::move(pieces)).first->second;
  return kept.empty() ? nullptr : &kept;
}

void ComposedTexts::clear() {
  // Waiting quads still sample the old places, so they must be drawn before new pictures overwrite
  // them.
  if (made_) render::release_batched_texture(&texture_);
  rows_.clear();
  places_.clear();
  next_top_ = 0;
}

}  // namespace qm::shared::text
