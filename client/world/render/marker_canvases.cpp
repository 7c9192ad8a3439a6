// The minimap markers' reduction and glow canvases, their programs and the
// two latches that make a missing graphics feature a permanent fallback.
#include "client/world/render/marker_canvases.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "client/assets/fragment_shader.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/render/gaussian_blur_glsl.h"
#include "client/render/hd_text_overlay.h"
#include "client/render/sfml_renderer.h"

namespace sprite = qm::shared::sprite;
using qm::shared::render::SFMLRenderer;

// Canvas 0 takes the marker's shape, canvas 1 the horizontal blur and canvas 2 the finished
// vertical blur. A pass cannot read and write the same texture, so each has its own target.
struct GlowCanvases {
  sf::RenderTexture canvas[3];
  std::unique_ptr<sf::Shader> blur;
  std::unique_ptr<sf::Shader> silhouette;
  // The render scale the canvases are sized for; 0 while unsized.
  float scale = 0.0f;
  // Side of the square canvases in pixels, needed to turn a distance into texture coordinates for
  // the blur.
  unsigned side = 0;
};

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr std::uint32_t kGlowCycleMs = 1400;
constexpr float kScaleTolerance = 0.01f;
const sf::Color kGlowColour(255, 70, 50);

// The silhouette in the vertex colour with alpha 0: under the additive glow
// blend only the target's colour brightens, its alpha stays.
constexpr const char* kSilhouetteGlsl = R"(uniform sampler2D texture;
void main() {
  float a = texture2D(texture, gl_TexCoord[0].xy).a * gl_Color.a;
  gl_FragColor = vec4(gl_Color.rgb * a, 0.0);
}
)";

// Colour is source plus target; for alpha the source factor is zero and the target factor one.
const sf::BlendMode kAdditiveGlow(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add,
                                  sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
// Copies the source as it is, alpha included. Ordinary alpha blending would weight soft edges by
// their alpha once more on each pass.
const sf::BlendMode kReplace(sf::BlendMode::One, sf::BlendMode::Zero, sf::BlendMode::Add);

// Two canvases used in turn: each halving reads one and writes the other.
struct ReductionCanvases {
  sf::RenderTexture canvas[2];
};

// The pointers are filled on first use. A failed flag stays set until the static reset, so a
// feature that cannot work is tried and reported once instead of on each frame.
struct MarkerCanvasState {
  std::unique_ptr<ReductionCanvases> reduction;
  bool reduction_failed = false;
  std::unique_ptr<GlowCanvases> glow;
  bool glow_failed = false;
  int shaders_forced = -1;  // -1 ask the driver, 0 none, 1 available
  // Null selects the built-in blur program. Only the pointer is held, so a replacement text must
  // stay alive until the program has been created.
  const char* blur_source = nullptr;
  bool reduction_fails = false;
};

// Never destroyed at exit: render textures must go before the graphics
// context, which SFML ends from its own statics.
MarkerCanvasState& canvas_state() {
  static auto* state = new MarkerCanvasState();
  return *state;
}

// Replacing the whole state frees the canvases and also clears both latches and the test settings,
// so the next use starts from nothing.
void reset_canvas_state() { canvas_state() = MarkerCanvasState{}; }
[[maybe_unused]] const bool kCanvasStateReset =
    qm::shared::register_static_reset(reset_canvas_state);

bool shaders_available() {
  const MarkerCanvasState& s = canvas_state();
  if (s.shaders_forced >= 0) return s.shaders_forced == 1;
  return sf::Shader::isAvailable();
}

bool create_canvas(sf::RenderTexture& canvas, unsigned side) {
  // The zeros ask for no depth buffer, stencil buffer or antialiasing.
  if (!canvas.create(side, side, sf::ContextSettings(0, 0, 0))) return false;
  // The halving steps depend on smoothing to average neighbouring pixels. It is set after create,
  // which leaves it off.
  canvas.setSmooth(true);
  return true;
}

// The pair is stored only once both canvases exist, so a caller gets either two usable canvases or
// null.
ReductionCanvases* reduction_canvases() {
  MarkerCanvasState& s = canvas_state();
  if (s.reduction_failed) return nullptr;
  if (s.reduction) return s.reduction.get();
  auto made = std::make_unique<ReductionCanvases>();
  bool ok = !s.reduction_fails;
  for (sf::RenderTexture& canvas : made->canvas) {
    // After a failure the short circuit skips the remaining canvas.
    ok = ok && create_canvas(canvas, kReductionCanvasSide);
  }
  if (!ok) {
    qm::logger::write(0, qm::logger::warn, kNoReductionCanvasesWarning);
    s.reduction_failed = true;
    return nullptr;
  }
  s.reduction = std::move(made);
  return s.reduction.get();
}

// Draws a sprite frame into an off-screen canvas through the renderer, so
// that every sprite path sees the canvas as the current target.
void draw_into(SFMLRenderer& renderer, sf::RenderTexture& canvas, sprite::ISprite& sheet, int frame,
               int x, int y, float k) {
  sprite::SpriteDrawParams params;
  params.ignore_pivot = true;
  params.scale = k;
  // The target is pushed for this one draw and popped straight after, so the caller's own target
  // is current again. display() then finishes the canvas, whose texture is read next.
  renderer.push_render_target(&canvas);
  sheet.draw(x, y, frame, &params);
  renderer.pop_render_target();
  canvas.display();
}

// One blur pass over the (width, height) pixel corner of `source`, replacing
// what `target` held.
void glow_blur_pass(GlowCanvases& canvases, const sf::RenderTexture& source,
                    sf::RenderTexture& target, sf::Vector2f dir, int width, int height) {
  target.clear(sf::Color::Transparent);
  // The step to the next sample in texture coordinates. One axis is zero, so two passes together
  // make the full blur.
  canvases.blur->setUniform("dir", sf::Glsl::Vec2(dir));
  const sf::Sprite quad(source.getTexture(), sf::IntRect(0, 0, width, height));
  sf::RenderStates states(kReplace);
  states.shader = canvases.blur.get();
  target.draw(quad, states);
  target.display();
}

}  // namespace

