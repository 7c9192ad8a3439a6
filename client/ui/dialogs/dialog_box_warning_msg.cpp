/*
 * Shows a fixed-size notice with an OK button and holds one inventory slot while it is open.
 * Opening records the slot, a click on OK asks the window to close, and on_disable has
 * InventoryManager unlock the slot. Because the unlocking sits in on_disable, every close that
 * goes through DialogManager::disable_dialog performs it, whichever input caused it.
 */
#include "client/ui/dialogs/dialog_box_warning_msg.h"

#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kWidth = 310;
constexpr int kHeight = 170;
// Relative to the window's top-left corner: on_draw adds x and y to it, while is_mouse_in takes
// the bare offsets.
constexpr qm::shared::render::IntRect kOkButton{122, 127, 78, 21};
constexpr char kHeadline[] = " ** This is a battle area **";
constexpr RgbaColor kHeadlineColour{200, 200, 25, 255};
constexpr RgbaColor kBodyColour{220, 130, 45, 255};
constexpr int kHeadlineEffect = 3;

struct BodyLine {
  int y;
  const char* text;
};
constexpr BodyLine kBody[] = {
    {57, "This is a dangerous area where you"},
    {74, "cannot protected from others' attack."},
    {92, "To play the game in safe, go to the"},
    {110, " cityhall and change to civilian mode."},
};
constexpr int kBodyX = 30;

}  // namespace

DialogBox_WarningMsg::DialogBox_WarningMsg(CGame* owner) : IDialogBox(dialog_id::kWarningMsg, owner) {
  set_rect(0, 0, kWidth, kHeight);
}

bool DialogBox_WarningMsg::on_enable(int type, std::int64_t, int, const char*) {
  // The manager sets enabled only after this method returns, so it is still false on a real
  // opening. Dropping an item on the open window enables it again with type 0; without the check,
  // slot 0 would replace the one on_disable has to unlock.
  if (!enabled) inventory_slot = static_cast<std::int16_t>(type);
  return true;
}

bool DialogBox_WarningMsg::on_disable() {
  InventoryManager::instance().unlock_slot(inventory_slot);
  return true;
}

bool DialogBox_WarningMsg::on_click() {
  if (!is_mouse_in(kOkButton.x, kOkButton.y, kOkButton.width, kOkButton.height)) return false;
  close();
  return true;
}

void DialogBox_WarningMsg::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  qm::shared::text::TextStyle headline;
  headline.color = kHeadlineColour;
  headline.effect = kHeadlineEffect;
  qm::shared::text::draw_text(0, x + 63, y + 35, kHeadline, &headline);
  for (const BodyLine& line : kBody) draw_text_at(x + kBodyX, y + line.y, line.text, kBodyColour);
  const bool hovered =
      is_mouse_in(kOkButton.x, kOkButton.y, kOkButton.width, kOkButton.height);
  // Uses the same rectangle as on_click, so the button lights up exactly where a click closes the
  // window.
  draw_skin_button(renderer,
                   {x + kOkButton.x, y + kOkButton.y, kOkButton.width, kOkButton.height}, "OK",
                   hovered, true, false);
}
