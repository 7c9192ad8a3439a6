// The split view's frame: shared camera or rotating viewports, where the
// fighters stand, and the hand-over of each viewport's picture to the
// renderer's composite after the world is drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/split_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/view/camera_placement.h"

namespace {

constexpr int kTile = 32;
constexpr int kHalfTile = 16;
// A gap longer than this (or another map) starts the view afresh.
constexpr std::uint32_t kResetGapMs = 500;
// A frame that comes 400 ms after the last one is still below the reset gap, so without this cap
// the cameras would get a step of 0.4 s at once; they get 0.1 s.
constexpr float kMaxStepSeconds = 0.1F;
// The shared view is left when the group no longer fits with the narrow
// margin and taken again only when it fits with the wide one.
constexpr float kFitMarginKept = 32.0F;
constexpr float kFitMarginNew = 96.0F;
constexpr float kFitExtraX = 32.0F;
constexpr float kFitExtraY = 96.0F;
// The group camera frames the fighters' tiles slightly above the centre.
constexpr float kGroupLift = 16.0F;
constexpr float kDeadZoneX = 24.0F;
constexpr float kDeadZoneY = 16.0F;
constexpr std::uint32_t kHintLifetimeMs = 3000;
// An object farther than this from a fresh hint is someone else by that name.
constexpr float kHintTrust = 192.0F;
// With two or four viewports the wrap does not disturb the rotation: count 1048575 gives viewport
// 3 of 4, and the following 0 gives viewport 0.
constexpr int kFrameCounterWrap = 1 << 20;  // a multiple of 2 and 4

std::int32_t rounded(float v) { return static_cast<std::int32_t>(std::lround(v)); }

qm::shared::render::SFMLRenderer* sfml_of(CGame& game) {
  return game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
}

}  // namespace

// Fills one position per member slot, in pixels at the tile's corner, so callers add half a tile
// for the centre. It works in passes: clear the results, choose a reference point per slot, search
// the objects near it by name, then decide between the object and the server's hint. The three
// output arrays need room for the clamped count.
void CGame::locate_fighters(const ArenaRoomRecord& room, const ArenaFighterPositions& positions,
                            std::uint32_t positions_time, int count, float* x, float* y,
                            bool* found) {
  const int n = std::clamp(count, 0, static_cast<int>(kArenaMemberSlots));
  // Cleared before the player check, so a caller can read found[] even when there is no player.
  for (int i = 0; i < n; ++i) {
    x[i] = 0.0F;
    y[i] = 0.0F;
    found[i] = false;
  }
  if (player == nullptr) return;
  // The unsigned 32-bit difference below stays right when the clock wraps: a hint stamped
  // 4294967290 and read at 5 is 11 ms old.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A record that never arrived holds no hints, only zeros.
  const bool fresh = positions.sub_code == kArenaFighterPositionsCode &&
                     now - positions_time <= kHintLifetimeMs;

  float ref_x[kArenaMemberSlots];
  float ref_y[kArenaMemberSlots];
  bool hinted[kArenaMemberSlots];
  for (int i = 0; i < n; ++i) {
    // A negative x marks a slot without a hint. Such a slot is searched from the player's own tile
    // instead.
    hinted[i] = fresh && positions.x[i] >= 0;
    ref_x[i] = static_cast<float>(hinted[i] ? positions.x[i] * kTile : player->x * kTile);
    ref_y[i] = static_cast<float>(hinted[i] ? positions.y[i] * kTile : player->y * kTile);
  }

  float best_x[kArenaMemberSlots];
  float best_y[kArenaMemberSlots];
  bool seen_at[kArenaMemberSlots] = {};
  for (int i = 0; i < n; ++i) {
    const ArenaMemberRecord& m = room.members[i];
    if (m.occupied == 0) continue;
    std::int32_t tx = 0;
    std::int32_t ty = 0;
    // strnlen stops at the field's size, because a name that fills all its bytes has no
    // terminator. best_x and best_y start uninitialised and are read only where seen_at is true.
    seen_at[i] = find_named_object(std::string(m.name, ::strnlen(m.name, kArenaNameBytes)), ref_x[i], ref_y[i],
                                   best_x[i], best_y[i], tx, ty);
  }

  for (int i = 0; i < n; ++i) {
    if (room.members[i].occupied == 0) continue;
    const bool seen = seen_at[i];
    // The distance is tested per axis. With a hint at x 320, an object at 500 is accepted (180
    // away), while one at 520 (200 away) is dropped and the hint itself is used.
    if (seen && (!hinted[i] || (std::fabs(best_x[i] - ref_x[i]) <= kHintTrust &&
                                std::fabs(best_y[i] - ref_y[i]) <= kHintTrust))) {
      x[i] = best_x[i];
      y[i] = best_y[i];
      found[i] = true;
    } else if (hinted[i]) {
      x[i] = ref_x[i];
      y[i] = ref_y[i];
      found[i] = true;
    }
  }
}

