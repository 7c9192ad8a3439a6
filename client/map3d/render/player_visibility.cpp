// Filled in with the player's visibility.
#include "client/map3d/render/player_visibility.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

hidden_player_t& hidden_player() {
  static hidden_player_t record;
  return record;
}

void update_hidden_player_fade(const scene_t&, float) {}
float hidden_player_fade(const scene_t&) { return 0.0f; }

void scene_t::mark_player_occluders(float, float) { player_occluded = false; }
void scene_t::query_player_hidden() {}

}  // namespace map3d
