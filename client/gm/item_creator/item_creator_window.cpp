// Window 54's frame: where it opens, what closing it resets, the header and
// close button, the page it hands drawing and clicks to, and the search
// results as the server sends them.
#include <algorithm>
#include <cstring>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/item_creator/item_creator_texts.h"
#include "client/gm/gm_rights.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_top.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"

namespace {

// Runs the dialog's frame and passes drawing and clicks to one of two pages, the configure page
// when page is 1 and the search page otherwise. The player's rights are checked on opening and
// again on each draw and click, so losing them closes an open window. set_search_results unpacks a
// server message into the results the search page shows. Closing ends the dialog's own typing and
// forgets the sent search, so the next opening asks again.
constexpr int kHeaderHeight = 30;
// The body stops short of the rectangle, which keeps room below the OK button.
constexpr int kBodyHeight = 339;
// This offset and the next count from the start of the message; the two after them count from the
// start of an entry.
constexpr std::size_t kCountAt = 6;
constexpr std::size_t kEntriesAt = 8;
constexpr std::size_t kTypeAt = 2;
constexpr std::size_t kNameAt = 4;
constexpr std::size_t kNameBytes = 42;

// Low byte first, whatever the host's byte order or the pointer's alignment: 2C 01 gives 300, FF
// FF gives -1.
std::int16_t i16_at(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// The button rectangle is relative to the window, so the window's position is added. Hover and
// click share this test and cannot disagree.
bool mouse_on_close(int x, int y, int w) {
  const auto box = window_close_button_rect(static_cast<float>(w), kHeaderHeight);
  return mouse_in_rect(x + box.x, y + box.y, box.width, box.height);
}

}  // namespace

DialogBox_ItemCreator::DialogBox_ItemCreator(CGame* game) : IDialogBox(kId, game) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = true;
}

// The input may still be bound to search_text, which is destroyed with this object.
DialogBox_ItemCreator::~DialogBox_ItemCreator() { text_input_manager::release_if_bound(search_text); }

bool DialogBox_ItemCreator::on_enable(int, std::int64_t, int, const char*) {
  if (!gm_rights::held(player())) return false;
  // Enabling a window that is already open leaves it where it stands.
  if (!enabled) {
    const auto& screen = qm::shared::render::get_screen_layout();
    set_rect(static_cast<std::int16_t>(screen.logical_width - kOpenFromRight),
             static_cast<std::int16_t>(qm::hud::drawn_hud_top(manager) - kOpenAboveHud), kWidth, kHeight);
  }
  return true;
}

bool DialogBox_ItemCreator::on_disable() {
  // Only our own box: another window's or the chat line's typing goes on.
  if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::end_input();
  search_sent = false;
  sent_search_text.clear();
  open_list = -1;
  return true;
}

void DialogBox_ItemCreator::on_draw() {
  // Before the search page's first frame can send a search.
  if (!gm_rights::held(player())) {
    close();
    return;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  int wheel = 0;
  if (const auto* input = qm::shared::render::get_input()) wheel = input->get_wheel();
  if (auto* renderer = qm::shared::render::get_renderer()) {
    draw_window_body(renderer, x, y, w, kBodyHeight, true);
    draw_window_header(renderer, x, y, w, page == 1 ? item_creator::texts::kConfigureTitle
                                                    : item_creator::texts::kSearchTitle,
                       mouse_on_close(x, y, w), kHeaderHeight, true, nullptr);
  }
  if (page == 1) {
    draw_configure_page(x, y, w, mx, my, wheel);
  } else {
    draw_search_page(mx, my, wheel);
  }
}

bool DialogBox_ItemCreator::on_click() {
  if (!gm_rights::held(player())) {
    close();
    return true;
  }
  // Tested before the pages, so neither of them sees a click on the close button.
  if (mouse_on_close(x, y, w)) {
    play_click_sound();
    close();
    return true;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return page == 1 ? click_configure_page(mx, my) : click_search_page(mx, my);
}

// A null message keeps the old results, while one too short for the header empties them.
void DialogBox_ItemCreator::set_search_results(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return;
  // The count is the server's word; only whole entries that arrived count.
  const std::size_t present =
      length >= kEntriesAt ? std::min<std::size_t>((length - kEntriesAt) / kResultLength, kMaxResults) : 0;
  const int count = length >= kEntriesAt ? i16_at(message + kCountAt) : 0;
  // The smaller of the claimed and the arrived number wins: a count of 20 with five whole entries
  // gives 5, and a negative count gives 0.
  result_count = std::min(std::clamp(count, 0, kMaxResults), static_cast<int>(present));
  // Walks all slots, not just the new ones, so nothing of a longer earlier answer remains.
  for (std::size_t i = 0; i < results.size(); ++i) {
    creator_result& r = results[i];
    if (i >= present) {
      r = creator_result{};
      continue;
    }
    const std::uint8_t* entry = message + kEntriesAt + kResultLength * i;
    r.item_id = i16_at(entry);
    r.item_type = i16_at(entry + kTypeAt);
    const char* name = reinterpret_cast<const char*>(entry + kNameAt);
    // A name that fills its field has no terminating zero; the limit keeps the read from running
    // on past the field.
    r.name.assign(name, strnlen(name, kNameBytes));
  }
  // An old index would now point at a different item.
  selected_result = -1;
  result_scroll = 0;
}

void DialogBox_ItemCreator::play_click_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }
