/*
 * Shows the waiting banner and handles its cancel box. Nothing is kept between frames: the text
 * and the title's dots are worked out anew from the queue record, its arrival time and the clock.
 * Drawing and clicking both ask queue_cancel_box_hovered with the renderer's width and the scaled
 * mouse position, so the box lights up exactly where a press counts.
 */
#include "client/windows/arena/queue_banner.h"

#include <cmath>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/nine_slice.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_hud_texts.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/match_banner.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

using qm::shared::render::RgbaColor;

// Measured from the middle of the screen. The circle is drawn around cx + 174 and 84, the middle
// of this box, as separate numbers, so moving the box means changing those too.
constexpr float kBoxLeft = 164.0f;
constexpr float kBoxTop = 74.0f;
constexpr float kBoxSize = 20.0f;
constexpr std::uint32_t kDotMs = 450;
constexpr std::uint32_t kTitleColour = 0xFFEAE4D8;
constexpr std::uint32_t kLineColour = 0xFFB9B3AB;
constexpr std::uint32_t kMarkIdle = 0xFFC8C0B2;
constexpr int kTitleFont = -3;
constexpr int kTitleSize = 15;

// Each channel times 0.35, truncated, alpha 242.
RgbaColor dark_of(const RgbaColor& t) {
  // A channel of 200 becomes 70. The accent's own alpha is not used.
  return {static_cast<std::uint8_t>(t.r * 0.35f), static_cast<std::uint8_t>(t.g * 0.35f),
          static_cast<std::uint8_t>(t.b * 0.35f), 242};
}

// Each channel 30 % of the way to white, truncated, alpha 204.
RgbaColor light_of(const RgbaColor& t) {
  // 100 becomes 146 and 255 stays 255; moving towards white cannot overflow the byte.
  const auto up = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) * 0.3f); };
  return {up(t.r), up(t.g), up(t.b), 204};
}

void image(CGame& game, const char* path, float x, float y, float w, float h, int sw, int sh,
           const RgbaColor& tint, bool mirrored = false) {
  game.renderer->draw_image(path, x, y, w, h, 0, 0, sw, sh, &tint, mirrored, false, nullptr, 0.0f, 0.0f);
}

}  // namespace

// The right edge is left out and the bottom row 93 is included, which makes 20 whole pixels both
// ways. On a 1920-wide screen x runs from 1124 to 1143.
bool queue_cancel_box_hovered(float screen_width, int mouse_x, int mouse_y) {
  const float left = screen_width / 2.0f + kBoxLeft;
  const auto x = static_cast<float>(mouse_x);
  return x >= left && x < left + kBoxSize && mouse_y >= 74 && mouse_y <= 93;
}

int queue_wait_seconds(const ArenaQueueRecord& queue, std::uint32_t arrival_ms, std::uint32_t now_ms) {
  // A record stamped later than now counts as just arrived; the unsigned subtraction would
  // otherwise wrap to a huge wait. With 60 seconds in the record and 5900 ms since arrival the
  // result is 5 + 60 = 65.
  const std::uint32_t since = now_ms >= arrival_ms ? now_ms - arrival_ms : 0;
  return static_cast<int>(since / 1000) + queue.queue_seconds;
}

// One dot for 0 to 449 ms, two up to 899, three up to 1349, then one again.
int queue_title_dots(std::uint32_t now_ms) { return static_cast<int>((now_ms / kDotMs) % 3 + 1); }

std::string queue_banner_line(const ArenaQueueRecord& queue, int wait_seconds) {
  using qm::shared::text::translate_text;
  char clock[24];
  // Minutes are not split into hours, so 3725 seconds reads 62:05.
  std::snprintf(clock, sizeof clock, "%d:%02d", wait_seconds / 60, wait_seconds % 60);
  // The record's arena number is not an index itself; arena_map_row turns it into a row of the
  // table.
  const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(arena_map_row(queue.arena))];
  std::string out = translate_text(arena_hud_text::kInQueue);
  out += ' ';
  out += clock;
  out += arena_hud_text::kQueueSeparator;
  out += translate_text(arena.short_name);
  out += arena_hud_text::kQueueSeparator;
  // Any mode other than 0 takes the second name.
  out += arena_hud_text::kModeNames[queue.mode != 0 ? 1 : 0];
  out += arena_hud_text::kQueueSeparator;
  out += translate_text(arena_hud_text::kFirstTo);
  out += ' ';
  out += std::to_string(queue.rounds_to_win);
  return out;
}

