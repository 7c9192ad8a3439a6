// Whether players may log in to the development world: open, closing after a
// countdown, or closed, with the close's reason and text and the names invited
// past a closed login. The login service and the game service hold the one
// object; the game master's Server tab changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::dev_world {

struct DemoCharacter;

enum class LoginState : std::uint8_t { open = 0, closing = 1, closed = 2 };

// The last change, so a connection that missed it knows what to tell its player.
enum class LoginChange : std::uint8_t { none, close_started, cancelled, closed, opened };

// The texts of a close, cut to the fields they travel in.
struct CloseTexts {
  std::string gm_name;
  std::string reason;
  std::string text;
};

class LoginControl {
 public:
  // The Server tab offers at most 9999 minutes.
  static constexpr std::int32_t kLongestCountdownS = 9999 * 60;
  // Each invitation travels as 24 bytes of every state reply: this bounds it.
  static constexpr std::size_t kMaxInvitations = 32;
  static constexpr std::size_t kMaxInviteName = 20;
  static constexpr std::size_t kMaxGmName = 10;
  static constexpr std::size_t kMaxReason = 23;
  static constexpr std::size_t kMaxText = 243;

  // A countdown that has run out closes the login; every reader calls this first.
  void advance(std::uint64_t now_ms);

  LoginState state() const { return state_; }
  LoginChange last_change() const { return last_change_; }
  // Bumped by every change; 0 until the first.
  std::uint32_t epoch() const { return epoch_; }
  // Bumped by every close started, so each countdown is announced afresh.
  std::uint32_t close_serial() const { return close_serial_; }
  std::uint64_t close_started_ms() const { return started_ms_; }
  // Whole seconds to the close, rounded up; 0 once it is due or not closing.
  std::int32_t seconds_left(std::uint64_t now_ms) const;
  std::int32_t total_seconds() const { return total_s_; }
  const CloseTexts& texts() const { return texts_; }

  // Each false when the state does not allow it (nothing changed).
  bool close_after(std::int32_t seconds, CloseTexts texts, std::uint64_t now_ms);
  bool cancel();
  bool open();

  enum class InviteResult { added, removed, exists, missing, full, bad_name };
  InviteResult invite(std::string_view name);
  InviteResult uninvite(std::string_view name);
  // Names as they were added, compared ignoring ASCII case.
  const std::vector<std::string>& invitations() const { return invited_; }
  bool invited(std::string_view name) const;
  // Whether the character stays when the login is closed: game masters and
  // those invited by account or character name.
  bool stays(const DemoCharacter& character, std::string_view account) const;
  bool stays(bool game_master, std::string_view character, std::string_view account) const;

  // 1 to kMaxInviteName printable ASCII bytes, no spaces.
  static bool valid_invite_name(std::string_view name);

 private:
  void changed(LoginChange change);

  LoginState state_ = LoginState::open;
  LoginChange last_change_ = LoginChange::none;
  std::uint32_t epoch_ = 0;
  std::uint32_t close_serial_ = 0;
  std::uint64_t started_ms_ = 0;
  std::uint64_t close_at_ms_ = 0;
  std::int32_t total_s_ = 0;
  CloseTexts texts_;
  std::vector<std::string> invited_;
};

}  // namespace qm::dev_world
