// Run afterimages, the lunge copy and the blink trail: small per-object
// records kept between frames of the world pass, main thread only.
#include "client/world/render/motion_trails.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/render/view_projection.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/motion_drawers.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/world_pass.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;

// Registries of up to this many entries are not swept at all, so stale records may stay in a small
// one.
constexpr std::size_t kPruneAbove = 64;
constexpr std::uint32_t kStaleMs = 2000;

constexpr int kRunMotion = 4;
constexpr int kRunMotionCode = 2;
// World pixels run between two copies, measured along the path.
constexpr float kSnapshotSpacing = 32.0f;
constexpr std::size_t kMaxSnapshots = 14;
// A runner not tracked for longer than this starts measuring its distance anew.
constexpr std::uint32_t kRunPauseMs = 250;
constexpr std::uint32_t kSnapshotLifeMs = 1500;
// Younger copies would sit on the runner itself.
constexpr std::uint32_t kSnapshotHiddenMs = 90;

constexpr float kLungeMoveTolerance = 2.0f;
constexpr std::uint32_t kLungeForgetMs = 1500;
constexpr std::uint32_t kLungeShowMs = 200;
constexpr int kLungeStep = 32;

constexpr std::uint32_t kBlinkMs = 700;
constexpr int kBlinkCopies = 7;
constexpr float kBlinkMinAlpha = 0.02f;

constexpr int kFramesPerDirection = 8;
constexpr int kTile = 32;

// An empty function here means that lunge_clock_ms reads the steady clock.
std::function<std::int64_t()>& lunge_clock_source() {
  static std::function<std::int64_t()> source;
  return source;
}

// The variable exists for its initialiser, which registers the reset at start-up. The reset drops
// the records of both registries, which are keyed by object id, and returns the lunge clock to its
// default.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  run_afterimage_registry().clear();
  lunge_afterimage_registry().clear();
  lunge_clock_source() = nullptr;
});

bool valid_direction(int direction) { return direction >= 1 && direction <= 8; }

// Fading copies grow transparent from the start and dissolve in their
// last two thirds.
sprite::SpriteDrawParams fading_copy_params(float t) {
  // Takes the age as a fraction from 0 to 1. At 0 the alpha is 0.6 and dissolve is -1; at 0.675
  // they are about 0.4 and 0.5; at 1 they reach 0.3 and 1.05. The dissolve range overshoots 0 and
  // 1 slightly at both ends.
  sprite::SpriteDrawParams params;
  params.alpha = 0.6f - 0.3f * t;
  params.dissolve = t > 0.35f ? (t - 0.35f) / 0.65f * 1.1f - 0.05f : -1.0f;
  return params;
}

// Undoes the camera offset added when the place was recorded, using the camera of this frame, so a
// copy stays put in the world while the view scrolls.
int screen_coordinate(float world, std::int32_t camera) {
  return static_cast<int>(std::lround(world - static_cast<float>(camera)));
}

template <typename Registry>
void prune_stale(Registry& registry, std::uint32_t now,
                 std::uint32_t (*stamp)(const typename Registry::mapped_type&)) {
  // Sweeping waits until the registry is large, which spares the common small case a full walk on
  // every draw.
  if (registry.size() <= kPruneAbove) return;
  for (auto it = registry.begin(); it != registry.end();) {
    // Unsigned subtraction gives the right age even when the millisecond counter has wrapped
    // between the two times.
    if (now - stamp(it->second) > kStaleMs) {
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = registry.erase(it);
    } else {
      ++it;
    }
  }
}

// The render state's pose, put back however a copy was drawn.
class PoseSave {
 public:
  // Records the sub-frame phase too, which is a global and not part of the state. Create it before
  // the first change to either, since the destructor writes back what was read here.
  explicit PoseSave(CEntityRenderState& state)
      : state_(state), direction_(state.direction), frame_(state.frame), motion_(state.motion),
        phase_(sprite::hd_subframe_phase) {}
  ~PoseSave() {
    state_.direction = direction_;
    state_.frame = frame_;
    state_.motion = motion_;
    sprite::hd_subframe_phase = phase_;
  }
  PoseSave(const PoseSave&) = delete;
  PoseSave& operator=(const PoseSave&) = delete;

 private:
  CEntityRenderState& state_;
  std::int8_t direction_;
  std::int8_t frame_;
  std::uint8_t motion_;
  float phase_;
};

