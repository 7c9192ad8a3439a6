// Enter while the warehouse's search box types: the search ends and the list
// shows what was typed.
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace qm::client::keys {

bool end_warehouse_search(Screen_OnGame& screen) {
  DialogManager* windows = screen.dialogs();
  if (windows == nullptr || !windows->is_enabled(DialogBox_Bank::kId)) return false;
  auto* bank = dynamic_cast<DialogBox_Bank*>(windows->get_dialog(DialogBox_Bank::kId));
  if (bank == nullptr || !bank->search_active) return false;
  text_input_manager::end_input();
  bank->search_active = false;
  bank->rebuild_view();
  return true;
}

}  // namespace qm::client::keys
