// Moving light ripples under water, driven by the view piece's `time`.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const glsl_caustic = R"glsl(
float caustic(vec2 xz) {
  const float tau = 6.28318530718;
  vec2 p = mod(xz * 0.9 * tau, tau) - 250.0;
  vec2 i = p;
  float c = 1.0;
  float inten = 0.005;
  for (int n = 0; n < 5; n++) {
    float t = time * 0.5 * (1.0 - 3.5 / float(n + 1));
    i = p + vec2(cos(t - i.x) + sin(t + i.y), sin(t - i.y) + cos(t + i.x));
    c += 1.0 / length(vec2(p.x / (sin(i.x + t) / inten), p.y / (cos(i.y + t) / inten)));
  }
  c /= 5.0;
  c = 1.17 - pow(c, 1.4);
  return clamp(pow(abs(c), 8.0), 0.0, 1.5);
}
)glsl";

}  // namespace map3d::glsl
