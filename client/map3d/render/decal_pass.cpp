// Ground decals draped over the relief for one frame: every decal's grid
// through one scratch array and one static index table, raised toward the
// eye and pulled forward in depth so the ground never cuts through it.
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/decal_grid.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Pulls the decal in front of the ground it was sampled from.
constexpr float kOffsetFactor = -2.0f;
constexpr float kOffsetUnits = -16.0f;

decal_positions& scratch() {
  static decal_positions positions{};
  return positions;
}

void begin_decals() {
  sf::Shader::bind(nullptr);
  bind_buffer(GL_ARRAY_BUFFER, 0u);
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // The target's alpha stays what the scene left.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kOffsetFactor, kOffsetUnits);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, scratch().data());
  glTexCoordPointer(2, GL_FLOAT, 0, decal_texcoords().data());
}

void end_decals() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  sf::Texture::bind(nullptr);
}

}  // namespace

bool decal_list_empty() { return decal_list().empty(); }

void draw_decals() {
  std::vector<decal_t>& list = decal_list();
  if (list.empty()) return;
  begin_decals();
  const std::array<float, 3> eye = camera().eye;
  for (const decal_t& decal : list) {
    if (decal.texture == nullptr) continue;
    decal_grid(decal, para_height(decal.x, decal.y), eye, &ground_height, scratch());
    sf::Texture::bind(decal.texture, sf::Texture::Normalized);
    glBlendFunc(GL_ONE, decal.soft ? GL_ONE_MINUS_SRC_COLOR : GL_ONE);
    glColor4f(decal.color[0], decal.color[1], decal.color[2], 1.0f);
    glDrawElements(GL_TRIANGLES, kDecalIndices, GL_UNSIGNED_SHORT, decal_indices().data());
  }
  end_decals();
  list.clear();
}

}  // namespace map3d
