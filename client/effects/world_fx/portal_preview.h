// The portal effect a game master previews at their own tile; only the local
// client draws it.
#pragma once

#include <cstdint>

// True when the type is in the portal-effect table.
bool is_portal_effect(int type);

struct PortalPreview {
  int type = 0;  // 0: none placed
  std::int16_t tile_x = 0;
  std::int16_t tile_y = 0;
};

const PortalPreview& portal_preview();