// Plain bilinear sampling covers up to 2:1. A scale of 0.6 on a sheet with factor 2 gives 0.3 and
// needs reduction, while exactly 0.5 does not.
bool marker_needs_reduction(float device_scale, int hd_factor) {
  const float hd = static_cast<float>(std::max(hd_factor, 1));
  return device_scale / hd < 0.5f;
}

bool marker_glow_fits(float width, float height) {
  // The margin is taken off on both sides, as the blur spreads beyond the shape in each direction.
  const float room = kGlowCanvasUnits - 2.0f * kGlowMargin;
  return width <= room && height <= room;
}

float marker_glow_alpha(std::uint32_t now_ms) {
  const float phase = static_cast<float>(now_ms % kGlowCycleMs) / static_cast<float>(kGlowCycleMs);
  // The cosine makes a smooth pulse: 0.7 at the start of a cycle, 0.7 * (1 - 0.35) = 0.455 at 700
  // ms, and back to 0.7 at 1400 ms.
  return 0.7f * (1.0f - 0.175f * (1.0f - std::cos(2.0f * kPi * phase)));
}

// Target pixels per view unit: 1600 pixels showing a view 800 wide give 2. Without a target or a
// usable view the answer is 1.
float current_pixel_scale(SFMLRenderer& renderer) {
  const sf::RenderTarget* target = renderer.current_target();
  if (target == nullptr) return 1.0f;
  const float view_width = target->getView().getSize().x;
  // Written as a negated comparison so that a NaN width takes this exit too.
  if (!(view_width > 0.0f)) return 1.0f;
  return static_cast<float>(target->getSize().x) / view_width;
}

int sprite_hd_factor(const sprite::ISprite& sheet) {
  const auto* real = dynamic_cast<const sprite::SFMLSprite*>(&sheet);
  // A sheet of another class counts as factor 1, and so does a reported factor below 1, which
  // keeps later divisions valid.
  return real != nullptr ? std::max(real->hd_scale(), 1) : 1;
}

