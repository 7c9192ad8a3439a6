/*
 * Draws glowing marks on the ground for aimed spells, traps and trap placement. The CGame methods
 * make a GroundMarkPainter for the current view, check ready(), and ask it for marks by tile. Each
 * mark ends in draw_mark, which sends it to the 3D map as a decal, into a batch, to a hook, or
 * straight to the target. The batches are shared statics reused between calls, so one area must be
 * drawn out before the next begins.
 */
#include "client/effects/world_fx/ground_marks.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/world_fx/spell_area_textures.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/vertex_span.h"
#include "client/render/view_projection.h"
#include "client/effects/world_fx/mark_groups.h"
#include "client/world/player/player_record.h"

namespace {

constexpr float kTile = 32.0f;
// The ground seen at the view's slant; the flat tile texture lies unsquashed.
constexpr float kGroundFlattening = 0.56f;
constexpr float kGlowSize = 65.25f;
constexpr float kRuneSize = 43.5f;
constexpr float kRuneCoreSize = 42.63f;
constexpr float kPulseRate = 22.0f;
constexpr float kSpinRate = 2.5f;

// A local static is built on first use, so code running during static initialisation can reach it
// safely in any order.
GroundMarkHooks& hooks() {
  static GroundMarkHooks h;
  return h;
}

struct StartStamp {
  bool set = false;
  std::int64_t ms = 0;
};
StartStamp& start_stamp() {
  static StartStamp s;
  return s;
}

// Registers at start-up a reset that drops the hooks and restarts the clock. The batches are not
// part of it, as each use clears them first.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  hooks() = {};
  start_stamp() = {};
});

MarkTexture mark_texture(int kind) {
  // A hook replaces the lookup entirely, even for kinds outside the range tested below.
  if (hooks().texture) return hooks().texture(kind);
  // The range is tested before the cast to the enum; an unknown kind gives an empty result with a
  // null texture.
  if (kind < 0 || kind >= static_cast<int>(kSpellAreaMarkCount)) return {};
  const sf::Texture* t = SpellAreaFx::instance().get(static_cast<SpellAreaMark>(kind));
  if (t == nullptr) return {};
  return {t, static_cast<float>(t->getSize().x), static_cast<float>(t->getSize().y)};
}

// Marks gathered for drawing in groups, kept between frames so a frame
// allocates nothing.
struct MarkBatch {
  std::vector<sf::Vertex> vertices;  // six a mark, in drawing order
  std::vector<int> keys;
  std::vector<MarkBox> boxes;
  MarkGroups groups;
  std::vector<sf::Vertex> sorted;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> next;

  void clear() {
    vertices.clear();
    keys.clear();
    boxes.clear();
  }
  // Notes the key and bounds of the mark just appended, if one was.
  void tag(std::size_t before, int key) {
    // draw_mark appends nothing for a mark too faint to see. Skipping it here keeps keys, boxes
    // and each six vertices in step, which the sorting relies on.
    if (vertices.size() == before) return;
    // Starts from the first corner, not from zero, which would stretch the box to the screen's
    // origin.
    MarkBox b{vertices[before].position.x, vertices[before].position.y,
              vertices[before].position.x, vertices[before].position.y};
    for (std::size_t i = before; i < vertices.size(); ++i) {
      const sf::Vector2f p = vertices[i].position;
      b.left = std::min(b.left, p.x);
      b.top = std::min(b.top, p.y);
      b.right = std::max(b.right, p.x);
      b.bottom = std::max(b.bottom, p.y);
    }
    keys.push_back(key);
    boxes.push_back(b);
  }
};

MarkBatch& mark_batch() {
  static MarkBatch b;
  return b;
}

std::vector<sf::Vertex>& rune_batch() {
  static std::vector<sf::Vertex> v;
  return v;
}

