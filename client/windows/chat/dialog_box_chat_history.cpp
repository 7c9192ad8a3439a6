/*
 * Lays out the chat box, draws it each frame and turns clicks and key requests into changes of its
 * state. on_draw runs layout first and records hit rectangles as it goes; on_click, on_press and
 * contains later test the mouse against them. Whether the full window or only its idle lines
 * appear is decided by active(), which is derived from the expanded, search, menu and chat-line
 * states. The search row and the chat line share one text_input_manager, so input has to be ended
 * before the string behind it is cleared. Tabs, size and typing state live in ChatManager.
 */
#include "client/windows/chat/dialog_box_chat_history.h"

#include <algorithm>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/voice_notes.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/deferred_tooltip.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/bar_seams.h"
#include "client/ui/ui_theme.h"
#include "client/windows/chat/chat_font.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/chat_window_draw.h"
#include "client/windows/chat/chat_window_texts.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/chat/window_helpers.h"
#include "client/world/screen/screen_on_game.h"

namespace text = chat_window_text;
using namespace chat_window_draw;

namespace {

constexpr int kWidth = 300;
// Height beyond the text rows: 22 px above the lines and 23 below, the same offsets on_draw uses
// for lines_rect.
constexpr int kFrameExtra = 45;
constexpr int kSearchRowHeight = 18;
constexpr int kTypingStrip = 15;
constexpr int kChatLineMax = 77;
constexpr int kWhispersWindow = 75;
constexpr int kIgnoreWindow = 74;
// Wheel units per row. A reading of 120 moves 4 rows; one below 30 moves none, as the division
// drops the remainder.
constexpr int kWheelPerLine = 30;
constexpr std::size_t kTypingNameLimit = 63;
constexpr int kChatFont = -4;

}  // namespace

namespace chat_window_draw {

// The font depends on the text itself, so a label must be measured with the same string that is
// drawn.
LabelFont label_font(std::string_view label) {
  const int font = chat_font_for_text(label);
  return {font, font == kChatFont ? 11 : 12};
}

int label_width(std::string_view label) {
  const LabelFont f = label_font(label);
  return text_width_in(f.font, label, f.size);
}

void draw_label(int x, int y, std::string_view label, std::uint32_t colour, float opacity) {
  if (opacity <= 0.0f || label.empty()) return;
  draw_menu_text(x, y, label, rgba(colour), opacity);
}

int default_width(std::string_view label, int size) { return text_width_in(0, label, size); }

void draw_default(int x, int y, std::string_view label, std::uint32_t colour, int size, int effect) {
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.effect = effect;
  style.size = size;
  // A string_view need not end in a null byte, and the call below takes a C string.
  const std::string copy(label);
  qm::shared::text::draw_text(0, x, y, copy.c_str(), &style);
}

}  // namespace chat_window_draw

DialogBox_ChatHistory* chat_history_window(DialogManager* windows) {
  // The cast also gives null when the manager holds nothing under this id or a window of another
  // type.
  return windows != nullptr ? dynamic_cast<DialogBox_ChatHistory*>(windows->get_dialog(DialogBox_ChatHistory::kId))
                            : nullptr;
}

DialogBox_ChatHistory::DialogBox_ChatHistory(CGame* owner) : IDialogBox(kId, owner) {
  // Right clicks are handled step by step in on_right_click, which folds one layer at a time.
  close_on_right_click = false;
  layout();
}

DialogBox_ChatHistory::~DialogBox_ChatHistory() {
  // The search text must not stay bound to a box that outlives the window.
  text_input_manager::release_if_bound(search_text);
}

// Anchors the box above the bottom HUD, so a larger size grows upwards. A 12 px font gives rows of
// 16, and 8 rows a height of 8 x 16 + 45 = 173. The left edge must stay at 0, because the drawing
// code uses fixed x positions.
void DialogBox_ChatHistory::layout() {
  const int rows = chat_rows_for_size(ChatManager::instance().size);
  line_height = ConfigManager::get().display.chatFontPx + 4;
  // The search row does not add to the height; on_draw takes its space from the lines.
  search_row_height = search_open ? kSearchRowHeight : 0;
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  const int height = line_height * rows + kFrameExtra;
  set_rect(0, static_cast<std::int16_t>(screen.logical_height - screen.bottom_hud_reserve - 4 - height), kWidth,
           static_cast<std::int16_t>(height));
}

// The input box is shared, so its being active is not enough: it may be serving the search row.
// chat_mode tells the two apart.
bool DialogBox_ChatHistory::chat_line_open() const {
  const text_input_manager& box = text_input_manager::instance();
  return box.active && box.chat_mode;
}

