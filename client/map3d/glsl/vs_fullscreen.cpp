// The vertex stage of the full-screen passes: the quad arrives in clip space.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const vs_fullscreen = R"glsl(#version 130
void main() {
  gl_Position = gl_Vertex;
}
)glsl";

}  // namespace map3d::glsl
