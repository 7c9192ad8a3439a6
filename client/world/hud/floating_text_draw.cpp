// Drawing the floating texts: slot texts at their stamped anchors, the damage
// stacks, and the speech bubbles with their typed-out lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d_view.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"
#include "client/render/text/text_scale.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/keep_on_screen.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/damage_text/damage_text.h"
#include "client/windows/options/emoji_sprite.h"
#include "client/windows/options/emoji_text.h"
#include "client/world/hud/floating_text_list.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

// Anchors sprite and text drawing at one point of the world for as long as
// it lives, then gives the previous state back.
class AnchorGuard {
 public:
  // The options start from fresh defaults rather than the ones in force, so an offset set outside
  // does not leak into this anchor. The rest of the sprite state comes from the saved copy.
  AnchorGuard(int x, int y, float offset_x, float offset_y)
      : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState anchored = saved_;
    anchored.options = render::ViewOptions{};
    anchored.options.anchor_locked = true;
    anchored.options.anchor_x = static_cast<float>(x);
    anchored.options.anchor_y = static_cast<float>(y);
    anchored.options.point_offset_x = offset_x;
    anchored.options.point_offset_y = offset_y;
    render::restore_sprite_draw_state(anchored);
  }
  ~AnchorGuard() { render::restore_sprite_draw_state(saved_); }
  AnchorGuard(const AnchorGuard&) = delete;
  AnchorGuard& operator=(const AnchorGuard&) = delete;

 private:
  render::SpriteDrawState saved_;
};

// The row's font column is added to this, so columns 0, 1 and 2 select fonts 4, 5 and 6, the same
// three that draw_damage_stacks picks by severity.
constexpr int kFirstBitmapFont = 4;
constexpr int kLineStep = 16;
constexpr std::size_t kSplitLineBytes = 20;
constexpr int kSplitLines = 3;
constexpr int kChatWrapWidth = 160;
constexpr int kEmoteBaseSide = 46;

constexpr int kSpeechFont = -3;
constexpr int kSpeechSize = 15;
constexpr int kSpeechWrapWidth = 230;
// A line of 20 code points is typed out in 760 ms and, with the hold below, stays until 1960 ms.
constexpr std::uint32_t kSpeechMsPerCodePoint = 38;
constexpr std::uint32_t kSpeechHoldMs = 1200;
constexpr int kSpeechLift = 92;
constexpr int kBubbleSlant = 9;
constexpr int kBubblePadding = 50;

constexpr std::uint32_t kHitShownMs = 1000;
// One pixel for every 8 ms, so the 10 pixel rise is complete 80 ms after the hit.
constexpr int kHitRiseDivisor = 8;
constexpr int kHitRise = 10;
constexpr int kHitHeight = 55;
constexpr int kStyledHitLift = 82;

constexpr render::RgbaColor kCallOutOthers{255, 32, 32, 255};
constexpr render::RgbaColor kCallOutOwn{32, 255, 32, 255};
constexpr render::RgbaColor kTitleFirst{250, 255, 61, 255};
constexpr render::RgbaColor kTitleSecond{7, 255, 252, 255};
constexpr render::RgbaColor kHitColour{255, 255, 20, 255};
constexpr render::RgbaColor kCrushColour{255, 60, 60, 255};
constexpr render::RgbaColor kBubbleEdge{201, 164, 74, 255};
constexpr render::RgbaColor kBubbleBody{20, 17, 13, 240};
constexpr render::RgbaColor kSpeechColour{242, 228, 192, 255};

bool is_lead_byte(unsigned char c) { return c >= 0x80; }

// 4 pixels per plain byte, 5 per byte of 0x80 or more with the byte after it.
int counted_half_width(std::string_view s) {
  // Counts half of 8 pixels per byte, so "Dead!" gives 20 and is drawn from 20 pixels left of its
  // centre.
  int width = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(s[i]))) {
      width += 5;
      ++i;
    } else {
      width += 4;
    }
  }
  return width;
}

