// The development world's crusade duties and commander's post through the
// game service: the duty answer, the battlefield list in chunks, the
// commander's marks, teleports and recruits as records, and the refusals of
// short messages and of requests outside a war or another duty's.
#include "tools/dev_world/crusade_post_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/player_stats.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Sent at offset 11 of the choose-duty command and returned at offset 10 of the 2964 notice.
// Values just outside 1 to 3 are refused in a test below.
constexpr std::int32_t kSoldier = 1;
constexpr std::int32_t kCommander = 2;
constexpr std::int32_t kConstructor = 3;

// The messages store these as unsigned 32-bit values, so the cast is what brings a negative number
// such as -1 back.
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

// One builder for all common commands: the values land at offsets 11, 15 and 19, and their meaning
// depends on the number. A mark reads the first two as x and y, a recruit reads all three as unit,
// count and faction. The tile in the head stays 20,20, so a mark's position comes from the values
// and not from the head.
Bytes command(std::uint16_t number, std::int32_t v1 = 0, std::int32_t v2 = 0, std::int32_t v3 = 0) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), number, 20, 20, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(v1));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(v2));
  net::put_u32(m.data() + 19, static_cast<std::uint32_t>(v3));
  return m;
}

Bytes map_info(const std::string& map, std::int32_t value) {
  Bytes m(net::kPositionCommandSize, 0);
  net::make_position_command(m.data(), 20, 20, value, map);
  return m;
}