// Null has two meanings. Missing shader support or a program that fails to build sets the latch
// for good; a canvas that cannot be sized does not, so the next call tries again.
GlowCanvases* glow_canvases_for_scale(float scale) {
  MarkerCanvasState& s = canvas_state();
  if (s.glow_failed) return nullptr;
  if (!s.glow) {
    // Without shader support the glow is simply absent: nothing to report.
    if (!shaders_available()) {
      s.glow_failed = true;
      return nullptr;
    }
    auto made = std::make_unique<GlowCanvases>();
    made->blur = qm::shared::render::create_fragment_shader(
        s.blur_source != nullptr ? s.blur_source : qm::shared::render::kGaussianBlurGlsl);
    made->silhouette = qm::shared::render::create_fragment_shader(kSilhouetteGlsl);
    if (!made->blur || !made->silhouette) {
      qm::logger::write(0, qm::logger::warn, kNoGlowShadersWarning);
      s.glow_failed = true;
      return nullptr;
    }
    s.glow = std::move(made);
  }
  GlowCanvases& canvases = *s.glow;
  // Differences under 0.01 reuse the canvases, which avoids rebuilding three textures for rounding
  // noise. A stored scale of 0 means unsized and does not match.
  if (canvases.scale > 0.0f && std::fabs(scale - canvases.scale) < kScaleTolerance) {
    return &canvases;
  }
  const float wanted = std::ceil(kGlowCanvasUnits * scale);
  // Past any texture limit; also keeps a bad scale out of the conversion.
  const bool sane = wanted >= 1.0f && wanted <= 65536.0f;
  // Converting a float outside the range of unsigned is undefined in C++, so a value that failed
  // the test becomes 0. NaN fails both comparisons and ends here as well.
  const unsigned side = sane ? static_cast<unsigned>(wanted) : 0u;
  for (sf::RenderTexture& canvas : canvases.canvas) {
    if (!sane || !create_canvas(canvas, side)) {
      // The loop may stop with some canvases already resized. Marking the set as unsized makes the
      // next call build all three again.
      canvases.scale = 0.0f;
      return nullptr;
    }
  }
  // Only the shape canvas is drawn in glow units. The blur canvases keep their default view of one
  // unit per pixel, which suits the pixel rectangles copied between them.
  canvases.canvas[0].setView(
      sf::View(sf::FloatRect(0.0f, 0.0f, kGlowCanvasUnits, kGlowCanvasUnits)));
  canvases.scale = scale;
  canvases.side = side;
  return &canvases;
}

// Returns false before anything reaches the current target, so the caller can still draw the
// marker another way without drawing it twice.
bool draw_reduced_sprite(SFMLRenderer& renderer, sprite::ISprite& sheet, int frame, float k,
                         float s, float left, float top) {
  // Device pixels per sprite unit: the marker's own scale times the render scale.
  const float g = k * s;
  const int hd = sprite_hd_factor(sheet);
  if (!marker_needs_reduction(g, hd)) return false;
  const sprite::FrameRect rect = sheet.frame_rect(frame);
  // Canvas pixels per sprite unit, starting at half the sheet's HD factor but not below 1. A
  // factor of 4 starts at 2, so the first draw already does one 2:1 step.
  float l = std::max(static_cast<float>(hd) / 2.0f, 1.0f);
  int i = static_cast<int>(std::ceil(static_cast<float>(rect.width) * l));
  int j = static_cast<int>(std::ceil(static_cast<float>(rect.height) * l));
  // An empty frame, or one too large for the canvas, is refused before the canvases are created.
  if (i <= 0 || j <= 0 || i > kReductionCanvasSide || j > kReductionCanvasSide) return false;
  ReductionCanvases* canvases = reduction_canvases();
  if (canvases == nullptr) return false;
  sf::RenderTarget* target = renderer.current_target();
  if (target == nullptr) return false;

  constexpr float side = static_cast<float>(kReductionCanvasSide);
  sf::RenderTexture* current = &canvases->canvas[0];
  sf::RenderTexture* other = &canvases->canvas[1];
  // A view of side / l units makes one sprite unit cover l pixels, so the frame fills the i by j
  // corner that the loop reads.
  current->setView(sf::View(sf::FloatRect(0.0f, 0.0f, side / l, side / l)));
  current->clear(sf::Color::Transparent);
  draw_into(renderer, *current, sheet, frame, 0, 0, 1.0f);
  // Each step is a 2:1 bilinear reduction; stop once at most 2:1 is left.
  while (g <= l / 2.0f && i > 1 && j > 1) {
    other->setView(sf::View(sf::FloatRect(0.0f, 0.0f, side, side)));
    other->clear(sf::Color::Transparent);
    sf::Sprite half(current->getTexture(), sf::IntRect(0, 0, i, j));
    half.setScale(0.5f, 0.5f);
    other->draw(half, sf::RenderStates(kReplace));
    other->display();
    // Rounded up so an odd last row or column is kept. With g 0.2 and l 1, a 40 by 30 frame
    // becomes 20 by 15 and then 10 by 8 at l 0.25; the loop ends there because 0.2 is above 0.125.
    i = (i + 1) / 2;
    j = (j + 1) / 2;
    l /= 2.0f;
    // The canvas just written becomes the source of the next step, and after the loop current
    // holds the final result.
    std::swap(current, other);
  }
  sf::Sprite out(current->getTexture(), sf::IntRect(0, 0, i, j));
  out.setPosition(left, top);
  // Undoes the canvas density and applies the marker scale. With k 0.2 and l 0.25 a factor of 0.8
  // is left for the last draw.
  out.setScale(k / l, k / l);
  // The canvases hold premultiplied colour: the sprite was blended onto
  // transparent black.
  target->draw(out, sf::RenderStates(qm::shared::render::premultiplied_blend));
  return true;
}

