// Stub: filled by the fog work.
#include "client/effects/sprite_fx/viderid_fog.h"

namespace qm::client::viderid_fx {

void VideridFogLayers::update_fog(float) {}
void draw_fog_layer(CGame&, VideridFireState&, const BossAuraFrames&, const BossBaseResources&, int, int,
                    std::uint8_t) {}
void append_cell_quad(sf::VertexArray&, const sf::Vector2u&, int, float, float, float, float, float, bool,
                      const sf::Color&, const FogBand*) {}
void draw_textured(CGame&, const sf::VertexArray&, const sf::Texture*, const sf::BlendMode&, int, int) {}

}  // namespace qm::client::viderid_fx
