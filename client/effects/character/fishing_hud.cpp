#include "client/effects/character/fishing_hud.h"

namespace fishing {

// Nothing is drawn yet.
void draw_hud(sf::RenderTarget&, sf::VertexArray&, int, std::uint32_t, std::uint32_t, int, std::uint32_t, float, float,
              float, float, const qm::shared::render::ViewOptions&) {}
void draw_result_text(sf::RenderTarget&, int, std::uint32_t, float, float) {}
void draw_ring(sf::VertexArray&, float, float, float, float, float, const sf::Color&) {}

}  // namespace fishing
