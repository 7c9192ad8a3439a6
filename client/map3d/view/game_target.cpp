/*
 * Follows the game object to its renderer, the SFML implementation and its current target, passing
 * a null on at each step so that callers check one result.
 */
#include "client/map3d/view/game_target.h"

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace map3d {

qm::shared::render::SFMLRenderer* sfml_renderer_of(const CGame& game) {
  return game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
}

sf::RenderTarget* current_target_of(const CGame& game) {
  qm::shared::render::SFMLRenderer* r = sfml_renderer_of(game);
  return r != nullptr ? r->current_target() : nullptr;
}

// Without a renderer the answer is false.
bool renderer_has_depth(const CGame& game) {
  const qm::shared::render::SFMLRenderer* r = sfml_renderer_of(game);
  return r != nullptr && r->back_buffer_has_depth();
}

}  // namespace map3d
