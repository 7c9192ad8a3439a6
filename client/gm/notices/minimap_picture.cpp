#include "client/gm/notices/minimap_picture.h"

namespace gm_notices {

const sf::Texture* load_minimap_picture(const std::string&) { return nullptr; }

}  // namespace gm_notices