// The blink copies are placed in plain screen pixels, not at an anchor.
class UnanchoredScope {
 public:
  // Clears just the view options and keeps the rest of the current draw state; the destructor puts
  // the whole saved state back.
  UnanchoredScope() : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState plain = saved_;
    plain.options = render::ViewOptions{};
    render::restore_sprite_draw_state(plain);
  }
  ~UnanchoredScope() { render::restore_sprite_draw_state(saved_); }
  UnanchoredScope(const UnanchoredScope&) = delete;
  UnanchoredScope& operator=(const UnanchoredScope&) = delete;

 private:
  render::SpriteDrawState saved_;
};

// x and y are screen coordinates for drawing, px and py the same point in world pixels for the
// record. On foot the pose is enough, as the copy is drawn again later; a mounted runner is
// captured as a picture.
void take_run_snapshot(CGame& game, RunAfterimageState& entry, const EquipmentIndices& indices,
                       const CEntityRenderState& state, int x, int y, float px, float py,
                       std::uint32_t now) {
  RunAfterimageSnapshot snapshot;
  snapshot.time_ms = now;
  snapshot.x = px;
  snapshot.y = py;
  snapshot.direction = state.direction;
  snapshot.frame = state.frame;
  snapshot.phase = sprite::hd_subframe_phase;
  if (mount_id_of(state) != 0) {
    // The drawing between begin and end goes into the snapshot's own picture and rectangle, so the
    // capture must end before the snapshot is moved into the queue.
    begin_mount_capture(now, &snapshot.picture, &snapshot.rect);
    draw_mounted_character(game, indices, state, x, y, false, false, 1.0f, true);
    end_mount_capture();
    // A snapshot without a picture is drawn later as a runner on foot, so a failed capture is
    // dropped instead of stored.
    if (!snapshot.picture) return;
  }
  // Appending keeps the queue in order of time, which the expiry loop in draw_run_afterimages
  // relies on. A fifteenth entry pushes out the oldest.
  entry.snapshots.push_back(std::move(snapshot));
  while (entry.snapshots.size() > kMaxSnapshots) entry.snapshots.pop_front();
}

void track_runner(CGame& game, const EquipmentIndices& indices, const CEntityRenderState& state,
                  int x, int y, float px, float py, std::uint32_t now) {
  RunAfterimageRegistry& registry = run_afterimage_registry();
  // Pruning comes before the lookup, because it could otherwise erase the very entry that the
  // reference below points to.
  prune_stale(registry, now,
              +[](const RunAfterimageState& s) { return s.last_update_ms; });
  RunAfterimageState& entry = registry[state.object_id];
  // After a pause the old position is forgotten, so the ground covered in between does not count
  // as running.
  if (now - entry.last_update_ms > kRunPauseMs) {
    entry.has_previous = false;
    entry.distance = 0.0f;
  }
  if (entry.has_previous) {
    // Adds up the path itself and not the straight line from the last copy, so a runner going in
    // circles leaves copies too.
    entry.distance += std::hypot(px - entry.previous_x, py - entry.previous_y);
  }
  entry.previous_x = px;
  entry.previous_y = py;
  entry.has_previous = true;
  if (entry.distance >= kSnapshotSpacing) {
    // The excess is dropped: steps of 12 pixels reach 36 on the third, which takes one snapshot
    // and starts again from 0. One long jump therefore leaves a single copy.
    entry.distance = 0.0f;
    take_run_snapshot(game, entry, indices, state, x, y, px, py, now);
  }
  // Set last, because the pause test above needs the time of the previous call.
  entry.last_update_ms = now;
}

}  // namespace

RunAfterimageRegistry& run_afterimage_registry() {
  static RunAfterimageRegistry registry;
  return registry;
}

LungeAfterimageRegistry& lunge_afterimage_registry() {
  static LungeAfterimageRegistry registry;
  return registry;
}

