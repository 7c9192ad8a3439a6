// Uniform writes through SFML's setters; the direct path comes later.
#include "client/map3d/gl/uniforms.h"

#include <SFML/Graphics/Shader.hpp>

#include <cmath>

namespace map3d {

std::int32_t uniform_location(std::uint32_t, const char*) { return -1; }

void set_uniform(sf::Shader& p, const char* name, std::int32_t v) { p.setUniform(name, static_cast<int>(v)); }
void set_uniform(sf::Shader& p, const char* name, float v) { p.setUniform(name, v); }
void set_uniform(sf::Shader& p, const char* name, const sf::Glsl::Vec2& v) { p.setUniform(name, v); }
void set_uniform(sf::Shader& p, const char* name, const sf::Glsl::Vec3& v) { p.setUniform(name, v); }
void set_uniform(sf::Shader& p, const char* name, const sf::Glsl::Vec4& v) { p.setUniform(name, v); }
void set_uniform(sf::Shader& p, const char* name, const sf::Glsl::Mat4& v) { p.setUniform(name, v); }
void set_uniform(sf::Shader& p, const char* name, const sf::Texture& v) { p.setUniform(name, v); }
void set_current_texture_uniform(sf::Shader& p, const char* name) { p.setUniform(name, sf::Shader::CurrentTexture); }
void set_uniform_array(sf::Shader& p, const char* name, const float* v, std::size_t n) { p.setUniformArray(name, v, n); }
void set_uniform_array(sf::Shader& p, const char* name, const sf::Glsl::Vec2* v, std::size_t n) {
  p.setUniformArray(name, v, n);
}
void set_uniform_array(sf::Shader& p, const char* name, const sf::Glsl::Vec3* v, std::size_t n) {
  p.setUniformArray(name, v, n);
}

object_uniforms::object_uniforms(sf::Shader* shader) : program(shader) {
  locations.fill(-1);
  last.fill(std::nanf(""));
}

void object_uniforms::set(object_uniform, float) {}
void object_uniforms::set_color(float, float, float) {}
void object_uniforms::bind_texture(const sf::Texture*) {}

}  // namespace map3d