// The steps build on each other: shape, horizontal blur, vertical blur, then one additive draw
// onto the target. False means no glow was drawn.
bool draw_marker_glow(SFMLRenderer& renderer, sprite::ISprite& sheet, int frame, float k, float s,
                      float left, float top, std::uint32_t now_ms) {
  const sprite::FrameRect rect = sheet.frame_rect(frame);
  const float width = static_cast<float>(rect.width) * k;
  const float height = static_cast<float>(rect.height) * k;
  // Tested before the canvases are asked for, so a marker that is too large does not cause them to
  // be built.
  if (!marker_glow_fits(width, height)) return false;
  GlowCanvases* canvases = glow_canvases_for_scale(s);
  if (canvases == nullptr) return false;
  sf::RenderTarget* target = renderer.current_target();
  if (target == nullptr) return false;

  sf::RenderTexture& shape = canvases->canvas[0];
  shape.clear(sf::Color::Transparent);
  const int margin = static_cast<int>(kGlowMargin);
  // The inset leaves the blur a clear border to spread into on the left and top.
  draw_into(renderer, shape, sheet, frame, margin, margin, k);
  const int w = static_cast<int>(std::ceil((width + 2.0f * kGlowMargin) * s));
  const int h = static_cast<int>(std::ceil((height + 2.0f * kGlowMargin) * s));
  // One glow unit in texture coordinates: s pixels out of side. At s 2 on a 256-pixel side that is
  // 2/256, so the blur covers the same number of units at other scales.
  const float step = s / static_cast<float>(canvases->side);
  glow_blur_pass(*canvases, shape, canvases->canvas[1], {step, 0.0f}, w, h);
  glow_blur_pass(*canvases, canvases->canvas[1], canvases->canvas[2], {0.0f, step}, w, h);

  sf::Sprite glow(canvases->canvas[2].getTexture(), sf::IntRect(0, 0, w, h));
  // Moves back by the margin so that the shape inside the canvas lines up with the marker at
  // (left, top).
  glow.setPosition(left - kGlowMargin, top - kGlowMargin);
  // The canvas holds s pixels per unit, so it is scaled down by s to return to view units.
  glow.setScale(1.0f / s, 1.0f / s);
  sf::Color colour = kGlowColour;
  // The pulse travels in the vertex alpha. The silhouette program multiplies it into the colour,
  // because the additive blend does not look at alpha itself.
  colour.a = sprite::alpha_byte(marker_glow_alpha(now_ms));
  glow.setColor(colour);
  sf::RenderStates states(kAdditiveGlow);
  states.shader = canvases->silhouette.get();
  target->draw(glow, states);
  return true;
}

// True only after a permanent failure; a size that did not fit this time does not show here.
bool marker_glow_latched() { return canvas_state().glow_failed; }
bool marker_reduction_latched() { return canvas_state().reduction_failed; }

// Forces the answer either way; only the static reset goes back to asking the driver. It is read
// when the glow programs are about to be created, so it has no effect once they exist or the latch
// is set.
void set_marker_shaders_available_for_test(bool available) {
  canvas_state().shaders_forced = available ? 1 : 0;
}

void set_marker_blur_source_for_test(const char* source) { canvas_state().blur_source = source; }

// Takes effect at the next attempt to create the canvases; a pair that already exists stays in
// use.
void set_marker_reduction_failure_for_test(bool fail) { canvas_state().reduction_fails = fail; }
