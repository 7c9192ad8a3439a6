// The recovery list and its status reach window 89 through the game screen's
// window manager; without a game screen they have nowhere to go.
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/dialog_box_recovery_items.h"
#include "client/world/notify/dispatcher_handlers.h"

namespace {
constexpr std::uint16_t kRecoveryList = 3075;
}  // namespace

void notify_recovery_items(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length) {
  DialogManager* dialogs = get_dialog_manager();
  auto* window = dialogs != nullptr
                     ? dynamic_cast<DialogBox_RecoveryItems*>(dialogs->get_dialog(DialogBox_RecoveryItems::kId))
                     : nullptr;
  if (window == nullptr) return;
  if (sub_code == kRecoveryList) {
    window->set_entries(bytes, length);
  } else {
    window->set_status(bytes, length);
  }
}