// Returns true with a camera position in out_x and out_y, either shared or for one viewport. On
// false both are left untouched.
bool CGame::update_split_view(std::int32_t& out_x, std::int32_t& out_y) {
  SplitViewState& s = split_view_state();
  // Cleared before any return, so begin_split_viewport does nothing on a frame that has no split,
  // including one with the shared camera.
  s.viewport_count = 0;
  s.current_viewport = -1;
  if (!in_arena_match(*this) || player == nullptr || map_data == nullptr) {
    s.group_fits = 0;
    s.split_started = 0;
    s.chosen_target = 0;
    // Zero makes the next frame inside a match count as a reset.
    s.last_update = 0;
    return false;
  }

  const std::int64_t clock = qm::shared::get_time_ms();
  const auto now = static_cast<std::uint32_t>(clock);
  const bool reset =
      s.last_update == 0 || now - s.last_update > kResetGapMs || s.saved_map != map_key;
  float dt = 0.0F;
  if (reset) {
    s.saved_map = map_key;
    s.button_was_down = 0;
    s.press_is_click = 0;
    s.group_fits = 0;
    s.split_started = 0;
    s.chosen_target = 0;
  } else {
    dt = std::clamp(static_cast<float>(clock - s.last_clock) / 1000.0F, 0.0F, kMaxStepSeconds);
  }
  // 0 means "never", so the clock's very first millisecond is stored as 1.
  s.last_update = now != 0 ? now : 1;
  s.last_clock = clock;

  ArenaState& arena = arena_state();
  const ArenaRoomRecord& room = arena.room;
  const int count = std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
  // The layout comes first because the click is tested against the n viewports it returns.
  const int n = layout_split_viewports(room, count);
  const int picked = pick_split_view_click(*this, room, n);
  if (picked >= 0) arena.spectated_slot = picked;
  // Leaving when n is 0 also protects the modulo by n further down. Dropping split_started makes a
  // later split begin with a cleared composite and snapped cameras.
  if (s.chosen_target != 0 || n == 0) {
    s.split_started = 0;
    return false;
  }

  float fx[kArenaMemberSlots];
  float fy[kArenaMemberSlots];
  bool found[kArenaMemberSlots];
  locate_fighters(room, arena.positions, arena.positions_time, count, fx, fy, found);
  bool any = false;
  float min_x = 0.0F;
  float max_x = 0.0F;
  float min_y = 0.0F;
  float max_y = 0.0F;
  // The first fighter found sets all four bounds. Starting from the zeros would stretch the box to
  // the map's origin.
  for (int i = 0; i < count; ++i) {
    if (room.members[i].occupied == 0 || !found[i]) continue;
    min_x = any ? std::min(min_x, fx[i]) : fx[i];
    max_x = any ? std::max(max_x, fx[i]) : fx[i];
    min_y = any ? std::min(min_y, fy[i]) : fy[i];
    max_y = any ? std::max(max_y, fy[i]) : fy[i];
    any = true;
  }

  const auto& screen = qm::shared::render::get_screen_layout();
  const auto w = static_cast<float>(screen.logical_width);
  const auto h = static_cast<float>(screen.logical_height);
  const auto own_x = static_cast<float>(player->x * kTile + kHalfTile);
  const auto own_y = static_cast<float>(player->y * kTile + kHalfTile);

  if (any) {
    // On a screen 800 wide the shared view is taken once the fighters are at most 800 - 32 - 192 =
    // 576 apart and kept up to 800 - 32 - 64 = 704. The band between stops the view from flipping
    // back and forth.
    const float margin = s.group_fits != 0 ? kFitMarginKept : kFitMarginNew;
    if (w >= (max_x - min_x) + kFitExtraX + 2.0F * margin &&
        h >= (max_y - min_y) + kFitExtraY + 2.0F * margin) {
      const bool snap = reset || s.group_fits == 0;
      s.group_fits = 1;
      SplitCamera& cam = s.group_camera;
      // The target is the screen's top left corner: fighters at x 320 and 640 on a screen 800 wide
      // give 480 + 16 - 400 = 96.
      cam.follow((min_x + max_x) / 2.0F + kHalfTile - w / 2.0F,
                 (min_y + max_y) / 2.0F - kGroupLift - h / 2.0F, kDeadZoneX, kDeadZoneY, dt, snap,
                 w / 2.0F, h / 2.0F, w / 2.0F, h / 2.0F, own_x, own_y);
      s.split_started = 0;
      out_x = rounded(cam.x);
      out_y = rounded(cam.y);
      return true;
    }
  }

  s.group_fits = 0;
  bool snap = reset;
  if (s.split_started == 0) {
    if (qm::shared::render::SFMLRenderer* r = sfml_of(*this)) r->clear_split_composite();
    s.split_started = 1;
    snap = true;
  }
  // All viewport cameras move on every frame, though only one is drawn, so none lags behind when
  // its turn comes.
  for (int k = 0; k < n; ++k) {
    const SpectatorRect& v = s.viewport_rects[k];
    const int slot = s.viewport_fighters[k];
    // A viewport whose fighter has no known position looks at the player's own tile.
    const bool seen = slot >= 0 && slot < count && found[slot];
    const float tx = seen ? fx[slot] + kHalfTile : own_x;
    const float ty = seen ? fy[slot] + kHalfTile : own_y;
    const float cx = static_cast<float>(v.x) + static_cast<float>(v.width) / 2.0F;
    const float cy = static_cast<float>(v.y) + static_cast<float>(v.height) / 2.0F;
    // The offset puts the fighter at the viewport's centre on screen: for a viewport at x 400, 400
    // wide, a fighter at 1000 gives 1000 - 600 = 400. The dead zone shrinks with the viewport,
    // here from 24 to 12 on a screen 800 wide.
    s.viewport_cameras[k].follow(tx - cx, ty - cy, kDeadZoneX * static_cast<float>(v.width) / w,
                                 kDeadZoneY * static_cast<float>(v.height) / h, dt, snap, cx, cy,
                                 static_cast<float>(v.width) / 2.0F,
                                 static_cast<float>(v.height) / 2.0F, own_x, own_y);
  }
  s.viewport_count = n;
  // One viewport is drawn per frame, so with four of them each picture is renewed every fourth
  // frame.
  s.current_viewport = s.frame_counter % n;
  s.frame_counter = (s.frame_counter + 1) % kFrameCounterWrap;
  const SplitCamera& cam = s.viewport_cameras[s.current_viewport];
  out_x = rounded(cam.x);
  out_y = rounded(cam.y);
  return true;
}

void CGame::begin_split_viewport() {
  const SplitViewState& s = split_view_state();
  if (s.viewport_count <= 0 || s.current_viewport < 0 || s.current_viewport >= s.viewport_count) {
    return;
  }
  // The view origin came from a frame that no longer shows a match.
  if (!in_arena_match(*this)) return;
  if (qm::shared::render::SFMLRenderer* r = sfml_of(*this)) {
    const SpectatorRect& v = s.viewport_rects[s.current_viewport];
    // The fresh picture must be captured before the composite is drawn, or the composite would
    // already cover it.
    r->capture_split_composite(v.x, v.y, v.width, v.height);
    r->draw_split_composite();
  }
  draw_split_view_overlays(*this);
}

// An empty result means the split view sets no camera this frame.
std::optional<qm::client::CameraPoint> split_view_camera(CGame& game) {
  qm::client::CameraPoint p;
  if (!game.update_split_view(p.x, p.y)) return std::nullopt;
  return p;
}
