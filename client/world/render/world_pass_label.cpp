// The name label of one drawn object.
#include <cstddef>

#include "client/core/frame_sections.h"
#include "client/effects/world_fx/orbit_mark.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kSectionLabel = 11;

}  // namespace

void Screen_OnGame::draw_object_label(const CEntityRenderState& state, int x, int y) {
  if (state.name[0] == '\0') return;
  const FrameSectionScope section(kSectionLabel);
  if (state.owner_type >= 1 && state.owner_type <= 6) {
    // The label reads a terminated name whatever the record holds.
    char name[12] = {};
    for (std::size_t i = 0; i + 1 < sizeof name && state.name[i] != '\0'; ++i) {
      name[i] = state.name[i];
    }
    draw_player_label(x, y, name, state, state.object_id);
  } else {
    draw_monster_label(x, y, state.owner_type, state, state.npc_table_id, 0, true, true);
  }
  // After the label's own status marks, so it floats over them.
  if (state.orbit_mark != 0) {
    if (CGame* game = owner()) {
      qm::client::orbit_mark::draw(*game, state.object_id, x, y, npc_label_height(state.owner_type));
    }
  }
}
