// The game server's phases against the client's own builders and readers:
// the entry by ticket, the static-data exchange, map enter and the item list,
// each refusal, and one player at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/core/game_state.h"
#include "client/core/static_data/item_list.h"
#include "tools/dev_world/event_schedule_service.h"
#include "tools/dev_world/skill_service.h"
#include "tools/dev_world/spell_service.h"
#include "client/core/static_data/static_data_state.h"
#include "client/net/map_enter.h"
#include "tools/dev_world/title_service.h"
#include "client/net/static_data_messages.h"
#include "client/windows/items/item.h"
#include "client/windows/items/travel_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/enchant_service.h"
#include "tools/dev_world/travel_offer.h"
#include "tools/dev_world/weekly_top_service.h"
#include "tools/dev_world/world_view.h"

namespace {

// The achievement pages, sent just before the destinations that end the entry.
constexpr std::size_t kAchievementPages = 2;


namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;
using world_events::kMsgWorldEvent;
// The player stats message, which the game screen routes by this id.
constexpr std::uint32_t kMsgPlayerStats = 0x0FA40000;

std::vector<std::uint32_t> ids_of(const dw::Reply& reply) {
  std::vector<std::uint32_t> ids;
  for (const Bytes& m : reply.messages) ids.push_back(id_of(m));
  return ids;
}

Bytes table_request(const net::TableFlags& flags) {
  Bytes out(net::kTableRequestSize);
  net::make_table_request(out.data(), flags);
  return out;
}

class GameEntry : public ::testing::Test {
 protected:
  std::string last_line() const { return world.record.lines().empty() ? "" : world.record.lines().back(); }
  // A ticket for alba's character, as the login side hands it out.
  std::string ticket(std::uint64_t now = 1000) { return world.tickets.issue("alba", "Alba", now); }

  GameWorld world;
  dw::GameConnection connection;
};

TEST_F(GameEntry, TheRoadFromEntryToMapEnterInTheClientsOrder) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  const dw::DemoCharacter* alba = world.accounts.character_of("alba");
  ASSERT_NE(alba, nullptr);
  const std::string good = ticket();

