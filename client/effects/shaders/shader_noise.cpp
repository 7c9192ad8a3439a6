#include "client/effects/shaders/shader_noise.h"

#include <cstddef>
#include <string_view>

namespace qm::client {

namespace {

constexpr char kText[] = R"(
float hash(vec2 p) {
  vec3 p3 = fract(vec3(p.x, p.y, p.x) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
)";

// The value noise alone is the tail of the same text; both stay constant
// initialised, so shaders built during static initialisation see them.
constexpr std::size_t kValueNoiseAt = std::string_view(kText).find("float noise(");
static_assert(kValueNoiseAt != std::string_view::npos);

}  // namespace

const char* const kGlslHashNoise = kText;
const char* const kGlslValueNoise = kText + kValueNoiseAt;

}  // namespace qm::client
