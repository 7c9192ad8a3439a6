/*
 * Hands a drop-log notification to the store and acts on the result: a reported problem is logged,
 * and an added entry opens the item drop notice if the game screen has a dialog manager.
 */
#include "client/world/notify/drop_log_notices.h"

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/drop_log.h"
#include "client/world/screen/screen_on_game.h"

void notify_drop_log(CGame&, std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length) {
  const DropLogNoticeResult result = apply_drop_log_notice(sub_code, bytes, length);
  // A problem does not end the handler; only the added flag decides about the notice.
  if (!result.problem.empty() && qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error, result.problem);
  }
  if (!result.added) return;
  // The entry is in the store before the notice opens, so its count is right.
  Screen_OnGame* screen = get_game_screen();
  if (DialogManager* windows = screen != nullptr ? screen->dialogs() : nullptr) {
    windows->enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  }
}
