// One frame of a death replay and its overlay, for the viewer and the export.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/assets/bounded_image.h"
#include "client/core/game.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"

using qm::client::death_replay::clip;
using qm::shared::render::RgbaColor;

namespace {

constexpr int kFont = 0;
// Full height of the black bars at top and bottom; the overlay's text is laid out to fit inside
// them.
constexpr int kBarHeight = 56;
// Space left free on each side of the timeline: a 1280 pixel wide screen leaves it 1060.
constexpr int kTimelineMargin = 110;

constexpr RgbaColor kCream{242, 239, 230, 255};
constexpr RgbaColor kGrey{142, 147, 163, 255};
constexpr RgbaColor kRed{216, 69, 63, 255};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kBlue{143, 208, 255, 255};
constexpr RgbaColor kDarkRed{156, 26, 26, 255};

// Only the low 32 bits of the measurement are the width.
int text_width(const std::string& text, int size, bool bold) {
  return static_cast<int>(qm::shared::text::measure_text(kFont, text.c_str(), size, bold) & 0xffffffffu);
}

void text(int x, int y, const std::string& s, int size, bool bold, RgbaColor colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text(kFont, x, y, s.c_str(), &style);
}

// 1234567 reads 1,234,567.
std::string grouped(std::int32_t value) {
  // Widened to 64 bits before the sign is dropped, since the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: for 12345 that is at
    // i = 2, giving 12,345. The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string one_decimal(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  return buffer;
}

}  // namespace

