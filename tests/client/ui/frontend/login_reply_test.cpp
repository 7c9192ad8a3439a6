/*
 * Feeds built server messages to handle_login_reply and checks what it leaves in the front-end
 * state, the character slots and a fake host. A test makes the bytes with a helper and usually
 * passes them through Fixture::handle, which reads the type from the message itself. The handler
 * answers true for a type it knows, even when the message is too short to use, and false for one
 * it leaves to the caller. Outcomes appear as a two-character result code and ban fields in the
 * state, as records in the slots, and as modes, log lines and openings of the selection in the
 * host.
 */
#include "client/ui/frontend/login_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/client/ui/frontend/fake_reply_host.h"
#include "tests/support/login_server_messages.h"

namespace {

using qm::client::frontend::CharacterSlots;
using qm::client::frontend::handle_login_reply;
using qm::test::Bytes;
using qm::test::CharRecord;
using qm::test::FakeReplyHost;

// Most tests make a new one for each case, so the host's recorded modes and log lines start empty
// and can be counted exactly.
struct Fixture {
  FrontEndState state;
  CharacterSlots slots;
  FakeReplyHost host;

  bool handle(const Bytes& reply) {
    // The type is stored low byte first at offsets 4 and 5, so the bytes 02 0A mean 0x0A02. The
    // message must hold at least six bytes.
    const std::uint16_t type = static_cast<std::uint16_t>(reply[4] | reply[5] << 8);
    return handle_login_reply(state, slots, host, type, reply.data(), reply.size());
  }
  int occupied() const {
    int n = 0;
    for (const auto& slot : slots) n += slot != nullptr;
    return n;
  }
};

// Works on its own copy, so the message passed in keeps its length.
Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

struct PairCase {
  Bytes reply;
  std::string pair;  // empty: only the mode is checked
  int mode;
};

TEST(LoginReplyTest, EachTypeGivesItsPairOrMode) {
  const PairCase cases[] = {
      {qm::test::login_reply(0x0A02), "1Y", 14},
      {qm::test::login_reply(0x0A06), "1a", 14},
      {qm::test::login_reply(0x0A07), "1b", 14},
      {qm::test::login_reply(0x0A08), "", 17},
      {qm::test::login_reply(0x0F16), "11", 14},
      {qm::test::login_reply(0x0F17), "12", 14},
      {qm::test::login_reply(0x0F31), "7K", 14},
      {qm::test::login_reply(0x0F32), "7L", 14},
      {qm::test::refusal_reply(2), "82", 14},
      {qm::test::refusal_reply(3), "81", 14},
      {qm::test::refusal_reply(4), "8V", 14},
      {qm::test::refusal_reply(5), "8W", 14},
      {qm::test::block_date_reply(2027, 3, 9), "7H", 14},
      {qm::test::block_notice_reply(200, 60, "cheating"), "5P", 14},
  };
  for (const PairCase& c : cases) {
    Fixture f;
    // No case expects this code, so a handler that forgot to set the pair would be noticed.
    f.state.set_result_code("zz");
    EXPECT_TRUE(f.handle(c.reply));
    // Stops here if no mode was set, because the next line reads the first entry.
    ASSERT_EQ(f.host.modes.size(), 1u);
    EXPECT_EQ(f.host.modes[0], c.mode);
    if (!c.pair.empty()) {
      EXPECT_EQ(f.state.result_code(), c.pair);
    }
    EXPECT_TRUE(f.host.log.empty());
  }
}

// Reasons 2 to 5 have codes of their own. Any other reason must clear the old code, so the message
// of an earlier refusal is not shown again, and still switch to mode 14.
TEST(LoginReplyTest, RefusalWithAnotherReasonLeavesTheCodeEmpty) {
  Fixture f;
  f.state.set_result_code("11");
  EXPECT_TRUE(f.handle(qm::test::refusal_reply(9)));
  EXPECT_EQ(f.state.result_code(), "");
  EXPECT_EQ(f.host.modes, std::vector<int>{14});
}

TEST(LoginReplyTest, UnknownTypesAreLeftToTheCaller) {
  // Some of these lie right beside known types, such as 0x0F18 after 0x0F17, so a handler that
  // accepted a whole range would fail.
  for (std::uint16_t type : {0x0000, 0x0A00, 0x0F18, 0x0F1C, 0x0F21, 0xFFFF}) {
    Fixture f;
    f.state.set_result_code("11");
    EXPECT_FALSE(f.handle(qm::test::login_reply(type)));
    EXPECT_TRUE(f.host.modes.empty());
    EXPECT_EQ(f.state.result_code(), "11");
  }
}

TEST(LoginReplyTest, BlockDateIsStored) {
  Fixture f;
  f.handle(qm::test::block_date_reply(2027, 3, 9));
  EXPECT_EQ(f.state.block_until_year, 2027);
  EXPECT_EQ(f.state.block_until_month, 3);
  EXPECT_EQ(f.state.block_until_day, 9);
}

TEST(LoginReplyTest, BlockNoticeBySize) {
  // The size decides what is read: 137 bytes are too few, 200 give the reason only, and 415 add
  // the reason code and a longer text. Without that text the reason itself is shown. A reason
  // beginning with "[DB]" gives 5Q and is stored without the tag and the spaces after it, so "[DB]
  // lookup failed" becomes "lookup failed"; a tag after a leading space does not count.
  struct Case {
    std::size_t size;
    std::string reason;
    bool handled;
    std::string pair, stored_reason, reason_code, text;
  };
  const Case cases[] = {
      {137, "cheating", false, "", "", "", ""},
      {200, "cheating", true, "5P", "cheating", "", "cheating"},
      {415, "cheating", true, "5P", "cheating", "C-12", "line one\nline two"},
      {200, "[DB]   lookup failed", true, "5Q", "lookup failed", "", "[DB]   lookup failed"},
      {415, "[DB]x", true, "5Q", "x", "C-12", "line one\nline two"},
      {200, "[DB]", true, "5Q", "", "", "[DB]"},
      {200, " [DB] late", true, "5P", " [DB] late", "", " [DB] late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + c.reason);
    Fixture f;
    f.state.set_result_code("11");
    // Old values are planted first: a message that is too short must leave them alone, and a
    // usable one must overwrite them even where it has no reason code.
    f.state.set_ban_gm_name("old");
    f.state.ban_duration_s = 7;
    EXPECT_TRUE(f.handle(
        qm::test::block_notice_reply(c.size, 120, c.reason, "C-12", "line one\nline two")));
    if (!c.handled) {
      EXPECT_EQ(f.state.result_code(), "11");
      EXPECT_EQ(f.state.ban_gm(), "old");
      EXPECT_TRUE(f.host.modes.empty());
      EXPECT_EQ(f.host.log.size(), 1u);
      continue;
    }
    EXPECT_EQ(f.state.result_code(), c.pair);
    EXPECT_EQ(f.state.suspension_reason, c.stored_reason);
    EXPECT_EQ(f.state.ban_gm(), c.reason_code);
    EXPECT_EQ(f.state.ban_text, c.text);
    EXPECT_EQ(f.state.ban_duration_s, 0);
    EXPECT_FALSE(f.state.ban_permanent);
    // The 120 seconds are counted on two clocks, in seconds from the host's epoch time and in
    // milliseconds from its running clock.
    EXPECT_EQ(f.state.ban_ends_at, f.host.epoch_s + 120);
    EXPECT_EQ(f.state.suspension_end_ms, f.host.clock_ms + 120000u);
  }
}

TEST(LoginReplyTest, BlockNoticeSecondsNegativeAndPermanent) {
  Fixture f;
  // A negative duration counts as zero, so the ban ends at the present moment and not in the past.
  f.handle(qm::test::block_notice_reply(200, -50, "r"));
  EXPECT_EQ(f.state.ban_ends_at, f.host.epoch_s);
  EXPECT_FALSE(f.state.ban_permanent);
  Fixture g;
  // Only a duration above 630720000 seconds, which is 7300 days, is permanent; exactly that many
  // is still an ordinary ban.
  g.handle(qm::test::block_notice_reply(200, 630720001, "r"));
  EXPECT_TRUE(g.state.ban_permanent);
  Fixture h;
  h.handle(qm::test::block_notice_reply(200, 630720000, "r"));
  EXPECT_FALSE(h.state.ban_permanent);
}

TEST(LoginReplyTest, CharacterListCountsAndSlots) {
  struct Case {
    int count;
    int records;
    int stored;
  };
  // The count in the message is not taken as it stands: 7 with four records stores four, and -3
  // stores none.
  const Case cases[] = {{7, 4, 4}, {2, 2, 2}, {0, 0, 0}, {-3, 0, 0}, {4, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Fixture f;
    f.state.reconnect_attempts = 5;
    // Every slot is filled beforehand, so occupied() would show any character left over from an
    // earlier list.
    for (auto& slot : f.slots) slot = std::make_unique<CCharInfo>();
    std::vector<CharRecord> records(static_cast<std::size_t>(c.records));
    for (std::size_t i = 0; i < records.size(); ++i) records[i].name = "Hero" + std::to_string(i);
    EXPECT_TRUE(f.handle(qm::test::character_list_reply(records, c.count)));
    EXPECT_EQ(f.state.character_count, c.stored);
    EXPECT_EQ(f.occupied(), c.stored);
    for (int i = 0; i < c.stored; ++i) {
      EXPECT_EQ(f.slots[std::size_t(i)]->name, "Hero" + std::to_string(i));
    }
    EXPECT_EQ(f.state.reconnect_attempts, 0);
    // The selection opens once even for an empty list, and no mode is set on the way.
    EXPECT_EQ(f.host.selection_opened, 1);
    EXPECT_TRUE(f.host.modes.empty());
  }
}

TEST(LoginReplyTest, SecondListWhileSelectionIsCurrentOnlyRefills) {
  Fixture f;
  int refills = 0;
  f.state.on_character_list_refilled = [&] { ++refills; };
  f.handle(qm::test::character_list_reply({CharRecord{}, CharRecord{}}));
  EXPECT_EQ(f.host.selection_opened, 1);
  EXPECT_EQ(refills, 0);
  CharRecord only;
  only.name = "Alone";
  // The selection is already open, so the handler calls the refill callback and does not open it
  // again. The new list is shorter, so the second slot must be emptied.
  f.handle(qm::test::character_list_reply({only}));
  EXPECT_EQ(f.host.selection_opened, 1);
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(f.state.character_count, 1);
  EXPECT_EQ(f.slots[0]->name, "Alone");
  EXPECT_EQ(f.slots[1], nullptr);
}

TEST(LoginReplyTest, ListRunningPastTheMessageKeepsWholeRecords) {
  Fixture f;
  Bytes reply = qm::test::character_list_reply({CharRecord{}, CharRecord{}, CharRecord{}});
  // Ten bytes of header and 207 for each record: 524 bytes hold two whole records and 100 bytes of
  // the third, which is dropped with one log line.
  reply.resize(10 + 2 * 207 + 100);  // the third record is cut
  EXPECT_TRUE(f.handle(reply));
  EXPECT_EQ(f.state.character_count, 2);
  EXPECT_EQ(f.occupied(), 2);
  EXPECT_EQ(f.host.log.size(), 1u);
  EXPECT_EQ(f.host.selection_opened, 1);
}

TEST(LoginReplyTest, ShortRepliesLogOneLineAndChangeNothing) {
  // Each message is of a known type but lacks bytes it needs; the list, for example, ends at 9,
  // one short of its header.
  const Bytes cases[] = {
      cut(qm::test::block_date_reply(2027, 3, 9), 17),
      qm::test::login_reply(0x0A03),
      cut(qm::test::character_list_reply({}), 9),
      qm::test::block_notice_reply(137, 1, "x"),
  };
  for (const Bytes& reply : cases) {
    Fixture f;
    f.state.set_result_code("11");
    // The character already present must survive, so the length has to be checked before any slot
    // is cleared.
    f.slots[0] = std::make_unique<CCharInfo>();
    f.state.character_count = 1;
    EXPECT_TRUE(f.handle(reply));
    EXPECT_EQ(f.state.result_code(), "11");
    EXPECT_EQ(f.state.block_until_year, 0);
    EXPECT_EQ(f.state.character_count, 1);
    EXPECT_NE(f.slots[0], nullptr);
    EXPECT_TRUE(f.host.modes.empty());
    EXPECT_EQ(f.host.selection_opened, 0);
    ASSERT_EQ(f.host.log.size(), 1u);
  }
}

TEST(LoginReplyTest, MissingBytesChangeNothing) {
  Fixture f;
  f.state.set_result_code("11");
  for (std::uint16_t type : {0x0A03, 0x0A09, 0x0F14, 0x0F15}) {
    // Called directly because Fixture::handle would read the type from the bytes. The size of 500
    // would satisfy a length check, so the null pointer has to be noticed separately.
    EXPECT_TRUE(handle_login_reply(f.state, f.slots, f.host, type, nullptr, 500));
  }
  EXPECT_EQ(f.state.result_code(), "11");
  EXPECT_TRUE(f.host.modes.empty());
}

TEST(LoginReplyTest, LogNeverCarriesReplyTexts) {
  Fixture f;
  // Both messages are meant to make the handler log: this list announces three records but carries
  // one, and the notice below is only 100 bytes long. Names and reasons come from the server and
  // must not reach those lines.
  Bytes reply = qm::test::character_list_reply({CharRecord{}}, 3);
  f.handle(reply);
  f.handle(qm::test::block_notice_reply(100, 1, "secretreason"));
  for (const std::string& line : f.host.log) {
    EXPECT_EQ(line.find("Hero"), std::string::npos);
    EXPECT_EQ(line.find("secret"), std::string::npos);
  }
}

}  // namespace
