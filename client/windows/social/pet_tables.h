// What the pet window knows of pets besides the record: elements, classes,
// combat modes, upgrade costs, class bonuses, the derived life state of a
// slot and the key of its card sprite.
#pragma once

#include <array>
#include <cstdint>

#include "client/render/render_types.h"

struct PetSlot;
class SpriteTable;

// #rrggbb with an alpha.
constexpr qm::shared::render::RgbaColor pet_colour(std::uint32_t rrggbb, std::uint8_t alpha = 255) {
  return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
          static_cast<std::uint8_t>(rrggbb), alpha};
}

struct PetNamedColour {
  const char* name = "";
  qm::shared::render::RgbaColor colour{};
};

// Elements 1..5 and classes 1..3; null outside.
const PetNamedColour* pet_element(int element);
const PetNamedColour* pet_class_info(int pet_class);
const char* pet_class_description(int pet_class);

inline constexpr int kPetCombatModes = 3;
struct PetCombatMode {
  const char* label;
  const char* hint;
};
extern const std::array<PetCombatMode, kPetCombatModes> kPetCombatModeTable;

inline constexpr int kPetMaxLevel = 5;
struct PetUpgradeCost {
  std::int32_t ek = 0;
  std::int32_t contribution = 0;
};
// The cost from `level` to the next; zero at the top or outside 0..4.
PetUpgradeCost pet_upgrade_cost(int level);

// Bonus statistics 0..16 and the rows each class shows, in order.
inline constexpr int kPetBonusStats = 17;
extern const std::array<const char*, kPetBonusStats> kPetBonusLabels;
struct PetBonusRow {
  int stat = 0;
  int base = 0;
};
struct PetClassBonuses {
  const PetBonusRow* rows = nullptr;
  int count = 0;
  int left_column = 0;  // rows drawn in the left column
};
// Empty for a class outside 1..3.
PetClassBonuses pet_class_bonuses(int pet_class);
// 0 outside classes 1..3; the level is clamped to 0..5.
int pet_bonus_value(int pet_class, int stat, int level);

enum class PetLife { Empty, Alive, Respawning, Ready };
PetLife pet_life(const PetSlot& slot, std::uint32_t now);
// Whole seconds left, rounded up.
std::uint32_t pet_respawn_seconds(const PetSlot& slot, std::uint32_t now);

// The card's sheet block: the species' own when the table has it, else the
// monster block its kind borrows. The card draws the sheet at this + 4.
inline constexpr std::uint64_t kPetCardSheetOffset = 4;
std::uint64_t pet_sprite_key(int species, const SpriteTable& sprites);

// The record's selected slot, read as 0 when above 2.
int pet_shown_slot(std::uint8_t selected_pet_slot);

// The command actions the window sends.
namespace pet_action {
inline constexpr int kFeed = 1;
inline constexpr int kRename = 2;
inline constexpr int kUpgrade = 3;
inline constexpr int kEquip = 4;
inline constexpr int kUnequip = 5;
inline constexpr int kChooseClass = 7;
inline constexpr int kSetSpell = 8;
inline constexpr int kQuestMode = 9;
inline constexpr int kCombatMode = 10;
inline constexpr int kUnlockSpellSlot = 11;
}  // namespace pet_action
