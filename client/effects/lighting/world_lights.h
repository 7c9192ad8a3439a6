// The per-frame world light list and halo list that every light source of a
// dark scene pushes into and the lighting pass consumes, the rasteriser that
// adds one light into a half-resolution buffer, and the halo overlay.
#pragma once

#include <cstdint>
#include <vector>

// 36 bytes; positions and radius in logical screen pixels.
struct WorldLight {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t radius = 0;
  // Percent: 100 is the full colour at the centre.
  std::int32_t strength = 0;
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  // 0 the quadratic falloff; above 0 the core of the rational falloff.
  float softness = 0.0f;
  // Vertical radius = radius × vertical_scale.
  float vertical_scale = 1.0f;
};
static_assert(sizeof(WorldLight) == 36);

inline constexpr std::size_t kWorldLightMax = 64;

// Main thread only; each holds at most kWorldLightMax entries.
const std::vector<WorldLight>& world_lights();
const std::vector<WorldLight>& halo_lights();

void push_light(int x, int y, int radius, int strength, int red, int green, int blue,
                float softness, float vertical_scale);
// A light in flat screen coordinates placed through the 3D map view.
void push_projected_light(float x, float y, float radius, int strength, int red, int green,
                          int blue, float softness, float vertical_scale);
void push_projected_light_with_halo(float x, float y, float radius, int strength, int red,
                                    int green, int blue, float halo, float softness,
                                    float vertical_scale);
void clear_light_lists();

// Adds one light into an RGBA8 buffer of width × height at half resolution;
// the alpha bytes are never touched.
void splat_light(std::uint8_t* buffer, int width, int height, const WorldLight& light);
// The halo list as an additive overlay over the whole screen.
void draw_light_halos(float factor);

// The half-resolution footprint of a light in a width × height buffer: its
// centre, radii and the rows and columns it may touch. False when the light
// covers no pixel there.
struct LightFootprint {
  float cx = 0.0f;
  float cy = 0.0f;
  float radius = 0.0f;
  float vertical_scale = 1.0f;
  int x0 = 0;
  int x1 = -1;
  int y0 = 0;
  int y1 = -1;
};
bool light_footprint(const WorldLight& light, int width, int height, LightFootprint& out);
