// The equipped pet in the world: it trails its owner to a free tile beside
// them and strikes the monster they attack; through the game's own client,
// its steps move it on the client's map and its blows give its own attack
// sound and the spark on the monster.
#include "tools/dev_world/pet_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/windows/social/pet_sounds.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/slime_hits.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace pets = qm::client::pets;

// Added to the object id in the pet's blow, which uses the short action form. The move event
// carries the plain id, so the two checks below differ in this.
constexpr std::uint16_t kShortFormBase = 30000;

// A pet placed on the demo map without a server or client, for the tests that call the walk and
// fight functions directly.
dw::PetInWorld azzy_at(dw::Tile tile) {
  dw::DemoPet pet;
  pet.species = dw::kEquippedDemoPetSpecies;
  pet.name = "Azzy";
  return dw::pet_standing(pet, dw::kDemoMapKey, tile);
}

// The exact size is checked first, so the reads after it stay inside the message.
bool is_pet_blow(const dw::Bytes& m) {
  return m.size() == dw::kObjectEventActionSize && net::get_u32(m.data()) == dw::kObjectEventId &&
         net::get_u16(m.data() + 4) == dw::kAttackMotion &&
         net::get_u16(m.data() + 6) == dw::kPetObjectId + kShortFormBase;
}
// The name starts at offset 15, so a message must be longer than that to count as a move.
bool is_pet_move(const dw::Bytes& m) {
  return m.size() > 15 && net::get_u32(m.data()) == dw::kObjectEventId &&
         net::get_u16(m.data() + 4) == dw::kObjectEventMove && net::get_u16(m.data() + 6) == dw::kPetObjectId;
}
// Takes a plain function pointer, so either check above can be passed by name.
std::size_t count_of(const std::vector<dw::Bytes>& messages, bool (*is)(const dw::Bytes&)) {
  return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), is));
}

TEST(PetWalk, TrailsItsOwnerToAFreeTileBesideThem) {
  // The owner steps east from (20, 20); the pet stood north-west of her.
  const struct {
    const char* name;
    dw::Tile pet;
    // False closes every tile, whatever the taken list says.
    bool room;
    std::vector<dw::Tile> taken;
    bool moves;
    dw::Tile expected;
  } cases[] = {
      {"a step behind her, off her way", {19, 19}, true, {}, true, {20, 19}},
      {"that one taken: the tile she left", {19, 19}, true, {{20, 19}}, true, {20, 20}},
      {"no tile a step away: beside her all the same", {19, 19}, true, {{20, 19}, {20, 20}}, true, {20, 21}},
      {"still beside her: it stays", {20, 19}, true, {}, false, {20, 19}},
      {"no room beside her: it stays", {19, 19}, false, {}, false, {19, 19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dw::PetInWorld pet = azzy_at(c.pet);
    const auto free = [&](dw::Tile t) {
      return c.room && std::find(c.taken.begin(), c.taken.end(), t) == c.taken.end();
    };
    // The owner goes from (20, 20) to (21, 20). A pet at (19, 19) is then two tiles away and must
    // move, and (20, 19) is one step for it and touches her new tile. A pet already on (20, 19) is
    // still beside her, so no message is made.
    const std::optional<dw::Bytes> step = dw::pet_follow(pet, {20, 20}, {21, 20}, free);
    EXPECT_EQ(step.has_value(), c.moves);
    // The call moves the pet itself as well as building the event, and when it returns nothing the
    // tile must be unchanged.
    EXPECT_EQ(pet.tile, c.expected);
    if (!step) continue;
    ASSERT_TRUE(is_pet_move(*step));
    EXPECT_EQ(net::get_u16(step->data() + 8), c.expected.x);
    EXPECT_EQ(net::get_u16(step->data() + 10), c.expected.y);
    EXPECT_EQ(net::get_u16(step->data() + 12), dw::kPetNpcType);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(step->data() + 15), 4), "Azzy") << "named as it arrived";
  }
  // A default pet is not in the world, so it does not follow even with every tile free and the
  // owner five tiles off.
  dw::PetInWorld none;
  EXPECT_FALSE(dw::pet_follow(none, {20, 20}, {25, 20}, [](dw::Tile) { return true; }).has_value());
}

