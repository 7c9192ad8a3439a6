#include "client/render/sprite_batch.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace qm::shared::render {
namespace {

// Main thread only, like all drawing; usually one renderer, so one entry.
std::vector<SpriteBatch*>& live_batches() {
  static auto* batches = new std::vector<SpriteBatch*>();
  return *batches;
}

// Each quad's two triangles in the order a triangle strip makes them (0 1 2,
// 2 1 3), so the batch rasterises exactly the triangles a single sprite does.
const std::vector<std::uint16_t>& quad_indices() {
  static const std::vector<std::uint16_t> indices = [] {
    std::vector<std::uint16_t> made;
    made.reserve(SpriteBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < SpriteBatch::kMaxQuads; ++q) {
      const auto base = static_cast<std::uint16_t>(q * 4);
      for (const std::uint16_t k : {0, 1, 2, 2, 1, 3}) {
        made.push_back(static_cast<std::uint16_t>(base + k));
      }
    }
    return made;
  }();
  return indices;
}

// Cells of the overlap grid, in target units; at most this many a side, so
// a large target gets coarser cells rather than a large grid.
constexpr float kCellSize = 16.0f;
constexpr int kMaxGridSide = 256;
// How far back a quad looks for a run of its state before it starts one.
constexpr std::size_t kRunLookBack = 128;
// Corners are widened by this much, so quads that only touch count as
// overlapping and no pixel on a shared edge can change hands.
constexpr float kEdgeMargin = 1.0f;
// How far back an opaque quad looks for quads it hides: a character's layers.
constexpr std::size_t kCoverLookBack = 64;

bool dropping_hidden = true;

}  // namespace

void set_hidden_quad_dropping(bool on) { dropping_hidden = on; }
bool hidden_quad_dropping() { return dropping_hidden; }

