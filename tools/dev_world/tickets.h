// One-time entry tickets: the login server hands one out with the entry
// reply, the game server takes it back once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qm::dev_world {

enum class TicketCheck { ok, unknown, used, expired, wrong_owner };

class TicketBook {
 public:
  static constexpr std::uint64_t kLifetimeMs = 60000;
  // Tickets are random, fit the game entry's 20-byte field with its zero.
  static constexpr std::size_t kTicketLength = 16;
  // Tickets nobody redeems are dropped, oldest first, beyond this many.
  static constexpr std::size_t kMaxOutstanding = 64;

  // A fresh ticket for `account`'s `character`, valid for kLifetimeMs.
  // Throws std::runtime_error when the kernel gives no random bytes.
  std::string issue(std::string_view account, std::string_view character, std::uint64_t now_ms);
  // Takes the ticket back: it is good once, for its owner, before it expires.
  // Any attempt on a live ticket uses it up, so a ticket shown by the wrong
  // player is worth nothing afterwards.
  TicketCheck redeem(std::string_view ticket, std::string_view account, std::string_view character,
                     std::uint64_t now_ms);
  // Tickets kept, live or used but not yet expired.
  std::size_t outstanding() const { return tickets_.size(); }

 private:
  struct Ticket {
    std::string account;
    std::string character;
    std::uint64_t expires_ms = 0;
    // Issue order, so the oldest goes first when the book is full.
    std::uint64_t serial = 0;
    bool used = false;
  };
  void drop_expired(std::uint64_t now_ms);

  std::map<std::string, Ticket, std::less<>> tickets_;
  std::uint64_t next_serial_ = 0;
};

}  // namespace qm::dev_world
