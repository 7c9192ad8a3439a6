// The location title: the name of the area just entered, centred over a
// backdrop that is dark in the middle and fades out to both sides, shown for
// 2.5 s and fading over the last half second.
#include <cmath>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint32_t kShownMs = 2500;
constexpr std::uint32_t kFadeFromMs = 2000;
constexpr int kPanelWidth = 280;
constexpr int kStrips = 100;
constexpr double kStripWidth = 2.8;
constexpr int kTop = 30;
constexpr int kHeight = 38;
constexpr int kLowerEdgeY = 66;
constexpr int kEdgeHeight = 2;
constexpr int kTitleFont = -1;
constexpr int kTitleSize = 20;
constexpr int kTitleEffect = 5;

}  // namespace

// A start time of 0 means no title is showing. The expiry branch writes that 0, so later frames
// leave at the first check until a new start is set.
void Screen_OnGame::draw_location_title() {
  CGame* g = owner();
  if (g == nullptr || g->location_title_start_ms == 0 || g->location_title.empty()) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Unsigned 32-bit subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x100 is 512 ms.
  const std::uint32_t elapsed = now - g->location_title_start_ms;
  if (elapsed >= kShownMs) {
    g->location_title_start_ms = 0;
    return;
  }
  // Full strength up to 2000 ms, then a straight fall: 2250 ms gives 0.5.
  const double fade =
      elapsed <= kFadeFromMs ? 1.0 : 1.0 - static_cast<double>(elapsed - kFadeFromMs) / 500.0;

  const int x0 = (qm::shared::render::get_screen_layout().logical_width - 281) / 2;
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(g);
  for (int i = 0; i < kStrips; ++i) {
    // Both edges are rounded by the same formula, so one strip ends exactly where the next begins.
    // The widths vary between 2 and 3 pixels, but no gap or double-dark overlap appears.
    const int left = x0 + static_cast<int>(std::lround(i * kStripWidth));
    const int right = x0 + static_cast<int>(std::lround((i + 1) * kStripWidth));
    // Smoothstep of the distance from the edges: 0 at both ends, 1 mid-panel.
    const double e = 1.0 - std::fabs((i + 0.5) / kStrips * 2.0 - 1.0);
    // Halfway to the middle e is 0.5 and s is 0.5, giving a shade of 100 and an edge of 127 before
    // the fade.
    const double s = (3.0 - 2.0 * e) * e * e;
    const auto shade = static_cast<std::uint8_t>(s * 200.0 * fade);
    const auto edge = static_cast<std::uint8_t>(s * 255.0 * fade);
    if (shade != 0) {
      hud_draw::fill(renderer, left, kTop, right - left, kHeight, {0, 0, 0, shade});
    }
    if (edge != 0) {
      hud_draw::fill(renderer, left, kTop, right - left, kEdgeHeight, {80, 60, 30, edge});
      // The lower edge covers y 66 to 68, the last two pixels of the backdrop, and is painted over
      // the shade.
      hud_draw::fill(renderer, left, kLowerEdgeY, right - left, kEdgeHeight, {80, 60, 30, edge});
    }
  }

  qm::shared::text::TextStyle style;
  style.color = {0, 255, 0, 255};
  // The text takes the same fade as the backdrop, so both vanish together.
  style.opacity = static_cast<float>(fade);
  style.effect = kTitleEffect;
  style.size = kTitleSize;
  qm::shared::text::draw_text_in_rect(kTitleFont, x0, kTop, kPanelWidth, kHeight,
                                      g->location_title.c_str(), &style, hud_draw::kCentreBoth);
}