// Paints from back to front: picture, fade, death effect, bars, then overlay, so the order of the
// blocks is the order of the layers. t and the clip's times are milliseconds from the first frame;
// now only drives the blinking dot.
void DeathReplayRecorder::draw_replay(CGame& game, const clip& shown, float t, std::uint32_t now, float opening,
                                      const std::string& status, const std::string& save_label, bool busy,
                                      bool has_enemy) {
  qm::shared::render::IRenderer* r = game.renderer;
  if (r == nullptr || shown.frames.empty()) return;
  const std::int32_t W = r->get_width();
  const std::int32_t H = r->get_height();
  const int L = W - 2 * kTimelineMargin;
  const auto duration = static_cast<float>(shown.duration_ms);
  const auto death = static_cast<float>(shown.death_ms);
  // A clip without length puts every mark at the left end instead of dividing by zero.
  const auto frac = [duration](float v) { return duration > 0 ? v / duration : 0.0f; };
  auto fill = [r](int x, int y, int w, int h, RgbaColor c) { r->fill_rect(x, y, w, h, &c); };

  // The frame shown at t and, in the slow second, the next one fading in.
  const std::uint32_t first = shown.frames.front().ms;
  // A negative t shows the first frame. The sum may wrap past 32 bits, which the search below
  // allows for.
  const std::uint32_t target = first + static_cast<std::uint32_t>(std::max(t, 0.0f));
  // Finds the first frame later than t; the one before it is shown. With frames at 0, 100 and 200,
  // t = 150 finds the third and shows the second. Comparing distances from the first frame keeps
  // the order right when the clock wraps inside the clip.
  const auto after = std::upper_bound(shown.frames.begin(), shown.frames.end(), target,
                                      [first](std::uint32_t v, const qm::client::timed_jpeg& f) {
                                        return v - first < f.ms - first;
                                      });
  const int index = std::max(0, static_cast<int>(after - shown.frames.begin()) - 1);
  if (const sf::Image* image = frame_image(shown, index)) {
    r->draw_pixels(0, 0, W, H, image->getPixelsPtr(), static_cast<std::int32_t>(image->getSize().x),
                   static_cast<std::int32_t>(image->getSize().y), 0);
  }
  // Holds only in the last second before the death, and only while there is a following frame to
  // blend in.
  if (t >= death - 1000.0f && t < death && index + 1 < static_cast<int>(shown.frames.size())) {
    const auto a = static_cast<float>(shown.frames[index].ms - first);
    const auto b = static_cast<float>(shown.frames[index + 1].ms - first);
    // Two frames with the same time would make the division below one by zero.
    if (b > a) {
      const float w = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
      // Asking for the second picture doesn't overwrite the first, as frame_image reuses the slot
      // used longest ago. Below two percent the blend would hardly show, so the decoding is
      // spared.
      const sf::Image* next = w > 0.02f ? frame_image(shown, index + 1) : nullptr;
      if (next != nullptr) {
        const std::size_t bytes = static_cast<std::size_t>(next->getSize().x) * next->getSize().y * 4;
        // Works on a copy because the decoded picture stays in the cache and must remain opaque
        // for when it is drawn as the main frame.
        fade_buffer_.assign(next->getPixelsPtr(), next->getPixelsPtr() + bytes);
        const auto alpha = static_cast<std::uint8_t>(w * 255.0f);
        // Every fourth byte is the alpha. Halfway between two frames w is 0.5, so each gets 127.
        for (std::size_t i = 3; i < bytes; i += 4) fade_buffer_[i] = alpha;
        r->draw_pixels(0, 0, W, H, fade_buffer_.data(), static_cast<std::int32_t>(next->getSize().x),
                       static_cast<std::int32_t>(next->getSize().y), 0);
      }
    }
  }

  if (t > death) {
    // The effect grows to full strength over the first second after the death.
    r->apply_death_effect(std::min((t - death) / 1000.0f, 1.0f), 0.4f, 0.8f, 0.0f);
    // The red flash fades out within 400 ms: its alpha starts near 90 and is 45 after 200 ms.
    const float flash = 1.0f - (t - death) / 400.0f;
    if (flash > 0) fill(0, 0, W, H, {200, 20, 20, static_cast<std::uint8_t>(flash * 90.0f)});
  }

  // The bars slide in with opening: 0.5 gives 28 of the 56 pixels.
  const int bar = static_cast<int>(std::clamp(opening, 0.0f, 1.0f) * kBarHeight);
  fill(0, 0, W, bar, {0, 0, 0, 255});
  fill(0, H - bar, W, bar, {0, 0, 0, 255});
  // The overlay waits until the bars are in.
  if (bar < kBarHeight) return;

  // Changes between bright and dark red every 600 ms, also while the replay is paused, as it
  // follows now and not t.
  const RgbaColor dot = (now / 600) % 2 == 0 ? RgbaColor{224, 48, 42, 255} : RgbaColor{90, 21, 18, 255};
  r->fill_round_rect(20, 23, 10, 10, 5, &dot);

  const std::string camera = shown.enemy ? "ENEMY CAMERA" : shown.killed_by_player ? "YOUR CAMERA" : "REPLAY";
  int x = 38;
  // Drawn letter by letter to put three extra pixels between them.
  for (const char c : camera) {
    const std::string one(1, c);
    text(x, 20, one, 15, true, kCream);
    x += text_width(one, 15, true) + 3;
  }
  fill(x + 9, 28, 3, 3, kGrey);
  if (shown.enemy) {
    text(x + 19, 22, shown.killer_name.empty() ? shown.map_name : shown.killer_name, 13, true, kRed);
  } else {
    text(x + 19, 22, shown.map_name, 13, false, kGrey);
  }

  // Laid out from the right edge, so all widths are measured first: the damage ends 24 pixels from
  // the edge, the name 12 before the damage, and the label 8 before the name.
  if (!shown.killer_name.empty()) {
    const std::string damage = grouped(shown.killer_damage) + " dmg";
    const int wd = text_width(damage, 13, true);
    const int wk = text_width(shown.killer_name, 15, true);
    const int wb = text_width("Killed by", 12, false);
    text(W - wd - 24, 22, damage, 13, true, kGold);
    text(W - wd - 36 - wk, 20, shown.killer_name, 15, true, kRed);
    text(W - wd - 36 - wk - wb - 8, 23, "Killed by", 12, false, kGrey);
  }

  if (!status.empty()) {
    const int n = text_width(status, 12, true);
    // Recognised by its exact wording: a caller that changes this text loses the pause symbol, for
    // which the 30 extra pixels are reserved.
    if (status == "PAUSED") {
      const int x0 = (W - n - 30) / 2;
      fill(x0 + 8, 22, 3, 12, kCream);
      fill(x0 + 14, 22, 3, 12, kCream);
      text(x0 + 24, 21, status, 12, true, kCream);
    } else {
      text((W - n) / 2, 21, status, 12, true, kBlue);
    }
  }

  const int y = H - 34;
  fill(kTimelineMargin, y, L, 3, {50, 50, 50, 255});
  // Where the death falls on the line. With 1060 pixels, a length of 8000 ms and the death at
  // 6000, that is 795 + 110 = 905.
  const int m = static_cast<int>(static_cast<float>(L) * frac(death)) + kTimelineMargin;
  fill(m, y, W - kTimelineMargin - m, 3, {156, 26, 26, 90});
  // Start of the blue stretch, one second before the death; held at the line's start when the
  // death comes within the first second.
  const int s = static_cast<int>(static_cast<float>(L) * frac(std::max(death - 1000.0f, 0.0f))) + kTimelineMargin;
  fill(s, y, m - s, 3, {120, 180, 255, 70});
  fill(kTimelineMargin, y, static_cast<int>(static_cast<float>(L) * frac(t)), 3, {212, 166, 74, 255});
  for (const qm::client::death_replay::HitMark& hit : shown.hits) {
    const auto at = static_cast<float>(hit.time_ms);
    // One pixel to the left, so the two pixel wide mark straddles its moment.
    const int hx = static_cast<int>(static_cast<float>(L) * frac(at)) + kTimelineMargin - 1;
    fill(hx, y - 4, 2, 11, t >= at ? RgbaColor{255, 90, 79, 255} : RgbaColor{216, 69, 63, 140});
  }
  const RgbaColor edge{255, 138, 122, 255};
  // Builds a diamond row by row around the line's middle: one pixel wide at rows -5 and 5, eleven
  // at row 0, with the lighter edge on both ends of each row.
  for (int row = -5; row <= 5; ++row) {
    const int h = 5 - std::abs(row);
    fill(m - h, y + 1 + row, 2 * h + 1, 1, kDarkRed);
    r->put_pixel(m - h, y + 1 + row, &edge);
    r->put_pixel(m + h, y + 1 + row, &edge);
  }

  // The time shown counts from the death: t = 4500 with the death at 6000 reads "-1.5 s", and the
  // death itself "+0.0 s".
  const float since = t - death;
  text(24, H - 40, (since < 0 ? "-" : "+") + one_decimal(std::fabs(since) / 1000.0f) + " s", 13, true, kCream);
  const float speed = playback_speed(shown, t);
  const std::string pace = t > death ? "death" : speed < 1.0f ? one_decimal(speed) + "x" : "1x";
  text(W - 24 - text_width(pace, 13, true), H - 40, pace, 13, true, pace == "1x" ? kGrey : kBlue);

  const std::string help = has_enemy
                               ? "SPACE pause     LEFT / RIGHT  1 s     V switch camera     F replay     ESC close"
                               : "SPACE pause     LEFT / RIGHT  1 s     F replay     ESC close";
  // No label means no button, and the help text is then centred alone. The 20 pixels are the
  // padding of 10 on either side of the label.
  const int bw = save_label.empty() ? 0 : text_width(save_label, 11, true) + 20;
  const int hw = text_width(help, 11, false);
  // Button, gap of 18 and help text are centred as one block.
  int x0 = (W - hw - bw - (bw > 0 ? 18 : 0)) / 2;
  if (bw > 0) {
    const int mx = scaled_mouse_x();
    const int my = scaled_mouse_y();
    const bool hovered = !busy && mx >= x0 && mx < x0 + bw && my >= H - 24 && my < H - 5;
    fill(x0, H - 24, bw, 19, hovered ? RgbaColor{60, 45, 20, 255} : RgbaColor{15, 12, 8, 255});
    const RgbaColor outline = busy ? RgbaColor{60, 90, 120, 255} : RgbaColor{120, 92, 40, 255};
    r->draw_rect(x0, H - 24, bw, 19, &outline, 1);
    text(x0 + 10, H - 20, save_label, 11, true, busy ? kBlue : hovered ? kCream : kGold);
    // Keeps the rectangle just drawn, the same one the hover test uses, beyond this call.
    save_x_ = x0;
    save_y_ = H - 24;
    save_w_ = bw;
    save_h_ = 19;
    x0 += bw + 18;
  }
  text(x0, H - 20, help, 11, false, {111, 116, 130, 255});
}

