// The frozen look's shader, canvas and generated textures, for the files
// that draw with them.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <memory>

#include "client/effects/shaders/freeze_fx.h"

namespace freeze_fx {

struct resources_t {
  bool tried = false;
  bool ok = false;
  sf::Shader shader;
  sf::Texture frost_large;
  sf::Texture frost_small;
  sf::Texture glow_disc;
  sf::Texture snow_disc;
};

// The shader's fragment source.
const char* freeze_shader_source();
// A 32 x 32 white disc, soft (alpha falling linearly to the edge) or hard
// (solid with a thin edge); false when the texture could not be made.
bool build_disc_texture(sf::Texture& out, bool soft);
// A frost patch of radius `radius` with needles, un-premultiplied.
bool build_frost_texture(sf::Texture& out, float radius);
// A 48-segment ring from r0 to r1 around (cx, cy) as triangles, inner colour
// on the inner edge.
void append_ring(sf::VertexArray& out, float cx, float cy, float r0, float r1,
                 const sf::Color& inner, const sf::Color& outer);

}  // namespace freeze_fx
