// The dev world's boss: where "/dev boss" stands it, how attacks wear its
// health down, and what the game's own client makes of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/slime_hits.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Leaves the choice of tile to the map's bounds and the order of the ring, with nothing standing
// in the way.
const auto kAllFree = [](dw::Tile) { return true; };

// Builds a request that counts as an attack: attack type and long form. The target may be named by
// its tile, with object id 0, or by its object id, with a tile that doesn't matter. Tests spoil
// one field at a time to get requests that must miss.
dw::MotionRequest attack_on(dw::Tile target, std::uint16_t object_id) {
  dw::MotionRequest r;
  r.type = dw::kAttackMotion;
  r.long_form = true;
  r.target = target;
  r.target_object_id = object_id;
  return r;
}

TEST(BossService, StandsSixTilesAwayBesideThePlayerFirstAtFullHealth) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  std::vector<dw::NpcPlace> npcs;
  const dw::BossAnswer answer = dw::stand_boss(npcs, map, {30, 30}, kAllFree);
  ASSERT_EQ(npcs.size(), 1u);
  // 30 + 6 = 36 on the same row: east is the first choice of the ring.
  EXPECT_EQ(npcs[0].tile, (dw::Tile{36, 30})) << "east of the player, on the player's row";
  EXPECT_EQ(dw::chebyshev(npcs[0].tile, {30, 30}), dw::kBossDistance);
  EXPECT_EQ(npcs[0].health_percent, 100);
  EXPECT_EQ(npcs[0].kind, dw::kBlackDemonKind);
  EXPECT_EQ(npcs[0].object_id, dw::kBossObjectId);
  EXPECT_EQ(dw::kDemoNpcKinds[dw::kBlackDemonKind].owner_type, dw::kBlackDemonOwnerType);
  EXPECT_STREQ(dw::kDemoNpcKinds[dw::kBlackDemonKind].table_name, "Black Demon");
  // Nothing stood before, so there is no event to take an old boss off the map; standing it a
  // second time gives two.
  EXPECT_EQ(answer.messages.size(), 1u) << "one event puts it on the client's map";
  EXPECT_EQ(answer.record, "boss 36,30");
}

// Where the first choices are taken or off the map, the next of the ring's
// order; with no room at all nothing changes.
TEST(BossService, TakesTheNextFreeTileOfTheRing) {
  // The field is 64 tiles wide, so columns run from 0 to 63. The edge case below relies on this.
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  struct Case {
    const char* what;
    dw::Tile player;
    std::vector<dw::Tile> taken;
    dw::Tile expected;
  };
  // From (30, 30) the ring tries x = 36, then x = 24, then the same sides one row down; (36, 31)
  // is still six away, as the larger of the two offsets counts. From (60, 30) east would be x =
  // 66, off the map, so the boss goes west to 54.
  const Case cases[] = {
      {"east taken: west", {30, 30}, {{36, 30}}, {24, 30}},
      {"both sides taken: one row down east", {30, 30}, {{36, 30}, {24, 30}}, {36, 31}},
      {"by the east edge: west", {60, 30}, {}, {54, 30}},
  };
  for (const Case& c : cases) {
    std::vector<dw::NpcPlace> npcs;
    // Refuses exactly the tiles the case lists as taken.
    const auto free = [&](dw::Tile t) { return std::find(c.taken.begin(), c.taken.end(), t) == c.taken.end(); };
    dw::stand_boss(npcs, map, c.player, free);
    ASSERT_EQ(npcs.size(), 1u) << c.what;
    EXPECT_EQ(npcs[0].tile, c.expected) << c.what;
  }
  std::vector<dw::NpcPlace> npcs;
  // With every tile refused the list must stay empty and no message may go out, yet the record
  // still gets a line telling why.
  const dw::BossAnswer none = dw::stand_boss(npcs, map, {30, 30}, [](dw::Tile) { return false; });
  EXPECT_TRUE(npcs.empty());
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(none.record, "boss refused: no room");
}

