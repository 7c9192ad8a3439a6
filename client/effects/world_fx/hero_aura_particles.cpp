// Stub: filled by the particle work.
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

void HeroAura::step(CGame&, AuraState&, int, float, bool, int, int, int, int, std::uint32_t, float,
                    float) {}
void HeroAura::advance(AuraState&, float) {}
void HeroAura::emit(AuraState&, const AuraKindParams&, const AuraShape&, float, float, float, float,
                    float) {}
void HeroAura::clear_particles(AuraState& state) { state.particles = AuraParticles{}; }

}  // namespace qm::shared::effects
