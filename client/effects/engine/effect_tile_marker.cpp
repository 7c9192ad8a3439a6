// The spark marker on a tile the player acted on, and the highlight of the
// object standing there.
#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/world/map/map_data.h"

// Tile (10, 5) becomes the point (320, 125). While a marker of this type still stands at that
// point, the call returns before the object lookup, so neither the marker nor the highlight starts
// again.
void EffectManager::add_tile_marker(int tile_x_arg, int tile_y_arg) {
  const std::int32_t tile_x = static_cast<std::int16_t>(tile_x_arg);
  const std::int32_t tile_y = static_cast<std::int16_t>(tile_y_arg);
  const std::int32_t x = tile_x * 32;
  const std::int32_t y = tile_y * 32 - 35;
  for (const auto& effect : slots) {
    if (effect != nullptr && effect->type == 257 && effect->x == x && effect->y == y) return;
  }

  std::uint16_t object_id = 0;
  if (game_ != nullptr && game_->map_data != nullptr) {
    std::string name;
    std::int16_t object_type = 0;
    // A failed lookup resets the id, so 0 reliably means no object and the highlight below is not
    // started.
    if (!game_->map_data->get_object_at(tile_x, tile_y, name, object_type, nullptr, object_id)) {
      object_id = 0;
    }
  }

  create_effect(257, x, y, 0, 0, 0, 1, object_id);
  if (object_id != 0) SpriteShaderFx::start(object_id);
}
