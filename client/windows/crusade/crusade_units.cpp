// The recruitable units of each city and their picture cells.
#include "client/windows/crusade/crusade_units.h"

namespace {

constexpr int kCell = 300;

// Each row holds name, cost, npc type and sheet cell. The cell is independent of the slot: both
// cities share cells 2 and 3, and the Zazuvi list starts with cell 5.
constexpr std::array<CrusadeUnit, kCrusadeUnitSlots> kVuzarivUnits = {{
    {"Battle Golem", 3000, 47, 0},
    {"Temple Knight", 2000, 46, 1},
    {"Light War Beetle", 1000, 43, 2},
    {"Catapult", 1500, 51, 3},
}};

constexpr std::array<CrusadeUnit, kCrusadeUnitSlots> kZazuviUnits = {{
    {"God's Hand Knight Cavalry", 3000, 45, 5},
    {"God's Hand Knight", 2000, 44, 4},
    {"Light War Beetle", 1000, 43, 2},
    {"Catapult", 1500, 51, 3},
}};

struct Visible {
  int w;
  int h;
};
// The part of each 300 x 300 cell the picture fills.
constexpr std::array<Visible, 6> kVisible = {{{270, 300}, {152, 296}, {300, 218}, {300, 281}, {121, 300}, {143, 300}}};

}  // namespace

const std::array<CrusadeUnit, kCrusadeUnitSlots>& crusade_units(bool from_vuzariv) {
  return from_vuzariv ? kVuzarivUnits : kZazuviUnits;
}

// Picture 4 when unaffordable gives x 1200, y 300 and a region of 121 by 300.
RoleCardPicture crusade_unit_picture(int picture, bool affordable) {
  RoleCardPicture out;
  out.path = kCrusadeUnitSheet;
  // The negative test must come before the cast, which would turn -1 into a huge index; the path
  // is set even then.
  if (picture < 0 || static_cast<std::size_t>(picture) >= kVisible.size()) return out;
  out.source_x = kCell * picture;
  out.source_y = affordable ? 0 : kCell;
  out.source_w = kVisible[static_cast<std::size_t>(picture)].w;
  out.source_h = kVisible[static_cast<std::size_t>(picture)].h;
  return out;
}
