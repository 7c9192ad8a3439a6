// Trees whose leaves move in the wind, drawn in place of the still tree.
#pragma once

#include <cstdint>

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

// Draws tree `sprite` at (x, y) with `frame` on the renderer's current target
// and answers whether it did; on false the caller draws the still tree. The
// renderer is handed over rather than its target so that the pending sprite
// batch is flushed only for a tree that is really drawn here.
bool draw_swaying_tree(qm::shared::render::IRenderer* renderer,
                       qm::shared::sprite::ISprite& sprite, int x, int y, int frame,
                       int camera_x, int camera_y, std::uint8_t sprite_quality, bool see_through);