// Requests pass through the game service as encoded bytes, and the tests compare the reply, the
// state in conn.crusade and the record's last line. Time is an argument and stands still at 1000
// for chat and 2000 for commands unless a test passes another. No town is set, as nothing here
// builds a structure.
class CrusadePost : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m, std::uint64_t now = 2000) { return world.service.handle(conn, m, now); }
  dw::Reply chat(const std::string& line) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000);
  }
  // Needs a connection without a running war, since the two messages are the answer to a war that
  // starts. The ASSERT ends this helper alone if it fails, and the test carries on.
  void start_war() { ASSERT_EQ(chat("/dev crusade").messages.size(), 2u); }
  void take_duty(std::int32_t duty) {
    start_war();
    ASSERT_EQ(send(command(dw::kCmdChooseDuty, duty)).messages.size(), 2u);
  }
  std::string last_line() const { return world.record.lines().empty() ? "" : world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(CrusadePost, TheWarStartsWithNoDutySoTheNoticeLeadsToTheChooser) {
  const dw::Reply reply = chat("/dev crusade");
  ASSERT_FALSE(reply.messages.empty());
  const Bytes& mode = reply.messages[0];
  EXPECT_EQ(type_of(mode), 2964);
  // The 2964 notice has the running flag at offset 6 and the duty at 10. A running war with duty 0
  // is what sends the client to choose one.
  EXPECT_EQ(i32_at(mode, 6), 1) << "running";
  EXPECT_EQ(i32_at(mode, 10), 0) << "no duty yet";
}

TEST_F(CrusadePost, AChosenDutyComesBackRunningWithConstructionPoints) {
  for (const std::int32_t duty : {kSoldier, kCommander, kConstructor}) {
    SCOPED_TRACE(duty);
    // The war is part of the connection's state. A new connection lets start_war() succeed on each
    // round in the same world; with the old one the war would still be running and the two
    // messages would not come.
    conn = alba_in_map(20, 20);
    start_war();
    const dw::Reply reply = send(command(dw::kCmdChooseDuty, duty));
    ASSERT_EQ(reply.messages.size(), 2u);
    const Bytes& mode = reply.messages[0];
    EXPECT_EQ(id_of(mode), net::kMsgNotify);
    EXPECT_EQ(type_of(mode), 2964);
    EXPECT_EQ(mode.size(), 22u);
    EXPECT_EQ(i32_at(mode, 6), 1) << "the war runs";
    EXPECT_EQ(i32_at(mode, 10), duty);
    const Bytes& points = reply.messages[1];
    EXPECT_EQ(type_of(points), dw::kWarValuesNotice);
    EXPECT_EQ(i16_at(points, 6), dw::kDemoConstructionPoints);
    EXPECT_EQ(i16_at(points, 10), 1) << "quiet: no gain notice";
    EXPECT_EQ(conn.crusade.duty, duty);
  }
  EXPECT_EQ(last_line(), "crusade duty constructor");
}

TEST_F(CrusadePost, DutiesOutsideAWarOrOfNoKindAreRefused) {
  EXPECT_TRUE(send(command(dw::kCmdChooseDuty, kSoldier)).messages.empty()) << "no war yet";
  EXPECT_EQ(last_line(), "crusade duty soldier refused: no war");
  start_war();
  // Zero and four are the neighbours of the valid range 1 to 3, and -1 travels as the largest
  // unsigned value. If the server stored any of them, the duty check after the loop would fail.
  for (const std::int32_t duty : {0, 4, -1}) {
    EXPECT_TRUE(send(command(dw::kCmdChooseDuty, duty)).messages.empty()) << duty;
  }
  EXPECT_EQ(conn.crusade.duty, 0);
}

TEST_F(CrusadePost, TheBattlefieldComesInChunksWithTheLastAs2968) {
  take_duty(kCommander);
  // The list has to be the same for both request values; the value asked with changes just the
  // record line, not the answer.
  for (const std::int32_t value : {3, 1}) {
    SCOPED_TRACE(value);
    const dw::Reply reply = send(map_info("2ndmiddle", value));
    const std::vector<dw::BattlefieldStructure>& battlefield = dw::demo_battlefield();
    // The entry count divided by the chunk size, rounded up, so a list that fills its last chunk
    // exactly is not followed by an empty one.
    ASSERT_EQ(reply.messages.size(), (battlefield.size() + dw::kStructuresPerChunk - 1) / dw::kStructuresPerChunk);
    std::vector<dw::BattlefieldStructure> seen;
    for (std::size_t c = 0; c < reply.messages.size(); ++c) {
      const Bytes& m = reply.messages[c];
      const bool last = c + 1 == reply.messages.size();
      EXPECT_EQ(id_of(m), net::kMsgNotify);
      EXPECT_EQ(type_of(m), last ? 2968 : 2967) << c;
      EXPECT_EQ(field(m, 6, 11), "2ndmiddle");
      EXPECT_EQ(net::get_u16(m.data() + 17), seen.size()) << "first index";
      const std::size_t count = m[19];
      // Every chunk but the last has to be full. At this point seen holds the entries of the
      // chunks before, so the last count is what remains: 23 entries at 10 to a chunk would come
      // as 10, 10 and 3.
      EXPECT_EQ(count, last ? battlefield.size() - seen.size() : dw::kStructuresPerChunk);
      // Fatal on purpose of the reads that follow: they go by offset, 20 bytes of head and six per
      // entry, and would run past the end of a short message.
      ASSERT_EQ(m.size(), 20 + 6 * count);
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 20 + 6 * i;
        seen.push_back({m[at], i16_at(m, at + 1), i16_at(m, at + 3), m[at + 5]});
      }
    }
    ASSERT_EQ(seen.size(), battlefield.size());
    int stones = 0;
    for (const std::uint8_t side : {1, 2}) {
      // The casts to int in the failure text matter, because a uint8_t would be streamed as a
      // character and 36 would print as a dollar sign.
      for (const std::uint8_t kind : {36, 37, 38, 39}) {
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const dw::BattlefieldStructure& s) {
          return s.kind == kind && s.side == side;
        })) << "kind " << int(kind) << " of side " << int(side);
      }
    }
    for (const dw::BattlefieldStructure& s : seen) {
      if (s.kind == 42) ++stones;
      EXPECT_GE(s.x, dw::kBattlefieldMin);
      EXPECT_LE(s.x, dw::kBattlefieldMax);
      EXPECT_GE(s.y, dw::kBattlefieldMin);
      EXPECT_LE(s.y, dw::kBattlefieldMax);
    }
    EXPECT_EQ(stones, 2);
  }
}

TEST_F(CrusadePost, OtherMapsAndRequestsOutsideAWarGetNoList) {
  EXPECT_TRUE(send(map_info("2ndmiddle", 3)).messages.empty()) << "no war";
  start_war();
  EXPECT_TRUE(send(map_info("middleland", 3)).messages.empty());
  EXPECT_EQ(last_line(), "crusade map info middleland 3 -> none here");
  EXPECT_FALSE(send(map_info("2ndmiddle", 3)).messages.empty()) << "any duty may look";
}