bool DialogBox_ChatHistory::active() const {
  return expanded || search_open || options_menu_open || tab_menu_open || chat_line_open();
}

bool DialogBox_ChatHistory::is_input_active() const { return active(); }

void DialogBox_ChatHistory::close_menus() {
  options_menu_open = false;
  tab_menu_open = false;
  menu_rows.clear();
}

void DialogBox_ChatHistory::drop_search() {
  // Ending the input first copies the box into `search_text`, which is then
  // emptied, so a reopened search starts blank.
  text_input_manager::end_input();
  search_text.clear();
  layout();
}

void DialogBox_ChatHistory::on_draw() {
  layout();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // These are the rows of the previous frame, since the menus are drawn further down.
  const bool over_rows = std::any_of(menu_rows.begin(), menu_rows.end(),
                                     [&](const HitRect& r) { return r.contains(mx, my); });
  const bool over_window = mx >= x && mx < x + w && my >= y && my < y + h;
  hovered = (over_window || over_rows) && (manager == nullptr || !manager->is_covered_by_other(id, mx, my));

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // A press elsewhere closes the menus here, while presses inside are left to on_click. It has to
  // happen before active() is read, so that a window kept open only by its menu folds in the same
  // frame.
  if ((options_menu_open || tab_menu_open) && input != nullptr && input->was_mouse_pressed(0) &&
      !contains(mx, my)) {
    close_menus();
  }

  const bool is_active = active();
  // Either 1 or 0. The strip, scroll controls and channel bar are still called at 0, because they
  // also refresh the hit rectangles.
  const float a = is_active ? 1.0f : 0.0f;
  if (is_active) draw_frame(a);
  draw_tab_strip(a);

  int area_y = y + 22;
  if (search_open) {
    draw_search_row(1, area_y);
    area_y += search_row_height + 2;
  }
  const ChatManager& chat = ChatManager::instance();
  const bool typing_due = !chat.typing_name.empty() && game != nullptr && game->now_ms < chat.typing_until;
  // An idle window with the bar-piece HUD shows the notice at the bottom of the screen, so the
  // lines need not give up a strip for it.
  const bool notice_on_hud = qm::hud::hud_uses_bar_pieces() && !is_active;
  const int strip = typing_due && !notice_on_hud ? kTypingStrip : 0;
  // At a height of 173 this leaves 173 - 22 - 23 = 128 px, or 8 rows of 16. The typing strip takes
  // 15 px, leaving 7 full rows; the search row takes 20, leaving 6.
  lines_rect = {1, static_cast<std::int16_t>(area_y), 298, static_cast<std::int16_t>(y + h - strip - area_y - 23), 0};
  visible_rows = std::max(1, lines_rect.h / std::max(1, line_height));

  // The tab strip is left out of the wheel area. Scrolling comes before draw_lines, so the moved
  // rows show in this frame.
  if (hovered && is_active && input != nullptr && my >= y + 19 && my < y + h) {
    const int wheel = input->get_wheel();
    if (wheel != 0) scroll = static_cast<std::int16_t>(scroll + wheel / kWheelPerLine);
  }

  draw_lines(lines_rect.x, lines_rect.y, is_active);
  draw_scroll_controls(a);
  draw_channel_bar(a);
  if (typing_due) draw_typing_notice(is_active);

  if (tab_menu_open) {
    draw_tab_menu();
  } else if (options_menu_open) {
    draw_options_menu();
  } else {
    // Rows left over from a closed menu would make contains() go on claiming the space above the
    // window.
    menu_rows.clear();
  }

  if (is_active) {
    // The callback runs later and captures this, so the window must still exist then. It reads the
    // mouse position afresh.
    set_deferred_tooltip([this] {
      const RecolorScope themed(true);
      const int tx = scaled_mouse_x();
      const int ty = scaled_mouse_y();
      draw_item_link_tooltip(tx, ty);
      draw_original_tooltip(tx, ty);
      draw_hotkey_help(tx, ty);
    });
  }
}

// Starts at y + 18, the bottom row of the tabs, and must be drawn before them so that the active
// tab joins it.
void DialogBox_ChatHistory::draw_frame(float a) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto fill = faded(0xAA040506, 170.0f * a);
  const auto outer = rgba(0xFF4E585C);
  const auto inner = rgba(0xFF293236);
  r->fill_rect(1, y + 19, 298, h - 20, &fill);
  r->draw_rect(0, y + 18, 300, h - 18, &outer, 1);
  r->draw_rect(1, y + 19, 298, h - 20, &inner, 1);
}

