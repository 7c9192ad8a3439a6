// What the flat and the 3D weather drawing share: the one rain line list,
// refilled every frame, and the pieces both build their lines from.
#pragma once

#include <cstdint>
#include <vector>

#include "client/render/render_types.h"

struct RainSplash;
namespace qm::shared::render {
struct ViewProjection;
}

namespace weather_draw {

inline constexpr qm::shared::render::RgbaColor kRainColour{175, 195, 220, 95};
inline constexpr qm::shared::render::RgbaColor kFlashColour{235, 240, 255, 0};
inline constexpr float kFallX = -0.104528f;
inline constexpr float kFallY = 0.994522f;
inline constexpr int kDropMargin = 60;
inline constexpr int kSplashMargin = 20;
inline constexpr int kFlakeMargin = 40;

// Emptied and refilled each frame; it keeps its capacity.
std::vector<qm::shared::render::ColoredSegment>& rain_lines();

int round_px(float v);

// The ring and droplets of a splash at (sx, sy) relative to the view origin,
// placed on the screen through `map` (the identity in the flat view).
void append_splash(std::vector<qm::shared::render::ColoredSegment>& lines, const RainSplash& splash,
                   float sx, float sy, const qm::shared::render::ViewProjection& map);

// The screen flash's alpha t ms after it began.
int flash_alpha(std::uint32_t t);
// The cloud pass's strength d ms into it; 0 outside it.
float cloud_strength(std::uint32_t d);

}  // namespace weather_draw
