// The "ACHIEVEMENT UNLOCKED" notice at the bottom right: one unlock at a
// time, sliding in, holding and fading out over 5.5 s.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/titles/dialog_box_achievements.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr std::uint32_t kFadeInMs = 400;
constexpr std::uint32_t kHoldUntilMs = 4800;
constexpr std::uint32_t kGoneMs = 5500;
constexpr int kSlide = 30;
constexpr int kShadowEffect = 3;

// Clamps before the cast, because converting a float outside the range of an 8-bit integer is
// undefined in C++.
std::uint8_t scaled(int alpha, float a) { return static_cast<std::uint8_t>(std::clamp(alpha * a, 0.0f, 255.0f)); }

// Ignores the top byte of c, so the 0xFF in a colour such as 0xFFC8A837 has no effect here;
// opacity comes from alpha alone.
RgbaColor rgb(std::uint32_t c, std::uint8_t alpha) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), alpha};
}

text::TextStyle style_of(std::uint32_t colour, int size, float a) {
  text::TextStyle s;
  s.color = rgb(colour, scaled(255, a));
  s.size = size;
  s.effect = kShadowEffect;
  return s;
}

// A measured size packs the width into the low 32 bits and the height into the high 32.
int width_of(std::uint64_t measured) { return static_cast<int>(measured & 0xFFFFFFFFu); }
int height_of(std::uint64_t measured) { return static_cast<int>(measured >> 32); }

void outline(qm::shared::render::IRenderer* r, int x, int y, int w, int h, const RgbaColor& c) {
  r->fill_rect(x, y, w, 1, &c);
  r->fill_rect(x, y + h - 1, w, 1, &c);
  r->fill_rect(x, y, 1, h, &c);
  r->fill_rect(x + w - 1, y, 1, h, &c);
}

}  // namespace

void DialogBox_Achievements::draw_unlock_toast() {
  if (book.toasts.empty()) return;
  AchievementToast& toast = book.toasts.front();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (toast.start_ms == 0) {
    // A clock at 0 would read as "not started" again next frame.
    toast.start_ms = now != 0 ? now : 1;
    AudioManager::instance().play_sound(2, 14, 5, 0);
  }
  // Unsigned subtraction, so the elapsed time stays right when the 32-bit clock wraps between two
  // frames.
  const std::uint32_t e = now - toast.start_ms;
  if (e >= kGoneMs) {
    // The reference toast dangles once the front is popped, hence the immediate return; a queued
    // successor starts on the next call.
    book.toasts.pop_front();
    return;
  }
  // One factor drives opacity and slide. At 200 ms, 200/400 gives 0.5 and an offset of 15 pixels;
  // at 5150 ms, 350/700 gives the same, so the box leaves the way it came in.
  float a = 1.0f;
  if (e < kFadeInMs) {
    a = static_cast<float>(e) / kFadeInMs;
  } else if (e > kHoldUntilMs) {
    a = static_cast<float>(kGoneMs - e) / (kGoneMs - kHoldUntilMs);
  }
  const int s = static_cast<int>((1.0f - a) * kSlide);

  const std::string line1 = "ACHIEVEMENT UNLOCKED";
  std::string line3 = "+" + std::to_string(toast.points) + " pts";
  const std::string reward = achievement_reward_text(toast.reward_kind, toast.reward_amount);
  if (!reward.empty()) line3 += "  -  " + reward;
  const text::TextStyle s1 = style_of(0xFFC8A837, 12, a);
  const text::TextStyle s2 = style_of(0xFFEBEBEB, 15, a);
  const text::TextStyle s3 = style_of(0xFF78C850, 15, a);
  const std::uint64_t m1 = text::measure_text(0, line1.c_str(), 12, false);
  const std::uint64_t m2 = text::measure_text(0, toast.name.c_str(), 15, false);
  const std::uint64_t m3 = text::measure_text(0, line3.c_str(), 15, false);
  // The third line is drawn by the currency text helper, so its width comes from the matching
  // measure; m3 supplies just the height.
  const int w3 = currency_text_width(game, 0, line3.c_str(), s3.size);
  const int h1 = height_of(m1);
  const int hm = std::max(height_of(m2), height_of(m3));
  // The text starts 52 pixels inside the box, so the extra 64 leave 12 to its right, as long as
  // the result stays within 250 to 420.
  const int box_w = std::clamp(std::max({width_of(m1), width_of(m2), w3}) + 64, 250, 420);
  const int box_h = std::max(h1 + 2 * hm + 17, 54);
  const auto& screen = qm::shared::render::get_screen_layout();
  // The box is drawn from left - 13, so at rest its right edge lies 13 pixels inside the screen,
  // and s pushes it outwards.
  const int left = screen.logical_width - box_w + s;
  const int top = screen.logical_height - box_h - 77;

  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const RgbaColor fill{0, 0, 0, scaled(0xC8, a)};
  renderer->fill_rect(left - 13, top, box_w, box_h, &fill);
  outline(renderer, left - 13, top, box_w, box_h, rgb(0x503C1E, scaled(220, a)));

  const int icon_x = left - 4;
  const int icon_y = top + (box_h - 34) / 2;
  const RgbaColor icon_fill{0x0D, 0x0B, 0x07, scaled(255, a)};
  renderer->fill_rect(icon_x, icon_y, 34, 34, &icon_fill);
  draw_icon(icon_x + 17, icon_y + 17, toast.icon, false, a);
  const RgbaColor edge = rgb(achievement_points_colour(toast.points), scaled(255, a));
  outline(renderer, icon_x, icon_y, 34, 34, edge);
  outline(renderer, icon_x + 1, icon_y + 1, 32, 32, edge);

  const int tx = left + 39;
  // Centres the three lines with their gaps of 3 and 2 pixels. With h1 = 12 and hm = 15 the box is
  // 59 high and the text starts 6 below its top.
  const int y1 = top + (box_h - (h1 + 2 * hm) - 5) / 2;
  text::draw_text(0, tx, y1, line1.c_str(), &s1);
  text::draw_text(0, tx, y1 + h1 + 3, toast.name.c_str(), &s2);
  draw_currency_text_at(game, 0, tx, y1 + h1 + hm + 5, line3.c_str(), s3);
}
