// Texture arrays from CPU pictures. The sizes are checked before anything
// is copied: a layer smaller than the first would make the driver read past
// its pixels.
#include "client/map3d/gl/texture_arrays.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/gl_textures.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
// Builds a mipmapped texture array in one pass: check entry points, pictures and driver limits,
// allocate storage for all layers, copy each picture into its layer, then generate the mipmaps.
// The checks come before the texture name is made, so their failures have nothing to undo. The
// caller owns the returned name.
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace map3d {

namespace {

// Reads images[0] unconditionally, so the caller must have ruled out a null list and a count below
// 1.
bool same_sized(const sf::Image* const* images, int count) {
  if (images[0] == nullptr) return false;
  const sf::Vector2u size = images[0]->getSize();
  if (size.x == 0 || size.y == 0) return false;
  for (int i = 1; i < count; ++i) {
    if (images[i] == nullptr || images[i]->getSize() != size) return false;
  }
  return true;
}

// Both limits start at 0, so a query the driver does not answer rejects the array. max_side is
// tested for being positive before the cast, since a negative value would turn into a huge
// unsigned limit.
bool within_driver_limits(const sf::Vector2u size, int count) {
  GLint max_side = 0;
  GLint max_layers = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &max_layers);
  return max_side > 0 && size.x <= static_cast<unsigned>(max_side) && size.y <= static_cast<unsigned>(max_side) &&
         count <= max_layers;
}

}  // namespace

std::uint32_t make_texture_array(const sf::Image* const* images, int count, std::uint32_t internal_format,
                                 std::int32_t wrap) {
  const gl_api_t& gl = gl_api();
  if (images == nullptr || count <= 0 || gl.glTexImage3D == nullptr || gl.glTexSubImage3D == nullptr ||
      gl.glGenerateMipmap == nullptr || !same_sized(images, count)) {
    return 0;
  }
  const sf::Vector2u size = images[0]->getSize();
  clear_gl_errors();
  if (!within_driver_limits(size, count)) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return 0;
  glBindTexture(GL_TEXTURE_2D_ARRAY, name);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const float anisotropy = max_anisotropy();
  if (anisotropy > 0.0f) glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
  const auto width = static_cast<GLsizei>(size.x);
  const auto height = static_cast<GLsizei>(size.y);
  // Cleared a second time so that an error from the parameter calls above is not taken for a
  // failed allocation.
  clear_gl_errors();
  gl.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, static_cast<GLint>(internal_format), width, height, count, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    // Out of memory or a format the driver refuses: no half-made array.
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glDeleteTextures(1, &name);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    // i is the layer offset and the depth is 1, so picture 2 fills layer 2 alone.
    gl.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                       images[i]->getPixelsPtr());
  }
  // Must follow the last copy, as the smaller levels are computed from level 0; the minifying
  // filter set above needs them.
  gl.glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  return name;
}

}  // namespace map3d