TEST(BossService, TypedAgainTheBossComesBackWholeNearThePlayersNewTile) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  // An ordinary NPC of kind 0 shares the list, to show that replacing the boss leaves its
  // neighbours alone.
  std::vector<dw::NpcPlace> npcs{{dw::kFirstDemoNpcId, 0, {31, 31}}};
  dw::stand_boss(npcs, map, {30, 30}, kAllFree);
  // Wears the boss down to 90 first; otherwise full health after the second call would prove
  // nothing.
  ASSERT_TRUE(dw::strike_boss(npcs, attack_on({36, 30}, dw::kBossObjectId)));
  const dw::BossAnswer again = dw::stand_boss(npcs, map, {20, 20}, kAllFree);
  ASSERT_EQ(npcs.size(), 2u) << "still one boss, the slime kept";
  const dw::NpcPlace* boss = dw::standing_boss(npcs);
  ASSERT_NE(boss, nullptr);
  // 20 + 6 = 26: the ring is measured from the player's new tile, not from where the boss stood.
  EXPECT_EQ(boss->tile, (dw::Tile{26, 20}));
  EXPECT_EQ(boss->health_percent, 100);
  EXPECT_EQ(again.messages.size(), 2u) << "off its old tile, onto the new";
}

TEST(BossService, EachAttackTakesATenthDownToNothingAndOnlyAttacksOnTheBossCount) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  std::vector<dw::NpcPlace> npcs{{dw::kFirstDemoNpcId, 0, {31, 31}}};
  dw::stand_boss(npcs, map, {30, 30}, kAllFree);
  // The tile is copied out, so it stays usable through the strikes that follow.
  const dw::Tile at = dw::standing_boss(npcs)->tile;

  // Right target, but type 0 is not an attack.
  dw::MotionRequest turn = attack_on(at, dw::kBossObjectId);
  turn.type = 0;
  // Right type and target, but in the short form, which does not count as a strike.
  dw::MotionRequest short_form = attack_on(at, dw::kBossObjectId);
  short_form.long_form = false;
  // Four misses: not an attack, the short form, an attack on the slime, and an attack on a tile
  // where the boss isn't with no object named. Each must return false, and the health is checked
  // once after all of them.
  for (const dw::MotionRequest& miss :
       {turn, short_form, attack_on({31, 31}, dw::kFirstDemoNpcId), attack_on({0, 0}, 0)}) {
    EXPECT_FALSE(dw::strike_boss(npcs, miss));
  }
  EXPECT_EQ(dw::standing_boss(npcs)->health_percent, 100);

  // Object id 0 names no object, so the tile alone has to find the boss.
  EXPECT_TRUE(dw::strike_boss(npcs, attack_on(at, 0))) << "named by its tile";
  EXPECT_EQ(dw::standing_boss(npcs)->health_percent, 90);
  // The boss does not stand on (0, 0), so the object id alone has to find it.
  EXPECT_TRUE(dw::strike_boss(npcs, attack_on({0, 0}, dw::kBossObjectId))) << "named by its object";
  EXPECT_EQ(dw::standing_boss(npcs)->health_percent, 80);
  // From 80 the first eight blows reach 0; the other four must not take it below, where the
  // percentage would turn negative or wrap.
  for (int i = 0; i < 12; ++i) dw::strike_boss(npcs, attack_on(at, dw::kBossObjectId));
  EXPECT_EQ(dw::standing_boss(npcs)->health_percent, 0) << "stays at 0";
}

// The Viderid: three tiles west on the player's row first, hurt to a
// quarter, facing the player and attacking; typed again it comes back near
// the player's new tile, taken off its old one first.
TEST(Viderid, StandsThreeTilesWestAtAQuarterOfItsHealthAttackingThePlayer) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingViderid viderid;
  // The last argument is the time in milliseconds. The first attack is told here, and the pace of
  // later ones is counted from it.
  const dw::BossAnswer answer = dw::stand_viderid(viderid, map, {30, 30}, kAllFree, 500);
  ASSERT_TRUE(viderid.present);
  EXPECT_EQ(viderid.place.tile, (dw::Tile{27, 30}));
  EXPECT_EQ(viderid.place.health_percent, dw::kVideridHealthPercent);
  EXPECT_EQ(viderid.place.object_id, dw::kVideridObjectId);
  EXPECT_EQ(dw::kDemoNpcKinds[viderid.place.kind].owner_type, 81);
  EXPECT_EQ(answer.record, "viderid 27,30 health 25");
  // Order matters: the first message puts it on the client's map, the second makes the object now
  // standing there attack.
  ASSERT_EQ(answer.messages.size(), 2u);
  const Bytes& stand = answer.messages[0];
  // In the standing event the object id is at byte 6, the tile's x at 8, the NPC type at 12 and
  // the direction at 14.
  EXPECT_EQ(net::get_u16(stand.data() + 6), dw::kVideridObjectId);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(stand.data() + 8)), 27);
  EXPECT_EQ(net::get_u16(stand.data() + 12), 81) << "its NPC type";
  EXPECT_EQ(stand[14], 3) << "facing the player, east";
  const Bytes& attack = answer.messages[1];
  EXPECT_EQ(net::get_u16(attack.data() + 4), dw::kAttackMotion);
  // The attack is a motion message: its type is at byte 4 and the object id at 6, raised by 30000,
  // unlike the plain id in the standing event.
  EXPECT_EQ(net::get_u16(attack.data() + 6), dw::kVideridObjectId + 30000);
  EXPECT_EQ(attack[8], 3);
  // Bytes 9 and 10 hold the target as signed offsets from the attacker, not as a tile: 30 - 27 = 3
  // columns east.
  EXPECT_EQ(static_cast<std::int8_t>(attack[9]), 3) << "aimed at the player's tile";

  const dw::BossAnswer again = dw::stand_viderid(viderid, map, {20, 20}, kAllFree, 900);
  // Three now: off the old tile, onto the new one, and the attack.
  ASSERT_EQ(again.messages.size(), 3u);
  // An x of -1 takes the object off the map. The field is unsigned on the wire, so it is cast
  // before comparing.
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(again.messages[0].data() + 8)), -1) << "off its old tile";
  // 20 - 3 = 17, on the player's new row.
  EXPECT_EQ(viderid.place.tile, (dw::Tile{17, 20}));
}

