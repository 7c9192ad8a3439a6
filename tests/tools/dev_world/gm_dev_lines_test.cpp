// The "/dev" lines that show a player a game master's measures: a mute, a
// ban, a closing login and a closed map.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/world/chat/chat_messages.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// ---- The "/dev" lines ----

// A reply 26 as the moderation handler reads it.
struct Moderation {
  std::uint8_t action = 0;
  std::int32_t seconds = 0;
  std::string gm;
  std::string reason;
  std::string detail;
};

Moderation read_moderation(const Bytes& m) {
  Moderation out;
  EXPECT_EQ(m.size(), 294u);
  // EXPECT_EQ records a failure but carries on, so a short message has to leave here with the
  // default fields; the reads below would run past its end.
  if (m.size() < 294) return out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 26);
  out.action = m[6];
  out.seconds = i32_of(m, 10);
  out.gm = field(m, 14, 11);
  out.reason = field(m, 25, 24);
  out.detail = field(m, 49, 244);
  return out;
}

class DevGmLines : public ::testing::Test {
 protected:
  dw::Reply say(std::string_view line, std::uint64_t now = 1000) {
    return world.service.handle(alba, make_chat_plain(20, 21, "Alba", std::string(line)), now);
  }
  std::string last_line() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection alba = alba_in_map(20, 21);
};

