// "/dev lunge": Bram and Cora stand beside the player and the strike
// follows; the game's own client throws an afterimage at each and flashes
// them 273 ms later.
#include "tools/dev_world/lunge_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "client/effects/world_fx/lunge_strike.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/connection_views.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace lunge = qm::client::lunge_fx;

// The first figure takes the first free tile beside the player and the second the next one; a
// figure that finds no tile is left out of both the messages and the record. With x = 31 blocked,
// Bram moves to 29 12 and Cora to 30 11.
TEST(LungeLine, FiguresBesideThePlayerThenTheStrikeAtItsTile) {
  const struct {
    const char* name;
    std::function<bool(dw::Tile)> free;
    std::size_t figures;
    std::string record;
  } cases[] = {
      {"open ground", [](dw::Tile) { return true; }, 2, "lunge at 30 12, Bram at 31 12, Cora at 29 12"},
      {"a wall to the east", [](dw::Tile t) { return t.x != 31; }, 2,
       "lunge at 30 12, Bram at 29 12, Cora at 30 11"},
      {"one tile free", [](dw::Tile t) { return t.x == 29 && t.y == 13; }, 1,
       "lunge at 30 12, Bram at 29 13"},
      {"walled in", [](dw::Tile) { return false; }, 0, "lunge at 30 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<dw::LungeAnswer> answer = dw::answer_lunge_line("/dev lunge", {30, 12}, c.free);
    ASSERT_TRUE(answer.has_value());
    // One message for each figure placed and one for the strike, which comes last and is sent even
    // when no figure fits.
    ASSERT_EQ(answer->messages.size(), c.figures + 1);
    const dw::Bytes& strike = answer->messages.back();
    ASSERT_EQ(strike.size(), dw::kStrikeNoticeSize);
    EXPECT_EQ(net::get_u32(strike.data()), net::kMsgNotify);
    EXPECT_EQ(net::get_u16(strike.data() + 4), dw::kStrikeNotice);
    // Coordinates travel as 16 bits and are read as signed. They are the player's own tile, not a
    // figure's.
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(strike.data() + 6)), 30);
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(strike.data() + 8)), 12);
    EXPECT_EQ(answer->record, c.record);
  }
  // The line must match exactly: a shorter word, an argument, a longer word and a trailing space
  // each give no answer.
  for (const char* line : {"/dev lung", "/dev lunge 2", "/dev lunges", "/dev lunge "}) {
    EXPECT_FALSE(dw::answer_lunge_line(line, {30, 12}, [](dw::Tile) { return true; })) << line;
  }
}

// Puts the connection in the entered phase with its cache check done before the client enters the
// world.
class ClientLunge : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
};

TEST_F(ClientLunge, TheClientLungesAtBramAndCoraAndFlashesThemLater) {
  const dw::Reply reply = chat("/dev lunge");
  ASSERT_EQ(reply.messages.size(), 3u) << world.record.lines().back();
  // One afterimage toward each figure beside the player: Bram, Cora and
  // whoever of the demo world already stood there.
  std::size_t beside = 0;
  // Looks at the eight tiles around the start and skips the middle one, where the player stands.
  // cell_at can give null, so that is tested before the object id is read.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const MapCell* cell = game.map_data->cell_at(start.x + dx, start.y + dy);
      if ((dx != 0 || dy != 0) && cell != nullptr && cell->object_id != 0) ++beside;
    }
  }
  // Bram and Cora at least; the exact number depends on who else stands there, so the afterimages
  // are compared with the count.
  EXPECT_GE(beside, 2u);
  ASSERT_EQ(lunge::afterimages().size(), beside);
  for (const lunge::Afterimage& a : lunge::afterimages()) {
    EXPECT_EQ(a.object_id, dw::kPlayerObjectId);
  }
  const auto t = static_cast<std::int32_t>(now);
  for (std::uint16_t id : {dw::kBramFigureId, dw::kCoraFigureId}) {
    // Nothing one millisecond before the delay is over, then 0.6 as soon as it is.
    EXPECT_FLOAT_EQ(lunge::struck_flash(id, t + 272), 0.0f) << id;
    EXPECT_FLOAT_EQ(lunge::struck_flash(id, t + 273), 0.6f) << id;
  }
  // Compares just the beginning, since the tiles the figures got depend on which neighbours were
  // free.
  EXPECT_EQ(world.record.lines().back().rfind("dev lunge at " + dw::tile_text(start), 0), 0u);
}

}  // namespace
