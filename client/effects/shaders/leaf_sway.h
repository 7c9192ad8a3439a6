// Trees whose leaves move in the wind, drawn in place of the still tree: the
// crown flutters and yields to travelling gusts while the trunk stays put.
#pragma once

#include <array>
#include <cstdint>

namespace sf {
class RenderTarget;
class Shader;
}  // namespace sf
namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
class SFMLSprite;
struct FrameRect;
}  // namespace qm::shared::sprite

class LeafSway {
 public:
  struct State {
    // Made on the first draw only: a shader object needs a graphics context.
    sf::Shader* shader = nullptr;
    bool tried = false;
    bool ready = false;
  };

  // The strip corner as drawn: screen position and texture pixel.
  struct Corner {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
  };

  // Everything one draw sets, worked out without the GPU. Sizes and the
  // frame are in logical pixels, so a high-definition sheet moves as far as
  // an ordinary one.
  struct Placement {
    std::array<Corner, 4> corners{};
    std::uint8_t grey = 255;
    std::uint8_t alpha = 255;
    float tex_size[2] = {0.0f, 0.0f};
    float frame[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float base[2] = {0.0f, 0.0f};
    float world[2] = {0.0f, 0.0f};
  };

  // How far the drawn quad reaches past the frame so the crown's edge can
  // move out of the frame's box.
  static constexpr int kMargin = 6;

  // Compiles on the first call (once a run) and answers the state.
  static State& shader();

  // Draws `frame` of the tree at (x, y) through the shader; false, drawing
  // nothing, for an unloaded sheet, a frame outside it or no usable shader.
  static bool draw(sf::RenderTarget& target, qm::shared::sprite::SFMLSprite& sprite, int x, int y,
                   int frame, int camera_x, int camera_y, std::uint8_t sprite_mode,
                   std::uint32_t translucent);

  // `rect` as the sheet answers it: corner in texture pixels, size and pivot
  // logical. `dim_mark`: the sheet darkens itself in sprite mode 2.
  static Placement place(const qm::shared::sprite::FrameRect& rect, int hd_scale,
                         unsigned texture_width, unsigned texture_height, int x, int y,
                         int camera_x, int camera_y, std::uint8_t sprite_mode, bool dim_mark,
                         std::uint32_t translucent);

  // The shared clock's reading as the shader's seconds, wrapping every hour.
  static float time_seconds(std::uint32_t since_start_ms);
};

// The call site's door: draws tree `sprite` at (x, y) with `frame` on the
// renderer's current target and answers whether it did; on false the caller
// draws the still tree. The renderer is handed over rather than its target so
// that the pending sprite batch is flushed only for a tree that is really
// drawn here.
bool draw_swaying_tree(qm::shared::render::IRenderer* renderer,
                       qm::shared::sprite::ISprite& sprite, int x, int y, int frame,
                       int camera_x, int camera_y, std::uint8_t sprite_quality, bool see_through);
