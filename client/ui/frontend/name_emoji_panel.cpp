// The display-name prompt's emoji picker: a button beside the name box opens a
// panel of ten category tabs over a scrolling grid; a picked emoji goes into
// the name as its ":shortcode:".
#include <algorithm>

#include "client/render/backend.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/frontend/name_change.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/options/emoji_sprite.h"

namespace {

constexpr int kGridColumns = 8;
constexpr int kMaxVisibleRows = 5;
// Offsets from the dialog's top-left corner, shared by the hit test and the drawing so that both
// agree on where the button is.
constexpr int kButtonDx = 278;
constexpr int kButtonDy = 64;
constexpr int kButtonW = 28;
constexpr int kButtonH = 26;
constexpr int kPanelTop = 93;
constexpr int kPanelW = 222;
constexpr int kCell = 26;
constexpr int kGridTop = 133;
// Two tab rows of 18 under the panel top at 93 end here; the grid starts 4 pixels lower, at 133.
constexpr int kTabBandBottom = 129;
constexpr int kTabW = 30;
constexpr int kTabH = 18;
constexpr int kTabsPerRow = 5;
// One wheel notch is 120 units and moves the grid by two rows.
constexpr int kWheelUnitsPerRow = -60;

bool inside(int x, int y, int left, int top, int w, int h) {
  return x >= left && x < left + w && y >= top && y < top + h;
}

// The 44 covers the 40 pixels from panel top to grid plus a 4-pixel bottom margin: five rows give
// 174. An empty category still gets the height of one row.
int panel_height(int visible) { return std::max(visible, 1) * kCell + 44; }

}  // namespace

namespace qm::client::frontend {

int emoji_grid_rows(int category) {
  // Rounds up so that a partly filled last row counts: 17 emojis need 3 rows, and 0 need none.
  return (emoji_category_size(category) + kGridColumns - 1) / kGridColumns;
}

int emoji_grid_visible_rows(int category) {
  return std::min(emoji_grid_rows(category), kMaxVisibleRows);
}

// Keeps the panel at least 4 pixels from the screen's left edge when the dialog sits far to the
// left.
int emoji_panel_left(int x0) { return std::max(4, x0 + 84); }

}  // namespace qm::client::frontend

namespace fe = qm::client::frontend;
using cc::Rgba;

// Returns true when the picker has used up the click, in which case on_update skips the dialog's
// own buttons. A click outside the open panel returns false and leaves the panel open.
bool Overlay_NameChange::handle_emoji_click(int mx, int my, int x0, int y0) {
  if (!display_name_mode) return false;
  if (inside(mx, my, x0 + kButtonDx, y0 + kButtonDy, kButtonW, kButtonH)) {
    emoji_panel_open = !emoji_panel_open;
    emoji_scroll = 0;
    return true;
  }
  if (!emoji_panel_open) return false;
  const int px = fe::emoji_panel_left(x0);
  const int visible = fe::emoji_grid_visible_rows(emoji_category);
  if (!inside(mx, my, px, y0 + kPanelTop, kPanelW, panel_height(visible))) return false;
  if (my < y0 + kTabBandBottom) {
    const int column = (mx - px - 4) / kTabW;
    // Five tabs share a row, so a click in the third column of the second row gives 2 + 5 * 1 = 7.
    const int tab = column + kTabsPerRow * ((my - y0 - kPanelTop) / kTabH);
    if (column >= 0 && column < kTabsPerRow && tab >= 0 && tab < kEmojiCategories) {
      emoji_category = tab;
      // The new category may have fewer rows, so the old scroll position could lie past its end.
      emoji_scroll = 0;
    }
    return true;
  }
  const int column = (mx - px - 4) / kCell;
  const int row = (my - y0 - kGridTop) / kCell;
  // Margins and the scrollbar strip belong to the panel, so the click is still consumed although
  // it picks nothing.
  if (column < 0 || column >= kGridColumns || row < 0 || row >= visible) return true;
  const int emoji =
      emoji_of_category(emoji_category, column + kGridColumns * (emoji_scroll + row));
  // A cell past the category's last emoji yields no valid index and is ignored.
  if (emoji >= 0 && emoji < kEmojiCount) {
    fe::append_emoji_code(name, emoji_table()[emoji].shortcode);
    message.clear();
  }
  return true;
}

