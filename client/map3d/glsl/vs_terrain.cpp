// The vertex stage of the ground family: texture coordinate 0 carries the
// wall and mountain weights instead of a texture position.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const vs_terrain = R"glsl(#version 130
out vec3 v_n;
out vec3 v_wp;
out float v_wall;
out float v_mount;

void main() {
  vec4 wp = gl_ModelViewMatrix * gl_Vertex;
  v_n = gl_NormalMatrix * gl_Normal;
  v_wp = wp.xyz;
  v_wall = gl_MultiTexCoord0.x;
  v_mount = gl_MultiTexCoord0.y;
  gl_Position = gl_ProjectionMatrix * wp;
}
)glsl";

}  // namespace map3d::glsl
