// Switching a texture between smooth and sharp filtering, through direct state
// access when the driver offers it (no rebinding of the current texture).
#pragma once

namespace sf {
class Texture;
}

namespace qm::shared::render {

void gl_set_texture_filter(const sf::Texture& texture, bool smooth);

// Takes SFML's smooth flag even where direct state access exists (tests of
// the fallback path).
void force_texture_filter_fallback(bool on);

}  // namespace qm::shared::render