  struct Step {
    const char* what;
    Bytes request;
    std::vector<std::uint32_t> reply_ids;
    std::vector<std::string> record_stages;
  };
  std::vector<std::uint32_t> tables_then_map;
  for (const auto& table : dw::server_tables().messages) {
    for (const Bytes& m : table) tables_then_map.push_back(id_of(m));
  }
  tables_then_map.push_back(net::kMsgMapEnter);
  // The two items beside the arrival tile.
  tables_then_map.push_back(kMsgWorldEvent);
  tables_then_map.push_back(kMsgWorldEvent);
  tables_then_map.push_back(net::kMsgNotify);  // and the old grave there
  tables_then_map.push_back(kMsgPlayerStats);
  tables_then_map.push_back(net::kMsgItemList);
  tables_then_map.push_back(net::kMsgNotify);  // the title counters
  tables_then_map.push_back(net::kMsgNotify);
  tables_then_map.push_back(net::kMsgNotify);  // the pet list
  tables_then_map.push_back(dw::kObjectEventId);  // the equipped pet beside the player
  tables_then_map.push_back(net::kMsgNotify);  // the talent tree state
  tables_then_map.push_back(net::kMsgNotify);  // and its configuration
  tables_then_map.push_back(net::kMsgNotify);  // the recipe list in two parts
  tables_then_map.push_back(net::kMsgNotify);
  tables_then_map.push_back(net::kMsgNotify);  // the majestic points
  tables_then_map.push_back(net::kMsgNotify);  // the trial's counters
  for (std::size_t i = 0; i < dw::material_arrival(dw::demo_materials()).size(); ++i) {
    tables_then_map.push_back(net::kMsgNotify);  // material counts, recoverable items
  }
  tables_then_map.push_back(net::kMsgNotify);  // the new-mail notice
  tables_then_map.push_back(mail::kReplyId);   // and the mail list
  // The achievement pages just before the destinations.
  for (std::size_t i = 0; i < kAchievementPages; ++i) tables_then_map.push_back(net::kMsgNotify);
  tables_then_map.push_back(dw::kNpcMarkList);  // the quest officer's mark
  tables_then_map.push_back(travel::kMsgDestinationList);
  tables_then_map.push_back(net::kMsgNotify);  // the tutorial's progress
  // The event schedule ends the entry.
  const std::size_t schedule = dw::event_schedule_messages(0).size();
  tables_then_map.insert(tables_then_map.end(), schedule, net::kMsgNotify);
  tables_then_map.push_back(net::kMsgNotify);  // the week's top players beside the arrival
  tables_then_map.push_back(net::kMsgNotify);  // the teleport panel's destinations
  const std::vector<Step> road = {
      {"game entry", entry_message("Alba", "alba", good, "alba-dev"), {net::kMsgInitData}, {"game-entry"}},
      {"init-data request without caches", init_data_request("Alba", "alba"), {net::kMsgCacheCheck},
       {"init-data", "cache-check"}},
      {"table request for all eight", table_request({true, true, true, true, true, true, true, true}),
       tables_then_map, {"tables", "map-enter", "item-list", "spell-learned", "pet", "pet", "recipes", "dev"}},
  };
  std::vector<Bytes> replies;
  for (const Step& step : road) {
    SCOPED_TRACE(step.what);
    const std::size_t lines_before = world.record.lines().size();
    const dw::Reply reply = world.service.handle(connection, step.request, 2000);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(ids_of(reply), step.reply_ids);
    ASSERT_EQ(world.record.lines().size(), lines_before + step.record_stages.size());
    for (std::size_t i = 0; i < step.record_stages.size(); ++i) {
      const std::string& line = world.record.lines()[lines_before + i];
      EXPECT_EQ(line.substr(0, line.find(' ')), step.record_stages[i]);
    }
    replies.insert(replies.end(), reply.messages.begin(), reply.messages.end());
  }
  // Last of all the teleport panel's destinations and the week's top
  // players, then the rest is counted from before the schedule.
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(type_of(replies.back()), 3173);
  replies.pop_back();
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(type_of(replies.back()), dw::kWeeklyTopNotice);
  replies.pop_back();
  ASSERT_GT(replies.size(), schedule);
  for (std::size_t i = replies.size() - schedule; i < replies.size(); ++i) EXPECT_EQ(type_of(replies[i]), 3174);
  replies.resize(replies.size() - schedule);
  // Before it, the tutorial's progress: a new player starts at its first step.
  ASSERT_EQ(type_of(replies.back()), 3220);
  ASSERT_EQ(replies.back().size(), 16u);
  EXPECT_EQ(i16_at(replies.back(), 6), 0) << "the first step";
  EXPECT_EQ(replies.back()[8], 0) << "not finished";
  replies.pop_back();
  // Just before the destinations, the quest officer's mark.
  ASSERT_GE(replies.size(), 2u);
  ASSERT_EQ(id_of(replies.at(replies.size() - 2)), dw::kNpcMarkList);
  EXPECT_EQ(replies.at(replies.size() - 2), dw::npc_marks_bytes(connection.npcs));
  replies.erase(replies.end() - 2);

  EXPECT_EQ(type_of(replies.at(0)), net::kInitDataAccepted);
  const Bytes& check = replies.at(1);
  ASSERT_GE(check.size(), 14u);
  EXPECT_TRUE(std::all_of(check.begin() + 6, check.begin() + 14, [](std::uint8_t b) { return b == 0; }))
      << "no cache is current";
  EXPECT_EQ(world.record.lines().at(2), "cache-check 0/8 current");
  EXPECT_EQ(world.record.lines().at(3), "tables 8");

