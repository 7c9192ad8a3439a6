// The chat window's controls: the tab strip, the options and tab menus,
// the channel bar, the scroll controls and the hotkey help.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/render/text/font_table.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/chat_window_draw.h"
#include "client/windows/chat/chat_window_texts.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/chat/window_helpers.h"
#include "client/windows/options/tr.h"

namespace text = chat_window_text;
using namespace chat_window_draw;
using qm::shared::render::IRenderer;

namespace {

// The row of tabs must come out narrower than this, so the last tab ends before the options button
// at x = 282.
constexpr int kStripRoom = 279;
// Added to the active tab's width for its chevron: 7 px of image and 4 px between it and the
// label.
constexpr int kActiveExtra = 11;
constexpr int kTabGap = 3;
// Tab ids in strip order. These five have a fixed place; the active tab joins them when it is
// another one.
constexpr std::array<int, 5> kShownTabs = {7, 3, 2, 1, 0};
// Tab ids in menu order, also the list searched for unread tabs that the strip does not show.
constexpr std::array<int, 8> kAllTabs = {7, 3, 2, 1, 0, 4, 5, 6};

IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Draws one picture scaled from its source size to w x h. Zero opacity draws nothing, which lets
// callers run their layout on an idle window without testing it themselves.
void image(const char* path, int source_w, int source_h, int x, int y, int w, int h, float opacity) {
  if (opacity <= 0.0f) return;
  draw_ui_image(renderer(), {path, source_w, source_h}, x, y, w, h, opacity);
}

std::string tab_label(int tab) { return tr_string(chat_tab_name(tab)); }

// What the channel bar shows for the current target: a translated channel name or a player's name,
// and its colour.
struct Channel {
  std::string label;
  std::uint32_t colour = 0;
};

// Maps the first character of a chat line to its channel. Any other character, and the '\0' of an
// empty line, falls through to the whisper targets, and to Local when neither is set or there is
// no game.
Channel channel_of(const CGame* game, char first) {
  switch (first) {
    case '!': return {tr_string(text::kGlobal), 0xFF5050DC};
    case '$': return {tr_string(text::kParty), 0xFF50C8E6};
    case '%':
      // The label carries the counter as well, so 3 gives "Trade 3/10". It widens the channel
      // button, whose size follows the label.
      return {format_fields(text::kTradeCount, {tr_string(text::kTrade), static_cast<int>(ChatManager::instance().trade_count)}),
              0xFFFFEA00};
    case '/': return {tr_string(text::kCommand), 0xFFA0A0A0};
    case '@':
    case '^': return {tr_string(text::kGuild), 0xFF78C850};
    case '~': return {tr_string(text::kTown), 0xFFFF8282};
    default: break;
  }
  // A pending whisper target wins over the established one. Both are player names and are shown
  // untranslated.
  if (game != nullptr && !game->pending_whisper_target.empty()) return {game->pending_whisper_target, 0xFFAA9696};
  if (game != nullptr && !game->whisper_target.empty()) return {game->whisper_target, 0xFFAA9696};
  return {tr_string(text::kLocal), 0xFFD8E1E6};
}

}  // namespace

