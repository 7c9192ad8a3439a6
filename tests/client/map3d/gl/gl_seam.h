// Test side of the entry point seam: a driver that is the real one with
// names blanked, a version and an extension list of the test's choosing, and
// counting stand-ins that forward to the real entry points, so a test can
// tell which path wrote a uniform. Also the small GL context and a program
// with uniforms of every kind the writers take.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/uniforms.h"
#include "tests/support/fresh_statics.h"

namespace map3d_test {

// Calls that reached the driver through the table, by entry point name.
inline std::map<std::string, int>& calls() {
  static std::map<std::string, int> counts;
  return counts;
}
inline int calls_of(const std::string& name) {
  const auto it = calls().find(name);
  return it != calls().end() ? it->second : 0;
}

template <typename Fn>
Fn real(const char* name) {
  return reinterpret_cast<Fn>(sf::Context::getFunction(name));
}

// One counting stand-in per entry point the writers call.
#define MAP3D_TEST_COUNTED(NAME, PROC, PARAMS, ARGS)         \
  inline void APIENTRY counted_##NAME PARAMS {               \
    ++calls()[#NAME];                                        \
    static const PROC forward = real<PROC>(#NAME);           \
    forward ARGS;                                            \
  }

MAP3D_TEST_COUNTED(glProgramUniform1f, PFNGLPROGRAMUNIFORM1FPROC, (GLuint p, GLint l, GLfloat a), (p, l, a))
MAP3D_TEST_COUNTED(glProgramUniform1i, PFNGLPROGRAMUNIFORM1IPROC, (GLuint p, GLint l, GLint a), (p, l, a))
MAP3D_TEST_COUNTED(glProgramUniform2f, PFNGLPROGRAMUNIFORM2FPROC, (GLuint p, GLint l, GLfloat a, GLfloat b),
                   (p, l, a, b))
MAP3D_TEST_COUNTED(glProgramUniform3f, PFNGLPROGRAMUNIFORM3FPROC,
                   (GLuint p, GLint l, GLfloat a, GLfloat b, GLfloat c), (p, l, a, b, c))
MAP3D_TEST_COUNTED(glProgramUniform4f, PFNGLPROGRAMUNIFORM4FPROC,
                   (GLuint p, GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d), (p, l, a, b, c, d))
MAP3D_TEST_COUNTED(glProgramUniformMatrix4fv, PFNGLPROGRAMUNIFORMMATRIX4FVPROC,
                   (GLuint p, GLint l, GLsizei n, GLboolean t, const GLfloat* v), (p, l, n, t, v))
MAP3D_TEST_COUNTED(glProgramUniform1fv, PFNGLPROGRAMUNIFORM1FVPROC, (GLuint p, GLint l, GLsizei n, const GLfloat* v),
                   (p, l, n, v))
MAP3D_TEST_COUNTED(glProgramUniform2fv, PFNGLPROGRAMUNIFORM2FVPROC, (GLuint p, GLint l, GLsizei n, const GLfloat* v),
                   (p, l, n, v))
MAP3D_TEST_COUNTED(glProgramUniform3fv, PFNGLPROGRAMUNIFORM3FVPROC, (GLuint p, GLint l, GLsizei n, const GLfloat* v),
                   (p, l, n, v))
MAP3D_TEST_COUNTED(glUniform1f, PFNGLUNIFORM1FPROC, (GLint l, GLfloat a), (l, a))
MAP3D_TEST_COUNTED(glUniform3f, PFNGLUNIFORM3FPROC, (GLint l, GLfloat a, GLfloat b, GLfloat c), (l, a, b, c))

inline GLint APIENTRY counted_glGetUniformLocation(GLuint p, const GLchar* name) {
  ++calls()["glGetUniformLocation"];
  static const auto forward = real<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
  return forward(p, name);
}

#undef MAP3D_TEST_COUNTED

inline void* counted(const std::string& name) {
  static const std::map<std::string, void*> stand_ins = {
      {"glProgramUniform1f", reinterpret_cast<void*>(&counted_glProgramUniform1f)},
      {"glProgramUniform1i", reinterpret_cast<void*>(&counted_glProgramUniform1i)},
      {"glProgramUniform2f", reinterpret_cast<void*>(&counted_glProgramUniform2f)},
      {"glProgramUniform3f", reinterpret_cast<void*>(&counted_glProgramUniform3f)},
      {"glProgramUniform4f", reinterpret_cast<void*>(&counted_glProgramUniform4f)},
      {"glProgramUniformMatrix4fv", reinterpret_cast<void*>(&counted_glProgramUniformMatrix4fv)},
      {"glProgramUniform1fv", reinterpret_cast<void*>(&counted_glProgramUniform1fv)},
      {"glProgramUniform2fv", reinterpret_cast<void*>(&counted_glProgramUniform2fv)},
      {"glProgramUniform3fv", reinterpret_cast<void*>(&counted_glProgramUniform3fv)},
      {"glUniform1f", reinterpret_cast<void*>(&counted_glUniform1f)},
      {"glUniform3f", reinterpret_cast<void*>(&counted_glUniform3f)},
      {"glGetUniformLocation", reinterpret_cast<void*>(&counted_glGetUniformLocation)},
  };
  const auto it = stand_ins.find(name);
  return it != stand_ins.end() ? it->second : nullptr;
}

// The context's own driver with some entry points stood in for; a null
// stand-in blanks the name.
inline map3d::gl_lookup driver_with(std::map<std::string, void*> stand_ins) {
  map3d::gl_lookup lookup;
  lookup.get_function = [stand_ins = std::move(stand_ins)](const char* name) -> void* {
    const auto it = stand_ins.find(name);
    if (it != stand_ins.end()) return it->second;
    return reinterpret_cast<void*>(sf::Context::getFunction(name));
  };
  return lookup;
}

// A driver for the table. A negative version or an unset extension list
// keeps the context's own.
struct fake_driver {
  std::set<std::string> blanked;  // names the driver lacks
  bool no_functions = false;      // every lookup null
  int version = -1;
  bool own_extensions = true;
  std::set<std::string> extensions;
};

inline void install(const fake_driver& driver) {
  map3d::gl_lookup lookup;
  lookup.get_function = [driver](const char* name) -> void* {
    ++calls()["lookup:" + std::string(name)];
    if (driver.no_functions || driver.blanked.count(name) != 0) return nullptr;
    if (void* stand_in = counted(name)) return stand_in;
    return reinterpret_cast<void*>(sf::Context::getFunction(name));
  };
  if (driver.version >= 0) lookup.version = [v = driver.version] { return v; };
  if (!driver.own_extensions) {
    lookup.has_extension = [ext = driver.extensions](const char* name) { return ext.count(name) != 0; };
  }
  map3d::set_gl_lookup_for_tests(lookup);
  calls().clear();
}

// A context made as the renderer's back buffer is; the table and caches
// start empty and go back to SFML's driver afterwards.
class GlSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = std::make_unique<sf::RenderTexture>();
    ASSERT_TRUE(target_->create(64, 64, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_->setActive(true));
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    calls().clear();
  }
  void TearDown() override {
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    calls().clear();
  }

  qm::test::FreshStatics fresh_;
  std::unique_ptr<sf::RenderTexture> target_;
};

// GLSL 1.10, every uniform feeding the colour so none is optimised away;
// `s_tree` is left out on purpose (a per-object uniform the program lacks).
constexpr const char* kVertex = "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n";
constexpr const char* kFragment = R"(
uniform float f;
uniform int i;
uniform vec2 v2;
uniform vec3 v3;
uniform vec4 v4;
uniform mat4 m;
uniform float fa[3];
uniform vec2 v2a[2];
uniform vec3 v3a[2];
uniform float t;
uniform sampler2D tex;
uniform float cut, has_tex, use_vcol, mode, param, receive, lm_gain, s_amt, s_gz;
uniform vec3 color;
void main() {
  float s = f + float(i) + v2.x + v2.y + dot(v3, vec3(1.0)) + dot(v4, vec4(1.0)) +
            dot(m * vec4(1.0), vec4(1.0)) + fa[0] + fa[1] + fa[2] + dot(v2a[0] + v2a[1], vec2(1.0)) +
            dot(v3a[0] + v3a[1], vec3(1.0)) + t + cut + has_tex + use_vcol + mode + param + receive +
            lm_gain + s_amt + s_gz + dot(color, vec3(1.0));
  gl_FragColor = texture2D(tex, vec2(0.5)) * s;
}
)";

