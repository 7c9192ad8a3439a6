// The teleport effect's drawing: the character through the dissolve shader,
// the rider picture's shader, the bursts and the screen flash.
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/effects/world_fx/teleport_fx_resources.h"
#include "client/effects/world_fx/teleport_particles.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"

namespace qm::client::teleport_fx {
namespace {

using qm::shared::render::SFMLRenderer;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }
// Wraps every 100 seconds so the float keeps its millisecond detail: 123456 ms becomes 23.456.
float seconds_of(std::uint32_t now) { return static_cast<float>(now % 100000u) / 1000.0f; }

BurstColour colour_of(int kind) {
  // kind_colour leaves these untouched for a kind outside its table, so such a burst is white.
  int r = 255;
  int g = 255;
  int b = 255;
  portal_fx::kind_colour(kind, r, g, b);
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

// Each texel is white and only the alpha carries the shape, so the vertex colours alone decide the
// tint.
bool build_glow(sf::Texture& out) {
  sf::Image image;
  image.create(kGlowSize, kGlowSize, sf::Color::White);
  for (int j = 0; j < kGlowSize; ++j) {
    for (int i = 0; i < kGlowSize; ++i) {
      image.setPixel(static_cast<unsigned>(i), static_cast<unsigned>(j), sf::Color(255, 255, 255, glow_alpha(i, j)));
    }
  }
  if (!out.loadFromImage(image)) return false;
  out.setSmooth(true);
  return true;
}

bool is_player(const CEntityRenderState& state) { return qm::effects::is_player_owner(state.owner_type); }

// The one set of resources, shared by resources(), which fills it, and apply_to_rider_canvas,
// which only reads it.
TeleportFxResources& slot() {
  static TeleportFxResources res;
  return res;
}

}  // namespace

// Alpha of a round glow centred at 32, 32, in three linear pieces over the distance e: a bright
// core up to 0.18, a fall to 0.35 at 0.5, then a fall to 0 at the rim. Texel 32, 32 has e of about
// 0.022 and gives 253; the corners lie beyond the rim and give 0.
std::uint8_t glow_alpha(int i, int j) {
  const float dx = static_cast<float>(i) + 0.5f - 32.0f;
  const float dy = static_cast<float>(j) + 0.5f - 32.0f;
  const float e = std::sqrt(dx * dx + dy * dy) / 32.0f;
  float alpha = 0.0f;
  if (e >= 1.0f) {
    alpha = 0.0f;
  } else if (e < 0.18f) {
    alpha = 1.0f - 0.3f * e;
  } else if (e < 0.5f) {
    alpha = 0.95f - (e - 0.18f) / 0.32f * 0.6f;
  } else {
    alpha = (1.0f - (e - 0.5f) * 2.0f) * 0.35f;
  }
  return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}

// The colour factor is One because the canvas colours already carry their alpha; multiplying by it
// again would darken soft edges.
const sf::BlendMode& premultiplied_blend() {
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add,
                                  sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  return mode;
}

// Works in two stages. Shader and glow are tried once for the process, while the canvas is made
// again when the render scale changes. A failure in either stage clears or leaves unset the
// available flag, and later calls return null at once.
TeleportFxResources* resources(SFMLRenderer* renderer) {
  if (renderer == nullptr) return nullptr;
  TeleportFxResources& res = slot();
  if (!res.initialised) {
    // Set before the attempt, so a failed shader is not compiled again on each frame.
    res.initialised = true;
    if (sf::Shader::isAvailable() && res.shader.loadFromMemory(teleport_shader_source(), sf::Shader::Fragment)) {
      // Binds the sampler to whatever texture is being drawn, so the same shader serves the
      // character canvas and the rider picture.
      res.shader.setUniform("texture", sf::Shader::CurrentTexture);
      res.available = build_glow(res.glow);
    }
  }
  if (!res.available) return nullptr;
  const int s = std::max(renderer->render_scale(), 1);
  if (res.canvas != nullptr && res.canvas_scale == s) return &res;
  auto canvas = std::make_unique<sf::RenderTexture>();
  if (!canvas->create(static_cast<unsigned>(kCanvasWidth * s), static_cast<unsigned>(kCanvasHeight * s))) {
    // Retrying every frame would not make the context any more able.
    res.canvas.reset();
    res.available = false;
    return nullptr;
  }
  canvas->setSmooth(false);
  // The view keeps 220 by 200 logical units at any scale. At scale 2 the texture has 440 by 400
  // texels, yet the layers still draw at the same feet position.
  canvas->setView(sf::View(sf::FloatRect(0.0f, 0.0f, kCanvasWidth, kCanvasHeight)));
  res.canvas = std::move(canvas);
  res.canvas_scale = s;
  return &res;
}

// Sizes and anchor are in texels of the picture about to be drawn, and px is the number of texels
// per logical pixel. The shader is shared by all characters, so this must run again before each
// one is drawn.
void set_uniforms(TeleportFxResources& res, const TeleportFxEntry& entry, std::uint32_t now,
                  float size_x, float size_y, float anchor_x, float anchor_y, float px,
                  float height) {
  const BurstColour c = colour_of(entry.kind);
  sf::Shader& sh = res.shader;
  sh.setUniform("u_size", sf::Glsl::Vec2(size_x, size_y));
  sh.setUniform("u_anchor", sf::Glsl::Vec2(anchor_x, anchor_y));
  sh.setUniform("u_px", px);
  sh.setUniform("u_t", progress(entry, now));
  sh.setUniform("u_time", seconds_of(now));
  sh.setUniform("u_glow", 1.0f);
  sh.setUniform("u_flash", 1.0f);
  sh.setUniform("u_height", height);
  sh.setUniform("u_mode", shader_mode_for(entry.kind));
  sh.setUniform("u_color", sf::Glsl::Vec3(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f));
}

bool draw_character(CGame& game, const CEntityRenderState& state, int x, int y, bool suppress,
                    const CharacterBodyDraw& layers, const CharacterShadowDraw& extra_layer) {
  // Returning false leaves the character to the normal drawing. Mounted characters are turned away
  // here because their picture gets the shader through apply_to_rider_canvas.
  if (!is_player(state) || suppress || mount_id_of(state) != 0) return false;
  TeleportFxEntry* entry = find_entry(state.object_id);
  if (entry == nullptr) return false;
  const std::uint32_t now = now_ms();
  // Also 1 at the very start of an arrival, so the new character begins hidden and then forms.
  const float p = progress(*entry, now);
  // Gone into the portal, shader or not, until the server moves it.
  if (p >= 1.0f) return true;
  SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  TeleportFxResources* res = resources(renderer);
  // Without resources the character is drawn normally, though it still vanishes once its progress
  // reaches 1.
  if (res == nullptr || renderer->current_target() == nullptr) return false;

  qm::effects::paint_character_canvas(*renderer, *res->canvas, [&] {
    if (layers) layers(kFeetX, kFeetY, state);
  });
  // The target is read again instead of being kept across the canvas painting, which works through
  // the same renderer.
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  const auto s = static_cast<float>(res->canvas_scale);
  set_uniforms(*res, *entry, now, kCanvasWidth * s, kCanvasHeight * s, kFeetX * s, kFeetY * s, s,
               kFootHeight);

  const qm::effects::CanvasPlacement placement = qm::effects::place_character_canvas(*renderer, *target, x, y);
  // The extra layer is drawn before the picture so that it lies beneath. A departing character
  // loses it halfway, and an arriving one gains it halfway.
  if (p < 0.5f && extra_layer) {
    extra_layer(x, y);
    target = renderer->current_target();
    if (target == nullptr) return false;
  }
  const sf::Sprite picture(res->canvas->getTexture(),
                           sf::IntRect(0, 0, kCanvasWidth * res->canvas_scale, kCanvasHeight * res->canvas_scale));
  sf::RenderStates states(premultiplied_blend());
  // SFML applies the last step first: shrink texels to logical pixels, move the feet to x, y, then
  // apply the placement. At scale 2 the feet texel 220, 330 becomes 110, 165 and lands on x, y.
  states.transform = placement.transform;
  states.transform.translate(static_cast<float>(x - kFeetX), static_cast<float>(y - kFeetY));
  states.transform.scale(1.0f / s, 1.0f / s);
  states.shader = &res->shader;
  // A negative depth means none is used. The result is kept so that depth is switched off only if
  // it was switched on.
  const bool depth_on = placement.depth >= 0.0f && qm::shared::render::enable_depth(*renderer, placement.depth);
  target->draw(picture, states);
  if (depth_on) qm::shared::render::disable_depth(placement.depth);
  entry->drawn = true;
  return true;
}

// Must follow draw_character or the rider drawing in the same frame, since they set the drawn flag
// that new_frame clears.
void draw_particles(CGame& game, const CEntityRenderState& state, int x, int y) {
  TeleportFxEntry* entry = find_entry(state.object_id);
  if (entry == nullptr || !entry->drawn) return;
  SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  TeleportFxResources* res = resources(renderer);
  if (res == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  const std::uint32_t now = now_ms();
  const float p = progress(*entry, now);
  // At both ends there is no burst: at 0 the character is whole, at 1 it is gone.
  if (!(p > 0.0f && p < 1.0f)) return;

  // Static, so the lists can reuse their storage from call to call; they are cleared first because
  // the last character's triangles are still in them.
  static BurstList additive;
  static BurstList alpha;
  additive.clear();
  alpha.clear();
  const BurstColour colour = colour_of(entry->kind);
  float flash = 0.0f;
  build_particles(additive, alpha, shader_mode_for(entry->kind), p, static_cast<float>(x),
                  static_cast<float>(y), colour, seconds_of(now), flash);

  const qm::effects::CanvasPlacement placement = qm::effects::place_character_canvas(*renderer, *target, x, y);
  const bool depth_on = placement.depth >= 0.0f && qm::shared::render::enable_depth(*renderer, placement.depth);
  sf::RenderStates states(sf::BlendAlpha);
  states.transform = placement.transform;
  states.texture = &res->glow;
  // The alpha triangles go first so that the additive ones brighten them instead of being covered.
  if (!alpha.empty()) target->draw(alpha.data(), alpha.size(), sf::Triangles, states);
  states.blendMode = sf::BlendAdd;
  if (!additive.empty()) target->draw(additive.data(), additive.size(), sf::Triangles, states);
  // Depth ends before the flash, which has to cover the whole screen whatever stands in front.
  if (depth_on) qm::shared::render::disable_depth(placement.depth);

  if (flash > 0.0f) {
    // Moves a channel 45 % of the way to white: 0 becomes 114, 100 becomes 169 and 255 stays.
    const auto mix = [](float c) { return static_cast<sf::Uint8>(c + (255.0f - c) * 0.45f); };
    sf::RectangleShape screen(sf::Vector2f(static_cast<float>(renderer->logical_width()),
                                           static_cast<float>(renderer->logical_height())));
    screen.setFillColor(sf::Color(mix(colour.r), mix(colour.g), mix(colour.b),
                                  static_cast<sf::Uint8>(std::clamp(flash, 0.0f, 1.0f) * 255.0f)));
    // Drawn without the placement transform, because the rectangle is sized to the logical screen
    // and not tied to the character.
    target->draw(screen, sf::RenderStates(sf::BlendAdd));
  }
}

// Calling resources() here also creates them when needed, which apply_to_rider_canvas relies on.
bool rider_effect_active(CGame& game, const CEntityRenderState& state) {
  return is_player(state) && find_entry(state.object_id) != nullptr &&
         resources(qm::effects::sfml_renderer(&game)) != nullptr;
}

sf::Shader* apply_to_rider_canvas(std::uint16_t object_id, float width, float height,
                                  float anchor_x, float anchor_y, int scale) {
  TeleportFxEntry* entry = find_entry(object_id);
  if (entry == nullptr) return nullptr;
  // The rider drawing asked rider_effect_active first, which made them.
  TeleportFxResources* res = &slot();
  if (!res->available || res->canvas == nullptr) return nullptr;
  // The rider picture brings its own size, anchor and scale, and uses the greater height of 125 to
  // take in the mount.
  set_uniforms(*res, *entry, now_ms(), width, height, anchor_x, anchor_y,
               static_cast<float>(std::max(scale, 1)), kRiderHeight);
  // Lets draw_particles play the burst for a rider too, as draw_character does for a character on
  // foot.
  entry->drawn = true;
  return &res->shader;
}

}  // namespace qm::client::teleport_fx
