// The ignore-list window's drawing, its wheel and typing, and its clicks.
#include "client/windows/chat/dialog_box_ignore_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/side_window_draw.h"
#include "client/windows/chat/social_chat_texts.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/utf8_prefix.h"

namespace {

using qm::shared::render::RgbaColor;
namespace texts = social_chat_text;
using side_draw::fill;
using side_draw::inside;
using side_draw::outline;

constexpr RgbaColor kEmptyText{0x78, 0x78, 0x82, 255};
constexpr RgbaColor kRowHover{0x1e, 0x23, 0x3c, 200};
constexpr RgbaColor kRowFill{0, 0, 0, 140};
constexpr RgbaColor kRowBorder{0x41, 0x30, 0x16, 180};
constexpr RgbaColor kNameText{0xc8, 0xc8, 0xc8, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kTrack{0x1e, 0x1e, 0x1e, 200};
constexpr RgbaColor kGold{0xc8, 0xa8, 0x37, 255};
constexpr RgbaColor kBarShade{0x19, 0x12, 0x08, 140};
constexpr RgbaColor kBarFill{0, 0, 0, 200};
constexpr RgbaColor kFieldFill{0x0f, 0x0f, 0x0f, 255};
constexpr RgbaColor kFieldBorder{0x50, 0x3c, 0x1e, 200};

// Offsets from the window's top edge. Eleven rows of 22 pixels make the 242 of kTrackHeight, so
// the rows end at 272, above the add bar at 288; changing kRows or kRowStep means changing the
// track height too.
constexpr int kListTop = 30;
constexpr int kRowStep = 22;
constexpr int kTrackHeight = 242;
constexpr int kBarTop = 288;
constexpr int kFieldTop = 295;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

}  // namespace

DialogBox_IgnoreList::DialogBox_IgnoreList(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(220, 100, kWidth, kHeight);
  close_on_right_click = true;
}

// The thumb takes the share of the track that the visible rows are of the whole list: 22 names
// give 11 / 22 * 242 = 121 pixels. From 296 names on the share falls below 9, and the height stays
// at 8 so the thumb can still be seen.
int DialogBox_IgnoreList::thumb_height(int count) {
  if (count <= kRows) return 0;
  const int th = static_cast<int>(static_cast<float>(kRows) / static_cast<float>(count) * kTrackHeight);
  return th < 9 ? 8 : th;
}

bool DialogBox_IgnoreList::typing_name() const {
  return input_active && text_input_manager::instance().is_bound_to(ignore_input);
}

bool DialogBox_IgnoreList::on_top() const { return manager != nullptr && manager->get_top_dialog_id() == kId; }

// Binds the shared text box to ignore_input, placed 4 pixels in and 2 down from the field's
// corner. The flag alone proves nothing later, since another field can take the box, so
// typing_name() also asks who holds it.
void DialogBox_IgnoreList::start_typing() {
  text_input_manager::instance().start_input(x + 10, y + 297, static_cast<unsigned char>(kNameLimit), ignore_input);
  input_active = true;
}

void DialogBox_IgnoreList::add_typed_name() {
  const std::string name = side_draw::trimmed(ignore_input);
  if (name.empty()) return;
  // Never half a character: the name is written to the ignore file as text.
  ChatManager::instance().add_ignored(utf8_prefix(name, kNameLimit));
  ignore_input.clear();
  // The open box is emptied too, but only while it is bound to this field, so text being typed
  // into another window stays.
  if (typing_name()) text_input_manager::instance().clear_text();
}

void DialogBox_IgnoreList::on_draw() {
  // Another field took the one text box: typing here is over.
  if (input_active && !typing_name()) input_active = false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  set_rect(x, y, kWidth, kHeight);
  side_draw::window_frame(*this, texts::kIgnoreTitle, kWidth, kHeight, kHeaderHeight);

  const int count = static_cast<int>(ChatManager::instance().ignored().size());
  // The list can shrink between draws, so the scroll is clamped before the rows use it as an
  // index: with 15 names and a scroll of 4, removing one leaves 14 and the scroll becomes 3. An
  // empty list gives 0.
  ignore_scroll = std::clamp(ignore_scroll, 0, std::max(count - kRows, 0));
  draw_rows(count, mx, my);
  draw_scroll_bar(count);
  // The wheel is read after the rows and thumb are drawn, so a scroll step shows on the next draw.
  take_wheel(count, mx, my);
  draw_add_bar();

  // An open box follows the window as it is moved. A closed one is opened here as soon as the
  // window is the top one, so typing needs no click on the field first.
  if (input_active) {
    text_input_manager::instance().set_position(x + 10, y + 297);
  } else if (on_top()) {
    start_typing();
  }
  draw_skin_button(renderer(), {x + 196, y + kFieldTop, 60, 20}, texts::kAdd,
                   inside(mx, my, x + 196, y + kFieldTop, 60, 20), true, false);
}

void DialogBox_IgnoreList::draw_rows(int count, int mx, int my) {
  if (count == 0) {
    side_draw::text_centred(x, y + 56, kWidth, 14, texts::kNoIgnored, kEmptyText, 11);
    return;
  }
  const std::vector<std::string>& names = ChatManager::instance().ignored();
  for (int r = 0; r < kRows && ignore_scroll + r < count; ++r) {
    const int ry = y + kListTop + kRowStep * r;
    fill(x + 6, ry, 248, 20, inside(mx, my, x + 6, ry, 248, 20) ? kRowHover : kRowFill);
    outline(x + 6, ry, 248, 20, kRowBorder);
    side_draw::text(x + 12, ry + 4, names[static_cast<std::size_t>(ignore_scroll + r)], kNameText, 0, 12);
    draw_skin_button_bg(renderer(), x + 234, ry + 3, 14, 14, inside(mx, my, x + 234, ry + 3, 14, 14),
                        ui_left_mouse_down(), true, false);
    side_draw::text_centred(x + 234, ry + 3, 14, 14, texts::kRemoveMark, kWhite, 10);
  }
}

void DialogBox_IgnoreList::draw_scroll_bar(int count) {
  const int th = thumb_height(count);
  if (th == 0) return;
  fill(x + 254, y + kListTop, 2, kTrackHeight, kTrack);
  // Above zero here, because a thumb height other than 0 means count is over kRows; the division
  // below relies on that.
  const int most = count - kRows;
  const float at = static_cast<float>(ignore_scroll) / static_cast<float>(most);
  // The thumb travels only the track it does not fill. With 22 names it is 121 high, and the last
  // scroll position, 11 of 11, puts it 121 down, so it ends exactly at the track's 242.
  fill(x + 254, y + kListTop + static_cast<int>(static_cast<float>(kTrackHeight - th) * at), 2, th, kGold);
}

void DialogBox_IgnoreList::take_wheel(int count, int mx, int my) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The wheel is left untouched unless this window is on top and the mouse is between the header
  // and the add bar.
  if (input == nullptr || !on_top() || !inside(mx, my, x, y + kHeaderHeight, kWidth, kBarTop - kHeaderHeight)) return;
  const int wheel = input->get_wheel();
  if (wheel == 0) return;
  if (wheel > 0 && ignore_scroll > 0) --ignore_scroll;
  if (wheel < 0 && ignore_scroll < std::max(count - kRows, 0)) ++ignore_scroll;
  // One notch moves one row, once.
  input->reset_wheel();
}

