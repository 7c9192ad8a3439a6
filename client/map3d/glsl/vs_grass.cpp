#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const vs_grass = "";

}  // namespace map3d::glsl