inline std::unique_ptr<sf::Shader> make_program() {
  auto program = std::make_unique<sf::Shader>();
  if (!program->loadFromMemory(kVertex, kFragment)) return nullptr;
  return program;
}

// Read back from the driver, not through the table.
inline GLint location_of(const sf::Shader& program, const char* name) {
  static const auto get = real<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
  return get(program.getNativeHandle(), name);
}

inline std::vector<float> floats_of(const sf::Shader& program, const char* name, int count) {
  static const auto get = real<PFNGLGETUNIFORMFVPROC>("glGetUniformfv");
  std::vector<float> out(16, -999.0f);
  get(program.getNativeHandle(), location_of(program, name), out.data());
  out.resize(static_cast<std::size_t>(count));
  return out;
}

inline GLint int_of(const sf::Shader& program, const char* name) {
  static const auto get = real<PFNGLGETUNIFORMIVPROC>("glGetUniformiv");
  GLint out = -999;
  get(program.getNativeHandle(), location_of(program, name), &out);
  return out;
}

// The index counts of every multi-draw that reached the driver, through the
// stand-in below, which then draws with the real entry point.
inline std::vector<std::vector<GLsizei>>& multi_draws() {
  static std::vector<std::vector<GLsizei>> calls;
  return calls;
}
inline void APIENTRY logged_multi_draw(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                                       GLsizei drawcount) {
  multi_draws().emplace_back(count, count + drawcount);
  static const auto forward = real<PFNGLMULTIDRAWELEMENTSPROC>("glMultiDrawElements");
  forward(mode, count, type, indices, drawcount);
}

}  // namespace map3d_test
