// The wanted list window: asks for the outlaws while open, keeps the last
// answer, and lays out search, tabs, sort, the poster board and its pages.
#include "client/windows/bounties/dialog_box_wanted_list.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/wanted_detail.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

// Runs the wanted list window from request to click. While the window updates, a request goes out
// about once a second, and an answer overwrites the entries whenever it arrives. Drawing and
// clicking rebuild the same filtered index list, so a click is tested against the layout that is
// drawn. The selected outlaw is kept by name and looked up again for each draw and click, and that
// lookup decides between the poster board and the detail view. Layout rectangles are offsets from
// the window's corner.
constexpr std::size_t kCountByte = 6;
constexpr int kWidth = 520;
constexpr int kHeight = 459;
constexpr int kHeaderHeight = 34;
constexpr int kTownTabs = 3;
constexpr int kSortModes = 3;
constexpr int kShadowed = 5;
constexpr int kBodyFont = -4;
constexpr int kTitleFont = -3;

constexpr IntRect kSearchBox{14, 42, 170, 22};
constexpr int kSearchTextX = 22;
constexpr int kSearchTextY = 46;
constexpr int kTabX = 195;
// The step is a 74 pixel tab plus a 5 pixel gap: tabs start at 195, 274 and 353, and the next
// step, 432, is where the sort button stands.
constexpr int kTabStep = 79;
constexpr int kTabY = 42;
constexpr int kTabW = 74;
constexpr int kTabH = 22;
constexpr IntRect kSortButton{432, 42, 74, 22};
constexpr IntRect kBoard{12, 72, 496, 351};
constexpr int kSeams[] = {132, 252, 372, 492};
constexpr int kPosterX = 26;
constexpr int kPosterY = 84;
constexpr int kPosterStepX = 160;
constexpr int kPosterStepY = 172;
constexpr int kPosterW = 146;
constexpr int kPosterH = 160;
constexpr int kPageCentreX = 260;
constexpr int kPageY = 429;
constexpr int kPageW = 24;
constexpr int kPageH = 20;
constexpr int kPageStep = 28;
constexpr IntRect kNoOutlaws{12, 237, 496, 20};
// These three rectangles repeat positions that the detail poster draws with its own literals, so
// moving a button or the panel there means changing them here too.
constexpr IntRect kAddBounty{243, 375, 132, 24};
constexpr IntRect kBack{383, 375, 84, 24};
constexpr IntRect kPanel{37, 84, 446, 327};

constexpr std::uint32_t kBoxFill = 0x8C000000;
constexpr std::uint32_t kBoxActive = 0xFF4DCEFF;
constexpr std::uint32_t kBoxIdle = 0xFF282C2E;
constexpr std::uint32_t kSearchColour = 0xFFF1E8D6;
constexpr std::uint32_t kPlaceholderColour = 0xFF827C70;
constexpr std::uint32_t kUnderline = 0xFF4DCEFF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBoardTop = 0xFF3A2A1A;
constexpr std::uint32_t kBoardBottom = 0xFF24180E;
constexpr std::uint32_t kSeam = 0x2E000000;
constexpr std::uint32_t kBoardFrame = 0xFF120C06;
constexpr std::uint32_t kNoOutlawsColour = 0xFFCDB68A;

bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

void fill(int x, int y, int w, int h, std::uint32_t argb) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const RgbaColor c = rgba_of_argb(argb);
  renderer->fill_rect(x, y, w, h, &c);
}

void outline(int x, int y, int w, int h, std::uint32_t argb, int thickness) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const RgbaColor c = rgba_of_argb(argb);
  renderer->draw_rect(x, y, w, h, &c, thickness);
}

void text_at(int font, int x, int y, const std::string& text, std::uint32_t argb, int size) {
  const auto style = argb_text_style(argb, kShadowed, size);
  qm::shared::text::draw_text(font_for_text(font, text.c_str()), x, y, text.c_str(), &style);
}

void text_in(int font, int x, int y, int w, int h, const std::string& text, std::uint32_t argb, int size,
             std::uint8_t flags) {
  const auto style = argb_text_style(argb, kShadowed, size);
  qm::shared::text::draw_text_in_rect(font_for_text(font, text.c_str()), x, y, w, h, text.c_str(), &style, flags);
}

