// The arena window's set-up pane: the three arena cards, mode, rounds and
// spectators, the search and invite buttons, and the duels being fought now.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_preview.h"
#include "client/windows/arena/arena_room_texts.h"
#include "client/windows/arena/arena_setup_layout.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/arena_window_texts.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace text = arena_room_text;

// Draws the arena set-up pane and handles clicks on it. Both draw_setup and click_setup ask
// setup_pane_layout for the same rectangles on each call, so what is drawn and what reacts stay
// aligned when the window moves or the translated note changes height. The choices of arena, mode,
// rounds and spectators live in the window object, while the search state and live duels are read
// from the shared arena_state(). Clicks either change those choices or send them as a command, and
// the next draw shows the result.
constexpr int kMinNote = 13;
constexpr int kMaxNote = 39;
// Bottom of the content area as an offset from the window top: its top offset 38 plus its height
// 359. It limits how many live rows fit, so it has to change together with the content rectangle.
constexpr int kContentBottom = 397;
constexpr int kMaxLiveRows = 3;
constexpr std::uint32_t kFreshLiveMs = 10000;

constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kCentreMiddle = 5;
constexpr std::uint8_t kRightMiddle = 6;
constexpr int kEventColour = 10;

constexpr std::uint32_t kBright = 0xFFEAE4D8;
constexpr std::uint32_t kNormal = 0xFFC8C0B2;
constexpr std::uint32_t kDim = 0xFF969086;
constexpr std::uint32_t kDisabled = 0xFF69645E;
constexpr std::uint32_t kCaption = 0xFFB9B3AB;
constexpr std::uint32_t kRed = 0xFFE25C48;
constexpr std::uint32_t kIdleFill = 0x8C080A0C;
constexpr std::uint32_t kFrame = 0xFF323638;
// Same red, green and blue as the dark side panels but with zero alpha, so the gradients fade out
// without shifting in hue.
constexpr std::uint32_t kShade = 0x00050709;

// Half of the 142 pixel column; the two mode halves meet with no gap.
constexpr int kHalfW = 71;
// Three boxes of 44 with two gaps of 5 add up to 142, the full column width. The boxes start at
// offsets 0, 49 and 98.
constexpr int kRoundBoxW = (142 - 10) / 3;
constexpr int kRoundBoxGap = 5;
constexpr int kRoundValues[3] = {1, 3, 5};

// Input is packed as alpha, red, green, blue from the top byte down, while RgbaColor takes alpha
// last. 0x8C080A0C becomes red 8, green 10, blue 12, alpha 140.
RgbaColor argb_colour(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
          static_cast<std::uint8_t>(argb >> 24)};
}

// Replaces whatever alpha the colour had. Clamping first keeps a value above 255 from losing its
// high bits in the shift.
std::uint32_t with_alpha(std::uint32_t argb, int alpha) {
  return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}
// Scales the existing alpha instead of replacing it, so a translucent colour stays proportionally
// translucent. An alpha of 255 at a share of 0.18 gives 45.9, rounded to 46.
std::uint32_t scaled_alpha(std::uint32_t argb, float share) {
  return with_alpha(argb, static_cast<int>(std::lround(static_cast<float>(argb >> 24) * share)));
}

void fill(int x, int y, int w, int h, std::uint32_t argb) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor c = argb_colour(argb);
  r->fill_rect(x, y, w, h, &c);
}
void frame(int x, int y, int w, int h, std::uint32_t argb) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor c = argb_colour(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}

// Left and top edges count as inside, right and bottom edges do not. Boxes that touch, like the
// two mode halves, therefore never both claim the same pixel.
bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The live list counts only while it is younger than ten seconds.
int live_count(const ArenaState& s) {
  if (now_ms() - s.live_duels_time >= kFreshLiveMs) return 0;
  // The count comes from the record and could exceed the array, so it is capped at the three
  // entries that exist. Callers can index entries with anything below the result.
  return std::min<int>(s.live_duels.count, static_cast<int>(kArenaLiveDuelEntries));
}
// Kept apart from live_count because the arenas_in_use bits are worth showing even when no duel is
// listed.
bool live_fresh(const ArenaState& s) { return now_ms() - s.live_duels_time < kFreshLiveMs; }

