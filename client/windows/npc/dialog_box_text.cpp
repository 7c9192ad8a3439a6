// The page's width follows its widest line every frame, so a long line pulls
// the window left to keep it on screen. Markers ';' (gold) and '_' (grey) are
// not shown here.
#include "client/windows/npc/dialog_box_text.h"

#include <algorithm>
#include <cmath>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/crusade/crusade_hud.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/npc/npc_talk_texts.h"
#include "client/windows/npc/text_page.h"
#include "client/core/game.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kWidthPadding = 50;
constexpr int kScreenMargin = 40;
constexpr int kMinRowHeight = 14;
constexpr int kMinThumb = 20;
constexpr int kWheelStep = -60;
constexpr int kOkWidth = 80;
constexpr int kOkHeight = 24;
constexpr int kOkFromBottom = 38;
constexpr int kShadow = 3;

constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kGrey{200, 200, 200, 255};
constexpr RgbaColor kTrack{10, 10, 15, 160};
constexpr RgbaColor kTrackBorder{80, 60, 30, 200};

// measure_text packs two results into one 64-bit value, the width in the low 32 bits and the
// height in the high 32, so the mask keeps the width; row_height shifts to get the other half.
int text_width(const std::string& text) {
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

// One shared empty table stands in when there is no game screen, so lines() never returns null and
// its callers can dereference it unchecked.
const ContentsTable& no_lines() {
  static const ContentsTable empty;
  return empty;
}

}  // namespace

DialogBox_Text::DialogBox_Text(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kLeft, kTop, kMinWidth, kHeight);
}

// While the window is open a further call changes nothing: neither the text nor the scroll
// position. Type 0 opens on whatever lines the screen already holds. The text is loaded before
// keep_clear_of_war_bar because that step measures the lines.
bool DialogBox_Text::on_enable(int type, std::int64_t, int, const char*) {
  if (enabled) return true;
  if (type != 0) load_text_window_text(type);
  scroll = 0;
  keep_clear_of_war_bar();
  return true;
}

// The crusade's war bar holds its place over the view for the whole war; a
// page that opens while a war runs moves off it (below the banner), so the
// bar never covers the page's title and close box.
void DialogBox_Text::keep_clear_of_war_bar() {
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->crusade_active == 0) return;
  const CrusadeHudRect bar = CrusadeHud::bar_area(crusade_hud_state());
  if (bar.w <= 0 || bar.h <= 0) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  // on_draw also sets the width, but only once the page is drawn; the placement needs the width of
  // the new text now, or it would test a rectangle of the wrong size.
  w = static_cast<std::int16_t>(fitted_width(*lines(), layout.logical_width));
  const clear_placement::Rect spot = clear_placement::place_clear(
      {x, y, w, kHeight}, {{bar.x, bar.y, bar.w, bar.h}},
      {0, 0, layout.logical_width, layout.logical_height - layout.bottom_hud_reserve});
  x = static_cast<std::int16_t>(spot.x);
  y = static_cast<std::int16_t>(spot.y);
}

const ContentsTable* DialogBox_Text::lines() const {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->text_window_lines : &no_lines();
}

int DialogBox_Text::row_height() {
  const auto height = static_cast<int>(qm::shared::text::measure_text(0, "Wg", 0, false) >> 32);
  return std::max(height + 3, kMinRowHeight);
}

// Null lines are skipped, and the text is measured as text_page_shown returns it. On an 800 wide
// screen a widest line of 300 gives 350, 900 is cut to 760, and an empty table gives 290. The
// inner max keeps the upper bound from falling below kMinWidth on a narrow screen, which
// std::clamp does not permit.
int DialogBox_Text::fitted_width(const ContentsTable& lines, int screen_width) {
  int widest = 0;
  for (const auto& line : lines) {
    if (line != nullptr) widest = std::max(widest, text_width(text_page_shown(line->text)));
  }
  return std::clamp(widest + kWidthPadding, kMinWidth, std::max(kMinWidth, screen_width - kScreenMargin));
}

// The thumb takes the same share of the 270 pixel track as the visible rows take of the body: 15
// of 30 rows gives 135, while 15 of 300 gives 13, raised to 20. A body of zero fills the track and
// avoids dividing by zero.
int DialogBox_Text::thumb_height(int visible, int body) {
  if (body <= 0) return kRowsArea;
  return std::max(static_cast<int>(static_cast<std::int64_t>(kRowsArea) * visible / body), kMinThumb);
}

// Relative to the window's corner, as is_mouse_in expects; on_draw adds x and y before drawing. It
// depends on w, so the button stays centred as the width changes.
qm::shared::render::IntRect DialogBox_Text::ok_rect() const {
  return {(w - kOkWidth) / 2, kHeight - kOkFromBottom, kOkWidth, kOkHeight};
}

