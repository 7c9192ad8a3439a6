// On the ice map every hostile monster is drawn frozen: its body frame goes
// through a shader that recolours it into an ice palette with drifting
// veins, frosted feet and a dark outline. On false the caller draws the
// body as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CGame;
namespace qm::shared::sprite {
class ISprite;
}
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

// The three values a draw hands the shader, in logical pixels.
struct Uniforms {
  float tex_size[2] = {0.0f, 0.0f};
  float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float time = 0.0f;
};

// False for a degenerate frame or an empty texture (nothing to draw).
bool uniforms_for(unsigned texture_width, unsigned texture_height, int left, int top, int width,
                  int height, std::uint32_t now_ms, int hd_scale, Uniforms& out);

// Draws the frame's quad (`vertices`, already placed by the caller) with the
// shader. left and top are the frame's corner in texture pixels, width and
// height its logical size, `hd_scale` the sheet's texels per logical pixel.
bool draw(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count, const sf::Texture& texture,
          int left, int top, int width, int height, std::uint32_t now_ms, int hd_scale);

// The body layer's frozen look: builds the frame's quad at (x, y), carries it
// into the perspective view when that is on and draws it on the renderer's
// current target. False when it drew nothing; the caller then draws plainly.
bool draw_body(CGame& game, qm::shared::sprite::ISprite& sprite, int x, int y, int frame);

}  // namespace MobIceEffect

// The ice map, by its exact name.
bool is_icebound_map(std::string_view map_name);
// Monsters, not the people and structures the world also draws as objects.
bool is_hostile_monster_type(int object_type);
