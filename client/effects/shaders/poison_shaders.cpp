// The poisoned look's three fragment shaders, its canvas and the tint
// uniforms.
#include <SFML/Graphics/BlendMode.hpp>
#include <algorithm>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/shaders/poison_fx_resources.h"

namespace poison_fx {
namespace {

// Undoes the premultiplied alpha before tinting and puts it back after. A texel (0.2, 0.2, 0.2,
// 0.5) becomes grey 0.4, whose tint factor is 0.4 * 1.7 + 0.06 = 0.74. Zero alpha skips the
// division, and only the vertex alpha scales the result, so it stays premultiplied.
const char* const kTintSource =
    "\n"
    "uniform sampler2D texture;\n"
    "uniform float u_desat, u_amt, u_bright;\n"
    "uniform vec3 u_tintColor;\n"
    "void main(){\n"
    "  vec4 s = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  vec3 col = s.a > 0.0 ? s.rgb / s.a : vec3(0.0);\n"
    "  float lum = dot(col, vec3(0.299,0.587,0.114));\n"
    "  col = mix(col, vec3(lum), u_desat);\n"
    "  // el verde tiene que leerse en una armadura oscura: el brillo sube con el tinte, no solo se multiplica\n"
    "  col = mix(col, u_tintColor*(lum*1.7 + 0.06), u_amt);\n"
    "  col = clamp(col + u_bright, 0.0, 1.0);\n"
    "  gl_FragColor = vec4(col*s.a, s.a) * gl_Color.a;\n"
    "}\n";

const char* const kSilhouetteSource =
    "\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 u_col;\n"
    "void main(){\n"
    "  vec4 s = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  float l = min(1.0, dot(s.rgb, vec3(0.3,0.59,0.11))*1.25);\n"
    "  gl_FragColor = vec4(u_col, s.a*l*gl_Color.a);\n"
    "}\n";

// The same tint for textures with straight alpha: no division, no multiplying back, and the whole
// vertex colour applies.
const char* const kStraightTintSource =
    "\n"
    "uniform sampler2D texture;\n"
    "uniform float u_desat, u_amt;\n"
    "uniform vec3 u_tintColor;\n"
    "void main(){\n"
    "  vec4 s = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  float lum = dot(s.rgb, vec3(0.299,0.587,0.114));\n"
    "  vec3 col = mix(s.rgb, vec3(lum), u_desat);\n"
    "  col = mix(col, u_tintColor*(lum*1.7 + 0.06), u_amt);\n"
    "  gl_FragColor = vec4(clamp(col, 0.0, 1.0), s.a) * gl_Color;\n"
    "}\n";

bool forced = false;
bool& forced_unavailable() { return forced; }
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { forced = false; });

sf::Glsl::Vec3 colour(float r, float g, float b) {
  return sf::Glsl::Vec3(r / 255.0f, g / 255.0f, b / 255.0f);
}

// Stops at the first failure, so true means all three shaders are compiled and have their fixed
// colours. The changing amounts are set before each draw instead.
bool build_shaders(resources_t& res) {
  if (!sf::Shader::isAvailable()) return false;
  if (!res.tint.loadFromMemory(kTintSource, sf::Shader::Fragment)) return false;
  if (!res.silhouette.loadFromMemory(kSilhouetteSource, sf::Shader::Fragment)) return false;
  if (!res.straight_tint.loadFromMemory(kStraightTintSource, sf::Shader::Fragment)) return false;
  for (sf::Shader* shader : {&res.tint, &res.silhouette, &res.straight_tint}) {
    // Ties the sampler to whatever texture the render states carry at draw time.
    shader->setUniform("texture", sf::Shader::CurrentTexture);
  }
  res.tint.setUniform("u_tintColor", colour(109, 255, 58));
  res.straight_tint.setUniform("u_tintColor", colour(109, 255, 58));
  res.silhouette.setUniform("u_col", colour(125, 255, 80));
  return true;
}

}  // namespace

void force_unavailable_for_tests(bool unavailable) { forced_unavailable() = unavailable; }

resources_t* resources(qm::shared::render::SFMLRenderer* renderer) {
  // Forcing does not latch, so later tests in the same process still draw.
  if (forced_unavailable()) return nullptr;
  // Without a renderer there is no graphics context to build the shaders in.
  if (renderer == nullptr) return nullptr;
  static resources_t res;
  if (!res.tried) {
    // Set before building, so a failed build is remembered and not tried again on every draw.
    res.tried = true;
    res.ok = build_shaders(res);
  }
  if (!res.ok) return nullptr;
  // The looks share one canvas; without it this one cannot draw either.
  if (qm::effects::character_canvas(*renderer).texture == nullptr) return nullptr;
  return &res;
}

// Uniforms stay in the shader between draws, so all three are written each time. Strength scales
// the desaturation directly: 0.5 gives 0.08.
void apply_tint(resources_t& res, float k, std::uint32_t now) {
  res.tint.setUniform("u_desat", 0.16f * k);
  res.tint.setUniform("u_amt", pulse(k, now));
  res.tint.setUniform("u_bright", 0.0f);
}

const sf::BlendMode& premultiplied_blend() {
  // The source colour already holds its alpha, so its factor is One; multiplying by alpha again
  // would darken soft edges. White at half alpha is stored as 0.5 and lands as 0.5 plus half of
  // what lies beneath.
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                  sf::BlendMode::Add, sf::BlendMode::One,
                                  sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  return mode;
}

qm::shared::render::SFMLRenderer* current_renderer(CGame& game) {
  qm::shared::render::IRenderer* renderer =
      game.renderer != nullptr ? game.renderer : qm::shared::render::get_renderer();
  return renderer != nullptr ? renderer->get_impl() : nullptr;
}

}  // namespace poison_fx
