// The windows the game screen's manager starts with.
#include <memory>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/news/dialog_box_news.h"

void install_game_windows(DialogManager& manager) {
  for (int id : {dialog_id::kGuideMap, dialog_id::kCityHallMenu, dialog_id::kText,
                 dialog_id::kNpcTalk, dialog_id::kGameGuide}) {
    manager.add_dialog(id, std::make_unique<IDialogBox>());
  }
  manager.add_dialog(dialog_id::kNews, std::make_unique<DialogBox_News>());
}