TEST(PetWalk, StrikesTheOwnersMonsterEveryBlowTimeWhileTheFightLasts) {
  dw::PetInWorld pet = azzy_at({20, 20});
  const std::optional<dw::Bytes> first = dw::pet_join_fight(pet, 10001, {22, 21}, 1000);
  ASSERT_TRUE(first.has_value()) << "the first blow comes at once";
  ASSERT_TRUE(is_pet_blow(*first));
  EXPECT_EQ((*first)[8], 4) << "facing south-east, toward it";
  // The blow names its target as signed offsets from the pet's tile: 22 - 20 = 2 across and 21 -
  // 20 = 1 down.
  EXPECT_EQ(static_cast<std::int8_t>((*first)[9]), 2);
  EXPECT_EQ(static_cast<std::int8_t>((*first)[10]), 1);

  // The turns run in order on one pet, and each blow restarts the wait: after the blow at 1000 +
  // kPetBlowMs the next is due a full kPetBlowMs later. The table needs kPetFightMs to be longer
  // than two blow times. By the last row a blow would be due again, so it is the end of the fight
  // alone that keeps the pet still.
  const struct {
    std::uint64_t at;
    bool blow;
  } turns[] = {
      {1000 + dw::kPetBlowMs - 1, false},
      {1000 + dw::kPetBlowMs, true},
      {1000 + 2 * dw::kPetBlowMs - 1, false},
      {1000 + 2 * dw::kPetBlowMs, true},
      {1000 + dw::kPetFightMs, false},  // the owner stopped: so does the pet
      {1000 + dw::kPetFightMs + dw::kPetBlowMs, false},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.at);
    EXPECT_EQ(dw::pet_fight_turn(pet, t.at).has_value(), t.blow);
  }

  // The owner's next blow so soon after its own keeps the pet's pace, and
  // keeps it fighting.
  dw::PetInWorld quick = azzy_at({20, 20});
  ASSERT_TRUE(dw::pet_join_fight(quick, 10001, {21, 20}, 1000).has_value());
  // No blow, since only 500 ms have passed, but the call still extends the fight to 1500 +
  // kPetFightMs. That is why the turn below, 100 ms past the end of the first stretch, still
  // brings one.
  EXPECT_FALSE(dw::pet_join_fight(quick, 10001, {21, 20}, 1500).has_value());
  EXPECT_TRUE(dw::pet_fight_turn(quick, 1000 + dw::kPetFightMs + 100).has_value());

  dw::PetInWorld far = azzy_at({20, 20});
  // One tile beyond kPetReach is the nearest distance that must fail.
  EXPECT_FALSE(dw::pet_join_fight(far, 10001, {20 + dw::kPetReach + 1, 20}, 1000).has_value()) << "out of reach";
  dw::PetInWorld none;
  EXPECT_FALSE(dw::pet_join_fight(none, 10001, {21, 20}, 1000).has_value());
}

TEST(PetWalk, TheViewBlocksNameItOnItsOwnMapInsideTheBlock) {
  const dw::PetInWorld pet = azzy_at({20, 20});
  // The pet stands on (20, 20). A block that starts at x = 21 begins one column past it, and the
  // last case has the right block on another map.
  const struct {
    dw::Tile origin;
    const char* map;
    std::size_t entries;
  } cases[] = {{{10, 10}, dw::kDemoMapKey, 1}, {{21, 10}, dw::kDemoMapKey, 0}, {{10, 10}, dw::kCityHallMapKey, 0}};
  for (const auto& c : cases) {
    std::vector<dw::Bytes> entries;
    dw::append_pet_entry(entries, c.origin, pet, c.map);
    EXPECT_EQ(entries.size(), c.entries) << c.origin.x << " " << c.map;
  }
}