void Overlay_NameChange::scroll_emoji_panel() {
  auto* input = qm::shared::render::get_input();
  if (input == nullptr || !display_name_mode || !emoji_panel_open) return;
  const int delta = input->get_wheel();
  if (delta == 0) return;
  // The furthest scroll puts the last row at the bottom: 12 rows with 5 visible allow 7. It is 0
  // when everything fits.
  const int most = std::max(
      0, fe::emoji_grid_rows(emoji_category) - fe::emoji_grid_visible_rows(emoji_category));
  emoji_scroll = std::clamp(emoji_scroll + delta / kWheelUnitsPerRow, 0, most);
  // Marks the wheel movement as used, so the same delta does not scroll again on the next update.
  input->reset_wheel();
}

void Overlay_NameChange::draw_emoji_panel(int x0, int y0) const {
  if (!display_name_mode) return;
  const Rgba gold{200, 168, 55, 255};
  const Rgba edge{80, 60, 30, 255};
  cc::fill(x0 + kButtonDx, y0 + kButtonDy, kButtonW, kButtonH, Rgba{20, 16, 10, 235});
  cc::outline(x0 + kButtonDx, y0 + kButtonDy, kButtonW, kButtonH, emoji_panel_open ? gold : edge);
  qm::options::draw_emoji(0, x0 + 284, y0 + 69, 16);
  if (!emoji_panel_open) return;

  const int px = fe::emoji_panel_left(x0);
  const int rows = fe::emoji_grid_rows(emoji_category);
  const int visible = fe::emoji_grid_visible_rows(emoji_category);
  cc::fill(px, y0 + kPanelTop, kPanelW, panel_height(visible), Rgba{0, 0, 0, 238});
  cc::outline(px, y0 + kPanelTop, kPanelW, panel_height(visible), edge);
  for (int i = 0; i < kEmojiCategories; ++i) {
    const int tx = px + (i % kTabsPerRow) * kTabW;
    const int ty = y0 + kPanelTop + (i / kTabsPerRow) * kTabH;
    cc::fill(tx + 4, ty + 1, 28, 16,
             i == emoji_category ? Rgba{60, 40, 10, 255} : Rgba{25, 20, 12, 255});
    // Each tab shows its category's first emoji as its icon.
    const int first = emoji_of_category(i, 0);
    if (first >= 0) qm::options::draw_emoji(first, tx + 12, ty + 3, 13);
  }
  for (int row = 0; row < visible; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const int emoji =
          emoji_of_category(emoji_category, column + kGridColumns * (emoji_scroll + row));
      if (emoji < 0) continue;
      qm::options::draw_emoji(emoji, px + 8 + column * kCell, y0 + 136 + row * kCell, 20);
    }
  }
  // A scrollbar appears only when rows are hidden, which also keeps the divisor rows - visible
  // above zero.
  if (rows > visible && visible > 0) {
    const int track = visible * kCell;
    const int thumb = std::max(10, track * visible / rows);
    // Maps the scroll range onto the thumb's free travel. With 10 rows and 5 visible, the track is
    // 130 and the thumb 65, so a scroll of 5 gives an offset of 65 and the thumb touches the
    // bottom.
    const int offset = (track - thumb) * emoji_scroll / (rows - visible);
    cc::fill(px + 214, y0 + kGridTop, 6, track, Rgba{20, 16, 10, 220});
    cc::fill(px + 214, y0 + kGridTop + offset, 6, thumb, Rgba{200, 168, 55, 220});
  }
}
