// The guide's docked bubble and its minimised tab, drawn on top of every
// window once a frame; the layout is shared with the click handling, so a hit
// test and the drawing of one frame always agree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/utf8_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/options/tr.h"
#include "client/windows/tutorial/city_guide_view.h"
#include "client/windows/tutorial/demos.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/portal_map.h"
#include "client/windows/tutorial/spotlight.h"
#include "client/world/player/player_record.h"

namespace qm::client::navi {

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kInk{232, 230, 221, 255};
constexpr RgbaColor kBronze{80, 60, 30, 255};
constexpr RgbaColor kSkipGrey{140, 140, 140, 255};
constexpr RgbaColor kBackdrop{6, 5, 4, 255};
constexpr RgbaColor kTabFill{0, 0, 0, 165};

constexpr const char* kTitle = "Navi";
constexpr int kTitleFont = -3;
constexpr int kTitleSize = 16;
constexpr int kTabFont = -1;
constexpr int kTabSize = 15;
constexpr int kBodyFont = 0;
constexpr std::uint8_t kCentredAcross = 1;

// Step texts with the points suffix are written here; longer ones are cut.
constexpr std::size_t kTextBufferSize = 220;

// The opening animation takes this long; the portrait, title and text wait until its eased
// progress reaches the share below.
constexpr float kRevealMs = 320.0f;
constexpr float kRevealShowsContent = 0.15f;
constexpr std::uint32_t kTypingDelayMs = 106;
constexpr std::uint32_t kTypedBytesPerSecond = 34;
constexpr int kMinBubbleHeight = 34;
// Beside the title's width: the portrait and the gaps around it and the title.
constexpr int kTitleRoom = 49;
constexpr int kTopMargin = 7;
constexpr int kTab = 32;
constexpr std::uint32_t kPortraitFrameMs = 180;
constexpr int kPortraitFramesMax = 4;
constexpr int kPortraitFallbackW = 17;
constexpr int kPortraitFallbackH = 33;
constexpr std::uint32_t kMenuHelpNoteMs = 3000;
constexpr std::uint32_t kMenuHelpVoiceTailMs = 250;
constexpr std::uint32_t kReminderNoteMs = 8000;
constexpr std::uint32_t kReminderVoiceTailMs = 700;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The clock is cut to 32 bits; the unsigned difference survives its wrap.
std::uint32_t since_step_start() { return now_ms() - state().step_start_ms; }

const char* tr_or_english(const char* english) {
  const char* t = tr(english);
  return t != nullptr ? t : english;
}

RgbaColor with_alpha(RgbaColor c, int alpha) {
  // Clamped before the narrowing cast, which would otherwise wrap 300 round to 44.
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

struct Size {
  int w = 0;
  int h = 0;
};

// measure_text packs both sizes into 64 bits, width in the low half and height in the high half:
// 0x0000001000000028 is 40 wide and 16 high.
Size measure(int font, const char* s, int size) {
  const std::uint64_t m = text::measure_text(font, s, size, false);
  return {static_cast<std::int32_t>(m & 0xFFFFFFFFu), static_cast<std::int32_t>(m >> 32)};
}

text::TextStyle style_of(RgbaColor colour, int alpha, int size = 0) {
  text::TextStyle style;
  style.color = with_alpha(colour, alpha);
  style.opacity = static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f;
  style.size = size;
  return style;
}

// A note takes the bubble over from the running step. While minimised it does not count, so the
// overlay goes on to the tab instead.
bool note_mode() {
  const NaviState& s = state();
  return !s.note_text.empty() && !s.minimized;
}

// The longest prefix of at most `limit` bytes that does not split a character.
std::size_t utf8_prefix(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s.size();
  // s[n] is the first byte left out; if it continues a character, the cut would split that
  // character. With "aé" (3 bytes) and limit 2, n steps back from 2 to 1 and only "a" is kept.
  std::size_t n = limit;
  while (n > 0 && text::is_utf8_continuation(static_cast<unsigned char>(s[n]))) --n;
  return n;
}

void fill(CGame& game, int x, int y, int w, int h, RgbaColor c) { game.renderer->fill_rect(x, y, w, h, &c); }
void outline(CGame& game, int x, int y, int w, int h, RgbaColor c) {
  game.renderer->draw_rect(x, y, w, h, &c, 1);
}

void draw_tab(CGame& game) {
  const auto& screen = qm::shared::render::get_screen_layout();
  // The same corner is worked out in tab_label_rect; change both together or the label comes away
  // from the tab.
  const int x0 = screen.logical_width / 100;
  const int y0 = screen.logical_height * 14 / 100;
  fill(game, x0, y0, kTab, kTab, kTabFill);
  outline(game, x0, y0, kTab, kTab, kBronze);
  draw_portrait(game, x0 + 4, y0 + 4, 0.0f, 24, 24);

  const NaviRect box = tab_label_rect(game);
  fill(game, box.x, box.y, box.w, box.h, kTabFill);
  outline(game, box.x, box.y, box.w, box.h, kBronze);
  const Size n = measure(kTabFont, kTitle, kTabSize);
  const text::TextStyle style = style_of(kGold, 255, kTabSize);
  text::draw_text_in_rect(kTabFont, box.x, box.y + (box.h - n.h) / 2 + 2, box.w, box.h, kTitle, &style,
                          kCentredAcross);
}

// A thin bar along the bottom edge that fills as `elapsed` nears `limit`.
void draw_timer(CGame& game, const BubbleLayout& l, std::uint32_t elapsed, std::uint32_t limit, float s) {
  // A limit of 0 means no timer. The second test also keeps the filled part below the full width.
  if (limit == 0 || elapsed >= limit) return;
  draw_soft_bar(game, l.x, l.y + l.h, l.w, 2, 0, 0, 0, 0.45f * s);
  // Multiplied in 64 bits, since width times milliseconds can pass 32. A 600 px bubble at 2000 of
  // 8000 ms fills 150 px.
  const int filled = static_cast<int>(static_cast<std::int64_t>(l.w) * elapsed / limit);
  draw_soft_bar(game, l.x, l.y + l.h, filled, 2, kGold.r, kGold.g, kGold.b, 0.9f * s);
}

}  // namespace

// The first view that applies wins: city guide, note, minimised tab, portal map, then the step's
// bubble. Notes come before the is_running test, so they also show when no tutorial runs.
void draw_overlay(CGame& game) {
  if (game.renderer == nullptr) return;
  NaviState& s = state();
  if (s.city_map_index >= 0 && draw_city_guide(game)) return;

  if (note_mode()) {
    NaviRect row;
    if (s.menu_help_row >= 0 && resolve_focus_rect(game, current_step(), row)) draw_note_spotlight(game, row);
    draw_bubble(game, bubble_layout(game));
    return;
  }
  if (!is_running()) return;

  // A frame without the portal map must leave no stale hit areas behind.
  s.portal_map = {};
  s.portal_bubble = {};
  s.portal_next = {};
  s.portal_skip = {};
  s.portal_close = {};

  // Comes after the clearing above, so no portal map area can be hit while only the tab shows.
  if (s.minimized) {
    draw_tab(game);
    return;
  }
  const NaviStep& step = current_step();
  if (!gate_passes(game, step)) return;
  // When the portal map is not drawn, the step falls through to its ordinary spotlight and bubble.
  if (step.big_map_portal >= 0 && draw_portal_map(game, step.big_map_portal)) return;

  NaviRect focus;
  if (resolve_focus_rect(game, step, focus)) draw_step_spotlight(game, step, focus);
  if (step.demo_camera) draw_camera_demo(game);
  if (!step.demo_key.empty()) draw_key_demo(game, step);

  // Drawn last so that the bubble lies over the spotlight and the demos.
  draw_bubble(game, bubble_layout(game));
}

// The pointer is borrowed: it may lead into the note text, the step's own text or the static
// buffer, which the next call for a step with points overwrites. Copy it to keep it.
const char* bubble_text(CGame& game) {
  static char buffer[kTextBufferSize];
  const NaviState& s = state();
  if (note_mode()) return s.note_text.c_str();
  const NaviStep& step = current_step();
  const char* shown = tr_or_english(step.text.c_str());
  if (!step.show_points) return shown;

  const int points = game.player != nullptr ? game.player->levelup_points : 0;
  std::string whole = shown;
  whole += "  (";
  whole += tr_or_english("Points left");
  whole += ": ";
  whole += std::to_string(points);
  whole += ')';
  // Cut where a character ends, so a long translation never ends in half a glyph.
  const std::size_t n = utf8_prefix(whole, kTextBufferSize - 1);
  whole.copy(buffer, n);
  buffer[n] = '\0';
  return buffer;
}

// Works from the whole text, not the part typed so far, so the bubble keeps its size while the
// text appears. Positions include the player's drag offset.
BubbleLayout bubble_layout(CGame& game) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int W = screen.logical_width;
  const int H = screen.logical_height;
  const NaviState& s = state();

