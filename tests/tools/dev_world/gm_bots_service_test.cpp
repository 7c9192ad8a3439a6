// The tester menu's Bots tab against the dev world: requests built by the
// client's own senders, the reply's layout, bots made with unique names,
// the counted classes and towns on open tiles around the start, their
// figures among the crowd on the demo map, and their removal told to the
// client.
#include "tools/dev_world/gm_bots_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/gm_service_fixtures.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace tm = tester_menu;
using dw::Bytes;
using namespace dw::test_world;

// Copies a request builder's array into a resizable byte buffer, so that the tests can cut,
// lengthen or overwrite a well-formed request before sending it.
template <typename Array>
Bytes bytes_of(const Array& request) {
  return Bytes(request.begin(), request.end());
}

// The settings page's way: counts per cell, the map key and the role.
Bytes create_request(std::array<std::int32_t, 8> counts, std::string_view map = "huntzone1", int role = 0,
                     bool afk = false) {
  // The eight counts run class by class with the two towns side by side, so a cell's index is
  // (class - 1) * 2 + (town - 1). Index 3 is class 2 of town 2, and index 7 is class 4 of town 2.
  tm::BotsCreate create;
  create.counts = counts;
  create.map_key = map;
  create.role = role;
  create.afk = afk;
  create.aggression = 50;
  return bytes_of(tm::bots_create_request(create));
}

// One reply 45 as the tab reads it.
struct BotRow {
  // read_reply fills a row by position from a braced list, so the order of these fields has to
  // follow the order of that list.
  std::string name;
  int bot_class = 0;
  int town = 0;
  bool dead = false;
  int level = 0;
  dw::Tile tile;
  std::string map;
  std::string activity;
  std::string personality;
};
// The defaults are also what a test sees when no usable reply came. Status 0 then looks like
// success, but the helper has already recorded a failure by that point.
struct BotsReply {
  std::uint8_t status = 0;
  bool show_line = false;
  bool on = false;
  int aggression = 0;
  int flags = 0;
  int in_game = 0;
  std::string line;
  std::vector<BotRow> rows;
};

// Decodes a fixed head of 312 bytes followed by one 59-byte record per listed bot. Six bots make
// 312 + 6 * 59 = 666 bytes.
BotsReply read_reply(const Bytes& m) {
  BotsReply out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), dw::kGmBotsReply);
  EXPECT_GE(m.size(), 312u);
  // The size expectation above does not stop the function, so this return is what keeps the fixed
  // offsets below inside the buffer.
  if (m.size() < 312) return out;
  out.status = m[6];
  out.show_line = m[7] != 0;
  out.on = m[8] != 0;
  out.aggression = m[9];
  out.flags = m[10];
  out.in_game = i16_at(m, 14);
  out.line = field(m, 24, 96);
  // The count is signed. It is clamped to zero in the size check, since a negative value cast to
  // an unsigned size would become huge.
  const int count = i16_at(m, 22);
  EXPECT_EQ(m.size(), 312u + 59u * static_cast<std::size_t>(std::max(count, 0))) << "records exactly as announced";
  // The second condition stops at the last whole record when the message is shorter than its count
  // claims. With a count of 3 and 430 bytes, two rows are read, because 312 + 2 * 59 is exactly
  // 430 and a third would end at 489.
  for (int n = 0; n < count && 312u + 59u * (n + 1) <= m.size(); ++n) {
    // Within a record: name at 0, class at 11, town at 12, dead flag at 13, level at 14, tile at
    // 16 and 18, map at 20, activity at 31, personality at 43. The last field takes 16 bytes,
    // which closes the record at 59.
    const std::size_t at = 312 + 59 * static_cast<std::size_t>(n);
    out.rows.push_back({field(m, at, 11), m[at + 11], m[at + 12], m[at + 13] != 0, i16_at(m, at + 14),
                        {i16_at(m, at + 16), i16_at(m, at + 18)}, field(m, at + 20, 11), field(m, at + 31, 12),
                        field(m, at + 43, 16)});
  }
  return out;
}

// Gives the first Bots reply, or null when there is none. The pointer leads into the vector passed
// in, so it is good only while that vector lives unchanged.
const Bytes* reply_in(const std::vector<Bytes>& messages) {
  for (const Bytes& m : messages) {
    if (id_of(m) == dw::kMsgGmReply && type_of(m) == dw::kGmBotsReply) return &m;
  }
  return nullptr;
}

