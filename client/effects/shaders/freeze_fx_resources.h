// The frozen look's shader, canvas and generated textures, for the files
// that draw with them.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>

#include "client/effects/shaders/freeze_fx.h"

namespace freeze_fx {

struct resources_t {
  bool tried = false;
  bool ok = false;
  sf::Shader shader;
  std::unique_ptr<sf::RenderTexture> canvas;
  int canvas_scale = 0;
  sf::Texture frost_large;
  sf::Texture frost_small;
  sf::Texture glow_disc;
  sf::Texture snow_disc;
};

}  // namespace freeze_fx