void SpriteBatch::cover_pending(float left, float top, float right, float bottom) {
  if (!dropping_hidden || open_quads_ != 1 || count_ < 8 || !(right > left) || !(bottom > top)) return;
  const std::size_t open_quad = count_ / 4 - 1;
  const std::size_t first = open_quad > kCoverLookBack ? open_quad - kCoverLookBack : 0;
  for (std::size_t q = open_quad; q-- > first;) {
    sf::Vertex* v = vertices_.data() + q * 4;
    bool inside = true;
    for (int k = 0; k < 4 && inside; ++k) {
      const sf::Vector2f& p = v[k].position;
      // A pixel is painted when its centre lies in the quad: one whose every
      // corner lies in the covered box paints only pixels the cover repaints.
      inside = p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    if (!inside || (v[0].position == v[1].position && v[0].position == v[2].position)) continue;
    // Its run keeps the slot; folded to a point it paints nothing.
    for (int k = 1; k < 4; ++k) v[k].position = v[0].position;
    ++hidden_quads_;
  }
}

SpriteBatch::SpriteBatch()
    : vertices_(kMaxVertices), quad_run_(kMaxQuads), run_starts_(kMaxQuads + 1), ordered_(kMaxVertices) {
  runs_.reserve(kMaxQuads);
  live_batches().push_back(this);
}

SpriteBatch::~SpriteBatch() {
  auto& list = live_batches();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SpriteBatch::begin_batch(sf::RenderTarget& target) {
  flush();
  target_ = &target;
  const sf::Vector2u size = target.getSize();
  const float longest = static_cast<float>(std::max(size.x, size.y));
  cell_size_ = std::max(kCellSize, longest / static_cast<float>(kMaxGridSide));
  grid_columns_ = std::clamp(static_cast<int>(static_cast<float>(size.x) / cell_size_) + 1, 1, kMaxGridSide + 1);
  grid_rows_ = std::clamp(static_cast<int>(static_cast<float>(size.y) / cell_size_) + 1, 1, kMaxGridSide + 1);
  const auto cells = static_cast<std::size_t>(grid_columns_) * static_cast<std::size_t>(grid_rows_);
  if (cell_batch_.size() < cells) {
    cell_batch_.assign(cells, 0);
    cell_run_.assign(cells, 0);
  }
  // The view is fixed while quads are pending: whatever changes it draws the
  // batch first.
  const sf::View& view = target.getView();
  cull_ = view.getRotation() == 0.0f;
  const sf::Vector2f centre = view.getCenter();
  const sf::Vector2f half = view.getSize() * 0.5f;
  view_left_ = centre.x - std::abs(half.x);
  view_right_ = centre.x + std::abs(half.x);
  view_top_ = centre.y - std::abs(half.y);
  view_bottom_ = centre.y + std::abs(half.y);
  // Cells written under another grid shape mean nothing to this batch.
  if (++batch_stamp_ == 0) {
    std::fill(cell_batch_.begin(), cell_batch_.end(), 0);
    batch_stamp_ = 1;
  }
}

[[gnu::always_inline]] inline bool SpriteBatch::off_view(float left, float right, float top,
                                                         float bottom) const {
  return cull_ && (right + kEdgeMargin < view_left_ || left - kEdgeMargin > view_right_ ||
                   bottom + kEdgeMargin < view_top_ || top - kEdgeMargin > view_bottom_);
}

namespace {

void quad_bounds(const sf::Vertex* v, float& left, float& right, float& top, float& bottom) {
  left = v[0].position.x;
  right = left;
  top = v[0].position.y;
  bottom = top;
  for (int k = 1; k < 4; ++k) {
    left = std::min(left, v[k].position.x);
    right = std::max(right, v[k].position.x);
    top = std::min(top, v[k].position.y);
    bottom = std::max(bottom, v[k].position.y);
  }
}

// The grid cells under a box widened by the edge margin. Corners off the grid
// fall on its edge cells; a box that is not a number covers the whole grid.
struct CellSpan {
  int column0 = 0;
  int column1 = 0;
  int row0 = 0;
  int row1 = 0;
};

[[gnu::always_inline]] inline CellSpan cells_under(float left, float right, float top, float bottom,
                                                   float cell_size, int columns, int rows) {
  const auto cell = [&](float at, int cells) {
    const float scaled = at / cell_size;
    if (!(scaled >= 0.0f)) return 0;
    if (!(scaled < static_cast<float>(cells))) return cells - 1;
    return static_cast<int>(scaled);
  };
  if (!(left <= right) || !(top <= bottom)) return {0, columns - 1, 0, rows - 1};
  return {cell(left - kEdgeMargin, columns), cell(right + kEdgeMargin, columns),
          cell(top - kEdgeMargin, rows), cell(bottom + kEdgeMargin, rows)};
}

}  // namespace

// Inlined into both placements: a single quad is the common case (every
// sprite), and a call there costs more than its bookkeeping.
[[gnu::always_inline]] inline void SpriteBatch::join_run(std::size_t first, std::size_t quads,
                                                         int column0, int column1, int row0,
                                                         int row1) {
  // The latest run that drew on any of these cells: the quads may not move
  // in front of it.
  int floor = -1;
  for (int row = row0; row <= row1; ++row) {
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid_columns_);
    for (int column = column0; column <= column1; ++column) {
      const std::size_t c = base + static_cast<std::size_t>(column);
      if (cell_batch_[c] == batch_stamp_) floor = std::max(floor, static_cast<int>(cell_run_[c]));
    }
  }
  int joined = -1;
  const int last = static_cast<int>(runs_.size()) - 1;
  for (int r = last; r >= 0 && r >= floor && last - r < static_cast<int>(kRunLookBack); --r) {
    if (runs_[static_cast<std::size_t>(r)].state == open_state_) {
      joined = r;
      break;
    }
  }
  if (joined < 0) {
    runs_.push_back({open_state_, 0});
    joined = static_cast<int>(runs_.size()) - 1;
  }
  runs_[static_cast<std::size_t>(joined)].quads += static_cast<std::uint32_t>(quads);
  const auto run = static_cast<std::uint16_t>(joined);
  std::fill_n(quad_run_.data() + first, quads, run);
  for (int row = row0; row <= row1; ++row) {
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid_columns_);
    for (int column = column0; column <= column1; ++column) {
      const std::size_t c = base + static_cast<std::size_t>(column);
      cell_batch_[c] = batch_stamp_;
      cell_run_[c] = run;
    }
  }
}

