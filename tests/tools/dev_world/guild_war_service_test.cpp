// The demo guild's war, ladder and guild chat through the game service (the
// chat line's channel is the header's last byte).
#include "tools/dev_world/guild_war_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;


// Drives the game service with hand-built requests and explicit clock values, then checks reply
// bytes at fixed offsets. GoogleTest builds a fresh world and connection for each test, so a guild
// or war never carries over. Each test relies on starting without a guild.
class DevGuildWar : public ::testing::Test {
 protected:
  dw::Reply chat(const std::string& line, std::uint64_t now = 1000) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), now);
  }
  // Writes the guild straight into the connection's state, so no founding request passes through
  // the service.
  void found() {
    conn.guild.exists = true;
    conn.guild.name = "Roadwardens";
  }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevGuildWar, TheLadderListsFiveGuildsWithThePlayersSecond) {
  Bytes request(net::kCommonCommandSize, 0);
  make_common_command(request.data(), dw::kLadderRequest, 20, 20, 0);
  found();
  const dw::Reply reply = world.service.handle(conn, request, 1000);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  ASSERT_EQ(m.size(), 427u);
  EXPECT_EQ(net::get_u16(m.data() + 4), 3204);
  EXPECT_EQ(m[40], 5) << "five guilds";
  // Rows are 34 bytes apart from offset 76, so the second guild's name starts at 110, agreeing
  // with place 2 below.
  EXPECT_EQ(field(m, 76 + 34, 21), "Roadwardens");
  EXPECT_EQ(m[41], 2) << "the player's place";
  EXPECT_EQ(field(m, 10, 21), "Ironhold") << "a crown guild";

  // Only the flag is cleared and the name stays set, so the flag alone must drop the guild from
  // the list.
  conn.guild.exists = false;
  const Bytes alone = world.service.handle(conn, request, 1000).messages.at(0);
  EXPECT_EQ(alone[41], 0) << "no place without a guild";
  EXPECT_EQ(alone[40], 4);
}

TEST_F(DevGuildWar, AWarScoresEveryFifteenSecondsThenEnds) {
  EXPECT_TRUE(chat("/dev war").messages.empty()) << "no war without a guild";
  found();
  const dw::Reply started = chat("/dev war", 1000);
  ASSERT_EQ(started.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(started.messages[0].data() + 4), 45);
  EXPECT_EQ(started.messages[0][56], 1);
  EXPECT_EQ(field(started.messages[0], 6, 21), "Roadwardens");
  // The refused line must not restart the clock: counted from 2000, the first score would fall due
  // at 17'000, after the 16'000 tick below.
  EXPECT_TRUE(chat("/dev war", 2000).messages.empty()) << "one war at a time";

  EXPECT_TRUE(world.service.tick(conn, 10'000).messages.empty());
  const dw::Reply step = world.service.tick(conn, 16'000);
  ASSERT_EQ(step.messages.size(), 1u);
  EXPECT_EQ(i16_at(step.messages[0], 48), 2);
  EXPECT_EQ(i16_at(step.messages[0], 50), 1);
  // Started at 1000, the war scores at 16'000 and 31'000 and ends at 46'000. This second step's
  // reply goes unchecked.
  world.service.tick(conn, 31'000);
  const dw::Reply ended = world.service.tick(conn, 46'000);
  ASSERT_EQ(ended.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(ended.messages[0].data() + 4), 47);
  EXPECT_TRUE(world.service.tick(conn, 90'000).messages.empty());
}

TEST_F(DevGuildWar, GuildChatComesBackUnderTheLeadersRank) {
  // Must be sent before found(), so that the same line differs only by guild membership.
  const Bytes plain = chat("^hello").messages.at(0);
  found();
  const Bytes guild = chat("^hello").messages.at(0);
  EXPECT_EQ(plain[kChatHeaderSize - 1], 15) << "outside a guild: no rank";
  EXPECT_EQ(guild[kChatHeaderSize - 1], dw::kLeaderChatKind);
}

}  // namespace
