// Pixel passes a sprite sheet gets on the CPU before it becomes a texture:
// the colour key (flood fill from the border and/or a global pass) and the
// alpha bleed that keeps linear filtering from darkening edges.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class Image;
}

namespace qm::shared::sprite {

struct ColorKey {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool white = true;   // the global pass also clears near-white pixels
  bool flood = false;  // clear key-coloured regions connected to the border
  bool strong = false; // after the flood fill, also the global pass (wide tolerance)
};

// Tolerances: dark keys (sum < 30) match within 5; otherwise the flood fill
// and the strong global pass use 80 and the plain global pass 50.
int flood_key_tolerance(const ColorKey& key);
int global_key_tolerance(const ColorKey& key);

void apply_color_key(sf::Image& image, const ColorKey& key);

// An RGBA copy where every transparent pixel takes the mean colour of its
// visible 3x3 neighbours (alpha stays 0). False, and `out` empty for an empty
// image, when nothing changed.
bool bleed_transparent_pixels(const sf::Image& image, std::vector<std::uint8_t>& out);

// Half-open box of image pixels; empty when right <= left.
struct PixelBox {
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t right = 0;
  std::uint16_t bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// The smallest box of the rectangle (x, y, width, height) holding every pixel
// whose alpha is not 0; the rectangle is cut to the image first.
PixelBox opaque_box(const sf::Image& image, int x, int y, int width, int height);
// The largest box of the rectangle whose every pixel has alpha 255 (the
// first found among equals); empty when none has.
PixelBox solid_box(const sf::Image& image, int x, int y, int width, int height);

}  // namespace qm::shared::sprite
