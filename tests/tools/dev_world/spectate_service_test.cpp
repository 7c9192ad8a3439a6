// "/spec Name" on the development server: another demo character's name puts
// the player into observer mode with that character strolling a round beside
// it; any other name changes nothing; Exit (2935) ends it at home. "/dev
// level" raises the character to the level the class talents ask.
#include "tools/dev_world/spectate_service.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/arena_watch_service.h"
#include "tools/dev_world/player_stats.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Follows the spectate line from its parsing to what the player sees: spec_target takes out the
// name, the stroll functions walk a figure round the observer, and the service joins this with
// observer mode. The DevSpec tests read the raw replies at fixed offsets through observer_state
// and moves, while ClientSpec hands the replies to the client's game object and looks at its state
// afterwards. Time passes only through the values given to handle and tick.
constexpr std::uint32_t kObjectEventId = 0x0FA314D7;
constexpr std::uint32_t kMapEnterId = 0x05080405;
constexpr std::uint32_t kPlayerStatsId = 0x0FA40000;

// The position in the command is a fixed 20, 20 although DevSpec's player stands at 32, 32, so
// ending the observation must not depend on it.
Bytes leave() {
  std::array<std::uint8_t, 27> b{};
  make_common_command(b.data(), dw::kCmdLeaveObserver, 20, 20, 0);
  return Bytes(b.begin(), b.end());
}

// Gives -1 when the reply holds no observer notice, which keeps "nothing was said" apart from 0,
// the notice that observing ended. If there are several notices, the last one counts.
int observer_state(const dw::Reply& reply) {
  int state = -1;
  for (const Bytes& m : reply.messages) {
    // The size is tested first because the fields reach to byte 8: the id in bytes 0 to 3, the
    // notice at 4 and its value at 6.
    if (m.size() >= 8 && net::get_u32(m.data()) == net::kMsgNotify && net::get_u16(m.data() + 4) == dw::kObserverNotice) {
      state = net::get_u16(m.data() + 6);
    }
  }
  return state;
}

struct Walker {
  int x = 0;
  int y = 0;
  std::string name;
};
std::vector<Walker> moves(const dw::Reply& reply) {
  std::vector<Walker> out;
  for (const Bytes& m : reply.messages) {
    if (dw::test_world::id_of(m) != kObjectEventId) continue;
    // An object event carries x at 8, y at 10 and the name in an 11-byte field at 15.
    out.push_back({dw::test_world::i16_at(m, 8), dw::test_world::i16_at(m, 10), dw::test_world::field(m, 15, 11)});
  }
  return out;
}

TEST(SpecTarget, TheFirstWordAfterTheCommand) {
  const struct {
    const char* line;
    // The cases fix the rules: the command ignores case and must start the line, it must end as a
    // word, extra spaces are passed over and later words are dropped. The name keeps the case it
    // was typed in.
    const char* target;
  } cases[] = {{"/spec Bram", "Bram"}, {"/SPEC  bram later", "bram"}, {"/spec", ""},
               {"/spec ", ""},          {"/spectate Bram", ""},         {"hello /spec Bram", ""}};
  for (const auto& c : cases) EXPECT_EQ(dw::spec_target(c.line), c.target) << c.line;
}

TEST(SpecStroll, TheRoundWalksAroundBlockedTilesAndNpcs) {
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  // The round is the square ring three tiles from (32, 32), 7 x 7 less 5 x 5 = 24 tiles. This
  // corner and the NPC at (35, 32) both lie on it.
  map.set_blocked(29, 29, true);
  const std::vector<dw::NpcPlace> npcs = {{10001, 0, {35, 32}}};
  dw::SpecStroll stroll;
  ASSERT_EQ(dw::start_stroll(stroll, "Bram", 2, map, {32, 32}, 0, npcs).size(), 2u);
  EXPECT_EQ(stroll.round.size(), 22u) << "the 24 tiles of the round less the two taken";
  // Forty step lengths are more than the 22 tiles of the round, so the walker comes past both
  // gaps. The 100 ms ticks need not line up with its steps.
  for (std::uint64_t t = 0; t <= 40 * dw::kStrollStepMs; t += 100) {
    for (const Bytes& m : dw::step_stroll(stroll, t)) ASSERT_EQ(dw::test_world::id_of(m), kObjectEventId);
    EXPECT_FALSE(stroll.walker.tile == (dw::Tile{29, 29}));
    EXPECT_FALSE(stroll.walker.tile == (dw::Tile{35, 32}));
  }

  dw::DemoMap walled = dw::DemoMap::open_field(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) walled.set_blocked(x, y, true);
  }
  // The stroll object is still active from the first start, so a start that finds no tiles has to
  // switch it off, not merely leave it alone.
  EXPECT_TRUE(dw::start_stroll(stroll, "Bram", 2, walled, {4, 4}, 0).empty());
  EXPECT_FALSE(stroll.active) << "no round to walk";
}

class DevSpec : public ::testing::Test {
 protected:
  dw::Reply chat(const std::string& line, std::uint64_t at = 1000) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), at);
  }
  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(32, 32);
};

