// The GL hand-overs between the frame's passes and SFML's 2D drawing.
#include "client/map3d/render/frame_state.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"

namespace map3d {

void blit_depth(std::uint32_t framebuffer, sf::RenderTarget& target) {
  const gl_api_t& gl = gl_api();
  if (gl.glBindFramebuffer == nullptr || gl.glBlitFramebuffer == nullptr) return;
  // SFML does not bind again a target it believes active, so the read side
  // is put back to the target's own framebuffer by hand.
  GLint drawn = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  const sf::Vector2u size = target.getSize();
  const auto w = static_cast<GLint>(size.x);
  const auto h = static_cast<GLint>(size.y);
  gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
  target.setActive(true);
}

void reset_after_3d(sf::RenderTarget& target) {
  sf::Shader::bind(nullptr);
  sf::Texture::bind(nullptr);
  glDisableClientState(GL_NORMAL_ARRAY);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  target.resetGLStates();
}

void draw_cached_frame(const sf::Texture& texture) {
  sf::Shader* blit = shaders().get(kCachedBlit);
  if (blit == nullptr) return;
  set_uniform(*blit, "cached", texture);
  sf::Shader::bind(blit);
  // The vertex stage takes these as clip coordinates: the whole viewport.
  glBegin(GL_QUADS);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
}

}  // namespace map3d
