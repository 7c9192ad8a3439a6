// The development server's wanted list and bounty board, spoken to as the
// client speaks: the two list requests answered with the layouts the windows
// read, placements and cancels changing the board that follows, and
// placements the board refuses or messages too short to read leaving it as
// it was.
#include "tools/dev_world/bounty_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/demo_look.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Builds the requests a client would send, hands them to the service, and checks the reply bytes,
// the board that follows and the server's record lines. Helpers make a poll, a placement or a
// cancel and pull fields out of a reply, while the fixture holds one world and one connection. The
// demo board starts with three records, one of them carrying a stake of the player's, and the
// expected numbers build on that start. Most tests take a board first or last, since a refusal
// shows only as silence, an unchanged board and a record line.
Bytes poll(std::uint16_t number) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), number, 20, 20, 0);
  return m;
}
// As the board window sends a placement or a cancel.
Bytes bounty_message(std::uint16_t number, std::int32_t amount, const std::string& name) {
  // The buffer is always a full long command, so tests of short or odd messages cut or overwrite
  // it afterwards. A cancel passes through here with amount 0.
  Bytes m(net::kLongCommandSize, 0);
  make_long_common_command(m.data(), number, 20, 20, 0, amount, 0, 0, name, 0);
  return m;
}
Bytes place(const std::string& name, std::int32_t amount) { return bounty_message(dw::kCmdPlaceBounty, amount, name); }
Bytes cancel(const std::string& name) { return bounty_message(dw::kCmdCancelBounty, 0, name); }

std::uint32_t u32_at(const Bytes& m, std::size_t at) { return net::get_u32(m.data() + at); }
std::uint16_t u16_at(const Bytes& m, std::size_t at) { return net::get_u16(m.data() + at); }
// Joins two 32-bit halves, the low one first. Both are widened before the shift, because shifting
// a 32-bit value by 32 is undefined.
std::uint64_t u64_at(const Bytes& m, std::size_t at) {
  return static_cast<std::uint64_t>(u32_at(m, at)) | static_cast<std::uint64_t>(u32_at(m, at + 4)) << 32;
}

// One board record as the client reads it.
struct Record {
  // Fields stand in the order records_of fills them, since the aggregate is built by position;
  // moving one means changing both places.
  std::string name;
  std::uint8_t town = 0;
  std::uint8_t online = 0;
  std::uint16_t level = 0;
  std::uint16_t hunters = 0;
  std::uint16_t own = 0;
  std::uint64_t pool = 0;
  std::uint8_t figure_kind = 0;
};
// Byte 6 of the board gives the number of records, so the board must not be empty. Within a record
// the name takes bytes 0 to 10, town 11, online 12, level 13, hunters 15, own 17 and the 64-bit
// pool 19 to 26. The figure kind comes from a separate block further on, which uses the same
// index.
std::vector<Record> records_of(const Bytes& board) {
  std::vector<Record> out;
  for (std::size_t i = 0; i < board[6]; ++i) {
    const std::size_t at = dw::kBountyRecordsAt + i * dw::kBountyRecordBytes;
    out.push_back({field(board, at, 11), board[at + 11], board[at + 12], u16_at(board, at + 13),
                   u16_at(board, at + 15), u16_at(board, at + 17), u64_at(board, at + 19),
                   board[dw::kBountyFiguresAt + i * dw::kBountyFigureBytes]});
  }
  return out;
}
// The match is exact, case included, so tests pass the spelling the board shows. The pointer
// points into the given vector and dies when that vector is reassigned; nullptr means no such
// record.
const Record* named(const std::vector<Record>& records, const std::string& name) {
  const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.name == name; });
  return it == records.end() ? nullptr : &*it;
}

