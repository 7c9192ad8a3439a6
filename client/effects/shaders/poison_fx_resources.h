// The poisoned look's shaders and canvas, for the files that draw with them.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <memory>

#include "client/effects/shaders/poison_fx.h"

namespace poison_fx {

struct resources_t {
  bool tried = false;
  bool ok = false;
  sf::Shader tint;           // premultiplied: bodies and composites
  sf::Shader silhouette;     // bubbles
  sf::Shader straight_tint;  // owner type 105's sprites
};

constexpr float kCanvasWidth = 200.0f;
constexpr float kCanvasHeight = 180.0f;
constexpr float kFeetX = 100.0f;
constexpr float kFeetY = 145.0f;

// The game's renderer, else the process's; null without one.
qm::shared::render::SFMLRenderer* current_renderer(CGame& game);

}  // namespace poison_fx
