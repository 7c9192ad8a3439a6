// The scene passes' common starting state.
#include "client/map3d/render/scene_state.h"

#include <SFML/OpenGL.hpp>

namespace map3d {

// Sets every listed switch outright rather than relying on defaults, so blending or a colour array
// left on earlier cannot leak in.
void begin_scene_state() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace map3d
