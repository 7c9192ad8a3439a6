// What flat sprites ask of the 3D map view: whether an effect's anchor is
// hidden (tested at most every 100 ms per point), the placement of an
// effect part in the view, and the fading see-through highlight of
// characters and ground items behind 3D objects. Nothing outside the view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "client/render/view_projection.h"

namespace spell_hd {

// Saves the sprite renderer's 3D placement once and puts it back when it
// goes, on every exit.
class placement_holder {
 public:
  placement_holder() = default;
  ~placement_holder();
  placement_holder(const placement_holder&) = delete;
  placement_holder& operator=(const placement_holder&) = delete;

  void save_once();

 private:
  bool saved_ = false;
  qm::shared::render::SpriteDrawState state_{};
};

// Places the sprites drawn next at the screen point (logical pixels); the
// world point (map pixels) decides whether 3D objects hide it.
void anchor_3d(placement_holder& holder, float screen_x, float screen_y, float world_x, float world_y,
               std::int32_t now);

// The placement itself: every following sprite shares the screen point's 3D
// position; a hidden one is depth-tested.
void place_3d(placement_holder& holder, float screen_x, float screen_y, bool hidden);

bool map3d_hidden_cached(float world_x, float world_y, std::int32_t now);

struct highlight {
  float strength = 0.0f;  // 0..1
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

highlight xray_fade(std::int32_t key, std::uint32_t colour, float world_x, float world_y, bool low,
                    std::int32_t now);
highlight xray_for_character(std::int32_t object_id, bool is_player, float world_x, float world_y);
highlight xray_for_ground_item(std::int32_t tile_x, std::int32_t tile_y, float world_x, float world_y);

// The 3D view is on, its world pass runs and nobody suspended it.
bool map3d_view_active();

// Stand-ins for the 3D map's answers; an empty member asks the map itself.
// Process state: the static reset empties both.
struct occlusion_probes {
  // (x, y, ground z, short object, test the relief too) -> hidden
  std::function<bool(float, float, float, bool, bool)> hidden;
  std::function<bool()> view_active;
};
void set_occlusion_probes(occlusion_probes probes);
// Entries the anchor cache and the highlight table hold now.
std::size_t anchor_cache_size();
std::size_t highlight_table_size();

// ¬(tile_y × 4096) − tile_x: negative, so never an object id.
constexpr std::int32_t ground_item_key(std::int32_t tile_x, std::int32_t tile_y) {
  return ~(tile_y * 4096) - tile_x;
}

}  // namespace spell_hd
