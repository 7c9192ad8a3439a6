/*
 * Opens the window the dialog manager holds under kId, answering false when manager or window is
 * missing; the achievement text is an empty string.
 */
#include "client/windows/mounts/profile_card.h"

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"

bool DialogBox_ProfileCard::open_own_editor() {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || dialogs->get_dialog(kId) == nullptr) return false;
  dialogs->enable_dialog(kId, 0, 0, 0, nullptr);
  return true;
}

std::string DialogBox_ProfileCard::achievement_unlock_text(std::uint16_t) { return {}; }
