/*
 * Redraws part of a sheet frame over itself so that its red turns green. The CGame method narrows
 * the sheet and the active renderer to their SFML types, then hands over to draw_poison_region,
 * which maps the screen region back to sheet pixels and draws them through one shader shared by
 * the whole process. When a step has nothing to work with, no pixel is touched and what was drawn
 * before stays visible.
 */
#include "client/ui/hud/poison_tint.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <memory>

#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/sfml_renderer.h"
#include "client/base/logger.h"

namespace qm::hud {
namespace {

// e is how far red stands above the stronger of green and blue, and that excess moves from red to
// green. A pixel of 200, 40, 30 has e = 160 and becomes 40, 200, 30; a grey one has e = 0 and
// keeps its colour. Between 18 and 35 the two colours blend, which avoids a hard edge.
constexpr char kPoisonShader[] = R"(
uniform sampler2D texture;
void main() {
  vec4 c = texture2D(texture, gl_TexCoord[0].xy) * gl_Color;
  float e = max(0.0, c.r - max(c.g, c.b));
  float w = smoothstep(18.0 / 255.0, 35.0 / 255.0, e);
  gl_FragColor = vec4(mix(c.rgb, vec3(c.r - e, c.g + e, c.b), w), c.a);
}
)";

bool& shader_disabled() {
  static bool disabled = false;
  return disabled;
}

// Compiled on first use, once per process; null when the platform has no
// shaders or the compile failed (then never retried).
sf::Shader* poison_shader() {
  static bool tried = false;
  static std::unique_ptr<sf::Shader> shader;
  if (!tried) {
    tried = true;
    if (sf::Shader::isAvailable()) {
      auto made = std::make_unique<sf::Shader>();
      if (made->loadFromMemory(kPoisonShader, sf::Shader::Fragment)) {
        // CurrentTexture binds whatever texture the drawn sprite carries, so one shader serves
        // every sheet.
        made->setUniform("texture", sf::Shader::CurrentTexture);
        shader = std::move(made);
      } else {
        qm::logger::write(0, qm::logger::warn,
                          "hud: the poison tint shader did not compile; the plain gauge is drawn");
      }
    }
  }
  return shader.get();
}

}  // namespace

void set_poison_shader_disabled(bool disabled) { shader_disabled() = disabled; }

bool draw_poison_region(sf::RenderTarget& target, qm::shared::sprite::SFMLSprite& sheet,
                        int frame, int draw_x, int draw_y, int x1, int x2, int y, int height) {
  if (shader_disabled() || x1 >= x2 || height <= 0) return false;
  if (frame < 0 || frame >= sheet.frame_count()) return false;
  sheet.ensure_loaded();
  const sf::Texture* texture = sheet.texture_for_batch();
  if (texture == nullptr) return false;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  sheet.frame_bounds(draw_x, draw_y, frame, left, top, right, bottom);
  // The region must lie wholly inside the drawn frame; it is refused rather than clipped, since
  // the rectangle below would otherwise reach into neighbouring sheet pixels.
  if (x1 < left || y < top || x2 > right || y + height > bottom) return false;
  const int rect_index = sheet.select_hd_rect(frame);
  if (rect_index < 0 || rect_index >= static_cast<int>(sheet.rects().size())) return false;
  sf::Shader* shader = poison_shader();
  if (shader == nullptr) return false;
  const auto& raw = sheet.rects()[static_cast<std::size_t>(rect_index)];
  // Sheet pixels per screen pixel. With factor 2, left 100, x1 110 and x2 130, the source starts
  // 20 pixels into the frame and is 40 wide; the scale of 0.5 brings it back to 20 on screen.
  const int factor = std::max(1, sheet.hd_scale());
  sf::Sprite quad(*texture, sf::IntRect(raw.x + (x1 - left) * factor, raw.y + (y - top) * factor,
                                        (x2 - x1) * factor, height * factor));
  quad.setPosition(static_cast<float>(x1), static_cast<float>(y));
  const float shrink = 1.0f / static_cast<float>(factor);
  quad.setScale(shrink, shrink);
  sf::RenderStates states;
  states.shader = shader;
  target.draw(quad, states);
  return true;
}

}  // namespace qm::hud

void CGame::draw_poison_tinted_region(qm::shared::sprite::ISprite* sheet, int frame, int draw_x,
                                      int draw_y, int x1, int x2, int y, int height) {
  // A null sheet also casts to null, so it ends here too.
  auto* sfml_sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(sheet);
  if (sfml_sheet == nullptr) return;
  auto* renderer =
      dynamic_cast<qm::shared::render::SFMLRenderer*>(qm::shared::render::get_renderer());
  if (renderer == nullptr) return;
  // Sprites still waiting in the batch belong under the tinted region.
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  qm::hud::draw_poison_region(*target, *sfml_sheet, frame, draw_x, draw_y, x1, x2, y, height);
}
