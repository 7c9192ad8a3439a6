// Least form until the settings file is read: nothing is stowed.
#include "client/effects/character/weapon_stow_config.h"

WeaponStowConfig::WeaponStowConfig() = default;

namespace WeaponStow {

WeaponStowConfig& config() {
  static WeaponStowConfig record;
  return record;
}

void load(WeaponStowConfig& record) { record.loaded = true; }
void load_text(WeaponStowConfig&, std::string_view) {}

int motion_of_body_sprite(int body_sprite) { return body_sprite >= 500 ? ((body_sprite - 500) % 120) / 8 : -1; }

bool is_stow_motion(int direction) { return direction == 1 || direction == 2 || direction == 8; }

float item_depth(CGame&, int, int) { return -1.0f; }

int stow_profile(CGame&, const CEntityRenderState&, const EquipmentIndices&) { return 0; }

}  // namespace WeaponStow
