#include "client/assets/gl_texture_filter.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cstring>

#include "client/render/sprite_batch.h"

namespace qm::shared::render {
namespace {

using TextureParameteri = void (*)(GLuint, GLenum, GLint);

bool g_force_fallback = false;

// Looked up once per process; null when the extension is missing.
TextureParameteri direct_state_access() {
  static const TextureParameteri fn = []() -> TextureParameteri {
    if (!sf::Context::isExtensionAvailable("GL_ARB_direct_state_access")) return nullptr;
    return reinterpret_cast<TextureParameteri>(sf::Context::getFunction("glTextureParameteri"));
  }();
  return fn;
}

}  // namespace

void gl_set_texture_filter(const sf::Texture& texture, bool smooth) {
  // The filter applies at draw time: pending quads must be drawn with the old one.
  release_batched_texture(&texture);
  if (TextureParameteri fn = g_force_fallback ? nullptr : direct_state_access();
      fn != nullptr && texture.getNativeHandle() != 0) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    fn(texture.getNativeHandle(), GL_TEXTURE_MIN_FILTER, filter);
    fn(texture.getNativeHandle(), GL_TEXTURE_MAG_FILTER, filter);
    return;
  }
  const_cast<sf::Texture&>(texture).setSmooth(smooth);
}

void force_texture_filter_fallback(bool on) { g_force_fallback = on; }

}  // namespace qm::shared::render
