// The static-data exchange against the scripted game server: hashes at game
// entry, cache checks, replays, requests, reloads, the wait time-out and the
// item list.
#include "client/core/engine_glue/static_data_sync.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/core/static_data/config_cache.h"
#include "client/core/game_state.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::net;
using namespace qm::test;

// The client side of one run: game object state, session and the host that
// routes the session's static-data messages to the synchronisation.
struct ClientRun : INetSessionHost {
  // Connects nothing by itself; `start_client` does that. Tests that call the handlers directly
  // can therefore pass any port, even 0.
  explicit ClientRun(int port) {
    session.m_game_server_address = "127.0.0.1";
    session.m_game_server_port = port;
    session.m_character_name = "Hero";
    session.m_account_name = "acct";
    session.m_password = "secret";
  }
  // Builds a new object for each call. It works on references to the state held here, so one that
  // a test keeps and one made for an incoming message see the same progress.
  StaticDataSync sync() { return StaticDataSync(core, data, session, *this); }
  // The request is recorded and no mode changes, so tests can check exactly which changes were
  // asked for and how many.
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  void on_init_data(const std::uint8_t* b, std::size_t n) override { sync().on_init_data(b, n); }
  void on_static_data_message(std::uint32_t id, const std::uint8_t* b, std::size_t n) override {
    sync().on_static_data_message(id, b, n);
  }
  void clear_overlay() override { ++overlays_cleared; }
  // Text and kind are joined into one string, so a notice of kind 5 is compared as the text
  // followed by "/5".
  void show_notice(const std::string& text, std::uint8_t kind) override {
    notices.push_back(text + "/" + std::to_string(kind));
  }
  void set_login_result_code(std::string_view code) override { login_code = std::string(code); }

  // The world is entered by pointing `core.player` at `record`.
  void enter_world() { core.player = &record; }

  CoreGameState core;
  StaticDataState data;
  // Exists from the start but isn't reachable through `core.player` until `enter_world`, so tests
  // can run the same messages with and without a player in the world.
  CPlayer record;
  NetSessionState session;
  std::vector<std::uint8_t> modes;
  int overlays_cleared = 0;
  std::vector<std::string> notices;
  std::string login_code;
};

class StaticDataSyncTest : public ::testing::Test {
 protected:
  // The cache is a singleton and the family map is global. Pointing the cache at this test's
  // temporary directory keeps tables stored by one test from answering another.
  void SetUp() override {
    ConfigCache::get().init_at(cache_dir());
    npc_family_by_type().clear();
  }
  // Partly received images live in the singleton as well, and a test may end in the middle of a
  // table, so all eight are dropped.
  void TearDown() override {
    for (int n = 0; n < 8; ++n) ConfigCache::get().clear_pending(n);
  }
  std::string cache_dir() const { return (dir.path() / "cache").string(); }

  // Returns once both ends are secured. The extra rounds let messages of the connection phase
  // arrive before they are cleared, so what a test finds in `received` and `modes` was caused by
  // the test itself.
  std::unique_ptr<ClientRun> start_client() {
    auto run = std::make_unique<ClientRun>(server.port());
    NetSession(run->session, *run).connect_game_socket();
    EXPECT_TRUE(pump(*run, [&] { return run->session.m_game_socket->secured == 1 && server.secured(); }));
    for (int i = 0; i < 5; ++i) pump_once(*run);
    server.clear_received();
    run->modes.clear();
    return run;
  }
  // One round: the client polls its socket first, then the server handles what has arrived. An
  // answer from the server is therefore seen by the client in a later round at the earliest.
  void pump_once(ClientRun& run) {
    NetSession(run.session, run).poll_game_socket();
    server.pump(1);
  }
  // Gives up after 4000 rounds, so a message that never comes fails the test instead of hanging
  // it. The last call counts a condition that the final round fulfilled.
  template <typename Done>
  bool pump(ClientRun& run, Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      pump_once(run);
    }
    return done();
  }
  // Messages of `id` the server received so far.
  std::vector<Bytes> received(std::uint32_t id) {
    std::vector<Bytes> out;
    for (const Bytes& m : server.received())
      if (m.size() >= 4 && get_u32(m.data()) == id) out.push_back(m);
    return out;
  }
  bool wait_for(ClientRun& run, std::uint32_t id, std::size_t count) {
    return pump(run, [&] { return received(id).size() >= count; });
  }
  // Every table, complete in one message each.
  std::vector<Bytes> all_tables() const {
    Bytes attrs = attribute_message(1, {{2, 3, 4}});
    return {table_message(kMsgItemTable, {item_record(5, "Sword")}, 1),
            table_message(kMsgMagicTable, {spell_record(1, "Fire")}, 1),
            table_message(kMsgSkillTable, {skill_record(2, "Mining")}, 1),
            table_message(kMsgNpcTable, {npc_record(1, 10, "Slime", 0)}, 1),
            table_message(kMsgMapNameTable, {map_name_record("town", "Old Town")}, 1),
            balance_message(balance_payload({{"max_hp", "10", ""}}, {})),
            table_message(kMsgColorPalette, {palette_record(1, 1, 2, 3)}, 1),
            attrs};
  }

  // Sends the id and a 16-bit result, then waits for the client's request with its hashes. A
  // failed ASSERT leaves just this helper, so the calling test would carry on.
  void send_init_data(ClientRun& run) {
    Bytes init(6, 0);
    put_u32(init.data(), kMsgInitData);
    put_u16(init.data() + 4, kInitDataAccepted);
    server.send_message(init);
    ASSERT_TRUE(wait_for(run, kMsgInitDataRequest, 1));
  }

  TempDir dir;
  NetScriptedServer server;
};

