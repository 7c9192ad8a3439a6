// The teleport effect's shader, canvas and glow texture, for the files that
// draw with them.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>

#include "client/effects/world_fx/teleport_fx.h"

namespace qm::client::teleport_fx {

struct TeleportFxResources {
  bool initialised = false;
  bool available = false;
  sf::Shader shader;
  std::unique_ptr<sf::RenderTexture> canvas;
  int canvas_scale = 0;
  sf::Texture glow;
};

inline constexpr int kGlowSize = 64;

const char* teleport_shader_source();
// The glow texture's alpha byte for texel (i, j).
std::uint8_t glow_alpha(int i, int j);
const sf::BlendMode& premultiplied_blend();

}  // namespace qm::client::teleport_fx