// Lays out the tabs from the left and records a hit rectangle for each. At opacity 0 the drawing
// is skipped but tab_hits and options_button are still rebuilt, because on_click and draw_tab_menu
// read them.
void DialogBox_ChatHistory::draw_tab_strip(float a) {
  tab_hits.clear();
  options_button = {};
  const ChatManager& chat = ChatManager::instance();
  std::vector<int> shown(kShownTabs.begin(), kShownTabs.end());
  // An active tab outside the fixed five is appended, so it has a place in the strip: with tab 5
  // active the order is 7, 3, 2, 1, 0, 5. The range test keeps an invalid id from reaching the
  // label lookup.
  if (std::find(shown.begin(), shown.end(), chat.active_tab) == shown.end() && chat.active_tab >= 0 &&
      chat.active_tab < ChatManager::kTabs) {
    shown.push_back(chat.active_tab);
  }
  // Unread lines in a tab without a place in the strip would go unnoticed, so they are reported by
  // the dot on the active tab.
  bool unread_elsewhere = false;
  for (const int tab : kAllTabs) {
    if (std::find(shown.begin(), shown.end(), tab) == shown.end() && chat.unread_count(tab) > 0) {
      unread_elsewhere = true;
    }
  }
  std::vector<std::string> labels;
  std::vector<int> widths;
  for (const int tab : shown) {
    labels.push_back(tab_label(tab));
    widths.push_back(label_width(labels.back()));
  }
  const int count = static_cast<int>(shown.size());
  // Width of the whole row at a given side padding: the gaps between tabs, each label with padding
  // on both sides, and the active tab's extra.
  const auto total = [&](int pad) {
    int sum = kTabGap * (count - 1);
    for (int i = 0; i < count; ++i) sum += widths[i] + 2 * pad + (shown[i] == chat.active_tab ? kActiveExtra : 0);
    return sum;
  };
  // The wide padding is tried first. Five labels of 35 px give 12 + 5 x 51 + 11 = 278, which still
  // fits at 8; at 36 px the sum is 283, so the padding drops to 5 and the row to 253.
  const int pad = total(8) < kStripRoom ? 8 : 5;
  const bool fits = total(pad) < kStripRoom;
  // Equal width for each tab when even the narrow padding is too wide: 266 / 5 = 53 for five tabs,
  // 263 / 6 = 43 for six.
  const int shared = (281 - kTabGap * count) / std::max(1, count);

  IRenderer* r = renderer();
  int tx = 0;
  for (int i = 0; i < count; ++i) {
    const int tab = shown[i];
    const bool is_active = tab == chat.active_tab;
    const int tw = fits ? widths[i] + 2 * pad + (is_active ? kActiveExtra : 0) : shared;
    tab_hits.push_back({static_cast<std::int16_t>(tx), y, static_cast<std::int16_t>(tw), 19, tab});
    // Inactive tabs start one pixel lower and get a bottom edge. The active tab has none, so it
    // opens into the frame below it.
    const int top = is_active ? y : y + 1;
    if (r != nullptr && a > 0.0f) {
      const auto fill = is_active ? faded(0xAA040506, 170.0f * a) : faded(0xBE0D1214, 190.0f * a);
      const auto edge = rgba(is_active ? 0xFF427683 : 0xFF34585B);
      r->fill_rect(tx + 1, top + 1, tw - 2, is_active ? 18 : 17, &fill);
      r->draw_line(tx, top, tx + tw - 1, top, &edge, false);
      r->draw_line(tx, top, tx, y + 18, &edge, false);
      r->draw_line(tx + tw - 1, top, tx + tw - 1, y + 18, &edge, false);
      if (!is_active) r->draw_line(tx, y + 18, tx + tw - 1, y + 18, &edge, false);
    }
    // Room left for the text. When the row fits, this equals the label's width and nothing is cut;
    // at a shared width of 53 it is 43, or 32 on the active tab.
    const int space = tw - 2 * pad - (is_active ? kActiveExtra : 0);
    std::string label = labels[i];
    if (widths[i] > space) {
      // Translation has to come before the cut, so that the text measured is the one to be
      // shortened. A null result keeps the label as it is.
      const char* translated = qm::shared::text::translate_text(label.c_str());
      label = translated != nullptr ? translated : label;
      const LabelFont f = label_font(label);
      const int room = std::max(0, space - label_width(text::kEllipsis));
      // The ellipsis has its room set aside first. The count is held within the label's byte
      // length, since substr takes it as a size and a negative number would turn into a huge one.
      const int kept = qm::shared::text::fit_text(f.font, label.c_str(), room, f.size);
      label = label.substr(0, static_cast<std::size_t>(std::clamp(kept, 0, static_cast<int>(label.size())))) +
              text::kEllipsis;
    }
    // Measured again because the label may have been shortened; the result is centred in the
    // space.
    const int lw = label_width(label);
    draw_label(tx + pad + (space - lw) / 2, top + 2, label, is_active ? 0xFFDBEAF1 : 0xFFABBCC4, a);
    if (is_active) {
      image(tab_menu_open ? text::kChevronUpImage : text::kChevronDownImage, 19, 13, tx + tw - pad - 7, top + 7, 7, 5,
            a);
      // On the active tab the dot stands for the tabs missing from the strip; on the others it
      // stands for their own unread lines. It overhangs the tab by 3 px, exactly the gap to the
      // next one.
      if (unread_elsewhere) image(text::kUnreadImage, 18, 17, tx + tw - 6, top - 2, 9, 8, a);
    } else if (chat.unread_count(tab) > 0) {
      image(text::kUnreadImage, 18, 17, tx + tw - 6, top - 2, 9, 8, a);
    }
    tx += tw + kTabGap;
  }
  options_button = {282, static_cast<std::int16_t>(y + 1), 16, 16, 0};
  image(text::kGearImage, 49, 45, 282, y + 2, 17, 15, a);
}