// Cut to 32 bits, so the value wraps after about 49.7 days; the users here compare times by
// unsigned subtraction.
std::uint32_t lunge_clock_ms() {
  if (lunge_clock_source()) return static_cast<std::uint32_t>(lunge_clock_source()());
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void set_lunge_clock_source(std::function<std::int64_t()> now_ms) {
  lunge_clock_source() = std::move(now_ms);
}

// Turns a direction back by the amount that direction 1 was turned. With relative_one 3, direction
// 3 becomes 1 and direction 1 becomes 7; adding 8 before the second remainder keeps the negative
// difference in range. A direction outside 1..8 comes back unchanged.
int world_direction_of(int direction, int relative_one) {
  if (!valid_direction(direction)) return direction;
  return ((direction - relative_one) % 8 + 8) % 8 + 1;
}

// Records new copies while the object runs, then draws those still alive. With running false
// nothing is added, but the earlier copies go on fading.
void draw_run_afterimages(CGame& game, CEntityRenderState& state, int x, int y, int /*tile_x*/,
                          int /*tile_y*/, bool ghost, bool red_ghost, bool running) {
  RunAfterimageRegistry& registry = run_afterimage_registry();
  if (state.afterimage == 0 || ghost || red_ghost) {
    // Losing the effect or turning into a ghost discards the copies at once, so none reappear when
    // the effect returns.
    registry.erase(state.object_id);
    return;
  }
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const float px = static_cast<float>(x) + static_cast<float>(game.camera.x);
  const float py = static_cast<float>(y) + static_cast<float>(game.camera.y);
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, kRunMotion, true, true);
  fill_equipment_colours(indices, state);

  // Must come before the pose is overwritten below, since a snapshot takes its direction and frame
  // from the state.
  if (running) track_runner(game, indices, state, x, y, px, py, now);

  const auto found = registry.find(state.object_id);
  if (found == registry.end()) return;
  std::deque<RunAfterimageSnapshot>& snapshots = found->second.snapshots;
  // The oldest copy is in front, so the loop can stop at the first one young enough. What remains
  // is under 1500 ms old, which keeps the fraction t below 1.
  while (!snapshots.empty() && now - snapshots.front().time_ms >= kSnapshotLifeMs) {
    snapshots.pop_front();
  }
  if (snapshots.empty()) return;

  // The loop borrows the live state to draw old poses; this puts the real pose back when the
  // function ends.
  const PoseSave pose(state);
  state.motion = kRunMotionCode;
  for (const RunAfterimageSnapshot& snapshot : snapshots) {
    const std::uint32_t age = now - snapshot.time_ms;
    if (age < kSnapshotHiddenMs) continue;
    const float t = static_cast<float>(age) / static_cast<float>(kSnapshotLifeMs);
    const sprite::SpriteDrawParams params = fading_copy_params(t);
    const int qx = screen_coordinate(snapshot.x, game.camera.x);
    const int qy = screen_coordinate(snapshot.y, game.camera.y);
    const WorldAnchorScope anchor(static_cast<float>(qx), static_cast<float>(qy));
    // A mounted copy is replayed from its captured picture and needs no pose, so it leaves before
    // the state is changed.
    if (snapshot.picture) {
      draw_mount_trail_ghost(game, *snapshot.picture, snapshot.rect, qx, qy, params.alpha,
                             params.dissolve);
      continue;
    }
    sprite::hd_subframe_phase = snapshot.phase;
    state.direction = snapshot.direction;
    state.frame = snapshot.frame;
    draw_player_with_override_params(game, indices, state, qx, qy, params, kFramesPerDirection);
  }
}

// Frames 0 and 1 record the pose without drawing. The first later frame starts a 200 ms timer,
// during which that frozen pose fades at the recorded place while the object moves on.
void CGame::draw_lunge_afterimage(CEntityRenderState& state, const EquipmentIndices& indices,
                                  int x, int y) {
  const std::uint32_t now = lunge_clock_ms();
  // Takes the camera's turn out of the direction, so the 32 pixel offset is worked out from the
  // world direction.
  const int world_direction =
      world_direction_of(state.direction, map3d::camera_relative_direction(1));
  const LungeOffset back = lunge_distance_offset(kLungeStep, world_direction);
  const float sx = static_cast<float>(x + back.dx) + static_cast<float>(camera.x);
  const float sy = static_cast<float>(y + back.dy) + static_cast<float>(camera.y);

  LungeAfterimageRegistry& registry = lunge_afterimage_registry();
  prune_stale(registry, now, +[](const LungeAfterimageState& s) { return s.last_ms; });
  LungeAfterimageState& entry = registry[state.object_id];
  // A new lunge from elsewhere, or one long after the last, starts afresh.
  if (std::fabs(entry.x - sx) > kLungeMoveTolerance ||
      std::fabs(entry.y - sy) > kLungeMoveTolerance || now - entry.last_ms > kLungeForgetMs) {
    // Replacing the whole record also drops the old timer and armed flag, so the new lunge can
    // record its own pose.
    entry = LungeAfterimageState{};
    entry.x = sx;
    entry.y = sy;
  }
  // Refreshed on every draw, even after the copy has faded, so a lunge still in progress is not
  // taken for a new one.
  entry.last_ms = now;

  // Each early frame overwrites the pose, so the copy shows the last one seen before frame 2.
  if (state.frame <= 1) {
    entry.armed = 1;
    entry.direction = state.direction;
    entry.frame = state.frame;
    entry.phase = sprite::hd_subframe_phase;
    return;
  }
  // A start time of 0 means the timer is not running. It is set once, so later frames neither
  // restart the fade nor replace the pose.
  if (entry.start_ms == 0) {
    // The early frames were not seen, for instance when the object came into view mid-lunge, so
    // the present pose has to serve.
    if (entry.armed == 0) {
      entry.direction = state.direction;
      entry.frame = state.frame;
      entry.phase = sprite::hd_subframe_phase;
    }
    entry.start_ms = now;
  }
  const std::uint32_t age = now - entry.start_ms;
  if (age >= kLungeShowMs) return;

  // At an age of 100 ms this is 0.5, which gives an alpha of 0.45 and a dissolve of about 0.2.
  const float t = static_cast<float>(age) / static_cast<float>(kLungeShowMs);
  const int qx = screen_coordinate(entry.x, camera.x);
  const int qy = screen_coordinate(entry.y, camera.y);
  const WorldAnchorScope anchor(static_cast<float>(qx), static_cast<float>(qy));
  const PoseSave pose(state);
  state.direction = entry.direction;
  state.frame = entry.frame;
  sprite::hd_subframe_phase = entry.phase;
  draw_player_with_override_params(*this, indices, state, qx, qy, fading_copy_params(t),
                                   kFramesPerDirection);
}