  const Size nav = measure(kTitleFont, kTitle, kTitleSize);
  const Size nxt = measure(kBodyFont, tr_or_english("Next"), 0);
  const Size skp = measure(kBodyFont, tr_or_english("Skip tutorial"), 0);
  const char* body = bubble_text(game);
  const Size txt = measure(kBodyFont, body, 0);

  const bool note = note_mode();
  const bool show_next = !note && current_step().advance == NaviAdvance::next;

  BubbleLayout l;
  const int lead = nav.w + kTitleRoom;
  // At least 68% and at most 96% of the screen width. On a 1000 px screen with a lead of 80, a 500
  // px text gives 680; a 1200 px text gives 960 and wraps within 880.
  const int bw = std::min(std::max(lead + txt.w, W * 68 / 100), W * 96 / 100);
  const int avail = bw - lead;
  const int text_h = std::max(txt.h, text::measure_wrapped_height(kBodyFont, body, avail));
  const int btn_h = note ? 0 : nxt.h + 4;
  const int content = text_h + (note ? 0 : btn_h + 2);
  const int bh = std::max(kMinBubbleHeight, content + 10);

  l.w = bw;
  l.h = bh;
  // The drag offset is relative to the centred position. The inner max keeps the upper bound from
  // going below 0 when the bubble is larger than the screen; std::clamp requires ordered bounds.
  l.x = std::clamp(s.drag_dx + (W - bw) / 2, 0, std::max(W - bw, 0));
  l.y = std::clamp(s.drag_dy + kTopMargin, 0, std::max(H - bh, 0));
  const int top = l.y + (bh - content) / 2;

