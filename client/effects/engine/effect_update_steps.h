// The per-type frame step of the effect update: movement, trails, impacts,
// follow-up effects, sounds, shakes and each type's end.
#pragma once

class CEffect;
class EffectManager;

namespace qm::effects {

// Types that replay missed frame steps (up to the per-frame cap) instead of
// taking one step per frame.
bool is_catch_up_type(int type);

// One frame step of `effect`, already advanced by a frame; true when the
// effect is over and its slot is to be freed.
bool run_effect_step(EffectManager& manager, CEffect& effect);

}  // namespace qm::effects
