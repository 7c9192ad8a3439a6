// Small pictures for the guild mark tests, encoded as the server would send
// them (SFML 2.5 encodes only to files: write one and take its bytes).
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qm::test {

// A distinct opaque colour for every pixel position.
inline sf::Color mark_pixel(unsigned x, unsigned y) {
  return sf::Color(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7),
                   static_cast<std::uint8_t>(200 - x), static_cast<std::uint8_t>(255 - y));
}

inline sf::Image patterned_image(unsigned width, unsigned height) {
  sf::Image image;
  image.create(width, height);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) image.setPixel(x, y, mark_pixel(x, y));
  return image;
}

inline std::vector<std::uint8_t> encoded(const sf::Image& image, const std::string& extension = "png") {
  static TempDir scratch;
  const auto path = scratch.path() / ("mark." + extension);
  if (!image.saveToFile(path.string())) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

}  // namespace qm::test
