// The demo world's crusade on the client: the server's answers to the duty
// choice, the battlefield request and the commander's marks reach the
// player record, the game screen's structure table and the travel manager
// through the game's own message entry; a meteor strike's result shows as
// the game's result overlay.
#include <gtest/gtest.h>

#include <string>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/ui/meteor_strike_result.h"
#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Follows the commander's side of the war by sending numbered requests to the service and reading
// where the client put the answers. The tests start the war by chat, and those about the
// commander's duties choose that duty before asking for anything else. Results land in several
// places, some of them process-wide singletons, so a test may have to look in two stores for the
// effect of one answer.
constexpr std::int32_t kCommander = 2;

class ClientCrusade : public dw::test_world::ClientWithBag {
 protected:
  dw::Reply ask(std::uint16_t number, std::int32_t v1 = 0, std::int32_t v2 = 0) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), number, static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), 0);
    // The two values go to bytes 11 and 15 behind the head; a request that needs none, or one,
    // leaves the rest at 0.
    net::put_u32(m.data() + 11, static_cast<std::uint32_t>(v1));
    net::put_u32(m.data() + 15, static_cast<std::uint32_t>(v2));
    return to_client(service->handle(connection, m, 7000));
  }
  dw::Reply ask_map(const std::string& map, std::int32_t value) {
    Bytes m(net::kPositionCommandSize, 0);
    // The position command carries a number beside the map name; the battlefield test sends 3 with
    // it.
    net::make_position_command(m.data(), static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), value,
                               map);
    return to_client(service->handle(connection, m, 8000));
  }
  qm::test::FreshStatics statics;
};

TEST_F(ClientCrusade, TheCommandersDutyBringsItsPointsAndTheBattlefield) {
  ASSERT_FALSE(chat("/dev crusade").messages.empty());
  const Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->crusade_active, 0) << "the war runs on the client";
  EXPECT_EQ(record.crusade_role, 0) << "no duty before the chooser";

  // Two messages are expected, and the two checks below look for the duty and for the construction
  // points.
  ASSERT_EQ(ask(dw::kCmdChooseDuty, kCommander).messages.size(), 2u);
  EXPECT_EQ(record.crusade_role, kCommander) << "the HUD's crusade button now opens the commander's post";
  EXPECT_EQ(record.value_a, dw::kDemoConstructionPoints) << "construction points to recruit with";

  ASSERT_FALSE(ask_map("2ndmiddle", 3).messages.empty());
  EXPECT_EQ(game.structure_map_name, "2ndmiddle") << "the battle map draws its markers";
  const auto& table = crusade_structure_table();
  const auto& field = dw::demo_battlefield();
  // Compared row by row, so the order of the server's battlefield counts, not just its contents.
  for (std::size_t i = 0; i < field.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].kind, field[i].kind);
    EXPECT_EQ(table[i].x, field[i].x);
    EXPECT_EQ(table[i].y, field[i].y);
    EXPECT_EQ(table[i].side, field[i].side);
  }
  // The row just past the battlefield must be empty, kind 0; this needs the client's table to be
  // longer than the battlefield.
  EXPECT_EQ(table[field.size()].kind, 0) << "the last chunk clears the rest";
}

TEST_F(ClientCrusade, TheCommandersMarksReachTheTravelManagerAndThePlayer) {
  chat("/dev crusade");
  ask(dw::kCmdChooseDuty, kCommander);
  // The first value is x and the second y: 120 and 45 arrive as target_x and target_y.
  ASSERT_EQ(ask(dw::kCmdSetTeleportPoint, 120, 45).messages.size(), 1u);
  const TravelManager& travel = TravelManager::instance();
  EXPECT_EQ(travel.target_x, 120);
  EXPECT_EQ(travel.target_y, 45);
  // Unlike the teleport point, the build spot goes to the player record, and the travel manager
  // gets the name of the marked map.
  ASSERT_EQ(ask(dw::kCmdSetBuildSpot, 60, 200).messages.size(), 1u);
  EXPECT_EQ(record.crusade_site_x, 60);
  EXPECT_EQ(record.crusade_site_y, 200);
  EXPECT_EQ(travel.marked_map, "2ndmiddle");
}

TEST_F(ClientCrusade, AMeteorStrikeShowsItsResultOverTheGame) {
  chat("/dev crusade");
  ASSERT_EQ(chat(std::string(dw::kCrusadeMeteorLine)).messages.size(), 3u);
  // The cast gives null both when no overlay is up and when another kind is, so the assertion
  // covers both.
  auto* shown = dynamic_cast<Overlay_MeteorStrikeResult*>(GameModeManager::instance().overlay());
  ASSERT_NE(shown, nullptr) << "the result overlay is up";
  EXPECT_EQ(shown->target, "Zazuvi Stronghold") << "Vuzariv cast first, on the other city";
  EXPECT_EQ(shown->destroyed, 1);
  EXPECT_EQ(shown->damaged, 1);
  EXPECT_EQ(shown->casualties, dw::kMeteorCasualties);
  // Of the two structures hit, just the destroyed one is taken off the total; the damaged one
  // still counts as active.
  EXPECT_EQ(shown->active, dw::kStrongholdStructures - 1);
  EXPECT_EQ(shown->total, dw::kStrongholdStructures);
  // The overlay belongs to a process-wide manager, so it is taken down before the test ends.
  GameModeManager::instance().clear_overlay();
}

}  // namespace
