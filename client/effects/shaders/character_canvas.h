// The one off-screen canvas the frozen, poisoned and shocked looks draw a
// character's layers into before laying it on the scene through their
// shader: 200 x 180 logical pixels at the renderer's scale, the feet at
// (100, 145). The looks use it one character at a time.
#pragma once

#include <SFML/Graphics/Transform.hpp>
#include <functional>

namespace sf {
class RenderTarget;
class RenderTexture;
class Shader;
struct BlendMode;
}  // namespace sf
namespace qm::shared::render {
class SFMLRenderer;
}

namespace qm::effects {

struct CharacterCanvas {
  sf::RenderTexture* texture = nullptr;  // null: none could be made
  int scale = 1;
};

// The renderer's borrowed canvas at its render scale, made again when the
// scale changes; once one cannot be made there is none for the rest of the
// run.
CharacterCanvas character_canvas(qm::shared::render::SFMLRenderer& renderer);

// Clears the canvas and has `layers` draw into it with the canvas as the
// renderer's current target.
void paint_character_canvas(qm::shared::render::SFMLRenderer& renderer, sf::RenderTexture& canvas,
                            const std::function<void()>& layers);

// Where the 3D view puts a character standing at (x, y): its map and depth,
// or none (depth -1) when the view does not apply.
struct CanvasPlacement {
  sf::Transform transform;
  float depth = -1.0f;
};
CanvasPlacement place_character_canvas(qm::shared::render::SFMLRenderer& renderer,
                                       sf::RenderTarget& target, int x, int y);

// Lays the canvas with its feet on (x, y), through the placement, the
// shader and the blend, depth tested when the placement has a depth.
void draw_character_canvas(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                           const CharacterCanvas& canvas, const CanvasPlacement& placement, int x,
                           int y, const sf::Shader* shader, const sf::BlendMode& blend);

}  // namespace qm::effects
