// The names the player last mailed, newest first, kept in
// "mail_recipients.cfg" between sessions for the compose form's drop-down.
#pragma once

#include <string>
#include <vector>

namespace mail {

inline constexpr char kRecipientFile[] = "mail_recipients.cfg";

// Empty when the file is missing or unreadable.
std::vector<std::string> load_recipient_history();
// Replaces the whole file; a failed write is logged and otherwise ignored.
void save_recipient_history(const std::vector<std::string>& names);
// Moves `name` to the front (added when new), keeps the first 10 and saves.
// An empty name, or one the file could not hold as one line, changes nothing.
void remember_recipient(std::vector<std::string>& names, const std::string& name);

}  // namespace mail
