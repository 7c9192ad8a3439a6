/*
 * Builds the sprite fragment shaders on first request and sets their uniforms with as few GL calls
 * as possible. A setter first asks `takes` whether the value differs from the last one it wrote,
 * then `resolve` whether the direct entry points can be used. If they can, the value goes straight
 * to the program; otherwise SFML's setUniform looks the name up and writes it. The entry points
 * are looked up once and shared by all GlUniform objects, while each object keeps its own location
 * and last value.
 */
#include "client/assets/sprite_shaders.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <memory>

#include "client/assets/fragment_shader.h"
#include "client/render/sprite_batch.h"

namespace qm::shared::sprite {
namespace {

using GetUniformLocation = GLint (*)(GLuint, const char*);
using Uniform1f = void (*)(GLuint, GLint, GLfloat);
using Uniform2f = void (*)(GLuint, GLint, GLfloat, GLfloat);
using Uniform3f = void (*)(GLuint, GLint, GLfloat, GLfloat, GLfloat);
using Uniform4f = void (*)(GLuint, GLint, GLfloat, GLfloat, GLfloat, GLfloat);

bool context_active() { return sf::Context::getActiveContextId() != 0; }

// Texel hash grouping 3x3 blocks and the top-down fade shared by both dissolves.
#define QM_DISSOLVE_FACTOR                                                       \
  "float dissolve_factor(vec2 tc) {\n"                                           \
  "  vec2 px = floor(tc * texSize);\n"                                           \
  "  vec2 q = px + floor(px / 3.0) * 0.61;\n"                                    \
  "  q = fract(q * vec2(123.34, 456.21));\n"                                     \
  "  q = q + dot(q, q + 45.32);\n"                                               \
  "  float h = fract(q.x * q.y);\n"                                              \
  "  float vy = clamp((px.y - frameRect.y) / max(frameRect.w, 1.0), 0.0, 1.0);\n" \
  "  return clamp((h * 0.75 + vy * 0.25 - dissolve) / 0.12, 0.0, 1.0);\n"        \
  "}\n"

// A texel fades once `dissolve` nears its score of h * 0.75 + vy * 0.25. With h 0.4 and vy 0.8 the
// score is 0.5: fully drawn up to 0.38, half at 0.44, gone at 0.5. Low vy lowers the score, so the
// top of the frame tends to go first. `premul` at 1 scales the colour too, for blends that do not
// weight it by alpha.
const char* const kDissolveSource =
    "uniform sampler2D texture;\n"
    "uniform float dissolve;\n"
    "uniform vec2 texSize;\n"
    "uniform vec4 frameRect;\n"
    "uniform float premul;\n" QM_DISSOLVE_FACTOR
    "void main() {\n"
    "  vec4 c = texture2D(texture, gl_TexCoord[0].xy) * gl_Color;\n"
    "  float a = dissolve_factor(gl_TexCoord[0].xy);\n"
    "  gl_FragColor = vec4(c.rgb * mix(1.0, a, premul), c.a * a);\n"
    "}\n";

// The texture supplies just its alpha; of the vertex colour, alpha alone counts.
const char* const kFlatColorSource =
    "uniform sampler2D texture;\n"
    "uniform vec3 flatColor;\n"
    "void main() {\n"
    "  vec4 p = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  gl_FragColor = vec4(flatColor, p.a * gl_Color.a);\n"
    "}\n";

// Recolours by brightness: the texel's luminance l scales the dye, and the dye's own luminance d
// picks the boost. Dark dyes get a faint warm lift so shading survives: black dye at l = 0.5 gives
// about (0.11, 0.10, 0.09) plus a highlight of 0.175. Bright dyes are pulled towards the pure dye
// colour on all but dark texels.
const char* const kDyeDissolveSource =
    "uniform sampler2D texture;\n"
    "uniform vec3 dyeColor;\n"
    "uniform float dissolve;\n"
    "uniform vec2 texSize;\n"
    "uniform vec4 frameRect;\n" QM_DISSOLVE_FACTOR
    "float lum(vec3 v) { return dot(v, vec3(0.299, 0.587, 0.114)); }\n"
    "void main() {\n"
    "  vec4 p = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  if (p.a < 0.01) discard;\n"
    "  float l = lum(p.rgb);\n"
    "  float d = lum(dyeColor);\n"
    "  float boost = mix(2.0, 1.2, d) + smoothstep(0.65, 1.0, d) * 1.5;\n"
    "  vec3 base = l * dyeColor * boost;\n"
    "  base += l * mix(0.22, 0.0, smoothstep(0.0, 0.3, d)) * vec3(1.0, 0.92, 0.82);\n"
    "  float specular = smoothstep(mix(0.15, 0.3, d), 0.85, l) * mix(0.35, 0.15, d);\n"
    "  float whiteShift = smoothstep(0.6, 0.95, d) * smoothstep(0.05, 0.45, l);\n"
    "  vec3 final_color = mix(base + vec3(specular), dyeColor, whiteShift);\n"
    "  float a = dissolve_factor(gl_TexCoord[0].xy);\n"
    "  gl_FragColor = vec4(clamp(final_color, 0.0, 1.0), p.a * gl_Color.a * a);\n"
    "}\n";

// The flag is set before compiling, so a failing source is tried once and not again on every draw.
// A slot left empty gives null, which callers must handle.
sf::Shader* lazy_shader(std::unique_ptr<sf::Shader>& slot, bool& tried, const char* source) {
  if (!tried) {
    tried = true;
    render::compile_fragment_shader(slot, source);
  }
  return slot.get();
}

}  // namespace

GlProgramUniformApi& gl_program_uniform_api() {
  static GlProgramUniformApi api;
  // Without an active context nothing is recorded and `state` stays 0, so a later call tries
  // again; 1 and -1 are final.
  if (api.state != 0 || !context_active()) return api;
  api.get_uniform_location = reinterpret_cast<void*>(sf::Context::getFunction("glGetUniformLocation"));
  api.uniform1f = reinterpret_cast<void*>(sf::Context::getFunction("glProgramUniform1f"));
  api.uniform2f = reinterpret_cast<void*>(sf::Context::getFunction("glProgramUniform2f"));
  api.uniform3f = reinterpret_cast<void*>(sf::Context::getFunction("glProgramUniform3f"));
  api.uniform4f = reinterpret_cast<void*>(sf::Context::getFunction("glProgramUniform4f"));
  const bool all = api.get_uniform_location && api.uniform1f && api.uniform2f && api.uniform3f &&
                   api.uniform4f;
  // The extension is checked as well because a driver may return an address for a function it does
  // not support.
  api.state = all && sf::Context::isExtensionAvailable("GL_ARB_separate_shader_objects") ? 1 : -1;
  return api;
}

bool GlUniform::resolve(const sf::Shader& target) {
  GlProgramUniformApi& api = gl_program_uniform_api();
  const unsigned handle = target.getNativeHandle();
  if (api.state < 1 || handle == 0) return false;
  // The location belongs to one linked program, so a new handle or another shader object forces a
  // fresh lookup.
  if (handle != program || &target != shader) {
    program = handle;
    shader = &target;
    location = reinterpret_cast<GetUniformLocation>(api.get_uniform_location)(handle, name);
  }
  return true;
}

// Returns true when the caller must write the value. It is recorded here before the write happens,
// so a caller may not skip the write after true. Writes to the same uniform by another route are
// not noticed, and an equal value would then be left out.
bool GlUniform::takes(const sf::Shader& target, float x, float y, float z, float w) {
  const unsigned handle = target.getNativeHandle();
  // A changed generation voids the remembered value even if shader and program look the same.
  const unsigned generation = render::shader_generation();
  if (written_shader == &target && written_program == handle &&
      written_generation == generation && written[0] == x && written[1] == y && written[2] == z &&
      written[3] == w) {
    return false;
  }
  // Has to come before the new value reaches the program, and is skipped for repeated values.
  render::release_batched_shader(&target);
  written_shader = &target;
  written_program = handle;
  written_generation = generation;
  written[0] = x;
  written[1] = y;
  written[2] = z;
  written[3] = w;
  return true;
}

void GlUniform::set_float(sf::Shader& target, float x) {
  // Unused components are passed as 0, so one four-part comparison serves every setter.
  if (!takes(target, x, 0.0f, 0.0f, 0.0f)) return;
  if (!resolve(target)) {
    target.setUniform(name, x);
  } else if (location >= 0) {
    reinterpret_cast<Uniform1f>(gl_program_uniform_api().uniform1f)(program, location, x);
  }
}

void GlUniform::set_vec2(sf::Shader& target, float x, float y) {
  if (!takes(target, x, y, 0.0f, 0.0f)) return;
  if (!resolve(target)) {
    target.setUniform(name, sf::Glsl::Vec2(x, y));
  } else if (location >= 0) {
    reinterpret_cast<Uniform2f>(gl_program_uniform_api().uniform2f)(program, location, x, y);
  }
}

void GlUniform::set_vec3(sf::Shader& target, float x, float y, float z) {
  if (!takes(target, x, y, z, 0.0f)) return;
  if (!resolve(target)) {
    target.setUniform(name, sf::Glsl::Vec3(x, y, z));
  } else if (location >= 0) {
    reinterpret_cast<Uniform3f>(gl_program_uniform_api().uniform3f)(program, location, x, y, z);
  }
}

void GlUniform::set_vec4(sf::Shader& target, float x, float y, float z, float w) {
  if (!takes(target, x, y, z, w)) return;
  if (!resolve(target)) {
    target.setUniform(name, sf::Glsl::Vec4(x, y, z, w));
  } else if (location >= 0) {
    // Takes the program as an argument, so the currently bound program stays as it is.
    reinterpret_cast<Uniform4f>(gl_program_uniform_api().uniform4f)(program, location, x, y, z, w);
  }
}

sf::Shader* dissolve_shader() {
  static std::unique_ptr<sf::Shader> slot;
  static bool tried = false;
  return lazy_shader(slot, tried, kDissolveSource);
}

sf::Shader* flat_color_shader() {
  static std::unique_ptr<sf::Shader> slot;
  static bool tried = false;
  return lazy_shader(slot, tried, kFlatColorSource);
}

// Slot and flag are separate for each shader, so one that fails to compile does not affect the
// others.
sf::Shader* dye_dissolve_shader() {
  static std::unique_ptr<sf::Shader> slot;
  static bool tried = false;
  return lazy_shader(slot, tried, kDyeDissolveSource);
}

}  // namespace qm::shared::sprite
