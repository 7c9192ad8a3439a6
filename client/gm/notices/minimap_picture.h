// A map's minimap picture ("mapdata/<key>.mm.jpg"), the last two kept.
#pragma once

#include <string>

namespace sf {
class Texture;
}

namespace gm_notices {

// Null when the map has no readable picture; valid until its entry goes to
// another map.
const sf::Texture* load_minimap_picture(const std::string& map_key);

}  // namespace gm_notices