void DialogBox_IgnoreList::draw_add_bar() {
  fill(x + 1, y + kBarTop, kWidth - 2, 1, kRowBorder);
  fill(x + 1, y + kBarTop + 1, kWidth - 2, 1, kBarShade);
  fill(x + 1, y + kBarTop + 2, kWidth - 2, 29, kBarFill);
  fill(x + 6, y + kFieldTop, 188, 20, kFieldFill);
  outline(x + 6, y + kFieldTop, 188, 20, input_active ? kGold : kFieldBorder);
}

// Returns true when the click hit something of this window's and false when it did not. The
// rectangles are written out again here, so they must stay equal to the ones the drawing methods
// use.
bool DialogBox_IgnoreList::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (side_draw::on_close_button(*this, kWidth, kHeaderHeight)) {
    close();
    return true;
  }
  if (inside(mx, my, x + 196, y + kFieldTop, 60, 20)) {
    add_typed_name();
    return true;
  }
  if (inside(mx, my, x + 6, y + kFieldTop, 188, 20)) {
    if (!typing_name()) start_typing();
    return true;
  }
  const std::vector<std::string>& names = ChatManager::instance().ignored();
  const int count = static_cast<int>(names.size());
  for (int r = 0; r < kRows; ++r) {
    const int i = ignore_scroll + r;
    if (i >= count) return false;
    // The 33 is kListTop plus the 3 pixels by which draw_rows sets the remove button into its row.
    if (inside(mx, my, x + 234, y + 33 + kRowStep * r, 14, 14)) {
      // Copied first, so the removal does not read its argument out of the list it is changing.
      const std::string name = names[static_cast<std::size_t>(i)];
      ChatManager::instance().remove_ignored(name);
      return true;
    }
  }
  return false;
}

bool DialogBox_IgnoreList::on_enable(int, std::int64_t, int, const char*) {
  // Must run before input_active is reset: typing_name() is false once the flag is off, and the
  // box would then stay open, bound to this field.
  if (typing_name()) text_input_manager::end_input();
  ignore_input.clear();
  input_active = false;
  return true;
}

bool DialogBox_IgnoreList::on_disable() {
  if (typing_name()) text_input_manager::end_input();
  input_active = false;
  return true;
}
