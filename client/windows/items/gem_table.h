// The built-in table of the sixteen socket gems.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

struct GemInfo {
  std::int16_t item_id;
  const char* short_name;
  const char* stat_name;
  std::int32_t per_level;
  bool percent;
  qm::shared::render::RgbaColor colour;
};

// The row of a gem id, null for any other id.
const GemInfo* find_gem_info(int item_id);
// The highest level a gem reaches, by its per-level value; 0 for a non-gem.
int gem_max_level(int item_id);
inline int gem_level_factor(int item_id) { return gem_max_level(item_id); }
