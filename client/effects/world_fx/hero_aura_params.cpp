/*
 * Holds the tuning values of the three aura kinds, which the particle step and the drawing read
 * through aura_kind_params. The first kind sets the full list and the other two copy it and
 * override some fields, so a change there reaches every kind that does not override it. Fields
 * starting with l and a digit belong to the particle list of that number.
 */
#include "client/effects/world_fx/hero_aura_types.h"

namespace qm::shared::effects {

namespace {

AuraKindParams kind_one() {
  AuraKindParams p;
  // Births per second at full opacity and scale 1, indexed by particle list; zero keeps that list
  // empty.
  p.rate = {220.0f, 0.0f, 170.0f, 0.0f, 260.0f};
  p.l0_size = {0.6f, 0.65f};
  p.l0_size_factor = 0.38f;
  p.l0_life = {0.3f, 0.55f};
  p.l0_rise = {0.5f, 1.1f};
  p.l0_draw_scale = 1.45f;
  p.l0_width_factor = 0.5f;
  p.l0_height_factor = 2.2f;
  p.l0_alpha_factor = 0.7f;
  // Tinted flames redden with age: halfway through life green is 0.68 - 0.2 = 0.48 and blue is 0.4
  // - 0.175 = 0.225.
  p.l0_tinted = true;
  p.l0_green_start = 0.68f;
  p.l0_green_drop = 0.4f;
  p.l0_blue_start = 0.4f;
  p.l0_blue_drop = 0.35f;
  p.l2_size = {0.015f, 0.032f};
  p.l2_life = {0.9f, 1.9f};
  p.l2_rise = {0.3f, 1.0f};
  p.l2_dots = true;
  p.l2_from_outline = true;
  p.l4_alpha_factor = 0.42f;
  p.l4_size = {0.05f, 0.1f};
  p.uniform_probability = 0.0f;
  p.region_probability = 0.42f;
  p.region_weights = {0.36f, 0.3f, 0.3f, 0.04f};
  p.region_glow_intensity = 1.4f;
  p.head_glow_size = 0.34f;
  p.limb_glow_size = 0.34f;
  p.region_glow_factors = {0.8f, 1.0f, 1.0f, 0.0f};
  // Drawing tests l2_dots first, so here this flag only narrows the sideways speed given at birth.
  p.l2_glow_sprites = true;
  p.l0_animation_speed = 2.0f;
  p.l0_frame = 0;
  p.glow_frame = 5;
  p.l2_dot_colour = {1.0f, 0.85f, 0.55f};
  p.l3_life = {0.0f, 0.0f};
  p.l3_size = {0.0f, 0.0f};
  p.glow_colour = {1.0f, 1.0f, 1.0f};
  p.l3_frame = 2;
  p.l3_last_alpha = false;
  p.l3_follows = false;
  p.l3_colour = {1.0f, 1.0f, 1.0f};
  p.l3_alpha_factor = 1.0f;
  return p;
}

AuraKindParams kind_two() {
  AuraKindParams p = kind_one();
  p.rate = {180.0f, 0.0f, 150.0f, 75.0f, 110.0f};
  p.l0_size_factor = 0.36f;
  p.l0_rise = {0.3f, 0.8f};
  p.l0_width_factor = 0.45f;
  p.l0_height_factor = 2.3f;
  p.l0_alpha_factor = 0.6f;
  p.l0_tinted = false;
  p.l0_green_start = 0.0f;
  p.l0_green_drop = 0.0f;
  p.l0_blue_start = 0.0f;
  p.l0_blue_drop = 0.0f;
  p.l2_size = {0.016f, 0.03f};
  p.l2_life = {0.3f, 0.9f};
  p.l2_rise = {0.1f, 0.7f};
  p.l4_alpha_factor = 0.28f;
  p.l4_size = {0.04f, 0.08f};
  // Without bias, 15% of the random picks land anywhere on the body, the next 38% in a weighted
  // region and the rest on the outline.
  p.uniform_probability = 0.15f;
  p.region_probability = 0.38f;
  p.region_weights = {0.36f, 0.28f, 0.28f, 0.08f};
  p.region_glow_intensity = 0.45f;
  p.head_glow_size = 0.22f;
  p.limb_glow_size = 0.2f;
  p.region_glow_factors = {0.5f, 1.0f, 1.0f, 0.4f};
  p.l0_frame = 1;
  p.glow_frame = 7;
  p.l2_dot_colour = {0.4f, 0.58f, 0.89f};
  // List 3 has a birth rate in this kind, so it needs a real life and size in place of the
  // inherited zeros.
  p.l3_life = {0.12f, 0.5f};
  p.l3_size = {0.45f, 0.85f};
  return p;
}

AuraKindParams kind_three() {
  AuraKindParams p = kind_one();
  p.rate = {220.0f, 0.0f, 170.0f, 75.0f, 260.0f};
  p.l0_alpha_factor = 0.525f;
  p.l0_green_start = 0.32f;
  p.l0_green_drop = 0.25f;
  p.l0_blue_start = 0.2f;
  p.l0_blue_drop = 0.18f;
  p.l4_alpha_factor = 0.336f;
  p.region_glow_intensity = 0.77f;
  p.l0_frame = 8;
  p.glow_frame = 10;
  p.l2_dot_colour = {1.0f, 0.3f, 0.15f};
  p.l3_life = {0.12f, 0.5f};
  p.l3_size = {0.5625f, 1.0625f};
  p.glow_colour = {1.0f, 0.18f, 0.1f};
  p.l3_frame = 9;
  // This flicker is nearly black, and adding it to the picture would hardly show; blended by alpha
  // after the additive quads, it darkens them.
  p.l3_last_alpha = true;
  p.l3_follows = true;
  p.l3_colour = {0.11f, 0.11f, 0.125f};
  p.l3_alpha_factor = 0.8f;
  return p;
}

const AuraKindParams kKinds[3] = {kind_one(), kind_two(), kind_three()};

}  // namespace

// Any kind outside 1 to 3 gets the first kind's values, so the index stays in range.
const AuraKindParams& aura_kind_params(int kind) {
  return kind >= 1 && kind <= 3 ? kKinds[kind - 1] : kKinds[0];
}

}  // namespace qm::shared::effects
