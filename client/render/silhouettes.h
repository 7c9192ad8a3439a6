// Sprites drawn in the 3D map view with a depth are remembered during a frame
// so that their hidden parts (behind walls and hills) can be drawn again as
// flat-coloured shapes.
#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class Shader;
}

namespace qm::shared::render {

class SFMLRenderer;

struct DepthSpriteEntry {
  sf::Sprite quad;  // colour opaque white: the fill colour comes from the program
  sf::Transform transform;
  float depth = 0.0f;
};

class SilhouettePass {
 public:
  SilhouettePass();
  ~SilhouettePass();
  SilhouettePass(const SilhouettePass&) = delete;
  SilhouettePass& operator=(const SilhouettePass&) = delete;

  void begin() {
    recording_ = true;
    list_.clear();
  }
  bool recording() const { return recording_; }
  // Sprites without a depth are not kept.
  void record(const sf::Sprite& sprite, const sf::Transform& transform, float depth);
  std::vector<DepthSpriteEntry>& list() { return list_; }

  // Ends recording and draws every kept sprite where something nearer was
  // already drawn, in the fill colour; the list is emptied in every case.
  void draw(SFMLRenderer& renderer, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
            float alpha);

 private:
  bool recording_ = false;
  std::vector<DepthSpriteEntry> list_;
  std::unique_ptr<sf::Shader> fill_;
};

}  // namespace qm::shared::render
