/*
 * Draws a centred notice card in layers: an optional full-screen shade, the body, outline and
 * button shapes, then the text rows on top. The card and player_notice_button_rect both work out
 * their place from the current screen layout on each call, so a hit test against that rectangle
 * matches the drawn button while the layout is unchanged. Nothing is kept between calls.
 */
#include "client/ui/frontend/player_notice_card.h"

#include <cstdio>

#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"

namespace {

using qm::shared::render::RgbaColor;

// Null or empty text draws nothing, and the rows sit at fixed offsets, so a missing field leaves a
// gap instead of moving the rows below it.
void line(int x, int y, int height, const char* text, const RgbaColor& colour) {
  if (text == nullptr || *text == '\0') return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  qm::shared::text::draw_text_in_rect(0, x, y, kNoticeCardWidth, height, text, &style, 1);
}

// `permanent` matters for kind 1 alone; kind 0 and values without a case get the plain "Notice".
const char* notice_title(std::uint8_t kind, bool permanent) {
  switch (kind) {
    case 1: return permanent ? "Account Banned" : "Account Suspended";
    case 2: return "Chat Muted";
    case 4: return "Server Closed";
    default: return "Notice";
  }
}

}  // namespace

cc::rectangle player_notice_button_rect() {
  const auto& layout = qm::shared::render::get_screen_layout();
  // 188 is (460 - 84) / 2, which centres the button in the card. On an 800 x 600 layout the card
  // starts at (170, 184) and the button at (358, 362).
  return {(layout.logical_width - kNoticeCardWidth) / 2 + 188,
          (layout.logical_height - kNoticeCardHeight) / 2 + 178, 84, 24};
}

void draw_player_notice(qm::shared::render::IRenderer* renderer, const PlayerNotice& notice,
                        bool backdrop) {
  const auto& layout = qm::shared::render::get_screen_layout();
  const int x = (layout.logical_width - kNoticeCardWidth) / 2;
  const int y = (layout.logical_height - kNoticeCardHeight) / 2;
  // Without a renderer the shapes are skipped, but the text below is still submitted.
  if (renderer != nullptr) {
    if (backdrop) {
      const RgbaColor shade{0, 0, 0, 130};
      renderer->fill_rect(0, 0, layout.logical_width, layout.logical_height, &shade);
    }
    const RgbaColor body{0, 0, 0, 210};
    renderer->fill_round_rect(x, y, kNoticeCardWidth, kNoticeCardHeight, 8, &body);
    const RgbaColor outline{80, 60, 30, 220};
    renderer->draw_round_rect(x, y, kNoticeCardWidth, kNoticeCardHeight, 8, &outline, 1);
    const cc::rectangle button = player_notice_button_rect();
    const RgbaColor button_fill{60, 50, 25, 180};
    renderer->fill_round_rect(button.x, button.y, button.w, button.h, 5, &button_fill);
    renderer->draw_round_rect(button.x, button.y, button.w, button.h, 5, &outline, 1);
  }
  const bool permanent = notice.kind == 1 && notice.duration_s == 0;
  line(x, y + 14, 14, notice_title(notice.kind, permanent), RgbaColor{220, 90, 90, 255});
  char time_left[64] = "";
  if (permanent) {
    std::snprintf(time_left, sizeof time_left, "Permanent");
  } else if (notice.duration_s > 0) {
    const std::int32_t s = notice.duration_s;
    // Whole units only, seconds dropped: 93784 s gives 1d 2h 3m, and anything under a minute reads
    // 0d 0h 0m.
    std::snprintf(time_left, sizeof time_left, "Time left: %dd %dh %dm", s / 86400, s / 3600 % 24,
                  s / 60 % 60);
  }
  const RgbaColor body_text{230, 230, 230, 255};
  line(x, y + 50, 12, time_left, RgbaColor{200, 168, 55, 255});
  if (!notice.gm_name.empty()) {
    const std::string code = "Code: " + notice.gm_name;
    line(x, y + 70, 12, code.c_str(), body_text);
  }
  line(x, y + 96, 12, notice.reason.c_str(), body_text);
  line(x, y + 114, 12, notice.detail.c_str(), body_text);
  const cc::rectangle button = player_notice_button_rect();
  qm::shared::text::TextStyle style;
  style.color = RgbaColor{200, 168, 55, 255};
  qm::shared::text::draw_text_in_rect(0, button.x, button.y + (button.h - 12) / 2, button.w, 12,
                                      "OK", &style, 1);
}
