#include "client/effects/shaders/mob_ice_effect.h"

#include "client/world/render/character_draw.h"

namespace MobIceEffect {

State& shader() {
  static State state;
  return state;
}

bool draw(sf::RenderTarget&, const sf::Vertex*, std::size_t, const sf::Texture&, int, int, int, int,
          std::uint32_t, int) {
  return false;
}

}  // namespace MobIceEffect

bool is_icebound_map(std::string_view map_name) { return map_name == "icebound"; }

bool is_hostile_monster_type(int object_type) {
  return object_type >= 10 && !is_static_object_type(object_type);
}