// measure_text packs two numbers in one 64-bit result: the width in the low half, the height in
// the high half.
std::uint32_t low_word(std::uint64_t v) { return static_cast<std::uint32_t>(v & 0xFFFFFFFFu); }
std::uint32_t high_word(std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); }

int measured_width(int font, const std::string& s, int size) {
  return static_cast<int>(low_word(text::measure_text(font, s.c_str(), size, false)));
}

int measured_height(int font, const char* s, int size) {
  return static_cast<int>(high_word(text::measure_text(font, s, size, false)));
}

// Up to three lines of 20 bytes; a byte of 0x80 or more keeps its follower.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < s.size() && static_cast<int>(lines.size()) < kSplitLines) {
    // A text of 45 plain bytes gives lines of 20, 20 and 5; what lies beyond the third line is not
    // shown. An empty text gives no lines.
    std::size_t taken = 0;
    const std::size_t from = at;
    while (at < s.size() && taken < kSplitLineBytes) {
      const std::size_t step = is_lead_byte(static_cast<unsigned char>(s[at])) ? 2 : 1;
      const std::size_t room = std::min(step, s.size() - at);
      at += room;
      taken += room;
    }
    lines.push_back(s.substr(from, at - from));
  }
  return lines;
}

text::TextStyle style_of(const render::RgbaColor& colour, float alpha, int effect, int size = 0) {
  text::TextStyle style;
  style.color = colour;
  style.opacity = alpha;
  style.effect = effect;
  style.size = size;
  return style;
}

render::RgbaColor row_colour(const FloatingTextStyle& row) {
  return {static_cast<std::uint8_t>(row.red), static_cast<std::uint8_t>(row.green),
          static_cast<std::uint8_t>(row.blue), static_cast<std::uint8_t>(row.alpha)};
}

// Pops in from 0.45 to 1.18 over 140 ms, settles to 1.0 by 280 ms, then sways by 0.07 either way.
// The pieces meet at both borders, so the size does not jump: at 70 ms it is 0.815, at 210 ms
// 1.09.
float emote_scale(std::uint32_t t) {
  const float f = static_cast<float>(t);
  if (t < 140) return 0.45f + 0.73f * f / 140.0f;
  if (t < 280) return 1.18f - 0.18f * (f - 140.0f) / 140.0f;
  return 1.0f + 0.07f * std::sin(0.006f * (f - 280.0f));
}

int code_points(std::string_view s) {
  int n = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

// The first `n` code points of `s`.
std::string code_point_prefix(const std::string& s, int n) {
  std::size_t at = 0;
  int seen = 0;
  while (at < s.size()) {
    if ((static_cast<unsigned char>(s[at]) & 0xC0u) != 0x80u) {
      // Stops at the start of the next code point, so the continuation bytes of the last one
      // wanted are kept. With n past the end the whole string is returned.
      if (seen == n) break;
      ++seen;
    }
    ++at;
  }
  return s.substr(0, at);
}

// The Cinzel face when it is there, else the default font.
int speech_font() {
  const text::ITextRenderer* r = text::resolve_truetype(kSpeechFont);
  return r != nullptr && r->is_loaded() ? kSpeechFont : 0;
}

struct Shift {
  int x = 0;
  int y = 0;
};

// The move that keeps a box of the anchored drawing on the screen. In the 3D
// view that drawing is scaled about its anchor, so the box is placed on the
// screen there and the move taken back into the drawing's units.
Shift bubble_shift(int left, int top, int width, int height) {
  render::ViewProjection p;
  // The moves are divided by p.a and p.e further down, so a zero or negative scale takes the
  // unscaled path.
  const bool scaled = render::project_world_point(0.0f, 0.0f, p) && p.valid && p.a > 0.0f && p.e > 0.0f;
  if (!scaled) {
    const ScreenSpot at = keep_on_screen(left, top, width, height);
    return {at.x - left, at.y - top};
  }
  const float screen_left = p.a * static_cast<float>(left) + p.b * static_cast<float>(top) + p.c;
  const float screen_top = p.d * static_cast<float>(left) + p.e * static_cast<float>(top) + p.f;
  const ScreenSpot at =
      keep_on_screen(static_cast<int>(std::lround(screen_left)), static_cast<int>(std::lround(screen_top)),
                     static_cast<int>(std::lround(p.a * static_cast<float>(width))),
                     static_cast<int>(std::lround(p.e * static_cast<float>(height))));
  // With p.a at 2, a box pushed 20 pixels to the right on the screen needs a move of 10 in the
  // drawing's units.
  return {static_cast<int>(std::lround((static_cast<float>(at.x) - screen_left) / p.a)),
          static_cast<int>(std::lround((static_cast<float>(at.y) - screen_top) / p.e))};
}

}  // namespace

