// Entry tickets: random and printable, good once for their owner before they
// expire, and never more of them than the book allows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "tools/dev_world/tickets.h"

namespace {

namespace dw = qm::dev_world;
using dw::TicketBook;
using dw::TicketCheck;

// Drives the ticket book with times passed in by hand, so expiry is tested without waiting. Each
// test issues tickets from about this moment and redeems them at chosen offsets, reading the
// result from TicketCheck. The book's state changes with each call: redeeming can use a ticket up,
// and both issuing and redeeming clear out expired ones, so the order of calls decides the
// expected answers.
constexpr std::uint64_t kIssued = 1'000'000;

TEST(DevTickets, AreRandomLettersAndDigitsThatFitTheGameEntry) {
  TicketBook book;
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string ticket = book.issue("alba", "Alba", kIssued);
    ASSERT_EQ(ticket.size(), TicketBook::kTicketLength);
    for (char c : ticket) {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << ticket;
    }
    // The set's insert reports false in second when the ticket was already there.
    EXPECT_TRUE(seen.insert(ticket).second) << "repeated " << ticket;
    // The game entry's ticket field keeps the whole ticket.
    std::uint8_t entry[qm::shared::net::kGameEntrySize];
    qm::shared::net::GameEntryFields fields;
    fields.entry_ticket = ticket;
    qm::shared::net::make_game_entry(entry, fields);
    // The ticket is read back from the 20-byte field at offset 40 of the entry, which shows it was
    // not cut short.
    EXPECT_EQ(qm::shared::net::read_text_field(entry + 40, 20), ticket);
  }
}

TEST(DevTickets, RedeemOnceForTheirOwnerBeforeTheyExpire) {
  struct Case {
    const char* name;
    const char* account;
    const char* character;
    std::uint64_t first_at;
    TicketCheck first;
    TicketCheck second;  // the same ticket again, by its owner, a moment later
  };
  // The second try comes 1 ms after the first. A ticket redeemed at lifetime - 1 is therefore
  // tried again exactly at its lifetime, and answers expired rather than used. One first tried at
  // its lifetime answers expired once and is then unknown. A try by the wrong owner uses the
  // ticket up, so its real owner gets used afterwards.
  const Case cases[] = {
      {"owner in time", "alba", "Alba", kIssued + 10, TicketCheck::ok, TicketCheck::used},
      {"owner at the last moment", "alba", "Alba", kIssued + TicketBook::kLifetimeMs - 1,
       TicketCheck::ok, TicketCheck::expired},
      {"owner when it expires", "alba", "Alba", kIssued + TicketBook::kLifetimeMs,
       TicketCheck::expired, TicketCheck::unknown},
      {"another account", "bram", "Alba", kIssued + 10, TicketCheck::wrong_owner, TicketCheck::used},
      {"another character", "alba", "Bram", kIssued + 10, TicketCheck::wrong_owner,
       TicketCheck::used},
  };
  for (const Case& c : cases) {
    TicketBook book;
    const std::string ticket = book.issue("alba", "Alba", kIssued);
    EXPECT_EQ(book.redeem(ticket, c.account, c.character, c.first_at), c.first) << c.name;
    EXPECT_EQ(book.redeem(ticket, "alba", "Alba", c.first_at + 1), c.second) << c.name;
  }
}

TEST(DevTickets, RefusesTicketsItNeverIssued) {
  TicketBook book;
  const std::string ticket = book.issue("alba", "Alba", kIssued);
  std::string altered = ticket;
  // Picks a letter that differs from the current one, so the altered ticket never equals the real
  // one.
  altered[0] = altered[0] == 'A' ? 'B' : 'A';
  // An empty ticket, one changed letter, a shortened ticket and one with a letter too many: a
  // match on just part of the ticket would let some of these through.
  for (const std::string& wrong : {std::string(), altered, ticket.substr(0, 15), ticket + "x"}) {
    EXPECT_EQ(book.redeem(wrong, "alba", "Alba", kIssued + 1), TicketCheck::unknown) << wrong;
  }
  // Failed guesses do not use up the real ticket.
  EXPECT_EQ(book.redeem(ticket, "alba", "Alba", kIssued + 2), TicketCheck::ok);
}

TEST(DevTickets, KeepsOneTicketPerCharacterIndependent) {
  TicketBook book;
  const std::string first = book.issue("alba", "Alba", kIssued);
  const std::string second = book.issue("alba", "Alba", kIssued + 5);
  // The newer ticket is redeemed first, to show that issuing it did not replace the older one and
  // that using it does not spend the other.
  EXPECT_EQ(book.redeem(second, "alba", "Alba", kIssued + 6), TicketCheck::ok);
  EXPECT_EQ(book.redeem(first, "alba", "Alba", kIssued + 7), TicketCheck::ok);
}

TEST(DevTickets, DropOldestBeyondTheLimitAndExpiredOnesOnTheNextCall) {
  TicketBook book;
  std::vector<std::string> issued;
  // Twenty tickets too many push out the twenty oldest, indexes 0 to 19. Index 19 is thus the last
  // one dropped and index 20 the oldest one kept, and both sides of that edge are checked below.
  for (std::size_t i = 0; i < TicketBook::kMaxOutstanding + 20; ++i) {
    issued.push_back(book.issue("alba", "Alba", kIssued + i));
    ASSERT_LE(book.outstanding(), TicketBook::kMaxOutstanding);
  }
  const std::uint64_t later = kIssued + 1000;
  EXPECT_EQ(book.redeem(issued.front(), "alba", "Alba", later), TicketCheck::unknown);
  EXPECT_EQ(book.redeem(issued[19], "alba", "Alba", later), TicketCheck::unknown);
  EXPECT_EQ(book.redeem(issued[20], "alba", "Alba", later), TicketCheck::ok);
  EXPECT_EQ(book.redeem(issued.back(), "alba", "Alba", later), TicketCheck::ok);

  // Once all have expired, the next issue leaves only itself.
  book.issue("bram", "Bram", kIssued + 10 * TicketBook::kLifetimeMs);
  // Ten lifetimes on, the earlier tickets have all run out, so only the one for bram is counted.
  EXPECT_EQ(book.outstanding(), 1u);
  // And a redeem after expiry clears the book too.
  book.redeem("nothing", "bram", "Bram", kIssued + 12 * TicketBook::kLifetimeMs);
  // That ticket ran out at 11 lifetimes, so a redeem at 12 removes it even though the text given
  // matches no ticket.
  EXPECT_EQ(book.outstanding(), 0u);
}

}  // namespace