// Stops after 11 bytes if the name has no NUL, so a completely filled field is not read past its
// end.
std::string field(const char (&name)[kArenaNameBytes]) { return std::string(name, ::strnlen(name, kArenaNameBytes)); }

// Groups names by team, not by slot order; team 0 goes left and any other value goes right. Empty
// slots are skipped, so Ann, Bob, Cid and Dee with teams 0, 1, 0, 1 give "Ann + Cid  vs  Bob +
// Dee".
std::string fighters_line(const ArenaLiveDuelEntry& e) {
  std::string sides[2];
  for (std::size_t i = 0; i < kArenaMemberSlots; ++i) {
    const std::string name = field(e.fighter_names[i]);
    if (name.empty()) continue;
    std::string& side = sides[e.fighter_teams[i] == 0 ? 0 : 1];
    if (!side.empty()) side += text::kTeamJoin;
    side += name;
  }
  return sides[0] + text::kVersus + sides[1];
}

// Joins arena name, score and clock with dots. Rounds 2 and 1 with 75 seconds left end in "2-1"
// and "1:15". The arena byte goes through arena_map_row before it is used as a table index.
std::string duel_line(const ArenaLiveDuelEntry& e) {
  const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(arena_map_row(e.arena))];
  std::string out = qm::shared::text::translate_text(arena.display_name);
  out += text::kDot;
  out += std::to_string(e.team_a_rounds) + "-" + std::to_string(e.team_b_rounds);
  out += text::kDot;
  out += e.seconds_left < 0 ? std::string(text::kUnknownClock) : format_minutes_seconds(e.seconds_left);
  return out;
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

}  // namespace

// Everything below the wager note hangs off spectators_y, so a taller note pushes the spectator
// row, both buttons and the live list down together. The cards, mode and rounds above it stay
// fixed.
SetupPaneLayout setup_pane_layout(int x, int y, int note_height) {
  SetupPaneLayout l;
  l.window = {x, y, 595, 405};
  l.content = {x + 8, y + 38, 579, 359};
  l.card_left = x + 14;
  l.card_width = 114;
  l.card_height = 54;
  l.card_tops = {y + 66, y + 126, y + 186};
  l.column_left = x + 433;
  l.column_width = 142;
  l.mode_top = y + 63;
  l.mode_height = 24;
  l.rounds_top = y + 109;
  l.rounds_height = 18;
  l.wager_caption_y = y + 140;
  l.note_height = std::clamp(note_height, kMinNote, kMaxNote);
  l.spectators_y = y + l.note_height + 165;
  l.search_top = l.spectators_y + 16;
  l.invite_top = l.spectators_y + 44;
  l.button_height = 22;
  l.live_caption_y = l.invite_top + 34;
  l.first_live_row = l.invite_top + 44;
  l.live_row_height = 32;
  l.live_row_step = 36;
  // The 52 is the 44 from invite_top down to the first row plus 8 spare. The window's y cancels
  // out, so only the note height matters: a note of 13 leaves 123 pixels, or 3 rows, and a note of
  // 39 leaves 97, or 2 rows.
  l.visible_live_rows = std::clamp((y + kContentBottom - l.invite_top - 52) / l.live_row_step, 0, kMaxLiveRows);
  return l;
}

// Measures the translated note, so the height follows the language in use. kArenaNoteWidth must
// equal column_width, or the measured wrapping would differ from the drawn one.
SetupPaneLayout setup_pane_layout(int x, int y) {
  const char* note = qm::shared::text::translate_text(kArenaWagerNote);
  return setup_pane_layout(x, y, qm::shared::text::measure_wrapped_height(0, note, kArenaNoteWidth));
}

