// The poisoned HP gauge: a region of a sprite frame redrawn through a shader
// that turns its red towards green.
#pragma once

namespace sf {
class RenderTarget;
}
namespace qm::shared::sprite {
class SFMLSprite;
}

namespace qm::hud {

// Draws the part of `frame` (drawn at draw_x, draw_y) under x1 <= x < x2,
// y <= y' < y + height into `target`; false when nothing was drawn.
bool draw_poison_region(sf::RenderTarget& target, qm::shared::sprite::SFMLSprite& sheet,
                        int frame, int draw_x, int draw_y, int x1, int x2, int y, int height);
// Tests: behave as if the platform had no shaders.
void set_poison_shader_disabled(bool disabled);

}  // namespace qm::hud
