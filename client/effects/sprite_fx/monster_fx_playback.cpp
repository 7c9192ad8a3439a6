/*
 * Starts, advances and draws monster effects, all kept in one process-wide set of lists. Animation
 * steps enter through on_action_frame and server casts through on_magic_message; the pending lists
 * let whichever comes second recognise the first, so one cast is not shown twice. Both lead to
 * start, which queues an effect, or to launch_projectile, which queues a flight. draw_all does the
 * rest from elapsed time: it draws effects, launches their due projectiles, shakes the camera,
 * draws flights and drops what has finished. Entries hold raw pointers into the effect
 * definitions, so those must outlive the lists.
 */
#include "client/effects/sprite_fx/monster_fx_playback.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/effects/engine/effect_support.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/world_event_handlers.h"

namespace monster_fx {

namespace render = qm::shared::render;

namespace {

constexpr float kTile = 32.0f;
// A flight ends this many pixels above the target tile's y; the depth anchor adds the same amount
// back.
constexpr float kEndLift = 35.0f;
constexpr float kBorrowedLift = 50.0f;
constexpr float kFlightDepthBias = 40.0f;
constexpr int kShakeTiles = 8;
constexpr int kFrameSection = 18;
constexpr std::int32_t kMagicSpriteBase = 16480;
constexpr std::int32_t kSpriteBlock = 56;

// New entries go to the back of each list, so the front is the oldest and pop_front evicts that
// one.
struct Playback {
  std::deque<ActiveEffect> effects;
  std::deque<Flight> flights;
  std::deque<PendingMagic> magic;
  std::deque<PendingAttack> attacks;
  Surface* surface = nullptr;
};

// Built on the first call, so use during static initialisation finds it constructed.
Playback& playback() {
  static Playback p;
  return p;
}

// Leaves the surface pointer alone: one put in through set_surface survives a reset.
void reset_playback() {
  Playback& p = playback();
  p.effects.clear();
  p.flights.clear();
  p.magic.clear();
  p.attacks.clear();
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(&reset_playback);

// The cast keeps the low 32 bits of the clock, so two stamps may be compared through since but not
// with < or >.
std::int32_t now_ms() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

// now − then in 32-bit arithmetic, as the clock's stamps wrap.
std::int32_t since(std::int32_t now, std::int32_t then) {
  // The subtraction is unsigned because signed overflow is undefined. From 2147483647 to the
  // wrapped stamp -2147483648 it gives 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
}

// An entry is still valid in the millisecond of its deadline and goes one later.
template <typename Entry>
void drop_expired(std::deque<Entry>& list, std::int32_t now) {
  std::erase_if(list, [now](const Entry& e) { return since(now, e.deadline_ms) >= 1; });
}

// Removes the first entry of that monster and reports whether there was one. The copy to out comes
// before the erase, which invalidates the iterator.
template <typename Entry>
bool take(std::deque<Entry>& list, std::int16_t id, Entry* out = nullptr) {
  const auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.object_id == id; });
  if (it == list.end()) return false;
  if (out != nullptr) *out = *it;
  list.erase(it);
  return true;
}

// Times before the start need their own case: -5 / 66 truncates to 0 and would show the first
// frame early. The lower bound of 1 keeps the division defined.
std::int32_t frame_index(std::int32_t t, std::int32_t ms) { return t < 0 ? -1 : t / std::max(1, ms); }

// A slow frame steps an animation over up to two frames at once (the 3D view
// on a weak card draws a few frames a second): landing past frame 1 from the
// first frame has still just reached it.
bool reached_frame_one(const AnimationState& anim) {
  if (anim.frame == 1) return anim.previous_frame != 1;
  // A step from 0 to 2 counts; one from 1 to 2 does not, because the step to 1 already did.
  return anim.previous_frame == 0 && anim.frame > 1;
}

// Stores the target as an offset from the monster's tile, which on_action_frame adds back. This
// happens before the animation check, so a monster without a magic animation keeps its action but
// aims at the new target.
void switch_to_magic_action(CGame* game, MapCell& cell, std::int32_t x, std::int32_t y, std::int32_t tx,
                            std::int32_t ty) {
  cell.action_args[0] = static_cast<std::int16_t>(tx - x);
  cell.action_args[1] = static_cast<std::int16_t>(ty - y);
  if (!has_magic_animation(game, cell.object_type)) return;
  const ActionTiming timing = game->map_data->timing_of(static_cast<std::uint16_t>(cell.object_type), 4);
  cell.animation.set(4, cell.animation.direction, timing.max_frame, timing.frame_ms, 0, 0);
}

// A type with its own magic block and animation starts that effect and leaves a pending entry, so
// the animation's own frame does not start it again. Otherwise the alias table may name another
// type whose projectile is thrown at once, without an effect or a release time.
void on_monster_magic(CGame* game, const MapCell& cell, std::int32_t x, std::int32_t y, std::int32_t tx,
                      std::int32_t ty, std::int32_t now) {
  const std::int32_t type = cell.object_type;
  const EffectDef* def = find(type);
  if (def != nullptr && def->magic.present && has_magic_animation(game, type)) {
    // direction_toward gives 0 for a cast on the own tile, which start refuses, so the monster's
    // facing stands in.
    const std::int32_t dir = (tx == x && ty == y) ? cell.animation.direction : direction_toward(x, y, tx, ty);
    start(def, &def->magic, type, dir, x, y, tx, ty, now);
    Playback& p = playback();
    // Entries only age out here and at the magic frame; keep the list bounded.
    drop_expired(p.magic, now);
    if (p.magic.size() >= kMaxPending) p.magic.pop_front();
    p.magic.push_back({static_cast<std::int16_t>(cell.object_id), now + kPendingMs});
    return;
  }
  const auto alias = npc_projectile_alias.find(type);
  if (alias == npc_projectile_alias.end()) return;
  const EffectDef* borrowed = find(alias->second);
  if (borrowed == nullptr) return;
  // The lender's magic projectile is preferred over its attack projectile.
  const AnimBlock* block = borrowed->magic.has_projectile    ? &borrowed->magic
                           : borrowed->attack.has_projectile ? &borrowed->attack
                                                             : nullptr;
  if (block == nullptr) return;
  // Start height and lift cancel out in the anchor: for tile row 10 the flight starts at y 270 and
  // is depth-tested at 320.
  launch_projectile(borrowed, block, static_cast<float>(x) * kTile, static_cast<float>(y) * kTile - kBorrowedLift,
                    kBorrowedLift, tx, ty, now);
}

// The renderer's side: additive sprites anchored in the 3D view.
class RendererSurface final : public Surface {
 public:
  // Any other kind of renderer leaves both pointers null and ready() false. The other methods
  // dereference them, so ready() must be checked first.
  explicit RendererSurface(CGame* game) {
    renderer_ = game != nullptr ? dynamic_cast<render::SFMLRenderer*>(game->renderer) : nullptr;
    target_ = renderer_ != nullptr ? renderer_->current_target() : nullptr;
  }
  bool ready() override { return target_ != nullptr; }
  std::pair<int, int> logical_size() override {
    const int w = renderer_->logical_width();
    const int h = renderer_->logical_height();
    return w > 0 && h > 0 ? std::pair{w, h} : std::pair{800, 600};
  }
  void draw(const DrawnSlice& d) override {
    if (d.texture == nullptr) return;
    sf::Sprite sprite(*d.texture);
    sprite.setTextureRect(sf::IntRect(d.slice.x, d.slice.y, d.slice.w, d.slice.h));
    // SFML subtracts the origin, hence the minus sign: ox -10 puts the picture's left edge 10
    // image pixels left of the point. Scale and rotation then work around the anchor point, not
    // the picture's corner.
    sprite.setOrigin(static_cast<float>(-d.slice.ox), static_cast<float>(-d.slice.oy));
    sprite.setScale(d.scale, d.scale);
    if (d.angle != 0.0f) sprite.setRotation(d.angle);
    sprite.setPosition(d.x, d.y);
    sf::RenderStates states;
    states.blendMode = sf::BlendAdd;
    // Tested against the 3D map's depth at the anchor, pulled toward the eye
    // by the slice's bias so the monster's own ground does not swallow it.
    render::ViewOptions& options = render::view_projection_state().options;
    // The options are shared by the whole view, so they are put back after the draw; otherwise
    // this bias would carry over to later sprites.
    const render::ViewOptions saved = options;
    options.depth_refinement = true;
    options.depth_bias = d.depth_bias;
    render::draw_vertex_array_hd(*renderer_, *target_, sprite, states, d.anchor_x, d.anchor_y);
    options = saved;
  }

