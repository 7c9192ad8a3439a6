// The city hall as the game's own client takes it: the step onto the demo
// map's gate brings the hall's map, which the client loads from the file the
// generator wrote, and the class book's window asks the server, whose answer
// opens the talent altar.
#include <gtest/gtest.h>

#include <vector>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_command.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/city_hall.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

constexpr int kClassBookWindow = 69;
constexpr int kTalentAltarWindow = 118;
constexpr std::uint8_t kSouthEast = 4;

class ClientCityHall : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    qm::hud::set_hud_command_sink([this](const std::uint8_t* b, std::size_t n) { sent.emplace_back(b, b + n); });
  }
  void TearDown() override {
    qm::hud::set_hud_command_sink(nullptr);
    ClientWithBag::TearDown();
  }
  // The server's answer into the game, map enter through its own entry.
  void answer(const dw::Reply& reply) {
    for (const Bytes& m : reply.messages) {
      if (dw::test_world::id_of(m) == qm::shared::net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
  std::vector<Bytes> sent;
};

TEST_F(ClientCityHall, TheGateBringsTheHallAndTheClassBookOpensTheTalentAltar) {
  connection.tile_x = dw::kDemoMapGate.x - 1;
  connection.tile_y = dw::kDemoMapGate.y - 1;
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                      kSouthEast, 0, 0, 0, 9);
  answer(service->handle(connection, Bytes(step.begin(), step.end()), 0));
  EXPECT_EQ(game.map_key, dw::kCityHallMapKey);
  ASSERT_NE(game.map_data, nullptr);
  EXPECT_EQ(game.map_data->map_size_x, dw::kCityHallMapSize) << "the hall's file was read";
  EXPECT_EQ(game.map_data->is_teleport_at(dw::kCityHallGate.x, dw::kCityHallGate.y), true);

  DialogManager* windows = get_game_screen()->dialogs();
  windows->enable_dialog(kClassBookWindow, 0, 0, 0, nullptr);
  ASSERT_EQ(sent.size(), 1u) << "the book asks for the talents";
  EXPECT_EQ(qm::shared::net::get_u16(sent[0].data() + 4), dw::kCmdClassTalent);
  answer(service->handle(connection, sent[0], 0));
  EXPECT_TRUE(windows->is_enabled(kTalentAltarWindow));
}

}  // namespace
