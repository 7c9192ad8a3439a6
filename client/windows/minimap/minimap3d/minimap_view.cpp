// The 3D minimap's layout: radius from the zoom table, the centre clamped to
// the map and snapped to whole (device) pixels so the turned image does not
// shimmer, and the tile <-> point conversions of the frame's view.
#include "client/windows/minimap/minimap3d/minimap_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/view_aspect.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/map3d/view/camera_input.h"
#include "client/windows/social/patch_notes.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::minimap3d {

namespace {

constexpr float kTile = 32.0f;
constexpr float kDegrees = 0.017453292f;

MinimapView& the_view() {
  static MinimapView view;
  return view;
}

[[maybe_unused]] const bool kViewReset =
    qm::shared::register_static_reset([] { the_view() = MinimapView{}; });

// The 3D ground's sideways shift of a tile on screen, in tiles.
float ground_shift(float tile_x, float tile_y) {
  return map3d::para_height(tile_x * kTile, tile_y * kTile) / kTile;
}

// The turned offset (u, v) in minimap pixels of the map point (x, y).
void turned_offset(const MinimapView& v, float x, float y, float& u, float& w) {
  // centre_y already includes the ground shift, so the row gets it too before the subtraction. At
  // 7.5 pixels per tile, a point 5 tiles right of the centre and level with it gives (37.5, 0) at
  // yaw 0 and (0, 37.5) at yaw 90.
  const float g = y + ground_shift(x, y) - v.centre_y;
  const float d = x - v.centre_x;
  u = (d * v.cos_yaw - g * v.sin_yaw) * v.pixels_per_tile;
  w = (d * v.sin_yaw + g * v.cos_yaw) * v.pixels_per_tile;
}

bool inside(float u, float w) { return std::max(std::fabs(u), std::fabs(w)) <= kInsideBound; }

float point_x(const MinimapView& v, float u) { return (u + kHalf) * v.aspect + v.left; }
float point_y(const MinimapView& v, float w) { return v.top + kHalf + w; }

int round_int(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

MinimapView& minimap_view() { return the_view(); }

void lay_out_view(MinimapView& view, const ViewInputs& in) {
  view.valid = false;
  if (in.map_w <= 0 || in.map_h <= 0) return;
  view.aspect = in.aspect;
  view.width = kSide * in.aspect;
  view.left = std::round(kColumnGap * in.aspect) + static_cast<float>(in.window_x);
  view.top = static_cast<float>(in.window_y);

  const float w = static_cast<float>(in.map_w);
  const float h = static_cast<float>(in.map_h);
  // The radius is in tiles and at most half the shorter side. On a 200 x 120 map, zoom 20 gives
  // radius 20 and 3.75 pixels per tile; zoom 90 or the whole map gives 60 and 1.25.
  float radius = std::min(w, h) / 2.0f;
  if (!view.full_map_toggle && !view.full_map_request) {
    radius = std::min(radius, static_cast<float>(kZoomSteps[zoom_step_index(in.zoom_setting)]));
  }
  view.pixels_per_tile = kHalf / radius;

  // Takes the middle of the game view, so the point can move by fractions of a tile. The divisions
  // are whole: 800 wide adds 12 tiles, 600 high adds 547 / 64 + 1 = 9.
  float px = (in.view_x + 16.0f) / kTile + static_cast<float>(in.logical_w / 64);
  float py = (in.view_y + 16.0f) / kTile + static_cast<float>((in.logical_h - 53) / 64 + 1);
  // Keeps the point within one tile of the player's own tile, however far the camera has moved
  // off.
  px = std::clamp(px, static_cast<float>(in.player_tile_x - 1), static_cast<float>(in.player_tile_x + 1));
  py = std::clamp(py, static_cast<float>(in.player_tile_y - 1), static_cast<float>(in.player_tile_y + 1));
  py += ground_shift(px, py);
  view.player_x = px;
  view.player_y = py;

  const bool whole = view.full_map_toggle || view.full_map_request;
  float cx = whole ? w / 2.0f : px;
  float cy = whole ? h / 2.0f : py;
  // Pinned so the square never shows past the map's edge; a map narrower than
  // the diameter keeps its centre in the middle.
  cx = cx > w - radius ? w - radius : (cx < radius ? radius : cx);
  // With h = 100 and radius 20, a player at row 95 gives 80 and one at row 5 gives 20. The radius
  // is at most h / 2, so the two limits can't cross.
  cy = cy > h - radius ? h - radius : (cy < radius ? radius : cy);

  const float yaw = in.yaw_degrees * kDegrees;
  view.cos_yaw = std::cos(yaw);
  view.sin_yaw = std::sin(yaw);

  // j and k are the centre turned and scaled into screen pixels from the map's origin. Rounding
  // them, instead of the tile position, makes the image move by whole pixels at any yaw.
  const float j = (view.cos_yaw * cx - view.sin_yaw * cy) * view.pixels_per_tile * view.aspect;
  const float k = (view.cos_yaw * cy + view.sin_yaw * cx) * view.pixels_per_tile;
  float l = 0.0f;
  float m = 0.0f;
  view.snapped = in.pixel_sx > 0.0f && in.pixel_sy > 0.0f;
  if (view.snapped) {
    const float sx = std::max(in.pixel_sx, 1.0f);
    const float sy = std::max(in.pixel_sy, 1.0f);
    // With sx = 2 and j = 10.3 this gives 21 / 2 = 10.5; lr then becomes 11 and rest_x -0.5.
    l = std::round(sx * j) / sx;
    m = std::round(sy * k) / sy;
  } else {
    l = std::round(j);
    m = std::round(k);
  }
  const float lr = std::round(l);
  const float mr = std::round(m);
  view.rest_x = l - lr;
  view.rest_y = m - mr;
  // The inverse turn brings the whole-pixel centre back to tiles; the fraction stays in rest_x and
  // rest_y, which are 0 when not snapped.
  view.centre_x = (lr / view.aspect * view.cos_yaw + mr * view.sin_yaw) / view.pixels_per_tile;
  view.centre_y = (mr * view.cos_yaw - lr / view.aspect * view.sin_yaw) / view.pixels_per_tile;
  view.valid = true;
}

float compute_view_aspect_scale(const CGame& game) { return view_aspect_scale(game.renderer); }

bool update_minimap_view(CGame& game, int x, int y) {
  MinimapView& view = the_view();
  // Cleared before the checks, so a frame that can't be laid out doesn't leave the previous layout
  // in use.
  view.valid = false;
  if (!has_minimap_texture(game) || game.renderer == nullptr || game.player == nullptr ||
      game.map_data == nullptr) {
    return false;
  }
  const auto& layout = qm::shared::render::get_screen_layout();
  ViewInputs in;
  in.map_w = game.map_data->map_size_x;
  in.map_h = game.map_data->map_size_y;
  in.aspect = compute_view_aspect_scale(game);
  in.window_x = x;
  in.window_y = y;
  float ox = 0.0f;
  float oy = 0.0f;
  map3d::focus_offset(ox, oy);
  in.view_x = static_cast<float>(game.camera.x) + ox;
  in.view_y = static_cast<float>(game.camera.y) + oy;
  in.player_tile_x = game.player->tile_x;
  in.player_tile_y = game.player->tile_y;
  in.logical_w = layout.logical_width;
  in.logical_h = layout.logical_height;
  in.yaw_degrees = map3d::camera_yaw_degrees();
  // This renderer draws the minimap straight into the frame, so the layout
  // snaps to logical pixels.
  in.zoom_setting = ConfigManager::get().display.minimap3dZoom;
  lay_out_view(view, in);
  return view.valid;
}

bool tile_to_minimap_point(int tile_x, int tile_y, int& px, int& py) {
  const MinimapView& v = the_view();
  if (!v.valid) return false;
  float u = 0.0f, w = 0.0f;
  turned_offset(v, static_cast<float>(tile_x), static_cast<float>(tile_y), u, w);
  // Filled in for points outside the square too; the outputs stay untouched when the view is
  // invalid.
  px = round_int(point_x(v, u));
  py = round_int(point_y(v, w));
  return inside(u, w);
}

// x and y are in tiles, fractions allowed, not in world pixels.
bool world_to_minimap_point(float x, float y, float& px, float& py) {
  const MinimapView& v = the_view();
  if (!v.valid) return false;
  float u = 0.0f, w = 0.0f;
  turned_offset(v, x, y, u, w);
  px = point_x(v, u);
  py = point_y(v, w);
  return inside(u, w);
}

bool tile_to_minimap_edge_point(int tile_x, int tile_y, int& px, int& py) {
  const MinimapView& v = the_view();
  if (!v.valid) return false;
  float u = 0.0f, w = 0.0f;
  turned_offset(v, static_cast<float>(tile_x), static_cast<float>(tile_y), u, w);
  const bool in = inside(u, w);
  const float m = std::max(std::fabs(u), std::fabs(w));
  // Both offsets shrink by one factor, which keeps the direction: (146, 73) becomes (66, 33).
  if (m > kInsideBound && m > 0.0f) {
    u *= kEdgeRing / m;
    w *= kEdgeRing / m;
  }
  px = round_int(point_x(v, u));
  py = round_int(point_y(v, w));
  return in;
}

// At aspect 1, yaw 0 and 3.75 pixels per tile, 30 pixels right of the centre is 8 tiles. The
// result is true up to the full 75 pixels, not the 73 that markers use, and the tile is filled in
// beyond that too.
bool minimap_point_to_tile(int px, int py, int& tile_x, int& tile_y) {
  const MinimapView& v = the_view();
  if (!v.valid) return false;
  const float dy = static_cast<float>(py) - v.top - kHalf;
  const float dx = (static_cast<float>(px) - v.left) / v.aspect - kHalf;
  const float m = (dy * v.sin_yaw + dx * v.cos_yaw) / v.pixels_per_tile;
  tile_x = round_int(m + v.centre_x);
  const float gy = (dy * v.cos_yaw - dx * v.sin_yaw) / v.pixels_per_tile + v.centre_y;
  tile_y = round_int(gy - map3d::height_ratio((m + v.centre_x) * kTile, gy * kTile) / kTile);
  return std::max(std::fabs(dx), std::fabs(dy)) <= kHalf;
}

bool minimap_square_contains(float x, float y) {
  const MinimapView& v = the_view();
  return v.valid && v.left <= x && x < v.left + v.width && v.top <= y && y < v.top + kSide;
}

void minimap_rect(int& x, int& y, int& w, int& h) {
  const MinimapView& v = the_view();
  x = static_cast<int>(std::floor(v.left));
  y = static_cast<int>(std::floor(v.top));
  w = static_cast<int>(std::ceil(v.width));
  h = static_cast<int>(kSide);
}

float minimap_pixels_per_tile() { return the_view().pixels_per_tile; }

// Rounds the column as lay_out_view does, so the two agree: aspect 0.75 gives 16 + 113 = 129.
void minimap_window_size(float aspect, int& w, int& h) {
  w = round_int(kColumnGap * aspect) + static_cast<int>(std::ceil(kSide * aspect));
  h = static_cast<int>(kSide);
}

int zoom_step_index(int zoom_setting) {
  int best = 0;
  int best_distance = std::abs(kZoomSteps[0] - zoom_setting);
  for (int i = 1; i < static_cast<int>(kZoomSteps.size()); ++i) {
    const int distance = std::abs(kZoomSteps[static_cast<std::size_t>(i)] - zoom_setting);
    // The strict test gives a tie to the smaller radius: 17 lies 3 from both 14 and 20 and picks
    // 14.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

int minimap_zoom_step_index() { return zoom_step_index(ConfigManager::get().display.minimap3dZoom); }

namespace {
void store_step(int index) {
  const int last = static_cast<int>(kZoomSteps.size()) - 1;
  ConfigManager::get().set_minimap3d_zoom(kZoomSteps[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}
}  // namespace

void step_minimap_zoom_by(int delta) {
  if (delta == 0) return;
  // full_map_request is not cleared, so while it is on the new zoom is stored but the whole map
  // still shows.
  the_view().full_map_toggle = false;
  store_step(minimap_zoom_step_index() - delta);
}

// A part notch still counts: 60 gives 1, -60 gives -1, and 240 gives 2.
int wheel_to_zoom_steps(int wheel) {
  const int steps = wheel / 120;
  if (wheel >= 1) return std::max(steps, 1);
  return std::min(steps, -1);
}

int minimap_button_at(float x, float y) {
  const MinimapView& v = the_view();
  if (!v.valid) return -1;
  for (int i = 0; i < kButtonCount; ++i) {
    // Undoes the aspect, so the hit area is a circle in unstretched pixels. The centres lie 12
    // left of the square at heights 29.8, 46.8, 63.8 and 80.8; being 17 apart with radius 7.2, the
    // circles don't overlap.
    const float dx = (x - v.left) / v.aspect + kButtonOffsetX;
    const float dy = y - v.top - (kButtonStep * static_cast<float>(i) + kButtonTop);
    if (dx * dx + dy * dy <= kButtonRadiusSq) return i;
  }
  return -1;
}

bool handle_minimap_click(CGame& game, float x, float y) {
  const int button = minimap_button_at(x, y);
  MinimapView& v = the_view();
  switch (button) {
    case kPatchNotes:
      patch_notes_toggle(game);
      return true;
    case kWholeMap:
      v.full_map_toggle = !v.full_map_toggle;
      return true;
    case kZoomIn:
    case kZoomOut:
      v.full_map_toggle = false;
      store_step(minimap_zoom_step_index() + (button == kZoomIn ? -1 : 1));
      return true;
    default:
      return false;
  }
}

// Kept apart from full_map_toggle, so turning it off doesn't undo the whole-map button. It takes
// effect at the next layout.
void set_minimap_full_map(bool on) { the_view().full_map_request = on; }

}  // namespace qm::client::minimap3d
