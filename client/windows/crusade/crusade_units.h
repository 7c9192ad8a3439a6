// The war units a commander can recruit, by city, and where their pictures
// lie in the units sheet.
#pragma once

#include <array>
#include <cstddef>

#include "client/windows/crusade/role_window_kit.h"

struct CrusadeUnit {
  const char* name;
  int cost;
  int npc_type;
  int picture;
};

inline constexpr std::size_t kCrusadeUnitSlots = 4;
inline constexpr const char* kCrusadeUnitSheet = "sprites/effects/cmdr_units.png";

const std::array<CrusadeUnit, kCrusadeUnitSlots>& crusade_units(bool from_vuzariv);
// Row 0 of the sheet shows affordable units, row 1 the rest; a picture
// outside the sheet has an empty region.
RoleCardPicture crusade_unit_picture(int picture, bool affordable);
