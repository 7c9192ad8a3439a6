// Stub: filled by the fire work.
#include "client/effects/sprite_fx/viderid_fire.h"

namespace qm::client::viderid_fx {

void VideridFireState::update_flames(float) {}
std::unordered_map<std::uint16_t, VideridFireState>& fire_states() {
  static std::unordered_map<std::uint16_t, VideridFireState> m;
  return m;
}
void draw_fire_back(CGame&, const CEntityRenderState&, int, int, int, int) {}
void draw_fire_front(CGame&, const CEntityRenderState&, int, int) {}
void append_breath(const VideridFireState&, const BossAuraFrames&, sf::VertexArray&, float, float) {}
void append_glow(sf::VertexArray&, const BossAuraFrames&, const sf::Vector2f&, float, float, float, float,
                 float) {}
void draw_additive_atlas(CGame&, const sf::VertexArray&, int, int) {}
void advance_flame_particles(std::vector<FlameParticle>&, float, bool) {}

}  // namespace qm::client::viderid_fx