// Draws at the bottom of the screen or in a strip inside the window. The condition has to match
// notice_on_hud in on_draw, which decides whether that strip is reserved.
void DialogBox_ChatHistory::draw_typing_notice(bool is_active) {
  const ChatManager& chat = ChatManager::instance();
  char line[96];
  const std::string name = chat.typing_name.substr(0, kTypingNameLimit);
  std::snprintf(line, sizeof line, text::kTyping, name.c_str());
  if (qm::hud::hud_uses_bar_pieces() && !is_active) {
    const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
    draw_default(10, screen.logical_height - 14, line, 0xFF50A0F0, 11, 3);
    return;
  }
  if (qm::shared::render::IRenderer* r = qm::shared::render::get_renderer()) {
    const auto strip = rgba(0xDC000000);
    // Ends at y + h - 20, right where the channel bar's rule begins. Its 15 px are those of
    // kTypingStrip.
    r->fill_rect(1, y + h - 35, 298, 15, &strip);
  }
  draw_default(10, y + h - 33, line, 0xFF50A0F0, 11, 0);
}

// Tests the areas from the top layer down and returns true once a click is used. Open menus come
// first, then voice notes, tabs, buttons, the scroll track and the input areas.
bool DialogBox_ChatHistory::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  ChatManager& chat = ChatManager::instance();
  if (options_menu_open || tab_menu_open) {
    for (const HitRect& row : menu_rows) {
      if (!row.contains(mx, my)) continue;
      if (tab_menu_open) {
        chat.set_active_tab(row.id);
        scroll = 0;
        tab_menu_open = false;
      } else {
        // The ids are the row positions set in draw_options_menu; the default case is the last
        // row, which closes the chat.
        switch (row.id) {
          case 0:
            enable_dialog(kWhispersWindow, 0, 0, 0, nullptr);
            options_menu_open = false;
            break;
          case 1:
            enable_dialog(kIgnoreWindow, 0, 0, 0, nullptr);
            options_menu_open = false;
            break;
          // Steps through sizes 0, 1, 2 and back to 0. This row and the next leave the menu open,
          // so repeated clicks keep stepping.
          case 2:
            chat.set_size((chat.size + 1) % 3);
            layout();
            break;
          case 3: {
            ConfigManager& config = ConfigManager::get();
            const int next = config.display.chatFontPx + 1;
            // Steps from 11 to 14 and then back to 11; a configured value outside that range also
            // restarts at 11.
            config.display.chatFontPx = next >= 11 && next <= 14 ? next : 11;
            config.dirty = true;
            config.save();
            layout();
            break;
          }
          default:
            close_menus();
            expanded = false;
            if (chat_line_open()) {
              // Ending the input writes the box back to its string, so clearing chat_input first
              // would let the text return.
              text_input_manager::end_input();
              if (game != nullptr) game->chat_input.clear();
            }
            break;
        }
      }
      // Cleared only after the last use of row, which refers into this vector. If the menu stays
      // open, the next draw fills it again.
      menu_rows.clear();
      return true;
    }
    const bool on_tab = std::any_of(tab_hits.begin(), tab_hits.end(),
                                    [&](const HitRect& r) { return r.contains(mx, my); });
    // A click on a tab or the options button goes on to the tests below, so it can switch or
    // toggle menus. Anywhere else it only closes the menu and is used up.
    if (!on_tab && !options_button.contains(mx, my)) {
      close_menus();
      return true;
    }
  }

  for (const VoiceHit& hit : voice_hits) {
    if (hit.rect.contains(mx, my)) {
      VoiceNotes::instance().play(hit.note_id);
      return true;
    }
  }
  for (const HitRect& tab : tab_hits) {
    if (!tab.contains(mx, my)) continue;
    // Clicking the active tab toggles its menu; another tab is selected and starts at the bottom,
    // as the old scroll position belongs to other lines.
    if (tab.id == chat.active_tab) {
      tab_menu_open = !tab_menu_open;
    } else {
      chat.set_active_tab(tab.id);
      scroll = 0;
      tab_menu_open = false;
    }
    options_menu_open = false;
    return true;
  }
  if (options_button.contains(mx, my)) {
    tab_menu_open = false;
    options_menu_open = !options_menu_open;
    return true;
  }
  if (scroll_up_button.contains(mx, my)) {
    ++scroll;
    return true;
  }
  if (scroll_down_button.contains(mx, my)) {
    scroll = static_cast<std::int16_t>(std::max(0, scroll - 1));
    return true;
  }
  if (scroll_end_button.contains(mx, my)) {
    scroll = 0;
    return true;
  }
  if (scroll_track.contains(mx, my)) {
    // A page is one row less than the view, so 8 visible rows move by 7 and one row stays in
    // sight. The upper half of the track scrolls back, the lower half forward, stopping at 0.
    const int step = std::max(1, visible_rows - 1);
    const bool back = my < scroll_track.y + scroll_track.h / 2;
    scroll = static_cast<std::int16_t>(std::max(0, scroll + (back ? step : -step)));
    return true;
  }
  if (channel_button.contains(mx, my)) {
    if (Screen_OnGame* screen = get_game_screen()) screen->cycle_chat_channel();
    return true;
  }
  if (input_field.contains(mx, my)) {
    // With the line already open there is nothing to start, but the click is still used up.
    if (!chat_line_open()) {
      if (Screen_OnGame* screen = get_game_screen()) screen->open_chat_bar();
    }
    return true;
  }
  // The search row lies directly above the lines, so its area is measured back from lines_rect.y.
  if (search_open && mx >= 53 && mx <= 224 && my >= lines_rect.y - search_row_height && my < lines_rect.y - 4) {
    return true;
  }
  return false;
}

