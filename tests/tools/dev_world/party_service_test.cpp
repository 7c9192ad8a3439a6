// A party with the demo characters through the game service: the player's
// invitation taken at once, "/dev party invite" and its answers, the member
// list, withdrawing and kicking, and the massive party.
#include "tools/dev_world/party_service.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;


// A notice as the client's party handlers read it: sub-code, kind and name.
struct Notice {
  // Read from offset 4 of the message.
  int sub_code;
  // Read from offset 6, except in a 2945 notice, which has a name there; that one is given 0.
  int kind;
  std::string name;
  bool operator==(const Notice&) const = default;
};
// The test framework finds this by the type's namespace and prints a failed comparison as, say,
// 2978/4/Mira instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << n.sub_code << "/" << n.kind << "/" << n.name;
}

// The sub-code decides the layout: 2945 has a 20-byte name straight at offset 6, 2944 has just a
// number there, and the rest have a kind at 6 and an 11-byte name at 12. A kind 5 notice has its
// member count and list in that area, so its name is left empty.
std::vector<Notice> notices(const dw::Reply& reply) {
  std::vector<Notice> out;
  for (const Bytes& m : reply.messages) {
    const int sub = net::get_u16(m.data() + 4);
    if (sub == 2945) out.push_back({sub, 0, field(m, 6, 20)});
    else if (sub == 2944) out.push_back({sub, i16_at(m, 6), ""});
    // A member list's names are read by listed().
    else out.push_back({sub, i16_at(m, 6), i16_at(m, 6) == 5 ? "" : field(m, 12, 11)});
  }
  return out;
}

// The names of a member list notice.
std::vector<std::string> listed(const Bytes& m) {
  // The count is at offset 10 and the names are packed from 12 in 11-byte fields, so the second
  // starts at 23. A count of zero gives an empty list.
  std::vector<std::string> out;
  for (int i = 0; i < i16_at(m, 10); ++i) out.push_back(field(m, 12 + static_cast<std::size_t>(i) * 11, 11));
  return out;
}

// One connection serves a whole test, so each command meets the party state that the earlier ones
// left; the next test starts with a fresh world.
class DevParty : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The buffer starts as 69 zero bytes, so a byte the builder leaves alone has a known value. The
  // command and its value pick the action; the name is empty where the action needs none.
  static Bytes party(std::uint16_t command, std::int32_t value, const std::string& name = "") {
    Bytes m(69, 0);
    make_long_common_command(m.data(), command, 20, 20, 0, value, 0, 0, name, 0);
    return m;
  }
  const std::string& last_record() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevParty, AnInvitationIsTakenAtOnceAndTheListFollows) {
  const dw::Reply reply = send(party(2609, 1, "Mira"));
  EXPECT_EQ(notices(reply), (std::vector<Notice>{{2944, 0, ""}, {2978, 1, "Alba"}, {2978, 4, "Mira"}, {2978, 5, ""}}));
  // Stops the test here on a wrong count, since the lines below index the messages.
  ASSERT_EQ(reply.messages.size(), 4u);
  EXPECT_EQ(i16_at(reply.messages[1], 8), 1) << "formed";
  EXPECT_EQ(i16_at(reply.messages[2], 8), 1) << "joined";
  EXPECT_EQ(listed(reply.messages[3]), (std::vector<std::string>{"Alba", "Mira"}));
  EXPECT_NE(last_record().find("party"), std::string::npos);

  // Value 2 asks for the list alone and changes nothing.
  const dw::Reply list = send(party(2609, 2));
  ASSERT_EQ(list.messages.size(), 1u);
  EXPECT_EQ(listed(list.messages[0]), (std::vector<std::string>{"Alba", "Mira"}));

  // A second invitation joins without forming the party again.
  EXPECT_EQ(notices(send(party(2609, 1, "Zed"))),
            (std::vector<Notice>{{2944, 0, ""}, {2978, 4, "Zed"}, {2978, 5, ""}}));
}

TEST_F(DevParty, LeavingAndKickingAnswerWithdrawals) {
  send(party(2609, 1, "Mira"));
  send(party(2609, 1, "Zed"));
  const dw::Reply kicked = send(party(2611, 13, "Zed"));
  EXPECT_EQ(notices(kicked), (std::vector<Notice>{{2978, 6, "Zed"}, {2978, 5, ""}}));
  EXPECT_EQ(listed(kicked.messages[1]), (std::vector<std::string>{"Alba", "Mira"}));
  // Value 0 withdraws the player. Her own withdrawal is the whole answer: no list follows, unlike
  // after a kick.
  EXPECT_EQ(notices(send(party(2609, 0))), (std::vector<Notice>{{2978, 6, "Alba"}}));
  EXPECT_TRUE(send(party(2609, 2)).messages.empty()) << "out of a party";
}

TEST_F(DevParty, TheChatLineBringsAnInvitationThatTheAnswerAccepts) {
  const dw::Reply invited = chat("/dev party invite");
  EXPECT_EQ(notices(invited), (std::vector<Notice>{{2945, 0, "Bram"}}));
  // The wrong name must not use up the invitation, or the right answer on the next line would
  // fail.
  EXPECT_TRUE(send(party(2608, 1, "Stranger")).messages.empty()) << "not the inviter";
  const dw::Reply joined = send(party(2608, 1, "Bram"));
  EXPECT_EQ(notices(joined), (std::vector<Notice>{{2978, 4, "Alba"}, {2978, 5, ""}}));
  EXPECT_EQ(listed(joined.messages[1]), (std::vector<std::string>{"Bram", "Alba"}));
}

TEST_F(DevParty, TheMassivePartyTakesThePlayerInWithTheDemoCharactersAndNoKicks) {
  const dw::Reply joined = send(party(2612, 0));
  EXPECT_EQ(notices(joined), (std::vector<Notice>{{2978, 4, "Alba"}, {2978, 5, ""}}));
  ASSERT_EQ(joined.messages.size(), 2u);
  EXPECT_EQ(i16_at(joined.messages[0], 8), 1) << "joined";
  // In a list notice offset 8 tells whether kicks are locked; in the joined notice above the same
  // offset is the success value.
  EXPECT_EQ(i16_at(joined.messages[1], 8), 1) << "kicks locked";
  // The other demo characters first, the player last.
  EXPECT_EQ(listed(joined.messages[1]), (std::vector<std::string>{"Bram", "Alba"}));
  EXPECT_EQ(last_record(), "party 2612 joined the massive party of 2");
  // Once in a party, a second request changes nothing.
  EXPECT_TRUE(send(party(2612, 0)).messages.empty());
  // The client hears nothing of a refusal; it shows in the record alone.
  EXPECT_EQ(last_record(), "party 2612 refused: already in a party");
  Bytes short_massive = party(2612, 0);
  short_massive.resize(12);
  EXPECT_TRUE(send(short_massive).messages.empty());
}

TEST_F(DevParty, DeclinesCancelsAndMalformedCommandsAreOnlyNoted) {
  // Leaves an invitation from Bram open, so that the first command in the loop has something to
  // decline. The commands share the connection and run in this order.
  chat("/dev party invite");
  // Cut from 69 bytes to 30: a command with a valid start but not its full length.
  Bytes short_party = party(2609, 1, "Mira");
  short_party.resize(30);
  for (const Bytes& m : {party(2608, 0, "Bram"), party(2608, 2, "Mira"), party(2609, 1, ""), party(2609, 1, "Alba"),
                         party(2609, 9), short_party}) {
    EXPECT_TRUE(send(m).messages.empty());
  }
}

}  // namespace
