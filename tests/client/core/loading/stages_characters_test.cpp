// Loading stages 16 to 52 over a generated install: bodies, pets, monster
// blocks by owner type, town NPCs and the body-part sheets.
#include "client/core/loading/stages_characters.h"

#include "tests/client/core/loading/stages_fixture.h"
#include "tests/support/net_log_capture.h"

namespace loading = qm::loading;
using loading::TableId;
using qm::test::ColourKeyCall;
using qm::test::npc_key;
using qm::test::StageRow;

namespace {

// The tests install archives of known sizes, run one or more stages on tables_ and look up sprites
// by key. Nearly all of them are driven by rows that name an archive, its size, its table, its
// first key and the number of sprites expected.
class CharacterStages : public qm::test::StageFixture {};

constexpr auto S = TableId::sprites;

// The archive gets five entries more than the stage should take, so a stage that loads everything
// it finds fails. npc("npcs/slime", 10) writes 45 entries and expects 40, starting at npc_key(10).
StageRow npc(const char* archive, std::int32_t type, int count = 40) {
  return {archive, count + 5, S, npc_key(type), count, true};
}

// One stage function with the archives it reads. The number at the front of name is the loading
// stage, shown in the trace when a row fails.
struct StageCase {
  const char* name;
  void (*run)(SpriteTablesState&);
  std::vector<StageRow> rows;
};

// Literal keys stand where a block is not placed by owner type: bodies start 120 keys apart and
// use 96, angels start 50 apart and use 48. Names that already end in .vrn are written and
// expected as they are. Type 35 has no row, because its block comes from effects/effect5 and is
// covered by the guarded-steps test below.
const StageCase kStages[] = {
    {"16 male bodies", loading::run_male_bodies_stage,
     {{"players/black-man", 100, S, 500, 96, true},
      {"players/white-man", 100, S, 620, 96, true},
      {"players/yellow-man", 100, S, 740, 96, true}}},
    {"20 angels and female bodies", loading::run_pets_and_female_bodies_stage,
     {{"pets/tutelary-angel1", 50, S, 10800, 48, true},
      {"pets/tutelary-angel2", 50, S, 10850, 48, true},
      {"pets/tutelary-angel3", 50, S, 10900, 48, true},
      {"pets/tutelary-angel4", 50, S, 10950, 48, true},
      {"pets/devil-pendant1", 50, S, 11000, 48, true},
      {"pets/devil-pendant4", 50, S, 11150, 48, true},
      {"players/black-woman", 100, S, 860, 96, true},
      {"players/white-woman", 100, S, 980, 96, true},
      {"players/yellow-woman", 100, S, 1100, 96, true}}},
    {"24 monsters", loading::run_monsters_a_stage,
     {npc("npcs/slime", 10), npc("npcs/skeleton", 11), npc("npcs/stone-golem", 12), npc("npcs/cyclops", 13),
      npc("npcs/orc-mage", 14), npc("npcs/shopkeeper", 15, 8), npc("npcs/giant-ant", 16),
      npc("npcs/scorpion", 17), npc("npcs/zombie", 18), npc("npcs/gandalf", 19, 8), npc("npcs/dididu", 20, 8),
      npc("npcs/guard", 21), npc("npcs/amphis", 22), npc("npcs/clay-golem", 23), npc("npcs/tom", 24, 8),
      npc("npcs/dizudur", 25, 8)}},
    {"28 monsters", loading::run_monsters_b_stage,
     {npc("npcs/vivovav", 26, 8), npc("npcs/hellhound", 27), npc("npcs/troll", 28), npc("npcs/ogre", 29),
      npc("npcs/liche", 30), npc("npcs/demon", 31), npc("npcs/unicorn", 32), npc("npcs/werewolf", 33),
      npc("npcs/dummy", 34)}},
    {"32 towers", loading::run_monsters_towers_stage,
     {npc("npcs/arrow-guard-tower", 36), npc("npcs/cannon-guard-tower", 37), npc("npcs/mana-collector", 38),
      npc("npcs/detector", 39), npc("npcs/energy-shield", 40), npc("npcs/grand-magic-generator", 41),
      npc("npcs/mana-stone", 42), npc("npcs/light-war-beetle", 43), npc("npcs/gods-hand-knight", 44),
      npc("npcs/gods-hand-knight-ck", 45), npc("npcs/temple-knight", 46), npc("npcs/battle-golem", 47)}},
    {"36 monsters", loading::run_monsters_wild_stage,
     {npc("npcs/stalker", 48), npc("npcs/hell-claw", 49), npc("npcs/tiger-worm", 50), npc("npcs/catapult", 51),
      npc("npcs/gargoyle", 52), npc("npcs/beholder", 53), npc("npcs/dark-elf", 54), npc("npcs/bunny", 55),
      npc("npcs/cat", 56), npc("npcs/giant-frog", 57), npc("npcs/mountain-giant", 58)}},
    {"40 monsters", loading::run_monsters_c_stage,
     {npc("npcs/ettin", 59), npc("npcs/cannibal-plant", 60), npc("npcs/rudolph", 61), npc("npcs/dire-boar", 62),
      npc("npcs/frost", 63), npc("npcs/crops", 64), npc("npcs/ice-golem", 65), npc("npcs/wyvern", 66, 24),
      npc("npcs/mcgaffin", 67, 16), {"npcs/fisherman", 12, S, 25800, 8, true}, npc("npcs/perry", 68, 16),
      npc("npcs/devlin", 69, 16), npc("npcs/barlog", 70), npc("npcs/centaur", 71), npc("npcs/claw-turtle", 72),
      npc("npcs/fire-wyvern", 73, 24), npc("npcs/giant-crayfish", 74), npc("npcs/giant-lizard", 75)}},
    {"44 monsters", loading::run_monsters_d_stage,
     {npc("npcs/giant-plant", 76), npc("npcs/master-mage-orc", 77), npc("npcs/minotaur", 78),
      npc("npcs/nizie", 79), npc("npcs/tentacle", 80), {"npcs/viderid", 40, S, npc_key(81), 32},
      {"npcs/viderid_extra", 20, S, 21008, 16}, npc("npcs/sorceress", 82), npc("npcs/temple-knight-atk", 83),
      npc("npcs/master-elf", 84), npc("npcs/dark-knight", 85), npc("npcs/quellmark-tank", 86, 32),
      npc("npcs/crusade-barricade-turret", 87, 32), npc("npcs/barbarian", 88),
      npc("npcs/apocalypse-cannon", 89, 32), {"npcs/eternaldragon", 45, S, npc_key(97), 40},
      {"npcs/eternaldragon_fire", 12, S, 21912, 8, true}}},
    {"48 town NPCs and pets", loading::run_town_npcs_and_pets_stage,
     {npc("npcs/ziri", 90, 8), npc("npcs/gate", 91, 24), {"pets/bunny", 45, S, 25000, 40, true},
      {"pets/cat", 45, S, 25056, 40, true}, {"pets/orc", 45, S, 25112, 40, true},
      {"pets/m2_baby_azrael.vrn", 50, S, 25168, 48, true}, {"pets/m2_cooper.vrn", 50, S, 25224, 48, true},
      {"pets/m2_ramblue.vrn", 50, S, 25280, 48, true}, {"pets/m2_mini_razador.vrn", 50, S, 25336, 48, true},
      {"pets/m2_mini_nemere.vrn", 50, S, 25392, 48, true}, {"pets/m2_donnie.vrn", 50, S, 25448, 48, true},
      {"pets/m2_frank.vrn", 50, S, 25504, 48, true}, {"pets/m2_minidall.vrn", 50, S, 25560, 48, true},
      {"pets/m2_baby_baashido.vrn", 50, S, 25616, 48, true}, {"pets/pet_impact.vrn", 12, S, 25672, 10, true}}},
};

TEST_F(CharacterStages, EveryArchiveLandsUnderItsKeys) {
  for (const StageCase& stage : kStages) {
    SCOPED_TRACE(stage.name);
    // Files and sprites of the stage before must be gone, or they could satisfy this one.
    // remove_all deletes the folder itself too, so it has to be created again before install
    // writes into it.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    table(S).clear();
    // The same rows drive both sides, first as the files to create and after the run as the
    // sprites to find, so a new archive in a stage needs one new row here.
    install(stage.rows);
    stage.run(tables_);
    expect_rows(stage.rows);
  }
}

TEST_F(CharacterStages, ShortArchivesStopEarly) {
  // viderid with 32 fills sheets 0..3 of type 81; the extra fills 4 and 5;
  // a smaller archive than asked leaves the rest of the range empty.
  const std::vector<StageRow> rows = {
      {"npcs/viderid", 32, S, npc_key(81), 32},
      {"npcs/viderid_extra", 16, S, 21008, 16, true},
      {"npcs/minotaur", 8, S, npc_key(78), 8, true},
      {"npcs/eternaldragon_fire", 3, S, 21912, 3, true},
  };
  // Here the sizes equal the expected counts and some fall short of what the stage asks for:
  // minotaur has 8 sprites of 40, and the dragon's fire sheet 3 of 8.
  install(rows);
  loading::run_monsters_d_stage(tables_);
  expect_rows(rows);
  // Ties the literal key to the type. With eight sprites a sheet, the 32 of viderid fill sheets 0
  // to 3 of type 81, and the extra archive goes on right behind them.
  EXPECT_EQ(21008, npc_key(81) + 32);
}

// A keyed set must have received exactly its own colour, and an unkeyed one no call at all. The
// bunny and the cat use the same colours as monsters and as pets, though two different stages load
// them.
TEST_F(CharacterStages, ColourKeysOfTheirSets) {
  struct Case {
    const char* archive;
    void (*run)(SpriteTablesState&);
    std::int32_t first;
    int count;
    ColourKeyCall key;
  };
  // The first key and count repeat those of the stage rows above. An empty last field marks a set
  // that is loaded without a colour key.
  const Case cases[] = {
      {"npcs/mana-stone", loading::run_monsters_towers_stage, npc_key(42), 40,
       {ColourKeyCall::plain_and_white, 255, 255, 255, true}},
      {"npcs/bunny", loading::run_monsters_wild_stage, npc_key(55), 40,
       {ColourKeyCall::plain_and_white, 39, 86, 0, true}},
      {"npcs/cat", loading::run_monsters_wild_stage, npc_key(56), 40,
       {ColourKeyCall::plain_and_white, 0, 255, 0, true}},
      {"npcs/master-mage-orc", loading::run_monsters_d_stage, npc_key(77), 40,
       {ColourKeyCall::plain_and_white, 0, 255, 0, true}},
      {"npcs/eternaldragon", loading::run_monsters_d_stage, npc_key(97), 40,
       {ColourKeyCall::plain_and_white, 170, 170, 170, true}},
      {"pets/bunny", loading::run_town_npcs_and_pets_stage, 25000, 40,
       {ColourKeyCall::plain_and_white, 39, 86, 0, true}},
      {"pets/cat", loading::run_town_npcs_and_pets_stage, 25056, 40,
       {ColourKeyCall::plain_and_white, 0, 255, 0, true}},
      {"pets/orc", loading::run_town_npcs_and_pets_stage, 25112, 40,
       {ColourKeyCall::plain_and_white, 252, 0, 128, true}},
      {"pets/tutelary-angel1", loading::run_pets_and_female_bodies_stage, 10800, 48, {}},
      {"npcs/slime", loading::run_monsters_a_stage, npc_key(10), 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    // Stages recur among the cases and earlier archives stay in the folder, so without this the
    // sprites checked might come from the previous run.
    table(S).clear();
    write(std::string(c.archive) + ".pak", static_cast<std::size_t>(c.count));
    // The stage's other archives are mostly missing here. It has to get past them to reach the one
    // under test.
    c.run(tables_);
    const bool keyed = c.key.key_white;  // the unkeyed rows leave the call empty
    for (int i = 0; i < c.count; ++i) {
      qm::test::LoaderSprite* s = at(S, c.first + i);
      ASSERT_NE(s, nullptr);
      if (keyed) {
        // Comparing the whole list also fails when the right key is applied twice.
        EXPECT_EQ(s->keys, std::vector<ColourKeyCall>{c.key});
      } else {
        EXPECT_TRUE(s->keys.empty());
      }
    }
  }
}

TEST_F(CharacterStages, BlocksAndPartSheetsAreGuardedSteps) {
  // Town blocks and effect5's block land by type; missing ones are one
  // "Failed to load" line each and the stage goes on.
  write("npcs/mailofficer.pak", 8);
  // A single image, so every key of its block must show entry 0.
  write("npcs/questofficer2.pak", 1);
  write("effects/effect5.pak", 2);
  write("players/male-hair.pak", 96);
  write("players/female-underwear.pak", 96);
  write("pets/orc.pak", 40);
  // Has to exist before the stages run, since the failures counted below are read from it.
  qm::test::LogCapture log;
  loading::run_monsters_b_stage(tables_);
  loading::run_town_npcs_and_pets_stage(tables_);
  loading::run_female_parts_stage(tables_);
  EXPECT_EQ(entry_at(S, 18400), 0);       // type 35's one image
  // effect5 holds two images, yet the first and the last of these 40 keys both show entry 0: this
  // block repeats one image and does not cycle.
  EXPECT_EQ(entry_at(S, 18439), 0);
  // Blocks longer than their archive wrap around: offset 9 in an archive of 8 gives 9 % 8 = 1.
  EXPECT_EQ(entry_at(S, 21592 + 9), 1);   // mail officer cycles its 8
  // Offset 55 shows that the block is filled well past the 40 sprites of a usual monster.
  EXPECT_EQ(entry_at(S, 21760 + 55), 0);  // quest officer 2
  // A block whose archive is missing stays empty instead of borrowing a neighbour's images.
  EXPECT_EQ(entry_at(S, 21648), kAbsent);
  // Hair and underwear under the loaders' keys: male hair 1600, female
  // underwear 11400; sheet entry 12k + j at first + 15k + j.
  EXPECT_EQ(entry_at(S, 1600), 0);
  // Sheet 7, position 11: the key is 1600 + 105 + 11 = 1716 and the entry 84 + 11 = 95, the last
  // of the 96. Each sheet has 12 images but takes 15 keys, so three keys after each one are
  // unused.
  EXPECT_EQ(entry_at(S, 1600 + 15 * 7 + 11), 95);
  // First image of sheet 1: 15 keys on, but only 12 entries on.
  EXPECT_EQ(entry_at(S, 11400 + 15), 12);
  EXPECT_EQ(entry_at(S, 1400), kAbsent);
  EXPECT_EQ(entry_at(S, 11600), kAbsent);
  // The pet still loads in the same stage where town blocks failed.
  EXPECT_EQ(entry_at(S, 25112 + 39), 39);
  const char* failed[] = {"npcs/auctionhouse", "npcs/questofficer1", "npcs/questofficer3",
                          "players/male-underwear", "players/female-hair"};
  for (const char* archive : failed) {
    EXPECT_EQ(log.count(std::string("Failed to load '") + archive + "': "), 1u) << archive;
  }
  // The total matters as well as the single counts. Many ordinary monster and pet archives are
  // missing here too, and none of them may add a line of this kind to the log.
  EXPECT_EQ(lines_with(log.text(), "Failed to load '").size(), std::size(failed));
}

// The body sheet takes 620 to 715 and the companion goes on from 716. With three poses, 716 to 718
// are filled and 719 stays absent.
TEST_F(CharacterStages, BodiesTakeTheirCompanionPoses) {
  write("players/white-man.pak", 96);
  write("players/white-man_p12_hd.vrn", 3);
  loading::run_male_bodies_stage(tables_);
  EXPECT_EQ(entry_at(S, 620 + 95), 95);
  // The path proves that this pose comes from the companion file and not from a longer body sheet.
  EXPECT_EQ(at(S, 620 + 96)->path, in_folder("players/white-man_p12_hd.vrn"));
  EXPECT_EQ(entry_at(S, 620 + 98), 2);
  EXPECT_EQ(entry_at(S, 620 + 99), kAbsent);
  EXPECT_TRUE(at(S, 620)->follows_quality);
}

}  // namespace