// The eight flag bytes follow a 6-byte header, one per table, so table 7 is byte 13. `at` throws
// on a request that is too short instead of reading past it.
std::array<bool, 8> flags_of(const Bytes& request) {
  std::array<bool, 8> out{};
  for (int n = 0; n < 8; ++n) out[n] = request.at(6 + n) != 0;
  return out;
}

TEST_F(StaticDataSyncTest, FirstStartDownloadsEverythingSecondReplaysAndAsksOnlyForChanges) {
  {
    auto run = start_client();
    send_init_data(*run);
    const Bytes request = received(kMsgInitDataRequest).at(0);
    ASSERT_EQ(request.size(), kInitDataRequestSize);
    EXPECT_EQ(request[60], 38);
    EXPECT_EQ(read_text_field(request.data() + 6, 11), "Hero");
    // Each table has a 65-byte hash field, starting at 61 for table 0 and at 516 for table 7. A
    // field of 65 zeros is how the client says that it has no copy.
    for (int n = 0; n < 8; ++n) {
      EXPECT_EQ(std::count(request.begin() + 61 + 65 * n, request.begin() + 61 + 65 * (n + 1), 0), 65)
          << "table " << n << " has no cache yet";
    }
    EXPECT_EQ(run->modes, (std::vector<std::uint8_t>{kModeWaitInitData}));

    server.send_message(flags_message(kMsgCacheCheck, {}));
    ASSERT_TRUE(wait_for(*run, kMsgTableRequest, 1));
    const Bytes ask = received(kMsgTableRequest).at(0);
    EXPECT_EQ(ask.size(), kTableRequestSize);
    EXPECT_EQ(flags_of(ask), (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
    // Five tables have a wait state, although eight are requested. As the tests show, 2 follows a
    // request after a cache check, 1 a request from `ensure_config_table`, 3 a time-out and 0 an
    // arrived table.
    EXPECT_EQ(run->data.config_request_state, (std::array<std::uint8_t, 5>{2, 2, 2, 2, 2}));

    // Set before the tables arrive, because completing them clears the overlay just when the map
    // has been entered.
    run->data.map_entered = true;
    for (const Bytes& table : all_tables()) server.send_message(table);
    ASSERT_TRUE(pump(*run, [&] { return run->core.attribute_params.loaded; }));
    EXPECT_TRUE(run->data.static_data_complete);
    EXPECT_EQ(run->overlays_cleared, 1);
    EXPECT_EQ(run->data.config_request_state, (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(ConfigCache::get().get_hash(n).empty()) << n;
  }

  // Second start: the server changed table 7 only.
  ConfigCache::get().init_at(cache_dir());
  server.close_peer();
  auto run = start_client();
  send_init_data(*run);
  const Bytes request = received(kMsgInitDataRequest).at(0);
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(read_text_field(request.data() + 61 + 65 * n, 65), ConfigCache::get().get_hash(n)) << n;
    EXPECT_EQ(ConfigCache::get().get_hash(n).size(), 64u);
  }
  // True means the client's copy is current. The seven current tables are read back from their
  // files, which is why the item, map name and formula checks below pass without a table having
  // been sent.
  server.send_message(flags_message(kMsgCacheCheck, {true, true, true, true, true, true, true, false}));
  ASSERT_TRUE(wait_for(*run, kMsgTableRequest, 1));
  EXPECT_EQ(flags_of(received(kMsgTableRequest).at(0)),
            (std::array<bool, 8>{false, false, false, false, false, false, false, true}));
  ASSERT_NE(run->core.item_table[5], nullptr) << "replayed from the cache";
  EXPECT_EQ(run->core.item_table[5]->name, "Sword");
  EXPECT_EQ(run->core.map_name_overrides.at("town"), "Old Town");
  EXPECT_EQ(run->data.formulas.evaluate("max_hp", {}), 10);
  EXPECT_TRUE(ConfigCache::get().pending_image(0).empty()) << "a replay never refills the image";
}

TEST_F(StaticDataSyncTest, DamagedCacheFileIsDetectedAndRequested) {
  {
    // Never connects; it fills the cache by reading complete tables directly, so the client
    // started later finds files on disk.
    ClientRun seed(server.port());
    StaticDataTables tables(seed.core, seed.data);
    for (const Bytes& t : all_tables()) {
      const int table = config_table_of(get_u32(t.data()));
      ASSERT_TRUE(tables.read_table(table, t.data(), t.size()));
    }
  }
  {
    // Opening for both reading and writing changes one byte in place and keeps the file's length,
    // so the damage can't be noticed by size.
    std::fstream f(ConfigCache::get().file_path(2), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(84 + 10);
    f.put('X');
  }
  auto run = start_client();
  // The server calls every table current, so the request for table 2 can come only from the
  // client's own check of the file.
  server.send_message(flags_message(kMsgCacheCheck, {true, true, true, true, true, true, true, true}));
  ASSERT_TRUE(wait_for(*run, kMsgTableRequest, 1));
  EXPECT_EQ(flags_of(received(kMsgTableRequest).at(0)),
            (std::array<bool, 8>{false, false, true, false, false, false, false, false}));
  EXPECT_EQ(run->data.config_request_state, (std::array<std::uint8_t, 5>{0, 0, 2, 0, 0}));
  EXPECT_FALSE(run->data.static_data_complete);

  // The one outstanding table completes the set; the other seven were already loaded from the
  // cache.
  server.send_message(all_tables()[2]);
  ASSERT_TRUE(pump(*run, [&] { return run->data.static_data_complete; }));
  EXPECT_EQ(run->overlays_cleared, 0) << "the map was not entered yet";
}

TEST_F(StaticDataSyncTest, AllCurrentCompletesWithoutRequest) {
  {
    ClientRun seed(server.port());
    StaticDataTables tables(seed.core, seed.data);
    for (const Bytes& t : all_tables()) tables.read_table(config_table_of(get_u32(t.data())), t.data(), t.size());
  }
  auto run = start_client();
  run->data.map_entered = true;
  // Calls the handler directly with the 6-byte header and eight flags, 14 bytes in all. With
  // nothing to fetch, the data is complete before the call returns.
  run->sync().on_cache_check(flags_message(kMsgCacheCheck, {true, true, true, true, true, true, true, true}).data(), 14);
  EXPECT_TRUE(run->data.static_data_complete);
  EXPECT_EQ(run->overlays_cleared, 1);
  // A request sent by mistake would need some rounds to reach the server, so the check for silence
  // waits a little.
  for (int i = 0; i < 20; ++i) pump_once(*run);
  EXPECT_TRUE(received(kMsgTableRequest).empty());
}

TEST_F(StaticDataSyncTest, WaitingForATableTimesOutOnce) {
  FakeClock clock;
  auto run = start_client();
  StaticDataSync sync = run->sync();
  // With no stored copy the first call sends the request and returns false; the caller is expected
  // to ask again each frame until it gets true.
  EXPECT_FALSE(sync.ensure_config_table(1));
  EXPECT_EQ(run->data.config_request_state[1], 1) << "no stored copy";
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_FALSE(sync.ensure_config_table(1));
    clock.advance(100);
  }
  ASSERT_TRUE(wait_for(*run, kMsgTableRequest, 1));
  // More rounds for a second request to show up: the repeated calls while waiting must not send
  // another.
  for (int i = 0; i < 10; ++i) pump_once(*run);
  EXPECT_EQ(received(kMsgTableRequest).size(), 1u);
  EXPECT_EQ(flags_of(received(kMsgTableRequest).at(0)),
            (std::array<bool, 8>{false, true, false, false, false, false, false, false}));
  EXPECT_TRUE(run->modes.empty()) << "exactly 10000 ms is still waiting";
  // The first call past 10000 ms reports the lost connection and moves the state to 3. The
  // remaining calls still return false, but must not report it again.
  clock.advance(1);
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(sync.ensure_config_table(1));
  EXPECT_EQ(run->modes, (std::vector<std::uint8_t>{kModeConnectionLost}));
  EXPECT_EQ(run->session.m_disconnect_reason, "G:cfgTimeout");
  EXPECT_EQ(run->session.m_disconnect_code, 1);
  EXPECT_EQ(run->data.config_request_state[1], 3);

  // A table that arrives after the time-out is still accepted: the state goes from 3 back to 0 and
  // the same `sync` object now returns true.
  const Bytes spells = table_message(kMsgMagicTable, {spell_record(0, "Bolt")}, 1);
  run->sync().on_static_data_message(kMsgMagicTable, spells.data(), spells.size());
  EXPECT_TRUE(sync.ensure_config_table(1));
  EXPECT_EQ(run->data.config_request_state[1], 0);
}

TEST_F(StaticDataSyncTest, ReloadAndRefusedEntry) {
  auto run = start_client();
  run->enter_world();
  run->record.is_game_master = 1;
  run->core.palette_loaded = 1;
  run->core.palette[4] = {9, 9, 9, 255};
  // Stands for a download of table 6 that was under way. The reload must throw it away, or the new
  // packets would be appended to old bytes.
  ConfigCache::get().append_packet(6, Bytes{1, 2}.data(), 2);
  const Bytes reload = flags_message(kMsgReloadNotice, {false, false, false, false, false, false, true, false});
  run->sync().on_static_data_message(kMsgReloadNotice, reload.data(), reload.size());
  ASSERT_TRUE(wait_for(*run, kMsgTableRequest, 1));
  const Bytes ask = received(kMsgTableRequest).at(0);
  // Table 6 sits at byte 6 + 6 = 12. The count after it makes sure that no other table is
  // requested along with it.
  EXPECT_EQ(ask[12], 1);
  EXPECT_EQ(std::count(ask.begin() + 6, ask.end(), 1), 1);
  EXPECT_EQ(run->core.palette_loaded, 0);
  EXPECT_EQ(run->core.palette[4][0], 9) << "colours stay until overwritten";
  EXPECT_TRUE(ConfigCache::get().pending_image(6).empty());
  ASSERT_EQ(run->notices.size(), 1u);
  EXPECT_EQ(run->notices[0], std::string(kConfigReloadNotice) + "/5");
  // Covers a player who isn't a game master and then no player at all; the notice count must stay
  // at 1, and the null player must not be followed.
  for (const bool in_world : {true, false}) {
    run->record.is_game_master = 0;
    run->core.player = in_world ? &run->record : nullptr;
    run->sync().on_static_data_message(kMsgReloadNotice, reload.data(), reload.size());
    EXPECT_EQ(run->notices.size(), 1u) << "only a game master in the world is told";
  }

  Bytes refused(6, 0);
  put_u32(refused.data(), kMsgInitData);
  put_u16(refused.data() + 4, kInitDataRefused);
  run->sync().on_init_data(refused.data(), refused.size());
  EXPECT_EQ(run->login_code, "3J");
  EXPECT_EQ(run->modes.back(), kModeLoginResult);
}

class ItemListTest : public StaticDataSyncTest {
 protected:
  // The base setup has to run first, since reading an item table stores it in the cache, which
  // must already point at the temporary directory.
  void SetUp() override {
    StaticDataSyncTest::SetUp();
    run.enter_world();
    // Reads a complete table holding a single record. Definitions from earlier calls remain, so
    // the five calls add up.
    auto def = [&](std::int16_t id, std::uint8_t use_type, std::int8_t position, std::uint8_t category = 0) {
      const Bytes m = table_message(kMsgItemTable, {item_record(id, "def", use_type, position, category)}, 1);
      StaticDataTables(run.core, run.data).read_item_table(m.data(), m.size());
    };
    def(10, 1, 0);
    def(11, 0, 20);
    def(12, 0, 2);
    def(1109, 0, 12, 2);
    def(4996, 0, 11, 2);
  }
  void item_list(const Bytes& m) { run.sync().on_item_list(m.data(), m.size()); }
  // Port 0 is fine because this client never connects; the lists are handed straight to the
  // handler.
  ClientRun run{0};
};

TEST_F(ItemListTest, RebuildsInventoryWarehouseSpellsAndSkills) {
  // Skill 3 is the one definition present, so the list must copy the level into it and get past
  // the entries that have none.
  run.core.skill_table[3] = std::make_unique<CSkill>();
  // Warehouse and inventory are separate lists: slot 0 below belongs to the warehouse. The
  // trailing 1 and 44 are the values expected for the spells and the skill levels.
  item_list(item_list_message({{4, 10, true}, {6, 11, true}, {8, 12, true, 0, 33, 5}, {9, 1109, true, 3},
                               {12, 4996, true, 1}, {60, 12, false}},
                              {{0, 12, false, 2, 70, 9}, {0, 10}}, 1, 44));
  EXPECT_EQ(run.core.equipped_slot_by_position[14], 4) << "the torch";
  EXPECT_EQ(run.core.equipped_slot_by_position[2], 8);
  EXPECT_EQ(std::count(run.core.equipped_slot_by_position.begin(), run.core.equipped_slot_by_position.end(), 6), 0)
      << "equip position 20 is not linked";
  EXPECT_EQ(run.data.accessory_bonuses[1], 40);
  EXPECT_EQ(run.data.accessory_bonuses[5], 2);
  ASSERT_NE(run.record.inventory[8], nullptr);
  EXPECT_EQ(run.record.inventory[8]->durability, 33);
  EXPECT_EQ(run.record.inventory[8]->count, 5u);
  EXPECT_EQ(run.record.inventory[8]->x, 11);
  // The order entry of a filled slot is its own number; an empty slot has -1.
  EXPECT_EQ(run.data.inventory_order[8], 8);
  EXPECT_EQ(run.data.inventory_order[0], -1);
  ASSERT_NE(run.record.warehouse[0], nullptr);
  EXPECT_EQ(run.record.warehouse[0]->id, 12);
  EXPECT_EQ(run.record.warehouse[0]->durability, 70);
  EXPECT_EQ(run.record.warehouse[0]->upgrade_level(), 2);
  EXPECT_EQ(run.record.warehouse[0]->count, 9u);
  EXPECT_EQ(run.record.warehouse[1]->x, 40);
  EXPECT_EQ(run.record.warehouse[1]->y, 30);
  // The checks use high indexes, 99 and 59, so reading only the first few entries wouldn't pass.
  EXPECT_EQ(run.record.spells_known[99], 1);
  EXPECT_EQ(run.record.skill_levels[59], 44);
  EXPECT_EQ(run.core.skill_table[3]->level, 44);
  EXPECT_EQ(run.core.items_reloaded, 1);

  // A list replaces everything: slot 8 and the warehouse aren't mentioned in it and must be empty
  // afterwards.
  item_list(item_list_message({{4, 10, false}, {4, 12, true}}, {}));
  EXPECT_EQ(run.record.inventory[4]->id, 12) << "the second record for a slot replaces the first";
  EXPECT_EQ(run.record.inventory[8], nullptr);
  EXPECT_EQ(run.record.warehouse[0], nullptr);
}

TEST_F(ItemListTest, ShortListKeepsItemsAndTheirLinks) {
  item_list(item_list_message({{4, 10, true}}, {}));
  ASSERT_EQ(run.core.equipped_slot_by_position[14], 4);
  Bytes cut = item_list_message({{5, 12, true}}, {});
  // One byte short is enough to refuse the list. The length must be checked before anything is
  // reset, or the old item in slot 4 and its link would be lost.
  cut.pop_back();
  item_list(cut);
  EXPECT_NE(run.record.inventory[4], nullptr);
  EXPECT_EQ(run.core.equipped_slot_by_position[14], 4);
  EXPECT_EQ(run.data.inventory_order[4], 4);
  item_list(Bytes{0xDD, 0x14, 0xA3, 0x0F, 0, 0, 200});
  EXPECT_NE(run.record.inventory[4], nullptr);

  run.core.player = nullptr;
  // The capture has to exist before the call whose log line it should count.
  LogCapture log;
  item_list(item_list_message({}, {}));
  // The links live in the game state and can be reset without a player, while the items belong to
  // the player's record, which the handler can't reach here.
  EXPECT_EQ(run.core.equipped_slot_by_position[14], -1) << "without a player only the resets run";
  EXPECT_NE(run.record.inventory[4], nullptr);
  EXPECT_EQ(log.count_in("client.log", kItemListWithoutPlayer), 1u);
}

}  // namespace