TEST_F(CrusadePost, RepeatedMapRequestsAreRecordedOnce) {
  start_war();
  const std::size_t before = world.record.lines().size();
  // The three requests are identical and add one line between them. The request after the loop
  // differs in its value alone, 1 instead of 3, and that is enough for a second line.
  for (int i = 0; i < 3; ++i) send(map_info("2ndmiddle", 3));
  EXPECT_EQ(world.record.lines().size(), before + 1);
  send(map_info("2ndmiddle", 1));
  EXPECT_EQ(world.record.lines().size(), before + 2);
}

TEST_F(CrusadePost, TheCommandersMarksComeBackAsTheirNotices) {
  take_duty(kCommander);
  // Both commands carry 120 and 45 at offsets 11 and 15, and both notices return them as 16-bit
  // numbers at 6 and 8. The teleport notice ends there at 10 bytes; the build spot adds an 11-byte
  // map name and comes to 21.
  const struct {
    std::uint16_t command;
    std::uint16_t notice;
    std::size_t size;
    const char* line;
  } cases[] = {
      {dw::kCmdSetTeleportPoint, 3167, 10, "crusade teleport point 120,45"},
      {dw::kCmdSetBuildSpot, 3168, 21, "crusade build spot 120,45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const dw::Reply reply = send(command(c.command, 120, 45));
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    EXPECT_EQ(id_of(m), net::kMsgNotify);
    EXPECT_EQ(type_of(m), c.notice);
    ASSERT_EQ(m.size(), c.size);
    EXPECT_EQ(i16_at(m, 6), 120);
    EXPECT_EQ(i16_at(m, 8), 45);
    if (c.notice == 3168) {
      EXPECT_EQ(field(m, 10, 11), "2ndmiddle");
    }
    EXPECT_EQ(last_line(), c.line);
  }
  EXPECT_EQ(conn.crusade.teleport_x, 120);
  EXPECT_EQ(conn.crusade.build_spot_y, 45);
}

TEST_F(CrusadePost, MarksOffTheBattlefieldOrFromAnotherDutyAreRefused) {
  take_duty(kSoldier);
  // Tile 120,45 is accepted from a commander in the test before, so the duty is the one thing that
  // can cause this refusal.
  EXPECT_TRUE(send(command(dw::kCmdSetTeleportPoint, 120, 45)).messages.empty());
  EXPECT_EQ(last_line(), "crusade teleport point refused: not the commander");
  ASSERT_EQ(send(command(dw::kCmdChooseDuty, kCommander)).messages.size(), 2u);
  // In the first four pairs one coordinate is a plain 100 and the other is 29 or 221, which checks
  // each of the four edges by itself. The pair -1,-1 equals the value of an unset mark and has to
  // be refused as well.
  const struct {
    std::int32_t x, y;
  } off[] = {{29, 100}, {221, 100}, {100, 29}, {100, 221}, {-1, -1}};
  for (const auto& tile : off) {
    for (const std::uint16_t number : {dw::kCmdSetTeleportPoint, dw::kCmdSetBuildSpot}) {
      EXPECT_TRUE(send(command(number, tile.x, tile.y)).messages.empty()) << tile.x << "," << tile.y;
    }
  }
  EXPECT_EQ(conn.crusade.teleport_x, -1);
  EXPECT_EQ(conn.crusade.build_spot_x, -1);
}

TEST_F(CrusadePost, TeleportsAndRecruitsAreRecorded) {
  take_duty(kCommander);
  // The order matters, as all cases share one connection: the first teleport is refused because no
  // point is set yet, the second case sets 90,200, and the third is the same command as the first
  // but now finds it.
  const struct {
    Bytes message;
    const char* line;
  } cases[] = {
      {command(dw::kCmdTeleport), "crusade teleport refused: no teleport point"},
      {command(dw::kCmdSetTeleportPoint, 90, 200), "crusade teleport point 90,200"},
      {command(dw::kCmdTeleport), "crusade teleport to 90,200 (the demo has no battlefield map)"},
      {command(dw::kCmdRecruit, 43, 1, 0), "crusade recruit 43 x1 faction 0"},
      {command(dw::kCmdRecruit, 51, 1, 1), "crusade recruit 51 x1 faction 1"},
      {command(dw::kCmdRecruit, 99, 1, 0), "crusade recruit 99 x1 faction 0 refused: no such unit"},
  };
  for (const auto& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_line(), c.line);
  }
  // A soldier goes to the point the commander set, also one the army's
  // commander marked through the development line.
  ASSERT_EQ(send(command(dw::kCmdChooseDuty, kSoldier)).messages.size(), 2u);
  // The point belongs to the war and not to the duty, so it is still there after the change from
  // commander to soldier. The development line then replaces it with 125,125, and the next
  // teleport goes there.
  send(command(dw::kCmdTeleport));
  EXPECT_EQ(last_line(), "crusade teleport to 90,200 (the demo has no battlefield map)");
  EXPECT_EQ(chat(std::string(dw::kCrusadePointLine)).messages.size(), 1u);
  EXPECT_EQ(last_line(), "crusade army teleport point 125,125");
  send(command(dw::kCmdTeleport));
  EXPECT_EQ(last_line(), "crusade teleport to 125,125 (the demo has no battlefield map)");
}

