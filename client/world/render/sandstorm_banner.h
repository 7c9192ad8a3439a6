// The sandstorm banner: the ribbon with the weather icon telling that a
// sandstorm approaches or calms down, sand blowing across it, for 8 seconds
// after the weather layer's transition starts.
#pragma once

#include <cstdint>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

inline constexpr std::uint32_t kSandstormBannerMs = 8000;

struct SandstormBannerState {
  bool due = false;
  std::uint32_t elapsed_ms = 0;
  bool approaching = false;
};

// From the weather layer's transition: due while 0 <= now - start < 8000 ms
// and a start is set.
SandstormBannerState sandstorm_banner_state(std::uint32_t now_ms);

// One streak of blown sand, in screen pixels.
struct SandStreak {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  qm::shared::render::RgbaColor colour{};
};

// The streaks over a ribbon of half-width `r` centred on (cx, cy): their
// number grows with the slide-out `s`, their alpha with the banner's `a`, and
// they drift with `z` seconds.
std::vector<SandStreak> sand_streaks(float cx, float cy, float r, float s, float a, float z);

void draw_sandstorm_banner(qm::shared::render::IRenderer* renderer);
