// The top notice: a yellow line blinking in 250 ms phases in a dark band at
// the top of the screen, for the seconds the notice asked for.
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/render/world_boss_banner_state.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint32_t kBlinkPhaseMs = 250;
constexpr hud_draw::Colour kBand{0, 0, 0, 128};
constexpr hud_draw::Colour kYellow{255, 255, 0, 255};

}  // namespace

void Screen_OnGame::draw_top_notice() {
  if (top_notice_text.empty()) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Behind the medal banner the notice is neither drawn nor expired.
  if (world_boss_medal_banner_on_screen(*this, now)) return;

  const int width = qm::shared::render::get_screen_layout().logical_width;
  hud_draw::fill(label_text::renderer_of(owner()), 0, 0, width - 1, 30, kBand);
  const std::uint32_t elapsed = now - top_notice_ms;
  if ((elapsed / kBlinkPhaseMs) % 2 == 0) {
    hud_draw::text_in(0, 10, width - 1, 15, top_notice_text, hud_draw::Look{kYellow, 0, 0},
                      hud_draw::kCentre);
  }
  // Unsigned age: a start just before the millisecond clock wraps still
  // lasts its full time.
  if (elapsed > static_cast<std::uint32_t>(top_notice_seconds) * 1000u) top_notice_text.clear();
}
