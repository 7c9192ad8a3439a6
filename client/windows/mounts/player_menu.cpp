// Least form: window 115 opens with the player's id and name; its own class
// places and fills itself once it lands.
#include "client/windows/mounts/player_menu.h"

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/commands/object_picking.h"

namespace {
constexpr int kPlayerMenuWindow = 115;
}

bool DialogBox_PlayerMenu::open_for(const mouse_cursor::HoverTarget& target) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || dialogs->get_dialog(kPlayerMenuWindow) == nullptr) return false;
  dialogs->enable_dialog(kPlayerMenuWindow, 0, target.id, 0, target.name.c_str());
  return dialogs->is_enabled(kPlayerMenuWindow);
}
