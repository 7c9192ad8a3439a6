// Where the split view's viewports sit on screen, which fighter each shows,
// and the player's click that picks one of them.
#include <algorithm>
#include <array>
#include <cmath>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/spectator/split_view.h"

namespace {

// A press that wanders further than this before release is a drag.
constexpr float kClickSlop = 4.0F;

}  // namespace

// Assigns fighters to screen rectangles and turns a finished click into the member slot shown
// under it. The layout writes viewport_rects and viewport_fighters as matching pairs, and the
// click handler later reads them by the same index. viewport_count is not set here, so the caller
// has to keep it in step with the returned count. The click handler compares the button with its
// state at the previous call, so it has to run regularly to see both press and release.
int layout_split_viewports(const ArenaRoomRecord& room, int fighter_count, int screen_width,
                           int screen_height, int split_dir, SplitViewState& state) {
  if (fighter_count != 2 && fighter_count != 4) return 0;
  std::array<int, kSplitViewports> order{0, 1, 2, 3};
  // Teams 1, 0, 1, 0 give the order 1, 3, 0, 2: team mates become neighbours and keep their slot
  // order.
  std::stable_sort(order.begin(), order.begin() + fighter_count, [&](int a, int b) {
    return room.members[a].team < room.members[b].team;
  });

  const int w = screen_width;
  const int h = screen_height;
  const int d = w / 2;
  // The second half takes the odd pixel, so a width of 1921 splits into 960 and 961 without a gap.
  const int e = w - d;
  const int f = h / 2;
  const int g = h - f;
  const bool horizontal = split_dir > 0;
  std::array<SpectatorRect, kSplitViewports> rects{};
  if (fighter_count == 2) {
    rects[0] = horizontal ? SpectatorRect{0, 0, w, f} : SpectatorRect{0, 0, d, h};
    rects[1] = horizontal ? SpectatorRect{0, f, w, g} : SpectatorRect{d, 0, e, h};
  } else if (horizontal) {
    // The first two entries, one team in a 2 VS 2, share the top row here; the vertical split
    // below puts them in the left column instead.
    rects = {SpectatorRect{0, 0, d, f}, SpectatorRect{d, 0, e, f}, SpectatorRect{0, f, d, g},
             SpectatorRect{d, f, e, g}};
  } else {
    rects = {SpectatorRect{0, 0, d, f}, SpectatorRect{0, f, d, g}, SpectatorRect{d, 0, e, f},
             SpectatorRect{d, f, e, g}};
  }
  // Entries past fighter_count keep their earlier contents.
  for (int k = 0; k < fighter_count; ++k) {
    state.viewport_rects[k] = rects[k];
    state.viewport_fighters[k] = order[k];
  }
  return fighter_count;
}

int layout_split_viewports(const ArenaRoomRecord& room, int fighter_count) {
  const auto& screen = qm::shared::render::get_screen_layout();
  return layout_split_viewports(room, fighter_count, screen.logical_width, screen.logical_height,
                                ConfigManager::get().display.arenaSplitDir, split_view_state());
}

int pick_split_view_click(CGame& /*game*/, const ArenaRoomRecord& room, int viewport_count) {
  SplitViewState& state = split_view_state();
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The press as the frame saw it, so a tap inside one frame still counts.
  const bool down = input != nullptr && input->is_mouse_down_this_frame(0);
  const bool was_down = state.button_was_down != 0;
  // Stored before any return, so a press or release is seen as a change only once.
  state.button_was_down = down ? 1 : 0;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();

  if (down && !was_down) {
    const DialogManager* dialogs = get_dialog_manager();
    const bool on_window = dialogs != nullptr && dialogs->is_point_over_dialog(mx, my);
    // Where the press began decides whether it may become a click; the release does not test the
    // panel or the windows again.
    state.press_is_click = !spectator_panel_layout().panel.contains(mx, my) && !on_window ? 1 : 0;
    state.press_x = static_cast<float>(mx);
    state.press_y = static_cast<float>(my);
    return -1;
  }
  if (down || !was_down || state.press_is_click == 0) return -1;
  state.press_is_click = 0;
  // Measured per axis between press and release only: 4 pixels still count as a click, 5 do not.
  if (std::fabs(static_cast<float>(mx) - state.press_x) > kClickSlop ||
      std::fabs(static_cast<float>(my) - state.press_y) > kClickSlop) {
    return -1;
  }
  // Comes before the group_fits test, so a pick can be dropped even while the fighters would fit
  // one shared view.
  if (state.chosen_target != 0) {
    state.chosen_target = 0;
    return -1;
  }
  // The shared view has no separate viewports to choose from.
  if (state.group_fits != 0) return -1;
  const int n = std::clamp(viewport_count, 0, kSplitViewports);
  for (int k = 0; k < n; ++k) {
    if (!state.viewport_rects[k].contains(mx, my)) continue;
    const int slot = state.viewport_fighters[k];
    // The stored slot is checked against the room again, as its member may have gone since the
    // layout was made.
    if (slot < 0 || slot >= static_cast<int>(kArenaMemberSlots) ||
        room.members[slot].occupied == 0) {
      return -1;
    }
    state.chosen_target = 1;
    // Following resumes with the pick. The slot itself is only returned; the caller has to store
    // it.
    spectator_camera_state().free_camera = 0;
    return slot;
  }
  return -1;
}