// Its bounds and cells written out here rather than through the run's
// helpers: every sprite comes this way, and in that form it cost several
// nanoseconds more a quad.
void SpriteBatch::place_quad() {
  const std::size_t quad = count_ / 4 - 1;
  const sf::Vertex* v = vertices_.data() + quad * 4;
  float left = v[0].position.x;
  float right = left;
  float top = v[0].position.y;
  float bottom = top;
  for (int k = 1; k < 4; ++k) {
    left = std::min(left, v[k].position.x);
    right = std::max(right, v[k].position.x);
    top = std::min(top, v[k].position.y);
    bottom = std::max(bottom, v[k].position.y);
  }
  // Off the view it would be clipped whole; kept, it would only crowd the
  // grid's edge cells and split runs.
  if (cull_ && (right + kEdgeMargin < view_left_ || left - kEdgeMargin > view_right_ ||
                bottom + kEdgeMargin < view_top_ || top - kEdgeMargin > view_bottom_)) {
    count_ -= 4;
    ++culled_quads_;
    return;
  }
  // Corners off the grid fall on its edge cells; a corner that is not a
  // number covers the whole grid.
  const auto cell = [&](float at, int cells) {
    const float scaled = at / cell_size_;
    if (!(scaled >= 0.0f)) return 0;
    if (!(scaled < static_cast<float>(cells))) return cells - 1;
    return static_cast<int>(scaled);
  };
  int column0 = cell(left - kEdgeMargin, grid_columns_);
  int column1 = cell(right + kEdgeMargin, grid_columns_);
  int row0 = cell(top - kEdgeMargin, grid_rows_);
  int row1 = cell(bottom + kEdgeMargin, grid_rows_);
  if (!(left <= right) || !(top <= bottom)) {
    column0 = row0 = 0;
    column1 = grid_columns_ - 1;
    row1 = grid_rows_ - 1;
  }

  join_run(quad, 1, column0, column1, row0, row1);
}

void SpriteBatch::place_run(std::size_t quads) {
  const std::size_t first = count_ / 4 - quads;
  sf::Vertex* v = vertices_.data() + first * 4;
  // The box around every corner, each corner of the strip in its own lanes so
  // the comparisons do not wait on one another; a corner that is not a number
  // makes the whole run cover the grid.
  float left[4], right[4], top[4], bottom[4];
  bool numbers = true;
  for (int k = 0; k < 4; ++k) {
    left[k] = right[k] = v[k].position.x;
    top[k] = bottom[k] = v[k].position.y;
  }
  for (std::size_t q = 0; q < quads; ++q) {
    const sf::Vertex* corners = v + q * 4;
    for (int k = 0; k < 4; ++k) {
      const float x = corners[k].position.x;
      const float y = corners[k].position.y;
      numbers &= (x == x) & (y == y);
      left[k] = std::min(left[k], x);
      right[k] = std::max(right[k], x);
      top[k] = std::min(top[k], y);
      bottom[k] = std::max(bottom[k], y);
    }
  }
  const float run_left = std::min({left[0], left[1], left[2], left[3]});
  const float run_right = std::max({right[0], right[1], right[2], right[3]});
  const float run_top = std::min({top[0], top[1], top[2], top[3]});
  const float run_bottom = std::max({bottom[0], bottom[1], bottom[2], bottom[3]});
  CellSpan c{0, grid_columns_ - 1, 0, grid_rows_ - 1};
  if (numbers) {
    // A run wholly inside the view (by the margin) has no quad off it;
    // otherwise each is tested as on its own, the dropped ones closed up.
    if (cull_ && !(run_left + kEdgeMargin >= view_left_ && run_right - kEdgeMargin <= view_right_ &&
                   run_top + kEdgeMargin >= view_top_ && run_bottom - kEdgeMargin <= view_bottom_)) {
      std::size_t kept = 0;
      for (std::size_t q = 0; q < quads; ++q) {
        float l, r, t, b;
        quad_bounds(v + q * 4, l, r, t, b);
        if (off_view(l, r, t, b)) {
          ++culled_quads_;
          continue;
        }
        if (kept != q) std::copy_n(v + q * 4, 4, v + kept * 4);
        ++kept;
      }
      count_ -= 4 * (quads - kept);
      quads = kept;
      if (quads == 0) return;
    }
    c = cells_under(run_left, run_right, run_top, run_bottom, cell_size_, grid_columns_, grid_rows_);
  }
  join_run(first, quads, c.column0, c.column1, c.row0, c.row1);
}

void SpriteBatch::add_quad(sf::RenderTarget& target, const sf::Vertex (&strip)[4],
                           const sf::Texture* texture, const sf::BlendMode& blend,
                           const sf::Shader* shader) {
  std::copy(strip, strip + 4, quad_slots(target, texture, blend, shader));
}

namespace {

bool same_corner(const sf::Vertex& a, const sf::Vertex& b) {
  return a.position == b.position && a.texCoords == b.texCoords && a.color == b.color;
}

}  // namespace

