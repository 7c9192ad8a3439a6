// Canvases, sepia program and shapes of the wanted posters.
#include "client/windows/bounties/wanted_poster_kit.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/render/text/styled_text.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

// Supplies the posters with off-screen canvases, the sepia shader and basic shapes. One KitState
// holds a canvas per slot along with the shader and failure flags. For a portrait,
// wanted_kept_portrait is asked first; if it returns null, wanted_poster_canvas prepares the slot,
// the caller paints, and wanted_portrait_drawn records what the slot now holds. Failures are
// remembered so that they are not retried on every frame. The star and text helpers keep no state
// of their own.
constexpr int kStarPoints = 10;
constexpr float kStarInner = 0.45f;
constexpr float kTextPadding = 4.0f;
constexpr std::uint8_t kCentreBoth = 1 | 4;
constexpr float kGlowCentreY = 0.7f;
constexpr float kGlowRadiusX = 0.75f;
constexpr float kGlowRadiusY = 1.05f;

// Colour times vertex colour, toned by the usual sepia matrix, mixed by amount.
constexpr const char* kSepiaSource = R"(
uniform sampler2D texture;
uniform float amount;
void main() {
  vec4 colour = texture2D(texture, gl_TexCoord[0].xy) * gl_Color;
  vec3 sepia = clamp(vec3(dot(colour.rgb, vec3(0.393, 0.769, 0.189)),
                          dot(colour.rgb, vec3(0.349, 0.686, 0.168)),
                          dot(colour.rgb, vec3(0.272, 0.534, 0.131))), 0.0, 1.0);
  gl_FragColor = vec4(mix(colour.rgb, sepia, amount), colour.a);
}
)";

// Untried leads to one attempt, whose outcome then stands until the state is reset.
enum class ShaderState { Untried, Ready, Unavailable };

// Width and height are real pixels, not layout units. Assigning an empty Canvas frees the texture
// and drops the mark with it.
struct Canvas {
  std::unique_ptr<sf::RenderTexture> texture;
  unsigned width = 0;
  unsigned height = 0;
  // Set while the texture holds the portrait drawn for `shown`.
  bool holds_portrait = false;
  WantedPortraitKey shown;
};

struct KitState {
  std::array<Canvas, kWantedCanvasSlots> canvases;
  // Shared by all slots: one failed creation turns off canvases everywhere.
  bool canvas_failed = false;
  ShaderState shader_state = ShaderState::Untried;
  std::unique_ptr<sf::Shader> shader;
  // This switch and canvas_failure simulate missing support and are set through wanted_kit_test.
  bool no_shaders = false;
  bool canvas_failure = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
KitState& kit() {
  static KitState state;
  return state;
}

// The constant exists for the registration its initialiser performs. The reset replaces the whole
// state, which frees textures and shader and also clears the remembered failures.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { kit() = KitState{}; });

sf::Color sf_colour(std::uint32_t argb) {
  return sf::Color(static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8),
                   static_cast<sf::Uint8>(argb), static_cast<sf::Uint8>(argb >> 24));
}

}  // namespace

sf::RenderTarget* render_target_scale(CGame& game, float& scale) {
  scale = 1.0f;
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return nullptr;
  const float view_w = target->getView().getSize().x;
  // Real pixels per layout unit: a 1920-px target with a 1280-unit view gives 1.5. Only the width
  // is measured, so both axes are taken to scale alike; a view of 1 unit or less keeps 1.
  if (view_w > 1.0f) scale = static_cast<float>(target->getSize().x) / view_w;
  return target;
}

std::pair<unsigned, unsigned> wanted_canvas_pixel_size(float w, float h, float scale) {
  const auto side = [scale](float v) {
    // Rounded up so the canvas is never coarser than the screen: 75.3 at scale 1.25 is 94.125,
    // hence 95. The test comes before the cast because a negative float has no defined unsigned
    // value; zero and less become 1.
    const float px = std::ceil(v * scale);
    return px >= 1.0f ? static_cast<unsigned>(px) : 1u;
  };
  return {side(w), side(h)};
}