// Runs the real client against the service: a message goes to the service for the server's side in
// connection, and to_client plays the answer into the client's side in game. The tests compare the
// two.
class ClientPet : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    // Sounds and sparks are kept outside the fixture, so those of an earlier test are cleared
    // before this one counts its own.
    pets::reset_pet_sounds();
    // The sink holds a pointer to this fixture, so TearDown has to remove it before the fixture is
    // gone.
    pets::set_pet_sound_sink([this](const std::string& name, int, int) { heard.push_back(name); });
    // The setting sits in a shared singleton, so it is set here instead of relying on its present
    // value.
    ConfigManager::get().audio.petSounds = true;
  }
  void TearDown() override {
    pets::set_pet_sound_sink({});
    pets::reset_pet_sounds();
    ClientInWorld::TearDown();
  }
  // The client takes its own step toward `to` and the server's answer comes back to it.
  void client_step(dw::Tile to) {
    // Saved before the client steps, because the motion message has to name the tile the step
    // starts from.
    const dw::Tile from{record.x, record.y};
    record.action = 1;
    record.dest_x = static_cast<std::int16_t>(to.x);
    record.dest_y = static_cast<std::int16_t>(to.y);
    record.ready = 1;
    game.step_action(0);
    // A fatal assertion leaves just this helper, so a caller has to check HasFatalFailure itself.
    // It also guards the call to back() below.
    ASSERT_FALSE(game.predicted_steps.empty()) << "the client stepped";
    MotionMessage m{};
    make_motion_message(m, 1, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), record.direction,
                        0, 0, 0, game.predicted_steps.back().counter);
    // The message carries the counter of the step the client has just predicted, so the server's
    // answer refers to that same step.
    last = to_client(service->handle(connection, dw::Bytes(m.begin(), m.end()), server_ms));
  }
  // Sends the attack straight to the service without the client acting first. Each call uses a new
  // counter.
  dw::Reply attack(const dw::NpcPlace& npc) {
    MotionMessageEx m{};
    make_motion_message_ex(m, dw::kAttackMotion, static_cast<std::int16_t>(connection.tile_x),
                           static_cast<std::int16_t>(connection.tile_y), 3, static_cast<std::int16_t>(npc.tile.x),
                           static_cast<std::int16_t>(npc.tile.y), 1, static_cast<std::int16_t>(npc.object_id), ++counter);
    return to_client(service->handle(connection, dw::Bytes(m.begin(), m.end()), server_ms));
  }
  // Returns a pointer into the connection's own list, or null if no figure has that kind, so
  // callers check it before use.
  const dw::NpcPlace* npc_of_kind(std::size_t kind) const {
    for (const dw::NpcPlace& npc : connection.npcs) {
      if (npc.kind == kind) return &npc;
    }
    return nullptr;
  }
  // The client's map update, frame by frame, until `done` or two seconds.
  template <typename Done>
  bool play(Done done) {
    // Forty frames of 50 ms make the two seconds. The condition is tested before each frame and
    // once more after the last, so a result on the final frame still counts.
    for (int frame = 0; frame < 40 && !done(); ++frame) {
      now += 50;
      game.map_data->update_objects("Alba", static_cast<std::int16_t>(game.camera.x),
                                    static_cast<std::int16_t>(game.camera.y));
    }
    return done();
  }

  std::vector<std::string> heard;
  dw::Reply last;
  // The service's clock, separate from the client's now that play moves forward. It stands still
  // unless a test adds to it.
  std::uint64_t server_ms = 7000;
  std::int32_t counter = 0;
};

TEST_F(ClientPet, ThePetTrailsItsOwnerOnTheClientsMap) {
  ASSERT_TRUE(connection.pet_walk.present) << "the pet stood beside her at entry";
  // The way away from the pet that the ground leaves open for two steps.
  std::uint8_t away = 0;
  // Takes the first direction in which both tiles are walkable and hold no figure, and whose
  // second tile is more than one tile from the pet. The last condition means the pet cannot stay
  // where it is for both steps, which the count of moves at the end relies on.
  for (std::uint8_t d = 1; d <= 8 && away == 0; ++d) {
    const PixelOffset s = direction_tile_step(d);
    const dw::Tile one{start.x + s.x, start.y + s.y};
    const dw::Tile two{start.x + 2 * s.x, start.y + 2 * s.y};
    const bool open = map->walkable(one.x, one.y) && map->walkable(two.x, two.y) &&
                      !dw::figure_on(connection, one) && !dw::figure_on(connection, two);
    if (open && dw::chebyshev(two, connection.pet_walk.tile) > 1) away = d;
  }
  ASSERT_NE(away, 0);
  std::size_t moves = 0;
  for (int n = 1; n <= 2; ++n) {
    const PixelOffset s = direction_tile_step(away);
    client_step({start.x + n * s.x, start.y + n * s.y});
    // Ends the test if the step failed inside the helper; otherwise the checks below would run on
    // an old reply.
    if (HasFatalFailure()) return;
    moves += count_of(last.messages, is_pet_move);
    // The tile as the server has it, not as the client predicted it.
    const dw::Tile owner{connection.tile_x, connection.tile_y};
    ASSERT_EQ(owner, (dw::Tile{start.x + n * s.x, start.y + n * s.y})) << "the world took her step";
    const dw::Tile pet = connection.pet_walk.tile;
    EXPECT_LE(dw::chebyshev(pet, owner), 1) << "beside her after her step " << n;
    EXPECT_NE(pet, owner);
    const MapCell* cell = game.map_data->cell_at(pet.x, pet.y);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->object_id, dw::kPetObjectId) << "on the client's map where the server has it";
    EXPECT_EQ(cell->name, "Azzy");
  }
  // One move may be enough: after a step that leaves the pet still beside her, it stays where it
  // is.
  EXPECT_GE(moves, 1u);
  EXPECT_TRUE(dw::figure_on(connection, connection.pet_walk.tile)) << "its tile is taken";
}