TEST(Viderid, TakesTheNextFreeTileAndWithoutRoomIsGone) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingViderid viderid;
  // Refuses the first choice alone, so the next side must be taken: 30 + 3 = 33.
  dw::stand_viderid(viderid, map, {30, 30}, [](dw::Tile t) { return !(t == dw::Tile{27, 30}); }, 0);
  EXPECT_EQ(viderid.place.tile, (dw::Tile{33, 30})) << "west taken: east";
  // It already stands at this point, so finding no room also has to clear it away, on the server
  // and on the client.
  const dw::BossAnswer none = dw::stand_viderid(viderid, map, {30, 30}, [](dw::Tile) { return false; }, 0);
  EXPECT_FALSE(viderid.present);
  EXPECT_EQ(none.record, "viderid refused: no room");
  EXPECT_EQ(none.messages.size(), 1u) << "only the event that takes it off the client's map";
  // The time is far past any pace, so its absence is what holds the attack back, not the clock.
  EXPECT_FALSE(dw::viderid_attack(viderid, {30, 30}, 100000).has_value()) << "no attack while it is gone";
}

// The attack is told again every kVideridAttackMs, facing the player where
// they stand now.
TEST(Viderid, AttacksAgainAtItsPaceFacingThePlayerWhereverTheyStand) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingViderid viderid;
  dw::stand_viderid(viderid, map, {30, 30}, kAllFree, 1000);
  // One millisecond before the pace is up, counted from the attack told at 1000.
  EXPECT_FALSE(dw::viderid_attack(viderid, {30, 30}, 1000 + dw::kVideridAttackMs - 1).has_value());
  // It stands on (27, 30) and the player is now on (27, 26), so the offset is 0 columns and 26 -
  // 30 = -4 rows, which is direction 1, north.
  const std::optional<Bytes> next = dw::viderid_attack(viderid, {27, 26}, 1000 + dw::kVideridAttackMs);
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ((*next)[8], 1) << "the player went north of it";
  EXPECT_EQ(static_cast<std::int8_t>((*next)[10]), -4);
  // Telling an attack starts the pace anew, so ten milliseconds later nothing is due.
  EXPECT_FALSE(dw::viderid_attack(viderid, {27, 26}, 1000 + dw::kVideridAttackMs + 10).has_value());
}

// Through the game's own client: the line stands the boss on the client's
// map, an attack's answer lowers the health the client keeps for it.
class ClientBoss : public dw::test_world::ClientInWorld {
 protected:
  // The connection is put in the entered phase with its cache already checked before the client
  // enters, so the tests start in the world without the login steps.
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
  // Sends one attack all the way round: the client's own code builds the message from the player's
  // current tile, the service answers it, and to_client feeds the answer back to the client.
  // Server and client state can therefore both be checked after the call. The caller gets the
  // reply to look at its messages.
  dw::Reply attack(dw::Tile target, std::uint16_t object_id) {
    MotionMessageEx m{};
    make_motion_message_ex(m, dw::kAttackMotion, static_cast<std::int16_t>(connection.tile_x),
                           static_cast<std::int16_t>(connection.tile_y), 3, static_cast<std::int16_t>(target.x),
                           static_cast<std::int16_t>(target.y), 1, static_cast<std::int16_t>(object_id), 0);
    return to_client(service->handle(connection, Bytes(m.begin(), m.end()), 7000));
  }
  // Gives -1 when the client keeps no health for the object, so that an object it was not told of
  // is not mistaken for one at 0.
  int client_health(std::uint16_t id = dw::kBossObjectId) const {
    const auto it = game.m_hp_percent_by_object.find(id);
    return it == game.m_hp_percent_by_object.end() ? -1 : it->second;
  }
};