// Returns the slot's canvas ready for painting, or null for a bad slot or after a failed creation.
// The slot keeps ownership, so the pointer lasts only until the slot is resized, released or
// reset.
sf::RenderTexture* wanted_poster_canvas(int slot, float w, float h, float scale) {
  KitState& state = kit();
  if (state.canvas_failed || slot < 0 || slot >= kWantedCanvasSlots) return nullptr;
  const auto [pw, ph] = wanted_canvas_pixel_size(w, h, scale);
  Canvas& canvas = state.canvases[static_cast<std::size_t>(slot)];
  if (!canvas.texture || canvas.width != pw || canvas.height != ph) {
    // Emptied before the new texture is made, so a failure leaves no old picture behind.
    canvas = Canvas{};
    auto texture = state.canvas_failure ? nullptr : std::make_unique<sf::RenderTexture>();
    if (texture == nullptr || !texture->create(pw, ph)) {
      state.canvas_failed = true;
      qm::logger::write(0, qm::logger::warn, wanted_texts::kNoCanvas);
      return nullptr;
    }
    texture->setSmooth(true);
    canvas.texture = std::move(texture);
    canvas.width = pw;
    canvas.height = ph;
  }
  // Lets painters work in w x h layout units whatever the pixel size is.
  canvas.texture->setView(sf::View(sf::FloatRect(0.0f, 0.0f, w, h)));
  // The caller is about to overwrite the picture; until wanted_portrait_drawn is called, it must
  // not be taken for a finished one.
  canvas.holds_portrait = false;
  return canvas.texture.get();
}

sf::RenderTexture* wanted_kept_portrait(int slot, const WantedPortraitKey& key, float scale) {
  KitState& state = kit();
  if (state.canvas_failed || slot < 0 || slot >= kWantedCanvasSlots) return nullptr;
  const Canvas& canvas = state.canvases[static_cast<std::size_t>(slot)];
  if (!canvas.texture || !canvas.holds_portrait || !(canvas.shown == key)) return nullptr;
  // The key holds layout size only. When the window's scale changes, the same w and h need another
  // pixel size, and the old canvas must be refused.
  if (wanted_canvas_pixel_size(key.w, key.h, scale) != std::pair{canvas.width, canvas.height}) return nullptr;
  return canvas.texture.get();
}

void wanted_portrait_drawn(int slot, const WantedPortraitKey& key) {
  if (slot < 0 || slot >= kWantedCanvasSlots) return;
  Canvas& canvas = kit().canvases[static_cast<std::size_t>(slot)];
  if (!canvas.texture) return;
  canvas.holds_portrait = true;
  canvas.shown = key;
}

bool wanted_canvases_failed() { return kit().canvas_failed; }

// Frees the textures but leaves the failure flag set, so a failed kit does not start trying again.
void release_wanted_poster_canvases() {
  for (Canvas& canvas : kit().canvases) canvas = Canvas{};
}

sf::Shader* wanted_sepia_shader() {
  KitState& state = kit();
  if (state.shader_state == ShaderState::Untried) {
    // Set before the attempt, so that whichever step fails, the result is already final.
    state.shader_state = ShaderState::Unavailable;
    if (!state.no_shaders && sf::Shader::isAvailable()) {
      auto shader = std::make_unique<sf::Shader>();
      if (shader->loadFromMemory(kSepiaSource, sf::Shader::Fragment)) {
        state.shader = std::move(shader);
        state.shader_state = ShaderState::Ready;
      }
    }
  }
  if (state.shader_state != ShaderState::Ready) return nullptr;
  // Binds the sampler to the texture of whatever is being drawn, so one shader serves all
  // canvases.
  state.shader->setUniform("texture", sf::Shader::CurrentTexture);
  // At 1 the sepia tone replaces the colour fully; white becomes (1, 1, 0.937) after the clamp.
  state.shader->setUniform("amount", 1.0f);
  return state.shader.get();
}

void fill_vertical_gradient(sf::RenderTarget* target, float x, float y, float w, float h,
                            std::uint32_t top, std::uint32_t bottom, const sf::Transform& transform) {
  fill_gradient_rect(target, x, y, w, h, top, bottom, transform);
}

