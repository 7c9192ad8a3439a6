/*
 * Four texture members each start as their own empty sf::Texture, and are destroyed here, where
 * that type is complete.
 */
#include "client/effects/effect_textures.h"

#include <SFML/Graphics/Texture.hpp>

EffectTexturesState::EffectTexturesState()
    : m_guild_war_texture(std::make_unique<sf::Texture>()),
      m_guild_war_texture2(std::make_unique<sf::Texture>()),
      m_target_texture(std::make_unique<sf::Texture>()),
      m_flag_texture(std::make_unique<sf::Texture>()) {}

EffectTexturesState::~EffectTexturesState() = default;