// One draw per group of the batch; `states[key]` is how that key draws.
void draw_in_groups(MarkBatch& batch, const sf::RenderStates* states, sf::RenderTarget& target) {
  // Decides which marks may share a draw from their boxes and keys. Both lists must have one entry
  // per mark, in drawing order.
  batch.groups.assign(batch.boxes, batch.keys);
  const int groups = batch.groups.group_count();
  const std::size_t marks = batch.keys.size();
  // Counting sort by group, stable, so each group keeps its marks' order.
  batch.starts.assign(static_cast<std::size_t>(groups) + 1, 0);
  for (std::size_t m = 0; m < marks; ++m) {
    // Counts are stored one place further on, so the running sum below turns them into start
    // positions. For marks in groups 0, 1, 0 the counts are 0, 2, 1 and the starts 0, 2, 3.
    ++batch.starts[static_cast<std::size_t>(batch.groups.group_of(static_cast<int>(m))) + 1];
  }
  for (std::size_t g = 1; g < batch.starts.size(); ++g) batch.starts[g] += batch.starts[g - 1];
  batch.sorted.resize(marks * 6);
  // A write position for each group, moved on as marks are copied; starts itself must stay
  // unchanged for the drawing loop.
  batch.next.assign(batch.starts.begin(), batch.starts.end() - 1);
  for (std::size_t m = 0; m < marks; ++m) {
    std::size_t& at = batch.next[static_cast<std::size_t>(batch.groups.group_of(static_cast<int>(m)))];
    std::copy_n(batch.vertices.begin() + static_cast<std::ptrdiff_t>(m * 6), 6,
                batch.sorted.begin() + static_cast<std::ptrdiff_t>(at * 6));
    ++at;
  }
  for (int g = 0; g < groups; ++g) {
    const std::size_t from = batch.starts[static_cast<std::size_t>(g)];
    const std::size_t to = batch.starts[static_cast<std::size_t>(g) + 1];
    if (to == from) continue;
    const sf::RenderStates& st = states[batch.groups.key_of_group(g)];
    if (to - from == 1) {
      // A lone mark as a fan of its four corners (the same two triangles):
      // the target's small-draw path keeps its vertex setup.
      const sf::Vertex* v = batch.sorted.data() + from * 6;
      // Vertex 5 is the bottom left corner, because a mark is stored as top left, top right,
      // bottom right, top left, bottom right, bottom left.
      const sf::Vertex fan[4] = {v[0], v[1], v[2], v[5]};
      target.draw(fan, 4, sf::TriangleFan, st);
      continue;
    }
    target.draw(batch.sorted.data() + from * 6, (to - from) * 6, sf::Triangles, st);
  }
}

bool map3d_drawn() { return map3d::is_active() && map3d::has_map(); }

// Only the aimed tile lights for these kinds, whatever their area values say.
bool marks_target_only(int kind) { return kind == 19 || kind == 26 || kind == 30; }

sf::Uint8 channel(float a, float c) {
  // Rounds, then limits to a byte: a value above 255 would otherwise wrap around to a dark one.
  return static_cast<sf::Uint8>(std::clamp(std::lround(a * c), 0L, 255L));
}

}  // namespace

MarkColour mark_colour_of_rgb(std::uint32_t rgb) {
  // Red sits in the high byte: 0xFF8000 gives 255, 128, 0.
  return {static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF),
          static_cast<float>(rgb & 0xFF)};
}

const sf::BlendMode& screen_blend() {
  // The result is the source plus the target times (1 - source), which nears white without passing
  // it: 0.5 over 0.5 gives 0.75. Alpha plays no part, so strength must already be multiplied into
  // the colour.
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcColor,
                                  sf::BlendMode::Add);
  return mode;
}

const sf::BlendMode& additive_blend() {
  // A plain sum, so 0.5 over 0.5 reaches full white.
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);
  return mode;
}

float seconds_since_start() {
  StartStamp& s = start_stamp();
  const std::int64_t now = qm::shared::get_time_ms();
  // The first call sets the zero point and so returns 0. Subtracting in 64 bits before going to
  // float keeps the animation smooth on a large clock value.
  if (!s.set) {
    s.set = true;
    s.ms = now;
  }
  return static_cast<float>(static_cast<double>(now - s.ms) / 1000.0);
}

