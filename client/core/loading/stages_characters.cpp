/*
 * Lists the sprite sets of players, pets and NPCs as data and loads them stage by stage. The run
 * functions pass these lists to make_sprite_sets and add the steps that do not fit that form:
 * fixed lists, one-image NPC blocks, body-part sheets and companion poses. The stages share no
 * state but the SpriteTablesState they fill. Key ranges are fixed by the data, so a new set must
 * get a range that no other set in the general table uses.
 */
#include "client/core/loading/stages_characters.h"

#include <array>

#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"

namespace qm::loading {

namespace keys = qm::loading_keys;

namespace {

// Model 1 starts at 620. The sheets of model 0 take 500..595 and its companions 596..603, which
// leaves a gap before the next model.
constexpr std::int32_t body_key(std::int32_t model) {
  return keys::kBodyModelBase + keys::kBodyModelStride * model;
}

// The index into kBodyModels and the one given to body_key must agree, or a body is stored under
// another model's keys.
constexpr std::array<StageSet, 3> kMaleBodies{{
    {kBodyModels[0], body_key(0), 96, true},
    {kBodyModels[1], body_key(1), 96, true},
    {kBodyModels[2], body_key(2), 96, true},
}};
constexpr std::array<StageSet, 3> kFemaleBodies{{
    {kBodyModels[3], body_key(3), 96, true},
    {kBodyModels[4], body_key(4), 96, true},
    {kBodyModels[5], body_key(5), 96, true},
}};
// Steps of 50 with 48 keys each: the last angel ends at 10997, just below the devil-pendant pets
// at 11000.
constexpr std::array<StageSet, 4> kAngels{{
    {"pets/tutelary-angel1", 10800, 48, false},
    {"pets/tutelary-angel2", 10850, 48, false},
    {"pets/tutelary-angel3", 10900, 48, false},
    {"pets/tutelary-angel4", 10950, 48, false},
}};

// Green and the bunny's brown serve both the NPC and the pet of the same animal, so a change here
// affects both.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBunnyBrown{39, 86, 0};

// The number after the name is the owner type, which fixes the key block: type 10 starts at 16440
// + 560 = 17000. The array size must match the rows: too many do not compile, too few leave
// default-made sets at the end.
constexpr std::array<StageSet, 16> kMonstersA{{
    npc_set("npcs/slime", 10),        npc_set("npcs/skeleton", 11),    npc_set("npcs/stone-golem", 12),
    npc_set("npcs/cyclops", 13),      npc_set("npcs/orc-mage", 14),    npc_set("npcs/shopkeeper", 15, 8),
    npc_set("npcs/giant-ant", 16),    npc_set("npcs/scorpion", 17),    npc_set("npcs/zombie", 18),
    npc_set("npcs/gandalf", 19, 8),   npc_set("npcs/dididu", 20, 8),   npc_set("npcs/guard", 21),
    npc_set("npcs/amphis", 22),       npc_set("npcs/clay-golem", 23),  npc_set("npcs/tom", 24, 8),
    npc_set("npcs/dizudur", 25, 8),
}};

constexpr std::array<StageSet, 9> kMonstersB{{
    npc_set("npcs/vivovav", 26, 8), npc_set("npcs/hellhound", 27), npc_set("npcs/troll", 28),
    npc_set("npcs/ogre", 29),       npc_set("npcs/liche", 30),     npc_set("npcs/demon", 31),
    npc_set("npcs/unicorn", 32),    npc_set("npcs/werewolf", 33),  npc_set("npcs/dummy", 34),
}};
// Type 35 has no set in these lists; it sits between the last type of kMonstersB, 34, and the
// first of kMonstersTowers, 36, and is loaded from its kNpcBlocks row.
constexpr std::int32_t kEffect5BlockType = 35;

constexpr std::array<StageSet, 12> kMonstersTowers{{
    npc_set("npcs/arrow-guard-tower", 36),     npc_set("npcs/cannon-guard-tower", 37),
    npc_set("npcs/mana-collector", 38),        npc_set("npcs/detector", 39),
    npc_set("npcs/energy-shield", 40),         npc_set("npcs/grand-magic-generator", 41),
    npc_set_keyed("npcs/mana-stone", 42, kWhite), npc_set("npcs/light-war-beetle", 43),
    npc_set("npcs/gods-hand-knight", 44),      npc_set("npcs/gods-hand-knight-ck", 45),
    npc_set("npcs/temple-knight", 46),         npc_set("npcs/battle-golem", 47),
}};

constexpr std::array<StageSet, 11> kMonstersWild{{
    npc_set("npcs/stalker", 48),     npc_set("npcs/hell-claw", 49),
    npc_set("npcs/tiger-worm", 50),  npc_set("npcs/catapult", 51),
    npc_set("npcs/gargoyle", 52),    npc_set("npcs/beholder", 53),
    npc_set("npcs/dark-elf", 54),    npc_set_keyed("npcs/bunny", 55, kBunnyBrown),
    npc_set_keyed("npcs/cat", 56, kGreen), npc_set("npcs/giant-frog", 57),
    npc_set("npcs/mountain-giant", 58),
}};

// Types 59..75 without a gap, plus the fisherman, whose key is given directly because 25800 is not
// the start of a type block.
constexpr std::array<StageSet, 18> kMonstersC{{
    npc_set("npcs/ettin", 59),          npc_set("npcs/cannibal-plant", 60),
    npc_set("npcs/rudolph", 61),        npc_set("npcs/dire-boar", 62),
    npc_set("npcs/frost", 63),          npc_set("npcs/crops", 64),
    npc_set("npcs/ice-golem", 65),      npc_set("npcs/wyvern", 66, 24),
    npc_set("npcs/mcgaffin", 67, 16),
    // Outside the type blocks.
    StageSet{"npcs/fisherman", 25800, 8, true},
    npc_set("npcs/perry", 68, 16),      npc_set("npcs/devlin", 69, 16),
    npc_set("npcs/barlog", 70),         npc_set("npcs/centaur", 71),
    npc_set("npcs/claw-turtle", 72),    npc_set("npcs/fire-wyvern", 73, 24),
    npc_set("npcs/giant-crayfish", 74), npc_set("npcs/giant-lizard", 75),
}};

// Sheet s of owner type t starts at npc_block_key(t) + 8s.
constexpr std::int32_t sheet_key(std::int32_t type, std::int32_t sheet) {
  return keys::npc_block_key(type) + 8 * sheet;
}

// Two archives share a type block with the set before them. Viderid is listed with 32, so its
// extra 16 start at sheet 4 and end at 48, inside the 56 keys of type 81. Types 90..96 are absent
// because the town stage loads them.
constexpr std::array<StageSet, 17> kMonstersD{{
    npc_set("npcs/giant-plant", 76),
    npc_set_keyed("npcs/master-mage-orc", 77, kGreen),
    npc_set("npcs/minotaur", 78),
    npc_set("npcs/nizie", 79),
    npc_set("npcs/tentacle", 80),
    npc_set("npcs/viderid", 81, 32),
    StageSet{"npcs/viderid_extra", sheet_key(81, 4), 16, true},
    npc_set("npcs/sorceress", 82),
    npc_set("npcs/temple-knight-atk", 83),
    npc_set("npcs/master-elf", 84),
    npc_set("npcs/dark-knight", 85),
    npc_set("npcs/quellmark-tank", 86, 32),
    npc_set("npcs/crusade-barricade-turret", 87, 32),
    npc_set("npcs/barbarian", 88),
    npc_set("npcs/apocalypse-cannon", 89, 32),
    npc_set_keyed("npcs/eternaldragon", 97, {170, 170, 170}),
    StageSet{"npcs/eternaldragon_fire", sheet_key(97, 5), 8, true},
}};
// Pins the derived keys at compile time: 16440 + 56 * 81 + 32 = 21008 and 16440 + 56 * 97 + 40 =
// 21912. A change to the block base or size stops the build here.
static_assert(sheet_key(81, 4) == 21008 && sheet_key(97, 5) == 21912);

constexpr std::array<StageSet, 2> kTownNpcs{{npc_set("npcs/ziri", 90, 8), npc_set("npcs/gate", 91, 24)}};
// Each of these types has a row in kNpcBlocks.
constexpr std::int32_t kTownBlockTypes[] = {92, 93, 94, 95, 96};

// The keys carry on from the three pets written out below, 25000, 25056 and 25112, in the same
// step of 56; i = 0 gives 25168.
constexpr StageSet pet(const char* archive, std::int32_t i) { return {archive, 25168 + 56 * i, 48, true}; }

// Pet i = 8 starts at 25616, so pet_impact at 25672 takes the next step, where i would be 9. A
// tenth pet made with pet() would need another range.
constexpr std::array<StageSet, 13> kPets{{
    {"pets/bunny", 25000, 40, true, true, kBunnyBrown},
    {"pets/cat", 25056, 40, true, true, kGreen},
    {"pets/orc", 25112, 40, true, true, {252, 0, 128}},
    pet("pets/m2_baby_azrael.vrn", 0),
    pet("pets/m2_cooper.vrn", 1),
    pet("pets/m2_ramblue.vrn", 2),
    pet("pets/m2_mini_razador.vrn", 3),
    pet("pets/m2_mini_nemere.vrn", 4),
    pet("pets/m2_donnie.vrn", 5),
    pet("pets/m2_frank.vrn", 6),
    pet("pets/m2_minidall.vrn", 7),
    pet("pets/m2_baby_baashido.vrn", 8),
    {"pets/pet_impact.vrn", 25672, 10, false},
}};

// Spelled exactly as the archives in kPartSheets.
constexpr const char* kMaleParts[] = {"players/male-underwear", "players/male-hair"};
constexpr const char* kFemaleParts[] = {"players/female-underwear", "players/female-hair"};

// Goes body by body, so a model has its sheets and its companion poses before the next model
// starts. The one-element span views the list's own element, not a copy.
void make_bodies(SpriteTablesState& tables, std::span<const StageSet> bodies) {
  for (const StageSet& body : bodies) {
    make_sprite_sets(tables, std::span<const StageSet>(&body, 1));
    load_body_p12(tables, body.archive, body.first);
  }
}

}  // namespace

// The arrays stay private and the header shows spans without a fixed length, so a list can grow
// without a change to its declaration.
const std::span<const StageSet> kMaleBodySets{kMaleBodies};
const std::span<const StageSet> kFemaleBodySets{kFemaleBodies};
const std::span<const StageSet> kTutelaryAngelSets{kAngels};
const std::span<const StageSet> kMonsterSetsA{kMonstersA};
const std::span<const StageSet> kMonsterSetsB{kMonstersB};
const std::span<const StageSet> kMonsterSetsTowers{kMonstersTowers};
const std::span<const StageSet> kMonsterSetsWild{kMonstersWild};
const std::span<const StageSet> kMonsterSetsC{kMonstersC};
const std::span<const StageSet> kMonsterSetsD{kMonstersD};
const std::span<const StageSet> kTownNpcSets{kTownNpcs};
const std::span<const StageSet> kPetSets{kPets};

// The equipment models use keys 200..259, well below the first body at 500.
void run_male_bodies_stage(SpriteTablesState& tables) {
  run_guarded_list(tables, fixed_lists::kEquipModels);
  make_bodies(tables, kMaleBodySets);
}

// The three groups have separate keys: angels 10800..10997, devil-pendant pets 11000..11197, and
// female bodies from 860 to 1203 with their companions.
void run_pets_and_female_bodies_stage(SpriteTablesState& tables) {
  make_sprite_sets(tables, kTutelaryAngelSets);
  for (int n = 0; n < keys::kDevilPendantPets; ++n) load_devil_pendant(tables, n);
  make_bodies(tables, kFemaleBodySets);
}

void run_monsters_a_stage(SpriteTablesState& tables) { make_sprite_sets(tables, kMonsterSetsA); }

void run_monsters_b_stage(SpriteTablesState& tables) {
  make_sprite_sets(tables, kMonsterSetsB);
  run_npc_block(tables, kEffect5BlockType);
}

void run_monsters_towers_stage(SpriteTablesState& tables) { make_sprite_sets(tables, kMonsterSetsTowers); }
void run_monsters_wild_stage(SpriteTablesState& tables) { make_sprite_sets(tables, kMonsterSetsWild); }
void run_monsters_c_stage(SpriteTablesState& tables) { make_sprite_sets(tables, kMonsterSetsC); }
void run_monsters_d_stage(SpriteTablesState& tables) { make_sprite_sets(tables, kMonsterSetsD); }

// Ziri and the gate are types 90 and 91; the blocks continue with 92..96. The male part sheets are
// loaded here and the female ones in run_female_parts_stage, so both stages must run for a full
// set.
void run_town_npcs_and_pets_stage(SpriteTablesState& tables) {
  make_sprite_sets(tables, kTownNpcSets);
  for (std::int32_t type : kTownBlockTypes) run_npc_block(tables, type);
  make_sprite_sets(tables, kPetSets);
  for (const char* part : kMaleParts) run_part_sheet(tables, part);
}

void run_female_parts_stage(SpriteTablesState& tables) {
  for (const char* part : kFemaleParts) run_part_sheet(tables, part);
}

}  // namespace qm::loading
