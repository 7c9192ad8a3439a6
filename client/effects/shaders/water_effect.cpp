// Water: the drawing wobbles as seen through moving water, bands of light
// travel with the current, caustic lines drift, pixels sparkle and a froth
// line follows the shore. Which pixels are water comes from matching each
// sheet against the reference water sheet, off the frame.
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <future>
#include <string>

#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/ground_effects.h"
#include "client/effects/shaders/shader_clock.h"
#include "client/effects/shaders/terrain_effect.h"

namespace qm::client::water_effect {
namespace {

namespace fx = terrain_effect;

// Everything that outlives a single draw: the shader, the cached reference pixels and the masks
// built per sheet.
struct State {
  fx::ShaderSlot gl;
  // The reference sheet whose pixels are cached, by identity; its copy is
  // shared with the jobs still reading it.
  const sf::Texture* reference = nullptr;
  fx::SharedPixels reference_pixels;
  // Written by the same snapshot call that fills reference_pixels, so the two have to be replaced
  // together.
  fx::MaskSize reference_size;
  fx::MaskJobs<sf::Texture> masks;
};

// Created on the first draw and kept for the run.
State* g_state = nullptr;

// Dropping the whole state makes the next draw start over with a new shader slot, reference copy
// and masks.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  delete g_state;
  g_state = nullptr;
});

const char* const kWater = R"(
uniform vec2 u_tex_size;
uniform float w_time;
uniform float w_speed;
uniform vec2 w_dir;
uniform float w_scale;
uniform float w_wobble;
uniform float w_caustics;
uniform float w_sparkle;
uniform float w_waves;
uniform float w_foam;
uniform float w_tint_amt;
uniform float w_bright;
uniform vec3 w_tint;
uniform vec3 w_light;

vec2 g_texel;

// Every lookup stays inside the fragment's own 32-pixel tile of the sheet.
vec2 tile_uv(vec2 o) {
  vec2 c = floor(g_texel / 32.0) * 32.0;
  return clamp(g_texel + o, c + 0.5, c + 31.5) / u_tex_size;
}
vec3 src(vec2 o) { return texture2D(texture, tile_uv(o)).rgb; }
float mask_at(vec2 o) { return texture2D(u_mask, tile_uv(o)).r; }

vec3 effect_colour(vec2 world, vec2 uv, vec4 px, vec4 mk) {
  float m = mk.r;
  g_texel = uv * u_tex_size;
  vec2 p = world / w_scale;
  vec2 flow = w_dir * (w_speed * w_time / w_scale);
  vec2 o = vec2(noise(1.3 * p + flow), noise(1.3 * p + vec2(7.1, 3.7) - 0.8 * flow)) * 2.0 - 1.0;
  vec3 c = src(o * w_wobble);
  float band = sin(dot(world, w_dir) / (0.9 * w_scale) - 1.2 * w_time + 4.0 * fbm(0.5 * p));
  c *= 1.0 + 0.12 * w_waves * band;
  float r = 1.0 - abs(2.0 * fbm(2.2 * p + 1.5 * flow + vec2(fbm(p + flow), 0.0)) - 1.0);
  c += w_light * pow(r, 14.0) * w_caustics * 0.7;
  c += w_light * sparkle(world, w_time, 0.25 * w_sparkle) * m;
  float around = 0.25 * (mask_at(vec2(2.0, 0.0)) + mask_at(vec2(-2.0, 0.0)) +
                         mask_at(vec2(0.0, 2.0)) + mask_at(vec2(0.0, -2.0)));
  float edge = smoothstep(0.0, 0.35, 1.0 - around) * m;
  float froth = smoothstep(0.5, 0.7, fbm(4.0 * p - 2.0 * flow + vec2(0.0, 0.25 * w_time)));
  c = mix(c, w_light, clamp(edge * froth * w_foam, 0.0, 1.0) * 0.85);
  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(c, w_tint * l * 2.2, w_tint_amt);
  return c * w_bright;
}
)";

// kWater calls noise, fbm and sparkle, which GLSL wants declared first, so it follows the prelude
// and the noise block. The static string keeps the c_str() pointer handed out by shader() valid.
const std::string& fragment() {
  static const std::string source =
      std::string(fx::kFragmentPrelude) + fx::kNoiseBlock + kWater + fx::kBlendMain;
  return source;
}

