// The animated ground sheets, one effect each: they draw a sheet's batch of
// tiles through their shader where the sheet's mask says so and answer
// true, or answer false (no shaders, mask not ready or failed) and leave the
// batch to the plain draw. view_x and view_y are the world pixel of the
// screen's top-left corner. Main thread only.
#pragma once

namespace sf {
class RenderTarget;
class Texture;
class VertexArray;
}  // namespace sf

namespace qm::client {

namespace canal_effect {
bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y);
}  // namespace canal_effect

namespace ice_effect {
bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y);
}  // namespace ice_effect

namespace lava_effect {
bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y);
}  // namespace lava_effect

namespace water_effect {
// `reference` is the water sheet every other one is matched against.
bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet,
          const sf::Texture& reference, int view_x, int view_y);
}  // namespace water_effect

}  // namespace qm::client
