// The frozen look's shader and canvas, and the body and rider draws through
// them.
#include "client/effects/shaders/freeze_fx.h"

#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/shaders/freeze_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"

namespace freeze_fx {
namespace {

// Read on each resources() call ahead of the build, so forcing a failure neither uses up the
// single build attempt nor discards what is already built.
bool& forced_unavailable() {
  static bool forced = false;
  return forced;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { forced_unavailable() = false; });


// Turns 0-255 channels into the shader's 0-1 range: 169 becomes about 0.66.
sf::Glsl::Vec3 colour(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Stops at the first step that fails, and one failure makes the whole set unusable. The uniforms
// set here are shared by both looks; apply_preset does not touch them.
bool build(resources_t& res) {
  if (!sf::Shader::isAvailable()) return false;
  if (!res.shader.loadFromMemory(freeze_shader_source(), sf::Shader::Fragment)) return false;
  // Binds the sampler to the texture of whatever is being drawn, so the same shader serves the
  // canvas and a rider composite.
  res.shader.setUniform("texture", sf::Shader::CurrentTexture);
  res.shader.setUniform("u_coolColor", colour(169, 216, 255));
  res.shader.setUniform("u_frostColor", colour(234, 248, 255));
  res.shader.setUniform("u_rimPx", 2.0f);
  res.shader.setUniform("u_glow", 0.0f);
  res.shader.setUniform("u_glowPx", 10.0f);
  res.shader.setUniform("u_rimColor", colour(191, 233, 255));
  return build_frost_texture(res.frost_large, 54.0f) &&
         build_frost_texture(res.frost_small, 14.0f) && build_disc_texture(res.glow_disc, true) &&
         build_disc_texture(res.snow_disc, false);
}

}  // namespace

void force_unavailable_for_tests(bool unavailable) { forced_unavailable() = unavailable; }

resources_t* resources(qm::shared::render::SFMLRenderer* renderer) {
  // Without a renderer and its scene there is nothing to draw onto and no
  // context to build in (even an empty shader object opens one); a build
  // tried then would turn the effect off for good.
  if (forced_unavailable() || renderer == nullptr || renderer->current_target() == nullptr) return nullptr;
  static resources_t res;
  if (!res.tried) {
    // Marked before the build, so a failed build is not repeated on later frames.
    res.tried = true;
    res.ok = build(res);
  }
  if (!res.ok) return nullptr;
  // The looks share one canvas; without it this one cannot draw either.
  if (qm::effects::character_canvas(*renderer).texture == nullptr) return nullptr;
  return &res;
}

// Standing and mounted characters share one shader object, and uniforms keep their values between
// draws. Both looks therefore write the same ten names, or one would inherit the other's settings:
// u_frostH is 80 standing and 162 mounted.
void apply_preset(resources_t& res, bool mounted_look) {
  struct Row {
    const char* name;
    float standing;
    float mounted;
  };
  static constexpr Row kRows[] = {
      {"u_desat", 0.25f, 1.0f},        {"u_cool", 0.3f, 1.0f},
      {"u_frost", 0.8f, 0.12f},        {"u_frostH", 80.0f, 162.0f},
      {"u_frostSoft", 22.0f, 80.0f},   {"u_frostScale", 0.09f, 0.325f},
      {"u_frostBase", 0.14f, 0.22f},   {"u_rim", 0.25f, 0.0f},
      {"u_stick", 0.0f, 1.0f},         {"u_detail", 0.77f, 0.77f},
  };
  for (const Row& row : kRows) {
    res.shader.setUniform(row.name, mounted_look ? row.mounted : row.standing);
  }
}

// Paints the character off screen, puts the extra layer on the scene, then lays the frosted
// picture over it. Returns true only after that last step. Mounted characters are turned away
// here, as their look goes through composite_shader.
bool draw_body(CGame& game, const CEntityRenderState& rs, int x, int y, bool suppress,
               const DrawLayers& draw_layers, const DrawExtraLayer& extra_layer) {
  // Tested ahead of touch, so a character declined here gets no registry entry.
  if (!qm::effects::is_player_owner(rs.owner_type) || suppress || mount_id_of(rs) != 0) return false;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  state_t* st = touch(game, rs, x, y, now);
  if (st == nullptr) return false;
  const fade_t f = fade(*st, now);
  // The first frame of a freeze has strength 0 and draws the plain body.
  if (f.k <= 0.0f) return false;
  qm::shared::render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  resources_t* res = resources(renderer);
  // A non-null result also proves that the renderer exists and that the canvas could be borrowed,
  // which the dereferences below rely on.
  if (res == nullptr) return false;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;

  const qm::effects::CharacterCanvas canvas = qm::effects::character_canvas(*renderer);
  // The layers get a copy marked as not frozen, so they draw the normal body and the frozen look
  // comes from the shader alone. The caller's state is left as it was.
  CEntityRenderState plain = rs;
  plain.frozen = 0;
  qm::effects::paint_character_canvas(*renderer, *canvas.texture, [&] {
    if (draw_layers) draw_layers(static_cast<int>(kFeetX), static_cast<int>(kFeetY), plain);
  });
  // The layers may have drawn through the renderer's batch onto the canvas.
  target = renderer->current_target();
  if (target == nullptr) return false;

  const auto s = static_cast<float>(canvas.scale);
  apply_preset(*res, false);
  // The shader measures in texels, not logical pixels. At scale 2 the size is 400 x 360, the
  // anchor (200, 290) and u_hd 1.
  res->shader.setUniform("u_size", sf::Glsl::Vec2(200.0f * s, 180.0f * s));
  res->shader.setUniform("u_anchor", sf::Glsl::Vec2(kFeetX * s, kFeetY * s));
  res->shader.setUniform("u_hd", 0.5f * s);
  res->shader.setUniform("u_k", f.k);
  res->shader.setUniform("u_grow", f.g);

  const qm::effects::CanvasPlacement placement = qm::effects::place_character_canvas(*renderer, *target, x, y);
  // Runs once the canvas is no longer the target, so this layer goes straight to the scene,
  // without frost and beneath the character. It may change the renderer's target, which is why
  // that is read again afterwards.
  if (extra_layer) extra_layer();
  target = renderer->current_target();
  if (target == nullptr) return false;
  // Layers blended onto a transparent canvas already have their colours multiplied by alpha;
  // ordinary alpha blending would multiply again and darken soft edges.
  qm::effects::draw_character_canvas(*renderer, *target, canvas, placement, x, y, &res->shader,
                                     premultiplied_blend());

  // Set only on success, so an entry whose body was declined this frame does not pass for drawn.
  st->body_frame = frame_counter();
  return true;
}

// Draws nothing itself: it readies the shared shader and hands it over. The caller has to draw
// with it before another frozen character is prepared, since that overwrites the same uniforms.
sf::Shader* composite_shader(CGame& game, const CEntityRenderState& rs, int x, int y, float width,
                             float height, float anchor_x, float anchor_y, int scale) {
  if (!qm::effects::is_player_owner(rs.owner_type)) return nullptr;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  state_t* st = touch(game, rs, x, y, now);
  if (st == nullptr) return nullptr;
  const fade_t f = fade(*st, now);
  // Unlike draw_body, a rider who is still frozen gets the shader even at strength 0, on the first
  // frame of a freeze. Null is for one who is not frozen and has faded out completely.
  if (rs.frozen == 0 && f.k <= 0.0f) return nullptr;
  resources_t* res = resources(qm::effects::sfml_renderer(&game));
  if (res == nullptr) return nullptr;
  apply_preset(*res, true);
  res->shader.setUniform("u_size", sf::Glsl::Vec2(width, height));
  // Size and anchor already arrive in texels, so they are not multiplied by the scale as in
  // draw_body.
  res->shader.setUniform("u_anchor", sf::Glsl::Vec2(anchor_x, anchor_y));
  res->shader.setUniform("u_hd", 0.5f * static_cast<float>(scale));
  res->shader.setUniform("u_k", f.k);
  res->shader.setUniform("u_grow", f.g);
  st->body_frame = frame_counter();
  return &res->shader;
}

// Looks the entry up without touch, so asking never creates one. It answers false whenever the
// resources are missing, even for a frozen rider.
bool rider_frozen(CGame& game, const CEntityRenderState& rs) {
  if (!qm::effects::is_player_owner(rs.owner_type) || resources(qm::effects::sfml_renderer(&game)) == nullptr) return false;
  // Answers before the lookup, so a rider frozen just now counts although no entry exists yet.
  if (rs.frozen != 0) return true;
  const auto found = registry().find(rs.object_id);
  if (found == registry().end()) return false;
  // A rider who is thawing still counts until the strength has dropped to 0.
  return fade(found->second, static_cast<std::uint32_t>(qm::shared::get_time_ms())).k > 0.0f;
}

}  // namespace freeze_fx