// Opens upwards from the window, aligned to its right edge. A row's position becomes its hit id,
// and on_click switches on that number, so reordering or inserting rows means changing the switch
// there too.
void DialogBox_ChatHistory::draw_options_menu() {
  const ChatManager& chat = ChatManager::instance();
  const std::array<std::string, 5> rows = {
      tr_string(text::kViewWhispers),
      tr_string(text::kIgnoreList),
      format_fields(text::kNameValue, {tr_string(text::kChatSize), chat_size_name(chat.size)}),
      format_fields(text::kNamePixels, {tr_string(text::kTextSize), ConfigManager::get().display.chatFontPx}),
      tr_string(text::kCloseChat),
  };
  int widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, label_width(row));
  const int bw = widest + 20;
  // Five rows of line_height + 4, plus 2 px above and below: at a line height of 16 that is 5 x 20
  // + 4 = 104.
  const int bh = 5 * line_height + 24;
  const int bx = x + w - bw;
  const int by = y - bh - 2;
  draw_menu_box(renderer(), bx, by, bw, bh);
  // Rebuilt in each frame the menu is open. The menu lies outside the window's rectangle, so
  // contains() can claim the mouse there only through these rows.
  menu_rows.clear();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const HitRect row{static_cast<std::int16_t>(bx + 2), static_cast<std::int16_t>(by + 2 + i * (line_height + 4)),
                      static_cast<std::int16_t>(widest + 16), static_cast<std::int16_t>(line_height + 4), i};
    if (row.contains(mx, my) && renderer() != nullptr) {
      const auto under = rgba(0x8C225060);
      renderer()->fill_rect(row.x, row.y, row.w, row.h, &under);
    }
    draw_label(row.x + 8, row.y + 3, rows[static_cast<std::size_t>(i)], 0xFFDBEAF1, 1.0f);
    menu_rows.push_back(row);
  }
}

// Lists all eight tabs above the active one. Here a row's hit id is the tab id itself, not its
// position, and on_click passes it straight to set_active_tab.
void DialogBox_ChatHistory::draw_tab_menu() {
  const ChatManager& chat = ChatManager::instance();
  int widest = 0;
  for (const int tab : kAllTabs) widest = std::max(widest, label_width(tab_label(tab)));
  const int c = line_height + 4;
  const int bh = 8 * c + 4;
  int bx = 0;
  // Needs the tab_hits that draw_tab_strip recorded earlier in the frame. If no entry is the
  // active tab, the menu stays at the left edge.
  for (const HitRect& tab : tab_hits) {
    if (tab.id == chat.active_tab) bx = tab.x;
  }
  const int by = y - bh - 2;
  IRenderer* r = renderer();
  if (r != nullptr) {
    const auto fill = rgba(0xF0040506);
    const auto edge = rgba(0xFF427683);
    r->fill_rect(bx + 1, by + 1, widest + 32, bh - 2, &fill);
    r->draw_rect(bx, by, widest + 34, bh, &edge, 1);
  }
  menu_rows.clear();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int i = 0; i < static_cast<int>(kAllTabs.size()); ++i) {
    const int tab = kAllTabs[static_cast<std::size_t>(i)];
    const HitRect row{static_cast<std::int16_t>(bx + 2), static_cast<std::int16_t>(by + 2 + i * c),
                      static_cast<std::int16_t>(widest + 30), static_cast<std::int16_t>(c), tab};
    const bool is_active = tab == chat.active_tab;
    if ((is_active || row.contains(mx, my)) && r != nullptr) {
      const auto under = rgba(0x8C225060);
      r->fill_rect(row.x, row.y, row.w, row.h, &under);
    }
    draw_label(bx + 10, row.y + 3, tab_label(tab), is_active ? 0xFFDBEAF1 : 0xFFABBCC4, 1.0f);
    if (!is_active && chat.unread_count(tab) > 0) {
      image(text::kUnreadImage, 18, 17, bx + widest + 19, row.y + c / 2 - 4, 9, 8, 1.0f);
    }
    menu_rows.push_back(row);
  }
}

