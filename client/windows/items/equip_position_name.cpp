/*
 * Looks up a display name by equipment position and answers out-of-range positions with an empty
 * string.
 */
#include "client/windows/items/equip_position_name.h"

#include <array>

namespace {

// The index is the position. Positions 10 and 11 share "Ring", so a name does not identify one
// position.
constexpr std::array<const char*, 16> kNames = {
    "",     "Head", "Body",       "Arms",     "Leggings", "Boots", "Neck",      "Left Hand",
    "Right Hand", "Two Hand", "Ring", "Ring", "Back", "Full Body", "Quiver", "Torch",
};

}  // namespace

const char* equip_position_name(int position) {
  return position >= 1 && position < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(position)]
                                                                    : "";
}
