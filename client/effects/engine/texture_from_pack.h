// Textures of effects and front-end ornaments read through the data-file
// readers, so a data pack can stand in for the picture.
#pragma once

#include <string>

namespace sf {
class Texture;
}

// False when the file is missing or cannot be decoded; `texture` is then left
// as it was.
bool load_texture_from_pack(sf::Texture& texture, const std::string& path);