// Slots run left to right, three to a row: slot 4 is column 1, row 1, so it starts at 26 + 160 =
// 186 and 84 + 172 = 256.
IntRect poster_rect(int j) {
  return {kPosterX + (j % 3) * kPosterStepX, kPosterY + (j / 3) * kPosterStepY, kPosterW, kPosterH};
}

// n counts from 1. The strip moves left by half a step for each page: three pages start at 260 -
// 42 = 218, followed by 246 and 274.
IntRect page_rect(int pages, int n) { return {kPageCentreX - pages * 14 + (n - 1) * kPageStep, kPageY, kPageW, kPageH}; }

}  // namespace

DialogBox_WantedList::DialogBox_WantedList(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(140, 39, kWidth, kHeight);
  entries.fill(empty_wanted_entry());
}

// The send time is stamped whether or not an answer comes, so a lost answer is simply asked for
// again after the refresh interval. Without a player record the position goes out as 0, 0.
void DialogBox_WantedList::request_list() {
  std::uint8_t message[27];
  const CPlayer* me = player();
  make_common_command(message, kListCommand, me != nullptr ? me->x : 0, me != nullptr ? me->y : 0, 0);
  send_message(message, sizeof message, true);
  last_request_ms = qm::shared::get_time_ms();
}

// Old entries are dropped so the window does not open on a stale list; the search text, town tab
// and sort mode stay as they were.
bool DialogBox_WantedList::on_enable(int, std::int64_t, int, const char*) {
  entry_count = 0;
  selected_name.clear();
  page = 0;
  request_list();
  return true;
}

void DialogBox_WantedList::on_update() {
  if (qm::shared::get_time_ms() - last_request_ms >= kRefreshMs) request_list();
}

// The input manager is shared, so it is stopped only while bound to this search text; otherwise
// closing this window would cut off typing in another box.
void DialogBox_WantedList::end_search() {
  if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::end_input();
  search_active = false;
}

bool DialogBox_WantedList::on_disable() {
  end_search();
  entry_count = 0;
  return true;
}

// Matching by name instead of index keeps the detail view on the same outlaw when a refresh
// reorders the entries. The search covers the received entries, not just the filtered ones. The
// pointer leads into entries, so it must not be kept past the next answer.
const WantedEntry* DialogBox_WantedList::selected_entry() const {
  if (selected_name.empty()) return nullptr;
  const std::string wanted = lower_ascii(selected_name);
  for (int i = 0; i < std::clamp(entry_count, 0, static_cast<int>(kWantedEntries)); ++i) {
    const WantedEntry& e = entries[static_cast<std::size_t>(i)];
    if (lower_ascii(entry_name(e)) == wanted) return &e;
  }
  return nullptr;
}

// Rounds up: 6 visible entries give one page and 7 give two. None still gives one, so the page
// clamps have a valid upper bound of 0. The 5 and 6 must follow kPostersPerPage.
int wanted_page_count(int visible) { return std::max(1, (visible + 5) / 6); }

// While the box has the text cursor, the filter reads the live text from the input manager, so the
// posters narrow during typing; otherwise the stored search text applies. The results are indices
// into window.entries, not positions on the page.
int filter_and_sort_wanted(const DialogBox_WantedList& window, std::array<int, kWantedEntries>& out) {
  const text_input_manager& input = text_input_manager::instance();
  const std::string key = window.search_active && input.is_bound_to(window.search_text) ? input.get_text()
                                                                                          : window.search_text;
  return filter_and_sort_entries(window.entries, window.entry_count, key, window.town_tab, window.sort_mode, out);
}

void draw_tab_button(int x, int y, int w, int h, const char* label, bool current, int mouse_x, int mouse_y) {
  auto* renderer = qm::shared::render::get_renderer();
  const bool hovered = inside(mouse_x, mouse_y, x, y, w, h);
  const RgbaColor skin = draw_skin_button_bg(renderer, x, y, w, h, hovered, ui_left_mouse_down(), true, current);
  std::uint32_t colour = kWhite;
  if (current) {
    fill(x, y + h - 2, w, 2, kUnderline);
  } else {
    colour = (static_cast<std::uint32_t>(skin.a) << 24) | (static_cast<std::uint32_t>(skin.r) << 16) |
             (static_cast<std::uint32_t>(skin.g) << 8) | skin.b;
  }
  text_in(kBodyFont, x, y, w, h, label, colour, 11, 1 | 4);
}

