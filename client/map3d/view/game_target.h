// The game's SFML renderer and the render target it draws into now, as the
// 3D view reaches them; each is null without a renderer.
#pragma once

class CGame;

namespace sf {
class RenderTarget;
}

namespace qm::shared::render {
class SFMLRenderer;
}

namespace map3d {

qm::shared::render::SFMLRenderer* sfml_renderer_of(const CGame& game);
sf::RenderTarget* current_target_of(const CGame& game);
// The renderer's back buffer was made with a depth buffer.
bool renderer_has_depth(const CGame& game);

}  // namespace map3d
