// The loading screen's banner: caption, time-driven progress bar with its
// glowing head, percentage, and the rotating gameplay tip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace sf {
class RenderTarget;
}
namespace qm::shared::render {
class IRenderer;
}

struct LoadingTip {
  const char* title;
  const char* text;
};

inline constexpr int kLoadingTipCount = 12;
extern const std::array<LoadingTip, kLoadingTipCount> loading_tips;

// A tip fades in over 250 ms, stays, and fades out from 3250 ms to 3500 ms.
int loading_tip_alpha(std::uint32_t shown_ms);
// "%d%%" of the whole percent, 0 to 100.
std::string loading_percent_text(double progress);

struct BarVertex {
  float x = 0.0f;
  float y = 0.0f;
  qm::shared::render::RgbaColor colour;
};

// What the progress bar draws, apart from the target.
struct ProgressBarPlan {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  std::vector<BarVertex> fill;  // triangles, untextured
  bool has_head = false;
  std::array<BarVertex, 4> head{};
  bool has_glow = false;
  float glow_x = 0.0f;  // top-left corner
  float glow_y = 0.0f;
  float glow_size = 0.0f;  // square side
};

// Nothing when x0 >= x1; otherwise two triangles spanning x0..x1 and y..y+h,
// `left` at x0 and `right` at x1.
void append_gradient_quad(std::vector<BarVertex>& out, float x0, float x1, float y, float h,
                          const qm::shared::render::RgbaColor& left,
                          const qm::shared::render::RgbaColor& right);

ProgressBarPlan plan_loading_progress_bar(float x, float y, float w, float h, double progress,
                                          double seconds, bool glow_available);

// Draws the plan on `target`; the glow texture is loaded at the first call and
// never again, and without it the bar has no glow.
void draw_loading_progress_bar(sf::RenderTarget& target, float x, float y, float w, float h,
                               double progress, double seconds);

void draw_loading_banner(qm::shared::render::IRenderer* renderer, double progress, double seconds,
                         const LoadingTip& tip, int tip_alpha);

// The current drawing target of the renderer, or null.
sf::RenderTarget* loading_render_target(qm::shared::render::IRenderer* renderer);
