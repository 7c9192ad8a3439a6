// The dispatcher's side of the game-master tools: replies go to the game's
// router, the item search and map list notifications to windows 54 and 53,
// whether those are open or not, each with the length it arrived with.
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/world/notify/game_master_notices.h"

namespace {

template <typename Window>
Window* tool_window(int id) {
  DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr ? dynamic_cast<Window*>(dialogs->get_dialog(id)) : nullptr;
}

}  // namespace

void notify_game_master_reply(CGame& game, const NotifyReader& message) {
  game.route_gm_reply(message.data(), message.length());
}

void notify_game_master(CGame&, std::uint16_t sub_code, const NotifyReader& message) {
  if (message.data() == nullptr) return;
  if (sub_code == gm_notices::kItemCreatorNotice) {
    if (auto* creator = tool_window<DialogBox_ItemCreator>(DialogBox_ItemCreator::kId)) {
      creator->set_search_results(message.data(), message.length());
    }
  } else if (sub_code == gm_notices::kTesterMenuNotice) {
    if (auto* tester = tool_window<DialogBox_TesterMenu>(dialog_id::kTesterMenu)) {
      tester->on_map_list(message.data(), message.length());
    }
  }
}