TEST_F(ClientPet, ThePetStrikesTheSlimeItsOwnerAttacksWithItsOwnSoundAndSpark) {
  // The shopkeeper goes first, while the pet has no fight yet, so a blow here could come from
  // nothing but this attack.
  const dw::NpcPlace* shop = npc_of_kind(1);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(count_of(attack(*shop).messages, is_pet_blow), 0u) << "a shopkeeper is no monster";

  const dw::NpcPlace* slime = npc_of_kind(0);
  ASSERT_NE(slime, nullptr);
  const dw::Reply reply = attack(*slime);
  // The pet's first blow comes in the same reply as the owner's attack, with no tick needed.
  ASSERT_EQ(count_of(reply.messages, is_pet_blow), 1u);
  EXPECT_EQ(world.record.lines().back(), "pet Azzy fights " + std::to_string(slime->object_id) + " at " +
                                             dw::tile_text(slime->tile));

  // Its blow lands on the frame its kind strikes on: the attack sound and a
  // spark on the Slime's tile.
  ASSERT_TRUE(play([&] { return !pets::pet_hit_sparks().empty(); })) << "no spark";
  // Searched for rather than compared with the last entry, as other pet sounds may have been heard
  // too.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "pet/skeleton_magician_attack_2_explo.wav"), heard.end());
  const pets::PetHitSpark spark = pets::pet_hit_sparks().back();
  // Tiles are 32 pixels wide, and the spark is drawn 36 pixels above the tile's own y. A Slime on
  // (22, 21) would give 704 and 636.
  EXPECT_EQ(spark.x, slime->tile.x * 32);
  EXPECT_EQ(spark.y, slime->tile.y * 32 - 36);

  // The world's turns bring its next blow while she fights, and none after.
  EXPECT_EQ(count_of(to_client(service->tick(connection, server_ms + 100)).messages, is_pet_blow), 0u);
  // The owner struck at server_ms, so the pet's second blow is due exactly kPetBlowMs later; the
  // tick at 100 ms is too early.
  EXPECT_EQ(count_of(to_client(service->tick(connection, server_ms + dw::kPetBlowMs)).messages, is_pet_blow), 1u);
  EXPECT_EQ(count_of(service->tick(connection, server_ms + dw::kPetFightMs + dw::kPetBlowMs).messages, is_pet_blow),
            0u);
}

// The figures "/dev hit" and "/dev lunge" stand stay on the client's map:
// their tiles stay taken, so the pet never steps onto one of them.
TEST_F(ClientPet, TheFiguresTheDevLinesStoodKeepTheirTiles) {
  chat("/dev hit");
  chat("/dev lunge");
  // The two lines together stand three figures. Repeating the second one below must reuse its
  // places and not add to the list.
  ASSERT_EQ(connection.stood_figures.size(), 3u);
  for (const dw::StoodFigure& f : connection.stood_figures) {
    EXPECT_TRUE(dw::figure_on(connection, f.place.tile)) << f.place.object_id;
    // Being taken is not enough by itself, since the pet's own tile counts as taken too; this
    // shows that the two differ.
    EXPECT_NE(f.place.tile, connection.pet_walk.tile);
  }
  chat("/dev lunge");
  EXPECT_EQ(connection.stood_figures.size(), 3u) << "one place per figure";
}

}  // namespace
