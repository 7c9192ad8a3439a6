// Two decorations of particular maps: the creatures that fly across the
// screen now and then, and the one landmark of the map that can be pointed at.
#pragma once

#include <array>
#include <cstdint>

#include "client/map3d/map3d.h"

class CGame;
struct FlyoverSlot;
namespace qm::shared::render {
struct ViewProjectionState;
}

namespace flyover {

// The flights start this long after the first update on one of their maps.
inline constexpr std::uint32_t kFirstFlightMs[2] = {8000, 15000};
// The creature's sprite is asked for this long before its flight.
inline constexpr std::uint32_t kPreloadLeadMs = 3000;

inline constexpr char kLandmarkObject[] = "m2-obj-0006|-";
// Where the landmark's instance stands on its map (map pixels), and how far
// from there an instance of its model still counts as it.
inline constexpr float kLandmarkX = 2606.7f;
inline constexpr float kLandmarkY = 3326.4f;
inline constexpr float kLandmarkRadius = 96.0f;
// The landmark's 3D box; false when the current map has no such instance.
bool landmark_box(std::array<map3d::box_corner, 8>& corners);

// The maps the creatures fly over, and the landmark's map.
bool is_flyover_map(const char* map_key);
bool is_landmark_map(const char* map_key);

// The 2D view's landmark: its tiles and where its label hangs.
bool is_landmark_tile(int tile_x, int tile_y);
inline constexpr int kLandmarkLabelX = 2608;
inline constexpr int kLandmarkLabelY = 3258;

// The screen box of the landmark's 3D box: false when no corner lies in
// front of the camera.
struct ScreenBox {
  float min_x = 0.0f;
  float max_x = 0.0f;
  float min_y = 0.0f;
  float max_y = 0.0f;
};
bool landmark_screen_box(const std::array<map3d::box_corner, 8>& corners,
                         const qm::shared::render::ViewProjectionState& view, ScreenBox& box);

// What the 3D box means for the mouse and the label.
struct LandmarkLook {
  bool hovered = false;
  int label_x = 0;
  int label_y = 0;
  bool label_visible = false;
};
LandmarkLook landmark_look(const ScreenBox& box, int mouse_x, int mouse_y, int screen_width,
                           int screen_height);

// A uniform draw in 0..span from the process-wide random source.
std::uint32_t random_span(std::uint32_t span);

}  // namespace flyover

// Asks for the creature's sprite in `direction` to be loaded in the background.
void preload_flyer_sprite(CGame& game, const FlyoverSlot& slot, int direction);
// The creature's body sprite in `direction`; -1 when there is none.
int flyer_sprite_index(const CGame& game, const FlyoverSlot& slot, int direction);
