// The GPU side of a bar texture; only the drawing code sees SFML textures.
#pragma once

#include <SFML/Graphics/Texture.hpp>

#include "client/ui/hud/bar_textures.h"

namespace qm::hud {

struct BarTexture::Gpu {
  sf::Texture texture;
  bool ok = false;
};

// Made on first use with smoothing on; null when it cannot be made.
const sf::Texture* bar_gpu_texture(const BarTexture& texture);

}  // namespace qm::hud
