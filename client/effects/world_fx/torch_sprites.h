// The four textures the light fixtures are drawn with: two glows generated
// here and the sconce and flame strip from the content files, built once.
#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <vector>

struct TorchSprites {
  bool attempted = false;
  bool ok = false;
  sf::Texture sconce;
  sf::Texture flame;  // 16 frames of 14 × 30 texels, frame k at (15 k + 1, 1)
  sf::Texture glow_a;
  sf::Texture glow_b;
};

constexpr int kTorchGlowSize = 64;

// Built on the first call and never retried; the caller checks ok. Main
// thread only.
TorchSprites& torch_sprites();
inline TorchSprites& torch_resources() { return torch_sprites(); }
// For tests without an OpenGL context, where even an empty texture cannot be
// made: the fixture drawing then takes the sprites as failed without asking.
void mark_torch_sprites_unavailable();
bool torch_sprites_unavailable();

// 64 × 64 RGBA, white, alpha falling from the centre to 0 at the edge with its
// knee at `knee` of the radius (0.35 for glow A, 0.45 for glow B).
std::vector<std::uint8_t> torch_glow_pixels(double knee);