bool SpriteBatch::add_triangle_quads(sf::RenderTarget& target, const sf::Vertex* corners,
                                     std::size_t count, sf::Vector2f offset,
                                     const sf::Texture* texture, const sf::BlendMode& blend,
                                     const sf::Shader* shader) {
  if (corners == nullptr || count % 6 != 0) return false;
  for (std::size_t at = 0; at < count; at += 6) {
    const sf::Vertex* q = corners + at;
    if (!same_corner(q[1], q[4]) || !same_corner(q[2], q[3])) return false;
  }
  for (std::size_t at = 0; at < count; at += 6) {
    const sf::Vertex* q = corners + at;
    sf::Vertex* strip = quad_slots(target, texture, blend, shader);
    for (const auto& [to, from] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 5}}) {
      strip[to] = q[from];
      strip[to].position += offset;
    }
  }
  return true;
}

bool SpriteBatch::uses_texture(const sf::Texture* texture) const {
  if (!pending() || texture == nullptr) return false;
  if (open_quads_ != 0 && open_state_.texture == texture) return true;
  return std::any_of(runs_.begin(), runs_.end(), [&](const Run& r) { return r.state.texture == texture; });
}

bool SpriteBatch::uses_shader(const sf::Shader* shader) const {
  if (!pending() || shader == nullptr) return false;
  if (open_quads_ != 0 && open_state_.shader == shader) return true;
  return std::any_of(runs_.begin(), runs_.end(), [&](const Run& r) { return r.state.shader == shader; });
}

void SpriteBatch::flush() {
  if (flushing_) return;
  if (open_quads_ != 0) place_open_quads();
  if (!pending()) {
    // Every quad may have been culled; the next batch reads the view again.
    discard();
    return;
  }
  flushing_ = true;
  if (runs_.size() == 1) {
    draw_run(runs_.front(), vertices_.data());
  } else {
    // The quads of each run side by side, each run's in the order they came.
    const std::size_t quads = count_ / 4;
    std::size_t at = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      run_starts_[r] = static_cast<std::uint32_t>(at);
      at += runs_[r].quads;
    }
    for (std::size_t q = 0; q < quads; ++q) {
      const std::size_t to = run_starts_[quad_run_[q]]++;
      std::copy_n(vertices_.data() + q * 4, 4, ordered_.data() + to * 4);
    }
    std::size_t first = 0;
    for (const Run& run : runs_) {
      draw_run(run, ordered_.data() + first * 4);
      first += run.quads;
    }
  }
  discard();
  flushing_ = false;
}

void SpriteBatch::draw_run(const Run& run, const sf::Vertex* corners) {
  sf::RenderStates states(run.state.blend, sf::Transform::Identity, run.state.texture, run.state.shader);
  const std::size_t quads = run.quads;
  const std::vector<std::uint16_t>& indices = quad_indices();
  if (quads == 1) {
    // As a single sprite draws itself.
    target_->draw(corners, 4, sf::TriangleStrip, states);
  } else if (run.state.shader != nullptr || quads < kIndexedFrom) {
    // SFML unbinds a program at the end of its draw, so shaded quads (and
    // short runs, where a second call costs more than it saves) go through it
    // as plain triangles.
    triangles_.clear();
    for (std::size_t q = 0; q < quads; ++q) {
      for (std::size_t k = 0; k < 6; ++k) triangles_.push_back(corners[indices[k] + q * 4]);
    }
    target_->draw(triangles_.data(), triangles_.size(), sf::Triangles, states);
  } else {
    // SFML sets the target, view, blend mode and texture with a draw that
    // covers no pixel (every corner at one point, more corners than its small
    // draw cache takes, so its next draw sets its own array pointers again);
    // the quads then share their corners through an index list.
    const sf::Vertex& first = corners[0];
    const sf::Vertex still[6] = {first, first, first, first, first, first};
    target_->draw(still, 6, sf::Triangles, states);
    const char* data = reinterpret_cast<const char*>(corners);
    glVertexPointer(2, GL_FLOAT, sizeof(sf::Vertex), data + 0);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(sf::Vertex), data + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(sf::Vertex), data + 12);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, indices.data());
  }
  ++draw_calls_;
}

void SpriteBatch::discard() {
  count_ = 0;
  open_quads_ = 0;
  runs_.clear();
  target_ = nullptr;
}

void flush_sprite_batches() {
  for (SpriteBatch* b : live_batches()) b->flush();
}

void release_batched_texture(const sf::Texture* texture) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_texture(texture)) b->flush();
  }
}

void release_batched_shader(const sf::Shader* shader) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_shader(shader)) b->flush();
  }
}

void discard_batched_target(const sf::RenderTarget* target) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_target(target)) b->discard();
  }
}

}  // namespace qm::shared::render