void DialogBox_WantedList::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, wanted_texts::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my), kHeaderHeight,
                     true, nullptr);

  text_input_manager& input = text_input_manager::instance();
  // Another box may have taken the text input since the last frame, so the flag is dropped once
  // the manager is no longer bound here. The position is set anew on each draw so the text cursor
  // follows a moved window.
  if (search_active && !input.is_bound_to(search_text)) search_active = false;
  if (search_active) input.set_position(x + kSearchTextX, y + kSearchTextY);
  fill(x + kSearchBox.x, y + kSearchBox.y, kSearchBox.width, kSearchBox.height, kBoxFill);
  outline(x + kSearchBox.x, y + kSearchBox.y, kSearchBox.width, kSearchBox.height, search_active ? kBoxActive : kBoxIdle,
          1);
  if (!search_active) {
    const bool empty = search_text.empty();
    text_at(kBodyFont, x + kSearchTextX, y + kSearchTextY, empty ? wanted_texts::kSearchPlaceholder : search_text,
            empty ? kPlaceholderColour : kSearchColour, 12);
  }

  for (int i = 0; i < kTownTabs; ++i) {
    draw_tab_button(x + kTabX + kTabStep * i, y + kTabY, kTabW, kTabH, wanted_texts::kTabs[i], town_tab == i, mx, my);
  }
  const int sort = std::clamp(sort_mode, 0, kSortModes - 1);
  const std::string sort_label =
      std::string(wanted_texts::kSortPrefix) + qm::shared::text::translate_text(wanted_texts::kSorts[sort]);
  draw_tab_button(x + kSortButton.x, y + kSortButton.y, kSortButton.width, kSortButton.height, sort_label.c_str(),
                  false, mx, my);

  const float bx = static_cast<float>(x + kBoard.x);
  const float by = static_cast<float>(y + kBoard.y);
  float scale = 1.0f;
  if (sf::RenderTarget* target = render_target_scale(*game, scale)) {
    fill_gradient_rect(target, bx, by, static_cast<float>(kBoard.width), static_cast<float>(kBoard.height), kBoardTop,
                       kBoardBottom);
  }
  for (const int seam : kSeams) fill(x + seam, y + kBoard.y, 2, kBoard.height, kSeam);
  outline(x + kBoard.x, y + kBoard.y, kBoard.width, kBoard.height, kBoardFrame, 2);

  std::array<int, kWantedEntries> visible{};
  const int count = filter_and_sort_wanted(*this, visible);
  const int pages = wanted_page_count(count);
  // A refresh or a narrower search can leave the page past the end: with page at 2 and 7 entries
  // left there are two pages, so it falls back to 1, the last one.
  page = std::clamp(page, 0, pages - 1);

  const WantedEntry* selected = selected_entry();
  // Once the outlaw is missing from the latest answer the name is forgotten, so the detail view
  // does not reopen by itself if that name returns later.
  if (selected == nullptr) selected_name.clear();

  if (count == 0) {
    text_in(kTitleFont, x + kNoOutlaws.x, y + kNoOutlaws.y, kNoOutlaws.width, kNoOutlaws.height, wanted_texts::kNoOutlaws,
            kNoOutlawsColour, 14, 1 | 4);
  }
  // Page and slot pick a position in visible, and the value there picks the entry: page 1, slot 2
  // reads visible[8].
  if (selected == nullptr) {
    for (int j = 0; j < kPostersPerPage; ++j) {
      const int at = page * kPostersPerPage + j;
      if (at >= count) break;
      const WantedEntry& e = entries[static_cast<std::size_t>(visible[static_cast<std::size_t>(at)])];
      const IntRect r = poster_rect(j);
      draw_wanted_poster(*game, j, e, static_cast<float>(x + r.x), static_cast<float>(y + r.y),
                         static_cast<float>(r.width), static_cast<float>(r.height), wanted_poster_tilt(entry_name(e), j),
                         mx, my);
    }
  }
  if (pages >= 2) {
    for (int n = 1; n <= pages; ++n) {
      const IntRect r = page_rect(pages, n);
      draw_tab_button(x + r.x, y + r.y, r.width, r.height, std::to_string(n).c_str(), n == page + 1, mx, my);
    }
  }
  if (selected != nullptr && game != nullptr) draw_wanted_detail(*game, *selected, x, y, mx, my);
}

