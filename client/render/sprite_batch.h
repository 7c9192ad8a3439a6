// Collects sprite quads that share target, texture, blend mode and shader into
// one triangle list, so a frame of many small sprites costs a few draw calls.
// A quad may join an earlier run of its state when nothing queued after that
// run touches its pixels, so sprites of one sheet drawn between other sheets
// (a crowd, a layered character each) still share a call, and every pixel
// ends as drawn one quad at a time. Anything that could observe or change
// the pending pixels flushes it first.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf {
class RenderTarget;
class Shader;
class Texture;
}  // namespace sf

namespace qm::shared::render {

class SpriteBatch {
 public:
  // Bounds the vertex array (four corners a quad); a longer run is drawn in
  // parts, and every index fits 16 bits.
  static constexpr std::size_t kMaxQuads = 8192;
  static constexpr std::size_t kMaxVertices = 4 * kMaxQuads;
  // Runs of at least this many unshaded quads are drawn with shared corners.
  static constexpr std::size_t kIndexedFrom = 16;

  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Appends one quad given as the four corners of a triangle strip, already
  // in target coordinates.
  void add_quad(sf::RenderTarget& target, const sf::Vertex (&strip)[4], const sf::Texture* texture,
                const sf::BlendMode& blend, const sf::Shader* shader);
  // The same, but the caller writes the four corners in place (strip order)
  // right after the call, before anything else touches the batch.
  sf::Vertex* quad_slots(sf::RenderTarget& target, const sf::Texture* texture,
                         const sf::BlendMode& blend, const sf::Shader* shader) {
    if (&target != target_ || count_ + 4 > kMaxVertices) begin_batch(target);
    place_open_quads();
    open_quads_ = 1;
    open_state_ = {texture, shader, blend};
    sf::Vertex* slots = vertices_.data() + count_;
    count_ += 4;
    return slots;
  }
  // Slots for a run of quads handed out together: `quads` of them, four
  // corners each in strip order, one after another.
  struct QuadRun {
    sf::Vertex* slots = nullptr;
    std::size_t quads = 0;
  };
  // Like quad_slots, for up to `quads` quads of one state at once: the caller
  // writes every corner handed out before anything else touches the batch.
  // Fewer are handed out when the batch has no more room (ask again for the
  // rest: the next call draws the full batch first), none when none are asked
  // for. The run is placed as one block, so its quads cost one lookup of the
  // overlap grid between them: it may join an earlier run of its state only
  // when nothing queued after that run touches the box around all of its
  // quads. Quads lying together (a bar's rows) suit it; far-apart ones still
  // draw right but may split runs one quad at a time would not.
  QuadRun quad_run_slots(sf::RenderTarget& target, std::size_t quads, const sf::Texture* texture,
                         const sf::BlendMode& blend, const sf::Shader* shader) {
    if (quads == 0) return {};
    if (&target != target_ || count_ + 4 > kMaxVertices) begin_batch(target);
    place_open_quads();
    const std::size_t given = std::min(quads, (kMaxVertices - count_) / 4);
    open_quads_ = given;
    open_state_ = {texture, shader, blend};
    sf::Vertex* slots = vertices_.data() + count_;
    count_ += 4 * given;
    return {slots, given};
  }
  // Appends `count` corners laid out as two triangles a quad in the order a
  // quad's strip makes them (0 1 2, 2 1 3), as SFML lays out each glyph of a
  // text, in target coordinates once moved by `offset`. False, with nothing
  // added, when the corners are not whole quads of that form.
  bool add_triangle_quads(sf::RenderTarget& target, const sf::Vertex* corners, std::size_t count,
                          sf::Vector2f offset, const sf::Texture* texture,
                          const sf::BlendMode& blend, const sf::Shader* shader);
  // The quad just handed out by quad_slots paints every pixel of (left,
  // top)-(right, bottom), whole target pixels, opaquely: pending quads lying
  // wholly inside are hidden whatever they would paint, and are dropped.
  void cover_pending(float left, float top, float right, float bottom);
  void flush();
  // Drops pending quads without drawing (their target is going away).
  void discard();

