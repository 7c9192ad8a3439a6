// The development world's crusade and effect list through the game service:
// "/dev crusade" starts the war and its reports, the turns move the figures,
// "/dev crusade end" ends it, "/dev effects" sends three emblems, a meteor
// strikes the other city with its result; the client reads each message back.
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

// Every notice carries its code in bytes 4 and 5, low byte first, so a code of 2964 (0x0B94)
// arrives as 0x94, 0x0B. Nothing checks the length, so a message shorter than six bytes would be
// read past its end.
std::uint16_t sub_code(const Bytes& m) { return static_cast<std::uint16_t>(m[4] | (m[5] << 8)); }
std::uint16_t u16_at(const Bytes& m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | (m[at + 1] << 8));
}
// The top byte is widened to unsigned before the shift: as a plain int, a value of 0x80 or more
// would be shifted into the sign bit. The other three bytes fit in an int as they are.
std::int32_t i32_at(const Bytes& m, std::size_t at) {
  return static_cast<std::int32_t>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(m[at + 3]) << 24));
}

// Each test gets its own world and a character already standing on the map. Members are built in
// declaration order, so the world exists before the connection.
class DevCrusade : public ::testing::Test {
 protected:
  // Sends the line as a chat packet from the tile where the fixture put the character. The caller
  // passes the time, so no test waits on a real clock.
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
  // The refusal is silent: a second start sends neither a new state notice nor another report.
  EXPECT_TRUE(chat("/dev crusade").messages.empty()) << "one war at a time";
}

TEST_F(DevCrusade, ReportsComeEveryTwoSecondsWithRisingManaFallingShieldsAndMeteors) {
  chat("/dev crusade", 1000);
  // The war began at 1000, so only 1.5 s have passed here; the first report is due at 3000.
  EXPECT_TRUE(world.service.tick(conn, 2500).messages.empty()) << "not yet 2 s";
  Bytes last;
  int reports = 0;
  // Fifteen ticks, from 3000 to 31000, each exactly one report interval after the last. Counted
  // from the start at 1000, they cover seconds 2 to 30.
  for (std::uint64_t t = 3000; t <= 31'000; t += 2000) {
    const dw::Reply r = world.service.tick(conn, t);
    // The meteor at 30 s strikes after the report that counts it.
    const bool meteor = t == 31'000;
    ASSERT_EQ(r.messages.size(), meteor ? 3u : 1u) << t;
    ASSERT_EQ(sub_code(r.messages[0]), 3169);
    if (meteor) {
      EXPECT_EQ(sub_code(r.messages[1]), dw::kMeteorStrikeNotice);
      EXPECT_EQ(sub_code(r.messages[2]), dw::kMeteorResultNotice);
    }
    if (reports == 0) {
      EXPECT_EQ(u16_at(r.messages[0], 14), 3) << "mana rose";
    }
    last = r.messages[0];
    ++reports;
  }
  // 31000 - 1000 = 30000 ms, sent as whole seconds.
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
  // By 9000 several reports would have been due had the war still run, so an empty reply shows
  // that the end line stopped them too.
  EXPECT_TRUE(world.service.tick(conn, 9000).messages.empty());
  EXPECT_TRUE(chat("/dev crusade end", 9000).messages.empty());
}

TEST_F(DevCrusade, TheEffectsLineSendsThreeEmblemsTheClientKeeps) {
  // The client keeps the stored emblem state outside the fixture, so it must not carry over
  // between tests.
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
  // Planning at the state's own arrival time keeps the result independent of the clock.
  EXPECT_EQ(plan_magic_emblems(s, s.arrival_ms, 0, true, 1).size(), 3u);
}

TEST_F(DevCrusade, TheMeteorLineStrikesEachCityByTurnsAndFellsOneStructureAStrike) {
  EXPECT_TRUE(chat("/dev crusade meteor").messages.empty()) << "no war, no meteor";
  // The client gets no message about the refusal; its only trace here is the line in the world's
  // record.
  EXPECT_EQ(world.record.lines().back(), "crusade meteor refused: no war");
  chat("/dev crusade", 1000);
  struct Strike {
    const char* target;
    std::uint16_t vuzariv_cast;
    std::uint16_t zazuvi_cast;
    std::int16_t destroyed;
    std::int16_t active;
  };
  // Each row holds the running cast totals after that strike, then the result for the struck city.
  // A strike on zazuvi raises Vuzariv's total and the reverse, so row three (zazuvi, 2, 1) is
  // Vuzariv's second cast. Active falls 3, 2, 1, 0 for each city, and the ninth strike finds
  // nothing standing on zazuvi: it still counts as a cast but destroys 0.
  const Strike strikes[] = {
      {"zazuvi", 1, 0, 1, 3}, {"vuzariv", 1, 1, 1, 3}, {"zazuvi", 2, 1, 1, 2},
      {"vuzariv", 2, 2, 1, 2}, {"zazuvi", 3, 2, 1, 1}, {"vuzariv", 3, 3, 1, 1},
      {"zazuvi", 4, 3, 1, 0}, {"vuzariv", 4, 4, 1, 0}, {"zazuvi", 5, 4, 0, 0},
  };
  for (const Strike& s : strikes) {
    SCOPED_TRACE(std::string(s.target) + " " + std::to_string(s.vuzariv_cast));
    // All strikes share the time 2000, so the line must work without waiting for the report
    // interval, and each strike brings its own fresh report.
    const dw::Reply r = chat(std::string(dw::kCrusadeMeteorLine), 2000);
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(sub_code(r.messages[0]), 3169);
    EXPECT_EQ(u16_at(r.messages[0], 20), s.vuzariv_cast);
    EXPECT_EQ(u16_at(r.messages[0], 22), s.zazuvi_cast);
    EXPECT_EQ(sub_code(r.messages[1]), dw::kMeteorStrikeNotice);
    const Bytes& result = r.messages[2];
    ASSERT_EQ(sub_code(result), dw::kMeteorResultNotice);
    ASSERT_EQ(result.size(), 35u);
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(result, 6)), s.destroyed);
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(result, 10)), dw::kMeteorCasualties);
    // The name is read up to its zero byte. Its field runs from byte 12 to the next figure at byte
    // 23, which leaves eleven bytes, terminator included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.data() + 12)), s.target);
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(result, 23)), s.active);
    EXPECT_EQ(u16_at(result, 25), dw::kStrongholdStructures);
    EXPECT_EQ(world.record.lines().back(), std::string("crusade meteor on ") + s.target);
  }
}

}  // namespace