TEST_F(CrusadePost, ShortMessagesAreIgnored) {
  take_duty(kCommander);
  for (const std::uint16_t number : {dw::kCmdChooseDuty, dw::kCmdSetTeleportPoint, dw::kCmdSetBuildSpot,
                                     dw::kCmdTeleport, dw::kCmdRecruit, dw::kCmdCrusadeMapInfo}) {
    SCOPED_TRACE(number);
    // Three cuts: 6 bytes end before the head's tile, 14 end one byte short of the first value at
    // 11 to 14, and the last is a single byte too short. Each has to be dropped without a reply
    // and without closing the connection.
    for (const std::size_t size : {std::size_t{6}, std::size_t{14}, net::kCommonCommandSize - 1}) {
      Bytes m = command(number, kCommander, 100, 100);
      m.resize(size);
      const dw::Reply reply = send(m);
      EXPECT_TRUE(reply.messages.empty()) << size;
      EXPECT_FALSE(reply.close) << size;
    }
  }
  Bytes info = map_info("2ndmiddle", 3);
  info.resize(net::kLongCommandSize - 1);
  EXPECT_TRUE(send(info).messages.empty()) << "a position command cut inside its map name";
  // Nothing from the cut messages may have been stored: no teleport point is set and the duty is
  // the one taken at the start.
  EXPECT_EQ(conn.crusade.teleport_x, -1);
  EXPECT_EQ(conn.crusade.duty, kCommander);
}

TEST_F(CrusadePost, AlbaEntersAsAVuzarivCitizenAndBramAsATraveller) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  const struct {
    const char* account;
    const char* name;
    std::uint8_t citizen;
  } cases[] = {{"alba", "Alba", 1}, {"bram", "Bram", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld fresh;
    dw::GameConnection entering;
    // The ticket is issued for this account and name first, because the entry message has to carry
    // it. World and connection are new for each player, so the second entry does not meet the
    // state of the first.
    const std::string ticket = fresh.tickets.issue(c.account, c.name, 1000);
    const std::string password = std::string(c.account) + "-dev";
    ASSERT_FALSE(fresh.service.handle(entering, entry_message(c.name, c.account, ticket, password), 2000).close);
    // With every cache current, map enter follows the init-data request.
    const dw::Reply entered =
        fresh.service.handle(entering, init_data_request(c.name, c.account, dw::server_tables().hashes), 2000);
    // The stats are looked up by message id, so the test does not depend on their place among the
    // map-enter messages. The town name is then read from 11 bytes at offset 77.
    const auto stats = std::find_if(entered.messages.begin(), entered.messages.end(),
                                    [](const Bytes& m) { return id_of(m) == 0x0FA40000; });
    ASSERT_NE(stats, entered.messages.end()) << "map enter brings the stats";
    const std::string town = field(*stats, 77, 11);
    EXPECT_EQ(town, dw::demo_town_of(c.name));
    // Runs the name through the client's own reading of a town, so server and client have to
    // agree: Alba's gives citizen 1, Bram's gives 0.
    EXPECT_EQ(town_flags_for(town).is_citizen, c.citizen) << "as the client reads the town";
  }
}

}  // namespace
