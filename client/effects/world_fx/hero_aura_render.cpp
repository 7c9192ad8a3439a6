// Stub: filled by the drawing work.
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

void HeroAura::render_particles(CGame&, AuraState&, int, const AuraShape&, int, int, std::uint32_t,
                                float) {}
void HeroAura::draw_batch(qm::shared::render::SFMLRenderer&, sf::RenderTarget&, const sf::VertexArray&,
                          const sf::RenderStates&, float, float) {}
bool HeroAura::vertex_buffer_enabled() { return false; }

}  // namespace qm::shared::effects
