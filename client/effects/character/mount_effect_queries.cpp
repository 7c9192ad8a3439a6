// The per-object effect answers of a rider.
#include "client/effects/character/mount_effect_queries.h"

#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/windows/mounts/rider_geometry.h"
#include "client/world/render/entity_render_state.h"

namespace {
// Shared by the whole program through rim_glow_active; only RimGlowActiveScope changes it.
bool rim_glow_flag = false;
}  // namespace

// Answers no for every object, in step with rim_glow_picture_shader, which has no shader to give.
bool object_has_rim_glow(std::uint16_t) { return false; }
bool object_has_ice(CGame& game, const CEntityRenderState& state) {
  return freeze_fx::rider_frozen(game, state);
}
bool object_has_sprite_shader(CGame& game, const CEntityRenderState& state) {
  return SpriteShaderFx::is_active_for(game, state);
}
bool object_has_desaturate(CGame& game, const CEntityRenderState& state) {
  return poison_fx::rider_poisoned(game, state);
}

// The feet come from the mount geometry constants times the canvas scale, not from the input's
// anchor; at scale 2 both constants double. The screen point loses its fraction in the casts.
const sf::Shader* ice_picture_shader(CGame& game, const CEntityRenderState& state,
                                     const PictureShaderInput& input) {
  // The shader reads the feet in texels of the composite.
  const auto k = static_cast<float>(input.canvas_scale);
  return freeze_fx::composite_shader(game, state, static_cast<int>(input.screen_x),
                                     static_cast<int>(input.screen_y), input.width, input.height,
                                     qm::mounts::kMountFeetX * k, qm::mounts::kMountFeetY * k,
                                     input.canvas_scale);
}
// Needs no game: the effect is looked up by object id and owner type. The anchor is passed on
// unscaled because it already includes the canvas scale.
const sf::Shader* sprite_shader_picture_shader(const CEntityRenderState& state,
                                               const PictureShaderInput& input) {
  return SpriteShaderFx::bind_for_canvas(state.object_id, state.owner_type, input.width,
                                         input.height, input.anchor_x, input.anchor_y,
                                         static_cast<float>(input.canvas_scale));
}
// Uses only the object's screen point; the picture's size, anchor and scale play no part.
const sf::Shader* desaturate_picture_shader(CGame& game, const CEntityRenderState& state,
                                           const PictureShaderInput& input) {
  return poison_fx::composite_shader(game, state, static_cast<int>(input.screen_x),
                                     static_cast<int>(input.screen_y));
}
const sf::Shader* rim_glow_picture_shader(std::uint16_t, const PictureShaderInput&) {
  return nullptr;
}

bool rim_glow_active() { return rim_glow_flag; }

// False leaves the flag as it is rather than lowering it, so a plain scope inside a raised one
// still reports the glow.
RimGlowActiveScope::RimGlowActiveScope(bool raise) : saved_(rim_glow_flag) {
  if (raise) rim_glow_flag = true;
}
// Restores the saved value instead of clearing it, so leaving an inner scope keeps an outer glow
// raised. Scopes must therefore end in reverse order of their start.
RimGlowActiveScope::~RimGlowActiveScope() { rim_glow_flag = saved_; }

bool hero_aura_draws(const CEntityRenderState& state) {
  return qm::shared::effects::HeroAura::is_active(state);
}
// The caller's last argument is ignored; the service is told true each time.
bool hero_aura_draw(CGame& game, const CEntityRenderState& state, int x, int y, int sprite, bool) {
  return qm::shared::effects::HeroAura::draw(game, state, x, y, sprite, true);
}
