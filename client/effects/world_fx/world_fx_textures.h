// The textures the fissure, lightning, fire and storm effects share: made
// or loaded on first use, tried once per process.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sf {
class Texture;
}  // namespace sf

namespace qm::shared::effects {

inline constexpr int kSoftGlowSide = 64;
inline constexpr int kCloudWidth = 420;
inline constexpr int kCloudHeight = 150;
inline constexpr std::array<std::uint32_t, 3> kCloudSeeds{7, 1234, 98765};

// "sprites/effects/storm_rock.png", repeated and smooth; null when it is
// missing or broken (asked of the files once, warned once).
const sf::Texture* storm_rock_texture();

// A white disc whose alpha falls off with the square of the distance; null
// when the texture cannot be made.
const sf::Texture* soft_glow_texture();

struct CloudTextures {
  bool built = false;
  // All three loaded.
  bool ready = false;
  std::array<const sf::Texture*, 3> textures{};
};
// Three cloud bands, one per seed of kCloudSeeds.
const CloudTextures& cloud_textures();

// The alpha of the glow, kSoftGlowSide squared, row by row.
std::vector<std::uint8_t> soft_glow_alpha();
// The alpha of one cloud band (kCloudWidth by kCloudHeight, row by row):
// 46 soft puffs placed by a Park-Miller generator started at `seed`.
std::vector<std::uint8_t> cloud_alpha(std::uint32_t seed);

}  // namespace qm::shared::effects
