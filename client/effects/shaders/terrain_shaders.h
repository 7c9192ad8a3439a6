// The animated ground's shaders (lava, water, ice, canals) as the ground
// layer asks them: each draws a sheet's batch of tiles or answers that it
// did not, and the ground layer then draws the batch plainly.
#pragma once

namespace sf {
class RenderTarget;
class Texture;
class VertexArray;
}  // namespace sf

class TerrainShaders {
 public:
  virtual ~TerrainShaders() = default;

  // The base answers "not drawn" to every kind.
  virtual bool lava(sf::RenderTarget&, const sf::VertexArray&, const sf::Texture*, float,
                    float) {
    return false;
  }
  // `mask` is the texture of tile sheet 19, the reference water sheet.
  virtual bool water(sf::RenderTarget&, const sf::VertexArray&, const sf::Texture*, float, float,
                     const sf::Texture* /*mask*/) {
    return false;
  }
  virtual bool ice(sf::RenderTarget&, const sf::VertexArray&, const sf::Texture*, float, float) {
    return false;
  }
  virtual bool canal(sf::RenderTarget&, const sf::VertexArray&, const sf::Texture*, float,
                     float) {
    return false;
  }

  // The client's animated terrain, unless a test installed others.
  static TerrainShaders& get();
  // Stands other shaders in (tests); null restores the client's own.
  static void install(TerrainShaders* shaders);
};
