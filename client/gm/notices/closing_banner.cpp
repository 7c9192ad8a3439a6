// The countdown banner: one skinned strip at the top of the screen, its bar a
// gradient drawn column by column so it matches whatever width is left.
#include "client/gm/notices/closing_banner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "client/gm/notices/map_notice_texts.h"
#include "client/gm/notices/notice_text.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"

namespace gm_notices {
namespace {

using qm::shared::render::RgbaColor;

// Draws the closing countdown anew on each call and keeps nothing between calls. The seconds left
// are clamped at zero first, then drive the clock in the title, the switch from gold to red and
// the length of the bar. The window body goes down first, with the title, the optional detail line
// and the bar over it.
constexpr int kWidth = 500;
// Only the window body uses this. The text rows at 14 and 31 and the bar at 50 are absolute screen
// positions, so moving the banner means changing those too.
constexpr int kTop = 8;
constexpr int kHeight = 54;
constexpr int kBarLength = 472;
constexpr int kDetailWidth = 476;
// Inclusive, and read by both the title and the bar, so the two turn red together at 5 seconds.
constexpr int kRedFromSeconds = 5;
constexpr std::uint8_t kCentreX = 1;

constexpr RgbaColor kTitleGold{241, 217, 142, 255};
constexpr RgbaColor kTitleRed{255, 138, 120, 255};
constexpr RgbaColor kDetailColour{207, 200, 187, 255};
constexpr RgbaColor kTrack{26, 28, 32, 255};
constexpr RgbaColor kTrackEdge{58, 61, 64, 255};

struct Rgb {
  int r, g, b;
};
constexpr Rgb kGoldStart{199, 167, 90};
constexpr Rgb kGoldEnd{241, 217, 142};
constexpr Rgb kRedStart{255, 90, 58};
constexpr Rgb kRedEnd{255, 154, 106};


// Drops the last character, with all its UTF-8 continuation bytes, so a cut
// never leaves half a character behind.
void drop_last_character(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

// Minutes are not split into hours: 125 seconds read 2:05 and 3600 read 60:00.
std::string banner_title(int seconds, const std::string& reason) {
  char clock[32];
  std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
  std::string title = to_upper_title(fill_placeholder(map_texts::kClosingIn, clock).c_str());
  if (!reason.empty()) {
    title += map_texts::kReasonJoin;
    title += to_upper_title(reason.c_str());
  }
  return title;
}

void draw_detail(int bx, const std::string& detail) {
  const std::string translated = translated_string(detail.c_str());
  const int font = pick_notice_font(translated, -4);
  std::string line = split_first_line(translated).first;
  bool cut = false;
  // The width is measured with the cut mark already added, so the line still fits once the mark is
  // appended below. The empty check ends the loop even if the mark alone is too wide.
  while (!line.empty() && notice_text_width(font, line + map_texts::kCut, 9) > kDetailWidth) {
    drop_last_character(line);
    cut = true;
  }
  if (cut) line += map_texts::kCut;
  qm::shared::text::TextStyle style;
  style.color = kDetailColour;
  style.size = 9;
  qm::shared::text::draw_text_in_rect(font, bx, 31, kWidth, 13, line.c_str(), &style, kCentreX);
}

void draw_bar(qm::shared::render::IRenderer* renderer, int bx, int seconds, int full_length_s) {
  renderer->fill_rect(bx + 14, 50, kBarLength, 4, &kTrack);
  renderer->draw_rect(bx + 13, 49, kBarLength + 2, 6, &kTrackEdge, 1);
  // 64 bits: a countdown of years times the bar's length does not fit 32.
  const std::int64_t filled =
      full_length_s > 0
          ? std::min<std::int64_t>(std::max(seconds, 0), full_length_s) * kBarLength / full_length_s
          : 0;
  // The clamp keeps this between 0 and the bar's length: 30 seconds left of 120 give 30 * 472 /
  // 120 = 118 columns.
  const int w = static_cast<int>(filled);
  const bool red = seconds <= kRedFromSeconds;
  const Rgb s = red ? kRedStart : kGoldStart;
  const Rgb e = red ? kRedEnd : kGoldEnd;
  for (int i = 0; i < w; ++i) {
    // Runs from 0 at the first column to 255 at the last, so the gradient spans the filled part at
    // any length. A single column takes 255 directly, since w - 1 would divide by zero.
    const int t = w >= 2 ? i * 255 / (w - 1) : 255;
    const RgbaColor c{static_cast<std::uint8_t>(s.r + (e.r - s.r) * t / 255),
                      static_cast<std::uint8_t>(s.g + (e.g - s.g) * t / 255),
                      static_cast<std::uint8_t>(s.b + (e.b - s.b) * t / 255), 255};
    renderer->fill_rect(bx + 14 + i, 50, 1, 4, &c);
  }
}

}  // namespace

void draw_server_closing_banner(qm::shared::render::IRenderer* renderer, int seconds_left,
                                int full_length_s, const std::string& reason,
                                const std::string& detail) {
  if (renderer == nullptr) return;
  // Centres on the logical width: 1280 gives (1280 - 500) / 2 = 390.
  const int bx = (qm::shared::render::get_screen_layout().logical_width - kWidth) / 2;
  const int seconds = std::max(seconds_left, 0);
  draw_window_body(renderer, static_cast<float>(bx), static_cast<float>(kTop),
                   static_cast<float>(kWidth), static_cast<float>(kHeight), true);

  const std::string title = banner_title(seconds, reason);
  qm::shared::text::TextStyle style;
  style.color = seconds <= kRedFromSeconds ? kTitleRed : kTitleGold;
  style.size = 11;
  style.bold = 1;
  qm::shared::text::draw_text_in_rect(pick_notice_font(title, -3), bx, 14, kWidth, 16,
                                      title.c_str(), &style, kCentreX);

  if (!detail.empty()) draw_detail(bx, detail);
  draw_bar(renderer, bx, seconds, full_length_s);
}

}  // namespace gm_notices
