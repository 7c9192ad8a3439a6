/*
 * Draws one fissure to the renderer's current target: fetches the rock texture and fire atlas, has
 * build_fissure_flat fill the lists, then submits them in a fixed order. The dark layers go first
 * with alpha blending, and the light is added on top.
 */
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/core/game.h"
#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/fissure_flat.h"
#include "client/effects/world_fx/world_fx_textures.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace effects = qm::shared::effects;

void CGame::draw_fissure_flat(const effects::FissureRecord& fissure, const effects::FissureState& state,
                              std::uint32_t now) {
  qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  // Without a target nothing is built either.
  if (target == nullptr) return;
  const sf::Texture* wall = effects::storm_rock_texture();
  const effects::FireAtlas atlas = effects::fire_atlas();
  effects::FissureFlatArrays arrays;
  effects::build_fissure_flat(fissure, state, now, wall, &atlas, arrays);

  const auto draw = [target](const sf::VertexArray& array, const sf::BlendMode& blend,
                             const sf::Texture* texture) {
    // An empty list costs no draw call, as with the fire of a fissure that has no particles.
    if (array.getVertexCount() == 0) return;
    sf::RenderStates states(blend);
    states.texture = texture;
    target->draw(array, states);
  };
  draw(arrays.a, sf::BlendAlpha, nullptr);
  // Without the texture the builder leaves this list empty and colours the walls in list C
  // instead.
  if (wall != nullptr) draw(arrays.b, sf::BlendAlpha, wall);
  draw(arrays.c, sf::BlendAlpha, nullptr);
  draw(arrays.d, effects::additive_blend(), nullptr);
  if (atlas.texture != nullptr) draw(arrays.e, effects::additive_blend(), atlas.texture);
}