void PlayerMotionDrawer::draw_blink_trail(CEntityRenderState& state,
                                          const EquipmentIndices& indices, int x, int y,
                                          bool ghost) {
  CGame* owner = game();
  if (owner == nullptr) return;
  CGame& g = *owner;
  const bool local =
      g.player != nullptr && !g.player->name.empty() && loaded_name(state) == g.player->name;
  // A negative start tile marks that no blink is under way, and the trail belongs to the local
  // player, matched by name.
  if (!local || g.blink_start_x < 0) return;
  g.note_blink_origin();

  const std::uint32_t elapsed = static_cast<std::uint32_t>(qm::shared::get_time_ms()) - g.blink_ms;
  if (elapsed >= kBlinkMs) {
    // Ends the blink, so later calls return at the test above.
    g.blink_start_x = -1;
    return;
  }
  // The landing tile is not known yet. The 700 ms are already running, so a late landing shortens
  // the visible trail.
  if (g.blink_landing_x < 0) return;
  // Measured from the landing back to the start, as x and y stand at the landing end. From tile 10
  // to tile 7 this is +96 pixels.
  const int dx = (g.blink_start_x - g.blink_landing_x) * kTile;
  const int dy = (g.blink_start_y - g.blink_landing_y) * kTile;
  if (dx == 0 && dy == 0) return;

  int cx = 0;
  int cy = 0;
  if (!g.blink_trail_offset(cx, cy)) {
    cx = 0;
    cy = 0;
  }
  if (indices.body < 0 || !valid_direction(state.direction)) return;
  // Body sheets lie one per direction in a row, so direction 1 is the base sheet itself. The
  // direction was checked just before, and the frame is checked against this sheet below.
  sprite::ISprite* body =
      g.sprites.get(static_cast<std::uint64_t>(indices.body + state.direction - 1));
  if (body == nullptr || state.frame < 0 || state.frame >= body->frame_count()) return;

  // Falls evenly from 0.9 to 0 over the trail's life and dims all the copies together.
  const float fade = (1.0f - static_cast<float>(elapsed) / static_cast<float>(kBlinkMs)) * 0.9f;
  // Created after the last early return and held for the whole loop, so the copies share one plain
  // state that is undone at the end.
  const UnanchoredScope plain;
  for (int i = 1; i <= kBlinkCopies; ++i) {
    // Dividing by 8 keeps the seven copies strictly between the two ends, at 1/8 to 7/8 of the
    // way.
    const float f = static_cast<float>(i) / (kBlinkCopies + 1);
    // Copies nearer the start tile are fainter. Halfway through the time the fade is 0.45, so copy
    // 4 gets 0.775 * 0.45, about 0.35.
    const float alpha = (1.0f - 0.45f * f) * fade;
    if (alpha <= kBlinkMinAlpha) continue;
    sprite::SpriteDrawParams params;
    if (ghost) {
      params = make_ghost_draw_params(alpha);
    } else {
      params.alpha = alpha;
    }
    body->draw(x + static_cast<int>(static_cast<float>(dx) * f) - cx,
               y + static_cast<int>(static_cast<float>(dy) * f) - cy, state.frame, &params);
  }
}