// Undoes one layer per click: menus, then search, then the expanded state, then the chat line.
// False means there was nothing to undo.
bool DialogBox_ChatHistory::on_right_click() {
  if (options_menu_open || tab_menu_open) {
    close_menus();
  } else if (search_open) {
    search_open = false;
    drop_search();
  } else if (expanded) {
    expanded = false;
  } else if (chat_line_open()) {
    text_input_manager::end_input();
  } else {
    return false;
  }
  return true;
}

int DialogBox_ChatHistory::on_press() {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || !input->is_ctrl_down()) return 0;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (const NameHit& hit : name_hits) {
    // Ctrl+click on a sender whispers to them, as Ctrl+T does.
    if (hit.rect.contains(mx, my)) {
      whisper_name_under_mouse();
      return 1;
    }
  }
  return 0;
}

// Ignores its arguments. Brings hidden chat back but leaves the expanded state alone.
bool DialogBox_ChatHistory::on_enable(int, std::int64_t, int, const char*) {
  layout();
  ChatManager::instance().set_hidden(false);
  return true;
}

// A request to disable the window only toggles between expanded and folded; folding also closes
// the menus.
bool DialogBox_ChatHistory::on_disable() {
  expanded = !expanded;
  if (!expanded) close_menus();
  return false;
}

// Menu rows count even though they lie outside the window's rectangle. An idle window claims
// nothing, so the mouse reaches what is behind it.
bool DialogBox_ChatHistory::contains(int px, int py) const {
  for (const HitRect& row : menu_rows) {
    if (row.contains(px, py)) return true;
  }
  if (px < x || px >= x + w || py < y || py >= y + h) return false;
  return active();
}

void DialogBox_ChatHistory::toggle_search() {
  const bool was_open = search_open;
  // Must change before drop_search or layout runs, as layout derives search_row_height from it.
  search_open = !search_open;
  if (was_open) {
    drop_search();
  } else {
    layout();
  }
}

void DialogBox_ChatHistory::close_search() {
  if (!search_open) return;
  search_open = false;
  drop_search();
}

// Leaves out untouched when no sender is under the mouse.
bool DialogBox_ChatHistory::name_under_mouse(std::string& out) const {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (const NameHit& hit : name_hits) {
    if (!hit.rect.contains(mx, my)) continue;
    out = hit.name;
    return true;
  }
  return false;
}

// Starts a whisper to the sender under the mouse. Any running input is ended before chat_input is
// emptied, then the box is started again on that string with a blank line.
bool DialogBox_ChatHistory::whisper_name_under_mouse() {
  std::string name;
  if (!name_under_mouse(name) || name.empty() || game == nullptr) return false;
  ChatManager::instance().add_whisper_name(name);
  game->pending_whisper_target = name;
  text_input_manager::end_input();
  game->chat_input.clear();
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  text_input_manager& box = text_input_manager::instance();
  box.start_input(10, screen.logical_height - screen.bottom_hud_reserve - 16, kChatLineMax, game->chat_input);
  // Marks the shared box as the chat line; chat_line_open, and through it active(), depends on
  // this.
  box.chat_mode = true;
  return true;
}

bool DialogBox_ChatHistory::on_escape() {
  // Read before the fold below, since the result reports the state at the time of the key press.
  const bool was_expanded = expanded;
  close_menus();
  if (!text_input_manager::instance().active) expanded = false;
  return was_expanded;
}
