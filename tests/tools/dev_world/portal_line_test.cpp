// "/dev portal": one full tile notice opens a 2×2 portal of kind 2 two tiles
// from the player; the game's own client groups it into one portal, and a
// walk into it brings the map enter of the arena copy.
#include "tools/dev_world/portal_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/effects/world_fx/portal_fx.h"
#include "client/net/messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace fx = qm::client::portal_fx;

// The count is at offset 7, the x values start at 8 and the y values at 72, two bytes each. The
// gap of 64 bytes leaves room for 32 tiles.
std::vector<dw::Tile> tiles_of(const dw::Bytes& m) {
  std::vector<dw::Tile> out;
  for (int i = 0; i < m[7]; ++i) {
    out.push_back({static_cast<std::int16_t>(net::get_u16(m.data() + 8 + 2 * i)),
                   static_cast<std::int16_t>(net::get_u16(m.data() + 72 + 2 * i))});
  }
  return out;
}

TEST(PortalLine, OneFullNoticeOfFourKindTwoTilesTwoTilesEast) {
  dw::DevPortal portal;
  const std::optional<dw::PortalAnswer> answer =
      dw::answer_portal_line("/dev portal", "huntzone1", {30, 12}, [](dw::Tile) { return true; }, portal);
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->messages.size(), 1u);
  const dw::Bytes& m = answer->messages[0];
  // The kinds start at 488 with one byte for each of the 32 tiles, which ends the notice at 520.
  ASSERT_EQ(m.size(), 520u);
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(m.data() + 4), 2874);
  EXPECT_EQ(m[6], 1) << "a reset";
  // The north-west tile comes first, then row by row. The client test below relies on this order
  // when it takes the first tile as the corner.
  const std::vector<dw::Tile> expected{{32, 12}, {33, 12}, {32, 13}, {33, 13}};
  EXPECT_EQ(tiles_of(m), expected);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m[488 + i], 2) << i;
  // The entry after the last tile stays zero.
  EXPECT_EQ(m[488 + 4], 0);
  EXPECT_EQ(portal.tiles, expected);
  // Both the map and the tile must match: the same tile on another map fails, and so does (31,
  // 12), which lies between the player and the portal.
  EXPECT_TRUE(portal.contains("huntzone1", {33, 13}));
  EXPECT_FALSE(portal.contains("fightzone9", {33, 13}));
  EXPECT_FALSE(portal.contains("huntzone1", {31, 12}));
  EXPECT_EQ(answer->record, "portal at 32,12");
}

TEST(PortalLine, AClosedEastSideOpensItWest) {
  // Closes everything past the player's column. The west block covers x 27 and 28, so its near
  // edge is two tiles away, just as 32 is on the east.
  const auto east_closed = [](dw::Tile t) { return t.x <= 30; };
  EXPECT_EQ(dw::portal_tiles({30, 12}, east_closed),
            (std::vector<dw::Tile>{{27, 12}, {28, 12}, {27, 13}, {28, 13}}));
}

TEST(PortalLine, FiguresOnBothNearBlocksPushItATileFarther) {
  // Figures two tiles east and west of (30, 12): the next blocks out are
  // three tiles away, east first; with every block closed it falls back.
  const auto figures = [](dw::Tile t) { return !(t == dw::Tile{32, 13} || t == dw::Tile{27, 12}); };
  EXPECT_EQ(dw::portal_tiles({30, 12}, figures),
            (std::vector<dw::Tile>{{33, 12}, {34, 12}, {33, 13}, {34, 13}}));
  // East closed, a figure in the near and the next west block: four west.
  const auto west_figure = [](dw::Tile t) { return t.x < 32 && t != dw::Tile{27, 13}; };
  EXPECT_EQ(dw::portal_tiles({30, 12}, west_figure),
            (std::vector<dw::Tile>{{25, 12}, {26, 12}, {25, 13}, {26, 13}}));
  // With nothing free the near east block is used anyway, so there is always a result.
  const auto closed = [](dw::Tile) { return false; };
  EXPECT_EQ(dw::portal_tiles({30, 12}, closed),
            (std::vector<dw::Tile>{{32, 12}, {33, 12}, {32, 13}, {33, 13}}));
}

TEST(PortalLine, OtherLinesAreNotItsOwn) {
  dw::DevPortal portal;
  // Longer, shorter and empty lines: the match has to be on the whole line. A line that is not
  // taken must leave the portal as it was.
  for (const char* line : {"/dev portals", "/dev portal 2", "/dev porta", "/portalfx 2", ""}) {
    EXPECT_FALSE(dw::answer_portal_line(line, "huntzone1", {30, 12}, [](dw::Tile) { return true; }, portal))
        << line;
  }
  EXPECT_TRUE(portal.tiles.empty());
}

class ClientPortal : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
  // Starts from the server's tile, so two calls in a row walk two tiles. The client makes no step
  // of its own here and follows through the answer.
  dw::Reply step(std::uint8_t direction) {
    MotionMessage m{};
    make_motion_message(m, 1, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), direction, 0, 0, 0, 9);
    return to_client(service->handle(connection, dw::Bytes(m.begin(), m.end()), 7000));
  }
};

TEST_F(ClientPortal, TheLineOpensOnePortalAndAWalkInEntersTheArenaCopy) {
  const dw::Reply reply = chat("/dev portal");
  ASSERT_EQ(reply.messages.size(), 1u);
  // A copy, because entering the arena empties the connection's own list.
  const std::vector<dw::Tile> tiles = connection.portal.tiles;
  ASSERT_EQ(tiles.size(), 4u);
  ASSERT_EQ(fx::portal_centres().size(), 1u);
  // The centre lies half a tile into the first tile, so a portal at (32, 12) has its centre at
  // (32.5, 12.5).
  EXPECT_FLOAT_EQ(fx::portal_centres()[0].x, static_cast<float>(tiles[0].x) + 0.5f);
  EXPECT_FLOAT_EQ(fx::portal_centres()[0].y, static_cast<float>(tiles[0].y) + 0.5f);
  EXPECT_EQ(fx::portal_centres()[0].kind, 2);
  for (const dw::Tile& t : tiles) EXPECT_TRUE(fx::is_portal_tile(game.map_key, t.x, t.y));

  // The side depends on which ground is open at the start, so the walk has to follow the portal:
  // direction 3 is east and 7 is west.
  const bool east = tiles[0].x > start.x;
  const std::uint8_t direction = east ? 3 : 7;
  step(direction);
  EXPECT_EQ(game.map_key, dw::kDemoMapKey) << "one step short of the portal";
  // The near edge is two tiles from the start on either side: the first tile is at +2 in the east,
  // while in the west it is at -3 and its neighbour at -2. The second step therefore lands on the
  // portal.
  step(direction);
  EXPECT_EQ(connection.map_key, dw::kArenaMapKey);
  EXPECT_EQ(game.map_key, dw::kArenaMapKey);
  // The record gives the arena's key with the tile she walked onto, two from the start and in the
  // same row.
  EXPECT_EQ(world.record.lines().back(),
            std::string(dw::stage::kMapEnter) + " " + dw::kArenaMapKey + " " + std::to_string(start.x + (east ? 2 : -2)) +
                " " + std::to_string(start.y));
  EXPECT_TRUE(connection.portal.tiles.empty()) << "the portal is left behind";
}

}  // namespace
