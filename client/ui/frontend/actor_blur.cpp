/*
 * Draws a sprite out of focus through three off-screen canvases kept for the whole process. The
 * caller's draw function fills canvas 0, one shader pass blurs it across into canvas 1, a second
 * blurs it down into canvas 2, and the result is laid on the target. The canvases and shader are
 * made on first use, and a failure is remembered so that later calls return false at once.
 */
#include "client/ui/frontend/actor_blur.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SFML/Graphics.hpp>

#include "client/base/logger.h"
#include "client/render/gaussian_blur_glsl.h"

struct BlurCanvases {
  sf::RenderTexture canvas[3];
  sf::Shader shader;
  int scale = 1;
};

namespace {

struct BlurState {
  std::unique_ptr<BlurCanvases> canvases;
  bool tried = false;
  int forced = -1;  // -1 ask the driver, 0 unavailable, 1 available
};

BlurState& blur_state() {
  static BlurState s;
  return s;
}

bool shaders_available() {
  const BlurState& s = blur_state();
  if (s.forced >= 0) return s.forced == 1;
  return sf::Shader::isAvailable();
}

}  // namespace

BlurCanvases* get_blur_canvases(const sf::RenderTarget& target) {
  BlurState& s = blur_state();
  if (s.tried) return s.canvases.get();
  // Set before the attempt, so a failure is not retried on each later draw.
  s.tried = true;
  if (!shaders_available()) return nullptr;
  auto made = std::make_unique<BlurCanvases>();
  const float view_width = target.getView().getSize().x;
  const float ratio = view_width > 0.f ? static_cast<float>(target.getSize().x) / view_width : 1.f;
  // The first target fixes the scale for good: 1600 pixels over a view 800 wide gives 2, and a
  // ratio of 1.4 rounds to 1.
  const int scale = static_cast<int>(std::lround(ratio));
  made->scale = scale < 2 ? 1 : scale;
  const unsigned side = static_cast<unsigned>(kBlurCanvasSide * made->scale);
  bool ok = true;
  for (sf::RenderTexture& canvas : made->canvas) {
    // Once one canvas fails, the short circuit skips creating the rest.
    ok = ok && canvas.create(side, side, sf::ContextSettings(0, 0, 0));
    if (ok) canvas.setSmooth(true);
  }
  if (ok) {
    // Lets canvas 0 be drawn in logical units, 0 to 384, whatever its pixel size; at scale 2 it is
    // 768 pixels wide.
    made->canvas[0].setView(sf::View(sf::FloatRect(0.f, 0.f, kBlurCanvasSide, kBlurCanvasSide)));
    ok = made->shader.loadFromMemory(qm::shared::render::kGaussianBlurGlsl, sf::Shader::Fragment);
  }
  if (ok) made->shader.setUniform("texture", sf::Shader::CurrentTexture);
  if (!ok) {
    qm::logger::write(0, qm::logger::warn,
                      "[SelectMobs] sin lienzos o sin shader: los monstruos del fondo van nitidos");
    return nullptr;
  }
  s.canvases = std::move(made);
  return s.canvases.get();
}

int blur_canvas_scale(const BlurCanvases& canvases) { return canvases.scale; }

sf::RenderTexture& blur_canvas(BlurCanvases& canvases, int index) {
  return canvases.canvas[std::clamp(index, 0, 2)];
}

void blur_pass(BlurCanvases& canvases, sf::RenderTexture& source, sf::RenderTexture& target,
               int dx, int dy, int w, int h) {
  // The quad covers only a corner, so without this the remains of a larger earlier sprite would
  // stay outside it.
  target.clear(sf::Color::Transparent);
  // Texture coordinates run from 0 to 1 over 384 logical pixels, so this is 0.8 of a logical pixel
  // at any scale.
  const float spread = 0.8f / static_cast<float>(kBlurCanvasSide);
  canvases.shader.setUniform("dir", sf::Glsl::Vec2(spread * static_cast<float>(dx),
                                                   spread * static_cast<float>(dy)));
  const int s = canvases.scale;
  sf::Sprite quad(source.getTexture(), sf::IntRect(0, 0, w * s, h * s));
  // The pass replaces the target, alpha included.
  sf::RenderStates states(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::Zero, sf::BlendMode::Add));
  states.shader = &canvases.shader;
  const sf::View saved = target.getView();
  // The quad is measured in pixels, so it needs the default view; the saved one is put back for
  // later drawing.
  target.setView(target.getDefaultView());
  target.draw(quad, states);
  target.setView(saved);
  // Finishes the texture, which the next pass or the final sprite then reads.
  target.display();
}

bool draw_blurred_sprite(sf::RenderTarget* target, const BlurSpriteFrame& frame,
                         const BlurDrawInto& draw_into, float x, float y, float fade) {
  if (target == nullptr) return false;
  BlurCanvases* canvases = get_blur_canvases(*target);
  if (canvases == nullptr) return false;
  // Nothing to draw counts as done, so the caller does not fall back to a sharp sprite.
  if (frame.width <= 0 || frame.height <= 0) return true;
  // The margin on both sides gives the blur room to spread: a width of 100 becomes 132, while 400
  // is capped at 384.
  const int crop_w = std::min(frame.width + 2 * kBlurMargin, kBlurCanvasSide);
  const int crop_h = std::min(frame.height + 2 * kBlurMargin, kBlurCanvasSide);
  // The sprite is drawn at (left, top) and the canvas laid at x - left, so the two cancel out.
  // With pivot_x 20, left is -4, the canvas goes to x + 4, and the drawing point lands on x.
  const float left = static_cast<float>(kBlurMargin - frame.pivot_x);
  const float top = static_cast<float>(kBlurMargin - frame.pivot_y);

  sf::RenderTexture& a = canvases->canvas[0];
  a.clear(sf::Color::Transparent);
  if (draw_into) draw_into(a, left, top);
  a.display();
  blur_pass(*canvases, a, canvases->canvas[1], 1, 0, crop_w, crop_h);
  blur_pass(*canvases, canvases->canvas[1], canvases->canvas[2], 0, 1, crop_w, crop_h);

  const int s = canvases->scale;
  sf::Sprite out(canvases->canvas[2].getTexture(), sf::IntRect(0, 0, crop_w * s, crop_h * s));
  out.setPosition(x - left, y - top);
  out.setScale(1.f / static_cast<float>(s), 1.f / static_cast<float>(s));
  // Premultiplied colour fades by scaling all four channels alike; a fade of 0.5 gives 128.
  const auto k = static_cast<sf::Uint8>(std::lround(std::clamp(fade, 0.f, 1.f) * 255.f));
  out.setColor(sf::Color(k, k, k, k));
  // The canvases hold premultiplied colour after the passes.
  const sf::BlendMode premultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                    sf::BlendMode::Add);
  target->draw(out, sf::RenderStates(premultiplied));
  return true;
}

void reset_blur_canvases_for_test() {
  BlurState& s = blur_state();
  s.canvases.reset();
  s.tried = false;
  s.forced = -1;
}

// Takes effect only if the canvases have not been tried yet, so call it after the reset, which
// also clears this choice.
void set_blur_shaders_available_for_test(bool available) {
  blur_state().forced = available ? 1 : 0;
}
