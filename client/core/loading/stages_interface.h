// Loading stage 0: interface pictures, telescope sheets and bitmap fonts.
#pragma once

#include <span>

#include "client/core/loading/stages_sets.h"

namespace qm::loading {

extern const std::span<const StageSet> kTelescopeSets;
extern const std::span<const StageSet> kInterfaceSheetSets;

inline constexpr std::int32_t kEmojiKey = 90;
inline constexpr std::int32_t kTalentTreeKey = 101;
inline constexpr std::int32_t kDamageStylesKey = 102;
inline constexpr std::int32_t kGuildIconKey = 18500;

void run_interface_stage(SpriteTablesState& tables);

}  // namespace qm::loading