// The ids the leaving object messages among `messages` name.
std::vector<std::uint16_t> leaving_in(const std::vector<Bytes>& messages) {
  // The object's id is the 16-bit value at byte 6. The ids keep the order of their messages, which
  // lets a test compare order as well as content.
  std::vector<std::uint16_t> out;
  for (const Bytes& m : messages) {
    if (id_of(m) == dw::kMsgObjectAppearLeave && type_of(m) == dw::kObjectLeaves) out.push_back(net::get_u16(m.data() + 6));
  }
  return out;
}

std::string lowered(std::string text) {
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF, and plain char may be signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Drives the service directly and decodes its answers, with no client in between. The tests
// compare three views of one request: the decoded reply, the connection's own bot list and the
// last line of the record.
class DevGmBots : public DevGmRequests {
 protected:
  // A fixed home gives the placement test a known centre to measure the bots' distance from.
  DevGmBots() { conn.home = {20, 21}; }
  BotsReply ask(const Bytes& request) {
    // The whole reply is kept in the member, both because the decoded message is pointed to inside
    // it and because tests go on to look for leaving figures or a map enter in the same turn.
    last = send(request);
    const Bytes* reply = reply_in(last.messages);
    EXPECT_NE(reply, nullptr);
    // A missing reply fails the test without ending it, so an empty result is returned instead of
    // reading through null.
    return reply != nullptr ? read_reply(*reply) : BotsReply{};
  }
  dw::Reply last;
};

TEST_F(DevGmBots, TheStateComesWithTheDefaultsAndNoBotsAndIsRecordedOnceWhileUnchanged) {
  const BotsReply state = ask(bytes_of(tm::bots_request(tm::kBotsStateOp)));
  EXPECT_EQ(state.status, 0);
  EXPECT_FALSE(state.show_line) << "a poll brings no line";
  EXPECT_FALSE(state.on);
  EXPECT_EQ(state.aggression, 70);
  EXPECT_EQ(state.flags, 0x40);
  EXPECT_EQ(state.in_game, 0);
  EXPECT_TRUE(state.rows.empty());
  EXPECT_EQ(last_line(), "gm bots 0 0");
  // The line count is compared, not the last line, since a repeated record would have the same
  // text and go unnoticed.
  const std::size_t lines = world.record.lines().size();
  ask(bytes_of(tm::bots_request(tm::kBotsStateOp)));
  EXPECT_EQ(world.record.lines().size(), lines) << "the poll every 3 s is not recorded again";
  // The switch comes between two polls, so the state recorded before it no longer stands for the
  // next poll.
  ask(bytes_of(tm::bots_switch_request(true)));
  ask(bytes_of(tm::bots_request(tm::kBotsStateOp)));
  EXPECT_EQ(last_line(), "gm bots 0 0") << "recorded again after a change";
}

TEST_F(DevGmBots, CreatingMakesTheCountedClassesAndTownsWithUniqueNamesOnOpenTilesAroundTheStart) {
  // Warrior Vuzariv 3, Mage Zazuvi 2, Battle Mage Zazuvi 1.
  const BotsReply made = ask(create_request({3, 0, 0, 2, 0, 0, 0, 1}));
  EXPECT_EQ(made.status, 0);
  EXPECT_TRUE(made.show_line);
  EXPECT_EQ(made.line, "Created 6 bots in huntzone1.");
  EXPECT_TRUE(made.on) << "creating switches the bots on";
  EXPECT_EQ(made.in_game, 6);
  EXPECT_EQ(last_line(), "gm bots 3 huntzone1 6");
  ASSERT_EQ(made.rows.size(), 6u);

  std::map<std::pair<int, int>, int> per_cell;
  // Names go in lowercased, so two that differ only in case collide. These sets outlive the loop
  // and are used again for the second group.
  std::set<std::string> names;
  std::set<std::pair<int, int>> tiles;
  for (const BotRow& row : made.rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.name.empty());
    EXPECT_LE(row.name.size(), 10u);
    EXPECT_TRUE(names.insert(lowered(row.name)).second) << "names are unique in any letter case";
    // Counted by class and town together. Two totals kept apart would miss bots given the right
    // class but the wrong town.
    ++per_cell[{row.bot_class, row.town}];
    EXPECT_EQ(row.map, "huntzone1");
    EXPECT_FALSE(row.dead);
    EXPECT_GE(row.level, 1);
    EXPECT_LE(row.level, dw::kDemoMaxLevel);
    EXPECT_EQ(row.activity, "hunt") << "the hunters hunt";
    EXPECT_FALSE(row.personality.empty());
    EXPECT_TRUE(tiles.insert({row.tile.x, row.tile.y}).second) << "one bot a tile";
    EXPECT_TRUE(world.map.walkable(row.tile.x, row.tile.y));
    // Distances 2 to 4 form a square ring of 9 * 9 - 3 * 3 = 72 tiles around the home. Six bots
    // fit easily, but the upper bound could not hold for a large group standing one to a tile.
    EXPECT_GE(dw::chebyshev(row.tile, conn.home), 2) << "the arrival stays clear";
    EXPECT_LE(dw::chebyshev(row.tile, conn.home), 4) << "around the start";
    EXPECT_NE(row.tile, (dw::Tile{conn.tile_x, conn.tile_y}));
  }
  const std::map<std::pair<int, int>, int> expected = {{{1, 1}, 3}, {{2, 2}, 2}, {{4, 2}, 1}};
  EXPECT_EQ(per_cell, expected);

  // A second group adds to the first, still unique, off the first's tiles.
  const BotsReply more = ask(create_request({0, 4, 0, 0, 0, 0, 0, 0}, "huntzone1", 1, true));
  EXPECT_EQ(more.in_game, 10);
  ASSERT_EQ(more.rows.size(), 10u);
  // Starts at 6 because the new rows are expected after the first group's. The sets still hold
  // those first six names and tiles, so a clash between the groups fails the insert.
  for (std::size_t n = 6; n < 10; ++n) {
    const BotRow& row = more.rows[n];
    EXPECT_TRUE(names.insert(lowered(row.name)).second) << row.name;
    EXPECT_TRUE(tiles.insert({row.tile.x, row.tile.y}).second) << row.name;
    EXPECT_EQ(row.bot_class, 1);
    EXPECT_EQ(row.town, 2);
    EXPECT_EQ(row.activity, "afk") << "the AFK flag";
    EXPECT_TRUE(row.personality == "social" || row.personality == "defensivo") << row.personality;
  }
}