  l.portrait_x = l.x + 9;
  l.portrait_y = l.y + (bh - 26) / 2;
  l.title_x = l.x + 31;
  // Centres the title on the text block. Text no more than 2 px taller than its unwrapped height
  // counts as one line, and the title then moves up by 1 px.
  l.title_y = top + (text_h - nav.h) / 2 - (text_h <= txt.h + 2 ? 1 : 0);

  l.text_x = l.x + 40 + nav.w;
  l.text_y = top;
  l.text_w = avail;
  l.text_h = text_h;

  const int row = top + text_h + 2;
  // draw_bubble takes a width above 0 as the sign that a button exists, so the fields are filled
  // only for buttons that are shown.
  if (show_next) {
    l.next_x = l.text_x;
    l.next_y = row;
    l.next_w = nxt.w + 14;
    l.next_h = btn_h;
  }
  if (!note) {
    // Next is 14 px wider than its label, so 22 leaves a gap of 8 px. Without Next, the skip label
    // takes its place at the text's left edge.
    l.skip_x = l.text_x + (show_next ? nxt.w + 22 : 0);
    l.skip_y = row;
    l.skip_w = skp.w + 4;
    l.skip_h = btn_h;
  }
  l.counter_right = l.x + bw - 9;
  l.counter_y = row + 2;
  return l;
}

// Always refers to a real object: an empty step when there are none, otherwise the step at the
// index clamped into the list.
const NaviStep& current_step() {
  static const NaviStep none;
  const NaviState& s = state();
  if (s.steps.empty()) return none;
  const int last = static_cast<int>(s.steps.size()) - 1;
  return s.steps[static_cast<std::size_t>(std::clamp(s.current_index, 0, last))];
}

