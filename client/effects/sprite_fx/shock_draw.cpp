// The shock look's draws: a monster frame and a player canvas through the
// shader, the mount canvas binding, and the arcs and sparks over the body.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/sprite_fx/opaque_points.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/sprite_fx/sprite_shader_state.h"
#include "client/effects/sprite_fx/thick_line.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"

namespace {

namespace render = qm::shared::render;

// Colour is added to the target in proportion to source alpha, while the target's own alpha is
// kept (source factor Zero, target factor One).
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                              sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
// The shader writes colour already multiplied by alpha, so the source factor is One; SrcAlpha
// would apply alpha twice and darken soft edges.
const sf::BlendMode kPremultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);


// The state of an object whose look shows now; null otherwise.
ShockState* active_state(std::uint16_t object_id, std::int64_t now) {
  ShockState* state = shock_detail::find_state(object_id);
  return state != nullptr && state->is_active(now) ? state : nullptr;
}

// Draws with depth testing at `depth` (none when negative).
void draw_with_depth(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                     const sf::Drawable& drawable, const sf::RenderStates& states, float depth) {
  // Depth is switched off again only when enable_depth succeeded, so a draw without depth leaves
  // that state alone.
  const bool depth_on = depth >= 0.0f && render::enable_depth(renderer, depth);
  target.draw(drawable, states);
  if (depth_on) render::disable_depth(depth);
}

