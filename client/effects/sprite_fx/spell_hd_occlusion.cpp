// Least form until the occlusion tests land: nothing is hidden.
#include "client/effects/sprite_fx/spell_hd_occlusion.h"

namespace spell_hd {

placement_holder::~placement_holder() {
  if (saved_) qm::shared::render::restore_sprite_draw_state(state_);
}

void placement_holder::save_once() {
  if (saved_) return;
  state_ = qm::shared::render::save_sprite_draw_state();
  saved_ = true;
}

void anchor_3d(placement_holder& holder, float, float, float, float, std::int32_t) { holder.save_once(); }

bool map3d_hidden_cached(float, float, std::int32_t) { return false; }

highlight xray_fade(std::int32_t, std::uint32_t, float, float, bool, std::int32_t) { return {}; }
highlight xray_for_character(std::int32_t, bool, float, float) { return {}; }
highlight xray_for_ground_item(std::int32_t, std::int32_t, float, float) { return {}; }

}  // namespace spell_hd