// Shows where the next message goes and places the button, the input field and the hotkey icon
// along the bottom. The rectangles are set before the opacity test, so they stay current while the
// window is idle.
void DialogBox_ChatHistory::draw_channel_bar(float a) {
  const text_input_manager& box = text_input_manager::instance();
  const bool line_open = box.active && box.chat_mode;
  char first = '\0';
  // While a line is being typed its first character decides, so the label changes as the user
  // types a prefix. Otherwise the prefix kept by the game is used.
  if (line_open) {
    const std::string typed = box.get_text();
    if (!typed.empty()) first = typed[0];
  } else if (game != nullptr && !game->chat_input_prefix.empty()) {
    const char c = game->chat_input_prefix[0];
    // '%' and '/' are not taken from the kept prefix; a closed line then shows the whisper target
    // or Local.
    if (c == '$' || c == '@' || c == '^' || c == '!' || c == '~') first = c;
  }
  const Channel channel = channel_of(game, first);
  const int d = label_width(channel.label);
  const int e = y + h;
  // Everything to the right moves with the label width d. For d = 40 the button spans 1 to 70, the
  // divider stands at 70, and the field runs from 77 to 278, short of the icon at 281.
  channel_button = {1, static_cast<std::int16_t>(e - 19), static_cast<std::int16_t>(d + 29), 19, 0};
  hotkeys_icon = {281, static_cast<std::int16_t>(e - 18), 14, 17, 0};
  input_field = {static_cast<std::int16_t>(d + 37), static_cast<std::int16_t>(e - 19),
                 static_cast<std::int16_t>(241 - d), 19};
  if (a <= 0.0f) return;
  if (IRenderer* r = renderer()) {
    const auto rule = rgba(0xFF4E585C);
    r->fill_rect(1, e - 20, 298, 1, &rule);
    r->fill_rect(d + 30, e - 19, 1, 19, &rule);
  }
  draw_label(9, e - 17, channel.label, channel.colour, a);
  image(text::kChevronUpImage, 19, 13, d + 15, e - 13, 7, 5, a);
  if (!line_open) draw_label(d + 37, e - 17, tr_string(text::kTypeAMessage), 0xFF5C686F, a);
  image(text::kInfoImage, 52, 50, 281, e - 17, 14, 13, a);
}

