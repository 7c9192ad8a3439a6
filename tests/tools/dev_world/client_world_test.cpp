// The game's own world code on the server's answers: map enter puts the
// player and the NPCs where the server keeps them, confirmed steps keep the
// client's predicted player and the NPCs in place (also through the stale-
// object sweep), a refused step puts the player back on the server's tile,
// and the stats the server sends fill the hotbar's bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/spells/spell_catalog.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/travel_offer.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientWorld : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    TravelManager::instance().reset();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    ConfigManager::get().movementLab = ConfigManager::MovementLabSection{};
    prepare(dw::GameConnection::Phase::in_map);
    ASSERT_EQ(connection.npcs.size(), dw::kNpcKindsAroundPlayer);
  }

  void enter_map() {
    // The NPC types come first, as in a session: the client draws NPCs by them.
    read_server_tables();
    dw::PlayerView view;
    view.object_id = connection.object_id;
    view.player_type = connection.player_type;
    view.name = "Alba";
    view.tile = start;
    const Bytes enter = dw::map_enter_bytes(view, connection.npcs);
    game.on_map_enter(enter.data(), enter.size());
  }
  // A direction with `steps` open tiles in a row from `from`, none an NPC's.
  int open_direction(dw::Tile from, int steps) const {
    for (int d = 1; d <= 8; ++d) {
      bool clear = true;
      for (int i = 1; i <= steps && clear; ++i) {
        const dw::Tile t{from.x + direction_tile_step(d).x * i, from.y + direction_tile_step(d).y * i};
        clear = map->walkable(t.x, t.y);
        for (const dw::NpcPlace& npc : connection.npcs) clear = clear && !(npc.tile == t);
      }
      if (clear) return d;
    }
    return 0;
  }
  // The client takes one step toward `to` and the server answers it.
  void step_to(dw::Tile to) {
    const dw::Tile from{record.x, record.y};
    record.action = 1;
    record.dest_x = to.x;
    record.dest_y = to.y;
    record.ready = 1;
    game.step_action(0);
    ASSERT_FALSE(game.predicted_steps.empty()) << "the client stepped";
    MotionMessage request{};
    make_motion_message(request, 1, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y),
                        record.direction, 0, 0, 0, game.predicted_steps.back().counter);
    const dw::Reply reply = service->handle(connection, Bytes(request.begin(), request.end()), 0);
    ASSERT_EQ(reply.messages.size(), 1u);
    game.on_motion_reply(reply.messages[0].data(), reply.messages[0].size());
  }
  const MapCell& cell(dw::Tile t) { return *game.map_data->cell_at(t.x, t.y); }
  void expect_npcs_in_place() {
    for (const dw::NpcPlace& npc : connection.npcs) {
      EXPECT_EQ(cell(npc.tile).object_id, npc.object_id) << "NPC " << npc.object_id;
    }
  }

};

TEST_F(ClientWorld, MapEnterPlacesThePlayerAndTheNpcsOnTheServersTiles) {
  enter_map();
  EXPECT_EQ((dw::Tile{record.x, record.y}), start);
  EXPECT_EQ(record.object_id, dw::kPlayerObjectId);
  EXPECT_EQ(record.hp, dw::kPlayerHitPoints);
  EXPECT_EQ(game.map_data->map_size_x, dw::kDemoMapSize) << "the client opened the same map file";
  EXPECT_EQ(cell(start).name, "Alba");
  EXPECT_EQ(cell(start).object_id, dw::kPlayerObjectId);
  expect_npcs_in_place();
  for (const dw::NpcPlace& npc : connection.npcs) {
    EXPECT_TRUE(game.map_data->tile_at(npc.tile.x, npc.tile.y)->walkable) << "the client agrees the tile is open";
    EXPECT_EQ(cell(npc.tile).object_type, dw::kDemoNpcKinds[npc.kind].owner_type) << "drawn as its kind";
  }
}

// The stats after map enter, over the server's balance formulas: every bar
// of the hotbar full but experience, which is part way to the next level.
TEST_F(ClientWorld, TheStatsFillTheVitalBarsAndPartOfTheExperienceBar) {
  enter_map();
  const Bytes stats = dw::player_stats_bytes();
  game.on_player_stats(stats.data(), stats.size());
  EXPECT_EQ(game.calc_max_hp(), dw::kPlayerHitPoints);
  EXPECT_EQ(game.calc_max_mp(), dw::kDemoMaxMp);
  EXPECT_EQ(game.calc_max_sp(), dw::kDemoMaxSp);
  EXPECT_EQ(record.hp, game.calc_max_hp());
  EXPECT_EQ(record.mp, game.calc_max_mp());
  EXPECT_EQ(record.sp, game.calc_max_sp());
  EXPECT_EQ(record.level, dw::kDemoLevel);
  EXPECT_GT(record.experience, 0u);
  EXPECT_LT(record.experience, static_cast<std::uint32_t>(game.calc_level_exp(record.level + 1)));
}

TEST_F(ClientWorld, ConfirmedStepsKeepThePlayerAndTheNpcsThroughTheSweep) {
  enter_map();
  const int d = open_direction(start, 3);
  ASSERT_NE(d, 0);
  dw::Tile at = start;
  // Steps more than a second apart let the client's stale-object sweep run.
  for (int i = 0; i < 3; ++i) {
    now += 1200;
    at = {at.x + direction_tile_step(d).x, at.y + direction_tile_step(d).y};
    step_to(at);
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ((dw::Tile{record.x, record.y}), at);
    EXPECT_EQ((dw::Tile{connection.tile_x, connection.tile_y}), at) << "server and client agree";
    EXPECT_EQ(cell(at).name, "Alba");
    EXPECT_TRUE(game.predicted_steps.empty()) << "the confirmation matched the step";
    expect_npcs_in_place();
  }
}

