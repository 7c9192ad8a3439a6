// The appear animation of a newly shown boss of owner type 100 as the body
// drawing sees it. Until the animation exists no boss is mid-appearance:
// nothing is drawn by it and nothing is scaled.
#pragma once

namespace qm::shared::sprite {
class ISprite;
struct SpriteDrawParams;
}

namespace qm::client::boss_appear {

// Draws the appearing boss's body instead of the plain draw; true when it did.
bool draw_body(int owner_type, qm::shared::sprite::ISprite& sprite, int x, int y, int frame);

// Moves a draw position (and scale) for the appear scale of the object being
// drawn.
void apply_spawn_scale_to_rect(int& x, int& y, qm::shared::sprite::ISprite& sprite, int frame,
                               qm::shared::sprite::SpriteDrawParams& params);

}  // namespace qm::client::boss_appear
