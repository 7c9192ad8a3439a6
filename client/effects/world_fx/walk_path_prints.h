// Drawing one footprint of a walk route, in the 3D view or on the flat map.
#pragma once

#include <SFML/Graphics/Color.hpp>

#include "client/effects/world_fx/walk_path.h"

namespace sf {
class RenderTarget;
}
namespace qm::shared::render {
class SFMLRenderer;
}

namespace WalkPath {

// The warm tint of a print at intensity f.
sf::Color print_colour(float f);
// world: centre in map pixels; screen: the same centre minus the camera;
// a, b: the half-axes. renderer may be null (plain flat draw).
void draw_print(sf::RenderTarget& target, qm::shared::render::SFMLRenderer* renderer,
                const sf::Texture& texture, WalkPoint world, WalkPoint screen, WalkPoint a,
                WalkPoint b, float f);

}  // namespace WalkPath
