// Small GL helpers the scene's texture makers share: the driver's
// anisotropy limit and clearing the error flag before a query.
#pragma once

#include <cstdint>

namespace sf {
class Texture;
}

namespace map3d {

// The driver's maximum texture anisotropy when above 1, else 0 (also when
// the query raises an error). GL context current.
float max_anisotropy();
// Sets the texture's maximum anisotropy; nothing when `amount` is not above 0.
void set_anisotropy(const sf::Texture& texture, float amount);
// Bounded: a lost context can keep answering errors.
void clear_gl_errors();

}  // namespace map3d
