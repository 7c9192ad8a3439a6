// The login's state machine: open -> closing (a countdown) -> closed -> open,
// a cancel taking a countdown back to open. Time is the server loop's clock.
#include "tools/dev_world/login_control.h"

#include <algorithm>

#include "tools/dev_world/accounts.h"

namespace qm::dev_world {

namespace {

std::string cut(std::string text, std::size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

}  // namespace

// Call this after state_ is set; each successful transition passes through here once, so epoch_
// moves once per change.
void LoginControl::changed(LoginChange change) {
  last_change_ = change;
  ++epoch_;
  if (epoch_ == 0) epoch_ = 1;  // 0 stays "never changed" even after wrapping
}

// There is no timer: a countdown that is due stays in closing until someone calls this. texts_ is
// left alone, so a closed login can still give its reason.
void LoginControl::advance(std::uint64_t now_ms) {
  if (state_ == LoginState::closing && now_ms >= close_at_ms_) {
    state_ = LoginState::closed;
    changed(LoginChange::closed);
  }
}

std::int32_t LoginControl::seconds_left(std::uint64_t now_ms) const {
  if (state_ != LoginState::closing || now_ms >= close_at_ms_) return 0;
  // The early return keeps this unsigned subtraction from wrapping. With 1 ms or 1000 ms left the
  // result is 1, with 1001 ms it is 2.
  return static_cast<std::int32_t>((close_at_ms_ - now_ms + 999) / 1000);
}

bool LoginControl::close_after(std::int32_t seconds, CloseTexts texts, std::uint64_t now_ms) {
  // A running countdown is not replaced; it has to be cancelled before another can start.
  if (state_ != LoginState::open || seconds < 1 || seconds > kLongestCountdownS) return false;
  state_ = LoginState::closing;
  started_ms_ = now_ms;
  close_at_ms_ = now_ms + static_cast<std::uint64_t>(seconds) * 1000;
  total_s_ = seconds;
  texts_ = {cut(std::move(texts.gm_name), kMaxGmName), cut(std::move(texts.reason), kMaxReason),
            cut(std::move(texts.text), kMaxText)};
  ++close_serial_;
  changed(LoginChange::close_started);
  return true;
}

bool LoginControl::cancel() {
  if (state_ != LoginState::closing) return false;
  // texts_ keeps the cancelled close's words until the next close overwrites them, whereas open()
  // clears them.
  state_ = LoginState::open;
  total_s_ = 0;
  changed(LoginChange::cancelled);
  return true;
}

bool LoginControl::open() {
  if (state_ != LoginState::closed) return false;
  state_ = LoginState::open;
  total_s_ = 0;
  texts_ = {};
  changed(LoginChange::opened);
  return true;
}

bool LoginControl::valid_invite_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxInviteName) return false;
  // Bytes above 127 fail whether char is signed or not: they are either negative, below the space,
  // or above '~'.
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c <= '~'; });
}

bool LoginControl::invited(std::string_view name) const {
  const std::string key = lowered(name);
  return std::any_of(invited_.begin(), invited_.end(), [&](const std::string& n) { return lowered(n) == key; });
}

LoginControl::InviteResult LoginControl::invite(std::string_view name) {
  if (!valid_invite_name(name)) return InviteResult::bad_name;
  // Looked up before the size check, so a name already on a full list is reported as existing, not
  // as full.
  if (invited(name)) return InviteResult::exists;
  if (invited_.size() >= kMaxInvitations) return InviteResult::full;
  invited_.emplace_back(name);
  return InviteResult::added;
}

LoginControl::InviteResult LoginControl::uninvite(std::string_view name) {
  // No form check is needed here, since a malformed name was never added and simply comes back as
  // missing. The match ignores case, so "ANNA" removes "Anna".
  const std::string key = lowered(name);
  const auto found =
      std::find_if(invited_.begin(), invited_.end(), [&](const std::string& n) { return lowered(n) == key; });
  if (found == invited_.end()) return InviteResult::missing;
  invited_.erase(found);
  return InviteResult::removed;
}

bool LoginControl::stays(bool game_master, std::string_view character, std::string_view account) const {
  return game_master || invited(character) || invited(account);
}

bool LoginControl::stays(const DemoCharacter& character, std::string_view account) const {
  return stays(character.game_master, character.name, account);
}

}  // namespace qm::dev_world