void draw_radial_glow(sf::RenderTarget* canvas, float w, float h, std::uint32_t centre,
                      std::uint32_t edge) {
  if (canvas == nullptr) return;
  fill_gradient_rect(canvas, 0.0f, 0.0f, w, h, edge, edge);
  // The ellipse is centred low and reaches past all four sides, where the canvas cuts it off.
  fill_ellipse(canvas, 0.5f * w, kGlowCentreY * h, kGlowRadiusX * w, kGlowRadiusY * h, centre, edge);
}

namespace {

using StarFan = std::array<sf::Vertex, kStarPoints + 2>;

// The centre, then the rim from the top point round and back to it.
StarFan star_fan(float cx, float cy, float r, std::uint32_t colour) {
  const sf::Color c = sf_colour(colour);
  StarFan fan;
  fan[0] = sf::Vertex({cx, cy}, c);
  // One step more than there are points: the last rim vertex repeats the first and closes the
  // star.
  for (int i = 0; i <= kStarPoints; ++i) {
    // Screen y grows downward, so -90 degrees points up.
    const float angle = (-90.0f + 36.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
    // Tips and notches alternate: r = 5 gives radii 5 and 2.25.
    const float radius = i % 2 == 0 ? r : kStarInner * r;
    fan[static_cast<std::size_t>(i) + 1] = sf::Vertex({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius}, c);
  }
  return fan;
}

}  // namespace

void draw_star(sf::RenderTarget* target, float cx, float cy, float r, std::uint32_t colour) {
  if (target == nullptr) return;
  const StarFan fan = star_fan(cx, cy, r, colour);
  target->draw(fan.data(), fan.size(), sf::TriangleFan);
}

// Separate fans cannot share a draw call but loose triangles can, so a row goes out at once: five
// stars are 5 * 10 * 3 = 150 vertices.
void draw_stars(sf::RenderTarget* target, const WantedStar* stars, std::size_t count) {
  if (target == nullptr || stars == nullptr || count == 0) return;
  // The fans' own triangles, in their order.
  std::vector<sf::Vertex> triangles;
  triangles.reserve(count * kStarPoints * 3);
  for (std::size_t s = 0; s < count; ++s) {
    const StarFan fan = star_fan(stars[s].cx, stars[s].cy, stars[s].r, stars[s].colour);
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
      triangles.push_back(fan[0]);
      triangles.push_back(fan[i]);
      triangles.push_back(fan[i + 1]);
    }
  }
  target->draw(triangles.data(), triangles.size(), sf::Triangles);
}

void draw_text_centered_at(int font, float x, float y, const char* text, std::uint32_t colour,
                           int size, bool bold) {
  if (text == nullptr || text[0] == '\0') return;
  // Measuring and drawing must use the same font, or the centring would be off.
  const int shown_font = font_for_text(font, text);
  const auto width = static_cast<float>(qm::shared::text::measure_text(shown_font, text, size, bold) & 0xFFFFFFFFu);
  qm::shared::text::TextStyle style = argb_text_style(colour, 0, size);
  style.bold = bold ? 1 : 0;
  // Centres on x, while y is the top of the text box. Width 40 at x = 100 gives a box 44 wide
  // starting at 78.
  qm::shared::text::draw_text_in_rect(shown_font, static_cast<int>(std::lround(x - (width + kTextPadding) / 2.0f)),
                                      static_cast<int>(std::lround(y)), static_cast<int>(width + kTextPadding),
                                      size + static_cast<int>(kTextPadding), text, &style, kCentreBoth);
}

namespace wanted_kit_test {
void force_no_shaders(bool on) {
  kit().no_shaders = on;
  // Forgets the earlier outcome, so the next wanted_sepia_shader call obeys the switch.
  kit().shader_state = ShaderState::Untried;
  kit().shader.reset();
}
// Affects only later creations; existing canvases stay usable, and switching it off does not clear
// a failure already remembered.
void force_canvas_failure(bool on) { kit().canvas_failure = on; }
}  // namespace wanted_kit_test