void draw_section_label(int x, int y, const char* label, std::uint8_t alignment, int width) {
  const std::string shown = to_upper_title(label);
  qm::shared::text::TextStyle style;
  style.color = argb_colour(kCaption);
  style.size = 9;
  // The box is 17 high and starts 8 above y, which makes y the vertical middle of the caption. For
  // alignment 6 it is shifted left by its width so that x is the right edge.
  qm::shared::text::draw_text_in_rect(font_for_text(-3, shown.c_str()), alignment == 6 ? x - width : x, y - 8, width,
                                      17, shown.c_str(), &style, alignment);
}

// Minutes are not split into hours: 65 gives "1:05" and 3600 gives "60:00".
std::string format_minutes_seconds(int seconds) {
  const int s = std::max(0, seconds);
  const int rest = s % 60;
  return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Paints back to front: window body, arena preview, dark side gradients, then the controls on top
// of them. Moving the preview later would cover the cards and the column. Hover looks are worked
// out from the current mouse position on each call, using the same boxes that click_setup tests.
void DialogBox_PvpArena::draw_setup() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const SetupPaneLayout l = setup_pane_layout(x, y);
  const ArenaState& stored = arena_state();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const std::uint32_t accent = arena_accent_colour();
  const std::uint32_t t = now_ms();
  const bool fresh = live_fresh(stored);
  const int k = live_count(stored);
  const int col = l.column_left;
  const int cw = l.column_width;
  const IntRect close_box = window_close_button_rect(595, kHeaderHeight);
  // The close box is relative to the window corner, so x and y are added before testing the mouse.
  const bool close_hovered = inside(mx, my, x + close_box.x, y + close_box.y, close_box.width, close_box.height);

  draw_window_body(renderer, x, y, 595, 405, true);
  draw_window_header(renderer, x, y, 595, "PvP Arena", close_hovered, kHeaderHeight, true, nullptr);
  sf::RenderTarget* target = game != nullptr ? get_current_target(*game) : nullptr;
  if (game != nullptr) {
    draw_arena_map_preview(*game, selected_arena, static_cast<float>(l.content.x), static_cast<float>(l.content.y),
                           static_cast<float>(l.content.width), static_cast<float>(l.content.height), false, true,
                           0.75f);
  }

  fill_gradient_rect_h(target, x + 9, y + 39, 120, 357, 0xEB050709, 0xC7050709);
  fill_gradient_rect_h(target, x + 129, y + 39, 30, 357, 0xC7050709, kShade);
  draw_section_label(x + 20, y + 54, text::kArena, 0, 200);

  for (int i = 0; i < kArenaMapCount; ++i) {
    const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(i)];
    const int top = l.card_tops[static_cast<std::size_t>(i)];
    const bool selected = i == selected_arena;
    if (selected) {
      fill(l.card_left, top, l.card_width, l.card_height, scaled_alpha(accent, 0.18f));
      fill(l.card_left, top, 2, l.card_height, scaled_alpha(accent, 0.95f));
    } else if (inside(mx, my, l.card_left, top, l.card_width, l.card_height)) {
      fill(l.card_left, top, l.card_width, l.card_height, 0x0DFFFFFF);
    }
    if (game != nullptr) draw_arena_map_preview(*game, i, x + 22, top + 7, 58, 40, true, false, 0.0f);
    const std::string heading = to_upper_title(arena.short_name);
    draw_label(-3, x + 88, top + 21, 120, heading.c_str(), selected ? kBright : kNormal, 12, kLeftMiddle, true);
    draw_label(-4, x + 88, top + 36, 120, qm::shared::text::translate_text(arena.display_name), kDim, 11, kLeftMiddle,
               true);
    // Bit i stands for card i, so a mask of 5 marks the first and third cards. A stale list marks
    // none.
    if (fresh && (stored.live_duels.arenas_in_use & (1u << i)) != 0) {
      draw_label(0, x + 88, top + 49, 120, qm::shared::text::translate_text(text::kInUse), kRed, 9, kLeftMiddle, true);
    }
  }

  fill_gradient_rect_h(target, x + 397, y + 39, 30, 357, kShade, 0xCC050709);
  fill_gradient_rect_h(target, x + 427, y + 39, 159, 357, 0xCC050709, 0xED050709);

  draw_section_label(col, l.mode_top - 9, text::kMode, 0, cw);
  for (int half = 0; half < 2; ++half) {
    const int hx = col + half * kHalfW;
    const bool chosen = mode == half;
    const bool hovered = inside(mx, my, hx, l.mode_top, kHalfW, l.mode_height);
    fill(hx, l.mode_top, kHalfW, l.mode_height, chosen ? with_alpha(accent, 61) : hovered ? 0x12FFFFFF : kIdleFill);
    draw_label(-3, hx, l.mode_top + 13, kHalfW, arena_text::kModeNames[half], chosen ? kBright : kNormal, 12, kCentreMiddle,
               false);
  }
  frame(col, l.mode_top, cw, l.mode_height, kFrame);
  // Drawn after the full frame so the accent outline of the chosen half replaces the plain edge
  // there.
  frame(col + (mode == 1 ? kHalfW : 0), l.mode_top, kHalfW, l.mode_height, with_alpha(accent, 230));

  draw_section_label(col, l.rounds_top - 9, text::kRoundsToWin, 0, cw);
  for (int b = 0; b < 3; ++b) {
    const int bx = col + b * (kRoundBoxW + kRoundBoxGap);
    const int value = kRoundValues[b];
    const bool chosen = rounds_to_win == value;
    // One round is not offered in mode 1. click_setup enforces the same rule, so the two
    // conditions have to change together.
    const bool disabled = value == 1 && mode == 1;
    const bool hovered = !disabled && inside(mx, my, bx, l.rounds_top, kRoundBoxW, l.rounds_height);
    fill(bx, l.rounds_top, kRoundBoxW, l.rounds_height,
         chosen ? with_alpha(accent, 56) : hovered ? 0x14FFFFFF : kIdleFill);
    frame(bx, l.rounds_top, kRoundBoxW, l.rounds_height, chosen ? with_alpha(accent, 230) : kFrame);
    const std::string number = std::to_string(value);
    draw_label(-3, bx, l.rounds_top + l.rounds_height / 2.0f, kRoundBoxW, number.c_str(),
               disabled ? kDisabled : chosen ? kBright : kNormal, 11, kCentreMiddle, false);
    if (disabled) {
      const RgbaColor strike = argb_colour(0x73969086);
      renderer->draw_line(bx + 5, l.rounds_top + 14, bx + 39, l.rounds_top + 4, &strike, false);
    }
  }

  draw_section_label(col, l.wager_caption_y, text::kWager, 0, cw);
  qm::shared::text::TextStyle note;
  note.color = argb_colour(kDim);
  note.effect = 5;
  // The height limit equals the largest note height the layout allows. Even at 39 pixels the note
  // ends at y + 187, above the spectator row that then starts at y + 198.
  qm::shared::text::draw_text_wrapped(0, col, l.wager_caption_y + 8, cw, kMaxNote,
                                      qm::shared::text::translate_text(kArenaWagerNote), &note, 0);

  const int s = l.spectators_y;
  const bool spectators_hovered = inside(mx, my, col, s - 6, cw, 13);
  const auto* input = qm::shared::render::get_input();
  const bool held = spectators_hovered && input != nullptr && input->is_mouse_down(0);
  draw_skin_checkbox(renderer, col, s - 6, 12, allow_spectators, spectators_hovered, held);
  draw_label(0, x + 451, s, 124, qm::shared::text::translate_text(text::kAllowSpectators),
             spectators_hovered ? kBright : kNormal, 11, kLeftMiddle, true);

  const bool searching = stored.queue.queue_state == kArenaQueueSearching;
  const IntRect search{col, l.search_top, cw, l.button_height};
  const IntRect invite{col, l.invite_top, cw, l.button_height};
  draw_skin_button(renderer, search, searching ? text::kCancelSearch : text::kFindOpponent,
                   inside(mx, my, search.x, search.y, search.width, search.height), true, false);
  // While a search runs the invite button shows no hover, matching click_setup, which ignores
  // clicks on it then.
  draw_skin_button(renderer, invite, text::kInvite,
                   !searching && inside(mx, my, invite.x, invite.y, invite.width, invite.height), !searching, false);

  draw_section_label(col, l.live_caption_y, text::kLive, 0, cw);
  const std::string count = std::to_string(k) + " " + qm::shared::text::translate_text(k == 1 ? text::kLiveDuel
                                                                                                 : text::kLiveDuels);
  draw_label(0, col, l.live_caption_y, cw, count.c_str(), kNormal, 11, kRightMiddle, true);
  // Only the low 32 bits of the measured result are used as the width. The size of 11 matches the
  // label above, so the dot sits just left of the count whatever its length.
  const int count_w = static_cast<int>(qm::shared::text::measure_text(0, count.c_str(), 11, false) & 0xFFFFFFFFu);
  // Time is in milliseconds, hence the division. The absolute sine keeps the pulse between 0.55
  // and 1, an alpha of about 140 to 255, so the dot dims but never disappears.
  const float pulse = std::clamp(std::fabs(std::sin(static_cast<float>(t) * 2.2f / 1000.0f)) * 0.45f + 0.55f, 0.0f, 1.0f);
  const std::uint32_t dot = with_alpha(0xE25C48, static_cast<int>(pulse * 255.0f));
  fill_ellipse(target, static_cast<float>(col + cw - count_w - 6), static_cast<float>(l.live_caption_y), 3, 3, dot,
               dot);

  // Bounded both by the entries received and by the space available. With a tall note the caption
  // may read 3 while two rows are drawn.
  for (int i = 0; i < k && i < l.visible_live_rows; ++i) {
    const ArenaLiveDuelEntry& e = stored.live_duels.entries[static_cast<std::size_t>(i)];
    const int r = l.first_live_row + l.live_row_step * i;
    const bool hovered = inside(mx, my, col, r, cw, l.live_row_height);
    if (game != nullptr) draw_list_row(*game, col, r, cw, l.live_row_height, hovered, false);
    const std::string line1 = fighters_line(e);
    draw_label(0, x + 439, r + 1 + 9.5f, 102, line1.c_str(), kNormal, 11, kLeftMiddle, true);
    const std::string line2 = duel_line(e);
    draw_label(0, x + 439, r + 14 + 9.0f, 102, line2.c_str(), kDim, 10, kLeftMiddle, true);
    // A duel that can't be watched keeps the disabled eye even under the mouse, although its row
    // still shows hover.
    const std::uint32_t eye = e.spectatable != 0 ? (hovered ? accent : kDim) : kDisabled;
    draw_ellipse_ring(target, x + 549, r + 16, 4.5f, 2.6f, 6.0f, 3.8f, eye, eye);
    fill_ellipse(target, x + 549, r + 16, 1.8f, 1.8f, eye, eye);
    const std::string watchers = std::to_string(e.watchers);
    draw_label(0, x + 433, r + 8 + 9.0f, 136, watchers.c_str(), kDim, 10, kRightMiddle, true);
  }

  // The index is clamped before it reaches the table, so a selection outside 0 to 2 falls back to
  // the nearest arena.
  const ArenaMapInfo& chosen = arena_map_table[static_cast<std::size_t>(std::clamp(selected_arena, 0, 2))];
  const std::string caption = to_upper_title(chosen.short_name);
  draw_label(-3, x + 128, y + 335, 299, caption.c_str(), kBright, 26, kCentreMiddle, true);
  qm::shared::text::TextStyle title;
  title.color = argb_colour(kCaption);
  title.effect = 5;
  title.size = 22;
  const char* title_text = qm::shared::text::translate_text(chosen.display_name);
  qm::shared::text::draw_text_in_rect(font_for_text(-4, title_text), x + 128, y + 346, 299, 22, title_text, &title,
                                      kCentreMiddle);
  draw_label(0, x + 138, y + 375, 279, qm::shared::text::translate_text(chosen.description), kDim, 11, kCentreMiddle,
             true);
}

