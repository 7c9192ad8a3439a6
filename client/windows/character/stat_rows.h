// The character window's statistics: the rows of its list and the tooltip
// that explains a hovered statistic, vital or attribute. Built every frame
// from the current values.
#pragma once

#include <string>
#include <vector>

#include "client/render/render_types.h"

class CGame;
class ItemTooltip;

struct CharacterStatRow {
  const char* key = nullptr;  // null: no tooltip
  std::string label;
  std::string value;
  qm::shared::render::RgbaColor colour{220, 222, 226, 255};
};

std::vector<CharacterStatRow> build_character_stat_rows(const CGame& game);
// False when the key has no tooltip.
bool build_stat_tooltip(const CGame& game, const std::string& key, ItemTooltip& tip);
