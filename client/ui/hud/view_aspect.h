// The horizontal correction that keeps round HUD shapes round when the
// window stretches the logical screen to its own shape.
#pragma once

namespace qm::shared::render {
class IRenderer;
}

// (window height x logical width) / (window width x logical height), kept in
// 0.5..1.5, while the renderer stretches and the window has a size; else 1.
float view_aspect_scale(const qm::shared::render::IRenderer* renderer);
