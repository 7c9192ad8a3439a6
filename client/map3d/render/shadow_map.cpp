// The sun's shadow map: an orthographic light camera over the map's centre
// renders the casters' depth, packed into the colour target, and, where the
// driver can, copied into a depth texture for hardware comparison. Rebuilt
// only when the camera turns or the shadow setting changes, since the sun
// turns with the camera.
#include "client/map3d/render/shadow_map.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"

#ifndef GL_DEPTH_COMPONENT24
#define GL_DEPTH_COMPONENT24 0x81A6
#endif
#ifndef GL_TEXTURE_COMPARE_MODE
#define GL_TEXTURE_COMPARE_MODE 0x884C
#endif
#ifndef GL_TEXTURE_COMPARE_FUNC
#define GL_TEXTURE_COMPARE_FUNC 0x884D
#endif
#ifndef GL_COMPARE_R_TO_TEXTURE
#define GL_COMPARE_R_TO_TEXTURE 0x884E
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace map3d {

namespace {

using mat4 = std::array<float, 16>;  // column-major
using vec3 = std::array<float, 3>;

constexpr float kPi = 3.14159265358979f;
// The sun stays this far round from the camera's yaw, so shadows keep
// their direction on screen whichever way the camera faces.
constexpr float kSunYawOffsetDeg = 72.0f;
constexpr float kSunElevationDeg = 44.0f;
constexpr float kEyeDistanceM = 400.0f;
// The light box: 125 m either way across, 10 m to 900 m deep.
constexpr float kHalfExtentM = 125.0f;
constexpr float kNearM = 10.0f;
constexpr float kFarM = 900.0f;
constexpr float kTilePx = 32.0f;
constexpr std::uint32_t kSide = 2048;
constexpr std::uint32_t kLargeSide = 4096;
constexpr int kDroppedErrors = 16;
constexpr int kFirstAnimatedKind = 1;
constexpr int kSecondAnimatedKind = 6;

std::uint64_t& generation() {
  static std::uint64_t value = 0;
  return value;
}

// The shadow setting of the last build; a kept target made for another
// setting has the wrong size.
int& last_setting() {
  static int value = 0;
  return value;
}

shadow_target_maker& maker() {
  static shadow_target_maker m;
  return m;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  generation() = 0;
  last_setting() = 0;
  maker() = shadow_target_maker{};
});

mat4 multiply(const mat4& a, const mat4& b) {
  mat4 out{};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(k * 4 + r)] * b[static_cast<std::size_t>(c * 4 + k)];
      out[static_cast<std::size_t>(c * 4 + r)] = sum;
    }
  }
  return out;
}

float dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A view whose rows are the three axes, moved so `eye` is the origin.
mat4 view_of(const vec3& right, const vec3& up, const vec3& back, const vec3& eye) {
  mat4 m{};
  const std::array<const vec3*, 3> rows{&right, &up, &back};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) m[c * 4 + r] = (*rows[r])[c];
    m[12 + r] = -dot(*rows[r], eye);
  }
  m[15] = 1.0f;
  return m;
}

mat4 orthographic() {
  mat4 m{};
  m[0] = 1.0f / kHalfExtentM;
  m[5] = 1.0f / kHalfExtentM;
  m[10] = -2.0f / (kFarM - kNearM);
  m[14] = -(kFarM + kNearM) / (kFarM - kNearM);
  m[15] = 1.0f;
  return m;
}

// Light clip space -1..1 to shadow-map coordinates 0..1 on every axis.
mat4 bias() {
  mat4 m{};
  m[0] = m[5] = m[10] = 0.5f;
  m[12] = m[13] = m[14] = 0.5f;
  m[15] = 1.0f;
  return m;
}

std::uint32_t max_texture_size() {
  if (maker().max_texture_size) return maker().max_texture_size();
  return sf::Texture::getMaximumSize();
}

bool create_target(sf::RenderTexture& target, std::uint32_t side) {
  if (maker().create) return maker().create(target, side);
  return target.create(side, side, sf::ContextSettings(24));
}

void queue_texture(std::uint32_t& name) {
  if (name != 0u) texture_delete_queue().push_back(name);
  name = 0u;
}

// The shadow target of a build, taken out of the scene or the spare slot.
struct held_target {
  std::unique_ptr<sf::RenderTexture> target;
  std::uint32_t depth_texture = 0;
  std::int32_t depth_texture_size = 0;
};

held_target take_target(scene_t& scene) {
  held_target held;
  if (scene.shadow_target) {
    held.target = std::move(scene.shadow_target);
    held.depth_texture = std::exchange(scene.depth_texture.value, 0u);
    held.depth_texture_size = std::exchange(scene.depth_texture_size.value, 0);
    scene.shadow_size = 0;
    return held;
  }
  spare_shadow_target_t& spare = spare_shadow_target();
  if (spare.target) {
    held.target = std::move(spare.target);
    held.depth_texture = std::exchange(spare.depth_texture, 0u);
    held.depth_texture_size = std::exchange(spare.depth_texture_size, 0);
    spare.size = 0;
  }
  return held;
}

// A new target at the setting's side, else at 2048; false when neither
// could be made.
bool make_target(held_target& held, int setting) {
  auto target = std::make_unique<sf::RenderTexture>();
  if (!create_target(*target, shadow_map_side(setting, max_texture_size())) && !create_target(*target, kSide)) {
    return false;
  }
  held.target = std::move(target);
  return true;
}