 private:
  render::SFMLRenderer* renderer_ = nullptr;
  sf::RenderTarget* target_ = nullptr;
};

struct FrameContext {
  Surface& surface;
  int width = 800;
  int height = 600;
};

// (x, y) is where the frame is drawn and (ax, ay) the point used for projection and depth; they
// differ for projectiles in the air. Frames whose anchor lies well off screen are skipped before
// any view state is touched.
void draw_frame(FrameContext& c, const EffectDef& def, const Frame& frame, float x, float y, float ax, float ay,
                float depth_bias, float angle) {
  if (frame.empty()) return;
  // 64 bits, because offsets and sizes come from the file and their sum can pass the 32-bit range.
  // A slice with ox -40 and w 80 reaches 120, which at scale 1 gives a margin of 184.
  std::int64_t reach = 0;
  for (const Slice& p : frame) {
    reach = std::max({reach, std::abs(std::int64_t{p.ox}) + p.w, std::abs(std::int64_t{p.oy}) + p.h});
  }
  const float margin = static_cast<float>(reach) * def.scale + 64.0f;
  float px = ax;
  float py = ay;
  render::ViewProjection projected;
  if (render::hd_sprites_enabled() && render::project_world_point(ax, ay, projected) && projected.valid) {
    px = projected.map_x(ax, ay);
    py = projected.map_y(ax, ay);
  }
  // Written as a negated "inside" test so that a NaN coordinate counts as off screen.
  if (!(px >= -margin && py >= -margin && px <= static_cast<float>(c.width) + margin &&
        py <= static_cast<float>(c.height) + margin)) {
    return;
  }
  // Every slice sits at the one anchor in the 3D view, depth-tested by the
  // surface with the slice's bias; put the view back on every exit.
  const render::SpriteDrawState saved = render::save_sprite_draw_state();
  render::ViewOptions& options = render::view_projection_state().options;
  // Starts from defaults so that options set by earlier drawing do not leak into this frame.
  options = render::ViewOptions{};
  options.anchor_locked = true;
  options.anchor_x = ax;
  options.anchor_y = ay;
  const auto pages = static_cast<std::int32_t>(def.pages.size());
  for (const Slice& p : frame) {
    // The reader takes page numbers from the file without checking them against the page list, so
    // the bounds are tested here.
    if (p.page < 0 || p.page >= pages) continue;
    c.surface.draw({def.pages[static_cast<std::size_t>(p.page)].get(), p, x, y, ax, ay, def.scale, angle,
                    depth_bias});
  }
  render::restore_sprite_draw_state(saved);
}

// All three parts must be done: frames shown, projectiles released and shakes fired. An effect
// without pictures for its direction thus stays until its last release. Eight frames of 66 ms
// count as shown from 528 ms on.
bool effect_finished(const ActiveEffect& e, std::int32_t t) {
  const FrameList& frames = e.block->dirs[static_cast<std::size_t>(e.dir - 1)];
  const bool shown = frame_index(t, e.block->ms) >= static_cast<std::int32_t>(frames.size());
  const bool released = !e.block->has_projectile || e.next_release >= e.block->releases.size();
  return shown && released && e.next_shake >= e.block->shake_ms.size();
}

}  // namespace

