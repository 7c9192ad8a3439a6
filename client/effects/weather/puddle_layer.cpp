// The puddle layer's state and its frame: the wetness follows the rain, a
// new map or a change between 2D and 3D drops the puddles, and placement
// follows the player's tile.
#include "client/effects/weather/puddle_layer.h"

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/view/switch_state.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::size_t kInitialBuckets = 8;
// The longest step the wetness takes, so a pause does not jump it.
constexpr float kMaxStepSeconds = 0.1f;
constexpr float kDryMs = 40000.0f;
constexpr float kWetMs = 25000.0f;

// How fast each rain kind wets the ground; 0 for anything but rain.
float rain_factor(int rain) {
  switch (rain) {
    case 1:
      return 0.5f;
    case 2:
      return 0.8f;
    case 3:
      return 1.0f;
    default:
      return 0.0f;
  }
}

void drop_puddles(PuddleLayer& layer) {
  layer.puddles.clear();
  layer.centre_x = kPuddleNoCentre;
  layer.centre_y = kPuddleNoCentre;
}

void reset_layer() {
  PuddleLayer& layer = puddle_layer();
  layer.level = 0.0f;
  layer.last_frame_ms = 0;
  layer.map_name.clear();
  drop_puddles(layer);
  layer.placed_3d = false;
  layer.draw_list.clear();
  layer.atlas_pixels.fill(0);
  layer.atlas.reset();
  layer.atlas_ok = false;
  layer.atlas_pending = false;
  layer.last_rebuild_ms = 0;
  layer.grids = map3d::world_batch{};
  layer.grids_kept = false;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_layer);

}  // namespace

PuddleLayer::PuddleLayer() : puddles(kInitialBuckets) {
  puddles.max_load_factor(1.0f);
  draw_list.reserve(kPuddleMaxDrawn);
}

PuddleLayer::~PuddleLayer() = default;

PuddleLayer& puddle_layer() {
  static PuddleLayer layer;
  return layer;
}

bool puddle_3d_mode() { return map3d::has_map() && map3d::is_on(); }

void update_puddle_layer(const CGame& game, std::uint32_t now) {
  PuddleLayer& layer = puddle_layer();
  float dt = 0.0f;
  if (layer.last_frame_ms != 0) {
    dt = std::min(static_cast<float>(now - layer.last_frame_ms) / 1000.0f, kMaxStepSeconds);
  }
  layer.last_frame_ms = now;
  const float dt_ms = 1000.0f * dt;

  const int kind = WeatherFx::instance().kind();
  const int rain = rain_factor(kind) > 0.0f ? kind : 0;

  bool step_level = true;
  if (game.map_key != layer.map_name) {
    layer.map_name = game.map_key;
    drop_puddles(layer);
    if (rain == 0) {
      layer.level = 0.0f;
      step_level = false;
    }
  }
  if (step_level) {
    if (rain == 0) {
      layer.level = std::max(layer.level - dt_ms / kDryMs, 0.0f);
    } else {
      layer.level = std::min(layer.level + dt_ms / kWetMs * rain_factor(rain), 1.0f);
    }
  }
  if (layer.level <= 0.0f) return;

  if (puddle_3d_mode() != layer.placed_3d) drop_puddles(layer);

  const CPlayer* player = game.player;
  if (player != nullptr && (player->tile_x != layer.centre_x || player->tile_y != layer.centre_y)) {
    place_puddles(game, player->tile_x, player->tile_y);
  }
}