bool DialogBox_Text::on_click() {
  const qm::shared::render::IntRect close_button = window_close_button_rect(w, kHeaderHeight);
  if (is_mouse_in(close_button.x, close_button.y, close_button.width, close_button.height)) {
    play_click();
    close();
    return true;
  }
  const qm::shared::render::IntRect ok = ok_rect();
  if (is_mouse_in(ok.x, ok.y, ok.width, ok.height)) {
    disable_dialog(kId);
    play_click();
    return true;
  }
  return false;
}

// The region matches the track that on_draw paints. The dragging itself happens in on_draw, which
// reads the held button each frame.
int DialogBox_Text::on_press() {
  return is_mouse_in(w - kBarFromRight, kRowsTop, kBarWidth, kRowsArea) ? -1 : 0;
}

// The width is settled first, since the position, close box, rows, scroll bar and OK button all
// derive from it. The scroll is then clamped before any row is chosen.
void DialogBox_Text::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const ContentsTable& table = *lines();
  const int screen_width = qm::shared::render::get_screen_layout().logical_width;
  w = static_cast<std::int16_t>(fitted_width(table, screen_width));
  if (x + w > screen_width) {
    const int left = screen_width - w;
    x = static_cast<std::int16_t>(left < 1 ? 0 : left);
  }
  const TextPage page = text_page_of(table);
  const qm::shared::render::IntRect close_button = window_close_button_rect(w, kHeaderHeight);
  draw_window_body(renderer, x, y, w, kHeight, true);
  draw_window_header(renderer, x, y, w, page.title.c_str(),
                     is_mouse_in(close_button.x, close_button.y, close_button.width, close_button.height),
                     kHeaderHeight, true, nullptr);

  const int s = row_height();
  const int n = kRowsArea / s;
  const int m = page.body_lines;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  // Only the top window takes the wheel, and it resets it so the same turn is not counted again
  // next frame. A value of 120 moves two rows up; the integer division drops anything short of 60.
  if (input != nullptr && on_top && input->get_wheel() != 0) {
    scroll = static_cast<std::int16_t>(scroll + input->get_wheel() / kWheelStep);
    input->reset_wheel();
  }
  // Clamped every frame, so a scroll pushed past either end comes back into range. When all rows
  // fit, the limit is 0.
  scroll = static_cast<std::int16_t>(std::clamp<int>(scroll, 0, std::max(m - n, 0)));

  int body = 0;
  int row = 0;
  for (std::size_t i = 0; i < table.size() && row < n; ++i) {
    if (table[i] == nullptr || static_cast<int>(i) == page.title_line) continue;
    if (body++ < scroll) continue;
    const std::string& text = table[i]->text;
    qm::shared::text::TextStyle style;
    // The colour comes from the raw text, because the marker is gone from what text_page_shown
    // returns.
    style.color = !text.empty() && text[0] == ';' ? kGold : kGrey;
    style.effect = kShadow;
    qm::shared::text::draw_text_in_rect(0, x + 14, y + kRowsTop + s * row, w - 28, s, text_page_shown(text).c_str(), &style, 5);
    ++row;
  }

  // This test also keeps m - n above zero for the divisions below.
  if (m > n) {
    const int bar_x = x + w - kBarFromRight;
    const int top = y + kRowsTop;
    renderer->fill_rect(bar_x, top, kBarWidth, kRowsArea, &kTrack);
    renderer->draw_rect(bar_x, top, kBarWidth, kRowsArea, &kTrackBorder, 1);
    const int thumb = thumb_height(n, m);
    // The thumb travels over the track less its own height, so it ends flush at the last scroll
    // position. With 15 of 30 rows shown and a thumb of 135, scroll 5 puts it 45 pixels down.
    const int thumb_y = top + static_cast<int>(static_cast<double>(scroll) / (m - n) * (kRowsArea - thumb));
    renderer->fill_rect(bar_x, thumb_y, kBarWidth, thumb, &kGold);
    const int mx = scaled_mouse_x();
    const int my = scaled_mouse_y();
    const bool held = input != nullptr && input->is_mouse_down(0);
    if (held && on_top && mx >= bar_x && mx < bar_x + kBarWidth && my >= top && my < y + kHeight - 44) {
      // The pointer's place on the whole track picks the row: halfway down with 15 hidden rows
      // gives 7.5, rounded to 8. The rows are already drawn by now, so the new position shows on
      // the next frame.
      const double at = std::round(static_cast<double>(my - top) / kRowsArea * (m - n));
      scroll = static_cast<std::int16_t>(std::clamp(static_cast<int>(at), 0, m - n));
    }
    // The capture ends when the button is released or another window comes to the top; a page
    // without a scroll bar drops it too.
    if (!held || !on_top) press_captured = false;
  } else {
    press_captured = false;
  }

  const qm::shared::render::IntRect ok = ok_rect();
  draw_skin_button(renderer, {x + ok.x, y + ok.y, ok.width, ok.height}, npc_talk_text::kOk,
                   is_mouse_in(ok.x, ok.y, ok.width, ok.height), true, false);
}
