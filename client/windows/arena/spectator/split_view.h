// Split-screen spectating of a 1 VS 1 or 2 VS 2 match: one shared camera
// while the fighters are close, else two or four viewports refreshed in
// rotation, one per fighter, with the fighters of a team on one side.
#pragma once

#include <cstdint>
#include <optional>

#include "client/windows/arena/spectator/spectator_view_state.h"

class CGame;
struct ArenaRoomRecord;
namespace sf {
class RenderTarget;
}
namespace qm::client {
struct CameraPoint;
}

// One critically damped step toward `target`; `velocity` carries over
// between calls. Exact for a steady target, stable for any dt >= 0.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt);

// Orders the first `fighter_count` slots by team (slot order within a team)
// and lays out one viewport per slot into `state`; 2 or 4 viewports, 0 for
// any other count (nothing written then). A direction above 0 splits
// horizontally, else vertically.
int layout_split_viewports(const ArenaRoomRecord& room, int fighter_count, int screen_width,
                           int screen_height, int split_dir, SplitViewState& state);
// For the logical screen, the saved split direction and the process's state.
int layout_split_viewports(const ArenaRoomRecord& room, int fighter_count);

// The player's click on a viewport picks its fighter (the member slot is
// returned, else -1); a click while a fighter is picked drops the pick.
// Presses on the spectator panel or an open window and presses that move
// more than 4 pixels before release are not clicks.
int pick_split_view_click(CGame& game, const ArenaRoomRecord& room, int viewport_count);

// The view origin of this frame while the split view (shared or split)
// holds it; empty when the single spectator camera should answer.
std::optional<qm::client::CameraPoint> split_view_camera(CGame& game);

// Dividers and fighter name tags over the viewports, on the current target.
void draw_split_view_overlays(CGame& game);
// A dark band with a gold line shaded brightest along `position`, across the
// screen for `length` pixels.
void draw_split_divider(sf::RenderTarget* target, bool vertical, float position, float length,
                        float thickness);
