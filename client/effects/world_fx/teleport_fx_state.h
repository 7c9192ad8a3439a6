// The teleport effect's entries and standing set, for its own files and
// tests that look inside.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/effects/world_fx/teleport_fx.h"

namespace qm::client::teleport_fx {


struct TeleportFxState {
  std::unordered_map<std::uint16_t, TeleportFxEntry> entries;
  // Who stands on a portal tile without leaving through it again.
  std::unordered_map<std::uint16_t, std::pair<int, int>> standing;
  std::string pending_map;
  int pending_kind = 0;
  std::uint32_t pending_ms = 0;
  std::int32_t seen_preview_counter = 0;
};

TeleportFxState& state();

}  // namespace qm::client::teleport_fx
