// The camera of a match spectator and of an observer: it follows a fighter
// or the named player, or pans freely with the keys (W A S D or the arrows)
// or a drag, and never shows more than the map loader keeps around the
// player's own tile.
#include "client/windows/arena/spectator/spectator_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/windows/arena/spectator/split_view.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kTile = 32;
// A longer pause in the calls means another view held the screen meanwhile.
constexpr std::uint32_t kPauseMs = 500;
// A larger jump of the player's tile is a teleport, not a walk.
constexpr int kTeleportTiles = 8;
constexpr float kMaxStepSeconds = 0.1F;
// Mouse travel that turns a click into a drag.
constexpr float kDragThreshold = 4.0F;
constexpr float kPanSpeed = 360.0F;
// Rates for ease: in a 16 ms frame, panning closes about 15% of the gap in speed, coasting about
// 9% and dragging about 27%.
constexpr float kPanResponse = 10.0F;
constexpr float kCoastResponse = 6.0F;
constexpr float kDragResponse = 20.0F;
constexpr std::uint32_t kHintLifetimeMs = 3000;
// A map object this far from the server's hint is someone else's.
constexpr float kHintTrust = 192.0F;
constexpr float kSnapDistance = 960.0F;
constexpr float kSmoothTime = 0.3F;
constexpr float kDeadZoneX = 24.0F;
constexpr float kDeadZoneY = 16.0F;

constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeyS = 'S';
constexpr int kKeyW = 'W';
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

struct Point {
  float x = 0.0F;
  float y = 0.0F;
};

// The point is in map pixels. The dead zone stays 0 when the camera follows the player's own tile,
// which is then tracked without slack.
struct FollowTarget {
  Point at;
  Point dead_zone;
};

bool key(const qm::shared::render::IInput* input, int a, int b) {
  return input != nullptr && (input->is_key_down(a) || input->is_key_down(b));
}

// The dead zone keeps the camera still for small moves; past it the camera
// trails the target by exactly the dead zone.
float past_dead_zone(float camera, float target, float dead_zone) {
  // With a camera at 100 and a zone of 24, a target at 150 gives 126, while one at 120 leaves the
  // camera at 100.
  const float d = target - camera;
  if (std::fabs(d) <= dead_zone) return camera;
  return d > 0.0F ? target - dead_zone : target + dead_zone;
}

// The share of a gap to close in dt. Being exponential, two 8 ms steps close as much as one of 16
// ms, so the frame rate does not change the feel; a dt of 0 closes nothing.
float ease(float k, float dt) { return 1.0F - std::exp(-k * dt); }

std::string member_name(const ArenaMemberRecord& member) {
  return std::string(member.name, strnlen(member.name, kArenaNameBytes));
}

// Keeps one axis of the camera inside [low, high] (low wins when they cross)
// and returns how far it moved.
float bound_axis(float& camera, float& velocity, float low, float high) {
  const float before = camera;
  if (camera < low) {
    camera = low;
    // Only speed pointing out of the range is dropped, so a camera already heading back inside
    // keeps its motion.
    if (velocity < 0.0F) velocity = 0.0F;
  } else if (camera > std::max(high, low)) {
    camera = std::max(high, low);
    if (velocity > 0.0F) velocity = 0.0F;
  }
  return camera - before;
}

}  // namespace