float tile_random(int tile_x, int tile_y) {
  // The fraction of a large, fast-changing sine: the same tile gives the same value each time, so
  // a rune's starting angle does not jump between frames.
  const double v = std::sin(127.1 * tile_x + 311.7 * tile_y) * 43758.547;
  return static_cast<float>(v - std::floor(v));
}

// Swings between 0.5 and 1, about three and a half times a second.
float out_of_reach_pulse(float seconds) { return 0.75f + 0.25f * std::sin(kPulseRate * seconds); }

AreaTile clamp_spell_reach(int player_x, int player_y, int target_x, int target_y) {
  // In 64 bits: the aimed tile comes from the mouse and may lie anywhere.
  const double dx = static_cast<double>(target_x) - player_x;
  const double dy = static_cast<double>(target_y) - player_y;
  // Both axes shrink by the same factor, the smaller of the two, so the point stays on the line
  // towards the aim. With reaches of, say, 10 and 8, an aim 20 right and 8 down gives k = 0.5 and
  // lands 10 right and 4 down.
  double k = 1.0;
  if (std::abs(dx) > kSpellReachX) k = std::min(k, kSpellReachX / std::abs(dx));
  if (std::abs(dy) > kSpellReachY) k = std::min(k, kSpellReachY / std::abs(dy));
  const auto along = [k](int from, double d, int reach) {
    // Rounds to a whole tile and holds the result within the reach, whatever the scaling left
    // over.
    const double moved = std::clamp(std::round(d * k), -static_cast<double>(reach),
                                    static_cast<double>(reach));
    return static_cast<std::int32_t>(from + moved);
  };
  return {along(player_x, dx, kSpellReachX), along(player_y, dy, kSpellReachY)};
}

SpellArea spell_area_of_values(const std::array<std::int32_t, 5>& v) {
  return {v[0], v[1], v[2], v[3], v[4]};
}

void set_ground_mark_hooks(GroundMarkHooks h) { hooks() = std::move(h); }

GroundMarkPainter::GroundMarkPainter(qm::shared::render::SFMLRenderer* renderer,
                                     sf::RenderTarget* target, int origin_x, int origin_y,
                                     int offset_x, int offset_y)
    : renderer_(renderer),
      target_(target),
      origin_x_(origin_x),
      origin_y_(origin_y),
      offset_x_(offset_x),
      offset_y_(offset_y) {}

bool GroundMarkPainter::ready() const {
  // Requires all three textures even if the caller draws one kind. A drawing hook can stand in for
  // a missing target.
  for (int kind : {kMarkRune, kMarkGlow, kMarkTile}) {
    if (mark_texture(kind).texture == nullptr) return false;
  }
  return target_ != nullptr || static_cast<bool>(hooks().draw);
}

float GroundMarkPainter::tile_x(int tx) const {
  // The tile's distance from the view's first tile in pixels, less the view's pixel offset: tile
  // 12 with origin 10 and offset 5 gives 59. Double avoids overflow in the subtraction and
  // rounding on far tiles.
  return static_cast<float>((static_cast<double>(tx) - origin_x_) * kTile - offset_x_);
}

float GroundMarkPainter::tile_y(int ty) const {
  return static_cast<float>((static_cast<double>(ty) - origin_y_) * kTile - offset_y_);
}

void GroundMarkPainter::draw_ground_mark(int kind, MarkColour colour, float x, float y,
                                         float half_size, float angle, float alpha,
                                         const sf::BlendMode& blend) const {
  // The null batch means the mark is drawn at once.
  draw_mark(mark_texture(kind), kind, colour, x, y, half_size, angle, alpha, blend, nullptr);
}

bool GroundMarkPainter::projects_each_mark() const {
  // Holds just for the back buffer with high resolution sprites on; other targets take plain
  // vertices.
  return renderer_ != nullptr && renderer_->is_back_buffer(target_) &&
         qm::shared::render::hd_sprites_enabled();
}

