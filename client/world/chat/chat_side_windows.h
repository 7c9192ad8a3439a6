// What the game screen's chat keys hand to the whispers, ignore-list and
// profile card windows: Enter while one of them types, and the partner a
// reply typed in the whispers window is addressed to.
#pragma once

#include <string>

class DialogManager;

namespace qm::client::chat {

// Enter sends the whispers window's reply, adds the ignore list's name or
// ends the card's phrase while that window's field holds the text box; true
// when one took it.
bool side_window_takes_enter(DialogManager* windows);
// The whispers window's selected partner while its reply box is open, else empty.
std::string whisper_reply_partner(DialogManager* windows);

}  // namespace qm::client::chat
