// On the ice map every hostile monster is drawn frozen: its body frame goes
// through a shader that recolours it into an ice palette with drifting
// veins, frosted feet and a dark outline. On false the caller draws the
// body as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sf {
class RenderTarget;
class Shader;
class Texture;
class Vertex;
}  // namespace sf

namespace MobIceEffect {

struct State {
  sf::Shader* shader = nullptr;
  bool tried = false;
  bool ready = false;
};

// Compiles on the first call (once a run) and answers the state.
State& shader();

// Draws the frame's quad (`vertices`, already placed by the caller) with the
// shader. left and top are the frame's corner in texture pixels, width and
// height its logical size, `hd_scale` the sheet's texels per logical pixel.
bool draw(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count, const sf::Texture& texture,
          int left, int top, int width, int height, std::uint32_t now_ms, int hd_scale);

}  // namespace MobIceEffect

// The ice map, by its exact name.
bool is_icebound_map(std::string_view map_name);
// Monsters, not the people and structures the world also draws as objects.
bool is_hostile_monster_type(int object_type);