TEST_F(DevGmBots, TheTotalCutsTheCountsInTurnAndTheWorldHoldsTwoHundred) {
  // Eight cells of 100, a total of 200: each cell gives 25.
  const BotsReply made = ask(create_request({100, 100, 100, 100, 100, 100, 100, 100}));
  ASSERT_EQ(made.rows.size(), 200u);
  std::map<std::pair<int, int>, int> per_cell;
  for (const BotRow& row : made.rows) ++per_cell[{row.bot_class, row.town}];
  // With 200 rows in all and 25 in each cell found, there must be exactly eight cells, so a cell
  // left out cannot slip through.
  for (const auto& [cell, count] : per_cell) EXPECT_EQ(count, 25) << cell.first << "/" << cell.second;
  // The full list is the largest reply: 312 + 200 * 59 = 12112 bytes, which has to fit in one
  // message.
  EXPECT_LE(reply_in(last.messages)->size(), net::kMaxMessageSize);

  // Asking for more in a full world is a refusal with status 2, yet the reply still reports the
  // 200 bots present.
  const BotsReply full = ask(create_request({5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.line, "The world already holds 200 bots, the most it can.");
  EXPECT_EQ(full.in_game, 200);
  EXPECT_EQ(last_line(), "gm bots 3 refused: world full");

  // Room for 4 of 10: the line says so.
  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, made.rows[0].name)));
  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, made.rows[1].name)));
  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, made.rows[2].name)));
  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, made.rows[3].name)));
  // Four removals leave 196 bots, so of the 10 asked for 4 are made. A partial create succeeds and
  // brings the world back to 200.
  const BotsReply some = ask(create_request({10, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(some.in_game, 200);
  EXPECT_EQ(some.line, "Created 4 of 10 bots in huntzone1: the world holds at most 200.");
  EXPECT_EQ(last_line(), "gm bots 3 huntzone1 4 of 10");
}

TEST_F(DevGmBots, ACreateThatCannotBeMetIsRefusedWithALineAndChangesNothing) {
  struct Case {
    Bytes request;
    std::string line;
    std::string record;
  };
  Bytes no_role = create_request({1, 0, 0, 0, 0, 0, 0, 0});
  // The role's 16-byte text is cleared before the new word goes in, so no letters of the old role
  // can trail behind it.
  std::fill(no_role.begin() + 61, no_role.begin() + 77, 0);
  std::copy_n("healer", 6, no_role.begin() + 61);
  Bytes no_counts = create_request({0, 0, 0, 0, 0, 0, 0, 0});
  Bytes too_many = create_request({1, 0, 0, 0, 0, 0, 0, 0});
  // Bytes 16 and 17 carry the requested total, separate from the counts per cell. 201 is one above
  // the largest total accepted, and the record quotes it. The request with no counts is recorded
  // with a total of 1, so there it is the counts that cause the refusal.
  net::put_u16(too_many.data() + 16, 201);
  const std::vector<Case> cases = {
      {create_request({2, 0, 0, 0, 0, 0, 0, 0}, "sandbox1"), "There is no such map here.", "gm bots 3 refused: unknown map"},
      {create_request({2, 0, 0, 0, 0, 0, 0, 0}, ""), "There is no such map here.", "gm bots 3 refused: unknown map"},
      {no_role, "Unknown bot role.", "gm bots 3 refused: unknown role"},
      {no_counts, "Choose how many bots of each class.", "gm bots 3 refused: 1 bots"},
      {too_many, "Choose how many bots of each class.", "gm bots 3 refused: 201 bots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const BotsReply reply = ask(c.request);
    EXPECT_EQ(reply.status, 2);
    EXPECT_TRUE(reply.show_line);
    EXPECT_EQ(reply.line, c.line);
    EXPECT_EQ(reply.in_game, 0);
    // A successful create turns the bots on, so the switch still being off shows that the refusal
    // came before any change.
    EXPECT_FALSE(reply.on);
    EXPECT_EQ(last_line(), c.record);
  }
}

TEST_F(DevGmBots, TheArenasBotsAreListedButStandOnlyOnItsGround) {
  const BotsReply made = ask(create_request({2, 0, 0, 0, 0, 0, 0, 0}, "fightzone9", 2));
  ASSERT_EQ(made.rows.size(), 2u);
  EXPECT_EQ(made.rows[0].map, "fightzone9");
  EXPECT_EQ(made.rows[0].activity, "pvp");
  EXPECT_EQ(last_line(), "gm bots 3 fightzone9 2");
  // Making bots on another map must not move the game master there, so no map enter may come with
  // the reply.
  EXPECT_EQ(map_enter_in(last.messages), nullptr);
  for (const BotRow& row : made.rows) EXPECT_FALSE(dw::figure_on(conn, row.tile)) << "not among the demo map's figures";
  // A target starting with "map:" removes the bots of that map instead of one bot by name.
  const BotsReply gone = ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, "map:fightzone9")));
  EXPECT_EQ(gone.line, "Removed 2 bots from fightzone9.");
  EXPECT_TRUE(leaving_in(last.messages).empty()) << "the demo map never showed them";
}

