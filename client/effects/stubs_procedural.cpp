// SKELETON: temporary bodies the procedural-drawing helper replaces and deletes.
#include "client/effects/area_marks.h"
#include "client/effects/effect_manager.h"
#include "client/effects/effect_particles.h"
#include "client/effects/effect_procedural.h"
#include "client/effects/hd_spell_fx.h"
#include "client/effects/hit_pulse_fx.h"
#include "client/effects/levelup_animation.h"
#include "client/effects/sprite_shader_fx.h"

// Classes no effect type as procedural and makes the related drawing, pulse and particle calls do
// nothing. The bool queries return false, so a caller that branches on them takes its path for an
// effect that was not drawn.
bool is_procedural_effect(int) { return false; }
void draw_procedural_effect(EffectManager&, CEffect&) {}
void draw_light_pillar(qm::shared::render::IRenderer*, int, int, float) {}
void EffectManager::draw_ground_pass() {}

void HitPulseFx::add(CGame*, const CEffect&) {}
// The return type is a reference, so the empty list has to be static to outlive the call. The same
// list answers for any argument, and add() puts nothing in it.
const std::vector<HitPulseFx::Pulse>& HitPulseFx::pulses(std::uint32_t) {
  static std::vector<Pulse> none;
  return none;
}
void HitPulseFx::clear() {}
void draw_area_mark_ground(CGame*, const CEffect&) {}
void draw_area_mark_overlay(CGame*, const CEffect&) {}
// False tells the caller that no animation was drawn here.
bool draw_levelup_animation(CGame*, int, int, std::uint32_t) { return false; }
void HdSpellFx::draw_upper_pass(CGame*) {}
void HdSpellFx::draw_ground_pass(CGame*) {}
void SpriteShaderFx::trigger(std::uint16_t) {}
bool SpriteShaderFx::drawn_this_frame(std::uint16_t) { return false; }

namespace qm::shared::effects {
void add_world_particle_burst(float, float, float, float, int) {}
void add_world_particle_burst_small(float, float) {}
}  // namespace qm::shared::effects
