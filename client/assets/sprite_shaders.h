// The sprite's own effect programs (dissolve, flat colour, dye with dissolve)
// and a uniform setter that writes without binding the program when the
// driver allows it, falling back to SFML's setters otherwise.
#pragma once

#include <cstdint>

namespace sf {
class Shader;
}

namespace qm::shared::sprite {

struct GlProgramUniformApi {
  int state = 0;  // 0 not tried, 1 usable, -1 not usable
  void* get_uniform_location = nullptr;
  void* uniform1f = nullptr;
  void* uniform2f = nullptr;
  void* uniform3f = nullptr;
  void* uniform4f = nullptr;
};

// Looks the entry points up once a context is current.
GlProgramUniformApi& gl_program_uniform_api();

struct GlUniform {
  explicit GlUniform(const char* uniform_name) : name(uniform_name) {}
  const char* name;
  const sf::Shader* shader = nullptr;
  unsigned program = 0;
  int location = -1;

  // Each setter writes only when the value differs from the one this use
  // site last wrote to the same program (sprites are drawn thousands of times
  // a frame with the same values); a pending sprite batch drawn with the
  // program is flushed before a new value lands.
  void set_float(sf::Shader& target, float x);
  void set_vec2(sf::Shader& target, float x, float y);
  void set_vec3(sf::Shader& target, float x, float y, float z);
  void set_vec4(sf::Shader& target, float x, float y, float z, float w);

 private:
  bool resolve(const sf::Shader& target);
  // False when the value is already in the program; otherwise remembers it.
  bool takes(const sf::Shader& target, float x, float y, float z, float w);

  const sf::Shader* written_shader = nullptr;
  unsigned written_program = 0;
  unsigned written_generation = 0;
  float written[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Built on first use; null without shader support or when compiling failed.
sf::Shader* dissolve_shader();
sf::Shader* flat_color_shader();
sf::Shader* dye_dissolve_shader();

}  // namespace qm::shared::sprite
