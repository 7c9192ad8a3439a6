// The development world's crusade and effect list through the game service:
// "/dev crusade" starts the war and its reports, the turns move the figures,
// "/dev crusade end" ends it, "/dev effects" sends three emblems; the client
// reads each message back.
#include "tools/dev_world/crusade_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/windows/arena/magic_emblems.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using namespace dw::test_world;

std::uint16_t sub_code(const Bytes& m) { return static_cast<std::uint16_t>(m[4] | (m[5] << 8)); }
std::uint16_t u16_at(const Bytes& m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | (m[at + 1] << 8));
}
std::int32_t i32_at(const Bytes& m, std::size_t at) {
  return static_cast<std::int32_t>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(m[at + 3]) << 24));
}

class DevCrusade : public ::testing::Test {
 protected:
  dw::Reply chat(const std::string& line, std::uint64_t now = 1000) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), now);
  }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevCrusade, TheChatLineStartsAWarWithItsFirstReport) {
  const dw::Reply reply = chat("/dev crusade");
  ASSERT_EQ(reply.messages.size(), 2u);
  EXPECT_EQ(sub_code(reply.messages[0]), 2964);
  EXPECT_EQ(i32_at(reply.messages[0], 6), 1) << "the war runs";
  EXPECT_EQ(sub_code(reply.messages[1]), 3169);
  EXPECT_EQ(reply.messages[1].size(), 32u);
  EXPECT_TRUE(chat("/dev crusade").messages.empty()) << "one war at a time";
}

TEST_F(DevCrusade, ReportsComeEveryTwoSecondsWithRisingManaFallingShieldsAndMeteors) {
  chat("/dev crusade", 1000);
  EXPECT_TRUE(world.service.tick(conn, 2500).messages.empty()) << "not yet 2 s";
  Bytes last;
  int reports = 0;
  for (std::uint64_t t = 3000; t <= 31'000; t += 2000) {
    const dw::Reply r = world.service.tick(conn, t);
    ASSERT_EQ(r.messages.size(), 1u) << t;
    ASSERT_EQ(sub_code(r.messages[0]), 3169);
    if (reports == 0) {
      EXPECT_EQ(u16_at(r.messages[0], 14), 3) << "mana rose";
    }
    last = r.messages[0];
    ++reports;
  }
  EXPECT_EQ(i32_at(last, 6), 30) << "seconds since the start";
  EXPECT_EQ(u16_at(last, 12), 7) << "a Zazuvi shield fell at 20 s";
  EXPECT_EQ(u16_at(last, 10), 8);
  EXPECT_EQ(u16_at(last, 20), 1) << "Vuzariv cast a meteor at 30 s";
  EXPECT_EQ(u16_at(last, 18), dw::kDemoManaNeeded);
}

TEST_F(DevCrusade, TheEndLineEndsTheWarAndTheReports) {
  chat("/dev crusade", 1000);
  const dw::Reply end = chat("/dev crusade end", 2000);
  ASSERT_EQ(end.messages.size(), 1u);
  EXPECT_EQ(sub_code(end.messages[0]), 2964);
  EXPECT_EQ(i32_at(end.messages[0], 6), 0);
  EXPECT_TRUE(world.service.tick(conn, 9000).messages.empty());
  EXPECT_TRUE(chat("/dev crusade end", 9000).messages.empty());
}

TEST_F(DevCrusade, TheEffectsLineSendsThreeEmblemsTheClientKeeps) {
  qm::test::FreshStatics statics;
  const dw::Reply reply = chat("/dev effects");
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  EXPECT_EQ(sub_code(m), 3177);
  store_magic_emblem_state(m.data(), m.size());
  const MagicEmblemState& s = magic_emblem_state();
  ASSERT_EQ(s.count(), 3);
  EXPECT_GE(magic_emblem_cell(s.kind(0), s.variant(0)), 0) << "a sheet kind";
  EXPECT_EQ(s.kind(1), 11);
  EXPECT_EQ(magic_emblem_cell(s.kind(2), s.variant(2)), kEmblemFromSprite);
  EXPECT_EQ(plan_magic_emblems(s, s.arrival_ms, 0, true, 1).size(), 3u);
}

}  // namespace
