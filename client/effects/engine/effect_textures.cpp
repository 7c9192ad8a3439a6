#include "client/effects/engine/effect_textures.h"

#include <SFML/Graphics/Texture.hpp>

// Every SFML texture holds a graphics context, so none is made before the
// loading screen fills them.
EffectTexturesState::EffectTexturesState() = default;
EffectTexturesState::~EffectTexturesState() = default;

void EffectTexturesState::make_effect_textures() {
  for (auto* texture : {&m_guild_war_texture, &m_guild_war_texture2, &m_target_texture, &m_flag_texture}) {
    if (*texture == nullptr) *texture = std::make_unique<sf::Texture>();
  }
}