// Takes the clicks that the close button leaves while the detail view is open. The tabs and page
// numbers are still drawn then, but they lie outside the panel, so a click on them only returns to
// the board. It reports true even when nothing was hit, which keeps clicks on the panel from
// reaching the posters' slots.
bool DialogBox_WantedList::click_detail(int mx, int my) {
  if (service_draw::hit(*this, kAddBounty, mx, my)) {
    service_draw::click_sound();
    // The name is copied before closing, so the handover does not depend on what closing does to
    // this window's state.
    const std::string name = selected_name;
    close();
    enable_dialog(DialogBox_Bounties::kId, 0, 0, 0, nullptr);
    if (auto* board = dynamic_cast<DialogBox_Bounties*>(get_dialog(DialogBox_Bounties::kId))) {
      board->prefill_target(name.c_str());
    }
    return true;
  }
  if (service_draw::hit(*this, kBack, mx, my) || !service_draw::hit(*this, kPanel, mx, my)) {
    service_draw::click_sound();
    selected_name.clear();
  }
  return true;
}

bool DialogBox_WantedList::click_list(int mx, int my) {
  if (service_draw::hit(*this, kSearchBox, mx, my)) {
    text_input_manager& input = text_input_manager::instance();
    if (!input.is_bound_to(search_text)) {
      input.start_input(x + kSearchTextX, y + kSearchTextY, kSearchChars, search_text);
    }
    search_active = true;
    page = 0;
    service_draw::click_sound();
    return true;
  }
  for (int i = 0; i < kTownTabs; ++i) {
    if (inside(mx, my, x + kTabX + kTabStep * i, y + kTabY, kTabW, kTabH)) {
      town_tab = i;
      // Another town gives another list, so paging starts from the front; changing the sort below
      // keeps the page number.
      page = 0;
      service_draw::click_sound();
      return true;
    }
  }
  if (service_draw::hit(*this, kSortButton, mx, my)) {
    sort_mode = (std::clamp(sort_mode, 0, kSortModes - 1) + 1) % kSortModes;
    service_draw::click_sound();
    return true;
  }
  std::array<int, kWantedEntries> visible{};
  const int count = filter_and_sort_wanted(*this, visible);
  const int pages = wanted_page_count(count);
  if (pages >= 2) {
    for (int n = 1; n <= pages; ++n) {
      if (service_draw::hit(*this, page_rect(pages, n), mx, my)) {
        page = n - 1;
        service_draw::click_sound();
        return true;
      }
    }
  }
  // The list may have shrunk since the last draw, so the page is clamped by the same rule as there
  // before slots are turned into entries.
  const int shown_page = std::clamp(page, 0, pages - 1);
  for (int j = 0; j < kPostersPerPage; ++j) {
    const int at = shown_page * kPostersPerPage + j;
    if (at >= count) break;
    if (!service_draw::hit(*this, poster_rect(j), mx, my)) continue;
    // The visible list was built before the search ends and its values index entries directly, so
    // ending the input cannot change which outlaw the click picked.
    end_search();
    selected_name = std::string(entry_name(entries[static_cast<std::size_t>(visible[static_cast<std::size_t>(at)])]));
    service_draw::click_sound();
    return true;
  }
  return false;
}

bool DialogBox_WantedList::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderHeight, mx, my)) return true;
  // The test is the lookup, not selected_name, so a name that has vanished from the list lets the
  // click reach the board.
  if (selected_entry() != nullptr) return click_detail(mx, my);
  return click_list(mx, my);
}

// The announced count is capped at kWantedEntries, so an answer naming more outlaws than fit is
// not reported as short for that alone. One that announces 5 but yields 3 entries is logged, and
// so is one of 6 bytes or fewer, which ends before the count byte. Whatever did parse is kept
// either way.
void on_wanted_list_notify(DialogBox_WantedList& window, const std::uint8_t* message, std::size_t length) {
  window.entry_count = parse_wanted_list(message, length, window.entries);
  const std::size_t announced =
      message != nullptr && length > kCountByte ? std::min<std::size_t>(message[kCountByte], kWantedEntries) : 0;
  if (length <= kCountByte || static_cast<std::size_t>(window.entry_count) < announced) {
    qm::logger::write(0, qm::logger::error, wanted_texts::kShortAnswer);
  }
}

// Asks the input manager instead of search_active, because a draw may not yet have cleared that
// flag after another box took the input.
bool is_wanted_search_active(const DialogBox_WantedList& window) {
  return text_input_manager::instance().is_bound_to(window.search_text);
}
