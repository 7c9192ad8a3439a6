// The worn look the development world gives the figures it shows of other
// characters (a trade partner, the outlaws and bounty targets): a helm, a
// sword and a shield, so every drawn layer has something to show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::dev_world {

// One colour byte per worn piece and eight entries of item id and display
// id, laid out as a figure's appearance block in the world.
inline constexpr std::size_t kLookSize = 68;

std::array<std::uint8_t, kLookSize> demo_worn_look();

}  // namespace qm::dev_world