void draw_bubble(CGame& game, const BubbleLayout& l) {
  if (game.renderer == nullptr) return;
  const NaviState& st = state();
  const std::uint32_t e = since_step_start();
  const float x = std::clamp(static_cast<float>(e) / kRevealMs, 0.0f, 1.0f);
  // Cubic ease-out, fast at first and slow at the end: halfway through, at 160 ms, s is already
  // 0.875.
  const float s = 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);

  draw_soft_bar(game, l.x, l.y, l.w, l.h, kBackdrop.r, kBackdrop.g, kBackdrop.b, s);
  const int g = static_cast<int>(std::trunc(static_cast<float>(l.w) * s));
  // The gold edges grow outwards from the middle: at s = 0.5 a 600 px bubble has 300 px lines
  // starting 150 px in.
  const int gx = l.x + (l.w - g) / 2;
  draw_soft_bar(game, gx, l.y, g, 1, kGold.r, kGold.g, kGold.b, 0.95f);
  draw_soft_bar(game, gx, l.y + l.h - 1, g, 1, kGold.r, kGold.g, kGold.b, 0.6f);
  // Reached about 17 ms into the step; before that only the backdrop and the edges are drawn.
  if (s < kRevealShowsContent) return;

  draw_portrait(game, l.portrait_x, l.portrait_y, 0.0f, 13, 26);
  const int A = static_cast<int>(std::trunc(s * 255.0f));
  const text::TextStyle title = style_of(kGold, A, kTitleSize);
  text::draw_text(kTitleFont, l.title_x, l.title_y, kTitle, &title);

  const std::string body = bubble_text(game);
  const std::int64_t n = static_cast<std::int64_t>(body.size());
  std::int64_t shown = 0;
  if (e >= kTypingDelayMs) {
    const std::int64_t typing = e - kTypingDelayMs;
    // With a voice the typing is spread over its length: 120 bytes over 6000 ms show 60 after 3000
    // ms. Without one it runs at 34 bytes a second. Both count from the end of the typing delay.
    shown = st.voice_ms > 0 ? typing * n / st.voice_ms : typing * kTypedBytesPerSecond / 1000;
  }
  shown = std::clamp<std::int64_t>(shown, 0, n);
  if (shown > 0) {
    const std::string typed = body.substr(0, static_cast<std::size_t>(shown));
    const text::TextStyle ink = style_of(kInk, A);
    text::draw_text_wrapped(kBodyFont, l.text_x, l.text_y, l.text_w, l.text_h, typed.c_str(), &ink, 0);
  }
  // An empty text counts as complete at once.
  const bool complete = shown >= n;

  if (note_mode()) {
    // A note lasts its minimum time or its voice plus a tail, whichever is longer: with a 5000 ms
    // voice, 5250 ms for menu help but 8000 ms for a reminder. Here the limit only feeds the timer
    // bar; the note is not closed.
    const std::uint32_t limit =
        !st.menu_help_id.empty() ? std::max(kMenuHelpNoteMs, st.voice_ms + kMenuHelpVoiceTailMs)
                                 : std::max(kReminderNoteMs, st.voice_ms + kReminderVoiceTailMs);
    draw_timer(game, l, e, limit, s);
    return;
  }

  if (l.next_w > 0) {
    outline(game, l.next_x, l.next_y, l.next_w, l.next_h, with_alpha(kBronze, A));
    // The label stays dim until the whole text is shown, then brightens.
    const int label_alpha = static_cast<int>(std::trunc((complete ? 255.0f : 130.0f) * s));
    const text::TextStyle label = style_of(kGold, label_alpha);
    text::draw_text_in_rect(kBodyFont, l.next_x, l.next_y + 2, l.next_w, l.next_h, tr_or_english("Next"), &label,
                            kCentredAcross);
  }
  if (l.skip_w > 0) {
    const text::TextStyle skip = style_of(kSkipGrey, A);
    text::draw_text(kBodyFont, l.skip_x, l.skip_y + 2, tr_or_english("Skip tutorial"), &skip);
  }

  const int count = static_cast<int>(st.steps.size());
  // Two ten-digit numbers and the separator make 23 characters, which leaves just enough for the
  // terminator.
  char counter[24];
  std::snprintf(counter, sizeof counter, "%d / %d", st.current_index + 1, count);
  const text::TextStyle counter_style = style_of(kGold, static_cast<int>(std::trunc(190.0f * s)));
  // Text is placed by its left edge, so the measured width is taken off to align the counter on
  // the right.
  text::draw_text(kBodyFont, l.counter_right - measure(kBodyFont, counter, 0).w, l.counter_y, counter,
                  &counter_style);
  // The reward line appears on the last step only, below the bubble.
  if (st.current_index + 1 >= count && st.reward_gold > 0) {
    char reward[48];
    std::snprintf(reward, sizeof reward, "+%d %s", st.reward_gold, tr_or_english("Gold"));
    draw_currency_text_centered(&game, kBodyFont, l.x, l.y + l.h + 4, l.w, reward, style_of(kGold, A));
  }

  draw_timer(game, l, e, step_duration_ms(), s);
}