// Clamps before scaling, so the cast to a byte cannot wrap: 0.43 gives 109, and anything above 1
// gives 255.
sf::Uint8 alpha_of(float a) { return static_cast<sf::Uint8>(std::clamp(a, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// Draws one frame through the shader in place of the plain sprite. Every check that can fail comes
// before the draw call, so false means nothing reached the target and the caller can still draw
// the frame the usual way. Owner types 1 to 6 are refused here.
bool SpriteShaderFx::draw_npc(CGame& game, const CEntityRenderState& state, int sheet_index, int x,
                              int y, int frame) {
  const int kind = state.owner_type;
  if (kind >= 1 && kind <= 6) return false;
  const std::int64_t now = qm::shared::get_time_ms();
  ShockState* shock = active_state(state.object_id, now);
  if (shock == nullptr) return false;
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr || sheet_index < 0) return false;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(
      game.sprites.get(static_cast<std::uint64_t>(sheet_index)));
  if (sheet == nullptr || frame < 0 || frame >= sheet->frame_count()) return false;
  sf::Shader* shader = shock_shader(&game);
  if (shader == nullptr) return false;
  sheet->ensure_loaded();
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  if (rect.width == 0 || rect.height == 0) return false;

  sf::VertexArray quad(sf::PrimitiveType::Triangles);
  sheet->append_frame_quad(quad, static_cast<float>(x), static_cast<float>(y), frame);
  const sf::Texture* texture = sheet->texture_for_batch();
  if (quad.getVertexCount() == 0 || texture == nullptr) return false;
  // Measures the quad's extent in draw units and in texels. This has to happen before the HD
  // transform below moves the positions, or the texel ratio passed to the shader would include
  // that transform.
  float min_x = quad[0].position.x;
  float max_x = min_x;
  float min_u = quad[0].texCoords.x;
  float max_u = min_u;
  float max_v = quad[0].texCoords.y;
  for (std::size_t i = 1; i < quad.getVertexCount(); ++i) {
    min_x = std::min(min_x, quad[i].position.x);
    max_x = std::max(max_x, quad[i].position.x);
    min_u = std::min(min_u, quad[i].texCoords.x);
    max_u = std::max(max_u, quad[i].texCoords.x);
    max_v = std::max(max_v, quad[i].texCoords.y);
  }
  sf::RenderStates hd;
  float depth = -1.0f;
  bool non_affine = false;
  if (render::try_draw_hd(*renderer, *target, static_cast<float>(x), static_cast<float>(y), hd,
                          depth, false, non_affine)) {
    // The transform is applied to the vertices themselves because the draw below uses fresh render
    // states that carry none.
    for (std::size_t i = 0; i < quad.getVertexCount(); ++i) {
      quad[i].position = hd.transform.transformPoint(quad[i].position);
    }
  } else {
    // A failed attempt may have written to depth, so it goes back to "no depth test".
    depth = -1.0f;
  }
  sheet->set_filter_mode(0);
  const sf::Vector2u size = texture->getSize();
  const float span = max_x - min_x;
  // The anchor is the bottom centre of the frame's texture area. The ratio is texels per draw
  // unit: 64 texels drawn 32 wide give 2. A quad no wider than half a unit takes 1, which avoids
  // dividing by almost zero. The final true marks sheet colours as not yet multiplied by alpha.
  set_uniforms(*shock, now, static_cast<float>(size.x), static_cast<float>(size.y),
               (min_u + max_u) * 0.5f, max_v, span > 0.5f ? (max_u - min_u) / span : 1.0f, true);
  sf::RenderStates states;
  states.blendMode = kPremultiplied;
  states.texture = texture;
  states.shader = shader;
  draw_with_depth(*renderer, *target, quad, states, depth);
  // The bounds are set by hand because the quad was drawn directly and not through the sprite;
  // last_drawn_rect is then read back from them as position and size, so left 10 and right 42 give
  // a width of 32.
  sheet->set_bounds_at(x, y, frame);
  const qm::shared::sprite::BoundsRect bounds = sheet->last_bounds_rect();
  game.last_drawn_rect = DrawnRect{bounds.left, bounds.top, bounds.right - bounds.left,
                                   bounds.bottom - bounds.top};
  // Marks the body as drawn in this frame; draw() shows arcs only when it finds this mark.
  shock->last_drawn_frame = shock_detail::globals().frame;
  return true;
}

// Paints the body into the shared character canvas, then draws that canvas through the shader. A
// mounted or suppressed player is refused, and false is returned only while the target still has
// nothing from this call.
bool SpriteShaderFx::draw_player(CGame& game, const CEntityRenderState& state, int x, int y,
                                 bool suppressed, const BodyDraw& draw_body,
                                 const ShadowDraw& draw_shadow) {
  if (!qm::effects::is_player_owner(state.owner_type) || suppressed || mount_id_of(state) != 0) return false;
  const std::int64_t now = qm::shared::get_time_ms();
  ShockState* shock = active_state(state.object_id, now);
  if (shock == nullptr) return false;
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return false;
  sf::Shader* shader = shock_shader(&game);
  const qm::effects::CharacterCanvas canvas = qm::effects::character_canvas(*renderer);
  if (shader == nullptr || canvas.texture == nullptr) return false;

  qm::effects::paint_character_canvas(*renderer, *canvas.texture, [&] {
    if (draw_body) draw_body(100, 145, state);
  });
  // The target is asked for again after the canvas painting, which goes through the same renderer,
  // so that the pointer taken earlier is not relied on.
  target = renderer->current_target();
  if (target == nullptr) return false;

  const auto s = static_cast<float>(canvas.scale);
  // These are the canvas size and the point the body was drawn at, both in canvas pixels: at scale
  // 2 the size is 400 by 360 and the anchor 200, 290. The 100, 145 here must match the call to
  // draw_body. The final false says that canvas colours are already multiplied by alpha.
  set_uniforms(*shock, now, 200.0f * s, 180.0f * s, 100.0f * s, 145.0f * s, s, false);
  const qm::effects::CanvasPlacement placement = qm::effects::place_character_canvas(*renderer, *target, x, y);
  // The shadow goes onto the target first so that the body covers it.
  if (draw_shadow) draw_shadow();
  qm::effects::draw_character_canvas(*renderer, *target, canvas, placement, x, y, shader, kPremultiplied);
  shock->last_drawn_frame = shock_detail::globals().frame;
  return true;
}

// For a caller that draws its own canvas: sets the uniforms and returns the shader, or null when
// the look does not apply. The uniforms live in the one shared shader, so the caller has to draw
// before another object's look sets them. Binding also counts as drawing the body, which allows
// arcs in this frame.
const sf::Shader* SpriteShaderFx::bind_for_canvas(std::uint16_t object_id, int kind, float width,
                                                  float height, float anchor_x, float anchor_y,
                                                  float hd) {
  if (!qm::effects::is_player_owner(kind)) return nullptr;
  const std::int64_t now = qm::shared::get_time_ms();
  ShockState* shock = active_state(object_id, now);
  if (shock == nullptr) return nullptr;
  sf::Shader* shader = shock_shader(nullptr);
  if (shader == nullptr) return nullptr;
  set_uniforms(*shock, now, width, height, anchor_x, anchor_y, hd, false);
  shock->last_drawn_frame = shock_detail::globals().frame;
  return shader;
}

bool SpriteShaderFx::is_active_for(CGame& game, const CEntityRenderState& state) {
  if (!qm::effects::is_player_owner(state.owner_type)) return false;
  if (active_state(state.object_id, qm::shared::get_time_ms()) == nullptr) return false;
  return shock_shader(&game) != nullptr;
}

// Adds arcs and sparks over a body. It must run after the body's draw in the same frame, since
// arcs depend on last_drawn_frame. The state is looked up without the is_active test, so sparks
// already flying can finish after the look itself has ended.
void SpriteShaderFx::draw(CGame& game, const CEntityRenderState& state, int x, int y, int sheet,
                          int frame) {
  ShockState* shock = shock_detail::find_state(state.object_id);
  const int counter = shock_detail::globals().frame;
  // An object offered several times in one frame is handled once, so its sparks are not advanced
  // twice.
  if (shock == nullptr || shock->last_arcs_frame == counter) return;
  shock->last_arcs_frame = counter;
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;

  const std::int64_t now = qm::shared::get_time_ms();
  qm::shared::sprite::ISprite* sprite =
      sheet < 0 ? nullptr : game.sprites.get(static_cast<std::uint64_t>(sheet));
  // This reference is used again by rebuild_arcs below, so no other cached point lookup may come
  // in between.
  const std::vector<ShockPoint>& points = opaque_points_of_frame(sprite, frame);
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  // Sparks are kept in world coordinates by adding the view origin; it is subtracted again when
  // they are drawn, so they stay in place while the view scrolls.
  shock->update_sparks(now, points, static_cast<float>(x + vx), static_cast<float>(y + vy));

  float k = 0.0f;
  if (shock->last_drawn_frame == counter) {
    k = shock->intensity(now);
    // New arcs are picked when there are none or when at least 100 ms have passed. An empty point
    // list keeps the old arcs, as there is nothing to pick from.
    if (k > 0.0f && !points.empty() &&
        (shock->arcs.empty() || static_cast<std::uint32_t>(now) - shock->arcs_time > 99)) {
      shock->rebuild_arcs(points);
      shock->arcs_time = static_cast<std::uint32_t>(now);
    }
  }
  if ((k <= 0.0f || shock->arcs.empty()) && shock->sparks.empty()) return;

  sf::VertexArray tris(sf::PrimitiveType::Triangles);
  const sf::Vector2f base(static_cast<float>(x), static_cast<float>(y));
  if (k > 0.0f) {
    const sf::Color outer(90, 160, 255, alpha_of(0.43f * k));
    const sf::Color core(234, 244, 255, alpha_of(0.96f * k));
    for (const ShockArc& arc : shock->arcs) {
      const float dx = arc.x2 - arc.x1;
      const float dy = arc.y2 - arc.y1;
      const float d = std::hypot(dx, dy);
      // Very short arcs are skipped, which also keeps the division by d below away from zero.
      if (d < 1.0f) continue;
      // The unit normal of the arc: dx 3 and dy 4 give d 5 and a normal of (-0.8, 0.6).
      const sf::Vector2f n(-dy / d, dx / d);
      sf::Vector2f p[5];
      for (int i = 0; i < 5; ++i) {
        // The two ends stay fixed on the body, and the three inner points move up to 2.5 units
        // sideways. The offsets are drawn anew on each call, so an arc flickers even between
        // rebuilds.
        const float c = (i == 0 || i == 4) ? 0.0f : (2.0f * shock_detail::next_random() - 1.0f) * 2.5f;
        const float f = static_cast<float>(i) / 4.0f;
        p[i] = base + sf::Vector2f(arc.x1 + f * dx, arc.y1 + f * dy) + n * c;
      }
      for (int i = 0; i < 4; ++i) {
        // Two faint lines, one unit to either side, form the glow; the bright core comes last, on
        // top of them.
        qm::effects::add_thick_line(tris, p[i] + n, p[i + 1] + n, 1.0f, outer);
        qm::effects::add_thick_line(tris, p[i] - n, p[i + 1] - n, 1.0f, outer);
        qm::effects::add_thick_line(tris, p[i], p[i + 1], 1.0f, core);
      }
    }
  }
  for (const ShockSpark& spark : shock->sparks) {
    const sf::Vector2f at(spark.x - static_cast<float>(vx), spark.y - static_cast<float>(vy));
    // The tail points back along the velocity: a speed of 100 leaves a tail 2 units long.
    const sf::Vector2f tail = at - sf::Vector2f(spark.vx, spark.vy) * 0.02f;
    // A spark fades evenly over its life: at a quarter of it the alpha is 191.
    qm::effects::add_thick_line(tris, at, tail, 0.75f,
                                sf::Color(234, 244, 255, alpha_of(1.0f - spark.age / spark.life)));
  }
  if (tris.getVertexCount() == 0) return;
  sf::RenderStates states;
  float depth = -1.0f;
  bool non_affine = false;
  if (!render::try_draw_hd(*renderer, *target, base.x, base.y, states, depth, false, non_affine)) {
    // Drops whatever the failed attempt left in the states. The blend mode is set after this, so
    // it holds on both paths.
    states = sf::RenderStates();
    depth = -1.0f;
  }
  states.blendMode = kAdditive;
  draw_with_depth(*renderer, *target, tris, states, depth);
}
