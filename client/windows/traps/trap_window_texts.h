// The texts the trap configuration window and the trap bar show.
#pragma once

#include <cstdio>
#include <string>

#include "client/windows/options/tr.h"

namespace trap_window_text {

inline constexpr const char* kTitle = "Traps";
inline constexpr const char* kHint = "In game: hold Z, release on a trap.";
inline constexpr const char* kEmptySlot = "+";
inline constexpr const char* kKits = "KITS";
inline constexpr const char* kHideBar = "Hide trap bar";
inline constexpr const char* kNeedSpell = "You need %s for the %s.";
inline constexpr const char* kCost = "%d MP - %d s";
inline constexpr const char* kNeeds = "Needs %s";
inline constexpr const char* kMagicTraps = "Magic Traps %d";
inline constexpr const char* kPlaced = "Placed %d / %d";

// Fills a printf pattern after translating it; a translation whose
// conversions differ from the English pattern's is never filled.
template <typename... Args>
std::string fill(const char* english, Args... args) {
  return fill_tr_pattern(english, args...);
}

}  // namespace trap_window_text
