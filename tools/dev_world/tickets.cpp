// Entry tickets: random, single use, short-lived and bounded in number.
#include "tools/dev_world/tickets.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/secure_random.h"

namespace qm::dev_world {

namespace {

// These 62 characters put the limit below at 248, four full rounds. Bytes 248 to 255 would
// otherwise give the first eight characters an extra chance.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The largest multiple of the alphabet's size a byte holds; bytes from it up
// are thrown away so every character is equally likely.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kAlphabet.size();

std::string random_ticket() {
  std::string ticket;
  std::array<std::uint8_t, 32> bytes{};
  while (ticket.size() < TicketBook::kTicketLength) {
    // A failed fill throws instead of yielding a ticket from the zeroed or already used buffer.
    if (!qm::platform::fill_secure_random(bytes.data(), bytes.size())) {
      throw std::runtime_error("no random bytes for an entry ticket");
    }
    for (std::uint8_t b : bytes) {
      if (b >= kUnbiasedLimit || ticket.size() == TicketBook::kTicketLength) continue;
      ticket.push_back(kAlphabet[b % kAlphabet.size()]);
    }
  }
  return ticket;
}

}  // namespace

void TicketBook::drop_expired(std::uint64_t now_ms) {
  // The end is exclusive: a ticket issued at 1000 is good at 60999 and expired at 61000.
  std::erase_if(tickets_, [now_ms](const auto& entry) { return now_ms >= entry.second.expires_ms; });
}

std::string TicketBook::issue(std::string_view account, std::string_view character,
                              std::uint64_t now_ms) {
  // Expired tickets go first, so they don't push out live ones when the book is full.
  drop_expired(now_ms);
  while (tickets_.size() >= kMaxOutstanding) {
    // The map is sorted by ticket text, so the oldest must be found by serial.
    tickets_.erase(std::min_element(tickets_.begin(), tickets_.end(), [](const auto& a, const auto& b) {
      return a.second.serial < b.second.serial;
    }));
  }
  // Drawn again on a duplicate, since emplace would keep the old entry and its owner.
  std::string ticket = random_ticket();
  while (tickets_.contains(ticket)) ticket = random_ticket();
  tickets_.emplace(ticket, Ticket{std::string(account), std::string(character),
                                  now_ms + kLifetimeMs, next_serial_++, false});
  return ticket;
}

TicketCheck TicketBook::redeem(std::string_view ticket, std::string_view account,
                               std::string_view character, std::uint64_t now_ms) {
  TicketCheck result = TicketCheck::unknown;
  const auto found = tickets_.find(ticket);
  if (found != tickets_.end()) {
    Ticket& held = found->second;
    // Expiry is tested before use, so a used ticket past its time reports expired.
    if (now_ms >= held.expires_ms) {
      result = TicketCheck::expired;
    } else if (held.used) {
      result = TicketCheck::used;
    } else {
      held.used = true;
      result = held.account == account && held.character == character ? TicketCheck::ok
                                                                      : TicketCheck::wrong_owner;
    }
  }
  // Dropped only after the lookup; earlier, an expired ticket would report unknown.
  drop_expired(now_ms);
  return result;
}

}  // namespace qm::dev_world