bool GroundMarkPainter::batches_exactly() const {
  // The view's projection places each mark on its own (own snap, own depth):
  // one array for many would move them.
  return target_ != nullptr && !hooks().draw && !map3d_drawn() && !projects_each_mark();
}

void GroundMarkPainter::draw_mark(const MarkTexture& mark, int kind, MarkColour colour, float x,
                                  float y, float half_size, float angle, float alpha,
                                  const sf::BlendMode& blend,
                                  std::vector<sf::Vertex>* batch) const {
  // The boost makes anything from 0.625 up full strength, so a caller's 0.95 and 1.0 look alike.
  const float a = std::clamp(1.6f * alpha, 0.0f, 1.0f);
  // Written as a negation so that a NaN alpha is turned away as well.
  if (!(a > 0.0f)) return;
  const sf::Texture* texture = mark.texture;
  if (texture == nullptr) return;
  const float f = kind == kMarkTile ? 1.0f : kGroundFlattening;
  // Cosine and sine already carry the half size, so the corners below need no further scaling.
  const float c = std::cos(angle) * half_size;
  const float s = std::sin(angle) * half_size;
  const bool screen = blend == screen_blend();

  // Takes precedence over batch, hook and target.
  if (map3d_drawn()) {
    map3d::decal_t decal;
    decal.texture = texture;
    // Undoes the subtraction in tile_x to get back to world pixels: 59 with origin 10 and offset 5
    // becomes 320 + 5 + 59 = 384, which is tile 12.
    decal.x = static_cast<float>(origin_x_) * kTile + static_cast<float>(offset_x_) + x;
    decal.y = static_cast<float>(origin_y_) * kTile + static_cast<float>(offset_y_) + y;
    // The two half axes of the turned square, with y flattened after turning, match the corners
    // computed for the flat view.
    decal.axis_u = {c, s * f};
    decal.axis_v = {-s, c * f};
    decal.color = {colour.r / 255.0f * a, colour.g / 255.0f * a, colour.b / 255.0f * a};
    decal.soft = screen;
    map3d::push_decal(decal);
    return;
  }

  // Strength goes into the colour itself and alpha stays 255, because both blend modes ignore
  // source alpha.
  const sf::Color tint(channel(a, colour.r), channel(a, colour.g), channel(a, colour.b), 255);
  const float w = mark.width;
  const float h = mark.height;
  const auto corner = [&](float u, float v, float tu, float tv) {
    // Turns the corner first and flattens afterwards, so a spinning rune looks as if it lay on the
    // ground. At angle 0 and half size 43.5 the lower right corner sits 43.5 right and 24.36 down.
    return sf::Vertex({x + u * c - v * s, y + (u * s + v * c) * f}, tint, {tu, tv});
  };
  const sf::Vertex tl = corner(-1, -1, 0, 0);
  const sf::Vertex tr = corner(1, -1, w, 0);
  const sf::Vertex br = corner(1, 1, w, h);
  const sf::Vertex bl = corner(-1, 1, 0, h);
  // Just the vertices are kept. The caller must remember texture and blend mode, and put marks of
  // one texture and mode under one key.
  if (batch != nullptr) {
    batch->insert(batch->end(), {tl, tr, br, tl, br, bl});
    return;
  }
  GroundMarkTriangles tris;
  tris.kind = kind;
  tris.texture = texture;
  tris.vertices = {tl, tr, br, tl, br, bl};
  tris.screen = screen;
  // The hook receives the finished triangles in place of any drawing.
  if (hooks().draw) {
    hooks().draw(tris);
    return;
  }
  if (target_ == nullptr) return;
  sf::RenderStates states(blend);
  states.texture = texture;
  if (projects_each_mark()) {
    const qm::shared::render::VertexSpan list(tris.vertices.data(), tris.vertices.size(), sf::Triangles);
    // The mark's centre goes along with its vertices, one call per mark.
    qm::shared::render::draw_vertex_array_hd(*renderer_, *target_, list, states, x, y);
    return;
  }
  // The same two triangles as a fan of four corners: few enough vertices for
  // the target's own small-draw path.
  const sf::Vertex fan[4] = {tl, tr, br, bl};
  target_->draw(fan, 4, sf::TriangleFan, states);
}

