// The custom dye table and its application to draw records.
#include "client/windows/items/custom_dye.h"

#include "client/assets/sprite_draw_params.h"

std::array<CustomDyeEntry, 256>& custom_dye_table() {
  static std::array<CustomDyeEntry, 256> table{};
  return table;
}

void apply_custom_dye(qm::shared::sprite::SpriteDrawParams& params, int entry) {
  if (entry < 0 || entry >= static_cast<int>(custom_dye_table().size())) return;
  const CustomDyeEntry& dye = custom_dye_table()[static_cast<std::size_t>(entry)];
  params.detail_mode = dye.mode;
  params.detail_r = dye.r;
  params.detail_g = dye.g;
  params.detail_b = dye.b;
  params.detail_hue = dye.hue;
}