  bool pending() const { return count_ != 0; }
  std::size_t pending_vertices() const { return count_; }
  std::size_t draw_calls() const { return draw_calls_; }
  // Quads dropped because they lay wholly outside the target's view.
  std::size_t culled_quads() const { return culled_quads_; }
  // Quads dropped because a later opaque quad covered them.
  std::size_t hidden_quads() const { return hidden_quads_; }
  bool uses_texture(const sf::Texture* texture) const;
  bool uses_shader(const sf::Shader* shader) const;
  bool uses_target(const sf::RenderTarget* target) const {
    return pending() && target == target_;
  }

 private:
  struct State {
    const sf::Texture* texture = nullptr;
    const sf::Shader* shader = nullptr;
    sf::BlendMode blend;
    bool operator==(const State& o) const {
      return texture == o.texture && shader == o.shader && blend == o.blend;
    }
  };
  struct Run {
    State state;
    std::uint32_t quads = 0;
  };

  // Draws what is pending (on another target, or when full) and sizes the
  // overlap grid for `target`.
  void begin_batch(sf::RenderTarget& target);
  // The quads last handed out have their corners now: they join a run.
  void place_open_quads() {
    const std::size_t quads = open_quads_;
    open_quads_ = 0;
    if (quads == 1) {
      place_quad();
    } else if (quads != 0) {
      place_run(quads);
    }
  }
  void place_quad();
  void place_run(std::size_t quads);
  // Whether a quad with these bounds lies wholly off the view.
  bool off_view(float left, float right, float top, float bottom) const;
  // The `quads` quads from `first` join the latest run of the open state
  // that no later run has drawn under cells column0..column1 x row0..row1,
  // and those cells become that run's.
  void join_run(std::size_t first, std::size_t quads, int column0, int column1, int row0, int row1);
  void draw_run(const Run& run, const sf::Vertex* corners);

  sf::RenderTarget* target_ = nullptr;
  // Sized once to kMaxVertices in the order the quads came; the first count_
  // are pending, so appending writes in place with no per-corner construction.
  std::vector<sf::Vertex> vertices_;
  std::size_t count_ = 0;
  // How many quads (the last ones) the caller is writing corners for, and
  // their state.
  std::size_t open_quads_ = 0;
  State open_state_;
  std::vector<Run> runs_;
  std::vector<std::uint16_t> quad_run_;  // run of each pending quad
  // Which run last covered each cell of the target: a quad may join a run only
  // at or after every run that touched its cells. Cells are stamped with the
  // batch they belong to, so a new batch needs no clearing.
  std::vector<std::uint32_t> cell_batch_;
  std::vector<std::uint16_t> cell_run_;
  std::uint32_t batch_stamp_ = 1;
  int grid_columns_ = 0;
  int grid_rows_ = 0;
  float cell_size_ = 16.0f;
  // What the target's view shows, in target units: a quad wholly outside it
  // colours no pixel and is dropped. Unset for a rotated view.
  bool cull_ = false;
  float view_left_ = 0.0f;
  float view_top_ = 0.0f;
  float view_right_ = 0.0f;
  float view_bottom_ = 0.0f;
  // The flush's copy of the quads in run order, and the shader path's
  // triangles (two a quad).
  std::vector<std::uint32_t> run_starts_;
  std::vector<sf::Vertex> ordered_;
  std::vector<sf::Vertex> triangles_;
  std::size_t draw_calls_ = 0;
  std::size_t culled_quads_ = 0;
  std::size_t hidden_quads_ = 0;
  bool flushing_ = false;
};

// Fills one corner a batch slot holds. Written field by field: sf::Vertex's
// constructors are out of line in the library, and a crowd's sprites and
// labels write tens of thousands of corners a frame.
inline void set_corner(sf::Vertex& v, float x, float y, sf::Color colour, float u, float w) {
  v.position.x = x;
  v.position.y = y;
  v.color = colour;
  v.texCoords.x = u;
  v.texCoords.y = w;
}

// Whether covered quads are dropped (on by default; tests compare against
// drawing them).
void set_hidden_quad_dropping(bool on);
bool hidden_quad_dropping();

// Every live batch: flushed before anything outside the batch draws or reads.
void flush_sprite_batches();
// Before a texture's pixels, filter or life change.
void release_batched_texture(const sf::Texture* texture);
// Before a uniform of a shader changes.
void release_batched_shader(const sf::Shader* shader);
// Before a target is destroyed or recreated: its pending quads are dropped.
void discard_batched_target(const sf::RenderTarget* target);

}  // namespace qm::shared::render
