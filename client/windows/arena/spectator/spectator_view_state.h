// What the arena's spectator view keeps between frames: the panel's
// rectangles, the free or following camera with its drag tracking, and the
// split-screen cameras. One process-wide record of each, main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct SpectatorRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct SpectatorPanelLayout {
  SpectatorRect panel;
  SpectatorRect previous_target;
  SpectatorRect next_target;
  SpectatorRect split_toggle;
  SpectatorRect exit_button;
};

// For the current logical screen; cheap, so never cached.
SpectatorPanelLayout spectator_panel_layout();
SpectatorPanelLayout spectator_panel_layout(int screen_width, int screen_height);

struct SpectatorCameraState {
  // World pixels of the view's top left corner.
  float camera_x = 0.0F;
  float camera_y = 0.0F;
  float velocity_x = 0.0F;
  float velocity_y = 0.0F;
  std::uint8_t free_camera = 0;
  std::uint8_t dragging = 0;
  std::uint8_t button_was_down = 0;
  float drag_anchor_x = 0.0F;
  float drag_anchor_y = 0.0F;
  float drag_base_x = 0.0F;
  float drag_base_y = 0.0F;
  // Client milliseconds of the previous update, 0 before the first.
  std::uint32_t last_update = 0;
  std::int64_t last_clock = 0;
  std::string saved_map;
  std::int32_t saved_tile_x = 0;
  std::int32_t saved_tile_y = 0;
  // Name given with "/spec"; empty when not following anyone by name.
  std::string observer_target;
  std::int32_t walk_tile_x = 0;
  std::int32_t walk_tile_y = 0;
  std::uint32_t last_step = 0;
  // Set when the target was just dropped: the next step waits longer.
  std::uint8_t target_released = 0;
};

SpectatorCameraState& spectator_camera_state();

struct SplitCamera {
  float x = 0.0F;
  float y = 0.0F;
  float velocity_x = 0.0F;
  float velocity_y = 0.0F;

  // Eases the view origin toward `target` (also a view origin) past a dead
  // zone; the viewport's visible part never strays beyond the map loader's
  // reach around the spectator's own pixel centre.
  void follow(float target_x, float target_y, float dead_zone_x, float dead_zone_y, float dt,
              bool snap, float viewport_centre_x, float viewport_centre_y, float half_width,
              float half_height, float own_centre_x, float own_centre_y);
};

inline constexpr int kSplitViewports = 4;

struct SplitViewState {
  std::array<SplitCamera, kSplitViewports> viewport_cameras{};
  SplitCamera group_camera;
  std::array<SpectatorRect, kSplitViewports> viewport_rects{};
  std::array<std::int32_t, kSplitViewports> viewport_fighters{};
  // 0 while not split, else 2 or 4.
  std::int32_t viewport_count = 0;
  std::int32_t frame_counter = 0;
  std::int32_t current_viewport = -1;
  std::uint8_t chosen_target = 0;
  std::uint8_t group_fits = 0;
  // The composite texture was cleared for this split period.
  std::uint8_t split_started = 0;
  std::uint32_t last_update = 0;
  std::int64_t last_clock = 0;
  std::string saved_map;
  std::uint8_t button_was_down = 0;
  std::uint8_t press_is_click = 0;
  float press_x = 0.0F;
  float press_y = 0.0F;
};

SplitViewState& split_view_state();

// Where the player's own tile centre sits on screen, and how far the view's
// centre may stray from it before the map loader runs out of tiles.
struct SpectatorViewGeometry {
  int centre_x = 0;
  int centre_y = 0;
  int reach_x = 0;
  int reach_y = 0;
};

SpectatorViewGeometry spectator_view_geometry();
SpectatorViewGeometry spectator_view_geometry(int screen_width, int screen_height);
