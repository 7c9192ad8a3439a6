// Stub: filled by the skull work.
#include "client/effects/sprite_fx/viderid_skulls.h"

namespace qm::client::viderid_fx {

void VideridSkullState::update(float, float, float) {}
std::unordered_map<std::uint16_t, VideridSkullState>& skull_states() {
  static std::unordered_map<std::uint16_t, VideridSkullState> m;
  return m;
}
void draw_skulls_back(CGame&, const CEntityRenderState&, int, int) {}
void draw_skulls_front(CGame&, const CEntityRenderState&, int, int) {}
void draw_skulls(CGame&, VideridSkullState&, std::uint8_t, int, int) {}
SkullOrbit skull_orbit(int, double) { return {}; }
int skull_column(float, float) { return 3; }
Corners square_corners(float x, float y, float, float) { return {{{x, y}, {x, y}, {x, y}, {x, y}}}; }
void append_corner_quad(sf::VertexArray&, const Corners&, float, float, float, const sf::Color&) {}

}  // namespace qm::client::viderid_fx