// The depth buffer into the hardware-comparison texture on unit 14: in
// place when the size is unchanged, else specified anew. A GL error drops
// the texture, leaving the packed colour map alone.
void copy_depth_texture(held_target& held, GLsizei side) {
  const gl_api_t& gl = gl_api();
  if (gl.glActiveTexture == nullptr || gl.glCopyTexImage2D == nullptr || gl.glCopyTexSubImage2D == nullptr) {
    queue_texture(held.depth_texture);
    held.depth_texture_size = 0;
    return;
  }
  for (int i = 0; i < kDroppedErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (held.depth_texture == 0u) {
    GLuint name = 0;
    glGenTextures(1, &name);
    held.depth_texture = name;
    held.depth_texture_size = 0;
  }
  gl.glActiveTexture(GL_TEXTURE0 + kShadowDepthUnit);
  glBindTexture(GL_TEXTURE_2D, held.depth_texture);
  if (held.depth_texture_size == side) {
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, side);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 0, 0, side, side, 0);
    held.depth_texture_size = side;
  }
  if (glGetError() != GL_NO_ERROR) {
    const GLuint name = held.depth_texture;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    held.depth_texture = 0u;
    held.depth_texture_size = 0;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  gl.glActiveTexture(GL_TEXTURE0);
}

// Renders the casters' depth into the active target of side `side`; the
// colour buffer ends up holding it packed into RGBA.
void render_casters(scene_t& scene, GLsizei side) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, side, side);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthRange(0.0, 1.0);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(scene.sun_matrices.data());
  sf::Shader* depth = shaders().get(kDepth);
  if (depth == nullptr) return;
  set_current_texture_uniform(*depth, "tex");
  set_uniform(*depth, "clip_ground", 0.0f);
  // The scene pass's depth draws may have left a light-map gain behind,
  // which would cut holes into the casters.
  set_uniform(*depth, "lm_gain", 0.0f);
  sf::Shader::bind(depth);
  scene.draw_shadow_casters(*depth);
  sf::Shader::bind(nullptr);
  sf::Texture::bind(nullptr);
}

}  // namespace

std::uint64_t shadow_map_generation() { return generation(); }

std::uint32_t shadow_map_side(int setting, std::uint32_t max_texture_size) {
  return std::min(max_texture_size, setting < 2 ? kSide : kLargeSide);
}

void set_shadow_target_maker_for_tests(const shadow_target_maker& m) { maker() = m; }

void scene_t::update_sun_matrices() {
  const float s = scale > 0.0f ? scale : kDefaultScale;
  const float a = (camera().yaw + kSunYawOffsetDeg) * kPi / 180.0f;
  const float e = kSunElevationDeg * kPi / 180.0f;
  const vec3 toward_sun{std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), std::sin(e)};
  // Tile centres lie at multiples of 32 map pixels from 0.
  const vec3 centre{static_cast<float>(grid_width) * kTilePx * s * 0.5f - 0.5f * kTilePx * s,
                    static_cast<float>(grid_height) * kTilePx * s * 0.5f - 0.5f * kTilePx * s, 0.0f};
  const vec3 eye{centre[0] + kEyeDistanceM * toward_sun[0], centre[1] + kEyeDistanceM * toward_sun[1],
                 centre[2] + kEyeDistanceM * toward_sun[2]};
  const vec3 right{std::cos(a), -std::sin(a), 0.0f};
  const vec3 up{-std::sin(e) * std::sin(a), -std::sin(e) * std::cos(a), std::cos(e)};
  mat4 metres{};
  metres[0] = metres[5] = metres[10] = s;
  metres[15] = 1.0f;
  const mat4 light = multiply(orthographic(), multiply(view_of(right, up, toward_sun, eye), metres));
  const mat4 texture = multiply(bias(), light);
  std::copy(light.begin(), light.end(), sun_matrices.begin());
  std::copy(texture.begin(), texture.end(), sun_matrices.begin() + 16);
}

void scene_t::build_shadow_map() {
  scene_generation = ++generation();
  has_animated_chunk = std::any_of(baked_chunks.begin(), baked_chunks.end(), [](const baked_chunk& chunk) {
    return !chunk.in_base_pass && (chunk.kind == kFirstAnimatedKind || chunk.kind == kSecondAnimatedKind);
  });
  const int setting = render_options().shadow_level;
  if (setting <= 0) return;
  update_sun_matrices();

  held_target held = take_target(*this);
  if (held.target && setting != last_setting()) {
    held.target.reset();
    queue_texture(held.depth_texture);
    held.depth_texture_size = 0;
  }
  last_setting() = setting;
  if (!held.target && !make_target(held, setting)) {
    queue_texture(held.depth_texture);
    return;
  }
  sf::RenderTexture& target = *held.target;
  if (!target.setActive(true)) {
    queue_texture(held.depth_texture);
    return;
  }
  const auto side = static_cast<GLsizei>(target.getSize().x);
  GLint depth_bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  glDisable(GL_SCISSOR_TEST);
  render_casters(*this, side);
  if (depth_bits > 0) copy_depth_texture(held, side);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  target.display();
  target.setSmooth(false);
  target.resetGLStates();

  if (depth_bits <= 0) {
    // Without a depth buffer nothing hid anything: the map is useless.
    queue_texture(held.depth_texture);
    return;
  }
  shadow_target = std::move(held.target);
  shadow_size = side;
  depth_texture = held.depth_texture;
  depth_texture_size = held.depth_texture_size;
}

}  // namespace map3d
