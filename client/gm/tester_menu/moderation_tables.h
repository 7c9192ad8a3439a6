// The sanction forms' fixed tables, shared by the rules and the Moderation
// tab that draws their chips in this order.
#pragma once

#include <cstdint>
#include <span>

#include "client/gm/tester_menu/moderation_state.h"

namespace tester_menu {

struct sanction_preset {
  const char* label;
  // 0 permanent, -1 the typed amount.
  std::int32_t seconds;
};

struct sanction_unit {
  const char* label;
  std::int32_t seconds;
};

struct sanction_reason {
  const char* label;
  // Empty: the game master writes the text.
  const char* text;
};

std::span<const sanction_preset> presets_for(int kind);
std::span<const sanction_unit> sanction_units();
std::span<const sanction_reason> reasons_for(int kind);
// The form's preset index within the kind's table.
int clamped_preset(const SanctionForm& form, int kind);

}  // namespace tester_menu