TEST_F(DevSpec, AnotherDemoCharacterStrollsBesideTheObserver) {
  const dw::Reply reply = chat("/spec bram");
  EXPECT_EQ(observer_state(reply), 1);
  std::vector<Walker> seen = moves(reply);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "Bram") << "the character's own name, whatever case was typed";
  for (std::uint64_t t = 1100; t <= 20000; t += 100) {
    for (const Walker& w : moves(world.service.tick(conn, t))) seen.push_back(w);
  }
  // The first sighting plus 24 moves, as many as the ring has tiles.
  EXPECT_GE(seen.size(), 25u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The larger axis gap equals the radius on the sides and at the corners of the square ring, so
    // one comparison covers the whole round.
    EXPECT_EQ(std::max(std::abs(seen[i].x - 32), std::abs(seen[i].y - 32)), dw::kStrollRadius) << i;
    if (i > 0) {
      EXPECT_LE(std::max(std::abs(seen[i].x - seen[i - 1].x), std::abs(seen[i].y - seen[i - 1].y)), 1) << i;
    }
  }
}

TEST_F(DevSpec, OwnOrUnknownNamesChangeNothing) {
  // Covers the player's own name, a name nobody has and no name. The expected -1 means that not
  // even an "observing ended" notice may go out.
  for (const char* line : {"/spec Alba", "/spec Nobody", "/spec"}) {
    const dw::Reply reply = chat(line);
    EXPECT_EQ(observer_state(reply), -1) << line;
    EXPECT_TRUE(moves(reply).empty()) << line;
    EXPECT_FALSE(conn.stroll.active) << line;
    EXPECT_FALSE(conn.arena.watch.observing) << line;
  }
}

TEST_F(DevSpec, ExitEndsTheStrollAtHome) {
  chat("/spec Bram");
  const dw::Reply reply = world.service.handle(conn, leave(), 2000);
  EXPECT_EQ(observer_state(reply), 0);
  bool home = false;
  for (const Bytes& m : reply.messages) {
    // The map key's field covers bytes 152 to 162, so a message longer than 163 bytes is sure to
    // contain it.
    home = home || (m.size() > 163 && dw::test_world::id_of(m) == kMapEnterId &&
                    dw::test_world::field(m, 152, 11) == dw::kDemoMapKey);
  }
  EXPECT_TRUE(home);
  // Three seconds after the exit, a stroll left running would have had time to report a move.
  EXPECT_TRUE(moves(world.service.tick(conn, 5000)).empty()) << "the stroll ended";
}

TEST_F(DevSpec, TheLevelLineRaisesTheCharacterToTheCap) {
  const dw::Reply reply = chat(std::string(dw::kLevelLine));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& stats = reply.messages[0];
  EXPECT_EQ(dw::test_world::id_of(stats), kPlayerStatsId);
  EXPECT_EQ(net::get_u32(stats.data() + 26), 180u);
  EXPECT_EQ(net::get_u32(stats.data() + 91), 180u) << "the cap";
  // The character starts at level 5 and ends at 180, so 175 levels' worth of experience is added
  // to the demo amount.
  EXPECT_EQ(net::get_u32(stats.data() + 61),
            dw::kDemoExperience + 175u * static_cast<std::uint32_t>(dw::kDemoExperiencePerLevel));
  // The default sheet must still say level 5: the raise belongs to this connection and must not
  // leak into what other players are sent.
  EXPECT_EQ(net::get_u32(dw::player_stats_bytes().data() + 26), 5u) << "a sheet the line never touched";
}

class ClientSpec : public dw::test_world::ClientWithBag {
 protected:
  void take(const dw::Reply& reply) {
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      // Map entry has a handler of its own with the data first, while on_game_message takes the
      // size first. Replies are fed in order because later messages may refer to the map just
      // entered.
      if (dw::test_world::id_of(m) == net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
  dw::Reply chat(const std::string& line) {
    return service->handle(connection, make_chat_plain(20, 20, "Alba", line), 1000);
  }
  qm::test::FreshStatics statics;
};

TEST_F(ClientSpec, TheClientObservesByCommandWithTheStrollerOnItsMap) {
  // The client stamps its own "/spec" line as it sends it.
  game.last_spec_ms = game.now_ms;
  take(chat("/spec Bram"));
  EXPECT_EQ(get_game_screen()->observer_mode, 1);
  EXPECT_EQ(game.observer_by_command, 1);
  EXPECT_TRUE(game.check_view_restriction());
  // The tile comes from the server's own stroll, so finding an object there shows that both sides
  // agree on where the walker stands.
  const dw::CrowdMember& walker = connection.stroll.walker;
  std::string name;
  std::int16_t type = 0;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::uint16_t id = 0;
  ASSERT_TRUE(game.map_data->get_object_at(walker.tile.x, walker.tile.y, name, type, appearance.data(), id));
  EXPECT_EQ(name, "Bram");

  take(service->handle(connection, leave(), 2000));
  EXPECT_EQ(get_game_screen()->observer_mode, 0);
  EXPECT_FALSE(game.check_view_restriction());
}

TEST_F(ClientSpec, TheLevelLineReachesThePlayerRecord) {
  // Checked before the line is sent, so the 180 below can only come from the reply.
  EXPECT_EQ(record.level, dw::kDemoLevel);
  take(chat(std::string(dw::kLevelLine)));
  EXPECT_EQ(record.level, 180);
}

}  // namespace
