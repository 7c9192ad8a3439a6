// The demo world's crusade works on the client: "/dev crusade spot" makes the
// player a constructor with a build spot the client's own spot check accepts,
// a build there comes back in the map's list in the client's structure store,
// and during "/dev crusade" the guide map draws the demo map's structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/ui/hud/guide_map.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/crusade_structure_store.h"
#include "client/windows/crusade/crusade_structure_texts.h"
#include "client/windows/crusade/guide_map_crusade_layer.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_structure_objects.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Plays a constructor's war from both ends: dev chat lines start the war and mark a spot,
// hand-built requests go to the service, and its answers are fed to the client before the tests
// look at the map cells, the structure store and the guide map. The war state sits on the
// connection, while the client keeps its own copies in the player record and in process-wide
// stores, so the tests compare the two sides. A war must be started before a spot is asked for,
// and the spot is read back from the player record before anything is built on it.
constexpr int kConstructorDuty = 3;
constexpr std::uint8_t kVuzarivSide = 1;

class ClientCrusadeBuild : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    // The town is set before any test starts a war; the tower the player builds is then expected
    // to carry side 1.
    connection.sheet.town = "vuzariv";
  }
  // The client's build request: the tile in the head, the type first.
  dw::Reply build(int x, int y, std::int32_t type) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), kCrusadeBuildCommand, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    // The type goes in at byte 11 and a second value at byte 15, after the head is made, so that
    // nothing the head builder writes can replace them.
    net::put_u32(m.data() + 11, static_cast<std::uint32_t>(type));
    net::put_u32(m.data() + 15, 1);
    // The reply is delivered to the client and also returned, so a test can check the raw messages
    // as well as their effect.
    return to_client(service->handle(connection, m, 7000));
  }
  dw::Reply ask_map(const std::string& map) {
    Bytes m(net::kPositionCommandSize, 0);
    // The map is named in the message itself, so the list asked for need not be that of the map
    // the player stands on.
    net::make_position_command(m.data(), static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                               kCrusadeListRequest, map);
    return to_client(service->handle(connection, m, 8000));
  }
  static bool listed(const std::string& map, const CrusadeStructure& wanted) {
    // Without a published list this gives false, the same as for a list that lacks the structure;
    // a test that expects false has to check separately that a list arrived.
    const std::vector<CrusadeStructure>* list = crusade_structure_store().published(map);
    return list != nullptr && std::any_of(list->begin(), list->end(), [&](const CrusadeStructure& s) {
             return s.kind == wanted.kind && s.x == wanted.x && s.y == wanted.y && s.side == wanted.side;
           });
  }
  // The fixture is made anew for each test, so this member spans the test from before SetUp until
  // after TearDown.
  qm::test::FreshStatics statics;
};

TEST_F(ClientCrusadeBuild, TheDevSpotMakesAConstructorWhoseBuildComesBackInTheMapsList) {
  ASSERT_FALSE(chat("/dev crusade").messages.empty());
  ASSERT_FALSE(chat("/dev crusade spot").messages.empty());
  EXPECT_EQ(record.crusade_role, kConstructorDuty) << "the HUD's crusade button opens the constructor's post";
  const int spot_x = record.crusade_site_x;
  const int spot_y = record.crusade_site_y;
  // The spot lies on the player's own row, kDevSpotOffset tiles to the east of the start.
  EXPECT_EQ(spot_x, start.x + dw::kDevSpotOffset);
  EXPECT_EQ(spot_y, start.y);
  EXPECT_EQ(TravelManager::instance().marked_map, dw::kDemoMapKey);
  begin_crusade_build_placement(game, kArrowGuardTower, 2);
  // A null result means the spot is accepted; otherwise it is the text of the refusal, which the
  // next line prints if the check fails.
  const char* refusal = check_crusade_build_spot(game, spot_x, spot_y);
  EXPECT_EQ(refusal, nullptr) << refusal;
  // The placement is shared state behind a reference, so it is put back to its default once the
  // check is done.
  crusade_build_placement() = CrusadeBuildPlacement{};

  // The tower goes up on the spot; the answer is the map's whole list.
  const dw::Reply answer = build(spot_x, spot_y, kArrowGuardTower);
  ASSERT_FALSE(answer.messages.empty());
  // Built structures are the constructor's business, not the guide map's:
  // the store keeps the war's fixed ones only.
  EXPECT_FALSE(listed(dw::kDemoMapKey, {static_cast<std::uint8_t>(kArrowGuardTower),
                                        static_cast<std::int16_t>(spot_x), static_cast<std::int16_t>(spot_y),
                                        kVuzarivSide}));
  // Rules out the trivial reason for the false above: a list was published, and the tower is not
  // in it.
  ASSERT_NE(crusade_structure_store().published(dw::kDemoMapKey), nullptr) << "the list arrived whole";
  bool tower_sent = false;
  for (const Bytes& m : answer.messages) {
    // Entries follow one another at a fixed stride, and the bound admits whole entries only, so a
    // message too short to hold one is passed over and no read goes past the end.
    for (std::size_t at = dw::kStructureEntriesAt; at + dw::kStructureEntryBytes <= m.size();
         at += dw::kStructureEntryBytes) {
      // Within an entry the kind is byte 0, x is bytes 1 and 2, y is bytes 3 and 4, and the side
      // is byte 5. Once a match is found the flag stays true through the remaining entries and
      // messages.
      tower_sent = tower_sent || (m[at] == kArrowGuardTower && net::get_u16(m.data() + at + 1) == spot_x &&
                                  net::get_u16(m.data() + at + 3) == spot_y && m[at + 5] == kVuzarivSide);
    }
  }
  EXPECT_TRUE(tower_sent) << "the new tower is in the list";
}

