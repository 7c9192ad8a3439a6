// The arena window's answer to a found match: the arena, the opponents, the
// terms, the time left to accept, and the Accept and Reject buttons.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_preview.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/arena_window_texts.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kPaneW = 320;
constexpr int kPaneH = 196;
// The bar's full width stands for ten seconds, however long the server gives to accept, so it
// begins to shrink only when fewer than ten are left.
constexpr float kBarScaleSeconds = 10.0f;
constexpr std::uint32_t kBarBackground = 0x99000000;
constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kRightMiddle = 6;

constexpr float kPreviewX = 14;
constexpr float kPreviewY = 44;
constexpr float kPreviewW = 92;
constexpr float kPreviewH = 56;
constexpr float kPreviewShade = 0.3f;
// The names and terms start clear of the preview's right edge (at 106, where
// a box from 102 would run under it) and keep their 190-pixel width.
constexpr float kTextGap = 8;
// This comes to 14 + 92 + 8 = 114, so a 190-pixel box ends at 304 and stays inside the 320-pixel
// pane. Widening the preview moves the text and needs kTextW checked again.
constexpr float kTextX = kPreviewX + kPreviewW + kTextGap;
constexpr float kTextW = 190;
constexpr int kNamesFont = -3;
constexpr int kNamesSize = 14;
constexpr float kNamesCentreY = 45 + 11;
constexpr std::uint32_t kNamesColour = 0xFFEAE4D8;
constexpr int kTermsSize = 11;
constexpr float kTermsCentreY = 67 + 9.5f;
constexpr std::uint32_t kTermsColour = 0xFFB9B3AB;
constexpr int kCountdownSize = 10;
constexpr float kCountdownCentreY = 119 + 9;
constexpr std::uint32_t kCountdownColour = 0xFF969086;
constexpr int kWaitingSize = 11;
constexpr float kWaitingCentreY = 119 + 9.5f;
constexpr std::uint32_t kWaitingColour = 0xFFC8C0B2;

// Takes 0xAARRGGBB; each cast keeps the low byte of the shifted value. For example 0x99000000
// becomes black with alpha 0x99.
RgbaColor rgba(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
          static_cast<std::uint8_t>(argb >> 24)};
}

// A name may fill its field with no terminating zero, so the length is bounded by the field
// instead of relying on a C string.
std::string name_of(const char (&field)[kArenaNameBytes]) { return std::string(field, ::strnlen(field, kArenaNameBytes)); }

// Joins the names of the players other than own_index. With player_count 2 and own_index 1 the
// result is names[0] alone.
std::string opponents(const ArenaQueueRecord& queue) {
  std::string out;
  // player_count comes from the record, so it is capped at the number of name slots before it
  // serves as a loop bound over names.
  const int count = std::min<int>(queue.player_count, static_cast<int>(kArenaMemberSlots));
  for (int i = 0; i < count; ++i) {
    if (i == queue.own_index) continue;
    if (!out.empty()) out += arena_text::kOpponentSeparator;
    out += name_of(queue.names[static_cast<std::size_t>(i)]);
  }
  return out;
}

std::string terms(const ArenaQueueRecord& queue) {
  const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(arena_map_row(queue.arena))];
  std::string out = qm::shared::text::translate_text(arena.display_name);
  out += arena_text::kTermsSeparator;
  // Only mode 1 picks the second name; other values fall back to the first, which keeps the index
  // within the two entries used here.
  out += arena_text::kModeNames[queue.mode == 1 ? 1 : 0];
  out += arena_text::kTermsSeparator;
  out += qm::shared::text::translate_text(arena_text::kFirstTo);
  out += ' ';
  out += std::to_string(queue.rounds_to_win);
  return out;
}

// Relative to the window's corner, because over() adds the window position itself. Passing it a
// screen rectangle would count that position twice.
IntRect accept_rect() {
  return {DialogBox_PvpArena::kAcceptX, DialogBox_PvpArena::kButtonY, DialogBox_PvpArena::kButtonW,
          DialogBox_PvpArena::kButtonH};
}
IntRect reject_rect() {
  return {DialogBox_PvpArena::kRejectX, DialogBox_PvpArena::kButtonY, DialogBox_PvpArena::kButtonW,
          DialogBox_PvpArena::kButtonH};
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so rectangles
// that touch never both claim a pixel.
bool over(const IDialogBox& w, const IntRect& r, int mx, int my) {
  return mx >= w.x + r.x && mx < w.x + r.x + r.width && my >= w.y + r.y && my < w.y + r.y + r.height;
}

}  // namespace

// The unsigned subtraction gives the right wait even when the 32-bit millisecond counter wraps
// between the two times. With 15 seconds to accept, arrival at 5000 and now at 8500, 3.5 seconds
// have passed and 11.5 remain. The result stops at 0 once the time has run out.
float match_found_seconds_left(const ArenaQueueRecord& queue, std::uint32_t arrived_ms, std::uint32_t now_ms) {
  const float waited = static_cast<float>(now_ms - arrived_ms) / 1000.0f;
  return std::max(0.0f, static_cast<float>(queue.accept_seconds) - waited);
}