  // Map enter, read by the client's reader. The old grave, the title counters, the pet
  // beside the player, the recipes, the trial's counters, the material
  // counts, the recoverable items and the mail come just before the
  // destinations.
  const std::size_t materials = dw::material_arrival(dw::demo_materials()).size();
  const Bytes& enter = replies.at(replies.size() - kAchievementPages - 19 - materials);
  const auto m = net::read_map_enter(enter.data(), enter.size());
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->map_key, dw::kDemoMapKey);
  EXPECT_EQ(net::map_file_path(m->map_key).value_or(""), dw::kDemoMapPath);
  const dw::Tile player{m->view_x + dw::kMapEnterPlayerX, m->view_y + dw::kMapEnterPlayerY};
  EXPECT_EQ(player, (dw::Tile{connection.tile_x, connection.tile_y}));
  EXPECT_TRUE(world.map.walkable(player.x, player.y));
  EXPECT_EQ(world.record.lines().at(4),
            "map-enter " + std::string(dw::kDemoMapKey) + " " + std::to_string(player.x) + " " + std::to_string(player.y));
  EXPECT_GT(m->hit_points, 0) << "a player with no hit points is dead";
  EXPECT_NE(m->view_places_player, 0) << "the view block places the player";
  EXPECT_EQ(m->object_id, connection.object_id);
  EXPECT_LT(m->object_id, net::kFirstNpcObjectId);
  EXPECT_EQ(m->player_type, dw::player_type_of(alba->gender, alba->appearance));

  // Its view block, read by the client's decoder around the tile map enter names.
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink),
            net::ViewBlockResult::kComplete);
  EXPECT_EQ(sink.others, 0);
  // The kinds around the player, then the Fisherman a little way off.
  ASSERT_EQ(sink.objects.size(), 1 + dw::kNpcKindsAroundPlayer + 1);
  EXPECT_EQ(sink.objects[0].object.name, "Alba");
  EXPECT_EQ(sink.objects[0].object.object_id, m->object_id);
  EXPECT_EQ((dw::Tile{sink.objects[0].x, sink.objects[0].y}), player);
  std::vector<std::int16_t> sprites;
  for (std::size_t i = 1; i < sink.objects.size(); ++i) {
    const SeenObject& npc = sink.objects[i];
    SCOPED_TRACE(npc.object.name);
    EXPECT_TRUE(npc.object.is_npc);
    EXPECT_TRUE(world.map.walkable(npc.x, npc.y));
    EXPECT_NE((dw::Tile{npc.x, npc.y}), player);
    EXPECT_LE(std::max(std::abs(npc.x - player.x), std::abs(npc.y - player.y)), i <= 3 ? 4 : 8);
    EXPECT_EQ(connection.npcs.at(i - 1).tile, (dw::Tile{npc.x, npc.y})) << "the server keeps them occupied";
    sprites.push_back(npc.object.sprite_type);
  }
  EXPECT_EQ(sprites, (std::vector<std::int16_t>{10, 15, 21, 24, 25, 19, 25, 20, 26, 21, 94, 90, 114, 67}));

  // The bag the client reads: the item list's fixed part and one 109-byte
  // record for each of the bag's items, among them the potions the
  // hotbar's health socket shows.
  {
    const Bytes& list = replies.at(replies.size() - kAchievementPages - 14 - materials);
    ASSERT_EQ(id_of(list), net::kMsgItemList);
    EXPECT_EQ(list.size(), 169u + 22u * 109u) << "the bag's item list";
    auto core = std::make_unique<CoreGameState>();
    auto data = std::make_unique<StaticDataState>();
    auto carrier = std::make_unique<CPlayer>();
    ASSERT_TRUE(net::apply_item_list(*core, *data, *carrier, list.data(), list.size()));
    const auto potions = std::find_if(carrier->inventory.begin(), carrier->inventory.end(),
                                      [](const auto& item) { return item != nullptr && item->id == dw::kDemoPotion; });
    ASSERT_NE(potions, carrier->inventory.end());
    EXPECT_GT((*potions)->count, 1u);
    // The three demo spells and the trap kinds' spells learned, nothing
    // else; the demo skills' mastery.
    int learned = 0;
    for (std::uint8_t known : carrier->spells_known) learned += known != 0;
    EXPECT_EQ(learned, static_cast<int>(dw::kDemoSpells.size() + dw::kDemoTrapSpells.size()));
    for (const dw::DemoSpell& spell : dw::kDemoSpells) {
      EXPECT_NE(carrier->spells_known[static_cast<std::size_t>(spell.id)], 0) << spell.name;
    }
    for (const dw::DemoTrapSpell& spell : dw::kDemoTrapSpells) {
      EXPECT_NE(carrier->spells_known[static_cast<std::size_t>(spell.id)], 0) << spell.name;
    }
    for (const dw::DemoSkill& skill : dw::kDemoSkills) {
      EXPECT_EQ(carrier->skill_levels[static_cast<std::size_t>(skill.id)], skill.mastery) << skill.name;
    }
    EXPECT_EQ(carrier->skill_levels[20], dw::kDemoEnchantingMastery) << "Enchanting";
    EXPECT_EQ(carrier->skill_levels[dw::kMagicSkill], dw::kDemoMagicMastery) << "the sorcerer teaches";
  }
  // After the list, which clears the learned spells: the notice teaching one.
  // The mail notice and list (two) stand between the store and the destinations.
  const std::size_t tail = materials + 2;
  // The title counters first, with the worn title.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 11 - tail)), dw::kTitleCountersNotice);
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 10 - tail)), 2832);
  // Then the pet list, and the equipped pet standing beside the player.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 9 - tail)), 3011);
  EXPECT_EQ(id_of(replies.at(replies.size() - kAchievementPages - 8 - tail)), dw::kObjectEventId);
  // Then the talent tree's state and configuration.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 7 - tail)), 3223);
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 6 - tail)), 3224);
  // The crafting recipes in two parts.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 5 - tail)), 3178);
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 4 - tail)), 3178);
  // Then the majestic points the upgrade tab's DK set and pendant pages use.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 3 - tail)), 2980);
  // Then the trial's counters the quest log's trial tab shows.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 2 - tail)), 3160);
  // Then the enchanting store: counts, then the recovery list.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 1 - tail)), 3591);
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 4)), 3593);
  // Then the new mail from Bram and the list the mail badge counts.
  EXPECT_EQ(type_of(replies.at(replies.size() - kAchievementPages - 3)), 3024);
  EXPECT_EQ(id_of(replies.at(replies.size() - kAchievementPages - 2)), mail::kReplyId);
  // Last, the teleport destinations, read by the client's reader.
  const Bytes& offer = replies.back();
  const travel::DestinationList destinations = travel::read_destination_list(offer.data(), offer.size());
  EXPECT_FALSE(destinations.cut_short);
  ASSERT_EQ(destinations.count, dw::kDemoDestinations.size());
  for (std::size_t i = 0; i < destinations.count; ++i) {
    EXPECT_EQ(destinations.entries[i].id, dw::kDemoDestinations[i].id);
    EXPECT_EQ(destinations.entries[i].map_key, dw::kDemoDestinations[i].map_key);
    EXPECT_EQ(destinations.entries[i].cost, dw::kDemoDestinations[i].cost);
  }
  const std::vector<std::string>& lines = world.record.lines();
  EXPECT_EQ(lines.at(lines.size() - 2), "recipes 3 in 2 messages");
  EXPECT_EQ(lines.back().rfind("dev weekly-top ", 0), 0u) << lines.back();
  EXPECT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
}