TEST_F(ClientBoss, TheLineStandsTheBossAndAttacksLowerTheHealthTheClientKeeps) {
  const std::size_t before = connection.npcs.size();
  chat(std::string(dw::kBossLine));
  // One more, not two: the Viderid the same line stands is kept in connection.viderid, apart from
  // this list.
  ASSERT_EQ(connection.npcs.size(), before + 1);
  const dw::NpcPlace* boss = dw::standing_boss(connection.npcs);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(dw::chebyshev(boss->tile, start), dw::kBossDistance);
  EXPECT_EQ(boss->health_percent, 100);
  const MapCell* cell = game.map_data->cell_at(boss->tile.x, boss->tile.y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, dw::kBossObjectId) << "on the client's map where the server has it";
  EXPECT_EQ(cell->object_type, dw::kBlackDemonOwnerType);
  // No other NPC may share the boss's tile, since a cell holds a single object id and one would
  // hide the other.
  for (const dw::NpcPlace& npc : connection.npcs) {
    if (npc.kind != dw::kBlackDemonKind) {
      EXPECT_NE(npc.tile, boss->tile);
    }
  }

  const dw::Tile at = boss->tile;
  attack(at, dw::kBossObjectId);
  // Looked up again after the attack instead of reading through the earlier pointer.
  EXPECT_EQ(dw::standing_boss(connection.npcs)->health_percent, 90);
  EXPECT_EQ(client_health(), 90) << "the attack's answer names the boss again with its health";
  attack(at, dw::kBossObjectId);
  EXPECT_EQ(client_health(), 80);
  // The service puts "dev " before the text when it writes to the record; the answers tested above
  // carry the text without it.
  EXPECT_EQ(world.record.lines().back(), "dev boss hit 80");
}

TEST_F(ClientBoss, AViewBlockNamesTheBossWithItsHealthAsTheClientReadsIt) {
  chat(std::string(dw::kBossLine));
  // Taken as a copy, so it does not depend on the list staying as it is during the attack below.
  const dw::NpcPlace boss = *dw::standing_boss(connection.npcs);
  // An attack elsewhere still answers with a view block naming the boss, unharmed.
  attack({connection.tile_x + 1, connection.tile_y}, 0);
  // Reads -1 if the client was not told of the boss, and less than 100 if the attack on the
  // neighbouring tile had wrongly counted.
  EXPECT_EQ(client_health(), 100);
  EXPECT_EQ(game.get_npc_name(dw::kDemoNpcKinds[boss.kind].npc_type), "Black Demon");
}

// The same line stands the Viderid on the client's map, drawn by its owner
// type, at the quarter of its health the client keeps, and attacking on.
TEST_F(ClientBoss, TheLineAlsoStandsTheVideridHurtAndAttackingOnTheClientsMap) {
  chat(std::string(dw::kBossLine));
  ASSERT_NE(dw::standing_boss(connection.npcs), nullptr) << "the demon still stands";
  ASSERT_TRUE(connection.viderid.present);
  const dw::Tile at = connection.viderid.place.tile;
  EXPECT_EQ(dw::chebyshev(at, start), dw::kVideridDistance);
  // Both are stood by one line around the same player, so the second must not land on the first.
  EXPECT_NE(at, dw::standing_boss(connection.npcs)->tile);
  const MapCell* cell = game.map_data->cell_at(at.x, at.y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, dw::kVideridObjectId);
  EXPECT_EQ(cell->object_type, dw::kVideridOwnerType);
  // This comes from the second message; the standing event alone would leave it on the map without
  // attacking.
  EXPECT_EQ(cell->animation.action, dw::kAttackMotion) << "attacking";
  EXPECT_EQ(client_health(dw::kVideridObjectId), dw::kVideridHealthPercent);
  // Health is kept by object id, so the Viderid's quarter must not overwrite the boss's.
  EXPECT_EQ(client_health(), 100);
  // The line leaves a record for each of the two; the Viderid's is the last.
  EXPECT_EQ(world.record.lines().back(), "dev viderid " + std::to_string(at.x) + "," + std::to_string(at.y) + " health 25");

  // Moves the server's clock instead of sending anything: the attack has to come from the tick
  // itself.
  const dw::Reply later = to_client(service->tick(connection, 6000 + dw::kVideridAttackMs));
  // Both the raised object id and the motion type must match, so other messages in the same reply
  // are not counted. Exactly one is wanted, as a second would mean the pace was not restarted.
  EXPECT_EQ(std::count_if(later.messages.begin(), later.messages.end(),
                          [](const Bytes& m) {
                            return net::get_u16(m.data() + 6) == dw::kVideridObjectId + 30000 &&
                                   net::get_u16(m.data() + 4) == dw::kAttackMotion;
                          }),
            1)
      << "the attack again";
  // A step of the player's answers with a view block that names it too, still hurt.
  attack({connection.tile_x + 1, connection.tile_y}, 0);
  EXPECT_EQ(client_health(dw::kVideridObjectId), dw::kVideridHealthPercent);
}

