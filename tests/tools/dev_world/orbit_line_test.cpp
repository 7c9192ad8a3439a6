// "/dev orbit": Orla stands beside the player carrying the orbiting mark's
// status byte, and loses it on the second line; the game's own client reads
// the mark into her render state.
#include "tools/dev_world/orbit_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/render_state_blocks.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

// The mark's offset counted from the start of the event: the status block's offset plus the mark's
// place within that block.
constexpr std::size_t kMarkAt = dw::kOrbitEventStatusAt + dw::kOrbitMarkStatusByte;

// A failed size assertion leaves only this helper, before any byte is read; the calling test
// carries on with its next check.
void expect_stance(const dw::Bytes& stance, dw::Tile at, std::uint8_t direction, std::uint8_t mark) {
  ASSERT_EQ(stance.size(), dw::kOrbitEventBytes);
  EXPECT_EQ(net::get_u32(stance.data()), dw::kObjectEventId);
  EXPECT_EQ(net::get_u16(stance.data() + 4), 0) << "standing";
  EXPECT_EQ(net::get_u16(stance.data() + 6), dw::kOrbitFigureId);
  EXPECT_EQ(net::get_u16(stance.data() + 8), at.x);
  EXPECT_EQ(net::get_u16(stance.data() + 10), at.y);
  EXPECT_EQ(net::get_u16(stance.data() + 12), dw::kOrbitFigurePlayerType);
  EXPECT_EQ(stance[14], direction);
  // The name starts right after the direction byte at 14. Four bytes are compared, without looking
  // for a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stance.data() + 15), 4), "Orla");
  EXPECT_EQ(stance[kMarkAt], mark);
  // Apart from the mark, the status bytes must be zero through to the end of the event, so that
  // Orla shows no other state by accident.
  for (std::size_t i = dw::kOrbitEventStatusAt; i < stance.size(); ++i) {
    if (i != kMarkAt) {
      EXPECT_EQ(stance[i], 0) << "status byte " << i - dw::kOrbitEventStatusAt;
    }
  }
}

TEST(OrbitLine, OrlaStandsOnTheFirstFreeNeighbourWithTheMarkThenLosesIt) {
  // The player stands at 30 12 and Orla turns towards that tile: from 31 12 she looks west (7),
  // from 29 12 east (3), and from 29 13, one tile south-west, north-east (2). The second case
  // leaves more than one neighbour free, so it also fixes that west comes before the others still
  // open.
  const struct {
    const char* name;
    std::function<bool(dw::Tile)> free;
    dw::Tile at;
    std::uint8_t direction;
  } cases[] = {
      {"open ground", [](dw::Tile) { return true; }, {31, 12}, 7},
      {"a wall to the east", [](dw::Tile t) { return t.x != 31; }, {29, 12}, 3},
      {"only the south-west free", [](dw::Tile t) { return t.x == 29 && t.y == 13; }, {29, 13}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One figure serves both calls of a case. It remembers the mark and the tile, which is how the
    // same line can mean on and then off.
    dw::OrbitFigure figure;
    const std::optional<dw::OrbitAnswer> on = dw::answer_orbit_line("/dev orbit", {30, 12}, c.free, figure);
    ASSERT_TRUE(on.has_value());
    ASSERT_EQ(on->messages.size(), 1u);
    expect_stance(on->messages[0], c.at, c.direction, 1);
    EXPECT_EQ(on->record, "orbit on at " + dw::tile_text(c.at));
    EXPECT_TRUE(figure.marked);

    // The player has walked on: Orla keeps her tile and only the mark goes.
    const std::optional<dw::OrbitAnswer> off =
        dw::answer_orbit_line("/dev orbit", {c.at.x + 1, c.at.y}, [](dw::Tile) { return false; }, figure);
    ASSERT_TRUE(off.has_value());
    ASSERT_EQ(off->messages.size(), 1u);
    expect_stance(off->messages[0], c.at, 3, 0);
    EXPECT_EQ(off->record, "orbit off at " + dw::tile_text(c.at));
    EXPECT_FALSE(figure.marked);
  }
}

TEST(OrbitLine, NoRoomSendsNothingAndOtherLinesAreNotItsOwn) {
  dw::OrbitFigure figure;
  const std::optional<dw::OrbitAnswer> answer =
      dw::answer_orbit_line("/dev orbit", {30, 12}, [](dw::Tile) { return false; }, figure);
  // An answer without messages still means the line was recognised; an empty optional is kept for
  // lines that belong to someone else.
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->messages.empty());
  EXPECT_EQ(answer->record, "orbit: no room beside the player");
  EXPECT_FALSE(figure.marked) << "the next line tries again";
  // The braces pass an empty std::function, which would throw if called, so it has to be treated
  // as no room.
  EXPECT_TRUE(dw::answer_orbit_line("/dev orbit", {30, 12}, {}, figure)->messages.empty()) << "no test of tiles";
  // The match is exact: a shortened word, an argument, a longer word and a trailing blank are all
  // turned down, even though a free tile is on offer.
  for (const char* line : {"/dev orbi", "/dev orbit 1", "/dev orbits", "/dev orbit "}) {
    EXPECT_FALSE(dw::answer_orbit_line(line, {30, 12}, [](dw::Tile) { return true; }, figure)) << line;
  }
  EXPECT_FALSE(figure.marked);
}

class ClientOrbit : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
  // Orla's mark as the client's world pass reads it off her map cell.
  std::optional<int> orla_mark() const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const MapCell* cell = game.map_data->cell_at(start.x + dx, start.y + dy);
        if (cell == nullptr || cell->object_id != dw::kOrbitFigureId) continue;
        CEntityRenderState state;
        // The mark is taken from the render state built out of the cell's blocks, so the test
        // covers the client's own reading and not just the bytes sent.
        load_render_state_blocks(state, cell->drawing, cell->appearance);
        return state.orbit_mark;
      }
    }
    return std::nullopt;
  }
};

TEST_F(ClientOrbit, TheClientMarksOrlaAndTheSecondLineTakesTheMarkAway) {
  ASSERT_EQ(chat("/dev orbit").messages.size(), 1u) << world.record.lines().back();
  // An empty optional does not equal 1, so this also fails when Orla is missing from the map.
  EXPECT_EQ(orla_mark(), 1);
  // The world's record puts "dev " before the answer's own text; the tile that follows is left
  // unchecked.
  EXPECT_EQ(world.record.lines().back().rfind("dev orbit on at ", 0), 0u);

  ASSERT_EQ(chat("/dev orbit").messages.size(), 1u);
  EXPECT_EQ(orla_mark(), 0) << "Orla stays, unmarked";
  EXPECT_EQ(world.record.lines().back().rfind("dev orbit off at ", 0), 0u);
}

}  // namespace
