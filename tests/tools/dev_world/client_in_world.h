// The game's own client code in the generated demo world, next to the game
// service that answers it: the world written from a seed, the game screen
// current, a connection of Alba's standing on the open tile nearest the
// map's middle, and the server's static-data tables read the client's way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/net/messages.h"
#include "client/net/static_data_messages.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world::test_world {

class ClientInWorld : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSeed = 9;

  // Writes the world and stands the connection in `phase`; the clock reads
  // `now`.
  void prepare(GameConnection::Phase phase) {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    generate_demo_world(dir.path(), kSeed);
    map = std::make_unique<DemoMap>(DemoMap::load(dir.path()));
    service = std::make_unique<GameService>(world.accounts, *map, world.tickets, world.record);
    game.map_data = std::make_unique<CMapData>(&game);
    game.m_character_name = "Alba";
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    game.player = &record;

    ASSERT_TRUE(nearest_open_tile(*map, {32, 32}, start));
    connection.phase = phase;
    connection.account = "alba";
    connection.character = "Alba";
    connection.object_id = kPlayerObjectId;
    connection.player_type = 4;
    connection.tile_x = start.x;
    connection.tile_y = start.y;
    connection.npcs = place_npcs(*map, start);
  }
  void TearDown() override {
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
    game.player = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // Every table the server sends, through the client's table reader.
  void read_server_tables() {
    ConfigCache::get().init_at((dir.path() / "cache").string());
    StaticDataTables tables(game, game);
    for (int n = 0; n < kStaticTableCount; ++n) {
      for (const Bytes& m : server_tables().messages[n]) ASSERT_TRUE(tables.read_table(n, m.data(), m.size()));
    }
  }

  // With the connection entered and its cache checked: the server's tables,
  // then its answer to a table request for none (every cache current),
  // through the game's own message entry.
  void enter_world() {
    read_server_tables();
    Bytes request(qm::shared::net::kTableRequestSize);
    qm::shared::net::make_table_request(request.data(), qm::shared::net::TableFlags{});
    const Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      if (id_of(m) == qm::shared::net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }

  // The server's answer, handed to the game's own message entry.
  Reply to_client(Reply reply) {
    for (const Bytes& m : reply.messages) game.on_game_message(m.size(), m.data());
    return reply;
  }
  // A chat line of Alba's from the start tile at 6000 ms, answered into the game.
  Reply chat(const std::string& line) {
    return to_client(service->handle(
        connection, make_chat_plain(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), "Alba", line),
        6000));
  }

  std::int64_t now = 1000;
  qm::test::SettingsHome home;
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  GameWorld world;
  std::unique_ptr<DemoMap> map;
  std::unique_ptr<GameService> service;
  GameConnection connection;
  Tile start;
  qm::test::TestGame game;
  CPlayer record;
};

// In the world with item names from the server's table and no locks left in
// the bag, for the windows that hand items to the server. The game clock
// starts at 5000 ms: the windows read a time of 0 as "never".
class ClientWithBag : public ClientInWorld {
 protected:
  void SetUp() override {
    prepare(GameConnection::Phase::entered);
    connection.cache_checked = true;
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    InventoryManager::instance().reset();
    enter_world();
    game.now_ms = 5000;
  }
  void TearDown() override {
    InventoryManager::instance().reset();
    ItemTextBuilder::instance().set_item_table(nullptr);
    ClientInWorld::TearDown();
  }
};

}  // namespace qm::dev_world::test_world
