// The game's own minimap sprite of a map, as a picture source for views that
// fall back to it when the map has no minimap picture file.
#pragma once

#include <cstdint>

class CGame;

namespace sf {
class Texture;
}

namespace gm_notices {

struct MinimapSpriteSource {
  const sf::Texture* texture = nullptr;
  // The first frame's region in the texture's own pixels.
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// False when the sprite of that minimap number is missing, has an empty or
// oddly shaped first frame, or no texture.
bool minimap_sprite_source(CGame& game, std::int32_t minimap_index, MinimapSpriteSource& out);

}  // namespace gm_notices
