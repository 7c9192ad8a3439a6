// The storm cloud band that sweeps across the top of the screen from right to
// left while it rains. It keeps no state: the caller gives the moment of the
// sweep and how strong it is.
#pragma once

#include <cstdint>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

inline constexpr int kCloudTextures = 3;
inline constexpr int kCloudTextureWidth = 420;
inline constexpr int kCloudTextureHeight = 150;
inline constexpr int kCloudBandSize = 9;

// One cloud of the band: which texture, where its top-left corner lies on
// the logical screen, how it is stretched and tinted.
struct CloudPlacement {
  int cloud = 0;  // 0..8 along the band
  int texture = 0;
  float x = 0.0f;
  float y = 0.0f;
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  qm::shared::render::RgbaColor colour;
};

// The clouds on screen t ms into the sweep on a width x height screen;
// none while the intensity is 0 or less.
std::vector<CloudPlacement> cloud_band_placements(float intensity, std::uint32_t t, bool night,
                                                  int width, int height);

// Draws the band over the renderer's current target in ordinary alpha
// blending; nothing without a target or when the textures cannot be made.
void draw_cloud_band(qm::shared::render::IRenderer* renderer, float intensity, std::uint32_t t,
                     bool night);