// Works in a fixed order: detect a reset, read mouse and keys, pan or follow, then bound and round
// the result. When it returns false, out_x and out_y are left unwritten.
bool CGame::update_spectator_camera(std::int32_t& out_x, std::int32_t& out_y) {
  SpectatorCameraState& s = spectator_camera_state();
  const bool spectating = in_arena_match(*this);
  if (!spectating && !check_view_restriction()) {
    // Makes the next spectating or observing call count as a first one, so it resets instead of
    // resuming an old view.
    s.last_update = 0;
    return false;
  }
  const CMapData* map = map_data.get();
  if (player == nullptr || map == nullptr) return false;

  const std::int64_t clock = qm::shared::get_time_ms();
  const auto now = static_cast<std::uint32_t>(clock);
  const int px = player->x;
  const int py = player->y;
  // A tile jump counts only while following; in a free view it would throw the player's panning
  // away and pull the camera back.
  const bool reset = s.last_update == 0 || now - s.last_update > kPauseMs ||
                     map_key != s.saved_map ||
                     (s.free_camera == 0 && (std::abs(px - s.saved_tile_x) > kTeleportTiles ||
                                             std::abs(py - s.saved_tile_y) > kTeleportTiles));
  float dt = 0.0F;
  if (reset) {
    s.saved_map = map_key;
    s.free_camera = 0;
    s.dragging = 0;
  } else {
    // Time comes from the 64-bit clock and is capped, so a stall of 400 ms moves the camera as if
    // 100 ms had passed.
    dt = std::clamp(static_cast<float>(clock - s.last_clock) / 1000.0F, 0.0F, kMaxStepSeconds);
  }
  // 0 means "never", so the clock's very first millisecond is kept as 1.
  s.last_update = std::max<std::uint32_t>(now, 1);
  s.last_clock = clock;
  s.saved_tile_x = px;
  s.saved_tile_y = py;

  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const auto mx = static_cast<float>(scaled_mouse_x());
  const auto my = static_cast<float>(scaled_mouse_y());
  // A tap inside one frame still counts as a press.
  const bool down = input != nullptr && input->is_mouse_down_this_frame(0);
  // Only a fresh press starts a drag. A button held through a reset is recorded as down further
  // on, so it has to be released and pressed again.
  if (down && s.button_was_down == 0 && !reset) {
    bool on_interface = false;
    // Only a match spectator's press is tested against the panel and dialogs; an observer's press
    // can start a drag anywhere.
    if (spectating) {
      Screen_OnGame* screen = get_game_screen();
      const DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
      const int ix = static_cast<int>(mx);
      const int iy = static_cast<int>(my);
      on_interface = spectator_panel_layout().panel.contains(ix, iy) ||
                     (dialogs != nullptr && dialogs->is_point_over_dialog(ix, iy));
    }
    if (!on_interface) {
      s.dragging = 1;
      s.drag_anchor_x = mx;
      s.drag_anchor_y = my;
      // A view that is already free is grabbed at once and stops coasting. A following view keeps
      // following until the mouse passes the drag threshold.
      if (s.free_camera != 0) {
        s.drag_base_x = s.camera_x;
        s.drag_base_y = s.camera_y;
        s.velocity_x = 0.0F;
        s.velocity_y = 0.0F;
      }
    }
  }
  if (!down) s.dragging = 0;
  s.button_was_down = down ? 1 : 0;
  if (s.dragging != 0 && s.free_camera == 0 &&
      (std::fabs(mx - s.drag_anchor_x) > kDragThreshold ||
       std::fabs(my - s.drag_anchor_y) > kDragThreshold)) {
    s.free_camera = 1;
    s.drag_base_x = s.camera_x;
    s.drag_base_y = s.camera_y;
    // The anchor moves to the current mouse position, so the travel spent on the threshold does
    // not make the view jump.
    s.drag_anchor_x = mx;
    s.drag_anchor_y = my;
    s.velocity_x = 0.0F;
    s.velocity_y = 0.0F;
  }

  float kx = 0.0F;
  float ky = 0.0F;
  // While a text input is active, its letters must not pan the camera.
  if (!text_input_manager::instance().active) {
    // Opposite keys cancel out to 0, which then counts as no key held.
    kx = static_cast<float>(key(input, kKeyD, kKeyRight)) -
         static_cast<float>(key(input, kKeyA, kKeyLeft));
    ky = static_cast<float>(key(input, kKeyS, kKeyDown)) -
         static_cast<float>(key(input, kKeyW, kKeyUp));
  }
  // Keys held into a reset wait one frame, so the view first jumps to its
  // target instead of panning from wherever it stood before.
  if ((kx != 0.0F || ky != 0.0F) && !reset) s.free_camera = 1;

  const SpectatorViewGeometry view = spectator_view_geometry();
  const auto cx = static_cast<float>(view.centre_x);
  const auto cy = static_cast<float>(view.centre_y);

  if (s.free_camera != 0 && !reset) {
    if (s.dragging != 0) {
      // The camera moves against the mouse, so the map stays under the pointer: base 1000, anchor
      // 300 and mouse 340 give 960.
      const float tx = s.drag_base_x - (mx - s.drag_anchor_x);
      const float ty = s.drag_base_y - (my - s.drag_anchor_y);
      // The position is set directly below; the speed is tracked only so the view can coast after
      // release. A dt of 0 would divide by zero here.
      if (dt > 0.0F) {
        const float a = ease(kDragResponse, dt);
        s.velocity_x += ((tx - s.camera_x) / dt - s.velocity_x) * a;
        s.velocity_y += ((ty - s.camera_y) / dt - s.velocity_y) * a;
      }
      s.camera_x = tx;
      s.camera_y = ty;
    } else {
      // Dividing by the length keeps diagonals at the same speed: two keys give about 255 pixels
      // per second on each axis, 360 together.
      const float len = std::sqrt(kx * kx + ky * ky);
      const float wx = len > 0.0F ? kx / len * kPanSpeed : 0.0F;
      const float wy = len > 0.0F ? ky / len * kPanSpeed : 0.0F;
      // Without keys the wanted speed is 0, so what a pan or drag left behind fades out at the
      // slower coast rate.
      const float a = ease(len > 0.0F ? kPanResponse : kCoastResponse, dt);
      s.velocity_x += (wx - s.velocity_x) * a;
      s.velocity_y += (wy - s.velocity_y) * a;
      s.camera_x += s.velocity_x * dt;
      s.camera_y += s.velocity_y * dt;
    }
  }

  if (s.free_camera == 0) {
    FollowTarget follow;
    const Point own{static_cast<float>(px * kTile), static_cast<float>(py * kTile)};
    float ox = 0.0F;
    float oy = 0.0F;
    std::int32_t otx = 0;
    std::int32_t oty = 0;
    if (spectating) {
      ArenaState& arena = arena_state();
      arena.spectated_slot = pick_spectated_fighter(arena, arena.spectated_slot);
      const int slot = arena.spectated_slot;
      // With no fighter to follow there is no view, and the slot must not index the records below.
      if (slot < 0 || slot >= static_cast<int>(kArenaMemberSlots)) return false;
      const ArenaFighterPositions& hints = arena.positions;
      // A record that never arrived holds zeros, not hints.
      const bool hinted = hints.sub_code == kArenaFighterPositionsCode && hints.x[slot] >= 0 &&
                          now - arena.positions_time <= kHintLifetimeMs;
      const std::string name = member_name(arena.room.members[slot]);
      if (hinted) {
        const Point hint{static_cast<float>(hints.x[slot] * kTile),
                         static_cast<float>(hints.y[slot] * kTile)};
        follow.at = hint;
        // The hint is only a whole tile, while the found object includes its motion offset, so it
        // replaces the hint when it lies within 192 pixels, or six tiles, on both axes.
        if (find_named_object(name, hint.x, hint.y, ox, oy, otx, oty) &&
            std::fabs(ox - hint.x) <= kHintTrust && std::fabs(oy - hint.y) <= kHintTrust) {
          follow.at = {ox, oy};
        }
      } else {
        // Without a usable hint the search starts from the centre of the current view, so among
        // equal names the one nearest to what is on screen wins.
        if (!find_named_object(name, s.camera_x + cx, s.camera_y + cy, ox, oy, otx, oty)) {
          return false;
        }
        follow.at = {ox, oy};
      }
      follow.dead_zone = {kDeadZoneX, kDeadZoneY};
    } else if (find_named_object(s.observer_target, own.x, own.y, ox, oy, otx, oty) &&
               std::fabs(ox - own.x) <= kHintTrust && std::fabs(oy - own.y) <= kHintTrust) {
      follow.at = {ox, oy};
      follow.dead_zone = {kDeadZoneX, kDeadZoneY};
    } else {
      follow.at = own;
    }

    const float tx = follow.at.x - cx;
    const float ty = follow.at.y - cy;
    // Too large a distance on either axis snaps both, and the speed is cleared so the old motion
    // does not carry on from the new place.
    if (reset || std::fabs(tx - s.camera_x) > kSnapDistance ||
        std::fabs(ty - s.camera_y) > kSnapDistance) {
      s.camera_x = tx;
      s.camera_y = ty;
      s.velocity_x = 0.0F;
      s.velocity_y = 0.0F;
    } else {
      // Inside the dead zone the target passed on is the camera's own position, so leftover speed
      // dies away smoothly instead of stopping dead.
      s.camera_x = smooth_damp(s.camera_x, past_dead_zone(s.camera_x, tx, follow.dead_zone.x),
                               s.velocity_x, kSmoothTime, dt);
      s.camera_y = smooth_damp(s.camera_y, past_dead_zone(s.camera_y, ty, follow.dead_zone.y),
                               s.velocity_y, kSmoothTime, dt);
    }
  }

  // Bounds: the map loader keeps 38 tiles around the player's own tile, and
  // an observer's view stays on the map.
  const float centre_x = static_cast<float>(px * kTile + kTile / 2);
  const float centre_y = static_cast<float>(py * kTile + kTile / 2);
  const float map_w = static_cast<float>(map->map_size_x * kTile);
  const float map_h = static_cast<float>(map->map_size_y * kTile);
  // The reach limits the view's centre, and subtracting cx turns that into a camera position. With
  // a player centre of 1616, a reach of 800, cx 400 and a map 3200 wide, the camera may lie
  // between 416 and 2016.
  float low_x = std::max(0.0F, centre_x - static_cast<float>(view.reach_x)) - cx;
  float high_x = std::min(centre_x + static_cast<float>(view.reach_x), map_w) - cx;
  float low_y = std::max(0.0F, centre_y - static_cast<float>(view.reach_y)) - cy;
  float high_y = std::min(centre_y + static_cast<float>(view.reach_y), map_h) - cy;
  if (!spectating) {
    const auto& screen = qm::shared::render::get_screen_layout();
    // Whole tiles are used: a screen 1000 wide counts as 31 tiles, so on a 100-tile map the limit
    // is 69 * 32 = 2208.
    high_x = std::min(high_x,
                      static_cast<float>((map->map_size_x - screen.logical_width / kTile) * kTile));
    high_y = std::min(
        high_y, static_cast<float>((map->map_size_y - screen.logical_height / kTile) * kTile));
    // On a map smaller than the screen the high limit is negative; bound_axis lets low win, which
    // pins the camera at 0.
    low_x = std::max(low_x, 0.0F);
    low_y = std::max(low_y, 0.0F);
  }
  const bool drag_follows = s.dragging != 0 && s.free_camera != 0;
  const auto bound = [&](float& camera, float& velocity, float& drag_base, float low, float high,
                         float home) {
    // A NaN would fail both comparisons in bound_axis and stay for good, so the view is put back
    // on the player's tile.
    if (!std::isfinite(camera)) {
      camera = home;
      velocity = 0.0F;
      return;
    }
    const float moved = bound_axis(camera, velocity, low, high);
    // The drag base takes on the correction, so pulling past an edge builds up no slack. If the
    // camera is pushed from -40 to 0, the base gains 40 and reversing the mouse moves the view at
    // once.
    if (drag_follows) drag_base += moved;
  };
  bound(s.camera_x, s.velocity_x, s.drag_base_x, low_x, high_x, centre_x - cx);
  bound(s.camera_y, s.velocity_y, s.drag_base_y, low_y, high_y, centre_y - cy);

  // While following, the walk tile is kept on the player, so observer_follow_step sets out from
  // the real tile once the view is freed.
  if (s.free_camera == 0) {
    s.walk_tile_x = px;
    s.walk_tile_y = py;
  }
  // Only the output is rounded; the stored camera keeps its fraction, so slow movement still adds
  // up over frames.
  out_x = static_cast<std::int32_t>(std::lround(s.camera_x));
  out_y = static_cast<std::int32_t>(std::lround(s.camera_y));
  return true;
}