void GroundMarkPainter::draw_glow_mark(MarkColour colour, float x, float y, float size,
                                       float alpha) const {
  draw_glow_mark(mark_texture(kMarkGlow), colour, x, y, size, alpha);
}

void GroundMarkPainter::draw_glow_mark(const MarkTexture& glow, MarkColour colour, float x,
                                       float y, float size, float alpha) const {
  // Two layers: a wide coloured glow, then a small bright core at 35 percent of its size. The
  // order matters, since screening after adding gives another result.
  draw_mark(glow, kMarkGlow, colour, x, y, size, 0.0f, 0.6f * alpha, screen_blend(), nullptr);
  draw_mark(glow, kMarkGlow, kMarkCore, x, y, 0.35f * size, 0.0f, 0.22f * alpha,
            additive_blend(), nullptr);
}

void GroundMarkPainter::draw_spell_area_marks(const SpellArea& area, int from_x, int from_y,
                                              int to_x, int to_y, MarkColour colour, float spin,
                                              float alpha) const {
  // Fixed space on the stack. The count from area.tiles is clamped to it below, so the loops stay
  // inside the array.
  std::array<AreaTile, kSpellAreaTileLimit> tiles;
  int count = 0;
  if (marks_target_only(area.kind)) {
    tiles[0] = {to_x, to_y};
    count = 1;
  } else {
    count = std::clamp(area.tiles(from_x, from_y, to_x, to_y, tiles.data(), kSpellAreaTileLimit),
                       0, kSpellAreaTileLimit);
  }
  if (count == 0) return;
  // Each glow screens then adds, which does not commute: every pixel sees the
  // glows' blends in their order, tile by tile.
  const MarkTexture glow = mark_texture(kMarkGlow);
  // Settled once for the area, so glows and runes go the same way.
  const bool batching = batches_exactly();
  if (batching && glow.texture != nullptr) {
    MarkBatch& b = mark_batch();
    b.clear();
    for (int i = 0; i < count; ++i) {
      const float x = tile_x(tiles[i].x);
      const float y = tile_y(tiles[i].y);
      // Remembering the size before each mark lets tag find the vertices just added, or see that
      // there are none.
      std::size_t before = b.vertices.size();
      draw_mark(glow, kMarkGlow, colour, x, y, kGlowSize, 0.0f, 0.6f * alpha, screen_blend(),
                &b.vertices);
      b.tag(before, 0);
      before = b.vertices.size();
      draw_mark(glow, kMarkGlow, kMarkCore, x, y, 0.35f * kGlowSize, 0.0f, 0.22f * alpha,
                additive_blend(), &b.vertices);
      b.tag(before, 1);
    }
    // Indexed by the keys given to tag above: 0 for the screened glow, 1 for the added core. Both
    // use the one glow texture.
    sf::RenderStates states[2] = {sf::RenderStates(screen_blend()),
                                  sf::RenderStates(additive_blend())};
    for (sf::RenderStates& st : states) st.texture = glow.texture;
    draw_in_groups(b, states, *target_);
  } else {
    for (int i = 0; i < count; ++i) {
      draw_glow_mark(glow, colour, tile_x(tiles[i].x), tile_y(tiles[i].y), kGlowSize, alpha);
    }
  }
  // The runes only add light with one texture, so their order does not show:
  // one array, one draw.
  const MarkTexture rune = mark_texture(kMarkRune);
  // Left null, it makes draw_mark below draw each rune directly; both ways share the same loop.
  std::vector<sf::Vertex>* batch = nullptr;
  if (rune.texture != nullptr && batching) {
    batch = &rune_batch();
    batch->clear();
  }
  for (int i = 0; i < count; ++i) {
    const float x = tile_x(tiles[i].x);
    const float y = tile_y(tiles[i].y);
    // Each tile starts at its own angle, up to 6 radians, and the tiles then turn together.
    const float angle = 6.0f * tile_random(tiles[i].x, tiles[i].y) + 0.7f * spin;
    draw_mark(rune, kMarkRune, colour, x, y, kRuneSize, angle, 0.95f * alpha, additive_blend(),
              batch);
    draw_mark(rune, kMarkRune, kMarkCore, x, y, kRuneCoreSize, angle, 0.18f * alpha,
              additive_blend(), batch);
  }
  if (batch != nullptr && !batch->empty()) {
    sf::RenderStates states(additive_blend());
    states.texture = rune.texture;
    // batch is set just when batches_exactly() held, which guarantees a target here.
    target_->draw(batch->data(), batch->size(), sf::Triangles, states);
  }
}

