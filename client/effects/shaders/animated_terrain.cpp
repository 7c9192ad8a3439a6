// The client's own terrain shaders: each sheet kind goes to its effect.
#include "client/effects/shaders/animated_terrain.h"

#include "client/effects/shaders/ground_effects.h"

namespace {

// Drops the fraction toward zero, so 12.9 gives 12 and -0.5 gives 0.
int whole(float view) { return static_cast<int>(view); }

// Stateless adapter from the terrain interface to the separate effects. Each method returns its
// effect's own answer, or false without calling it when a texture it needs is null.
class AnimatedTerrain final : public TerrainShaders {
 public:
  bool lava(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture* sheet,
            float view_x, float view_y) override {
    // The null test must stay on the left of the &&, because the sheet is dereferenced for the
    // call on the right.
    return sheet != nullptr &&
           qm::client::lava_effect::draw(target, vertices, *sheet, whole(view_x), whole(view_y));
  }
  bool water(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture* sheet,
             float view_x, float view_y, const sf::Texture* reference) override {
    // Water needs two textures, so a missing reference refuses the draw just as a missing sheet
    // does.
    return sheet != nullptr && reference != nullptr &&
           qm::client::water_effect::draw(target, vertices, *sheet, *reference, whole(view_x),
                                          whole(view_y));
  }
  bool ice(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture* sheet,
           float view_x, float view_y) override {
    return sheet != nullptr &&
           qm::client::ice_effect::draw(target, vertices, *sheet, whole(view_x), whole(view_y));
  }
  bool canal(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture* sheet,
             float view_x, float view_y) override {
    return sheet != nullptr &&
           qm::client::canal_effect::draw(target, vertices, *sheet, whole(view_x), whole(view_y));
  }
};

}  // namespace

TerrainShaders& animated_terrain_shaders() {
  // Holds no graphics objects itself: the effects make theirs on their first draw.
  static AnimatedTerrain shaders;
  return shaders;
}
