// The panel keeps only its hover and selection; the list itself is read from
// the destination store on every draw and click, so an answer that refills
// the store shows at once.
#include "client/windows/mounts/teleport_panel.h"

#include <cstddef>
#include <string>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/stores/server_list_stores.h"

namespace teleport_panel {

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kWidth = 520;
// With kListTop 44, kListMargin 12 and kRowHeight 22 this leaves 329 pixels for the list, so
// visible_rows() gives 14. A change to the height changes how many destinations can be reached,
// since row i always shows entry i and nothing scrolls.
constexpr int kHeight = 385;
constexpr const char* kTitle = "Teleport";
constexpr RgbaColor kRowHover{35, 30, 20, 180};
constexpr RgbaColor kRowSelected{160, 130, 45, 120};
constexpr RgbaColor kLabel{200, 200, 200, 255};
constexpr RgbaColor kLabelSelected{200, 168, 55, 255};

// Both are row numbers in the destination store, not destination ids, and -1 means none.
struct State {
  int hovered = -1;
  int selected = -1;
};

// One state serves every caller of the panel, built on first use and kept until reset_state().
State& state() {
  static State s;
  return s;
}

// Rows that fit between the list's top and the panel's bottom margin.
int visible_rows() { return (kHeight - kListTop - kListMargin) / kRowHeight; }

// Drawing and hit testing share this bound, so a row number from row_at() is a valid index into
// the store at that moment. With 20 stored entries it gives 14, with 3 it gives 3, and with none
// the loops don't run.
int rows_shown() {
  const int stored = static_cast<int>(teleport_destination_store().entries.size());
  return stored < visible_rows() ? stored : visible_rows();
}

// The row under the mouse for a panel at (x, y), or -1.
int row_at(int x, int y) {
  for (int i = 0; i < rows_shown(); ++i) {
    if (mouse_in_rect(x + kListMargin, y + kListTop + kRowHeight * i, kWidth - 2 * kListMargin, kRowHeight)) {
      return i;
    }
  }
  return -1;
}

bool on_close(int x, int y) {
  const IntRect c = window_close_button_rect(static_cast<float>(kWidth), static_cast<float>(kHeaderHeight));
  return mouse_in_rect(x + c.x, y + c.y, c.width, c.height);
}

// Packs the id low byte first and leaves byte 1 at zero: destination 300 (0x012C) becomes bytes 2
// and 3 as 0x2C, 0x01.
Result action(std::uint8_t what, std::uint16_t destination = 0) {
  return {what, 0, static_cast<std::uint8_t>(destination), static_cast<std::uint8_t>(destination >> 8)};
}

}  // namespace

void reset_state() { state() = {}; }
int width() { return kWidth; }
int height() { return kHeight; }
int selected_row() { return state().selected; }

void draw(CGame&, int x, int y) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  draw_window_body(r, static_cast<float>(x), static_cast<float>(y), kWidth, kHeight, true);
  draw_window_header(r, static_cast<float>(x), static_cast<float>(y), kWidth, kTitle, on_close(x, y),
                     kHeaderHeight, true, nullptr);
  State& s = state();
  // Worked out afresh on each draw and before the rows, so the highlight matches the mouse in the
  // same frame.
  s.hovered = row_at(x, y);
  const auto& entries = teleport_destination_store().entries;
  for (int i = 0; i < rows_shown(); ++i) {
    const int row_y = y + kListTop + kRowHeight * i;
    const bool selected = i == s.selected;
    if (r != nullptr && (selected || i == s.hovered)) {
      // The selected row keeps its own fill even under the mouse.
      const RgbaColor& fill = selected ? kRowSelected : kRowHover;
      r->fill_rect(x + kListMargin, row_y, kWidth - 2 * kListMargin, kRowHeight, &fill);
    }
    qm::shared::text::TextStyle style;
    style.color = selected ? kLabelSelected : kLabel;
    style.effect = 3;
    const std::string& name = entries[static_cast<std::size_t>(i)].name;
    qm::shared::text::draw_text_in_rect(0, x + kListMargin + 8, row_y + 4, kWidth - 2 * kListMargin - 16, 13,
                                        name.c_str(), &style, 0);
  }
}

// x and y are the panel's position, as in draw(); the mouse is read inside the hit tests. The
// close button is tried first, and a point outside the rows leaves the selection alone.
Result click(CGame&, int x, int y) {
  if (on_close(x, y)) return action(kClose);
  const int row = row_at(x, y);
  if (row < 0) return action(kNothing);
  state().selected = row;
  return action(kConsumed);
}

Result double_click(CGame&, int x, int y) {
  const int row = row_at(x, y);
  if (row < 0) return action(kNothing);
  state().selected = row;
  // Sends the entry's own index field rather than the row number, so the order of the store
  // doesn't matter to the owner.
  return action(kTeleport, teleport_destination_store().entries[static_cast<std::size_t>(row)].index);
}

}  // namespace teleport_panel