// A positive scale draws at that scale from the bottom centre of the box; 0 fits the sprite into
// the box and centres it.
void draw_portrait(CGame& game, int x, int y, float scale, int box_w, int box_h) {
  qm::shared::sprite::ISprite* sheet = game.sprites.get(kPortraitSprite);
  if (sheet == nullptr) return;
  // The first call only starts the load and draws nothing; a later frame shows the portrait once
  // the sheet is ready.
  if (!sheet->is_loaded()) {
    sheet->load_async(false);
    return;
  }
  const int frames = sheet->frame_count();
  // A sheet without frames has nothing to show.
  if (frames <= 0) return;
  const int used = std::min(frames, kPortraitFramesMax);
  // Taken from the shared clock, so every portrait on screen shows the same frame; four frames
  // repeat every 720 ms.
  const int frame = static_cast<int>(now_ms() / kPortraitFrameMs % static_cast<std::uint32_t>(used));

  qm::shared::sprite::SpriteDrawParams params;
  if (scale > 0.0f) {
    params.scale = scale;
    sheet->draw(x + box_w / 2, y + box_h, frame, &params);
    return;
  }
  int fw = 0;
  int fh = 0;
  // The largest width and height over all frames used set the scale; fitting each frame by itself
  // would make the portrait change size as it animates.
  for (int i = 0; i < used; ++i) {
    const qm::shared::sprite::FrameRect r = sheet->frame_rect(i);
    fw = std::max(fw, static_cast<int>(r.width));
    fh = std::max(fh, static_cast<int>(r.height));
  }
  if (fw <= 0) fw = kPortraitFallbackW;
  if (fh <= 0) fh = kPortraitFallbackH;
  // The tighter side decides: a 17 by 33 frame in a 13 by 26 box allows 0.79 by height but 0.76 by
  // width, so 0.76 is used.
  const float k = std::min(static_cast<float>(box_h) / static_cast<float>(fh),
                           static_cast<float>(box_w) / static_cast<float>(fw));
  params.scale = k;
  params.ignore_pivot = true;
  const int dx = (box_w - static_cast<int>(std::trunc(k * static_cast<float>(fw)))) / 2;
  const int dy = (box_h - static_cast<int>(std::trunc(k * static_cast<float>(fh)))) / 2;
  sheet->draw(x + dx, y + dy, frame, &params);
}

// Draws a bar in columns 3 px wide whose alpha fades out towards both ends.
void draw_soft_bar(CGame& game, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   float alpha) {
  // Written as a negated comparison so that a NaN alpha is turned away too.
  if (game.renderer == nullptr || w <= 0 || h < 1 || !(alpha > 0.0f)) return;
  int edge = w * 14 / 100;
  // Never 0, since the fade divides by it: a 100 px bar fades over 14 px at each end, one under 15
  // px over 1.
  if (edge < 2) edge = 1;
  const float a = alpha * 255.0f;
  for (int o = 0; o < w; o += 3) {
    const int rest = w - o;
    float f = 1.0f;
    if (o < edge) {
      f = static_cast<float>(o) / static_cast<float>(edge);
    } else if (o > w - edge) {
      f = static_cast<float>(rest) / static_cast<float>(edge);
    }
    // Squaring softens the fade: halfway through the edge the alpha is a quarter. The first column
    // has f = 0 and is therefore skipped.
    const int column = static_cast<int>(std::trunc(a * f * f));
    if (column <= 2) continue;
    const RgbaColor c{r, g, b, static_cast<std::uint8_t>(std::min(column, 255))};
    // The last column is cut to what is left, so a 100 px bar ends with a 1 px column and does not
    // overrun.
    game.renderer->fill_rect(x + o, y, std::min(rest, 3), h, &c);
  }
}

// Rises from 0 to the amplitude in half a period and falls back: with 10 and 1000 ms it gives 5 at
// 250, 10 at 500 and 5 at 750. The guard keeps the modulo from dividing by 0.
int triangle_wave(int amplitude, int period_ms) {
  if (period_ms <= 0) return 0;
  const auto c = static_cast<int>(qm::shared::get_time_ms() % period_ms);
  const float p = static_cast<float>(period_ms);
  const float t = c < period_ms / 2 ? 2.0f * static_cast<float>(c) / p : 2.0f - 2.0f * static_cast<float>(c) / p;
  return static_cast<int>(std::trunc(static_cast<float>(amplitude) * t));
}

NaviRect tab_label_rect(CGame&) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int x0 = screen.logical_width / 100;
  const int y0 = screen.logical_height * 14 / 100;
  const Size n = measure(kTabFont, kTitle, kTabSize);
  // Capped at the tab's height, so the label centred beside it never sticks out above or below.
  const int h = std::min(n.h + 8, kTab);
  return {x0 + kTab, y0 + (kTab - h) / 2, n.w + 10, h};
}

}  // namespace qm::client::navi