TEST_F(GameEntry, CurrentCachesGetMapEnterAtOnceAndLaterRequestsOnlyTheirTables) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  ASSERT_EQ(ids_of(world.service.handle(connection, entry_message("Alba", "alba", ticket()), 2000)),
            std::vector<std::uint32_t>{net::kMsgInitData});
  const dw::Reply check = world.service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
  std::vector<std::uint32_t> at_once = {net::kMsgCacheCheck, net::kMsgMapEnter, kMsgWorldEvent, kMsgWorldEvent,
                                        // the old grave by the arrival
                                        net::kMsgNotify,
                                        kMsgPlayerStats,      net::kMsgItemList,
                                        // the title counters
                                        net::kMsgNotify,      net::kMsgNotify, net::kMsgNotify,
                                        // the equipped pet beside the player
                                        dw::kObjectEventId,
                                        // the talent tree's state and configuration
                                        net::kMsgNotify,      net::kMsgNotify,
                                        net::kMsgNotify,      net::kMsgNotify,   net::kMsgNotify,
                                        // the trial's counters
                                        net::kMsgNotify};
  at_once.insert(at_once.end(), dw::material_arrival(dw::demo_materials()).size(), net::kMsgNotify);
  at_once.push_back(net::kMsgNotify);  // the new-mail notice
  at_once.push_back(mail::kReplyId);   // and the mail list
  at_once.insert(at_once.end(), kAchievementPages, net::kMsgNotify);
  at_once.push_back(dw::kNpcMarkList);  // the quest officer's mark
  at_once.push_back(travel::kMsgDestinationList);
  at_once.push_back(net::kMsgNotify);  // the tutorial's progress
  at_once.insert(at_once.end(), dw::event_schedule_messages(0).size(), net::kMsgNotify);  // the event schedule
  at_once.push_back(net::kMsgNotify);  // the week's top players
  at_once.push_back(net::kMsgNotify);  // the teleport panel's destinations
  EXPECT_EQ(ids_of(check), at_once);
  EXPECT_TRUE(std::all_of(check.messages[0].begin() + 6, check.messages[0].begin() + 14,
                          [](std::uint8_t b) { return b == 1; }));
  EXPECT_EQ(world.record.lines().at(2), "cache-check 8/8 current");

  // A cache file that failed to replay is asked for again from the map: only
  // that table comes, and no second map enter.
  const dw::Reply again = world.service.handle(connection, table_request({false, false, false, false, false, false, true, false}), 3000);
  EXPECT_FALSE(again.close);
  EXPECT_EQ(again.messages, dw::server_tables().messages[6]);
  EXPECT_EQ(world.record.lines().back(), "tables 1");
}