// Takes channels as 0..255 and gives the 0..1 the shader works in, so 214 becomes about 0.84.
sf::Glsl::Vec3 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Holds the settings that are the same for every batch; draw() sets the uniforms that vary.
void constants(sf::Shader& shader) {
  shader.setUniform("w_speed", 10.0f);
  // A unit vector, so w_speed alone sets the pace: 10 / 80 moves the noise 0.125 of its units a
  // second. Another length would also change the spacing of the light bands.
  shader.setUniform("w_dir", sf::Glsl::Vec2(-0.93969f, -0.34202f));
  // World pixels per noise unit. It also spaces the bands, whose sine repeats about every 2 pi x
  // 0.9 x 80 = 452 pixels before fbm bends them.
  shader.setUniform("w_scale", 80.0f);
  shader.setUniform("w_wobble", 1.2f);
  shader.setUniform("w_caustics", 0.35f);
  shader.setUniform("w_sparkle", 0.5f);
  shader.setUniform("w_waves", 0.5f);
  shader.setUniform("w_foam", 0.4f);
  // At 0 the mix returns the colour unchanged, so w_tint shows only once this is raised.
  shader.setUniform("w_tint_amt", 0.0f);
  shader.setUniform("w_bright", 1.0f);
  shader.setUniform("w_tint", rgb(74, 134, 192));
  shader.setUniform("w_light", rgb(214, 236, 255));
}

// The two messages cover a GPU without shaders and a shader that does not compile; in either case
// the water is left still.
bool shader(State& state) {
  return fx::ensure_shader(state.gl, fx::kVertexStage, fragment().c_str(),
                           {"[Water] la GPU no tiene shaders: el agua queda quieta",
                            "[Water] el shader no compilo: el agua queda quieta"},
                           constants);
}

const sf::Texture* mask_for(State& state, const sf::Texture& sheet, const sf::Texture& reference) {
  return state.masks.mask_for(
      &sheet, fx::stamp_of(sheet),
      [&state, &sheet, &reference] {
        // The reference is read back from its texture only when another one is passed or no copy
        // is held, not for each sheet.
        if (state.reference != &reference || !state.reference_pixels) {
          state.reference_pixels = fx::snapshot_texture_pixels(reference, state.reference_size);
          state.reference = &reference;
        }
        fx::MaskJobs<sf::Texture>::Job job;
        fx::SharedPixels pixels = fx::snapshot_texture_pixels(sheet, job.size);
        // The job takes its own handle, so a later change of reference replaces the one in the
        // state without pulling pixels from under a running job.
        fx::SharedPixels ref = state.reference_pixels;
        const int w = static_cast<int>(job.size.width);
        const int h = static_cast<int>(job.size.height);
        const int rw = static_cast<int>(state.reference_size.width);
        const int rh = static_cast<int>(state.reference_size.height);
        // Decided here by address, so the worker needs no access to either texture.
        const bool self = &sheet == &reference;
        // Captures by value only, because the task can outlast this call and the references the
        // outer lambda holds. The future has to be kept in the job: one from std::async waits for
        // its task when destroyed, so dropping it here would stall the frame.
        job.bytes = std::async(std::launch::async, [pixels, ref, w, h, rw, rh, self] {
          return build_water_mask(*pixels, w, h, *ref, rw, rh, self);
        });
        return job;
      },
      [](sf::Texture& mask, const MaskBytes& bytes, fx::MaskSize size) {
        return fx::upload_mask(mask, bytes, size, 1);
      },
      [] { qm::logger::warn_fmt("[Water] no se pudo subir la mascara: esa hoja queda quieta"); });
}

}  // namespace

bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet,
          const sf::Texture& reference, int view_x, int view_y) {
  // The clock's origin is the first draw, shared with the swaying trees.
  const std::uint32_t now_ms = qm::client::shader_clock::since_start_ms();
  if (g_state == nullptr) g_state = new State;
  State& state = *g_state;
  // Each false return comes before anything is drawn, so the caller can draw the batch plainly
  // without painting it twice.
  if (!shader(state)) return false;
  const sf::Texture* mask = mask_for(state, sheet, reference);
  if (!fx::mask_fits(mask, sheet)) return false;
  // Valid only after shader() has succeeded.
  sf::Shader& program = *state.gl.shader;
  // One program serves every sheet, so the mask and the size are set again for each batch.
  program.setUniform("u_mask", *mask);
  // The shader multiplies by this size to turn uv into texels and divides by it to get back.
  program.setUniform("u_tex_size", sf::Glsl::Vec2(static_cast<float>(sheet.getSize().x),
                                                  static_cast<float>(sheet.getSize().y)));
  program.setUniform("w_time", fx::wrapped_seconds(now_ms));
  program.setUniform("u_camera", sf::Glsl::Vec2(static_cast<float>(view_x), static_cast<float>(view_y)));
  fx::draw_batch(target, vertices, sheet, program);
  return true;
}

}  // namespace qm::client::water_effect
