/*
 * Makes one lava vertex at a time from shared position tables. The column and row choose a table
 * entry for the position and also feed an integer hash, which fixes the flicker's phase. A sine of
 * the time then turns that phase into brightness and colour. The tables live in a function-level
 * static that is only read here, so they must be filled before positions mean anything.
 */
#include "client/effects/shaders/lava_surface.h"

#include <cmath>

namespace qm::shared::effects {

std::vector<std::vector<float>>& lava_row_vertices() {
  static std::vector<std::vector<float>> rows;
  return rows;
}

LavaVertex make_ember_vertex(std::int32_t stride, std::int32_t base, float intensity,
                             std::uint32_t time_ms, std::int32_t a, std::int32_t b) {
  LavaVertex v;
  const auto& rows = lava_row_vertices();
  // Worked out in 64 bits so the product cannot overflow. Column 2, stride 10 and base 3 give
  // entry 23, floats 69 to 71.
  const std::int64_t entry = static_cast<std::int64_t>(a) * stride + base;
  if (b >= 0 && static_cast<std::size_t>(b) < rows.size() && entry >= 0 &&
      static_cast<std::size_t>(entry) * 3 + 2 < rows[static_cast<std::size_t>(b)].size()) {
    const float* p = rows[static_cast<std::size_t>(b)].data() + entry * 3;
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
  }
  // Unsigned arithmetic wraps by definition, so negative or large inputs still hash the same way
  // each time.
  std::uint32_t n = static_cast<std::uint32_t>(a) * 374761393u +
                    static_cast<std::uint32_t>(b) * 668265263u - 83182301u;
  n ^= n >> 13;
  n *= 1274126177u;
  const float r = static_cast<float>((n ^ (n >> 16)) & 0xFFFFu) / 65535.0f;
  const float s = std::sin(static_cast<float>(time_ms) / 180.0f + static_cast<float>(a) * 0.9f +
                           r * 6.0f);
  // Keeps brightness between 0.4 and 1.0 times intensity.
  const float l = (s * 0.3f + 0.7f) * intensity;
  v.color = make_color((l * 0.95f + 0.1f) * 255.0f, (l * 0.38f + 0.07f) * 255.0f,
                       (l * 0.08f + 0.09f) * 255.0f, 1.0f);
  v.u = v.x / 40.0f;
  v.v = v.y / 40.0f;
  return v;
}

}  // namespace qm::shared::effects