void GroundMarkPainter::draw_placement_square(int tx, int ty, int radius, MarkColour colour,
                                              float strength, float seconds) const {
  // A radius of 0 still marks the one centre tile.
  if (radius < 0) return;
  // Wider than any screen: a bad radius cannot spin here for long.
  radius = std::min(radius, 64);
  const MarkTexture glow = mark_texture(kMarkGlow);
  const MarkTexture rune = mark_texture(kMarkRune);
  const MarkTexture tile = mark_texture(kMarkTile);
  // Batching needs all three textures, so that each key below has one to draw with.
  const bool batching = batches_exactly() && glow.texture != nullptr &&
                        rune.texture != nullptr && tile.texture != nullptr;
  MarkBatch* b = batching ? &mark_batch() : nullptr;
  if (b != nullptr) b->clear();
  std::vector<sf::Vertex>* into = b != nullptr ? &b->vertices : nullptr;
  // One call for both ways: it draws at once when into is null, otherwise appends the mark and
  // files it under the key.
  const auto mark = [&](int key, const MarkTexture& texture, int kind, MarkColour c, float x,
                        float y, float half, float angle, float a, const sf::BlendMode& blend) {
    const std::size_t before = into != nullptr ? into->size() : 0;
    draw_mark(texture, kind, c, x, y, half, angle, a, blend, into);
    if (b != nullptr) b->tag(before, key);
  };
  // Counting in 64 bits keeps the sums from overflowing when the centre lies near the limits of
  // int.
  for (long long row = static_cast<long long>(ty) - radius; row <= static_cast<long long>(ty) + radius; ++row) {
    for (long long col = static_cast<long long>(tx) - radius; col <= static_cast<long long>(tx) + radius; ++col) {
      const auto cx = static_cast<int>(col);
      const auto cy = static_cast<int>(row);
      const float x = tile_x(cx);
      const float y = tile_y(cy);
      // Screen, then three adds of three textures: grouped only so far as
      // every pixel still sees them in this order.
      mark(0, glow, kMarkGlow, colour, x, y, 52.2f, 0.0f, 0.6f * strength, screen_blend());
      mark(1, glow, kMarkGlow, kMarkCore, x, y, 18.27f, 0.0f, 0.22f * strength, additive_blend());
      // The same turning speed as the spell runes, whose 2.5 * 0.7 also makes 1.75 radians a
      // second.
      mark(2, rune, kMarkRune, colour, x, y, 36.975f, 6.0f * tile_random(cx, cy) + 1.75f * seconds,
           0.9f * strength, additive_blend());
      mark(3, tile, kMarkTile, colour, x, y, 16.0f, 0.0f, 0.3f * strength, additive_blend());
    }
  }
  if (b == nullptr) return;
  // The order must match the keys 0 to 3 used in the loop.
  sf::RenderStates states[4] = {sf::RenderStates(screen_blend()), sf::RenderStates(additive_blend()),
                                sf::RenderStates(additive_blend()), sf::RenderStates(additive_blend())};
  states[0].texture = glow.texture;
  states[1].texture = glow.texture;
  states[2].texture = rune.texture;
  states[3].texture = tile.texture;
  draw_in_groups(*b, states, *target_);
}