// Breaks a line at most once, at the last space where the first part still fits. The second part
// is not broken again and may be wider than the limit; draw_speech_line sizes the bubble to the
// widest part.
std::vector<std::string> wrap_speech_line(const std::string& line, int width) {
  const int font = speech_font();
  if (measured_width(font, line, kSpeechSize) <= width) return {line};
  std::size_t cut = std::string::npos;
  for (std::size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1)) {
    if (measured_width(font, line.substr(0, at), kSpeechSize) > width) break;
    cut = at;
  }
  // Without a space, or with a first word already too wide, the line stays whole.
  if (cut == std::string::npos) return {line};
  return {line.substr(0, cut), line.substr(cut + 1)};
}

void FloatingTextList::draw_slots(int min_x, int min_y, int max_x, int max_y, std::uint32_t now,
                                  render::IRenderer* /*renderer*/) {
  // Slot 0 is never given out: add_slot returns it for failure.
  for (int i = 1; i < kFloatingTextSlots; ++i) {
    const FloatingText* t = slots_[static_cast<std::size_t>(i)].get();
    // A slot is drawn when set_slot_anchor stamped it in the current frame. The counter moves on
    // at the end of draw_damage_stacks, so slots have to be anchored and drawn before that call.
    if (t == nullptr || t->frame_stamp != frame_counter_) continue;
    if (t->anchor_x < min_x || t->anchor_x > max_x || t->anchor_y < min_y || t->anchor_y > max_y) {
      continue;
    }
    draw_slot(*t, now);
  }
}

void FloatingTextList::draw_slot_at(int slot, int x, int y, std::uint32_t now,
                                    render::IRenderer* /*renderer*/) {
  const FloatingText* t = get_slot(slot);
  if (t == nullptr) return;
  const render::ViewOptions& view = render::view_projection_state().options;
  // Works on a copy, so the stored anchor and frame stamp stay as they are for draw_slots. The
  // lift is kept from the slot, and neither the stamp nor the screen bounds are checked here.
  FloatingText placed = *t;
  placed.anchor_x = static_cast<std::int16_t>(x);
  placed.anchor_y = static_cast<std::int16_t>(y);
  placed.view_offset_x = view.point_offset_x;
  placed.view_offset_y = view.point_offset_y;
  draw_slot(placed, now);
}