TEST_F(ClientCrusadeBuild, APlantedTowerStandsOnItsTileUntilTheWarEnds) {
  ASSERT_FALSE(chat("/dev crusade").messages.empty());
  ASSERT_FALSE(chat("/dev crusade spot").messages.empty());
  const int spot_x = record.crusade_site_x;
  const int spot_y = record.crusade_site_y;
  // The pointer is taken before the build and read again after it, so the later checks see the
  // change in the very cell that was empty here.
  const MapCell* cell = game.map_data->cell_at(spot_x, spot_y);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->object_type, 0);

  ASSERT_FALSE(build(spot_x, spot_y, kArrowGuardTower).messages.empty());
  EXPECT_EQ(cell->object_type, kArrowGuardTower) << "drawn with the tower's owner type";
  EXPECT_EQ(cell->object_id, dw::kFirstStructureObjectId);
  // The spot check is tried on the tower's own tile and then one tile east: the first is refused
  // as blocked, the second is free but too close to another tower, so the two rules are told apart
  // by their texts.
  begin_crusade_build_placement(game, kArrowGuardTower, 2);
  const char* refusal = check_crusade_build_spot(game, spot_x, spot_y);
  EXPECT_STREQ(refusal, crusade_build_text::kBlocked);
  refusal = check_crusade_build_spot(game, spot_x + 1, spot_y);
  ASSERT_NE(refusal, nullptr);
  EXPECT_STREQ(refusal, crusade_build_text::kTowerTooClose);
  crusade_build_placement() = CrusadeBuildPlacement{};

  // The server refuses the tile as well, should a request come anyway.
  EXPECT_TRUE(build(spot_x, spot_y, kManaCollector).messages.empty());
  EXPECT_EQ(connection.crusade.built.size(), 1u);
  EXPECT_EQ(cell->object_type, kArrowGuardTower);

  ASSERT_FALSE(chat("/dev crusade end").messages.empty());
  // The client's cell and the server's list are checked separately, as each side has to forget the
  // tower on its own.
  EXPECT_EQ(game.map_data->cell_at(spot_x, spot_y)->object_type, 0) << "gone with the war";
  EXPECT_TRUE(connection.crusade.built.empty());
}

TEST_F(ClientCrusadeBuild, DuringTheWarTheGuideMapDrawsTheDemoMapsStructures) {
  auto record_calls = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer(record_calls);
  ASSERT_TRUE(renderer.ok());
  // The game borrows the renderer that the recording scope set up, so the pointer is cleared at
  // the end of the test, before the scope closes.
  game.renderer = qm::shared::render::get_renderer();
  game.map_key = dw::kDemoMapKey;
  ConfigManager::get().display.zoomMap = false;
  DialogBox_GuideMap map(&game);

  ASSERT_FALSE(chat("/dev crusade").messages.empty());
  ASSERT_NE(get_game_screen()->crusade_active, 0);
  // This draw is made for the request it triggers: the store notes the map's name, and the test
  // then sends the request itself through ask_map.
  map.on_draw();
  EXPECT_EQ(crusade_structure_store().last_requested_map, dw::kDemoMapKey) << "the layer asked for its map";
  ASSERT_FALSE(ask_map(dw::kDemoMapKey).messages.empty());
  const std::vector<CrusadeStructure>* list = crusade_structure_store().published(dw::kDemoMapKey);
  ASSERT_NE(list, nullptr);
  // Two sides times two generator kinds make four checks, and a count of exactly 1 catches a
  // duplicate as well as a missing structure.
  for (const std::uint8_t side : {1, 2}) {
    for (const std::uint8_t kind : {kShieldGeneratorKind, kMagicGeneratorKind}) {
      EXPECT_EQ(std::count_if(list->begin(), list->end(),
                              [&](const CrusadeStructure& s) { return s.kind == kind && s.side == side; }),
                1)
          << int(kind) << " of side " << int(side);
    }
  }
  // Drawn a second time because the list was answered after the first draw; visible must now hold
  // as many structures as the published list.
  map.on_draw();
  EXPECT_EQ(crusade_structure_store().visible.size(), list->size()) << "every structure lies near the start";
  game.renderer = nullptr;
}

}  // namespace
