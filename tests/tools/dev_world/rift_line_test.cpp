// "/dev rift": each form of the line answers with one rift notice of its
// type at the tile three tiles from the player, facing them, and the game's
// own client starts that rift.
#include "tools/dev_world/rift_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace fx = qm::client::viderid_fx;

// Shared by the notice test and the client test: `type` is the byte the server puts in the notice,
// `client_kind` the state the client should end up in, so a case covers both ends of the line.
struct LineCase {
  const char* line;
  std::uint8_t type;
  std::int32_t client_kind;
};

// The bare line means the rise. The sink expected for "/dev rift 1" holds only while no rift is
// open on the client.
constexpr LineCase kLines[] = {
    {"/dev rift", dw::kRiftRiseType, fx::kRiftRise},
    {"/dev rift 2", dw::kRiftOpenType, fx::kRiftOpen},
    {"/dev rift 1", dw::kRiftReturnType, fx::kRiftSink},
};

TEST(RiftLine, EachFormAnswersOneNoticeOfItsTypeThreeTilesWestFacingThePlayer) {
  for (const LineCase& c : kLines) {
    const std::optional<dw::RiftAnswer> answer = dw::answer_rift_line(c.line, {30, 12});
    ASSERT_TRUE(answer.has_value()) << c.line;
    ASSERT_EQ(answer->messages.size(), 1u) << c.line;
    const dw::Bytes& m = answer->messages[0];
    // The size is asserted before the fixed offsets below are read: message id at 0, notice at 4,
    // signed x at 6 and y at 8, type at 10, direction at 11.
    ASSERT_EQ(m.size(), dw::kRiftNoticeSize) << c.line;
    EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
    EXPECT_EQ(net::get_u16(m.data() + 4), dw::kRiftNotice);
    // Three tiles west of the player at x 30: 30 - 3 = 27, with y unchanged.
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(m.data() + 6)), 27) << c.line;
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(m.data() + 8)), 12) << c.line;
    EXPECT_EQ(m[10], c.type) << c.line;
    EXPECT_EQ(m[11], 3) << "east, toward the player: " << c.line;
    EXPECT_EQ(answer->record, "rift " + std::to_string(c.type) + " at 27,12");
  }
}

TEST(RiftLine, NearTheLeftEdgeTheRiftOpensEastFacingWest) {
  const std::optional<dw::RiftAnswer> answer = dw::answer_rift_line("/dev rift", {1, 5});
  ASSERT_TRUE(answer.has_value());
  const dw::Bytes& m = answer->messages.at(0);
  // West of x 1 would be 1 - 3 = -2, off the map, so the rift goes to 1 + 3 = 4 and its direction
  // turns to 7, west.
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(m.data() + 6)), 4);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(m.data() + 8)), 5);
  EXPECT_EQ(m[11], 7);
}

TEST(RiftLine, OtherLinesAreNotItsOwn) {
  // The match is exact: a cut or longer word, a type other than 1 or 2, an extra argument and even
  // a trailing space get no answer.
  for (const char* line : {"/dev rif", "/dev rift 3", "/dev rift 0", "/dev rift 1 2", "/dev rifts", "/dev rift "}) {
    EXPECT_FALSE(dw::answer_rift_line(line, {30, 12}).has_value()) << line;
  }
}

class ClientRift : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
  // The base's tear-down takes back the test clock, which reads this fixture.
  void TearDown() override {
    fx::stop_rift();
    ClientInWorld::TearDown();
  }
};

TEST_F(ClientRift, EachLineStartsItsRiftOnTheClientAtTheAnsweredTile) {
  const dw::Tile at = dw::rift_tile(start);
  for (const LineCase& c : kLines) {
    // Each case needs fresh ground: with the rift of "/dev rift 2" still open, "/dev rift 1" would
    // give `kRiftReturn` instead of the sink.
    fx::stop_rift();
    const dw::Reply reply = chat(c.line);
    ASSERT_EQ(reply.messages.size(), 1u) << c.line;
    const fx::RiftState& rift = fx::rift_state();
    EXPECT_TRUE(rift.active) << c.line;
    EXPECT_EQ(rift.kind, c.client_kind) << c.line;
    EXPECT_EQ(rift.tile_x, at.x) << c.line;
    EXPECT_EQ(rift.tile_y, at.y) << c.line;
    // East again, which relies on the start tile being far enough from the left edge for the rift
    // to open on the west side.
    EXPECT_EQ(rift.direction, 3) << c.line;
    EXPECT_EQ(world.record.lines().back(),
              "dev rift " + std::to_string(c.type) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
}

// The return is the open rift's: the same line on a fresh ground is the sink.
TEST_F(ClientRift, TheReturnLineAfterTheOpenLineReturnsIntoTheOpenRift) {
  // No `stop_rift` between the two lines: the client picks return or sink by whether a rift is
  // already open.
  chat("/dev rift 2");
  chat("/dev rift 1");
  EXPECT_TRUE(fx::rift_state().active);
  EXPECT_EQ(fx::rift_state().kind, fx::kRiftReturn);
}

}  // namespace