// The pointer is not owned and must stay valid while set; null brings back the game's renderer.
void set_surface(Surface* surface) { playback().surface = surface; }

// Just the signs of the differences matter, not the angle: a target 5 tiles right and 1 up has dx
// 1 and dy -1, row 0 and column 2, so direction 2.
std::int32_t direction_toward(std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty) {
  static constexpr std::int32_t kTable[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
  const int dx = (tx > x) - (tx < x);
  const int dy = (ty > y) - (ty < y);
  return kTable[dy + 1][dx + 1];
}

bool has_magic_animation(const CGame* game, std::int32_t type) {
  if (type < 10 || type > 151 || game == nullptr || game->map_data == nullptr) return false;
  // Each type's sprites are looked up at a fixed stride: type 10 gives 16480 + 56 * 10 = 17040.
  if (!game->sprites.contains(static_cast<std::uint64_t>(kMagicSpriteBase + kSpriteBlock * type))) return false;
  return game->map_data->timing_of(static_cast<std::uint16_t>(type), 4).max_frame > 0;
}

// Positions arrive in tiles and are stored in world pixels, while the target stays in tiles until
// a projectile is launched. When the list is full the oldest effect is dropped, along with any
// releases it still had.
void start(const EffectDef* def, const AnimBlock* block, std::int32_t type, std::int32_t dir, std::int32_t x,
           std::int32_t y, std::int32_t target_x, std::int32_t target_y, std::int32_t start_ms) {
  // dir - 1 indexes the eight direction arrays later without another check, so 0 and anything
  // above 8 must stop here.
  if (def == nullptr || block == nullptr || !block->present || dir < 1 || dir > 8) return;
  Playback& p = playback();
  if (p.effects.size() >= kMaxEffects) p.effects.pop_front();
  float bias = 0.0f;
  if (const auto it = npc_depth_forward.find(type); it != npc_depth_forward.end()) bias = it->second.for_direction(dir);
  ActiveEffect e;
  e.def = def;
  e.block = block;
  e.dir = dir;
  e.x = static_cast<float>(x) * kTile;
  e.y = static_cast<float>(y) * kTile;
  e.start_ms = start_ms;
  e.depth_bias = bias + 40.0f;
  e.target_x = target_x;
  e.target_y = target_y;
  p.effects.push_back(e);
}

// Takes the start in world pixels but the target in tiles. block->speed must be above zero, which
// the reader ensures.
void launch_projectile(const EffectDef* def, const AnimBlock* block, float x0, float y0, float lift,
                       std::int32_t target_x, std::int32_t target_y, std::int32_t start_ms) {
  if (def == nullptr || block == nullptr) return;
  Playback& p = playback();
  if (p.flights.size() >= kMaxFlights) p.flights.pop_front();
  Flight f;
  f.def = def;
  f.projectile = block;
  f.x0 = x0;
  f.y0 = y0;
  f.x1 = static_cast<float>(target_x) * kTile;
  f.y1 = static_cast<float>(target_y) * kTile - kEndLift;
  f.lift = std::max(lift, 0.0f);
  f.end_lift = kEndLift;
  f.start_ms = start_ms;
  // Distance over speed: 320 pixels at 0.5 pixels per millisecond take 640 ms. The minimum of 1
  // matters for a start on the end point, because draw_all divides by the flight time.
  const double ms = std::max(1.0, std::hypot(double{f.x1} - f.x0, double{f.y1} - f.y0) / block->speed);
  // Capped while still a double, since casting a larger value to 32 bits is undefined.
  f.flight_ms = static_cast<std::int32_t>(std::min(ms, 2147483647.0));
  p.flights.push_back(f);
}

// Acts once per action, on the step that reaches frame one. For action 4 a pending entry means the
// cast message has already started the effect; for 3 and 8 it means a cast came before this
// attack, which is then turned into the magic action.
void on_action_frame(CGame* game, MapCell& cell, std::int32_t x, std::int32_t y) {
  AnimationState& anim = cell.animation;
  const int action = anim.action;
  if (action != 3 && action != 4 && action != 8) return;
  if (!reached_frame_one(anim)) return;
  Playback& p = playback();
  const std::int32_t now = now_ms();
  const auto id = static_cast<std::int16_t>(cell.object_id);
  if (action == 4) {
    drop_expired(p.magic, now);
    if (take(p.magic, id)) return;  // the server's message started it
  } else {
    drop_expired(p.attacks, now);
    PendingAttack pending;
    if (take(p.attacks, id, &pending)) {
      switch_to_magic_action(game, cell, x, y, pending.target_x, pending.target_y);
      // The cast's effect is already running, so no attack effect is added. Without a magic
      // animation the action stays as it was and the attack effect plays, aimed at the cast's
      // target.
      if (anim.action == 4) return;
    }
  }
  const EffectDef* def = find(cell.object_type);
  if (def == nullptr) return;
  const AnimBlock* block = anim.action == 4 ? &def->magic : &def->attack;
  // Time 0 is the action's start, however many frames the last step took.
  const std::int32_t into_action = std::max<std::int32_t>(anim.frame_ms, 0) * anim.frame;
  // A step that lands on frame 2 at 100 ms per frame dates the start 200 ms back. A block without
  // content is refused by start.
  start(def, block, cell.object_type, anim.direction, x, y, x + cell.action_args[0], y + cell.action_args[1],
        now - into_action);
}

// The effect starts at once whatever the monster is doing; the rest brings the animation in line.
// Empty cells, types below 10 and object id 0 are ignored.
void on_magic_message(CGame* game, std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty) {
  if (game == nullptr || game->map_data == nullptr) return;
  MapCell* cell = game->map_data->cell_at(x, y);
  if (cell == nullptr || cell->object_type < 10 || cell->object_id == 0) return;
  const std::int32_t now = now_ms();
  on_monster_magic(game, *cell, x, y, tx, ty, now);
  const int action = cell->animation.action;
  // Not in an attack action yet: the target is kept for the next one, which on_action_frame then
  // switches to magic.
  if (action != 3 && action != 8) {
    Playback& p = playback();
    drop_expired(p.attacks, now);
    // Drops an older entry of the same monster so that the newest target wins.
    take(p.attacks, static_cast<std::int16_t>(cell->object_id));
    // A full list refuses the new entry instead of evicting an old one.
    if (p.attacks.size() < kMaxPending) {
      p.attacks.push_back({static_cast<std::int16_t>(cell->object_id), tx, ty, now + kPendingMs});
    }
    return;
  }
  switch_to_magic_action(game, *cell, x, y, tx, ty);
}

// Progress depends on the clock and not on the number of calls, so after a gap the due releases
// and shakes are caught up in one call. Nothing advances while the surface is not ready.
void draw_all(CGame* game) {
  Playback& p = playback();
  if (p.effects.empty() && p.flights.empty()) return;
  if (game == nullptr) return;
  const FrameSectionScope timing(kFrameSection);
  RendererSurface own(game);
  Surface& surface = p.surface != nullptr ? *p.surface : own;
  if (!surface.ready()) return;
  const auto [width, height] = surface.logical_size();
  FrameContext c{surface, width, height};
  const std::int32_t now = now_ms();
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  const float fvx = static_cast<float>(vx);
  const float fvy = static_cast<float>(vy);
  // Without a player this lies far outside the shake range of the map's tiles.
  const int player_x = game->player != nullptr ? game->player->tile_x : -1000;
  const int player_y = game->player != nullptr ? game->player->tile_y : -1000;

  for (ActiveEffect& e : p.effects) {
    const std::int32_t t = since(now, e.start_ms);
    const AnimBlock& block = *e.block;
    const FrameList& frames = block.dirs[static_cast<std::size_t>(e.dir - 1)];
    const std::int32_t i = frame_index(t, block.ms);
    if (i >= 0 && i < static_cast<std::int32_t>(frames.size())) {
      draw_frame(c, *e.def, frames[static_cast<std::size_t>(i)], e.x - fvx, e.y - fvy, e.x - fvx, e.y - fvy,
                 e.depth_bias, 0.0f);
    }
    if (block.has_projectile) {
      // Several releases can fall due in one call. They go in list order, so one that is not due
      // yet holds back those after it. Launching adds to the flights, not to the effects being
      // iterated.
      while (e.next_release < block.releases.size()) {
        const Release& r = block.releases[e.next_release];
        const std::int32_t at = std::max(r.ms, 0);
        if (t < at) break;
        const auto& from = r.from[static_cast<std::size_t>(e.dir - 1)];
        // The flight is dated from its release time, not from now, so a slow frame does not delay
        // it. An offset of {10, -20} starts it 20 pixels up with lift 20, which keeps its anchor
        // at the monster's y.
        launch_projectile(e.def, &block, e.x + static_cast<float>(from[0]), e.y + static_cast<float>(from[1]),
                          static_cast<float>(-from[1]), e.target_x, e.target_y, e.start_ms + at);
        ++e.next_release;
      }
    }
    while (e.next_shake < block.shake_ms.size() && t >= std::max(block.shake_ms[e.next_shake], 0)) {
      const int tile_x = static_cast<int>(e.x / kTile);
      const int tile_y = static_cast<int>(e.y / kTile);
      if (std::abs(tile_x - player_x) <= kShakeTiles && std::abs(tile_y - player_y) <= kShakeTiles) {
        game->camera.start_shake(1.5f, 120);
      }
      // Advances even when the player is too far away, so a missed shake does not fire later when
      // they come near.
      ++e.next_shake;
    }
  }
  // Runs after the loop because it relies on the release and shake counters that the loop
  // advances.
  std::erase_if(p.effects, [now](const ActiveEffect& e) { return effect_finished(e, since(now, e.start_ms)); });

  // 64 bits, as the flight time may already be the largest 32-bit value. A 640 ms flight with five
  // hit frames of 66 ms ends at 970 ms.
  const auto hit_done = [now](const Flight& f) {
    const std::int64_t t = since(now, f.start_ms);
    return t >= std::int64_t{f.flight_ms} +
                    static_cast<std::int64_t>(f.projectile->hit.frames.size()) * f.projectile->hit.ms;
  };
  for (const Flight& f : p.flights) {
    const std::int32_t t = since(now, f.start_ms);
    const AnimBlock& block = *f.projectile;
    if (t < f.flight_ms) {
      if (t < 0 || block.fly.frames.empty()) continue;
      const auto count = static_cast<std::int32_t>(block.fly.frames.size());
      // The flying frames loop: with four frames of 66 ms, 300 ms gives index 4, which wraps to 0.
      // The check for an empty list above keeps the modulo defined.
      const Frame& frame = block.fly.frames[static_cast<std::size_t>(frame_index(t, block.fly.ms) % count)];
      const float k = static_cast<float>(t) / static_cast<float>(f.flight_ms);
      const float px = f.x0 + (f.x1 - f.x0) * k;
      const float py = f.y0 + (f.y1 - f.y0) * k;
      // Radians to degrees. A flight to the right gives 0 and one straight down 90, since y grows
      // downward.
      const float angle = block.rotate ? std::atan2(f.y1 - f.y0, f.x1 - f.x0) * 57.29578f : 0.0f;
      // The anchor blends from the starting lift to the end lift: from lift 50 it lies 42.5 pixels
      // below the projectile at half way.
      draw_frame(c, *f.def, frame, px - fvx, py - fvy, px - fvx, py + f.lift + (kEndLift - f.lift) * k - fvy,
                 kFlightDepthBias, angle);
    } else {
      const std::int32_t i = frame_index(t - f.flight_ms, block.hit.ms);
      if (i >= 0 && i < static_cast<std::int32_t>(block.hit.frames.size())) {
        // Adding the end lift back puts the anchor on the target tile's own y.
        draw_frame(c, *f.def, block.hit.frames[static_cast<std::size_t>(i)], f.x1 - fvx, f.y1 - fvy, f.x1 - fvx,
                   f.y1 + kEndLift - fvy, kFlightDepthBias, 0.0f);
      }
    }
  }
  std::erase_if(p.flights, hit_done);
}

// These return the live lists, not copies, so later calls change what a held reference shows.
const std::deque<ActiveEffect>& running_effects() { return playback().effects; }
const std::deque<Flight>& flights() { return playback().flights; }
const std::deque<PendingMagic>& pending_magic() { return playback().magic; }
const std::deque<PendingAttack>& pending_attacks() { return playback().attacks; }
void clear_playback() { reset_playback(); }

void install_monster_effects() {
  // Assigning replaces whatever handler the hook held before.
  world_events::hooks().monster_effect = [](CGame& game, int x, int y, int tx, int ty) {
    on_magic_message(&game, x, y, tx, ty);
  };
}

}  // namespace monster_fx
