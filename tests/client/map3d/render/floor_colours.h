// Floor layers of one colour each for the ground drawing tests: what the
// loading thread would hand over, so the scene's own start puts them on
// the card, and a cell map that gives tile (x, y) layer y * width + x.
#pragma once

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/map3d/scene/scene.h"

namespace map3d_test {

struct rgba {
  int r, g, b, a;
};

template <std::size_t N>
void give_floor_colours(map3d::scene_t& scene, const std::array<rgba, N>& colours, int tiles_x, int tiles_y) {
  scene.atlas_layers = static_cast<int>(N);
  for (int level = 0; level < map3d::kFloorMipLevels; ++level) {
    const std::size_t texels = (std::size_t{32} >> level) * (std::size_t{32} >> level);
    std::vector<std::uint8_t>& data = scene.floor_layer_mips[static_cast<std::size_t>(level)];
    data.clear();
    for (const rgba& c : colours) {
      for (std::size_t i = 0; i < texels; ++i) {
        data.insert(data.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                 static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
      }
    }
  }
  scene.cell_map_image->create(static_cast<unsigned>(tiles_x), static_cast<unsigned>(tiles_y));
  for (int y = 0; y < tiles_y; ++y) {
    for (int x = 0; x < tiles_x; ++x) {
      scene.cell_map_image->setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                                     sf::Color(static_cast<sf::Uint8>(y * tiles_x + x), 0, 0, 255));
    }
  }
}

}  // namespace map3d_test
