// The warehouse window's mouse: the slot hit test of both views, clicks on
// its parts in their order of precedence, and presses on the scrollbar.
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/bank_layout.h"
#include "client/windows/commerce/dialog_box_bank.h"

namespace {

namespace L = bank_layout;

// on_press returns this for a press in the scroll column, even when there is nothing to scroll,
// and 0 for a press elsewhere.
constexpr int kCapturedPress = -1;

}  // namespace

// Turns a mouse point into an index into view, not a warehouse slot number; withdraw makes that
// second step. The window corner and the mouse must be in the same scaled coordinates. -1 means no
// entry.
int DialogBox_Bank::slot_at(int wx, int wy, int mx, int my) const {
  const int dx = mx - wx;
  const int dy = my - wy - L::kContentTop;
  int position = -1;
  if (!grid_view) {
    // The dy < 0 test must come before the division, which rounds toward zero: dy = -5 would give
    // row 0 and hit the first entry from above the list.
    if (dx < L::kListLeft || dx >= L::kListRight || dy < 0 || dy >= L::kContentHeight) return -1;
    // With scroll = 3 and dy = 40, 40 / 16 is row 2, so the result is position 5.
    position = scroll + dy / L::kRowHeight;
  } else {
    if (dx < L::kGridLeft || dy < 0) return -1;
    const int gx = dx - L::kGridLeft;
    const int column = gx / L::kCellPitch;
    const int row = dy / L::kCellPitch;
    // Without the column limit, a point right of the last cell would count as the first cell of
    // the next row.
    if (column >= kGridColumns || row >= kGridRows) return -1;
    // The 2-px gaps between cells belong to no cell.
    if (gx % L::kCellPitch >= L::kCellSide || dy % L::kCellPitch >= L::kCellSide) return -1;
    // In the grid, scroll counts rows, not entries. With six columns, scroll = 2, column 3 and row
    // 1 give 3 + 12 + 6 = 21.
    position = column + kGridColumns * scroll + kGridColumns * row;
  }
  // Blank space after the last entry also passes the tests above, so the position is checked
  // against the view itself.
  return position >= 0 && position < static_cast<int>(view.size()) ? position : -1;
}

// Ends the typing only. search_text is not cleared here, so rebuild_view goes on filtering by it.
void DialogBox_Bank::end_search() {
  search_active = false;
  text_input_manager::end_input();
}

// Handles a click while the menu is open. It returns true even when no row was hit, so a click
// elsewhere just closes the menu and does not reach what lies below.
bool DialogBox_Bank::click_sort_menu(int mx, int my) {
  for (int i = 0; i < L::kMenuRows; ++i) {
    if (!L::menu_row(i).holds(mx - x, my - y)) continue;
    if (i == L::kGroupRow) {
      grouping = !grouping;
      save_settings();
      // Grouping changes the number of entries, so the old scroll would no longer point at the
      // same items.
      scroll = 0;
    } else {
      // The row index is stored as the sort mode itself, so the menu rows must stay in the order
      // of the mode values that rebuild_view tests.
      sort_mode = i;
    }
    sort_menu_open = false;
    rebuild_view();
    return true;
  }
  sort_menu_open = false;
  return true;
}

bool DialogBox_Bank::click_search_box() {
  search_active = !search_active;
  if (!search_active) {
    text_input_manager::end_input();
  } else {
    // The input manager is given search_text itself, which is why the destructor releases that
    // binding.
    text_input_manager::instance().start_input(x + L::kSearchTextX, y + L::kSearchTextY, kSearchLimit, search_text);
  }
  return true;
}

// Tests the parts in order of precedence and returns true once one has taken the click. While a
// withdrawal is pending nothing is taken, not even the close button.
bool DialogBox_Bank::on_click() {
  if (state == kWaiting) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int dx = mx - x;
  const int dy = my - y;
  const qm::shared::render::IntRect close_rect = window_close_button_rect(kWidth, L::kHeader);
  if (L::Box{close_rect.x, close_rect.y, close_rect.width, close_rect.height}.holds(dx, dy)) {
    close();
    return true;
  }
  // The open menu covers y 76 to 179 and so overlaps the content, which starts at 96. Testing it
  // first keeps a click on a menu row from withdrawing the item beneath.
  if (sort_menu_open) return click_sort_menu(mx, my);
  for (int i = 0; i < kTabs; ++i) {
    if (!L::tab_box(i).holds(dx, dy)) continue;
    // Locked tabs may be looked at too.
    if (i != tab) {
      tab = i;
      scroll = 0;
      rebuild_view();
    }
    return true;
  }
  if (L::kSearch.holds(dx, dy)) return click_search_box();
  // Tabs and the search box have returned by now, so a click on a tab leaves the typing active,
  // while a click anywhere further down ends it. The rebuild comes before slot_at, so that the
  // position found below refers to the current view.
  if (search_active) {
    end_search();
    rebuild_view();
  }
  if (L::kSortButton.holds(dx, dy)) {
    sort_menu_open = !sort_menu_open;
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? L::kListButton : L::kGridButton).holds(dx, dy)) continue;
    const bool to_grid = i == 1;
    if (grid_view != to_grid) {
      // Going to the grid rounds down to a whole row: list scroll 20 becomes grid row 3, and
      // switching back gives 18.
      grid_view = to_grid;
      // The same items stay in sight: a grid row holds six list rows.
      scroll = static_cast<std::int16_t>(to_grid ? scroll / kGridColumns : scroll * kGridColumns);
      save_settings();
    }
    return true;
  }
  const int position = slot_at(x, y, mx, my);
  if (position >= 0) {
    // The click counts as taken even if withdraw refuses, for example because the bag is full.
    withdraw(position);
    return true;
  }
  return false;
}

int DialogBox_Bank::on_press() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (!L::kScrollColumn.holds(mx - x, my - y)) return 0;
  const int rows = row_count();
  const int visible = visible_rows();
  if (rows > visible) {
    // The press height within the content becomes a share of the scroll range. With 50 rows, 17 of
    // them visible, a press 136 px down gives 0.5 * 33 = 16.5, cut to 16.
    const float fraction = static_cast<float>(my - (y + L::kContentTop)) / static_cast<float>(L::kContentHeight);
    scroll = static_cast<std::int16_t>(fraction * static_cast<float>(rows - visible));
    clamp_scroll();
  }
  return kCapturedPress;
}