// Struck, the Viderid loses a tenth a blow; the blow that takes its last
// lays it down dying on the client's map, where it stays (its body the
// client draws as the burst of lightning), attacking no more, and a view
// block does not stand it up again.
TEST_F(ClientBoss, BlowsOnTheVideridKillItAndItsBodyLiesWhereItFell) {
  chat(std::string(dw::kBossLine));
  ASSERT_TRUE(connection.viderid.present);
  const dw::Tile at = connection.viderid.place.tile;
  // The action the client shows on the tile, or -1 when the Viderid is not what the cell holds. It
  // is read afresh at each call, so it follows the events.
  const auto action = [&] {
    const MapCell* cell = game.map_data->cell_at(at.x, at.y);
    return cell != nullptr && cell->object_id == dw::kVideridObjectId ? cell->animation.action : -1;
  };
  // Counts the events of one type about the Viderid. Bytes 4 to 7 hold the type and the raised
  // object id, so shorter messages are passed over before reading.
  const auto event_of = [](const dw::Reply& reply, std::uint16_t type) {
    return std::count_if(reply.messages.begin(), reply.messages.end(), [&](const Bytes& m) {
      return m.size() >= 8 && net::get_u16(m.data() + 6) == dw::kVideridObjectId + 30000 &&
             net::get_u16(m.data() + 4) == type;
    });
  };
  // It starts at 25, so two blows of ten leave 15 and then 5, each told to the client as one
  // damage event.
  for (const int health : {15, 5}) {
    const dw::Reply blow = attack(at, dw::kVideridObjectId);
    EXPECT_EQ(event_of(blow, dw::kObjectEventDamage), 1) << health;
    EXPECT_EQ(connection.viderid.place.health_percent, health);
    EXPECT_EQ(world.record.lines().back(), "dev viderid hit " + std::to_string(health));
  }
  EXPECT_NE(action(), 10) << "standing while any health is left";
  // The third blow takes more than the 5 left, which counts as death and not as a negative health.
  const dw::Reply last = attack(at, dw::kVideridObjectId);
  EXPECT_EQ(event_of(last, 10), 1) << "the death event";
  EXPECT_TRUE(connection.viderid.dead);
  // Action 10 is the dying one, the same number as the type of the death event.
  EXPECT_EQ(action(), 10) << "dying where it stood";
  EXPECT_EQ(world.record.lines().back(), "dev viderid dies at " + std::to_string(at.x) + "," + std::to_string(at.y));

  // Ten paces later an attack would be long due, so silence here comes from its death and not from
  // the clock.
  EXPECT_EQ(event_of(to_client(service->tick(connection, 6000 + 10 * dw::kVideridAttackMs)), dw::kAttackMotion), 0)
      << "the dead attack no more";
  // The blow on the body still gets an answer, and that answer must not put the Viderid back on
  // its feet.
  EXPECT_FALSE(attack(at, dw::kVideridObjectId).messages.empty());
  EXPECT_EQ(action(), 10) << "neither a blow on the body nor the view block stands it up";
  // The last line is still the death: hitting the body adds no "hit" line after it.
  EXPECT_EQ(world.record.lines().back(), "dev viderid dies at " + std::to_string(at.x) + "," + std::to_string(at.y));
  // Typed again, the line stands it anew, alive.
  chat(std::string(dw::kBossLine));
  // Standing it anew has to clear the dead flag as well as restore the health, or it would stand
  // there without attacking.
  EXPECT_FALSE(connection.viderid.dead);
  EXPECT_EQ(connection.viderid.place.health_percent, dw::kVideridHealthPercent);
}

}  // namespace
