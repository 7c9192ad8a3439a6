/*
 * Gives the character looks an off-screen picture and puts it on the scene. A caller borrows the
 * canvas, paints the layers into it, asks for a placement and then draws the result; painting
 * clears the previous character, so each one must be laid down before the next is painted. Layers
 * work in logical pixels throughout, and the render scale enters only in the texture's size and in
 * the final shrink.
 */
#include "client/effects/shaders/character_canvas.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>

#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace qm::effects {
namespace {

constexpr float kWidth = 200.0f;
constexpr float kHeight = 180.0f;
// The point of the canvas that lands on a character's (x, y). Layers have to be painted with their
// feet here; freeze_fx.h holds the same numbers for its own draw.
constexpr float kFeetX = 100.0f;
constexpr float kFeetY = 145.0f;

}  // namespace

CharacterCanvas character_canvas(qm::shared::render::SFMLRenderer& renderer) {
  // Once one cannot be made, the looks stay off rather than retry each frame.
  static bool given_up = false;
  if (given_up) return {};
  // At least 1, because the size below is multiplied by it and draw_character_canvas divides by
  // it. Scale 2 borrows 400 x 360 texels.
  const int s = std::max(renderer.render_scale(), 1);
  sf::RenderTexture* texture = renderer.borrow_canvas(static_cast<unsigned>(kWidth) * static_cast<unsigned>(s),
                                                      static_cast<unsigned>(kHeight) * static_cast<unsigned>(s));
  if (texture == nullptr) {
    given_up = true;
    return {};
  }
  texture->setSmooth(false);
  // Stretches the logical area over the whole texture, so layers use the same coordinates at every
  // scale.
  texture->setView(sf::View(sf::FloatRect(0.0f, 0.0f, kWidth, kHeight)));
  return {texture, s};
}

void paint_character_canvas(qm::shared::render::SFMLRenderer& renderer, sf::RenderTexture& canvas,
                            const std::function<void()>& layers) {
  canvas.clear(sf::Color::Transparent);
  renderer.push_render_target(&canvas);
  if (layers) layers();
  renderer.pop_render_target();
  // A render texture's picture is only ready to be sampled after display(), so this must follow
  // the last layer.
  canvas.display();
}

CanvasPlacement place_character_canvas(qm::shared::render::SFMLRenderer& renderer,
                                       sf::RenderTarget& target, int x, int y) {
  CanvasPlacement placement;
  sf::RenderStates projected;
  bool non_affine = false;
  if (qm::shared::render::try_draw_hd(renderer, target, static_cast<float>(x), static_cast<float>(y),
                                      projected, placement.depth, false, non_affine)) {
    placement.transform = projected.transform;
  } else {
    // Restores the "no depth" mark whatever the failed call left there; the transform stays the
    // identity, which gives a flat draw at (x, y).
    placement.depth = -1.0f;
  }
  return placement;
}

void draw_character_canvas(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                           const CharacterCanvas& canvas, const CanvasPlacement& placement, int x,
                           int y, const sf::Shader* shader, const sf::BlendMode& blend) {
  if (canvas.texture == nullptr) return;
  const sf::Sprite picture(canvas.texture->getTexture(),
                           sf::IntRect(0, 0, static_cast<int>(kWidth) * canvas.scale,
                                       static_cast<int>(kHeight) * canvas.scale));
  sf::RenderStates states(blend);
  states.transform = placement.transform;
  // Points go through these steps last to first: shrink, shift, then placement. At scale 2 the
  // feet texel (200, 290) shrinks to (100, 145) and shifts onto (x, y).
  states.transform.translate(static_cast<float>(x) - kFeetX, static_cast<float>(y) - kFeetY);
  states.transform.scale(1.0f / static_cast<float>(canvas.scale), 1.0f / static_cast<float>(canvas.scale));
  states.shader = shader;
  const bool depth_on = placement.depth >= 0.0f && qm::shared::render::enable_depth(renderer, placement.depth);
  target.draw(picture, states);
  // Undone only if it was really switched on, so later draws find the depth state as it was.
  if (depth_on) qm::shared::render::disable_depth(placement.depth);
}

}  // namespace qm::effects