class DevBounties : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 50000); }
  // Any reply that isn't exactly one message comes back as empty bytes, which the size checks on a
  // board then catch.
  Bytes board() {
    const dw::Reply reply = send(poll(dw::kCmdBountyBoard));
    return reply.messages.size() == 1 ? reply.messages[0] : Bytes{};
  }
  // Compares whole lines, so a longer line with the same beginning does not count.
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  GameWorld world;
  // GoogleTest builds a new fixture for each test, so bounties placed in one never reach another.
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevBounties, TheWantedListCarriesSevenOutlawsInTheEntryLayout) {
  const dw::Reply reply = send(poll(dw::kCmdWantedList));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  // The list is only as long as its entries need, unlike the board, which keeps one size whatever
  // it holds.
  ASSERT_EQ(m.size(), dw::kWantedEntriesAt + 7 * dw::kWantedEntryBytes);
  EXPECT_EQ(id_of(m), net::kMsgNotify);
  EXPECT_EQ(type_of(m), dw::kWantedListNotice);
  ASSERT_EQ(m[6], 7);

  // The first entry field by field.
  const std::size_t first = dw::kWantedEntriesAt;
  EXPECT_EQ(field(m, first, 11), "Vex");
  // Town 1 and level 142 are also what the board shows for Vex, so the two demo lists have to
  // change together.
  EXPECT_EQ(u16_at(m, first + 11), 142);
  EXPECT_EQ(m[first + 13], 1);
  EXPECT_EQ(m[first + 14], 0);
  EXPECT_EQ(m[first + 16], 1);
  EXPECT_EQ(m[first + 17], 5);
  EXPECT_EQ(m[first + 19], 100);
  EXPECT_EQ(m[first + 20], 50);
  EXPECT_EQ(u32_at(m, first + 21), 2500000u);
  EXPECT_NE(m[first + 25], 0);

  // What the demo list is there to show, across all entries.
  const std::array<std::uint8_t, dw::kLookSize> look = dw::demo_worn_look();
  // The loop only gathers what occurs; the checks after it ask whether the list as a whole shows
  // each variant.
  std::set<std::uint8_t> towns, classes, kinds;
  std::multiset<std::uint32_t> rewards;
  int at_maximum = 0, over_full = 0, with_item = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const std::size_t at = dw::kWantedEntriesAt + i * dw::kWantedEntryBytes;
    // The eleventh byte has to be the terminator, which leaves ten characters at most for a name.
    EXPECT_EQ(m[at + 10], 0) << "names end within their field";
    // Three characters is also the least a placement accepts, so each listed outlaw can have a
    // bounty placed on them.
    EXPECT_GE(field(m, at, 11).size(), 3u);
    EXPECT_EQ(m[at + 15], 0);
    EXPECT_EQ(m[at + 18], 0);
    EXPECT_GE(m[at + 16], 1);
    EXPECT_LE(m[at + 16], 6);
    EXPECT_LE(m[at + 17], 5);
    EXPECT_TRUE(std::equal(look.begin(), look.end(), m.begin() + static_cast<std::ptrdiff_t>(at + 26)));
    // Towns other than 1 and 2 are folded into 0, so the set below asks for one entry of each town
    // and at least one of neither.
    towns.insert(m[at + 13] == 1 || m[at + 13] == 2 ? m[at + 13] : 0);
    classes.insert(m[at + 14]);
    kinds.insert(m[at + 16]);
    rewards.insert(u32_at(m, at + 21));
    at_maximum += m[at + 17] == 5;
    over_full += m[at + 19] > 100;
    with_item += m[at + 25] != 0;
  }
  EXPECT_EQ(towns, (std::set<std::uint8_t>{0, 1, 2}));
  EXPECT_EQ(classes, (std::set<std::uint8_t>{0, 1, 2}));
  // Kinds lie between 1 and 6, so six distinct ones among seven entries means each appears and one
  // appears twice.
  EXPECT_EQ(kinds.size(), 6u);
  // The first entry already has 5 here, so the other six must stay below it.
  EXPECT_EQ(at_maximum, 1);
  EXPECT_GE(over_full, 1);
  EXPECT_GE(with_item, 1);
  // The count must be exactly two: three entries with the same reward would not satisfy this on
  // their own.
  EXPECT_TRUE(std::any_of(rewards.begin(), rewards.end(), [&](std::uint32_t r) { return rewards.count(r) == 2; }))
      << "two equal rewards show the stable sort";
  EXPECT_TRUE(recorded("bounty wanted list 7"));
}

