// Guild rank names by rank code (the guild rank plus 11, as guild chat kinds
// carry it): the chat window, the guild windows and the guild notices share them.
#pragma once

#include <cstdint>

// Null for a code that names no rank; callers pick their own fallback.
inline const char* guild_rank_name(std::uint8_t code) {
  switch (code) {
    case 11: return "Leader";
    case 12: return "Captain";
    case 13: return "Veteran";
    case 14: return "Member";
    default: return nullptr;
  }
}
