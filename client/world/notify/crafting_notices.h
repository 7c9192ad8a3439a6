// Fishing, manufacturing, crafting, alchemy and farming notices. They belong
// to the game screen: while another screen is current they change nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/notify/notify_families.h"

class CGame;

namespace crafting_notices {

inline constexpr std::uint16_t kFishBiting = 2887;
inline constexpr std::uint16_t kBiteChance = 2888;
// The server offers a catch where the player stands: it opens the fishing
// window with the catch's name, value and chance. Chance (percent) u16 at 6,
// value (gold) i32 at 8, item name at 12 in a field of 32 bytes.
inline constexpr std::uint16_t kFishingOffer = 2889;
inline constexpr std::size_t kOfferChanceAt = 6;
inline constexpr std::size_t kOfferValueAt = 8;
inline constexpr std::size_t kOfferNameAt = 12;
inline constexpr std::size_t kOfferNameWidth = 32;
inline constexpr std::size_t kOfferSize = kOfferNameAt + kOfferNameWidth;
inline constexpr std::uint16_t kFishCaught = 2890;
inline constexpr std::uint16_t kFishLost = 2891;
inline constexpr std::uint16_t kFishingStopped = 2892;
inline constexpr std::uint16_t kWrongIngredients = 2899;
inline constexpr std::uint16_t kAlchemyTooLow = 2900;
inline constexpr std::uint16_t kMixFailed = 2901;
inline constexpr std::uint16_t kMixed = 2902;
inline constexpr std::uint16_t kManufactured = 2928;
inline constexpr std::uint16_t kManufactureFailed = 2929;
inline constexpr std::uint16_t kFarmingExhausted = 2992;
inline constexpr std::uint16_t kFarmingSkillLow = 2993;
inline constexpr std::uint16_t kNotFarmland = 2994;
inline constexpr std::uint16_t kCrafted = 3056;
inline constexpr std::uint16_t kCraftingFailed = 3057;

inline constexpr std::uint16_t kFishingCommand = 2583;

// One fishing attempt from the player's tile (the origin without a player),
// sent at once; true when the session took it.
bool send_fish_attempt(CGame& game);

// The pull: a click at the pointer position that hits the bobber while a
// fish bites sends the fishing command; false (nothing sent) otherwise.
bool fishing_bobber_click_handler(CGame& game, int pointer_x, int pointer_y);

// The manufacture window's second value for the server's 16-bit value.
int manufacture_value(std::uint16_t value);

}  // namespace crafting_notices
