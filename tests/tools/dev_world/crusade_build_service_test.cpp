// The development world's crusade works on the map the player stands on:
// a constructor's or commander's structure joins the map's list, the demo
// map's own structures answer the guide map's request during a war, and
// "/dev crusade spot" marks a build spot beside the player with the
// constructor's duty for a player without one.
#include "tools/dev_world/crusade_post_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

constexpr std::int32_t kSoldier = 1;
constexpr std::int32_t kCommander = 2;
constexpr std::int32_t kConstructor = 3;

bool same(const dw::BattlefieldStructure& a, const dw::BattlefieldStructure& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.side == b.side;
}

// The client's build request: the tile in the head, the kind first.
Bytes build(int x, int y, std::int32_t kind) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdRecruit, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(kind));
  net::put_u32(m.data() + 15, 1);
  net::put_u32(m.data() + 19, 0);
  return m;
}

Bytes choose_duty(std::int32_t duty) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdChooseDuty, 0, 0, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(duty));
  return m;
}

Bytes map_info(const std::string& map) {
  Bytes m(net::kPositionCommandSize, 0);
  net::make_position_command(m.data(), 20, 20, 3, map);
  return m;
}

// The entries of a chunked list, checking each chunk's frame on the way.
std::vector<dw::BattlefieldStructure> listed(const dw::Reply& reply, const std::string& map) {
  std::vector<dw::BattlefieldStructure> seen;
  for (std::size_t c = 0; c < reply.messages.size(); ++c) {
    const Bytes& m = reply.messages[c];
    const bool last = c + 1 == reply.messages.size();
    EXPECT_EQ(id_of(m), net::kMsgNotify);
    EXPECT_EQ(type_of(m), last ? 2968 : 2967) << c;
    EXPECT_EQ(field(m, 6, 11), map);
    EXPECT_EQ(net::get_u16(m.data() + 17), seen.size()) << "first index";
    const std::size_t count = m[19];
    EXPECT_LE(count, dw::kStructuresPerChunk);
    if (m.size() != 20 + 6 * count) {
      ADD_FAILURE() << "chunk " << c << " of " << m.size() << " bytes for " << count;
      return seen;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = 20 + 6 * i;
      seen.push_back({m[at], i16_at(m, at + 1), i16_at(m, at + 3), m[at + 5]});
    }
  }
  return seen;
}

bool holds(const std::vector<dw::BattlefieldStructure>& list, const dw::BattlefieldStructure& s) {
  return std::any_of(list.begin(), list.end(), [&](const dw::BattlefieldStructure& e) { return same(e, s); });
}