void draw_queue_banner(CGame& game, const ArenaQueueRecord& queue, std::uint32_t arrival_ms) {
  if (game.renderer == nullptr) return;
  const float w = static_cast<float>(game.renderer->get_width());
  const float cx = w / 2.0f;
  // Cut to 32 bits to be comparable with arrival_ms. The same value drives the dots and the wait,
  // so they agree within a frame.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const std::uint32_t accent = arena_accent_colour();
  const RgbaColor t = rgba_of_argb(accent);
  const RgbaColor dark = dark_of(t);
  const RgbaColor light = light_of(t);
  {
    RecolorScope plain(false);
    RgbaColor glow = t;
    glow.a = 46;
    image(game, kBannerGlowPath, cx - 150.0f, 24.0f, 300.0f, 120.0f, 226, 226, glow);
    // Two 200-wide halves meet at the centre, the left one mirrored. The upper line below spans
    // 360 and the lower one 320, inset by 20 at each end.
    image(game, kBannerGradPath, cx, 61.0f, 200.0f, 46.0f, 243, 32, dark);
    image(game, kBannerGradPath, cx - 200.0f, 61.0f, 200.0f, 46.0f, 243, 32, dark, true);
    draw_nine_slice_piece(game.renderer, kBannerLineTopPath, 64, 12, 10, 0, 10, 0, cx - 180.0f, 58.0f, 360.0f, 6.0f,
                          0.5f, light);
    draw_nine_slice_piece(game.renderer, kBannerLineBottomPath, 32, 12, 10, 0, 10, 0, cx - 160.0f, 104.0f, 320.0f,
                          6.0f, 0.5f, light);
    image(game, kBannerArrowPath, cx - 8.0f, 108.0f, 17.0f, 12.0f, 34, 24, light);
  }

  std::string title = to_upper_title(arena_hud_text::kSearching);
  const int font = font_for_text(kTitleFont, title.c_str());
  // Measured before the dots are added, so the title's left edge stays put while they come and go;
  // the box gets 30 extra width to hold them. Only the low 32 bits of the result are used as the
  // width.
  const auto m = static_cast<int>(qm::shared::text::measure_text(font, title.c_str(), kTitleSize, false) & 0xFFFFFFFFu);
  title.append(static_cast<std::size_t>(queue_title_dots(now)), '.');
  const auto title_style = argb_text_style(kTitleColour, 5, kTitleSize);
  qm::shared::text::draw_text_in_rect(font, static_cast<int>(std::lround(cx - static_cast<float>(m) / 2.0f)), 66,
                                      m + 30, 23, title.c_str(), &title_style, 4);

  const std::string line = queue_banner_line(queue, queue_wait_seconds(queue, arrival_ms, now));
  const auto line_style = argb_text_style(kLineColour, 5, 11);
  qm::shared::text::draw_text_in_rect(0, static_cast<int>(std::lround(cx - 200.0f)), 86, 400, 19, line.c_str(),
                                      &line_style, 5);

  const bool hovered = queue_cancel_box_hovered(w, scaled_mouse_x(), scaled_mouse_y());
  if (sf::RenderTarget* target = get_current_target(game); target != nullptr) {
    // The circle fills the square box, but hovering is tested on the square, so its corners react
    // as well.
    fill_ellipse(target, cx + 174.0f, 84.0f, 9.0f, 9.0f, hovered ? 0xBF000000 : 0x80000000,
                 hovered ? 0xBF000000 : 0x80000000);
    // Hovered, the ring takes the accent colour with its alpha cut to 90 %, 255 becoming 229;
    // otherwise it is a faint white.
    const std::uint32_t ring =
        hovered ? ((accent & 0x00FFFFFFu) | (static_cast<std::uint32_t>((accent >> 24) * 0.9f) << 24)) : 0x33FFFFFF;
    draw_ellipse_ring(target, cx + 174.0f, 84.0f, 8.5f, 8.5f, 9.0f, 9.0f, ring, ring);
  }
  const auto mark_style = argb_text_style(hovered ? kTitleColour : kMarkIdle, 0, 12);
  qm::shared::text::draw_text_in_rect(0, static_cast<int>(std::lround(cx + kBoxLeft)), 74, 20, 20,
                                      arena_hud_text::kCancelMark, &mark_style, 5);
}

bool handle_queue_cancel_click(CGame& game) {
  // Outside a search the click is left to others, and without a renderer there is no width to
  // place the box by.
  if (arena_state().queue.queue_state != kArenaQueueSearching || game.renderer == nullptr) return false;
  const auto w = static_cast<float>(game.renderer->get_width());
  if (!queue_cancel_box_hovered(w, scaled_mouse_x(), scaled_mouse_y())) return false;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The press decides only whether the search is cancelled. Hovering alone still returns true,
  // even when there is no input object.
  if (input != nullptr && input->was_mouse_pressed(0)) cancel_arena_search(game);
  return true;
}
