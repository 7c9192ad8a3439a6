/*
 * Starts the state with 7000 null item entries and an opaque black palette.
 */
#include "client/core/game_state.h"

#include "client/effects/engine/effect_manager.h"
#include "client/ui/char_info.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"

namespace {
constexpr char kDefaultWeeklyTitle[] = "Champion of the Week";
}

CoreGameState::CoreGameState() : item_table(7000), weekly_title(kDefaultWeeklyTitle) {
  for (auto& colour : palette) colour = {0, 0, 0, 255};
}

// Defined here because unique_ptr must see the complete types.
CoreGameState::~CoreGameState() = default;
