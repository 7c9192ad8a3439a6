// The accounts a game master banned from the Players tab, with the ban's end,
// reason and text. The login service and the game service hold the one book:
// the first refuses a banned account's login, the second lists and lifts bans.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::dev_world {

struct AccountBan {
  // Lower-cased; names compare ignoring ASCII case.
  std::string account;
  std::string character;
  // When the ban ends on the service clock; 0 for never.
  std::uint64_t ends_at_ms = 0;
  std::string gm_name;
  std::string reason;
  std::string text;
};

class BanBook {
 public:
  // Only demo accounts are banned, but the book stays bounded whatever asks.
  static constexpr std::size_t kMaxBans = 64;

  // A new ban of an account already banned replaces it. False when the book
  // is full or the account is empty.
  bool ban(AccountBan entry, std::int32_t seconds, std::uint64_t now_ms) {
    entry.account = lower(entry.account);
    if (entry.account.empty()) return false;
    entry.ends_at_ms = seconds > 0 ? now_ms + static_cast<std::uint64_t>(seconds) * 1000 : 0;
    drop_ended(now_ms);
    if (AccountBan* kept = find(entry.account)) {
      *kept = std::move(entry);
      return true;
    }
    if (bans_.size() >= kMaxBans) return false;
    bans_.push_back(std::move(entry));
    return true;
  }

  // False when the account had no ban in force.
  bool lift(std::string_view account, std::uint64_t now_ms) {
    drop_ended(now_ms);
    const std::string key = lower(account);
    const auto before = bans_.size();
    std::erase_if(bans_, [&](const AccountBan& b) { return b.account == key; });
    return bans_.size() != before;
  }

  std::optional<AccountBan> in_force(std::string_view account, std::uint64_t now_ms) const {
    const std::string key = lower(account);
    for (const AccountBan& b : bans_) {
      if (b.account == key && !ended(b, now_ms)) return b;
    }
    return std::nullopt;
  }

  // The bans still in force, oldest first.
  std::vector<AccountBan> listed(std::uint64_t now_ms) const {
    std::vector<AccountBan> out;
    for (const AccountBan& b : bans_) {
      if (!ended(b, now_ms)) out.push_back(b);
    }
    return out;
  }

  // Whole seconds left, rounded up; -1 for a permanent ban.
  static std::int32_t seconds_left(const AccountBan& b, std::uint64_t now_ms) {
    if (b.ends_at_ms == 0) return -1;
    if (b.ends_at_ms <= now_ms) return 0;
    const std::uint64_t left = (b.ends_at_ms - now_ms + 999) / 1000;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(left, INT32_MAX));
  }

 private:
  static bool ended(const AccountBan& b, std::uint64_t now_ms) { return b.ends_at_ms != 0 && b.ends_at_ms <= now_ms; }
  static std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  AccountBan* find(const std::string& key) {
    for (AccountBan& b : bans_) {
      if (b.account == key) return &b;
    }
    return nullptr;
  }
  void drop_ended(std::uint64_t now_ms) {
    std::erase_if(bans_, [&](const AccountBan& b) { return ended(b, now_ms); });
  }

  std::vector<AccountBan> bans_;
};

}  // namespace qm::dev_world
