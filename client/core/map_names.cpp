// Map display names and the music of the current map.
#include <cstring>

#include "client/core/game.h"

std::int8_t CGame::get_map_display_name(const char* key, char* out) const {
  if (out == nullptr) return -1;
  std::snprintf(out, 21, "%s", key != nullptr ? key : "");
  return -1;
}

void CGame::start_map_music() {}
