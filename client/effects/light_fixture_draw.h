// Draws the light fixture lists queued for the frame (glows and moths of the
// lamps, wall lamp sconces and flames, fire models) into the renderer's
// current target, and empties the lists.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <vector>

#include "client/effects/light_batches.h"

class CGame;
struct TorchSprites;

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace qm::shared::render {
class SFMLRenderer;
}

// Empties the four lists whichever way it returns; draws nothing without a
// game, renderer, target or loaded torch sprites.
void draw_pending_light_batches(const CGame* game);

void draw_lamp_posts(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                     const sf::Texture& glow, float t, float n);
void draw_model_lamps(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                      const sf::Texture& glow, float t, float n);
void draw_wall_lamps(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                     const TorchSprites& sprites, float t, float n);
void draw_fire_models(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                      const TorchSprites& sprites, float h);

// The same over given entries.
void draw_lamp_post_entries(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                            const sf::Texture& glow, const std::vector<LightFixtureEntry>& posts,
                            float t, float n);
void draw_model_lamp_entries(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                             const sf::Texture& glow, const std::vector<LightFixtureEntry>& lamps,
                             float t, float n);
void draw_wall_lamp_entries(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                            const TorchSprites& sprites, const std::vector<WallLampEntry>& lamps,
                            float t, float n);
void draw_fire_model_entries(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                             const TorchSprites& sprites, const std::vector<FireModelEntry>& fires,
                             float h, float level, float stretch);

// The four triangle lists of one fire: smoke and glow (glow B), flames (flame
// strip), sparks (glow B), embers (untextured), in screen pixels before the
// vertical stretch. Empty when the entry cannot be drawn.
struct FireQuads {
  std::array<std::vector<sf::Vertex>, 4> lists;
};
void build_fire_quads(const FireModelEntry& fire, float h, float level, FireQuads& out);

// Frame of the 16-frame flame strip for `step` (frames since the strip
// began), never negative.
int flame_frame(double step);

void draw_glow_sprite(sf::RenderTarget& target, const sf::Texture& texture, float x, float y,
                      float radius, sf::Color colour, const sf::BlendMode& blend);
void append_textured_quad(std::vector<sf::Vertex>& vertices, float left, float top, float right,
                          float bottom, sf::Color colour, float texture_left, float texture_top,
                          float texture_right, float texture_bottom);
