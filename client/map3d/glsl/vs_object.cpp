// The vertex stage of the object, water, shadow-overlay, depth and splat
// programs. GL_MODELVIEW holds model-to-world, GL_PROJECTION the whole
// view-projection, so the world position falls out on the way.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const vs_object = R"glsl(
varying vec3 v_n;
varying vec2 v_uv;
varying vec2 v_uv1;
varying vec3 v_wp;
varying vec3 v_col;

void main() {
  vec4 wp = gl_ModelViewMatrix * gl_Vertex;
  v_n = gl_NormalMatrix * gl_Normal;
  v_uv = gl_MultiTexCoord0.xy;
  v_uv1 = gl_MultiTexCoord1.xy;
  v_wp = wp.xyz;
  v_col = gl_Color.rgb;
  gl_Position = gl_ProjectionMatrix * wp;
}
)glsl";

}  // namespace map3d::glsl
