// The two per-frame light lists and the pushes that fill them.
#include "client/effects/lighting/world_lights.h"

#include <cmath>
#include <limits>

#include "client/base/static_reset.h"
#include "client/render/view_projection.h"

namespace {

// The reserve matches the cap the pushes enforce, and clear keeps the capacity, so neither vector
// reallocates after construction.
struct LightLists {
  LightLists() {
    lights.reserve(kWorldLightMax);
    halos.reserve(kWorldLightMax);
  }
  std::vector<WorldLight> lights;
  std::vector<WorldLight> halos;
};

LightLists& lists() {
  static LightLists l;
  return l;
}
[[maybe_unused]] const bool kListsReset = qm::shared::register_static_reset([] {
  lists().lights.clear();
  lists().halos.clear();
});

// A tiny positive core such as 0.004 is raised to 0.01, while zero, negatives and NaN give 0,
// which selects the quadratic falloff.
float normal_softness(float softness) {
  if (softness > 0.01f) return softness;
  return softness > 0.0f ? 0.01f : 0.0f;
}

// Scales of 0.05 or less, and NaN, fall back to 1 instead of being clamped, so 0.04 gives a round
// light.
float normal_vertical_scale(float scale) { return scale > 0.05f ? scale : 1.0f; }

// Nearest whole number, halves away from zero; NaN gives 0 and the result
// stays inside the i32 range whatever the float.
int round_to_int(double v) {
  if (!(v == v)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  const double r = std::round(v);
  // Casting a double outside the int range is undefined, so both ends return before the cast.
  if (r >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (r <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(r);
}

// Answers whether the light was stored, which the halo push relies on. Once 64 lights are in,
// later ones are dropped, so the order of pushes decides which survive.
bool append_light(int x, int y, int radius, int strength, int red, int green, int blue,
                  float softness, float vertical_scale) {
  std::vector<WorldLight>& list = lists().lights;
  if (radius < 1 || strength < 1 || list.size() >= kWorldLightMax) return false;
  list.push_back(WorldLight{x, y, radius, strength, red, green, blue, normal_softness(softness),
                            normal_vertical_scale(vertical_scale)});
  return true;
}

bool append_projected_light(float x, float y, float radius, int strength, int red, int green,
                            int blue, float softness, float vertical_scale) {
  qm::shared::render::ViewProjection projection;
  // The identity, seen: what the flat view leaves in place.
  projection.valid = true;
  float px = x;
  float py = y;
  float pr = radius;
  // False leaves the flat coordinates in place; true with valid unset drops the light. The radius
  // scales by a, so 80 at 0.5 becomes 40, and a radius that rounds to 0 is then refused by
  // append_light.
  if (qm::shared::render::project_world_point(x, y, projection)) {
    if (!projection.valid) return false;
    px = projection.map_x(x, y);
    py = projection.map_y(x, y);
    pr = radius * projection.a;
  }
  return append_light(round_to_int(px), round_to_int(py), round_to_int(pr), strength, red, green,
                      blue, softness, vertical_scale);
}

// A channel of 255 at halo 1 gives 110; 200 at halo 0.5 gives 200 × 0.5 × 110 / 255 = 43.1,
// rounded to 43.
int halo_channel(int channel, float halo) {
  return round_to_int(static_cast<double>(channel) * halo * 110.0 / 255.0);
}

}  // namespace

const std::vector<WorldLight>& world_lights() { return lists().lights; }
const std::vector<WorldLight>& halo_lights() { return lists().halos; }

void push_light(int x, int y, int radius, int strength, int red, int green, int blue,
                float softness, float vertical_scale) {
  append_light(x, y, radius, strength, red, green, blue, softness, vertical_scale);
}

void push_projected_light(float x, float y, float radius, int strength, int red, int green,
                          int blue, float softness, float vertical_scale) {
  append_projected_light(x, y, radius, strength, red, green, blue, softness, vertical_scale);
}

void push_projected_light_with_halo(float x, float y, float radius, int strength, int red,
                                    int green, int blue, float halo, float softness,
                                    float vertical_scale) {
  // The copy below takes the last light in the list, which is this one only if the append
  // succeeded.
  if (!append_projected_light(x, y, radius, strength, red, green, blue, softness,
                              vertical_scale)) {
    return;
  }
  std::vector<WorldLight>& halos = lists().halos;
  // The negated test also turns NaN away. The light itself stays in its list without a halo.
  if (!(halo > 0.0f) || halos.size() >= kWorldLightMax) return;
  WorldLight copy = lists().lights.back();
  copy.red = halo_channel(red, halo);
  copy.green = halo_channel(green, halo);
  copy.blue = halo_channel(blue, halo);
  halos.push_back(copy);
}

void clear_light_lists() {
  lists().lights.clear();
  lists().halos.clear();
}