TEST_F(DevGmBots, RemovingOneABotsMapOrAllTellsTheClientEachFigureLeft) {
  const BotsReply made = ask(create_request({4, 4, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(made.rows.size(), 8u);
  ASSERT_EQ(conn.bots.bots.size(), 8u);
  const std::string first = made.rows[0].name;
  // The id has to be read before the removal. Element 0 of the connection's list is taken to be
  // the same bot as row 0 of the reply.
  const std::uint16_t first_id = conn.bots.bots[0].figure.object_id;
  for (const dw::DemoBot& bot : conn.bots.bots) EXPECT_TRUE(dw::figure_on(conn, bot.figure.tile)) << bot.name;

  // One, by its name in any letter case.
  const BotsReply one = ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, lowered(first))));
  EXPECT_EQ(one.status, 0);
  // The request carried the lowercased name, so this also checks that the line uses the bot's own
  // spelling.
  EXPECT_EQ(one.line, "Removed " + first + ".");
  EXPECT_EQ(one.in_game, 7);
  EXPECT_EQ(last_line(), "gm bots 5 " + first + " 1");
  EXPECT_EQ(leaving_in(last.messages), std::vector<std::uint16_t>{first_id});
  EXPECT_FALSE(dw::figure_on(conn, made.rows[0].tile));

  // The same name a second time finds nobody, which shows the bot is gone from the list and not
  // merely hidden from the map.
  const BotsReply nobody = ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, first)));
  EXPECT_EQ(nobody.status, 2);
  EXPECT_EQ(nobody.line, "No bot of that name is in the game.");
  EXPECT_EQ(last_line(), "gm bots 5 refused: no such bot");
  EXPECT_TRUE(leaving_in(last.messages).empty());

  // Collected before the removal empties the list. The later comparison is between vectors, so the
  // figures must be told in list order, all seven in the one reply.
  std::vector<std::uint16_t> ids;
  for (const dw::DemoBot& bot : conn.bots.bots) ids.push_back(bot.figure.object_id);
  const BotsReply all = ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, "all")));
  EXPECT_EQ(all.line, "Removed all 7 bots.");
  EXPECT_EQ(all.in_game, 0);
  EXPECT_TRUE(all.rows.empty());
  EXPECT_TRUE(all.on) << "removing keeps the switch";
  EXPECT_EQ(last_line(), "gm bots 5 all 7");
  EXPECT_EQ(leaving_in(last.messages), ids);
}