TEST_F(GameEntry, AStaleCacheIsNotCurrent) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  world.service.handle(connection, entry_message("Alba", "alba", ticket()), 2000);
  std::array<std::string, dw::kStaticTableCount> hashes = dw::server_tables().hashes;
  hashes[2] = std::string(64, 'a');
  hashes[5].clear();
  const dw::Reply check = world.service.handle(connection, init_data_request("Alba", "alba", hashes), 2000);
  ASSERT_EQ(ids_of(check), std::vector<std::uint32_t>{net::kMsgCacheCheck});
  EXPECT_EQ(Bytes(check.messages[0].begin() + 6, check.messages[0].end()), (Bytes{1, 1, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(connection.phase, dw::GameConnection::Phase::entered) << "the map waits for the tables";
}

TEST_F(GameEntry, RefusedTicketsGetTheRefusalAndTheConnectionCloses) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  struct Case {
    const char* what;
    std::function<Bytes(GameWorld&)> entry;
    std::uint64_t now;
    // A book may forget a ticket once it is spent or stale: it is then unknown.
    std::vector<std::string> reasons;
  };
  const std::vector<Case> cases = {
      {"no ticket", [](GameWorld&) { return entry_message("Alba", "alba", ""); }, 2000, {"no-ticket"}},
      {"a ticket never issued", [](GameWorld&) { return entry_message("Alba", "alba", "0123456789abcdef"); }, 2000,
       {"unknown-ticket"}},
      {"another account's ticket",
       [](GameWorld& w) { return entry_message("Alba", "alba", w.tickets.issue("bram", "Bram", 1000)); }, 2000,
       {"wrong-owner"}},
      {"a ticket used before",
       [](GameWorld& w) {
         const std::string t = w.tickets.issue("alba", "Alba", 1000);
         dw::GameConnection first;
         w.service.handle(first, entry_message("Alba", "alba", t), 1500);
         w.service.closed(first);
         return entry_message("Alba", "alba", t);
       },
       2000, {"used-ticket", "unknown-ticket"}},
      {"an expired ticket",
       [](GameWorld& w) { return entry_message("Alba", "alba", w.tickets.issue("alba", "Alba", 1000)); },
       1000 + dw::TicketBook::kLifetimeMs + 1, {"expired-ticket", "unknown-ticket"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld w;
    ASSERT_TRUE(w.login_side_ready());
    dw::GameConnection conn;
    const Bytes entry = c.entry(w);
    const dw::Reply reply = w.service.handle(conn, entry, c.now);
    EXPECT_TRUE(reply.close);
    ASSERT_EQ(ids_of(reply), std::vector<std::uint32_t>{net::kMsgInitData});
    EXPECT_EQ(type_of(reply.messages[0]), net::kInitDataRefused);
    const std::string refusal = w.record.lines().back();
    EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(),
                            [&](const std::string& r) { return refusal == "entry-refused " + r + " alba"; }))
        << refusal;
    EXPECT_FALSE(w.service.world_taken());
    // Nothing more is answered on a refused connection.
    const dw::Reply after = w.service.handle(conn, init_data_request("Alba", "alba"), c.now);
    EXPECT_TRUE(after.close);
    EXPECT_TRUE(after.messages.empty());
    for (const std::string& line : w.record.lines()) {
      EXPECT_EQ(line.find("secret"), std::string::npos) << "a password in the record: " << line;
      if (entry.size() > 41 && entry[40] != 0) {
        EXPECT_EQ(line.find(net::read_text_field(entry.data() + 40, 20)), std::string::npos)
            << "a ticket in the record: " << line;
      }
    }
  }
}

TEST_F(GameEntry, OnePlayerAtATimeUntilTheFirstConnectionEnds) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  dw::GameConnection first;
  ASSERT_FALSE(world.service.handle(first, entry_message("Alba", "alba", ticket()), 2000).close);
  EXPECT_TRUE(world.service.world_taken());

  const std::string bram_ticket = world.tickets.issue("bram", "Bram", 2000);
  dw::GameConnection second;
  const dw::Reply refused = world.service.handle(second, entry_message("Bram", "bram", bram_ticket), 2100);
  EXPECT_TRUE(refused.close);
  EXPECT_EQ(type_of(refused.messages.at(0)), net::kInitDataRefused);
  EXPECT_EQ(last_line(), "entry-refused world-taken bram");
  world.service.closed(second);
  EXPECT_TRUE(world.service.world_taken()) << "a refused connection holds no place";

  world.service.closed(first);
  EXPECT_EQ(last_line(), "closed Alba");
  EXPECT_FALSE(world.service.world_taken());
  // The refused ticket was not taken back, so Bram can enter with it now.
  dw::GameConnection third;
  const dw::Reply entered = world.service.handle(third, entry_message("Bram", "bram", bram_ticket), 2200);
  EXPECT_FALSE(entered.close);
  EXPECT_EQ(type_of(entered.messages.at(0)), net::kInitDataAccepted);
}

TEST_F(GameEntry, ClosedIsRecordedOnce) {
  world.service.closed(connection);
  world.service.closed(connection);
  EXPECT_EQ(world.record.lines(), (std::vector<std::string>{"closed"}));
}

}  // namespace
