// The spectator view's process-wide records and its screen geometry.
#include "client/windows/arena/spectator/spectator_view_state.h"

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/render/screen_layout.h"

namespace {

// Owns the two spectator records and derives the panel's rectangles and the view's limits from the
// logical screen size. The records are function-local statics, created on first use; the
// registered reset assigns fresh values into them, so references held elsewhere stay valid. The
// overloads without parameters read the current screen and pass it on to the ones that only
// calculate.
[[maybe_unused]] const bool kSpectatorViewReset = qm::shared::register_static_reset([] {
  spectator_camera_state() = SpectatorCameraState{};
  split_view_state() = SplitViewState{};
});

// The map loader keeps this many tiles around the player's own tile.
constexpr int kLoadedTileReach = 38;
constexpr int kTile = 32;
// The HUD bar's height, which the view's vertical centre leaves out.
constexpr int kHudBar = 53;

}  // namespace

SpectatorPanelLayout spectator_panel_layout(int screen_width, int screen_height) {
  const int mid = screen_width / 2;
  const int bottom = screen_height;
  SpectatorPanelLayout layout;
  layout.panel = {mid - 170, bottom - 94, 340, 26};
  layout.previous_target = {mid - 166, bottom - 91, 20, 20};
  layout.next_target = {mid + 24, bottom - 91, 20, 20};
  layout.split_toggle = {mid + 50, bottom - 91, 24, 20};
  layout.exit_button = {mid + 78, bottom - 90, 88, 18};
  return layout;
}

SpectatorPanelLayout spectator_panel_layout() {
  const auto& screen = qm::shared::render::get_screen_layout();
  return spectator_panel_layout(screen.logical_width, screen.logical_height);
}

SpectatorCameraState& spectator_camera_state() {
  static SpectatorCameraState state;
  return state;
}

SplitViewState& split_view_state() {
  static SplitViewState state;
  return state;
}

SpectatorViewGeometry spectator_view_geometry(int screen_width, int screen_height) {
  SpectatorViewGeometry g;
  // Dividing by 64 counts half the screen in whole 32-pixel tiles: 800 by 600 gives 12 * 32 + 16 =
  // 400 across and (8 + 1) * 32 + 16 = 304 down.
  g.centre_x = (screen_width / 64) * kTile + kTile / 2;
  g.centre_y = ((screen_height - kHudBar) / 64 + 1) * kTile + kTile / 2;
  // What is left of the loaded tiles beyond half a screen: a width of 800 leaves (38 - 12) * 32 =
  // 832 pixels. From 2432 pixels on nothing is left, and the maximum keeps the reach from going
  // negative.
  g.reach_x = std::max(0, (kLoadedTileReach - screen_width / 64) * kTile);
  g.reach_y = std::max(0, (kLoadedTileReach - screen_height / 64) * kTile);
  return g;
}

SpectatorViewGeometry spectator_view_geometry() {
  const auto& screen = qm::shared::render::get_screen_layout();
  return spectator_view_geometry(screen.logical_width, screen.logical_height);
}