TEST_F(DevGmBots, ManyLeavingFiguresAreToldOverTheFollowingTurnsInBoundedReplies) {
  ask(create_request({100, 100, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(conn.bots.bots.size(), 200u);
  // Taken before the switch goes off, because the bots leave the list with it.
  std::set<std::uint16_t> ids;
  for (const dw::DemoBot& bot : conn.bots.bots) ids.insert(bot.figure.object_id);
  const BotsReply off = ask(bytes_of(tm::bots_switch_request(false)));
  EXPECT_FALSE(off.on);
  EXPECT_EQ(off.line, "Bots are off: 200 left the game.");
  EXPECT_EQ(last_line(), "gm bots 1 off 200");
  std::vector<std::uint16_t> told = leaving_in(last.messages);
  EXPECT_LE(last.messages.size(), 64u);
  // At most 64 messages fit a reply, so 200 figures need at least four: three carry no more than
  // 192. The twenty ticks leave room for slower delivery.
  for (std::uint64_t now = 2000; now < 2000 + 20 * 100; now += 100) {
    const dw::Reply turn = world.service.tick(conn, now);
    EXPECT_LE(turn.messages.size(), 64u);
    const std::vector<std::uint16_t> more = leaving_in(turn.messages);
    told.insert(told.end(), more.begin(), more.end());
  }
  // Equal sets prove that no figure was missed and no stranger named. The size check below adds
  // that none was told twice, which a set alone would hide.
  EXPECT_EQ(std::set<std::uint16_t>(told.begin(), told.end()), ids);
  EXPECT_EQ(told.size(), ids.size()) << "each once";
}

TEST_F(DevGmBots, ActingOnABotStopsItAndAgainLetsItGoOn) {
  const BotsReply made = ask(create_request({1, 0, 0, 0, 0, 0, 0, 0}, "huntzone1", 1));
  ASSERT_EQ(made.rows.size(), 1u);
  const std::string name = made.rows[0].name;
  EXPECT_EQ(made.rows[0].activity, "city");
  // The act request is a toggle. Role 1 starts in "city", the first request turns that to "afk",
  // and the second has to bring back "city", so the earlier activity must be remembered.
  const BotsReply stopped = ask(bytes_of(tm::bots_target_request(tm::kBotsActOp, name)));
  EXPECT_EQ(stopped.line, name + " stops and waits.");
  ASSERT_EQ(stopped.rows.size(), 1u);
  EXPECT_EQ(stopped.rows[0].activity, "afk");
  EXPECT_EQ(last_line(), "gm bots 6 " + name + " afk");
  const BotsReply again = ask(bytes_of(tm::bots_target_request(tm::kBotsActOp, name)));
  EXPECT_EQ(again.line, name + " goes on.");
  EXPECT_EQ(again.rows[0].activity, "city");
  const BotsReply nobody = ask(bytes_of(tm::bots_target_request(tm::kBotsActOp, "Nobody")));
  EXPECT_EQ(nobody.status, 2);
  EXPECT_EQ(last_line(), "gm bots 6 refused: no such bot");
}

TEST_F(DevGmBots, EquippingABotKeepsWhatItWasGivenAndNamesItInTheLine) {
  const BotsReply made = ask(create_request({2, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(made.rows.size(), 2u);
  const std::string name = made.rows[1].name;
  // Sends one equip request and returns the decoded reply. The name is passed as a view, so the
  // string behind it must last until the call ends, which a temporary argument does.
  auto equip = [&](std::int32_t equipment, std::vector<tm::BotItemPick> items, std::string_view bot) {
    tm::BotsEquip e;
    e.equipment = equipment;
    e.items = std::move(items);
    e.bot = bot;
    return ask(bytes_of(tm::bots_equip_request(e)));
  };
  struct Case {
    std::int32_t equipment;
    std::vector<tm::BotItemPick> items;
    std::string line;
    std::string record;
  };
  // The first number is a set of bits: 1 is the Hero set, 2 the DK set, 4 the DK item and 8
  // Custom. 1 | 4 is recorded as 5 and 2 | 8 as 10, followed by the number of items kept. In the
  // last case three items are sent and one is dropped, hence "0 2".
  const std::vector<Case> cases = {
      {1 | 4, {{dw::kDemoKnightSword, 7}}, "Equipped " + name + ": Hero set, DK item, 1 item.", name + " 5 1"},
      {2 | 8, {}, "Equipped " + name + ": DK set, Custom.", name + " 10 0"},
      // An id the world's table does not hold is left out.
      {0, {{dw::kDemoKnightSword, 0}, {dw::kDemoOakWand, 15}, {6999, 1}}, "Equipped " + name + ": 2 items.",
       name + " 0 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const BotsReply reply = equip(c.equipment, c.items, lowered(name));
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.show_line);
    EXPECT_EQ(reply.line, c.line);
    EXPECT_EQ(reply.rows.size(), 2u) << "the list comes with it";
    EXPECT_EQ(last_line(), "gm bots 4 " + c.record);
  }
  // The cases ran in turn on one bot, so what remains is the last one alone: no bits and two
  // items. Each request replaces the earlier equipment instead of adding to it.
  const dw::DemoBot& kept = conn.bots.bots[1];
  ASSERT_EQ(kept.name, name);
  EXPECT_EQ(kept.equipment, 0);
  ASSERT_EQ(kept.items.size(), 2u);
  EXPECT_EQ(kept.items[1].first, dw::kDemoOakWand);
  EXPECT_EQ(kept.items[1].second, 15);
  EXPECT_EQ(conn.bots.bots[0].items.size(), 0u) << "only the named bot";

  // No bits and no items is refused, so an empty request cannot be used to strip a bot.
  const BotsReply nothing = equip(0, {}, name);
  EXPECT_EQ(nothing.status, 2);
  EXPECT_EQ(nothing.line, dw::bots_line::kNothingToEquip);
  EXPECT_EQ(conn.bots.bots[1].items.size(), 2u) << "a refusal changes nothing";
  const BotsReply nobody = equip(1, {}, "Nobody");
  EXPECT_EQ(nobody.status, 2);
  EXPECT_EQ(nobody.line, dw::bots_line::kNoSuchBot);
  EXPECT_EQ(last_line(), "gm bots 4 refused: no such bot");
}

TEST_F(DevGmBots, BotsOnTheDemoMapWalkNearTheirHomesOnTicksAndAfkOnesStandStill) {
  ask(create_request({6, 0, 0, 0, 0, 0, 0, 0}));
  ask(create_request({0, 6, 0, 0, 0, 0, 0, 0}, "huntzone1", 0, true));
  ASSERT_EQ(conn.bots.bots.size(), 12u);
  // Homes are stored by object id, so that the distance check after the walk does not depend on
  // what the figures hold by then.
  std::map<std::uint16_t, dw::Tile> homes;
  for (const dw::DemoBot& bot : conn.bots.bots) homes[bot.figure.object_id] = bot.figure.home;
  std::set<std::uint16_t> moved;
  for (std::uint64_t now = 2000; now < 2000 + 40 * dw::kCrowdStepMs; now += 100) {
    const dw::Reply turn = world.service.tick(conn, now);
    // Caps the steps told in one tick, so that many bots falling due together do not flood a turn.
    EXPECT_LE(turn.messages.size(), dw::kBotStepsPerTurn);
    for (const Bytes& m : turn.messages) {
      // Nothing but object events is expected from these ticks. The check comes first because the
      // id is then read at a fixed offset.
      ASSERT_EQ(id_of(m), dw::kObjectEventId);
      moved.insert(net::get_u16(m.data() + 6));
    }
  }
  EXPECT_FALSE(moved.empty());
  for (const dw::DemoBot& bot : conn.bots.bots) {
    SCOPED_TRACE(bot.name);
    if (bot.activity == "afk") {
      EXPECT_EQ(moved.count(bot.figure.object_id), 0u) << "AFK bots stay still";
    }
    EXPECT_LE(dw::chebyshev(bot.figure.tile, homes[bot.figure.object_id]), dw::kCrowdLeash);
    EXPECT_NE(bot.figure.tile, (dw::Tile{conn.tile_x, conn.tile_y}));
  }
  // Away from the demo ground they stand.
  conn.map_key = dw::kArenaMapKey;
  // Ten step intervals pass, time enough for a step to fall due, so the silence comes from the map
  // and not from a short wait.
  for (std::uint64_t now = 20000; now < 20000 + 10 * dw::kCrowdStepMs; now += 100) {
    EXPECT_TRUE(world.service.tick(conn, now).messages.empty());
  }
}

TEST_F(DevGmBots, AnyoneButTheGameMasterGetsStatusOneAndChangesNothing) {
  ask(create_request({3, 0, 0, 0, 0, 0, 0, 0}));
  // The right is taken away only after the bots exist, since the create above would otherwise be
  // refused too and leave nothing to protect.
  conn.game_master = false;
  const std::vector<Bytes> requests = {bytes_of(tm::bots_request(tm::kBotsStateOp)),
                                       bytes_of(tm::bots_switch_request(false)),
                                       create_request({3, 0, 0, 0, 0, 0, 0, 0}),
                                       bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, "all")),
                                       bytes_of(tm::bots_target_request(tm::kBotsActOp, conn.bots.bots[0].name))};
  for (const Bytes& request : requests) {
    const BotsReply reply = ask(request);
    EXPECT_EQ(reply.status, 1);
    EXPECT_TRUE(reply.rows.empty()) << "a refusal lists nothing";
    EXPECT_EQ(reply.in_game, 0);
    // Byte 6 of a request is its operation, so the removal is recorded as "gm bots 5 refused: not
    // a game master".
    EXPECT_EQ(last_line(), "gm bots " + std::to_string(request[6]) + " refused: not a game master");
    // A single message means the refused removal and switch sent no leaving figures either.
    EXPECT_EQ(last.messages.size(), 1u);
  }
  EXPECT_EQ(conn.bots.bots.size(), 3u);
  EXPECT_TRUE(conn.bots.enabled);
  // The act request would have turned this to "afk".
  EXPECT_EQ(conn.bots.bots[0].activity, "hunt");
}

TEST_F(DevGmBots, ShortLongAndUnknownRequestsAreRecordedWithoutACrash) {
  Bytes cut = create_request({3, 0, 0, 0, 0, 0, 0, 0});
  cut.resize(40);
  Bytes head_only = cut;
  head_only.resize(6);
  // A create request is 78 bytes, so one extra byte makes 79. The size must match exactly, and a
  // longer request is turned down as a shorter one is.
  Bytes longer = create_request({3, 0, 0, 0, 0, 0, 0, 0});
  longer.push_back(0);
  Bytes unterminated = bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, {}));
  // The target text is filled to the last byte of the message with no zero to end it, so reading
  // it must stop at the field's length.
  std::fill(unterminated.begin() + 26, unterminated.end(), 'x');
  Bytes no_map_end = create_request({3, 0, 0, 0, 0, 0, 0, 0});
  // Overwrites the map key at byte 50 and the role at 61 together. The record names the map, which
  // shows that the map is checked before the role.
  std::fill(no_map_end.begin() + 50, no_map_end.end(), 'h');
  struct Case {
    Bytes request;
    std::string record;
    bool answered;
  };
  const std::vector<Case> cases = {
      {cut, "gm bots refused: 40 bytes", false},
      {head_only, "gm bots refused: 6 bytes", false},
      {longer, "gm bots refused: 79 bytes", false},
      {bytes_of(tm::bots_request(2)), "gm bots 2 unknown", true},
      {bytes_of(tm::bots_request(200)), "gm bots 200 unknown", true},
      {unterminated, "gm bots 5 refused: no such bot", true},
      {no_map_end, "gm bots 3 refused: unknown map", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const dw::Reply reply = send(c.request);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_line(), c.record);
    // A request of the wrong size is recorded but gets no answer, while an unknown operation of
    // the right size is still answered.
    EXPECT_EQ(reply_in(reply.messages) != nullptr, c.answered);
  }
  EXPECT_TRUE(conn.bots.bots.empty());
}

// ---- Through the client: the figures appear among the crowd and go ----

class ClientBots : public ClientGameMaster {
 protected:
  void SetUp() override {
    ClientGameMaster::SetUp();
    // The bots are placed around the home, so it is set to the client's start tile, on the map the
    // client has loaded.
    connection.home = start;
  }
  // Unlike the other fixture's helper, this passes the service's messages on to the client, so the
  // tests can look at the map the client built from them.
  dw::Reply ask(const Bytes& request) { return to_client(service->handle(connection, request, 6000)); }
  std::uint16_t object_on(dw::Tile t) {
    // A tile outside the map and a tile with no figure both give 0.
    const MapCell* cell = game.map_data->cell_at(t.x, t.y);
    return cell != nullptr ? cell->object_id : 0;
  }
};

TEST_F(ClientBots, CreatedBotsStandOnTheClientsMapUntilTheyAreRemoved) {
  ask(create_request({2, 2, 1, 0, 0, 0, 0, 0}));
  ASSERT_EQ(connection.bots.bots.size(), 5u);
  EXPECT_EQ(world.record.lines().back(), "gm bots 3 huntzone1 5");
  // A copy, because the removals below shrink the connection's list while the tiles and ids of the
  // removed bots are still needed.
  const std::vector<dw::DemoBot> bots = connection.bots.bots;
  for (const dw::DemoBot& bot : bots) {
    SCOPED_TRACE(bot.name);
    EXPECT_EQ(object_on(bot.figure.tile), bot.figure.object_id) << "shown where it stands";
    EXPECT_TRUE(map->walkable(bot.figure.tile.x, bot.figure.tile.y));
  }
  // Every crowd player, NPC and bot is in the next map enter, too.
  Bytes back(net::kLongCommandSize);
  // Built as the tester command that takes the player to huntzone1 at the start tile, which makes
  // the service send a fresh map enter.
  make_long_common_command(back.data(), dw::kCmdTesterCommand, static_cast<std::int16_t>(start.x),
                           static_cast<std::int16_t>(start.y), 0, 9, 0, 0, "huntzone1", 0);
  const dw::Reply entered = service->handle(connection, back, 6000);
  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  // The client takes its figures from this message, so the check after it tests the map enter
  // itself and not the earlier appear messages.
  game.on_map_enter(enter->data(), enter->size());
  for (const dw::DemoBot& bot : bots) EXPECT_EQ(object_on(bot.figure.tile), bot.figure.object_id) << bot.name;

  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, bots[1].name)));
  EXPECT_EQ(object_on(bots[1].figure.tile), 0) << "the client let the figure go";
  EXPECT_EQ(object_on(bots[0].figure.tile), bots[0].figure.object_id) << "the others stay";
  // One of the five bots has already gone by name, so the map's removal covers the other four, the
  // number at the end of the record.
  ask(bytes_of(tm::bots_target_request(tm::kBotsRemoveOp, "map:huntzone1")));
  for (const dw::DemoBot& bot : bots) EXPECT_EQ(object_on(bot.figure.tile), 0) << bot.name;
  EXPECT_EQ(world.record.lines().back(), "gm bots 5 map:huntzone1 4");
}

}  // namespace