// Keeps the two pictures used last, found by clip id and frame index, so a frame held on screen is
// decoded once. The returned picture belongs to its slot and holds until that slot is reused. Null
// means the index is out of range or the frame could not be decoded.
const sf::Image* DeathReplayRecorder::frame_image(const clip& shown, int index) {
  for (FrameSlot& slot : frame_slots_) {
    if (slot.image != nullptr && slot.clip_id == shown.id && slot.index == index) {
      slot.stamp = ++frame_uses_;
      return slot.image.get();
    }
  }
  FrameSlot& slot = frame_slots_[1].stamp < frame_slots_[0].stamp ? frame_slots_[1] : frame_slots_[0];
  if (slot.image == nullptr) slot.image = std::make_shared<sf::Image>();
  const bool in_range = index >= 0 && index < static_cast<int>(shown.frames.size());
  const auto& bytes = in_range ? shown.frames[index].jpeg : nullptr;
  if (bytes == nullptr || bytes->empty() || !qm::shared::image::decode_image(*bytes, *slot.image)) {
    // Decoding may have spoilt the old picture, so its key must go too. The stamp isn't renewed,
    // so this slot remains the first to be reused.
    slot.index = -1;
    return nullptr;
  }
  slot.clip_id = shown.id;
  slot.index = index;
  slot.stamp = ++frame_uses_;
  return slot.image.get();
}
