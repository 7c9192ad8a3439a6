#include "client/windows/quests/equipment_modifiers.h"

EquipmentModifiers compute_equipment_modifiers(const CGame&) { return {}; }