GroundMarkPainter game_mark_painter(CGame& game, int origin_x, int origin_y, int offset_x,
                                    int offset_y) {
  qm::shared::render::SFMLRenderer* impl =
      game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  return {impl, target, origin_x, origin_y, offset_x, offset_y};
}

void CGame::draw_spell_target_preview(int spell, int tile_x, int tile_y, int view_tile_x,
                                      int view_tile_y, int view_pixel_x, int view_pixel_y) {
  // The range is tested before spell indexes the table, whose entries may themselves be empty.
  if (spell < 0 || spell > 99 || player == nullptr) return;
  const CMagic* magic = magic_table[static_cast<std::size_t>(spell)].get();
  if (magic == nullptr) return;
  const SpellArea area = spell_area_of_values(magic->values);
  // Kind 0 shows no preview.
  if (area.kind == 0) return;
  const GroundMarkPainter painter =
      game_mark_painter(*this, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  if (!painter.ready()) return;

  const int px = player->tile_x;
  const int py = player->tile_y;
  int rx = tile_x;
  int ry = tile_y;
  // On a drawn 3D map clip_line may settle the reachable tile in rx and ry. If it returns false,
  // both are overwritten by the flat reach rule.
  if (!(map3d_drawn() && map3d::clip_line(px, py, rx, ry))) {
    const AreaTile reach = clamp_spell_reach(px, py, tile_x, tile_y);
    rx = reach.x;
    ry = reach.y;
  }
  const float t = seconds_since_start();
  const float spin = kSpinRate * t;
  // Nothing was cut off, so the aim is in reach and one set of marks is enough.
  if (rx == tile_x && ry == tile_y) {
    painter.draw_spell_area_marks(area, px, py, tile_x, tile_y, kMarkInRange, spin, 1.0f);
    return;
  }
  // Out of reach, two sets show: faintly where the spell can get to, then pulsing on top at the
  // aimed tile. Both share one spin value, so their runes turn together.
  painter.draw_spell_area_marks(area, px, py, rx, ry, kMarkReachable, spin, 0.4f);
  painter.draw_spell_area_marks(area, px, py, tile_x, tile_y, kMarkOutOfRange, spin,
                                out_of_reach_pulse(t));
}

void CGame::draw_trap_mark(int tile_x, int tile_y, std::uint32_t rgb, int size, float intensity,
                           int view_tile_x, int view_tile_y, int view_pixel_x, int view_pixel_y) {
  const GroundMarkPainter painter =
      game_mark_painter(*this, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  if (!painter.ready()) return;
  // At intensity 1 the factor 0.6 becomes 0.96 after the boost in draw_mark, just under full
  // strength.
  painter.draw_ground_mark(kMarkGlow, mark_colour_of_rgb(rgb), painter.tile_x(tile_x),
                           painter.tile_y(tile_y), static_cast<float>(size), 0.0f,
                           0.6f * intensity, screen_blend());
}

void CGame::draw_trap_placement_area(int tile_x, int tile_y, int radius, std::uint32_t rgb,
                                     bool in_range, int view_tile_x, int view_tile_y,
                                     int view_pixel_x, int view_pixel_y) {
  const GroundMarkPainter painter =
      game_mark_painter(*this, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  if (!painter.ready()) return;
  const float t = seconds_since_start();
  // Out of range the trap's own colour gives way to the warning colour, and the steady light to a
  // pulse.
  const MarkColour colour = in_range ? mark_colour_of_rgb(rgb) : kMarkOutOfRange;
  const float strength = in_range ? 1.0f : out_of_reach_pulse(t);
  painter.draw_placement_square(tile_x, tile_y, radius, colour, strength, t);
}