// Tests the controls one after another and stops at the first hit. It returns true even when
// nothing was hit, so a click on an empty part of the pane counts as handled.
bool DialogBox_PvpArena::click_setup() {
  const SetupPaneLayout l = setup_pane_layout(x, y);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int col = l.column_left;
  const int cw = l.column_width;
  ArenaState& stored = arena_state();

  for (int i = 0; i < kArenaMapCount; ++i) {
    if (inside(mx, my, l.card_left, l.card_tops[static_cast<std::size_t>(i)], l.card_width, l.card_height)) {
      selected_arena = i;
      play_click();
      return true;
    }
  }
  if (inside(mx, my, col, l.mode_top, cw, l.mode_height)) {
    if (mx < col + kHalfW) {
      mode = 0;
    } else {
      mode = 1;
      // Keeps one round from being combined with mode 1 by raising it to 3. Going back to mode 0
      // does not restore the 1.
      if (rounds_to_win == 1) rounds_to_win = 3;
    }
    return true;
  }
  if (inside(mx, my, col, l.rounds_top, cw, l.rounds_height)) {
    for (int b = 0; b < 3; ++b) {
      const int bx = col + b * (kRoundBoxW + kRoundBoxGap);
      // A click in the 5 pixel gap between boxes matches none of them and changes nothing.
      if (mx < bx || mx >= bx + kRoundBoxW) continue;
      if (kRoundValues[b] == 1 && mode == 1) {
        add_event_message(text::kOneRoundIsOneVsOne, kEventColour, true);
      } else {
        rounds_to_win = static_cast<std::uint8_t>(kRoundValues[b]);
      }
    }
    return true;
  }
  if (inside(mx, my, col, l.spectators_y - 6, cw, 13)) {
    allow_spectators = !allow_spectators;
    return true;
  }
  const bool searching = stored.queue.queue_state == kArenaQueueSearching;
  if (inside(mx, my, col, l.search_top, cw, l.button_height)) {
    if (searching) {
      // Cancelling leaves the window open, whereas starting a search below closes it.
      if (game != nullptr) cancel_arena_search(*game);
      play_click();
    } else {
      // Mode travels as its own argument; arena, rounds and the spectator choice are combined into
      // one value by arena_duel_terms.
      send_command(kArenaOpFindOpponent, mode,
                   static_cast<std::int32_t>(arena_duel_terms(selected_arena, rounds_to_win, allow_spectators)));
      play_click();
      close();
    }
    return true;
  }
  if (inside(mx, my, col, l.invite_top, cw, l.button_height)) {
    // The click is swallowed during a search, so no room is opened while the player is still
    // queued.
    if (searching) return true;
    send_command(kArenaOpOpenRoom, mode,
                 static_cast<std::int32_t>(arena_duel_terms(selected_arena, rounds_to_win, allow_spectators)));
    play_click();
    return true;
  }
  // Freshness is checked again at click time, so rows that have aged past ten seconds since the
  // last draw no longer react. The loop bounds must match those in draw_setup, or hidden rows
  // would become clickable.
  const int k = live_count(stored);
  for (int i = 0; i < k && i < l.visible_live_rows; ++i) {
    if (!inside(mx, my, col, l.first_live_row + l.live_row_step * i, cw, l.live_row_height)) continue;
    const ArenaLiveDuelEntry& e = stored.live_duels.entries[static_cast<std::size_t>(i)];
    if (e.spectatable != 0) {
      // Sends the arena byte from the entry itself, not the row number or the arena selected on
      // the cards.
      send_command(kArenaOpWatchDuel, 0, e.arena);
      close();
    } else {
      add_event_message(text::kCannotWatch, kEventColour, true);
    }
    return true;
  }
  return true;
}
