// The pictures the loading screen's last stage gives the game object: two
// guild-war pictures, the target marker and the flag. Null until that stage.
#pragma once

#include <cstdint>
#include <memory>

namespace sf {
class Texture;
}

struct EffectTexturesState {
  EffectTexturesState();
  ~EffectTexturesState();
  EffectTexturesState(const EffectTexturesState&) = delete;
  EffectTexturesState& operator=(const EffectTexturesState&) = delete;

  // Makes the four empty textures that are still missing (needs the renderer).
  void make_effect_textures();

  std::unique_ptr<sf::Texture> m_guild_war_texture;
  bool m_guild_war_texture_loaded = false;
  std::unique_ptr<sf::Texture> m_guild_war_texture2;
  std::unique_ptr<sf::Texture> m_target_texture;
  bool m_target_texture_loaded = false;
  std::unique_ptr<sf::Texture> m_flag_texture;
  bool m_flag_texture_loaded = false;
  std::int32_t m_flag_half_width = 0;
};