TEST_F(DevBounties, TheBoardCarriesTheLimitsTheRecordsAndTheirFigures) {
  const Bytes m = board();
  ASSERT_EQ(m.size(), dw::kBountyBoardBytes);
  // The literal is independent of the server's constant, so shrinking that constant fails here
  // even though the line above would still pass.
  ASSERT_GE(m.size(), 2928u) << "the client draws figures only from a full board";
  EXPECT_EQ(id_of(m), net::kMsgNotify);
  EXPECT_EQ(type_of(m), dw::kBountyBoardNotice);
  EXPECT_EQ(m[6], 3);
  EXPECT_EQ(m[7], 1) << "the player's own active bounties";
  // The limit on active bounties, the same 5 that a refused placement names in its record; the
  // next byte is the fee in percent.
  EXPECT_EQ(m[8], 5);
  EXPECT_EQ(m[9], 10);
  EXPECT_EQ(u32_at(m, 10), 100000u);
  EXPECT_EQ(u32_at(m, 14), 100u);

  const std::vector<Record> records = records_of(m);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "Vex");
  EXPECT_EQ(records[0].town, 1);
  EXPECT_EQ(records[0].online, 1);
  EXPECT_EQ(records[0].level, 142);
  EXPECT_EQ(records[0].hunters, 4);
  EXPECT_NE(records[0].own, 0);
  EXPECT_EQ(records[0].pool, 3200000u);
  // One record with a stake of the player's agrees with the count of 1 in byte 7.
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const Record& r) { return r.own != 0; }), 1);
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Record& r) { return r.online == 0; }));
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Record& r) { return r.level < 100; }));
  const std::array<std::uint8_t, dw::kLookSize> look = dw::demo_worn_look();
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m[dw::kBountyRecordsAt + i * dw::kBountyRecordBytes + 10], 0);
    const std::size_t figure = dw::kBountyFiguresAt + i * dw::kBountyFigureBytes;
    EXPECT_GE(m[figure], 1);
    EXPECT_LE(m[figure], 6);
    // The worn look starts two bytes into a figure, after the kind and one byte this test leaves
    // unchecked.
    EXPECT_TRUE(std::equal(look.begin(), look.end(), m.begin() + static_cast<std::ptrdiff_t>(figure + 2)));
  }
  // Unused slots stay empty.
  EXPECT_EQ(m[dw::kBountyRecordsAt + 3 * dw::kBountyRecordBytes], 0);
  // Index 3 is the first slot after the three in use; a zero kind there leaves it without a
  // figure.
  EXPECT_EQ(m[dw::kBountyFiguresAt + 3 * dw::kBountyFigureBytes], 0);
  EXPECT_TRUE(recorded("bounty board 3 own 1"));
}

