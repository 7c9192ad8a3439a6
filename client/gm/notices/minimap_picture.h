// A map's minimap picture ("mapdata/<key>.mm.jpg"), the last two kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf {
class Texture;
}

namespace gm_notices {

// Null when the map has no readable picture; valid until its entry goes to
// another map.
const sf::Texture* load_minimap_picture(const std::string& map_key);

// How the picture's bytes are read from its resolved path: false, or no
// bytes, for a missing or unreadable file. Tests count and feed the reads;
// an empty function restores the file system.
using MinimapPictureReader =
    std::function<bool(const std::string& resolved_path, std::vector<std::uint8_t>& out)>;
void set_minimap_picture_reader(MinimapPictureReader reader);

}  // namespace gm_notices
