// Uniform writes of the 3D renderer: straight into a program object when the
// driver allows it (no bind, no rebind), else through SFML's setters; with
// one location lookup per program and name.
#pragma once

#include <SFML/Graphics/Glsl.hpp>

#include <array>
#include <cstdint>
#include <limits>

namespace sf {
class Shader;
class Texture;
}  // namespace sf

namespace map3d {

// `name` must be a string literal: the cache keys on its address. A missing
// uniform is -1, remembered like any other.
std::int32_t uniform_location(std::uint32_t program, const char* name);
// Empties the location cache and the objects' per-program locations; the
// entry point table does this when a test installs another driver, since GL
// hands the names of deleted programs out again.
void forget_uniform_caches();

void set_uniform(sf::Shader& program, const char* name, std::int32_t value);
void set_uniform(sf::Shader& program, const char* name, float value);
void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec2& value);
void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec3& value);
void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec4& value);
void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Mat4& value);
void set_uniform(sf::Shader& program, const char* name, const sf::Texture& value);
// The texture of the draw call (SFML's current texture).
void set_current_texture_uniform(sf::Shader& program, const char* name);
void set_uniform_array(sf::Shader& program, const char* name, const float* values, std::size_t count);
void set_uniform_array(sf::Shader& program, const char* name, const sf::Glsl::Vec2* values, std::size_t count);
void set_uniform_array(sf::Shader& program, const char* name, const sf::Glsl::Vec3* values, std::size_t count);

// The per-object uniforms of the objects program, in this order.
enum object_uniform : int {
  kCut,
  kHasTex,
  kUseVcol,
  kMode,
  kParam,
  kReceive,
  kColor,
  kLmGain,
  kSAmt,
  kSGz,
  kSTree,
  kObjectUniformCount
};

// One run of object draws: locations looked up once per program, and the
// last value of each uniform so an unchanged one is not written again.
struct object_uniforms {
  explicit object_uniforms(sf::Shader* program);
  // The program must be bound when `fast`. The colour takes set_color.
  void set(object_uniform which, float value);
  void set_color(float r, float g, float b);
  // Binds the objects' texture unless it is the one bound last.
  void bind_texture(const sf::Texture* texture);

  sf::Shader* program = nullptr;
  bool fast = false;
  std::array<std::int32_t, kObjectUniformCount> locations{};
  std::array<float, kObjectUniformCount> last{};
  float last_color_g = std::numeric_limits<float>::quiet_NaN();
  float last_color_b = std::numeric_limits<float>::quiet_NaN();
  const sf::Texture* last_texture = nullptr;
  bool texture_valid = false;
};

}  // namespace map3d