void FloatingTextList::draw_slot(const FloatingText& t, std::uint32_t now) {
  const FloatingTextStyle* row = floating_text_style(t);
  if (row == nullptr) return;
  // Unsigned subtraction gives the right age even when the millisecond counter has wrapped between
  // the two times.
  const std::uint32_t age = now - t.created;
  if (age < row->delay) return;
  const std::uint32_t shown = age - row->delay;
  // With a rise of 10 over 200 ms, the text is 5 pixels up at 100 ms and stays at 10 from 200 ms
  // on. Testing the rise time first avoids a division by zero; the two title rows have a zero
  // there.
  const std::uint32_t rise =
      row->rise_time > 0 && shown < row->rise_time ? shown * row->rise / row->rise_time : row->rise;

  AnchorGuard anchor(t.anchor_x, t.anchor_y, t.view_offset_x, t.view_offset_y);
  const int x = t.anchor_x;
  const int y0 = t.anchor_y - t.lift;
  // The y of the last line; y grows downwards, so lift, height and rise all subtract. An anchor at
  // 300 with no lift, height 55 and a full rise of 15 gives 230.
  const int base = y0 - static_cast<int>(row->height) - static_cast<int>(rise);
  const int font = kFirstBitmapFont + static_cast<int>(row->font_column);

  if (row->split != 0) {
    const bool status = t.family == kStatusFamily;
    if (status && (t.status_kind == 1 || t.status_kind == 2)) {
      const text::TextStyle style =
          style_of(t.status_kind == 1 ? kCallOutOthers : kCallOutOwn, 1.0f, 2);
      text::draw_text(font, x - counted_half_width(t.text), base, t.text.c_str(), &style);
      return;
    }
    if (status && (t.status_kind == 5 || t.status_kind == 6)) {
      // Without a line feed, substr takes the whole text as the first line and the second is
      // skipped. The first line sits one step above base either way.
      const std::size_t feed = t.text.find('\n');
      const std::string first = t.text.substr(0, feed);
      const text::TextStyle first_style = style_of(kTitleFirst, 1.0f, 4);
      text::draw_text(font, x - counted_half_width(first), base - kLineStep, first.c_str(),
                      &first_style);
      if (feed != std::string::npos) {
        const std::string second = t.text.substr(feed + 1);
        const text::TextStyle second_style = style_of(kTitleSecond, 1.0f, 4);
        text::draw_text(font, x - counted_half_width(second), base, second.c_str(),
                        &second_style);
      }
      return;
    }
    const bool plain = ConfigManager::get().display.detailLevel == 0;
    const text::TextStyle style = style_of(row_colour(*row), plain ? 1.0f : 0.7f, plain ? 2 : 0);
    const std::vector<std::string> lines = split_lines(t.text);
    const int n = static_cast<int>(lines.size());
    for (int k = 1; k <= n; ++k) {
      const std::string& line = lines[static_cast<std::size_t>(k - 1)];
      const int half = row->font_column != 0 ? measured_width(font, line, 0) / 2
                                             : counted_half_width(line);
      // The last line sits on base and the others stack upwards: three lines land at base - 32,
      // base - 16 and base.
      text::draw_text(font, x - half, base - kLineStep * (n - k), line.c_str(), &style);
    }
    return;
  }

  // The chat path: TrueType with inline emoji.
  const int h = measured_height(0, "Ay", 0);
  const text::TextStyle style = style_of(row_colour(*row), 1.0f, 3);
  if (t.family == kChatFamily && t.chat_style == kEmoteChatStyle) {
    const int emoji = qm::options::single_emoji_index(t.text);
    if (emoji >= 0) {
      // Starts at 20 pixels, peaks at 54 after 140 ms and settles around 46. The y below subtracts
      // the size, so the sprite grows upwards from its foot.
      const int size = static_cast<int>(kEmoteBaseSide * emote_scale(shown));
      const int bob = static_cast<int>(-3.0 * std::sin(0.005 * static_cast<double>(shown)));
      qm::options::draw_emoji(emoji, x - size / 2,
                              y0 - bob - size - static_cast<int>(row->height) -
                                  static_cast<int>(rise),
                              size);
      return;
    }
  }
  const bool emoji = qm::options::has_emoji(t.text);
  const int emoji_size = emoji ? h + 9 : (h == 0 ? 14 : h);
  const int line_height = emoji ? h + 11 : h + 1;
  // Counted with the same width and emoji size as the drawing below, so the block's height fits
  // the lines drawn. The minimum of one keeps room for a line when the count is 0.
  const int n = std::max(1, qm::options::emoji_text_line_count(t.text, kChatWrapWidth, emoji_size));
  const int top = y0 - n * line_height - static_cast<int>(row->height) - static_cast<int>(rise);
  qm::options::draw_emoji_text_wrapped(t.text, x, top, kChatWrapWidth, line_height, emoji_size,
                                       style);
}

