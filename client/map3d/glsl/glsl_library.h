// The GLSL pieces the 3D renderer's programs are assembled from: three
// vertex shaders and the fragment libraries the program bodies call by
// function name. Uniform names are fixed: the passes write them by name.
#pragma once

namespace map3d::glsl {

extern const char* const vs_object;
extern const char* const vs_terrain;
extern const char* const vs_fullscreen;
extern const char* const glsl_view;
extern const char* const glsl_shadow;
extern const char* const glsl_light;
extern const char* const glsl_caustic;
extern const char* const glsl_cut;
extern const char* const glsl_tile_ground;
extern const char* const glsl_real_ground;

}  // namespace map3d::glsl
