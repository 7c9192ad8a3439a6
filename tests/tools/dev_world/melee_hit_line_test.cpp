// "/dev hit": Bram stands up beside the player ready to fight and lands a
// kind-20 blow on them; the game's own client, running its map update,
// marks the player with the melee hit.
#include "tools/dev_world/melee_hit_line.h"

#include <gtest/gtest.h>

#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/slime_hits.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

// Puts the player at tile (30, 12) and blocks one tile per case, so the two rows show the search
// order: (30, 11) is taken when free, and (31, 11) comes next. Both messages are then read back
// byte by byte at fixed offsets.
TEST(MeleeHitLine, BramStandsOnTheFirstFreeNeighbourThenStrikesThePlayer) {
  const struct {
    const char* name;
    // The one tile the predicate refuses. {0, 0} is far from the player, so the first case leaves
    // every neighbour free.
    dw::Tile taken;
    dw::Tile expected;
    // The step from Bram to the player: from (31, 11) to (30, 12) it is 30 - 31 = -1 and 12 - 11 =
    // 1.
    std::int8_t dx, dy;
    std::uint8_t direction;
  } cases[] = {
      {"north free", {0, 0}, {30, 11}, 0, 1, 5},
      {"north taken", {30, 11}, {31, 11}, -1, 1, 6},
  };
  for (const auto& c : cases) {
    const dw::MeleeHitAnswer answer =
        dw::melee_hit_messages({30, 12}, [&](dw::Tile t) { return !(t == c.taken); });
    ASSERT_EQ(answer.messages.size(), 2u) << c.name;
    const dw::Bytes& stance = answer.messages[0];
    // The size is asserted before any offset is read, since a shorter message would be read past
    // its end.
    ASSERT_EQ(stance.size(), dw::kPlayerEventBytes) << c.name;
    EXPECT_EQ(net::get_u32(stance.data()), dw::kObjectEventId);
    EXPECT_EQ(net::get_u16(stance.data() + 4), 0) << "standing";
    EXPECT_EQ(net::get_u16(stance.data() + 6), dw::kSparringObjectId);
    EXPECT_EQ(net::get_u16(stance.data() + 8), c.expected.x) << c.name;
    EXPECT_EQ(net::get_u16(stance.data() + 10), c.expected.y) << c.name;
    EXPECT_EQ(net::get_u16(stance.data() + 12), dw::kSparringPlayerType);
    EXPECT_EQ(stance[14], c.direction) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stance.data() + 15), 4), "Bram");
    EXPECT_EQ(stance[dw::kPlayerEventDrawingAt + dw::kDrawingCombatByte], 1) << "ready to fight";

    const dw::Bytes& blow = answer.messages[1];
    ASSERT_EQ(blow.size(), dw::kObjectEventActionSize);
    EXPECT_EQ(net::get_u16(blow.data() + 4), dw::kAttackMotion);
    EXPECT_EQ(net::get_u16(blow.data() + 6), dw::kSparringObjectId + 30000) << "the short form";
    EXPECT_EQ(blow[8], c.direction) << c.name;
    // The step travels as one byte, so -1 arrives as 255 and has to be cast back to signed before
    // comparing.
    EXPECT_EQ(static_cast<std::int8_t>(blow[9]), c.dx) << c.name;
    EXPECT_EQ(static_cast<std::int8_t>(blow[10]), c.dy) << c.name;
    EXPECT_EQ(net::get_u16(blow.data() + 11), dw::kMeleeEffectKind);
    EXPECT_EQ(answer.record, "hit from " + std::to_string(c.expected.x) + " " + std::to_string(c.expected.y));
  }
}

TEST(MeleeHitLine, NoRoomBesideThePlayerSendsNothing) {
  const dw::MeleeHitAnswer answer = dw::melee_hit_messages({30, 12}, [](dw::Tile) { return false; });
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_EQ(answer.record, "hit: no room beside the player");
}

class ClientMeleeHit : public dw::test_world::ClientInWorld {
 protected:
  // The phase and the cache flag are set before enter_world(). The marks are global, so they are
  // cleared here and again in TearDown, keeping one test's blow out of the next.
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    record.object_id = dw::kPlayerObjectId;
    melee_hit_fx::clear();
  }
  void TearDown() override {
    melee_hit_fx::clear();
    ClientInWorld::TearDown();
  }
};

TEST_F(ClientMeleeHit, TheClientsMapUpdateMarksThePlayerWithBramsBlow) {
  const dw::Reply reply = chat("/dev hit");
  ASSERT_EQ(reply.messages.size(), 2u);
  // Advances the test clock 50 ms a step, at most 3000 ms in all, and stops at the first mark, so
  // a blow that never lands fails the size check below instead of looping forever.
  for (int step = 0; step < 60 && !melee_hit_fx::any(); ++step) {
    now += 50;
    game.map_data->update_objects("Alba", static_cast<std::int16_t>(game.camera.x),
                                  static_cast<std::int16_t>(game.camera.y));
  }
  ASSERT_EQ(melee_hit_fx::marks().size(), 1u);
  const melee_hit_fx::mark_t& m = melee_hit_fx::marks()[0];
  EXPECT_EQ(m.attacker_id, dw::kSparringObjectId);
  EXPECT_EQ(m.target_id, dw::kPlayerObjectId);
  // Marks are placed in world pixels at 32 to a tile, so a player on column 30 has feet_x 960.
  EXPECT_FLOAT_EQ(m.feet_x, 32.0f * static_cast<float>(start.x));
  EXPECT_FLOAT_EQ(m.feet_y, 32.0f * static_cast<float>(start.y));
  // rfind with position 0 matches at the start of the line and nowhere else, which makes this a
  // prefix test that leaves the tile numbers open.
  EXPECT_EQ(world.record.lines().back().rfind("dev hit from ", 0), 0u);
}

}  // namespace
