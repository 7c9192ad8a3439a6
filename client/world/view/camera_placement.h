// Placing the world camera each frame before anything is drawn: on the local
// player (with its slide and the correction offset) or on a spectator camera,
// then the shake and the boss cinematic's pan.
#pragma once

#include <cstdint>
#include <optional>

class CGame;
class CMapData;
struct ScreenFrameState;

namespace qm::client {

struct CameraPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// What the placement asks of its neighbours: the spectator cameras, the boss
// cinematic's pan and the 3D map's sub-pixel offset. The defaults decline and
// ignore, as when those features are not in play.
class ICameraNeighbours {
 public:
  virtual ~ICameraNeighbours() = default;
  virtual std::optional<CameraPoint> arena_spectator_camera() { return std::nullopt; }
  virtual std::optional<CameraPoint> free_spectator_camera() { return std::nullopt; }
  // An offset to add for this frame's drawing.
  virtual std::optional<CameraPoint> begin_boss_pan() { return std::nullopt; }
  virtual void set_subpixel_offset(float /*fx*/, float /*fy*/) {}
};

// The game screen's camera offset from the object window's origin, in whole
// tiles and remaining pixels.
struct WorldViewOffsets {
  std::int16_t view_tile_x = 0;
  std::int16_t view_pixel_x = 0;
  std::int16_t view_tile_y = 0;
  std::int16_t view_pixel_y = 0;
};

// Division and remainder truncate toward zero, so the pixels take the sign
// of the camera's distance from the origin.
WorldViewOffsets view_offsets_of(std::int32_t camera_x, std::int32_t camera_y,
                                 std::int16_t view_origin_x, std::int16_t view_origin_y);

// The offsets the game screen keeps, read and written as one.
WorldViewOffsets view_offsets_in(const ScreenFrameState& frame);
void store_view_offsets(ScreenFrameState& frame, const WorldViewOffsets& view);

// Every cell of the object window moves its object's slide on to `now`; the
// camera follows the local player's slide, so this comes before placement.
void advance_motion_offsets(CMapData& map, std::uint32_t now);

// What the game screen hands the placement.
struct CameraPlacementInput {
  bool spectator_mode = false;
  std::int16_t view_origin_x = 0;
  std::int16_t view_origin_y = 0;
};

// The camera step of the render pass. `view` keeps last frame's values when
// the player lies outside the object window or no spectator camera answers.
void place_camera(CGame& game, const CameraPlacementInput& input, WorldViewOffsets& view,
                  ICameraNeighbours& neighbours);

}  // namespace qm::client
