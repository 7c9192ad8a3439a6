// The weapon aura's pictures and the two drawings the hand layers hand to the
// render target: the tinted glow picture and the spark lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CGame;
namespace sf {
class Texture;
}

// Aura colour 1..12 (the weapon aura uses 1..9); false outside.
bool aura_colour(int index, std::array<std::uint8_t, 3>& rgb);

// One draw of the aura glow picture, centred on (centre_x, centre_y).
struct AuraGlowDraw {
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
};

// A picture of the install's data folder as a smoothed texture; none when the
// file is missing or does not decode.
std::shared_ptr<sf::Texture> load_texture_file(const std::string& relative_path);

// Loads the aura pictures the first time it is called; they stay until exit.
void load_aura_textures();

// Whether the glow picture is there to draw.
bool aura_glow_loaded();

// Draws the glow picture additively into the renderer's current target
// (through the 3D view's depth when it applies). Nothing without a renderer
// or the picture.
void draw_aura_glow(CGame& game, const AuraGlowDraw& draw);

// Tests: while set, glow draws go here instead and the picture counts as
// loaded; an empty function restores the real drawing.
void set_aura_glow_sink(std::function<void(const AuraGlowDraw&)> sink);
