/*
 * Routes Enter and the reply partner to whichever side window is typing, asking whispers, then the
 * ignore list, then the profile card, and stopping at the first that takes the key.
 */
#include "client/world/chat/chat_side_windows.h"

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/dialog_box_ignore_list.h"
#include "client/windows/chat/dialog_box_whispers.h"
#include "client/windows/profile/profile_card.h"

namespace qm::client::chat {

namespace {

template <typename Window>
Window* open_window(DialogManager* windows) {
  // The id is looked up only for an enabled window, and a dialog of another type gives null, so
  // callers need just one null test.
  if (windows == nullptr || !windows->is_enabled(Window::kId)) return nullptr;
  return dynamic_cast<Window*>(windows->get_dialog(Window::kId));
}

}  // namespace

bool side_window_takes_enter(DialogManager* windows) {
  if (auto* whispers = open_window<DialogBox_Whispers>(windows); whispers != nullptr && whispers->typing_reply()) {
    whispers->send();
    return true;
  }
  if (auto* ignore = open_window<DialogBox_IgnoreList>(windows); ignore != nullptr && ignore->typing_name()) {
    ignore->add_typed_name();
    return true;
  }
  if (auto* card = open_window<DialogBox_ProfileCard>(windows); card != nullptr && card->is_editing_phrase()) {
    card->end_phrase_edit();
    return true;
  }
  return false;
}

std::string whisper_reply_partner(DialogManager* windows) {
  const auto* whispers = open_window<DialogBox_Whispers>(windows);
  // Same test as for Enter, so a selected user alone is not enough.
  if (whispers == nullptr || !whispers->typing_reply()) return {};
  return whispers->selected_user;
}

}  // namespace qm::client::chat
