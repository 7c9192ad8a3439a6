// The labels and hints of the NPC fields; the tab upper-cases the labels
// when it draws them.
#include "client/gm/tester_menu/npc_fields.h"

#include <algorithm>

namespace tester_menu {

// Keeps the NPC fields in three constant tables and answers which table a group number means and
// whether a field id is in any of them. The id check goes through the group lookup, so a row added
// to a table is found without further work, while a new group needs its own case and a wider loop.
// Each array's size is part of its type and has to change here and in the header together.
const std::array<NpcFieldDef, 12> core_fields{{
    {1, "HP", "Health points"},
    {13, "Tier", "Mob tier (drops, stats)"},
    {8, "Exp min", "Experience it gives"},
    {9, "Exp max", ""},
    {10, "Gold min", "Gold it drops"},
    {11, "Gold max", ""},
    {3, "Boss level", "0 normal \xC2\xB7 1 mini \xC2\xB7 2 boss"},
    {4, "Size", "0 small \xC2\xB7 1 large"},
    {5, "Side", "0 neutral \xC2\xB7 1 Vuzariv \xC2\xB7 2 Zazuvi"},
    {6, "Attribute", "Element"},
    {12, "Drop table", "ID of its drop table"},
    {7, "Day limit", ""},
}};

const std::array<NpcFieldDef, 13> combat_fields{{
    {25, "Min damage", ""},
    {26, "Max damage", ""},
    {20, "Hit ratio", ""},
    {22, "Defense ratio", ""},
    {24, "Physical absorption", "%"},
    {21, "Magic hit ratio", ""},
    {28, "Magic level", ""},
    {23, "Hold resist", ""},
    {33, "Magic taken %", "100 = normal"},
    {27, "Magic damage %", "100 = normal"},
    {29, "Attack range", "tiles"},
    {30, "Min bravery", ""},
    {32, "Max mana", ""},
}};

// A size above the number of rows can leave blank entries at the end, which the id check would
// search too.
const std::array<NpcFieldDef, 4> ai_fields{{
    {40, "Action time", "ms between actions"},
    {41, "Regen time", "ms to respawn"},
    {42, "Search range", "tiles to find a target"},
    {43, "Action limit", ""},
}};

// The span only points at the arrays above, which last as long as the program, so callers may keep
// it.
std::span<const NpcFieldDef> npc_field_group(int group) {
  switch (group) {
    case kNpcFieldGroupCore: return core_fields;
    case kNpcFieldGroupCombat: return combat_fields;
    case kNpcFieldGroupAi: return ai_fields;
    default: return {};
  }
}

bool is_group_field(std::int32_t field_id) {
  // Counts from the first group to the last, so the group numbers must stay consecutive and in
  // this order.
  for (int group = kNpcFieldGroupCore; group <= kNpcFieldGroupAi; ++group) {
    const auto defs = npc_field_group(group);
    if (std::any_of(defs.begin(), defs.end(),
                    [field_id](const NpcFieldDef& d) { return d.id == field_id; })) {
      return true;
    }
  }
  return false;
}

}  // namespace tester_menu