TEST_F(DevBounties, APlacementRaisesTheOwnCountAndAddsOrGrowsTheRecord) {
  // The first two members are what is sent; the rest is what the board must show afterwards.
  struct Case {
    const char* sent;
    std::int32_t amount;
    const char* shown;
    std::size_t records;
    std::uint64_t pool;
    std::uint16_t hunters;
    std::uint8_t town;
    std::uint16_t level;
  };
  // The hunter gets the amount less the 10 % fee; an outlaw from the wanted
  // list keeps what the list shows of them; a name matches in any case.
  const Case cases[] = {
      {"Brakka", 200000, "Brakka", 4, 180000, 1, 2, 105},
      {"drossel", 500000, "Drossel", 3, 1100000 + 450000, 3, 2, 126},
      {"Vex", 100000, "Vex", 3, 3200000 + 90000, 4, 1, 142},
      {"Stranger", 2147483647, "Stranger", 4, 2147483647ull - 214748364ull, 1, 0, 1},
  };
  // For Brakka, 200000 less 20000 leaves 180000 in a new record. Drossel gets 450000 on top of
  // 1100000, and the player becomes the third hunter. Vex stays at four hunters because the player
  // is already one of them. The largest 32-bit amount pays a fee of 214748364, rounded down, which
  // leaves 1932735283. Stranger is on no list and gets town 0 and level 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    world.record = dw::StageRecord{};
    // The fresh connection brings back the starting board: Drossel's case expects three records
    // although Brakka's left four.
    conn = alba_in_map(20, 20);
    const dw::Reply reply = send(place(c.sent, c.amount));
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_EQ(type_of(reply.messages[0]), dw::kBountyBoardNotice);
    // The record holds the amount as sent, before the fee, and the outlaw's name as the list
    // spells it.
    EXPECT_TRUE(recorded("bounty placed " + std::string(c.shown) + " " + std::to_string(c.amount)));

    const Bytes next = board();
    ASSERT_EQ(next.size(), dw::kBountyBoardBytes);
    // The count goes up for Vex too, where the player already had a stake, so it counts placements
    // and not records.
    EXPECT_EQ(next[7], 2) << "a grown own-active count tells the window the placement went through";
    const std::vector<Record> records = records_of(next);
    EXPECT_EQ(records.size(), c.records);
    const Record* r = named(records, c.shown);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pool, c.pool);
    EXPECT_EQ(r->hunters, c.hunters);
    EXPECT_NE(r->own, 0);
    EXPECT_EQ(r->town, c.town);
    EXPECT_EQ(r->level, c.level);
  }
}

TEST_F(DevBounties, RefusedPlacementsLeaveTheBoardAsItWas) {
  struct Case {
    const char* name;
    std::int32_t amount;
    const char* record;
  };
  const Case cases[] = {
      {"Ab", 200000, "bounty place refused short name"},
      {"", 200000, "bounty place refused short name"},
      {"Vex", 0, "bounty place refused amount 0"},
      {"Vex", -5, "bounty place refused amount -5"},
      {"Ve x", 200000, "bounty place refused bad name"},
      {"Vex\nbounty", 200000, "bounty place refused bad name"},
      {"Elevenchars", 200000, "bounty place refused bad name"},
  };
  // Kept from before the first case; since no refusal may change anything, it serves them all.
  const Bytes before = board();
  // Two characters are too few, and the eleven of "Elevenchars" are one more than the name field
  // holds beside its zero. A space or a line break makes a name bad at any length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    world.record = dw::StageRecord{};
    EXPECT_TRUE(send(place(c.name, c.amount)).messages.empty());
    // Compared before the board is polled again, because a poll can add a line of its own.
    EXPECT_EQ(world.record.lines(), (std::vector<std::string>{c.record}));
    EXPECT_EQ(board(), before);
  }
}

TEST_F(DevBounties, PlacementsStopAtTheMaximumOfActiveBounties) {
  // The demo stake on Vex counts as the first, so these four bring the player to the limit of
  // five.
  for (const char* name : {"Ildra", "Nyssa", "Tarbar", "Sableth"}) {
    ASSERT_EQ(send(place(name, 150000)).messages.size(), 1u) << name;
  }
  const Bytes full = board();
  EXPECT_EQ(full[7], dw::kMaxActiveBounties);
  // The name and amount would pass below the limit, as the placement test shows, so only the limit
  // can refuse this.
  EXPECT_TRUE(send(place("Brakka", 150000)).messages.empty());
  EXPECT_TRUE(recorded("bounty place refused limit 5"));
  EXPECT_EQ(board(), full);
}

