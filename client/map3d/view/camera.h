// The 3D view's state (yaw, pitch, zoom, the eased ground height) and the
// one camera record every projection of a frame uses: the 2D renderer's
// sprite placement, the lighting's world-turn view, the passes and picking.
#pragma once

#include <array>
#include <string>

class CGame;

namespace map3d {

struct view_state_t {
  float yaw = 0.0f;
  float target_yaw = 0.0f;
  bool rotating = false;
  float pitch = 48.0f;
  int zoom_percent = 0;  // 0: not read from the settings yet
  float zoom = 1.0f;
  float ground = 0.0f;
  std::string ground_map;
  float ground_x = 0.0f;
  float ground_y = 0.0f;
  float focus_dx = 0.0f;
  float focus_dy = 0.0f;
};
view_state_t& view_state();

struct camera_t {
  float yaw = 0.0f;
  float cos_yaw = 1.0f;
  float sin_yaw = 0.0f;
  float pitch = 48.0f;
  float view_x = 0.0f;
  float view_y = 0.0f;
  float focus_x = 0.0f;
  float focus_y = 0.0f;
  std::array<float, 3> eye{};
  float ground_z = 0.0f;
  std::array<float, 3> right{1.0f, 0.0f, 0.0f};
  std::array<float, 3> up{0.0f, 0.0f, 1.0f};
  std::array<float, 3> forward{0.0f, 1.0f, 0.0f};
  float focal = 0.0f;
  float half_width = 400.0f;
  float horizon = 240.0f;
  float view_width = 800.0f;
  float view_height = 600.0f;
  float stretch = 1.0f;
  float focus_line = 0.0f;
};
// The published camera; written only by setup_camera.
const camera_t& camera();
// The yaw a preview's shadow map is built for is set here and put back.
void set_camera_yaw(float yaw);

// Yaw and zoom easing, once a frame (dt at most 0.1 s).
void advance_view(float dt);
// The frame driver's camera update while the view is drawn: view size, the
// eased ground at the view centre, the view area at zoom 1.5, the focus, and
// the camera at the eased zoom.
void update_camera(CGame& game, float dt);
// The camera for the 2D view at (view_x, view_y) of width x height.
void setup_view_camera(float view_x, float view_y, float width, float height, float zoom);
// Builds and publishes the camera record (and its copies for the 2D code).
void setup_camera(float view_x, float view_y, float focus_x, float focus_y, float yaw, float width, float height,
                  float scale, float pitch, float zoom, float ground);

// Screen point of a map point (map pixels, z up); false when nearer than 16.
bool project_point(float x, float y, float z, float& screen_x, float& screen_y, float& depth);
// The ray from the eye through a screen point: origin and direction.
void screen_ray(float screen_x, float screen_y, std::array<float, 3>& origin, std::array<float, 3>& direction);

// The ground the view shows at zoom 1.5 (map pixels, corners in order around
// it), written by update_camera; valid once a frame wrote it.
struct view_area_t {
  std::array<std::array<float, 2>, 4> view_quad{};
  bool view_area_valid = false;
};
const view_area_t& view_area();

struct map_point {
  float x = 0.0f;
  float y = 0.0f;
};
// The top-left corner of the player's tile (map pixels), or of the tile the
// view centres on without a player; written by update_camera.
map_point view_focus();

void set_focus_offset(float dx, float dy);
void focus_offset(float& dx, float& dy);
// zoom_percent / 100, read from the settings first when not read yet.
float zoom_factor();
// After entering the world the view zooms in from 1.9 to the set zoom.
void start_enter_zoom();
// 1 while the 3D view is off; else grows with the zoom from 0.8 to 1.
float floating_text_scale();
// Entering another map: yaw 0, pitch 48, no rotation.
void reset_view_for_new_map();

}  // namespace map3d
