#include "client/effects/engine/texture_from_pack.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"

bool load_texture_from_pack(sf::Texture& texture, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return false;
  // Decoded apart from the texture so a damaged file never touches the target.
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return false;
  sf::Texture loaded;
  if (!loaded.loadFromImage(image)) return false;
  texture = loaded;
  return true;
}
