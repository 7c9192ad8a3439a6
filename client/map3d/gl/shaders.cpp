// The program set; its build comes with the shader library.
#include "client/map3d/gl/shaders.h"

namespace map3d {

shader_set& shaders() {
  static shader_set set;
  return set;
}

bool build_shaders() {
  shader_set& set = shaders();
  set.built = true;
  return set.ready;
}

bool build_program(shader_slot, const std::string&, const std::string&) { return false; }

}  // namespace map3d