// Linear below ten seconds and capped above: 4 seconds left fill 0.4 of the width, 15 seconds fill
// all of it. A negative time would give a negative width, which match_found_seconds_left rules out
// by its lower bound.
float match_found_bar_fill(float seconds_left, float bar_width) {
  return std::min(seconds_left / kBarScaleSeconds, 1.0f) * bar_width;
}

// Answers from the stored queue record, not from a flag set by the click. An own_index of 2 tests
// bit value 4 of accepted_mask; the range check comes first, so an index beyond the slots counts
// as not accepted and never reaches the shift.
bool DialogBox_PvpArena::own_accept_sent() const {
  const ArenaQueueRecord& queue = arena_state().queue;
  return queue.own_index < kArenaMemberSlots && (queue.accepted_mask & (1u << queue.own_index)) != 0;
}

void DialogBox_PvpArena::draw_match_found() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const ArenaState& stored = arena_state();
  const ArenaQueueRecord& queue = stored.queue;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);

  draw_window_body(renderer, fx, fy, kPaneW, kPaneH, true);
  draw_window_header(renderer, fx, fy, kPaneW, arena_text::kOpponentFound,
                     over(*this, window_close_button_rect(kPaneW, kHeaderHeight), mx, my), kHeaderHeight, true,
                     nullptr);
  if (game != nullptr) {
    // The scope object lives until the closing brace, so it covers the preview and nothing drawn
    // after it.
    const RecolorScope themed(true);
    draw_arena_map_preview(*game, arena_map_row(queue.arena), fx + kPreviewX, fy + kPreviewY, kPreviewW, kPreviewH,
                           false, true, kPreviewShade);
  }

  // Kept in a local because draw_label receives a pointer into the string's own buffer; the same
  // goes for the terms and the countdown.
  const std::string names = opponents(queue);
  draw_label(kNamesFont, fx + kTextX, fy + kNamesCentreY, kTextW, names.c_str(), kNamesColour, kNamesSize,
             kLeftMiddle, true);
  const std::string line = terms(queue);
  draw_label(0, fx + kTextX, fy + kTermsCentreY, kTextW, line.c_str(), kTermsColour, kTermsSize, kLeftMiddle, true);

  const float left = match_found_seconds_left(queue, stored.queue_time, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  const RgbaColor background = rgba(kBarBackground);
  renderer->fill_rect(x + kBarX, y + kBarY, kBarW, kBarH, &background);
  // The OR forces full opacity, whatever alpha the accent colour carries.
  const RgbaColor accent = rgba(arena_accent_colour() | 0xFF000000u);
  const auto fill = static_cast<int>(std::lround(match_found_bar_fill(left, kBarW)));
  // A fill that rounds to zero pixels is skipped, leaving only the background drawn above.
  if (fill > 0) renderer->fill_rect(x + kBarX, y + kBarY, fill, kBarH, &accent);
  // Rounding up keeps 1 on show while 0.2 seconds remain, so 0 appears only when the time is
  // really over.
  const std::string countdown = std::to_string(static_cast<int>(std::ceil(left))) + arena_text::kSecondsSuffix;
  draw_label(0, fx + kBarX, fy + kCountdownCentreY, kBarW, countdown.c_str(), kCountdownColour, kCountdownSize,
             kRightMiddle, true);

  const bool accepted = own_accept_sent();
  if (accepted) {
    // Shares the countdown's row and box width: this text is aligned left, the countdown right, so
    // a long translation grows towards the number.
    draw_label(0, fx + kBarX, fy + kWaitingCentreY, kBarW, qm::shared::text::translate_text(arena_text::kWaitingForOthers),
               kWaitingColour, kWaitingSize, kLeftMiddle, true);
  }
  // Drawing needs screen coordinates, so the window position is added here; the hover tests below
  // use the window-relative rectangles built from the same constants. Both must change together or
  // the clickable area leaves the picture.
  const IntRect accept{x + kAcceptX, y + kButtonY, kButtonW, kButtonH};
  const IntRect reject{x + kRejectX, y + kButtonY, kButtonW, kButtonH};
  // After our acceptance the button is drawn disabled and without hover, while Reject stays
  // usable.
  draw_skin_button(renderer, accept, arena_text::kAccept, !accepted && over(*this, accept_rect(), mx, my), !accepted,
                   false);
  draw_skin_button(renderer, reject, arena_text::kReject, over(*this, reject_rect(), mx, my), true, false);
}

// Returns true wherever the click lands, so a miss is also reported as handled. Accepting leaves
// the pane open to wait for the others; rejecting closes it.
bool DialogBox_PvpArena::click_match_found() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (over(*this, accept_rect(), mx, my)) {
    // Once the server has our acceptance the button is disabled: a second
    // one would only repeat it.
    if (!own_accept_sent()) send_command(kArenaOpAnswerMatch, 1);
    return true;
  }
  if (over(*this, reject_rect(), mx, my)) {
    // The same command carries both answers, 1 to accept and 0 to reject. It is sent before the
    // window closes.
    send_command(kArenaOpAnswerMatch, 0);
    close();
  }
  return true;
}