TEST_F(DevBounties, ACancelTakesThePlayersStakeOffAndDropsAnEmptyRecord) {
  // Vex keeps the other hunters' gold.
  ASSERT_EQ(send(cancel("Vex")).messages.size(), 1u);
  // The player's stake in the demo data is 250000, and the cancel takes all of it out of the pool.
  EXPECT_TRUE(recorded("bounty cancelled Vex 250000"));
  std::vector<Record> records = records_of(board());
  const Record* vex = named(records, "Vex");
  ASSERT_NE(vex, nullptr);
  EXPECT_EQ(vex->pool, 3200000u - 250000u);
  // The player was one of the four hunters and leaves with the stake.
  EXPECT_EQ(vex->hunters, 3);
  EXPECT_EQ(vex->own, 0);
  EXPECT_EQ(board()[7], 0);

  // A bounty only the player paid for goes with the stake.
  ASSERT_EQ(send(place("Nyssa", 200000)).messages.size(), 1u);
  // Sent in lower case to show that a cancel, like a placement, finds the name in any case.
  ASSERT_EQ(send(cancel("nyssa")).messages.size(), 1u);
  const Bytes after = board();
  records = records_of(after);
  EXPECT_EQ(named(records, "Nyssa"), nullptr);
  EXPECT_EQ(records.size(), 3u);
  EXPECT_EQ(after[7], 0);
}

TEST_F(DevBounties, ACancelWithoutAStakeChangesNothing) {
  const Bytes before = board();
  // Drossel has a bounty but none of the player's gold, Nobody has no bounty, and the tab makes
  // the last name bad instead of letting it pass for Vex.
  for (const char* name : {"Drossel", "Nobody", "Vex\tx"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(send(cancel(name)).messages.empty());
    EXPECT_EQ(board(), before);
  }
  // Checked after the loop, as the record is not cleared between the names.
  EXPECT_TRUE(recorded("bounty cancel refused Drossel"));
  EXPECT_TRUE(recorded("bounty cancel refused bad name"));
}

TEST_F(DevBounties, ShortMessagesAreRecordedAndIgnored) {
  const Bytes before = board();
  for (const std::uint16_t command : {dw::kCmdPlaceBounty, dw::kCmdCancelBounty}) {
    for (const std::size_t size : {std::size_t{6}, std::size_t{27}, std::size_t{68}}) {
      SCOPED_TRACE(std::to_string(command) + " " + std::to_string(size));
      // At full length either command would change Vex's record, so an unchanged board at the end
      // shows that nothing was read from the cut message.
      Bytes m = bounty_message(command, 200000, "Vex");
      // Cutting takes bytes off the end; even the 6 that remain hold the command number, which the
      // record line names.
      m.resize(size);
      EXPECT_TRUE(send(m).messages.empty());
      EXPECT_TRUE(recorded("bounty short " + std::to_string(command) + " of " + std::to_string(size) + " bytes"));
      // A short message is dropped without ending the connection.
      EXPECT_FALSE(conn.closing);
    }
  }
  EXPECT_EQ(board(), before);
}

TEST_F(DevBounties, TheNameIsReadUpToItsZeroWithinItsField) {
  // Bytes after the terminator are not part of the name.
  Bytes m = place("Vex", 100000);
  const std::string junk = "junk";
  // The name starts at byte 23, and 4 more skip "Vex" and its zero, so the junk lies inside the
  // field but behind the name.
  std::copy(junk.begin(), junk.end(), m.begin() + 23 + 4);
  ASSERT_EQ(send(m).messages.size(), 1u);
  EXPECT_TRUE(recorded("bounty placed Vex 100000"));

  // A field with no terminator at all is read to its width, never past it.
  Bytes unterminated = place("", 100000);
  std::fill(unterminated.begin() + 23, unterminated.begin() + 65, 'A');
  std::fill(unterminated.begin() + 65, unterminated.end(), 'B');
  EXPECT_TRUE(send(unterminated).messages.empty());
  EXPECT_TRUE(recorded("bounty place refused bad name"));
}

TEST_F(DevBounties, PollsRepeatedUnchangedAreRecordedOnce) {
  for (int i = 0; i < 3; ++i) board();
  ASSERT_EQ(send(place("Brakka", 200000)).messages.size(), 1u);
  board();
  // Three equal polls leave one line. The placement changes both counts, so the next board is
  // recorded again, and the board that answered the placement adds no second copy.
  const std::vector<std::string> expected = {"bounty board 3 own 1", "bounty placed Brakka 200000",
                                             "bounty board 4 own 2"};
  EXPECT_EQ(world.record.lines(), expected);
}

}  // namespace
