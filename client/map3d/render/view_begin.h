// The projection every 3D pass draws with, built from the published camera,
// and the GL set-up that puts a render target into that view.
#pragma once

#include <array>

namespace sf {
class RenderTarget;
}

namespace map3d {

// The world-to-clip matrix (column-major, as GL loads it) for a view of
// view_w x view_h: the camera's perspective with its horizon row as the
// vertical centre, squeezed by its stretch toward the focus line.
void projection_matrix(float view_w, float view_h, std::array<float, 16>& out);

// Activates the target and sets viewport, depth range, matrices and face
// culling for drawing world geometry (model-view left at identity); false,
// with nothing changed, when the target cannot be activated.
bool begin_3d_view(sf::RenderTarget& target, float view_w, float view_h);

}  // namespace map3d
