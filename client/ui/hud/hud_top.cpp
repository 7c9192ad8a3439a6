/*
 * Starts at the bottom reserve line and moves up to the button bar window's top if that window is
 * enabled, has a size and stands higher. Rows count downwards, so the smaller y is the higher one.
 */
#include "client/ui/hud/hud_top.h"

#include <algorithm>

#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"

namespace qm::hud {

int drawn_hud_top(const DialogManager* windows) {
  const auto& screen = qm::shared::render::get_screen_layout();
  int top = screen.logical_height - screen.bottom_hud_reserve;
  const IDialogBox* bar = windows != nullptr ? windows->get_dialog(kButtonBarWindowId) : nullptr;
  if (bar != nullptr && bar->enabled && bar->w > 0 && bar->h > 0) top = std::min(top, static_cast<int>(bar->y));
  return top;
}

}  // namespace qm::hud