TEST_F(ClientWorld, ARefusedStepPutsThePlayerBackOnTheServersTile) {
  enter_map();
  const int d = open_direction(start, 2);
  ASSERT_NE(d, 0);
  const dw::Tile one{start.x + direction_tile_step(d).x, start.y + direction_tile_step(d).y};
  const dw::Tile two{one.x + direction_tile_step(d).x, one.y + direction_tile_step(d).y};
  step_to(one);
  ASSERT_EQ((dw::Tile{record.x, record.y}), one);
  // The server lost the first step: the next one starts two tiles away from it.
  connection.tile_x = start.x;
  connection.tile_y = start.y;
  now += 500;
  step_to(two);
  EXPECT_EQ(world.record.lines().back(),
            "walk-refused " + std::to_string(two.x) + " " + std::to_string(two.y) + " not-adjacent");
  EXPECT_EQ((dw::Tile{record.x, record.y}), start);
  EXPECT_EQ(record.pending_commands, 0);
  EXPECT_EQ(record.ready, 1);
}

// What the server sends after map enter, through the game's own message
// entry: the item list clears the learned spells, the notice after it
// teaches one, and the spell book lists it.
TEST_F(ClientWorld, TheSpellTaughtOnEntryIsListedInTheSpellBook) {
  enter_map();
  connection.phase = dw::GameConnection::Phase::entered;
  connection.cache_checked = true;
  // A request for no table: the client's caches were all current.
  Bytes request(qm::shared::net::kTableRequestSize);
  qm::shared::net::make_table_request(request.data(), qm::shared::net::TableFlags{});
  const dw::Reply reply = service->handle(connection, request, 0);
  ASSERT_FALSE(reply.close);
  record.spells_known[5] = 1;
  for (const Bytes& m : reply.messages) {
    if (dw::test_world::id_of(m) != qm::shared::net::kMsgMapEnter) game.on_game_message(m.size(), m.data());
  }
  EXPECT_EQ(record.spells_known[5], 0) << "the item list cleared what was learned before";
  for (const dw::DemoSpell& spell : dw::kDemoSpells) {
    EXPECT_NE(record.spells_known[static_cast<std::size_t>(spell.id)], 0) << spell.name;
  }
  // The catalogue the world generator writes names them.
  ASSERT_TRUE(SpellCatalog::instance().parse(dw::spells_json()));
  auto* book = dynamic_cast<DialogBox_Magic*>(get_game_screen()->dialogs()->get_dialog(DialogBox_Magic::kId));
  ASSERT_NE(book, nullptr);
  const std::vector<std::pair<int, std::vector<int>>> views = {
      {DialogBox_Magic::kElements, {0, 1, 10, 12, 40}},
      {DialogBox_Magic::kSearch, {1, 0, 12, 10, 74, 79, 30, 31, 40, 41}}};
  for (const auto& [view, expected] : views) {
    book->view_mode = view;
    std::vector<int> ids;
    for (const SpellEntry* entry : book->build_spell_list()) ids.push_back(entry->id);
    EXPECT_EQ(ids, expected) << "view " << view;
  }
  book->on_enable(1, 0, 0, nullptr);
  ASSERT_EQ(book->build_spell_list().size(), 2u) << "circle I holds two of them";
}

TEST_F(ClientWorld, TheTeleportDestinationsSentAfterMapEnterAreTaken) {
  enter_map();
  ASSERT_EQ(TravelManager::instance().destination_count, 0);
  connection.phase = dw::GameConnection::Phase::entered;
  connection.cache_checked = true;
  Bytes request(qm::shared::net::kTableRequestSize);
  qm::shared::net::make_table_request(request.data(), qm::shared::net::TableFlags{});
  const dw::Reply reply = service->handle(connection, request, 0);
  ASSERT_FALSE(reply.close);
  std::vector<std::uint32_t> ids;
  for (const Bytes& m : reply.messages) ids.push_back(dw::test_world::id_of(m));
  const auto enter = std::find(ids.begin(), ids.end(), qm::shared::net::kMsgMapEnter);
  const auto offer = std::find(ids.begin(), ids.end(), travel::kMsgDestinationList);
  ASSERT_NE(offer, ids.end());
  EXPECT_LT(enter, offer) << "the list follows map enter";
  for (const Bytes& m : reply.messages) {
    if (dw::test_world::id_of(m) != qm::shared::net::kMsgMapEnter) game.on_game_message(m.size(), m.data());
  }
  const TravelManager& travel = TravelManager::instance();
  ASSERT_EQ(travel.destination_count, static_cast<std::int32_t>(dw::kDemoDestinations.size()));
  for (std::size_t i = 0; i < dw::kDemoDestinations.size(); ++i) {
    EXPECT_EQ(travel.destinations[i].id, dw::kDemoDestinations[i].id);
    EXPECT_EQ(travel.destinations[i].map_key, dw::kDemoDestinations[i].map_key);
    EXPECT_EQ(travel.destinations[i].value1, dw::kDemoDestinations[i].value1);
    EXPECT_EQ(travel.destinations[i].cost, dw::kDemoDestinations[i].cost);
  }
}

}  // namespace
