// The windows the guide opens and closes for its steps. The chat window is
// always there: for the guide it counts as shown while its input is active.
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/keys/screen_keys_shared.h"

namespace qm::client::navi {
namespace {

// Input is ended only when it belongs to the chat, so typing in another text field goes on.
void hide_chat(DialogBox_ChatHistory& chat) {
  const text_input_manager& box = text_input_manager::instance();
  if (box.active && box.chat_mode) text_input_manager::end_input();
  chat.on_escape();
  chat.close_search();
  chat.expanded = false;
}

}  // namespace

// Id 0 stands for no window and is never shown. The chat is asked for its input state because
// dialog_is_shown and set_dialog_shown must agree on what shown means for it.
bool dialog_is_shown(CGame&, WindowId id) {
  DialogManager* dialogs = get_dialog_manager();
  if (id == 0 || dialogs == nullptr) return false;
  if (id == DialogBox_ChatHistory::kId) {
    const DialogBox_ChatHistory* chat = chat_history_window(dialogs);
    return chat != nullptr && chat->is_input_active();
  }
  return dialogs->is_enabled(id);
}

void set_dialog_shown(CGame& game, WindowId id, bool show) {
  DialogManager* dialogs = get_dialog_manager();
  if (id == 0 || dialogs == nullptr) return;
  if (id == DialogBox_ChatHistory::kId) {
    DialogBox_ChatHistory* chat = chat_history_window(dialogs);
    if (chat == nullptr) return;
    if (!show) {
      // Input that is already active is left alone, so asking twice doesn't open it again.
      hide_chat(*chat);
    } else if (!chat->is_input_active()) {
      qm::client::keys::open_chat_input(game);
    }
    return;
  }
  if (show) {
    dialogs->enable_dialog(id, 0, 0, 0, nullptr);
  } else {
    dialogs->disable_dialog(id);
  }
}

// Closes the window recorded in demo_window_id if it still shows. The record is cleared even when
// the window was already closed, so a second call finds id 0 and does nothing.
void close_tracked_dialog(CGame& game) {
  NaviState& s = state();
  if (s.demo_window_id != 0 && dialog_is_shown(game, s.demo_window_id)) {
    set_dialog_shown(game, s.demo_window_id, false);
  }
  s.demo_window_id = 0;
  s.demo_window_opened = false;
}

}  // namespace qm::client::navi