class CrusadeBuild : public ::testing::Test {
 protected:
  CrusadeBuild() { conn.sheet.town = "vuzariv"; }
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 2000); }
  dw::Reply chat(const std::string& line) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000);
  }
  void start_war() { ASSERT_EQ(chat("/dev crusade").messages.size(), 2u); }
  void take_duty(std::int32_t duty) {
    start_war();
    ASSERT_EQ(send(choose_duty(duty)).messages.size(), 2u);
  }
  std::string last_line() const { return world.record.lines().empty() ? "" : world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(CrusadeBuild, APlacedStructureComesBackInTheMapsList) {
  const struct {
    std::int32_t duty;
    const char* town;
    std::int32_t kind;
    int x, y;
    std::uint8_t side;
  } cases[] = {
      {kConstructor, "vuzariv", 36, 22, 20, 1},
      {kConstructor, "zazuvi", 37, 30, 10, 2},
      {kCommander, "vuzariv", 38, 10, 30, 1},
      {kCommander, "zazuvi", 39, 20, 20, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    GameWorld fresh;
    dw::GameConnection player = alba_in_map(20, 20);
    player.sheet.town = c.town;
    ASSERT_EQ(fresh.service.handle(player, make_chat_plain(20, 20, "Alba", "/dev crusade"), 1000).messages.size(), 2u);
    ASSERT_EQ(fresh.service.handle(player, choose_duty(c.duty), 1500).messages.size(), 2u);
    const dw::Reply reply = fresh.service.handle(player, build(c.x, c.y, c.kind), 2000);
    const dw::BattlefieldStructure placed{static_cast<std::uint8_t>(c.kind), static_cast<std::int16_t>(c.x),
                                          static_cast<std::int16_t>(c.y), c.side};
    const std::vector<dw::BattlefieldStructure> list = listed(reply, dw::kDemoMapKey);
    EXPECT_TRUE(holds(list, placed));
    EXPECT_EQ(list.size(), dw::demo_home_structures().size() + 1);
    EXPECT_EQ(fresh.record.lines().back(), "crusade build " + std::to_string(c.kind) + " at " +
                                               std::to_string(c.x) + "," + std::to_string(c.y) + " on huntzone1");
    // The guide map's next request sees it too, and the battlefield does not.
    EXPECT_TRUE(holds(listed(fresh.service.handle(player, map_info(dw::kDemoMapKey), 2500), dw::kDemoMapKey), placed));
    EXPECT_FALSE(holds(listed(fresh.service.handle(player, map_info("2ndmiddle"), 2600), "2ndmiddle"), placed));
  }
}

TEST_F(CrusadeBuild, BuildsThatCannotStandAreRefused) {
  const struct {
    std::int32_t duty;  // 0: no war
    const char* town;
    int x, y;
    const char* reason;
  } cases[] = {
      {0, "vuzariv", 22, 20, "not a constructor or commander of a war"},
      {kSoldier, "vuzariv", 22, 20, "not a constructor or commander of a war"},
      {kConstructor, "", 22, 20, "no town"},
      {kConstructor, "vuzariv", 31, 20, "out of reach"},
      {kConstructor, "vuzariv", 20, 9, "out of reach"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    GameWorld fresh;
    dw::GameConnection player = alba_in_map(20, 20);
    player.sheet.town = c.town;
    if (c.duty != 0) {
      fresh.service.handle(player, make_chat_plain(20, 20, "Alba", "/dev crusade"), 1000);
      ASSERT_EQ(fresh.service.handle(player, choose_duty(c.duty), 1500).messages.size(), 2u);
    }
    EXPECT_TRUE(fresh.service.handle(player, build(c.x, c.y, 36), 2000).messages.empty());
    EXPECT_EQ(fresh.record.lines().back(), "crusade build 36 at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                               " on huntzone1 refused: " + c.reason);
    EXPECT_TRUE(player.crusade.built.empty());
  }
}

TEST_F(CrusadeBuild, BuildsOffTheMapEdgeOrPastTheLimitAreRefused) {
  conn = alba_in_map(2, 62);
  conn.sheet.town = "vuzariv";
  take_duty(kConstructor);
  for (const auto& tile : {std::pair{-1, 62}, std::pair{2, 64}}) {
    EXPECT_TRUE(send(build(tile.first, tile.second, 36)).messages.empty());
    EXPECT_NE(last_line().find("refused: out of reach"), std::string::npos) << last_line();
  }
  for (std::size_t i = 0; i < dw::kMaxBuiltStructures; ++i) ASSERT_FALSE(send(build(3, 60, 38)).messages.empty());
  EXPECT_TRUE(send(build(3, 60, 38)).messages.empty());
  EXPECT_EQ(last_line(), "crusade build 38 at 3,60 on huntzone1 refused: enough built");
  EXPECT_EQ(conn.crusade.built.size(), dw::kMaxBuiltStructures);
}

TEST_F(CrusadeBuild, RecruitsStillTakeTheSameCommand) {
  take_duty(kCommander);
  EXPECT_TRUE(send(build(20, 20, 43)).messages.empty());
  EXPECT_EQ(last_line(), "crusade recruit 43 x1 faction 0");
  EXPECT_TRUE(conn.crusade.built.empty());
}

TEST_F(CrusadeBuild, TheDemoMapListsBothCitiesGeneratorsDuringAWar) {
  EXPECT_TRUE(send(map_info(dw::kDemoMapKey)).messages.empty()) << "no war";
  start_war();
  const dw::Reply reply = send(map_info(dw::kDemoMapKey));
  const std::vector<dw::BattlefieldStructure> list = listed(reply, dw::kDemoMapKey);
  EXPECT_EQ(reply.messages.size(), (list.size() + dw::kStructuresPerChunk - 1) / dw::kStructuresPerChunk);
  for (const std::uint8_t side : {1, 2}) {
    for (const std::uint8_t kind : {40, 41}) {
      EXPECT_EQ(std::count_if(list.begin(), list.end(),
                              [&](const dw::BattlefieldStructure& s) { return s.kind == kind && s.side == side; }),
                1)
          << "kind " << int(kind) << " of side " << int(side);
    }
  }
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const dw::BattlefieldStructure& s) { return s.kind == 42; }), 2);
  EXPECT_GE(std::count_if(list.begin(), list.end(), [](const dw::BattlefieldStructure& s) { return s.kind <= 37; }), 2)
      << "a few towers";
  // Near the start, where the guide map opens.
  for (const dw::BattlefieldStructure& s : list) {
    EXPECT_LE(std::abs(s.x - dw::kDemoMapSize / 2), 12) << s.x;
    EXPECT_LE(std::abs(s.y - dw::kDemoMapSize / 2), 12) << s.y;
  }
  EXPECT_EQ(last_line(), "crusade map info huntzone1 3 -> " + std::to_string(list.size()) + " structures");
}

TEST_F(CrusadeBuild, TheDevSpotMarksTheBuildSpotBesideThePlayer) {
  EXPECT_TRUE(chat("/dev crusade spot").messages.empty());
  EXPECT_EQ(last_line(), "crusade build spot refused: no war");
  start_war();
  const dw::Reply reply = chat("/dev crusade spot");
  ASSERT_EQ(reply.messages.size(), 3u);
  const Bytes& spot = reply.messages[0];
  EXPECT_EQ(type_of(spot), 3168);
  ASSERT_EQ(spot.size(), 21u);
  EXPECT_EQ(i16_at(spot, 6), 20 + dw::kDevSpotOffset);
  EXPECT_EQ(i16_at(spot, 8), 20);
  EXPECT_EQ(field(spot, 10, 11), dw::kDemoMapKey);
  const Bytes& duty = reply.messages[1];
  EXPECT_EQ(type_of(duty), 2964);
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(duty.data() + 6)), 1) << "running";
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(duty.data() + 10)), kConstructor);
  EXPECT_EQ(type_of(reply.messages[2]), 2975);
  EXPECT_EQ(conn.crusade.duty, kConstructor);
  EXPECT_EQ(last_line(), "crusade build spot 23,20 on huntzone1, duty constructor");
  // The spot is reachable for a build.
  EXPECT_FALSE(send(build(conn.crusade.build_spot_x, conn.crusade.build_spot_y, 38)).messages.empty());
}

TEST_F(CrusadeBuild, TheDevSpotKeepsADutyTakenAndStaysOnTheMap) {
  conn = alba_in_map(63, 5);
  conn.sheet.town = "vuzariv";
  take_duty(kCommander);
  const dw::Reply reply = chat("/dev crusade spot");
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(type_of(reply.messages[0]), 3168);
  EXPECT_EQ(i16_at(reply.messages[0], 6), 63) << "kept inside the map";
  EXPECT_EQ(conn.crusade.duty, kCommander);
  // "/dev crusade" itself still leaves a running war alone.
  EXPECT_TRUE(chat("/dev crusade").messages.empty());
}

}  // namespace
