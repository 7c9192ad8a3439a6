// Least form of the preview: the table of portal types and where the preview
// stands; the portal drawing reads it once it exists.
#include "client/effects/world_fx/portal_preview.h"

#include <array>

#include "client/core/game.h"
#include "client/world/player/player_record.h"

namespace {

// 1 Vortex, 2 Abyss Rift, 4 Liquid, 5 Violet Storm.
constexpr std::array<int, 4> kPortalTypes{1, 2, 4, 5};

PortalPreview& preview() {
  static PortalPreview state;
  return state;
}

}  // namespace

bool is_portal_effect(int type) {
  for (int known : kPortalTypes) {
    if (known == type) return true;
  }
  return false;
}

const PortalPreview& portal_preview() { return preview(); }

int CGame::place_portal_preview(int type) {
  if (!is_portal_effect(type) || player == nullptr) {
    preview() = PortalPreview{};
    return 0;
  }
  preview() = PortalPreview{type, player->tile_x, player->tile_y};
  return type;
}
