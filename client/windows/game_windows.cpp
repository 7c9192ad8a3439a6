// The window classes behind the ids: each window family adds its ids here as
// its windows land; the manager fills the other ids with placeholders.
#include <memory>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map.h"
#include "client/windows/news/dialog_box_news.h"

std::unique_ptr<IDialogBox> make_game_window(int id, CGame* game) {
  switch (id) {
    case dialog_id::kNews:
      return std::make_unique<DialogBox_News>(game);
    case dialog_id::kGuideMap:
      return std::make_unique<DialogBox_GuideMap>(game);
    default:
      return nullptr;
  }
}
