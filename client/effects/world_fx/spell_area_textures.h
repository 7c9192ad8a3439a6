// The five spell-area mark textures (rune, swirl, glow, tile, dot), read once
// on first use and kept for the process; the spell areas and the HUD's tile
// marks draw from them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace sf {
class Texture;
}

enum class SpellAreaMark : std::size_t { kRune = 0, kSwirl = 1, kGlow = 2, kTile = 3, kDot = 4 };
inline constexpr std::size_t kSpellAreaMarkCount = 5;

struct SpellAreaTextures {
  SpellAreaTextures();
  ~SpellAreaTextures();
  bool attempted = false;
  // False when any of the five files was missing or did not decode.
  bool all_loaded = false;
  std::array<std::unique_ptr<sf::Texture>, kSpellAreaMarkCount> textures;

  // Null while not all five are loaded.
  const sf::Texture* get(SpellAreaMark mark) const;
};

namespace SpellAreaFx {
// Loads the set on the first call; later calls return it unchanged.
SpellAreaTextures& instance();
}  // namespace SpellAreaFx
