// Loading stages 16 to 52 (but 50): player bodies, pets, monsters by owner
// type, town NPCs and the body-part sheets.
#pragma once

#include <span>

#include "client/core/loading/stages_sets.h"

namespace qm::loading {

// Bodies of models 0..2 and 3..5 ("players/..." at 500 + 120m, 96 each).
extern const std::span<const StageSet> kMaleBodySets;
extern const std::span<const StageSet> kFemaleBodySets;
extern const std::span<const StageSet> kTutelaryAngelSets;
extern const std::span<const StageSet> kMonsterSetsA;       // stage 24
extern const std::span<const StageSet> kMonsterSetsB;       // stage 28
extern const std::span<const StageSet> kMonsterSetsTowers;  // stage 32
extern const std::span<const StageSet> kMonsterSetsWild;    // stage 36
extern const std::span<const StageSet> kMonsterSetsC;       // stage 40
extern const std::span<const StageSet> kMonsterSetsD;       // stage 44
extern const std::span<const StageSet> kTownNpcSets;        // stage 48, before the blocks
extern const std::span<const StageSet> kPetSets;            // stage 48, after the blocks

void run_male_bodies_stage(SpriteTablesState& tables);              // 16
void run_pets_and_female_bodies_stage(SpriteTablesState& tables);   // 20
void run_monsters_a_stage(SpriteTablesState& tables);               // 24
void run_monsters_b_stage(SpriteTablesState& tables);               // 28
void run_monsters_towers_stage(SpriteTablesState& tables);          // 32
void run_monsters_wild_stage(SpriteTablesState& tables);            // 36
void run_monsters_c_stage(SpriteTablesState& tables);               // 40
void run_monsters_d_stage(SpriteTablesState& tables);               // 44
void run_town_npcs_and_pets_stage(SpriteTablesState& tables);       // 48
void run_female_parts_stage(SpriteTablesState& tables);             // 52

}  // namespace qm::loading
