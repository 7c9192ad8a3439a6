// Window 54's search page: the search box, a request for each text a frame
// sees change, the twelve result rows with their wheel scroll and counter,
// and the row that opens the configure page.
#include <algorithm>
#include <array>
#include <string>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/item_creator/item_creator_texts.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

// Finds items by text and lets the player pick one. Each frame draw_search_page keeps the text box
// bound, sends the text when it differs from the last one sent, applies the wheel and draws the
// rows. The answer arrives through set_search_results, which fills the results that drawing and
// clicking both read through result_scroll. The two must therefore work out the row rectangles
// alike. Clicking a row prepares the options and sets page to 1, which moves later frames and
// clicks to the configure page.
constexpr int kInputDx = 70;
constexpr int kInputDy = 35;
constexpr int kLabelDx = 16;
constexpr int kRowsLeft = 12;
constexpr int kRowsRight = 246;
constexpr int kRowsTop = 56;
constexpr int kRowPitch = 18;
// With both ends counted a row takes 17 of the 18 pixels of its pitch. Row 0 covers 56 to 72 and
// row 1 starts at 74, so no point hits two rows.
constexpr int kRowReach = 16;
constexpr int kNameDx = 18;
constexpr int kNameWidth = 222;
constexpr int kNameHeight = 15;
constexpr int kCounterDy = 274;
constexpr int kPageCounterDx = 100;
// A wheel notch is 120; it moves the list two rows.
constexpr int kWheelPerRow = 60;
constexpr qm::shared::render::IntRect kOkButton{154, 292, 74, 20};
// Left and middle: the name keeps to its row.
constexpr std::uint8_t kNameFlags = 4;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kListText{220, 222, 226, 255};

// Both ends inside, as the rows and the button take clicks.
bool within(int px, int py, int left, int top, int right, int bottom) {
  return px >= left && px <= right && py >= top && py <= bottom;
}

}  // namespace

// The input is given a fixed screen position, so the window's own position is kept to notice a
// later move.
void DialogBox_ItemCreator::start_search_input() {
  text_input_manager::instance().start_input(x + kInputDx, y + kInputDy, kSearchChars, search_text);
  input_x = x;
  input_y = y;
}

void DialogBox_ItemCreator::draw_search_page(int mouse_x, int mouse_y, int wheel_delta) {
  // Typing is bound again when no input is active or the window has moved since; otherwise the box
  // would stay at the old place.
  if (!text_input_manager::instance().active || input_x != x || input_y != y) {
    text_input_manager::end_input();
    start_search_input();
  }
  draw_text_at(x + kLabelDx, y + kInputDy, item_creator::texts::kSearchLabel, kWhite);

  // The flag makes the first frame send even an empty text, which equals the empty
  // sent_search_text. on_disable clears it, so reopening searches again.
  if (!search_sent || search_text != sent_search_text) {
    search_sent = true;
    sent_search_text = search_text;
    // The rows of the previous answer stay until set_search_results replaces them, now shown from
    // the top.
    result_scroll = 0;
    const CPlayer* p = player();
    std::array<std::uint8_t, qm::shared::net::kLongCommandSize> request{};
    make_long_common_command(request.data(), kSearchCommand, p != nullptr ? p->x : 0,
                             p != nullptr ? p->y : 0, 0, 0, 0, 0, search_text, 0);
    send_message(request.data(), request.size(), true);
  }

  // Only the topmost dialog follows the wheel, so windows lying over each other do not scroll
  // together.
  if (wheel_delta != 0 && manager != nullptr && manager->get_top_dialog_id() == kId) {
    // A notch up, 120, moves the list back two rows. With 30 results and twelve rows shown the
    // scroll ends at 18; with fewer than twelve the inner max keeps the upper bound at 0, since
    // clamp needs it no lower than the first.
    result_scroll = std::clamp(result_scroll - wheel_delta / kWheelPerRow, 0,
                               std::max(result_count - kShownRows, 0));
  }

  for (int k = 0; k < kShownRows && result_scroll + k < result_count; ++k) {
    const int row_y = y + kRowsTop + kRowPitch * k;
    const bool hovered = within(mouse_x, mouse_y, x + kRowsLeft, row_y, x + kRowsRight, row_y + kRowReach);
    qm::shared::text::TextStyle style;
    style.color = hovered ? kWhite : kListText;
    qm::shared::text::draw_text_in_rect(0, x + kNameDx, row_y, kNameWidth, kNameHeight,
                                        results[static_cast<std::size_t>(result_scroll + k)].name.c_str(),
                                        &style, kNameFlags);
  }

  if (result_count > 0) {
    draw_text_at(x + kLabelDx, y + kCounterDy,
                 tester_menu::format_text(item_creator::texts::kFound, {std::to_string(result_count)}).c_str(),
                 kListText);
    // Counts scroll positions, not pages: 30 results read [1/19] at the top and [19/19] at scroll
    // 18.
    if (result_count > kShownRows) {
      draw_text_at(x + kPageCounterDx, y + kCounterDy,
                   tester_menu::format_text(item_creator::texts::kPageCounter,
                                            {std::to_string(result_scroll + 1),
                                             std::to_string(result_count - kShownRows + 1)})
                       .c_str(),
                   kListText);
    }
  }

  if (auto* renderer = qm::shared::render::get_renderer()) {
    const qm::shared::render::IntRect ok{x + kOkButton.x, y + kOkButton.y, kOkButton.width, kOkButton.height};
    draw_skin_button(renderer, ok, item_creator::texts::kOk,
                     within(mouse_x, mouse_y, ok.x, ok.y, ok.x + ok.width, ok.y + ok.height), true, false);
  }
}

// Returns true when the click hit a row or the OK button, false when it hit neither.
bool DialogBox_ItemCreator::click_search_page(int mouse_x, int mouse_y) {
  for (int k = 0; k < kShownRows && result_scroll + k < result_count; ++k) {
    const int row_y = y + kRowsTop + kRowPitch * k;
    if (!within(mouse_x, mouse_y, x + kRowsLeft, row_y, x + kRowsRight, row_y + kRowReach)) continue;
    // An index into results, not a screen row: with scroll 5, a click on row 2 selects 7.
    selected_result = result_scroll + k;
    // Page 1 no longer runs draw_search_page, so typing has to end here or keys would still go
    // into the search text.
    if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::end_input();
    // Build first, then reset: the new lists may be shorter than those the old indices belong to.
    build_creator_options(results[static_cast<std::size_t>(selected_result)].item_type);
    reset_creator_choices();
    page = 1;
    play_click_sound();
    return true;
  }
  if (within(mouse_x, mouse_y, x + kOkButton.x, y + kOkButton.y, x + kOkButton.x + kOkButton.width,
             y + kOkButton.y + kOkButton.height)) {
    play_click_sound();
    close();
    return true;
  }
  return false;
}
