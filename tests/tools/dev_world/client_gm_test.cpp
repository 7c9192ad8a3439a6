// The game master's client against the dev world: the map editor's own
// blocked-tile batch for the tile east of Cora makes the world refuse her
// step there, and its free batch lets her take it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/gm/map_editor/map_messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using dw::test_world::type_of;

constexpr std::uint8_t kEast = 3;

// Cora on the demo map, a game master as the world makes her at entry: by
// her account's character.
class ClientGmInWorld : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.accounts.add_line(dw::account_line("cora", "cora-dev", 3)));
    prepare(dw::GameConnection::Phase::in_map);
    const dw::DemoCharacter* cora = world.accounts.character_of("cora");
    ASSERT_NE(cora, nullptr);
    connection.account = "cora";
    connection.character = cora->name;
    connection.game_master = cora->game_master;
    game.m_character_name = cora->name;
    ASSERT_TRUE(connection.game_master) << "the demo's game master is Cora";
  }

  // The client's own step east from where the world has her.
  Bytes step_east(std::int32_t counter) {
    MotionMessage step{};
    make_motion_message(step, 1, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), kEast, 0, 0, 0, counter);
    return Bytes(step.begin(), step.end());
  }
  std::string last_line() const { return world.record.lines().back(); }
};

TEST_F(ClientGmInWorld, TheEditorsBlockedBatchRefusesHerStepEastAndItsFreeBatchAllowsIt) {
  ASSERT_EQ(direction_tile_step(kEast).x, 1);
  ASSERT_EQ(direction_tile_step(kEast).y, 0);
  const dw::Tile east{start.x + 1, start.y};
  ASSERT_TRUE(map->walkable(east.x, east.y)) << "the generated ground is open east of the start";
  // Her step is about the tile, not about who stands on it.
  std::erase_if(connection.npcs, [&](const dw::NpcPlace& npc) { return npc.tile == east; });

  const map_editor::PaintChange change{static_cast<std::int16_t>(east.x), static_cast<std::int16_t>(east.y), 0, 1};
  EXPECT_TRUE(service->handle(connection, map_editor::blocked_batch_request(1, &change, 1), 1000).messages.empty());
  EXPECT_EQ(last_line(), std::string(dw::kGmStage) + " map 53 1 tiles blocked on " + dw::kDemoMapKey);

  const dw::Reply refused = service->handle(connection, step_east(1), 1100);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(type_of(refused.messages[0]), dw::kMotionReject);
  EXPECT_EQ(last_line(), std::string(dw::stage::kWalkRefused) + " " + std::to_string(east.x) + " " +
                             std::to_string(east.y) + " blocked");
  EXPECT_EQ(connection.tile_x, start.x);

  const map_editor::PaintChange undo{change.x, change.y, 1, 0};
  EXPECT_TRUE(service->handle(connection, map_editor::blocked_batch_request(0, &undo, 1), 1200).messages.empty());
  EXPECT_EQ(last_line(), std::string(dw::kGmStage) + " map 53 1 tiles freed on " + dw::kDemoMapKey);

  const dw::Reply walked = service->handle(connection, step_east(2), 1300);
  ASSERT_FALSE(walked.messages.empty());
  EXPECT_EQ(type_of(walked.messages[0]), dw::kMotionConfirm);
  EXPECT_EQ(last_line(), std::string(dw::stage::kWalk) + " " + std::to_string(east.x) + " " + std::to_string(east.y));
  EXPECT_EQ(connection.tile_x, east.x);
}

}  // namespace
