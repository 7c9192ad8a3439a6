// The ground programs' texture arrays on their fixed units, rebound before
// each ground draw because SFML's own binds reuse the low units in between.
#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/floor_arrays.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

void scene_t::bind_ground_textures() {
  const gl_api_t& gl = gl_api();
  if (gl.glActiveTexture == nullptr) return;
  for (int i = 0; i < kMaxFloorArrays; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const GLuint name = slot < floor_array_textures.size() ? floor_array_textures[slot] : 0u;
    gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kGroundArrayUnit + i));
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
  }
  if (piso.material_array != 0u) {
    gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kMaterialArrayUnit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, piso.material_array);
  }
  gl.glActiveTexture(GL_TEXTURE0);
}

}  // namespace map3d
