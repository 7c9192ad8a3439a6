// What the renderer offers sprite drawing around each draw: placement in the
// 3D map view with a depth, the depth test, the depth list and the notice
// after every sprite draw.
#pragma once

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <vector>

namespace sf {
class RenderTarget;
}

namespace qm::shared::render {

class SFMLRenderer;

struct DepthSpriteEntry {
  sf::Sprite quad;
  sf::Transform transform;
  float depth = 0.0f;
};

// True while the 3D map view's sprite path is on; the 3D view is not part of
// this renderer yet, so sprites are always drawn flat.
bool hd_sprites_enabled();

// Places (x, y) in the 3D view; false (depth -1, affine) when the view is off
// or the target is not the back buffer.
bool try_draw_hd(SFMLRenderer& renderer, sf::RenderTarget& target, float x, float y,
                 sf::RenderStates& states, float& depth, bool suspend_anchor, bool& non_affine);

void enable_depth(SFMLRenderer& renderer, float depth);
void disable_depth(float depth);

// Whether this frame collects depth sprites, and the list they go to.
bool collects_depth_sprites(const SFMLRenderer& renderer);
std::vector<DepthSpriteEntry>& depth_sprite_list(SFMLRenderer& renderer);

// Called after every sprite draw; mirrors back-buffer draws into a scaled
// copy when the renderer keeps one (it keeps none yet).
void after_sprite_draw(SFMLRenderer& renderer, sf::RenderTarget& target, const sf::Sprite& quad,
                       const sf::RenderStates& states);

}  // namespace qm::shared::render