TEST_F(DevGmLines, MuteAndBanSendTheSenderReply26WithAGameMastersTexts) {
  struct Case {
    std::string line;
    std::uint8_t action;
    std::int32_t seconds;
    std::string_view reason;
    std::string_view detail;
    std::string record;
  };
  // A ban of 0 seconds is a valid line although a mute of 0 is not: it still sends its reply and
  // still ends the link.
  const std::vector<Case> cases = {
      {"/dev mute 90", 2, 90, dw::kDevMuteReason, dw::kDevMuteDetail, "dev mute 90"},
      {"/dev mute 86400", 2, 86400, dw::kDevMuteReason, dw::kDevMuteDetail, "dev mute 86400"},
      {"/dev ban 7200", 1, 7200, dw::kDevBanReason, dw::kDevBanDetail, "dev ban 7200"},
      {"/dev ban 0", 1, 0, dw::kDevBanReason, dw::kDevBanDetail, "dev ban 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A ban leaves the connection closing, so each case starts with a fresh one; otherwise the
    // state of one case would carry into the next.
    alba = alba_in_map(20, 21);
    const dw::Reply reply = say(c.line);
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(reply.messages.size(), 1u) << "not echoed as chat";
    const Moderation m = read_moderation(reply.messages[0]);
    EXPECT_EQ(m.action, c.action);
    EXPECT_EQ(m.seconds, c.seconds);
    EXPECT_EQ(m.gm, dw::kDevGmName);
    EXPECT_EQ(m.reason, c.reason);
    EXPECT_EQ(m.detail, c.detail);
    EXPECT_NE(m.detail.find('\n'), std::string::npos) << "a detail of two lines";
    EXPECT_EQ(last_line(), c.record);

    // A ban ends the link a moment later, as a server would; a mute does not.
    const bool ban = c.action == 1;
    // The two ticks sit on either side of the deadline. The line was said at 1000, so one
    // millisecond before 1000 + kEndLinkDelayMs even a ban keeps the link, and at that exact time
    // it closes.
    EXPECT_FALSE(world.service.tick(alba, 1000 + dw::kEndLinkDelayMs - 1).close);
    const dw::Reply later = world.service.tick(alba, 1000 + dw::kEndLinkDelayMs);
    EXPECT_EQ(later.close, ban);
    EXPECT_EQ(alba.closing, ban);
  }
}

TEST_F(DevGmLines, ClosingCountsDownForTheSenderAloneThenClosesAndEndsTheLink) {
  // A second player on the same service: a notice that leaked out of Alba's own countdown would
  // show up in his ticks.
  dw::GameConnection bram = alba_in_map(40, 41);
  bram.character = "Bram";
  const dw::Reply started = say("/dev closing 25");
  ASSERT_EQ(started.messages.size(), 1u);
  const CloseNotice first = read_close(started.messages[0]);
  EXPECT_EQ(first.action, 1);
  EXPECT_EQ(first.seconds, 25);
  EXPECT_EQ(first.total, 25);
  EXPECT_EQ(first.reason, dw::kDevClosingReason);
  EXPECT_EQ(first.detail, dw::kDevClosingDetail);
  EXPECT_EQ(last_line(), "dev closing 25");
  EXPECT_EQ(world.service.login_control().state(), dw::LoginState::open) << "the login is left as it is";

  struct Turn {
    std::uint64_t at_ms;
    std::uint8_t action;  // 0: nothing sent
    std::int32_t seconds;
  };
  // The line came at 1000, so 25 seconds end at 26000. Notices are 10 seconds apart: 11000 leaves
  // 15, 21000 leaves 5, and 26000 sends action 3 with 0 left. The ticks at 10999 and 25999 show
  // that nothing comes a millisecond early.
  for (const Turn& turn : {Turn{1000, 0, 0}, Turn{10999, 0, 0}, Turn{11000, 1, 15}, Turn{21000, 1, 5},
                           Turn{25999, 0, 0}, Turn{26000, 3, 0}}) {
    SCOPED_TRACE(turn.at_ms);
    const std::vector<CloseNotice> told = closes_in(world.service.tick(alba, turn.at_ms).messages);
    ASSERT_EQ(told.size(), turn.action == 0 ? 0u : 1u);
    if (turn.action != 0) {
      EXPECT_EQ(told[0].action, turn.action);
      EXPECT_EQ(told[0].seconds, turn.seconds);
      EXPECT_EQ(told[0].total, 25);
    }
    if (turn.action == 3) {
      EXPECT_EQ(told[0].gm, dw::kDevGmName);
    }
    EXPECT_TRUE(closes_in(world.service.tick(bram, turn.at_ms).messages).empty()) << "nobody else hears it";
  }
  EXPECT_TRUE(world.service.tick(alba, 26000 + dw::kEndLinkDelayMs).close);
}

TEST_F(DevGmLines, ASecondClosingStartsTheCountdownOver) {
  say("/dev closing 100", 1000);
  const dw::Reply again = say("/dev closing 30", 5000);
  ASSERT_EQ(again.messages.size(), 1u);
  EXPECT_EQ(read_close(again.messages[0]).seconds, 30);
  // The first countdown would have had a notice due at 11000, so a tick at 14999 that brings none
  // shows it was replaced and not left running beside the second.
  EXPECT_TRUE(closes_in(world.service.tick(alba, 14999).messages).empty());
  ASSERT_EQ(closes_in(world.service.tick(alba, 15000).messages).size(), 1u) << "10 s after the second line";
}

TEST_F(DevGmLines, MapCloseSendsReply59ForTheSendersMap) {
  for (const std::string_view map : {std::string_view(dw::kDemoMapKey), std::string_view("fightzone9")}) {
    alba.map_key = std::string(map);
    const dw::Reply reply = say("/dev mapclose");
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    // The map key takes 11 bytes from 6, one flag byte sits at 17 and the reason takes 128 bytes
    // from 18, which makes 146.
    ASSERT_EQ(m.size(), 146u);
    EXPECT_EQ(id_of(m), dw::kMsgGmReply);
    EXPECT_EQ(type_of(m), 59);
    EXPECT_EQ(field(m, 6, 11), map);
    EXPECT_EQ(m[17], 0) << "not sent to a city";
    EXPECT_EQ(field(m, 18, 128), dw::kDevMapClosedReason);
    EXPECT_EQ(last_line(), "dev mapclose " + std::string(map));
  }
}

// The whole rest of the line has to be a number in range, so "90s" is not read as 90, and neither
// a longer command word nor another prefix matches.
TEST_F(DevGmLines, ALineWithoutAFittingNumberIsPlainChat) {
  for (const char* line : {"/dev mute", "/dev mute x", "/dev mute 0", "/dev mute -5", "/dev mute 90s",
                           "/dev mute 31622401", "/dev ban", "/dev ban -1", "/dev closing 0", "/dev closing 599941",
                           "/dev mapclose now", "/dev mutes 90", "!dev mute 90"}) {
    SCOPED_TRACE(line);
    const dw::Reply reply = say(line);
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_NE(type_of(reply.messages[0]), 26);
    EXPECT_NE(id_of(reply.messages[0]), dw::kMsgGmReply) << "echoed as chat";
    // A refused closing must leave no countdown behind. Alba is kept through the loop, so one
    // started by an earlier line would show here too.
    EXPECT_FALSE(alba.gm.personal_close.active);
  }
}

}  // namespace
