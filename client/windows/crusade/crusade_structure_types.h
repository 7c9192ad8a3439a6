// The structures a constructor can pick, in the order of the build cards.
#pragma once

#include <array>

#include "client/windows/crusade/crusade_build_placement.h"

struct CrusadeStructureType {
  const char* name;
  const char* description;
  int structure_type;
  // The visible width within its 300-pixel picture cell.
  int picture_width;
};

inline constexpr std::array<CrusadeStructureType, 4> kCrusadeStructureTypes{{
    {kCrusadeBuildVariants[0].name, "Gathers mana for your city", kManaCollector,
     kCrusadeBuildVariants[0].picture_width},
    {kCrusadeBuildVariants[1].name, "Reveals invisible enemies", kDetector, kCrusadeBuildVariants[1].picture_width},
    {kCrusadeBuildVariants[2].name, "Shoots arrows at enemies", kArrowGuardTower,
     kCrusadeBuildVariants[2].picture_width},
    {kCrusadeBuildVariants[3].name, "Fires on enemy groups", kCannonGuardTower,
     kCrusadeBuildVariants[3].picture_width},
}};