void FloatingTextList::draw_damage_stacks(std::uint32_t now, render::IRenderer* /*renderer*/) {
  const ConfigManager::InterfaceSection& ui = ConfigManager::get().interface;
  const float size_factor = static_cast<float>(ui.damageTextSize) / 100.0f;
  // Without the loaded sprites the chosen style cannot be drawn, so the hits fall back to the
  // plain words below.
  const bool styled = ui.damageTextStyle != 0 && qm::hud::damage_text_sprite_loaded();
  for (const auto& [owner, stack] : damage_stacks_) {
    if (stack.frame_stamp != frame_counter_) continue;
    if (styled) {
      std::array<qm::hud::DamageTextEntry, kDamageEntries> records{};
      int count = 0;
      for (const DamageEntry& e : stack.entries) {
        if (e.active == 0) continue;
        std::uint8_t kind = e.style;
        // Relies on the order of the style constants: kinds up to kDamageMarker turn into
        // kDamageOnPlayer when the player is the one hit, and higher ones keep their own kind.
        if (owner == player_id && kind <= kDamageMarker) kind = kDamageOnPlayer;
        records[static_cast<std::size_t>(count++)] = {kind, e.amount, e.time, e.combo};
      }
      if (count == 0) continue;
      AnchorGuard anchor(stack.anchor_x, stack.anchor_y, stack.view_offset_x, stack.view_offset_y);
      text::TextScaleGuard scale(map3d::text_scale());
      qm::hud::draw_damage_text(ui.damageTextStyle, records.data(), count,
                                static_cast<float>(stack.anchor_x),
                                static_cast<float>(stack.anchor_y - kStyledHitLift),
                                size_factor * 0.5f, now);
      continue;
    }
    AnchorGuard anchor(stack.anchor_x, stack.anchor_y, stack.view_offset_x, stack.view_offset_y);
    text::TextScaleGuard scale(map3d::text_scale() * 1.3f * size_factor);
    for (const DamageEntry& e : stack.entries) {
      if (e.active == 0) continue;
      const std::uint32_t d = now - e.time;
      // A hit can stay in its stack past this limit until expire switches it off, so its age is
      // checked here too.
      if (d >= kHitShownMs) continue;
      const int font = e.severity == 0 ? 6 : e.severity == 1 ? 5 : 4;
      const int lift = std::min<int>(static_cast<int>(d) / kHitRiseDivisor, kHitRise);
      const text::TextStyle style = style_of(e.crush != 0 ? kCrushColour : kHitColour, 1.0f, 2);
      text::draw_text(font, stack.anchor_x - counted_half_width(e.text),
                      stack.anchor_y - lift - kHitHeight, e.text.c_str(), &style);
    }
  }
  // Closes the frame for slots as well as stacks: the stamps set so far are now out of date, and
  // draw_slots and this method skip whatever is not anchored again. Call it once per frame, after
  // draw_slots.
  ++frame_counter_;
}

