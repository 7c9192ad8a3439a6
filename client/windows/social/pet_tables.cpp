/*
 * Turns the small numbers of a pet's record into what the window shows: names with colours, costs,
 * bonus values, a life state and a sprite key. The lookups read constant tables, and the functions
 * keep no state, so they can be called in any order. Elements and classes are numbered from 1 and
 * go through one bounds-checked helper, while levels index their tables from 0. Numbers outside a
 * table give null, zero or a fallback row instead of failing. The life state is worked out from
 * the slot and the caller's clock at each call, so it is not stored.
 */
#include "client/windows/social/pet_tables.h"

#include <algorithm>

#include "client/core/sprite_tables.h"
#include "client/windows/social/pet_kinds.h"
#include "client/windows/social/pet_texts.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::array<PetNamedColour, 5> kElements{{{"Fire", pet_colour(0xf0784a)},
                                                   {"Ice", pet_colour(0x78c8f4)},
                                                   {"Dark", pet_colour(0xb28af0)},
                                                   {"Light", pet_colour(0xf6eea0)},
                                                   {"Strike", pet_colour(0xe8c860)}}};
constexpr std::array<PetNamedColour, 3> kClasses{{{"Warrior", pet_colour(0xe86f58)},
                                                  {"Hunter", pet_colour(0x7ad46a)},
                                                  {"Mage", pet_colour(0x7aa8f4)}}};
constexpr std::array<const char*, 3> kClassDescriptions{"Close combat - the tank", "Mob farming - more EXP and gold",
                                                        "Magic - casts your spells"};
// Indexed by the level the pet has now, as EK then contribution: going from 0 to 1 costs 100 and
// 50, from 4 to 5 costs 800 and 600.
constexpr std::array<PetUpgradeCost, kPetMaxLevel> kUpgradeCosts{{{100, 50}, {200, 100}, {300, 200}, {500, 400}, {800, 600}}};
// Indexed by level, one entry more than the costs because the top level needs a value too. Levels
// 0 and 1 share 1.0, so values first grow at level 2.
constexpr std::array<float, kPetMaxLevel + 1> kLevelMultipliers{1.0f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f};

// Each pair is a statistic, which is a position in kPetBonusLabels, and its base value: {0, 200}
// is 200 HP. Reordering the labels would rename these rows.
constexpr PetBonusRow kWarriorRows[] = {{0, 200}, {2, 5}, {5, 3}, {7, 15}, {9, 20}, {15, 20}};
constexpr PetBonusRow kHunterRows[] = {{0, 50}, {3, 5}, {9, 25}, {11, 5}, {12, 5}, {13, 25}, {14, 25}};
constexpr PetBonusRow kMageRows[] = {{1, 100}, {4, 5}, {6, 5}, {8, 15}, {10, 20}, {16, 5}};

constexpr int kFirstSheetBase = 25000;
constexpr int kBorrowedSheetBase = 16440;
constexpr int kSheetBlock = 56;
// The monster blocks the first three species borrow without sheets of their
// own; every other species borrows the first.
constexpr std::array<int, 3> kBorrowedBlocks{55, 56, 14};

template <typename Table>
auto* row_of(const Table& table, int id) {
  // Ids start at 1, so id 1 reads element 0; an id of 0, below 0 or past the end gives null.
  return id >= 1 && id <= static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(id - 1)] : nullptr;
}

}  // namespace

const std::array<PetCombatMode, kPetCombatModes> kPetCombatModeTable{{
    {"PEACE", "Never attacks."},
    {"ATTACK", "Fights monsters and enemies of the other town."},
    {"AGGRO", "Attacks everything except you (safe zones still apply)."},
}};

const std::array<const char*, kPetBonusStats> kPetBonusLabels{
    "HP",       "Mana",        "STR",      "DEX",       "MAG",   "P.Abs",  "M.Res",      "P.Dmg",    "M.Dmg",
    "Hit Rate", "Mana Save %", "Critical", "Crush Dmg", "EXP %", "Gold %", "Poison Res", "Magic Abs"};

const PetNamedColour* pet_element(int element) { return row_of(kElements, element); }
const PetNamedColour* pet_class_info(int pet_class) { return row_of(kClasses, pet_class); }
const char* pet_class_description(int pet_class) {
  const char* const* d = row_of(kClassDescriptions, pet_class);
  return d != nullptr ? *d : "";
}

PetUpgradeCost pet_upgrade_cost(int level) {
  if (level < 0 || level >= kPetMaxLevel) return {};
  return kUpgradeCosts[static_cast<std::size_t>(level)];
}

PetClassBonuses pet_class_bonuses(int pet_class) {
  switch (pet_class) {
    // The rows point into the constant arrays above, so the result stays usable after the call.
    // The last number is how many rows go in the left column.
    case 1: return {kWarriorRows, static_cast<int>(std::size(kWarriorRows)), 3};
    case 2: return {kHunterRows, static_cast<int>(std::size(kHunterRows)), 4};
    case 3: return {kMageRows, static_cast<int>(std::size(kMageRows)), 3};
    default: return {};
  }
}

int pet_bonus_value(int pet_class, int stat, int level) {
  const PetClassBonuses bonuses = pet_class_bonuses(pet_class);
  int base = 0;
  for (int i = 0; i < bonuses.count; ++i) {
    if (bonuses.rows[i].stat == stat) base = bonuses.rows[i].base;
  }
  const float multiplier = kLevelMultipliers[static_cast<std::size_t>(std::clamp(level, 0, kPetMaxLevel))];
  // The fraction is cut off, not rounded: a Warrior's statistic 5 has base 3, so level 2 gives
  // 3.6, shown as 3, and level 3 gives 4.2, shown as 4. A statistic the class lacks keeps base 0
  // and gives 0.
  return static_cast<int>(static_cast<float>(base) * multiplier);
}

PetLife pet_life(const PetSlot& slot, std::uint32_t now) {
  if (slot.species == 0) return PetLife::Empty;
  // Both conditions are needed: a pet with health but a respawn time still set is Respawning until
  // that time, then Ready. Health 0 with no respawn time falls through to Ready.
  if (slot.hp >= 1 && slot.respawn_at == 0) return PetLife::Alive;
  if (now < slot.respawn_at) return PetLife::Respawning;
  return PetLife::Ready;
}

std::uint32_t pet_respawn_seconds(const PetSlot& slot, std::uint32_t now) {
  // Returning early keeps the unsigned subtraction below from wrapping to a huge number. With 1500
  // ms left the result is 2, with 1000 ms it is 1.
  if (now >= slot.respawn_at) return 0;
  return (slot.respawn_at - now + 999U) / 1000U;
}

std::uint64_t pet_sprite_key(int species, const SpriteTable& sprites) {
  const PetKind* kind = pet_kind(species);
  if (kind != nullptr) {
    const auto own = static_cast<std::uint64_t>(kFirstSheetBase + kSheetBlock * kind->variant);
    if (sprites.contains(own)) return own;
  }
  // Reached when the species has no kind row or its own sheet is not in the table. Species 2
  // borrows block 56, key 16440 + 56 * 56 = 19576; species 7 takes the first block, key 19520. The
  // borrowed key is returned without a check that it exists.
  const int borrowed = species >= 1 && species <= 3 ? kBorrowedBlocks[static_cast<std::size_t>(species - 1)]
                                                    : kBorrowedBlocks[0];
  return static_cast<std::uint64_t>(kBorrowedSheetBase + kSheetBlock * borrowed);
}

int pet_shown_slot(std::uint8_t selected_pet_slot) {
  return selected_pet_slot < kPetSlots ? selected_pet_slot : 0;
}
