/*
 * Gives a hosted window its default behaviour: enabling it can bring up its tab in the character
 * window, and drawing puts a centred title at the corner the host has set.
 */
#include "client/windows/character/hosted_tab_window.h"

#include "client/ui/dialogs/window_scale.h"
#include "client/windows/character/dialog_box_character.h"

namespace {

constexpr qm::shared::render::RgbaColor kTitle{200, 190, 170, 255};
constexpr int kTitleTop = 80;

}  // namespace

// Keeps the title pointer without copying the text, so the string has to outlive the window.
HostedTabWindow::HostedTabWindow(int id, CGame* owner, const char* title, bool opens_tab)
    : IDialogBox(id, owner), title_(title), opens_tab_(opens_tab) {}

bool HostedTabWindow::on_enable(int, std::int64_t, int, const char*) {
  if (opens_tab_) open_character_tab(game, id);
  return true;
}

void HostedTabWindow::draw_in_host() {
  draw_text_centered(x, x + DialogBox_Character::kWidth, y + kTitleTop, title_, kTitle);
}