void DialogBox_ChatHistory::draw_scroll_controls(float a) {
  const int ly = lines_rect.y;
  const int lh = lines_rect.h;
  // From top to bottom: the up button, the track from ly + 11, the down button and the end button.
  // The 33 px are the 11 above the track and 22 below it; an area under 38 px gets a token track
  // of 4.
  const int th = lh < 38 ? 4 : lh - 33;
  scroll_up_button = {287, static_cast<std::int16_t>(ly), 9, 9, 0};
  scroll_end_button = {287, static_cast<std::int16_t>(ly + lh - 9), 9, 9, 0};
  scroll_down_button = {287, static_cast<std::int16_t>(ly + lh - 20), 9, 9, 0};
  scroll_track = {287, static_cast<std::int16_t>(ly + 11), 9, static_cast<std::int16_t>(th), 0};
  if (a <= 0.0f) return;
  image(text::kUpImage, 30, 29, 287, ly, 9, 9, a);
  image(text::kEndImage, 30, 29, 287, ly + lh - 9, 9, 9, a);
  image(text::kDownImage, 30, 29, 287, ly + lh - 20, 9, 9, a);
  IRenderer* r = renderer();
  if (r == nullptr) return;
  const auto track = faded(0xAA050708, 170.0f * a);
  const auto track_edge = rgba(0xFF293236);
  r->fill_rect(288, ly + 12, 7, th - 2, &track);
  r->draw_rect(288, ly + 12, 7, th - 2, &track_edge, 1);
  // With all matching lines in view there is nothing to scroll, and the track stays without a
  // thumb.
  if (visible_rows >= match_count) return;
  // The thumb's share of the track is the share of lines in view, but at least 6 px. With th =
  // 102, 8 rows visible and 40 lines it is 100 x 8 / 40 = 20.
  const int m = std::max(6, (th - 2) * visible_rows / std::max(1, match_count));
  // scroll counts up from the bottom, hence the inversion on the next line. In the same example,
  // scroll 0 puts the thumb 80 px down the track, and scroll 32 gives back = 1 and puts it at the
  // top.
  const float back = static_cast<float>(scroll) / static_cast<float>(std::max(1, match_count - visible_rows));
  const int top = ly + 12 + static_cast<int>((1.0f - back) * static_cast<float>(th - 2 - m));
  const auto thumb = rgba(0xFF364A54);
  const auto grip = rgba(0xFF80C6DE);
  r->fill_rect(288, top, 7, m, &thumb);
  r->fill_rect(291, top + m / 2 - 1, 1, 3, &grip);
}

// Shown while the mouse is over the info icon. Only reads the window's state, as it runs from the
// deferred tooltip after on_draw has set it.
void DialogBox_ChatHistory::draw_hotkey_help(int mx, int my) const {
  if (!hotkeys_icon.contains(mx, my)) return;
  int widest = 0;
  for (const text::Hotkey& row : text::kHotkeyRows) widest = std::max(widest, default_width(row.description));
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  const int bw = 146 + widest;
  // 24 px down to the first row, nine rows of 14 and 6 px below. The height does not follow
  // kHotkeyRows, so a change in the number of rows has to be made here as well.
  const int bh = 156;
  // Placed right of the mouse, the box would end at mx + 14 + bw, which is mx + widest + 160. If
  // that passes the screen margin, it goes to the left of the mouse.
  const int bx = mx + widest + 160 > screen.logical_width - 4 ? mx - bw - 6 : mx + 14;
  const int by = std::max(4, my - 164);
  IRenderer* r = renderer();
  if (r != nullptr) {
    const auto fill = rgba(0xE6000000);
    const auto outer = rgba(0xC81E3C50);
    const auto inner = rgba(0x8C081219);
    const auto rule = rgba(0xB4163041);
    r->fill_rect(bx, by, bw, bh, &fill);
    r->draw_rect(bx, by, bw, bh, &outer, 1);
    r->draw_rect(bx + 1, by + 1, bw - 2, bh - 2, &inner, 1);
    r->draw_line(bx + 4, by + 18, bx + bw - 4, by + 18, &rule, false);
  }
  qm::shared::text::TextStyle title;
  title.color = rgba(0xFF5AD2F0);
  title.effect = 3;
  qm::shared::text::draw_text_in_rect(0, bx, by + 3, bw, 14, text::kHotkeys, &title, 1);
  int row_y = by + 24;
  for (const text::Hotkey& row : text::kHotkeyRows) {
    draw_default(bx + 8, row_y, row.key, 0xFF37A8C8, 0, 3);
    draw_default(bx + 138, row_y, row.description, 0xFFC8C8C8, 0, 3);
    row_y += 14;
  }
}
