// The melee hit marks: made when a blow lands, placed where the target is
// drawn, drawn additively once per frame and dropped after their 421 ms.
#include "client/effects/world_fx/melee_hit_fx.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/vertex_span.h"
#include "client/render/view_projection.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/render_state_blocks.h"

namespace melee_hit_fx {
namespace {

namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;

constexpr int kTile = 32;
constexpr int kWindowCells = 81;
constexpr int kDefaultLabelHeight = 35;
constexpr int kAttackAction = 3;
constexpr int kFirstMeleeEffect = 20;
constexpr int kCommonSwing = 6;
constexpr int kRangedSwing = 7;
constexpr int kHeavySwing = 12;
constexpr int kPlainSwing = 5;
constexpr float kNearlyLevel = 0.33329999446868896f;
constexpr std::uint32_t kSeedStep = 2654435761u;
constexpr float kGlowFadeMs = 200.0f;

// `unresolved` must equal the number of marks whose `resolved` is 0, so whatever adds, drops or
// resolves a mark adjusts it too. `flash_end` is an upper bound on when the last flash ends;
// dropping marks does not lower it.
struct State {
  std::vector<mark_t> marks;
  int unresolved = 0;
  std::uint32_t flash_end = 0;
  // One list for every mark of every frame: its storage is kept.
  MarkTriangles geometry;
};

// A function-local static is built on first use, so it exists even when another file's static
// initialisation gets here early.
State& state() {
  static State s;
  return s;
}

void reset() {
  State& s = state();
  s.marks.clear();
  s.unresolved = 0;
  s.flash_end = 0;
  s.geometry.clear();
}

// Only the initialiser's side effect matters: it registers `reset` during static initialisation.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset);

std::uint32_t clock_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Unsigned subtraction wraps, so the signed result stays right when the clock passes its 32-bit
// end: now 5 and then 4294967291 give 10. A negative result means `then` is still ahead.
std::int32_t since(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Steps for directions 1 to 8, stored at direction minus one: clockwise from north, with y growing
// downward.
constexpr int kVectors[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The attack motion the attacker's drawing uses: 12 for the two-handed
// swing, 7 for a ranged weapon, else an ordinary swing.
int attack_kind(const CGame& game, const MapCell& attacker) {
  CEntityRenderState look;
  look.owner_type = attacker.object_type;
  look.direction = static_cast<std::int8_t>(attacker.animation.direction);
  load_render_state_blocks(look, attacker.drawing, attacker.appearance);
  return look.combat_mode != 0 ? player_attack_motion(game, look) : kPlainSwing;
}

int label_height(const MapCell* target) {
  if (target == nullptr || target->object_type < 1) return kDefaultLabelHeight;
  return npc_label_height(target->object_type);
}

// A mark aged 420 ms stays and one aged 421 goes; a delayed mark with a negative age stays unless
// it is more than 5000 ms ahead. The predicate runs once per mark, so the unresolved count falls
// once for each unresolved mark dropped.
void drop_expired(State& s, std::uint32_t now) {
  std::erase_if(s.marks, [&](const mark_t& m) {
    const std::int32_t age = since(now, m.start_ms);
    const bool gone = age >= kVisibleMs || -age > kMaxLeadMs;
    if (gone && m.resolved == 0) --s.unresolved;
    return gone;
  });
}

}  // namespace

// Sorts the slope dx/dy into eight sectors. (4, 1) gives 4, above 3, so east (3); (3, 1) gives
// exactly 3 and stays diagonal, south-east (4); (1, 4) gives 0.25, so south (5). Two equal tiles
// give 1.
int direction_between(int ax, int ay, int tx, int ty) {
  const int dx = tx - ax;
  const int dy = ty - ay;
  if (dx == 0) return dy <= 0 ? 1 : 5;
  const float q = dy == 0 ? 0.0f : static_cast<float>(dx) / static_cast<float>(dy);
  if (dy == 0 || std::fabs(q) > 3.0f) return dx < 0 ? 7 : 3;
  if (std::fabs(q) <= kNearlyLevel) return dy < 0 ? 1 : 5;
  if (q > 0.0f) return dx < 0 ? 8 : 4;
  return dx < 0 ? 6 : 2;
}

// Integer arithmetic, with frame times below 1 raised to 1: a 78 ms frame delays the mark by 110
// ms, a 100 ms frame by 141. A heavy swing has no delay.
std::uint32_t start_delay_ms(bool heavy, int frame_ms) {
  return heavy ? 0u : static_cast<std::uint32_t>(std::max(frame_ms, 1) * 110 / 78);
}

void append_mark(const mark_t& mark) {
  State& s = state();
  if (s.marks.size() >= kMaxMarks) {
    // The evicted mark may never have been located, so it has to leave the unresolved count as
    // well.
    if (s.marks.front().resolved == 0) --s.unresolved;
    s.marks.erase(s.marks.begin());
  }
  s.marks.push_back(mark);
  if (mark.resolved == 0) ++s.unresolved;
  const std::uint32_t end = mark.start_ms + static_cast<std::uint32_t>(kFlashMs);
  // A size of 1 means the list was empty before this mark, so the old `flash_end` is stale and is
  // replaced outright. Otherwise it only moves later, since a new mark can end its flash before an
  // older one.
  if (s.marks.size() == 1 || since(end, s.flash_end) > 0) s.flash_end = end;
}

// Places the mark by tile as a fallback until `resolve_target` supplies the drawn bounds. A
// missing target gets id 0, which `resolve_target` never matches, so such a mark keeps its tile
// position and stays counted as unresolved until it is dropped.
void add(CGame* game, const MapCell& attacker, int attacker_x, int attacker_y, const MapCell* target,
         int target_x, int target_y) {
  if (game == nullptr) return;
  const int kind = attack_kind(*game, attacker);
  if (kind == kRangedSwing) return;
  const bool heavy = kind == kHeavySwing;
  const std::uint32_t now = clock_now();

  mark_t m;
  m.attacker_id = attacker.object_id;
  m.target_id = target != nullptr ? target->object_id : 0;
  m.feet_x = m.centre_x = static_cast<float>(target_x * kTile);
  m.feet_y = static_cast<float>(target_y * kTile);
  m.centre_y = static_cast<float>(target_y * kTile - label_height(target));

  const int turned =
      map3d::camera_relative_direction(direction_between(attacker_x, attacker_y, target_x, target_y));
  const int* v = turned >= 1 && turned <= 8 ? kVectors[turned - 1] : kVectors[2];
  // The horizontal sign goes into `side` and the angle is taken from the absolute x, so leftward
  // hits mirror rightward ones instead of turning upside down. South-west (-1, 1) gets side -1 and
  // 45 degrees; south-east gets side 1 and the same 45.
  m.side = v[0] >= 0 ? 1.0f : -1.0f;
  const float angle = std::atan2(static_cast<float>(v[1]), std::fabs(static_cast<float>(v[0])));
  m.dir_cos = std::cos(angle);
  m.dir_sin = std::sin(angle);
  m.heavy = heavy ? 1 : 0;
  m.start_ms = now + start_delay_ms(heavy, attacker.animation.frame_ms);
  m.seed = now + static_cast<std::uint32_t>(m.attacker_id) * kSeedStep;
  append_mark(m);
}

bool any() { return !state().marks.empty(); }
const std::vector<mark_t>& marks() { return state().marks; }
int unresolved_count() { return state().unresolved; }
void clear() { reset(); }

// Turns the target's screen bounds into world positions by adding the camera, once per mark; later
// calls leave a resolved mark where it is. A top of -1, the default of `Bounds`, or an empty box
// is ignored, so a later call can still resolve the mark. With top 100 and bottom 200 the centre
// lies at 145 plus the camera's y.
void resolve_target(CGame* game, int object_id, const Bounds& b, int x, int y) {
  State& s = state();
  if (game == nullptr || s.unresolved <= 0 || object_id <= 0 || b.top == -1 || b.left >= b.right ||
      b.top >= b.bottom) {
    return;
  }
  const auto vx = static_cast<float>(game->camera.x);
  const auto vy = static_cast<float>(game->camera.y);
  for (mark_t& m : s.marks) {
    if (m.resolved != 0 || m.target_id != object_id) continue;
    m.resolved = 1;
    m.feet_x = static_cast<float>(x) + vx;
    m.feet_y = static_cast<float>(y) + vy;
    m.centre_x = static_cast<float>(b.left + b.right) * 0.5f + vx;
    m.centre_y = static_cast<float>(b.top) + 0.45f * static_cast<float>(b.bottom - b.top) + vy;
    --s.unresolved;
  }
}

void draw_all(CGame* game) {
  State& s = state();
  if (s.marks.empty()) return;
  const std::uint32_t now = clock_now();
  // Expiry runs before the renderer checks, so marks still time out while nothing can be drawn.
  drop_expired(s, now);
  if (game == nullptr || game->renderer == nullptr) return;
  render::SFMLRenderer* renderer = game->renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  const auto vx = static_cast<float>(game->camera.x);
  const auto vy = static_cast<float>(game->camera.y);
  const int local_id = game->player != nullptr ? game->player->object_id : -1;
  // Colour is scaled by its alpha and added to the picture, so vertices with alpha 0 leave it
  // unchanged.
  const sf::RenderStates states(sf::BlendMode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                              sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add));

  for (mark_t& m : s.marks) {
    const std::int32_t t = since(now, m.start_ms);
    if (t < 0) continue;
    // The shake waits for the first frame at or after the mark's start, not the moment it was
    // added, and `started` keeps it to once per mark. Without a local player the id is -1.
    if (m.started == 0) {
      m.started = 1;
      if (local_id == m.attacker_id || local_id == m.target_id) {
        game->camera.start_shake(kShakeAmplitude, kShakeMs);
      }
    }
    // Marks are kept in world units, so the camera is subtracted anew each frame and they stay put
    // while the view scrolls.
    const Frame frame{m.centre_x - vx, m.centre_y - vy, m.side, m.dir_cos, m.dir_sin};
    s.geometry.clear();
    append_mark_geometry(s.geometry, frame, static_cast<float>(t), m.heavy != 0, m.seed);
    // This happens late in a mark's life, past 300 ms, once its sparks have died. It comes before
    // the draw state is saved, so nothing needs restoring.
    if (s.geometry.empty()) continue;
    // In the 3D view the slash stands at the target's feet.
    const render::SpriteDrawState saved = render::save_sprite_draw_state();
    render::ViewOptions& options = render::view_projection_state().options;
    options.anchor_locked = true;
    options.anchor_x = m.feet_x - vx;
    options.anchor_y = m.feet_y - vy;
    render::draw_vertex_array_hd(*renderer, *target, render::VertexSpan(s.geometry.data(), s.geometry.size(), sf::Triangles),
                                 states, frame.cx, frame.cy);
    render::restore_sprite_draw_state(saved);
  }
}

// Strength is (1 - age/90) to the power 2.5, so it is 1 at the start and about 0.18 after 45 ms.
// Several hits on one target give the strongest flash, not their sum. The `flash_end` test skips
// the scan once no flash can be running.
float hit_flash(int object_id, std::uint32_t now) {
  const State& s = state();
  if (object_id <= 0 || s.marks.empty() || since(now, s.flash_end) >= 0) return 0.0f;
  float best = 0.0f;
  for (const mark_t& m : s.marks) {
    if (m.target_id != object_id) continue;
    const std::int32_t age = since(now, m.start_ms);
    if (age < 0 || age >= kFlashMs) continue;
    const float d = 1.0f - static_cast<float>(age) / static_cast<float>(kFlashMs);
    best = std::max(best, std::pow(d, 2.5f));
  }
  return best;
}

sprite::SpriteDrawParams tint_params(const sf::Color& colour, float opacity) {
  sprite::SpriteDrawParams p;
  p.alpha = clamp01(opacity);
  p.tint = true;
  p.tint_r = colour.r;
  p.tint_g = colour.g;
  p.tint_b = colour.b;
  p.blend_mode = 1;
  return p;
}

sprite::SpriteDrawParams hit_flash_params(float strength) { return tint_params(sf::Color(210, 127, 127), strength); }

// Rises to 1 at the moment of impact, then fades over 200 ms. With 78 ms frames a common swing's
// impact is at 110 + 390 = 500 ms: the glow is 0.875 at 250 ms, 0.5 at 600 and 0 from 700. A heavy
// swing drops the 110. The cell must still hold the drawn object, since the timing is read from
// that cell.
float swing_glow(const CGame* game, const CEntityRenderState& look, int kind, std::uint32_t now) {
  if (game == nullptr || (kind != kCommonSwing && kind != kHeavySwing)) return 0.0f;
  if (look.motion != kAttackAction || look.combat_mode == 0 || game->map_data == nullptr) return 0.0f;
  if (game->current_cell_x < 0 || game->current_cell_x >= kWindowCells || game->current_cell_y < 0 ||
      game->current_cell_y >= kWindowCells) {
    return 0.0f;
  }
  const MapCell* cell = game->map_data->cell_at_offset(game->current_cell_x, game->current_cell_y);
  if (cell == nullptr || cell->object_id != look.object_id || cell->action_args[2] < kFirstMeleeEffect) {
    return 0.0f;
  }
  const AnimationState& anim = cell->animation;
  const float f = static_cast<float>(std::max<int>(anim.frame_ms, 1));
  // Time within the current frame is held to one frame length, so a late animation step cannot
  // push the glow ahead. A step time of 0 counts as no time spent.
  const float h =
      anim.last_step_ms == 0 ? 0.0f : std::clamp(static_cast<float>(since(now, anim.last_step_ms)), 0.0f, f);
  const float g = static_cast<float>(anim.frame) * f + h;
  const float impact = (kind == kHeavySwing ? 0.0f : std::floor(f * 110.0f / 78.0f)) + 5.0f * f;
  if (impact > g) {
    const float r = 1.0f - clamp01(g / impact);
    return 1.0f - r * r * r;
  }
  return clamp01(1.0f - (g - impact) / kGlowFadeMs);
}

// Glow only scales a small peak opacity: a full glow gives 0.0385 here and 0.1225 in `swing_tint`.
sprite::SpriteDrawParams swing_red_tint(float glow) { return tint_params(sf::Color(255, 0, 0), 0.0385f * glow); }
sprite::SpriteDrawParams swing_tint(float glow) { return tint_params(sf::Color(186, 58, 58), 0.1225f * glow); }

}  // namespace melee_hit_fx
