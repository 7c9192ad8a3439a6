// The window classes behind the ids: each window family adds its ids here as
// its windows land; the manager fills the other ids with placeholders.
#include <memory>

#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_box_item_drop_notify.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/dialogs/dialog_box_warning_msg.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/news/dialog_box_news.h"

std::unique_ptr<IDialogBox> make_game_window(int id, CGame* game) {
  switch (id) {
    case dialog_id::kNews:
      return std::make_unique<DialogBox_News>(game);
    case dialog_id::kWarningMsg:
      return std::make_unique<DialogBox_WarningMsg>(game);
    case dialog_id::kStatusOverlay:
      return std::make_unique<DialogBox_StatusOverlay>(game);
    case dialog_id::kItemDropNotify:
      return std::make_unique<DialogBox_ItemDropNotify>(game);
    case dialog_id::kDeathScreen:
      return std::make_unique<DialogBox_DeathScreen>(game);
    default:
      return nullptr;
  }
}
