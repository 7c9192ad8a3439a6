// Timed announcements: a dark band under the event strip showing queued lines
// one after the other, each for its own seconds, fading over its last two.
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint32_t kFadeMs = 2000;
constexpr int kTextSize = 14;

std::uint32_t clock_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

void Screen_OnGame::push_timed_announcement(const char* text, std::uint8_t seconds) {
  if (text == nullptr || text[0] == '\0') return;
  announcements.push_back({text, seconds});
  if (announcements.size() == 1) announcement_start_ms = clock_ms();
}

void Screen_OnGame::draw_timed_announcement() {
  if (announcements.empty()) return;
  const std::uint32_t now = clock_ms();
  const std::uint32_t elapsed = now - announcement_start_ms;
  const std::uint32_t duration = static_cast<std::uint32_t>(announcements.front().seconds) * 1000u;
  if (elapsed >= duration) {
    // The next entry starts in the following frame, with its full time.
    announcements.pop_front();
    if (!announcements.empty()) announcement_start_ms = now;
    return;
  }
  const std::uint32_t left = duration - elapsed;
  const int alpha = left < kFadeMs ? static_cast<int>(left * 255u / kFadeMs) : 255;
  const int width = qm::shared::render::get_screen_layout().logical_width;
  hud_draw::fill(label_text::renderer_of(owner()), 0, 40, width - 1, 30,
                 hud_draw::Colour{0, 0, 0, static_cast<std::uint8_t>(alpha / 2)});
  hud_draw::text_in(0, 45, width - 1, 20, announcements.front().text,
                    hud_draw::Look{hud_draw::Colour{255, 255, 255, static_cast<std::uint8_t>(alpha)},
                                   0, kTextSize},
                    hud_draw::kCentreBoth);
}