void FloatingTextList::draw_speech_line(const ObjectSpeech& speech, std::uint32_t elapsed,
                                        render::IRenderer* renderer) {
  const std::string& line = speech.lines[static_cast<std::size_t>(speech.line_index)];
  const int c = code_points(line);
  // After 380 ms ten code points are visible. In the first 38 ms there are none, and the bubble is
  // not drawn either.
  const int visible = std::min<int>(c, static_cast<int>(elapsed / kSpeechMsPerCodePoint));
  if (visible <= 0) return;
  const int font = speech_font();
  // Wrapped and measured from the whole line, not the visible part, so the bubble has its final
  // size from the start and no word jumps to the next line while it is typed.
  const std::vector<std::string> parts = wrap_speech_line(line, kSpeechWrapWidth);
  int w = 0;
  for (const std::string& part : parts) w = std::max(w, measured_width(font, part, kSpeechSize));
  const int h = measured_height(font, "H", kSpeechSize);
  const int count = static_cast<int>(parts.size());
  const int b = h + 12 + (count - 1) * (h + 6);
  // A talker at the screen's edge keeps its bubble, and the lines in it, on
  // the screen as tooltips are kept.
  const Shift shift = bubble_shift(speech.anchor_x - (w + kBubblePadding) / 2, speech.anchor_y - kSpeechLift,
                                   w + kBubblePadding, b);
  const int left = speech.anchor_x - (w + kBubblePadding) / 2 + shift.x;
  const int top = speech.anchor_y - kSpeechLift + shift.y;
  const int centre_x = speech.anchor_x + shift.x;
  if (renderer != nullptr) {
    for (int j = 0; j < b; ++j) {
      const double f = static_cast<double>(j) / b;
      // The box is filled row by row so that it leans: the top row starts 9 pixels in and reaches
      // the full right side, and further down both ends slide left.
      const int x1 = left + static_cast<int>(kBubbleSlant * (1.0 - f));
      const int x2 = left + w + kBubblePadding - static_cast<int>(kBubbleSlant * f);
      const render::RgbaColor& colour = j == 0 || j == b - 1 ? kBubbleEdge : kBubbleBody;
      renderer->fill_rect(x1, top + j, x2 - x1, 1, &colour);
    }
  }
  const text::TextStyle style = style_of(kSpeechColour, 1.0f, 0, kSpeechSize);
  // The visible count is used up part by part. The space dropped at a wrap is in the count but in
  // no part, so a wrapped line is complete one step early.
  int left_to_show = visible;
  for (int k = 0; k < count && left_to_show > 0; ++k) {
    const std::string& part = parts[static_cast<std::size_t>(k)];
    const std::string shown = code_point_prefix(part, left_to_show);
    left_to_show -= code_points(shown);
    if (shown.empty()) continue;
    // Centred on the visible letters, so each part grows outwards from the middle as it is typed.
    const int x = centre_x - measured_width(font, shown, kSpeechSize) / 2;
    const int y = top - (13 - h) + 6 + k * (h + 6);
    text::draw_text(font, x, y, shown.c_str(), &style);
  }
}

void FloatingTextList::draw_speech(std::uint32_t now, render::IRenderer* renderer) {
  std::vector<std::function<void()>> finished;
  for (auto it = speeches_.begin(); it != speeches_.end();) {
    ObjectSpeech& speech = it->second;
    if (speech.line_index >= speech.lines.size()) {
      // Moved out first, because erase destroys the speech and its callback with it.
      if (speech.on_done) finished.push_back(std::move(speech.on_done));
      it = speeches_.erase(it);
      continue;
    }
    const std::string& line = speech.lines[static_cast<std::size_t>(speech.line_index)];
    const std::uint32_t elapsed = now - speech.line_start;
    const std::uint32_t length =
        kSpeechMsPerCodePoint * static_cast<std::uint32_t>(code_points(line)) + kSpeechHoldMs;
    if (elapsed < length) {
      // Speeches carry no frame stamp: one is drawn at the last anchor set_speech_anchor gave it,
      // even if that was frames ago.
      AnchorGuard anchor(speech.anchor_x, speech.anchor_y, 0.0f, 0.0f);
      draw_speech_line(speech, elapsed, renderer);
      ++it;
      continue;
    }
    // One call advances at most one line, and the next line's clock starts now, not where the last
    // one ended. After a long pause no line is skipped, and the new one shows from the next call
    // on.
    ++speech.line_index;
    speech.line_start = now;
    if (speech.line_index >= speech.lines.size()) {
      if (speech.on_done) finished.push_back(std::move(speech.on_done));
      it = speeches_.erase(it);
    } else {
      ++it;
    }
  }
  // After the walk, so a callback may start a new speech.
  for (auto& done : finished) done();
}
