// The flights of the creatures over their maps, scheduled on the frame time,
// and the landmark's hover and label, in the flat view and in the 3D view.
#include "client/world/view/flyovers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/map3d/map3d_view.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/screen_update_rules.h"

namespace flyover {
namespace {

// Starting values that update_flyovers copies into the slots once; later code reads the slot, not
// this table.
struct SlotSettings {
  std::int32_t kind;
  std::int16_t creature_type;
  float param;
  std::int32_t min_interval_ms;
  std::int32_t max_interval_ms;
};
// Indexed together with kFirstFlightMs by slot number, so Screen_OnGame::flyovers must not have
// more slots than there are rows. The waits between flights are 15 to almost 17 minutes for the
// first row and 10 to 15 minutes for the second.
constexpr SlotSettings kSlotSettings[2] = {
    {0, 73, 0.4f, 900000, 1000000},
    {1, 97, 0.4f, 600000, 900000},
};

// Limits the jump after a stalled frame: at 165 pixels a second a creature moves at most 33 pixels
// in one update.
constexpr float kMaxStepSeconds = 0.2f;
constexpr std::uint32_t kFrameMs = 90;
constexpr int kFrames = 8;
// A flight ends this far past the screen's edge.
constexpr float kRightExit = 449.0f;
// An absolute screen position, whereas kRightExit is added to the screen width.
constexpr float kLeftExit = -450.0f;

constexpr int kLandmarkFirstTileX = 80;
constexpr int kLandmarkLastTileX = 82;
constexpr int kLandmarkFirstTileY = 102;
constexpr int kLandmarkLastTileY = 104;
constexpr float kHoverMargin = 4.0f;
constexpr int kLabelLift = 4;
constexpr float kHighlight[3] = {1.4675f, 1.385f, 1.2237f};

// True when `a` is at or after `b` on the wrapping millisecond clock.
bool at_or_after(std::uint32_t a, std::uint32_t b) {
  // The signed difference keeps the order right across the wrap: a = 5 and b = 4294967290 differ
  // by 11, so a counts as later. This holds while the two times are less than 2^31 ms, about 24
  // days, apart.
  return static_cast<std::int32_t>(a - b) >= 0;
}

// Sets position, speed, size and direction for a new flight, leaving next_ms and last_ms to
// update_flyovers. Directions used here must also be the ones preloaded there.
void start_flight(FlyoverSlot& slot, int screen_width) {
  slot.active = 1;
  slot.frame = 0;
  if (slot.kind == 0) {
    slot.x = -350.0f;
    slot.vx = 165.0f;
    slot.vy = 90.75f;
    slot.scale = 2.5f;
    slot.direction = 4;
    // Starts between -200 and 19, at or above the top of the screen, because this kind also moves
    // downwards.
    slot.y = static_cast<float>(qm::shared::rand_value() % 220 - 200);
    return;
  }
  slot.vy = 0.0f;
  slot.scale = 1.4f;
  slot.y = static_cast<float>(qm::shared::rand_value() % 320 + 40);
  // The side is drawn only at launch, which is why both direction 3 and direction 7 are preloaded
  // for this kind.
  if (qm::shared::rand_value() % 2 == 0) {
    slot.x = -300.0f;
    slot.vx = 200.0f;
    slot.direction = 3;
  } else {
    slot.x = static_cast<float>(screen_width - 1 + 300);
    slot.vx = -200.0f;
    slot.direction = 7;
  }
}

}  // namespace

bool is_flyover_map(const char* map_key) {
  return map_key != nullptr &&
         (std::strcmp(map_key, "2ndmiddle") == 0 || std::strcmp(map_key, "icebound") == 0);
}

bool is_landmark_map(const char* map_key) {
  return map_key != nullptr && std::strcmp(map_key, "2ndmiddle") == 0;
}

bool is_landmark_tile(int tile_x, int tile_y) {
  return tile_x >= kLandmarkFirstTileX && tile_x <= kLandmarkLastTileX &&
         tile_y >= kLandmarkFirstTileY && tile_y <= kLandmarkLastTileY;
}

bool landmark_box(std::array<map3d::box_corner, 8>& corners) {
  return map3d::instance_box(kLandmarkObject, kLandmarkX, kLandmarkY, kLandmarkRadius, corners);
}

// Corners that cannot be projected are left out, so the box covers just the usable ones. When
// there are none, box is left as the caller passed it.
bool landmark_screen_box(const std::array<map3d::box_corner, 8>& corners,
                         const qm::shared::render::ViewProjectionState& view, ScreenBox& box) {
  bool any = false;
  for (const map3d::box_corner& corner : corners) {
    qm::shared::render::ScreenPoint p;
    if (!qm::shared::render::project_to_screen(view, corner.x, corner.y, corner.height, p)) continue;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // The first usable corner seeds the box; starting from the zero defaults would stretch it to
    // the screen's origin.
    if (!any) {
      box = ScreenBox{p.x, p.x, p.y, p.y};
      any = true;
      continue;
    }
    box.min_x = std::min(box.min_x, p.x);
    box.max_x = std::max(box.max_x, p.x);
    box.min_y = std::min(box.min_y, p.y);
    box.max_y = std::max(box.max_y, p.y);
  }
  return any;
}

LandmarkLook landmark_look(const ScreenBox& box, int mouse_x, int mouse_y, int screen_width,
                           int screen_height) {
  LandmarkLook look;
  const auto mx = static_cast<float>(mouse_x);
  const auto my = static_cast<float>(mouse_y);
  // The margin widens the target on all sides: a box from 200 to 300 reacts from 196 to 304.
  look.hovered = mx >= box.min_x - kHoverMargin && mx <= box.max_x + kHoverMargin &&
                 my >= box.min_y - kHoverMargin && my <= box.max_y + kHoverMargin;
  // A box far off screen must not overflow the label's integers.
  constexpr float kFar = 1.0e6f;
  const float centre_x = std::clamp((box.min_x + box.max_x) / 2.0f, -kFar, kFar);
  look.label_x = static_cast<int>(std::lround(centre_x));
  look.label_y = static_cast<int>(std::lround(std::clamp(box.min_y, -kFar, kFar))) - kLabelLift;
  // Asks for some overlap with the screen, so a landmark that is partly cut off still has its
  // label.
  look.label_visible = box.max_x > 0.0f && box.min_x < static_cast<float>(screen_width - 1) &&
                       box.max_y > 0.0f && box.min_y < static_cast<float>(screen_height - 1);
  return look;
}

std::uint32_t random_span(std::uint32_t span) {
  // One draw of the source covers only 15 bits; two cover the longest wait.
  const auto high = static_cast<std::uint32_t>(qm::shared::rand_value());
  const auto low = static_cast<std::uint32_t>(qm::shared::rand_value());
  // The first draw supplies the upper bits and the second the lower 15, giving 30 bits; a single
  // draw could not reach a span such as 300000.
  const std::uint32_t value = high * (qm::shared::kRandMax + 1u) + low;
  // For the largest span, span + 1 would wrap to 0 and the remainder would divide by zero.
  return span == UINT32_MAX ? value : value % (span + 1u);
}

}  // namespace flyover

// Each creature type takes 56 numbers and directions count from 1, so type 73 in direction 4 gives
// 16440 + 4088 + 3 = 20531. That number is only the candidate; find_loaded_sprite_index decides
// what is returned.
int flyer_sprite_index(const CGame& game, const FlyoverSlot& slot, int direction) {
  // The body sprite of the creature type's first block.
  const int index = 16440 + slot.creature_type * 56 + direction - 1;
  return game.find_loaded_sprite_index(index, direction, slot.creature_type);
}

void preload_flyer_sprite(CGame& game, const FlyoverSlot& slot, int direction) {
  const int index = flyer_sprite_index(game, slot, direction);
  if (index < 0) return;
  qm::shared::sprite::ISprite* sprite = game.sprites.get(static_cast<std::uint64_t>(index));
  if (sprite == nullptr) return;
  sprite->load_async(qm::shared::render::view_projection_state().view_active);
}

void Screen_OnGame::update_flyovers() {
  if (game == nullptr) return;
  // Leaving the map cancels flights but keeps next_ms and the initialised flag, so the schedule
  // runs on elsewhere. A flight that came due meanwhile starts shortly after the return.
  if (!flyover::is_flyover_map(game->map_key.c_str())) {
    for (FlyoverSlot& slot : flyovers) {
      slot.active = 0;
      slot.last_ms = 0;
      slot.preloaded = 0;
    }
    return;
  }
  const std::uint32_t now = game->now_ms;
  if (flyovers_initialised == 0) {
    for (std::size_t i = 0; i < flyovers.size(); ++i) {
      const flyover::SlotSettings& settings = flyover::kSlotSettings[i];
      FlyoverSlot& slot = flyovers[i];
      slot.kind = settings.kind;
      slot.creature_type = settings.creature_type;
      slot.param = settings.param;
      slot.min_interval_ms = settings.min_interval_ms;
      slot.max_interval_ms = settings.max_interval_ms;
      slot.next_ms = now + flyover::kFirstFlightMs[i];
    }
    flyovers_initialised = 1;
  }
  const int screen_width = qm::shared::render::get_screen_layout().logical_width;
  for (FlyoverSlot& slot : flyovers) {
    float dt = 0.0f;
    // Zero means there was no previous step on this map, so the first update moves nothing.
    if (slot.last_ms != 0) {
      dt = std::min(static_cast<float>(now - slot.last_ms) / 1000.0f, flyover::kMaxStepSeconds);
    }
    slot.last_ms = now;
    if (slot.active != 0) {
      slot.x += slot.vx * dt;
      slot.y += slot.vy * dt;
      // Taken from the frame clock rather than the start of the flight: at 1000 ms, 1000 / 90 = 11
      // and 11 % 8 gives frame 3.
      slot.frame = static_cast<std::int32_t>((now / flyover::kFrameMs) % flyover::kFrames);
      const float right_exit = static_cast<float>(screen_width) + flyover::kRightExit;
      // The sign of the speed selects the edge to test, so a creature is retired only after
      // crossing the screen, not while still entering it.
      const bool gone = (slot.vx > 0.0f && slot.x > right_exit) ||
                        (slot.vx < 0.0f && slot.x < flyover::kLeftExit);
      if (gone) {
        slot.active = 0;
        slot.preloaded = 0;
        // The two clamps to 0 keep negative settings from turning into enormous unsigned waits.
        // The first slot waits 900000 ms plus a random 0 to 100000.
        const auto span = static_cast<std::uint32_t>(
            std::max(slot.max_interval_ms - slot.min_interval_ms, 0));
        slot.next_ms = now + static_cast<std::uint32_t>(std::max(slot.min_interval_ms, 0)) +
                       flyover::random_span(span);
      }
      continue;
    }
    if (slot.preloaded == 0 && flyover::at_or_after(now + flyover::kPreloadLeadMs, slot.next_ms)) {
      slot.preloaded = 1;
      if (slot.kind == 0) {
        preload_flyer_sprite(*game, slot, 4);
      } else {
        preload_flyer_sprite(*game, slot, 3);
        preload_flyer_sprite(*game, slot, 7);
      }
      // An overdue or nearly due flight is pushed back to give the sprite its full lead time:
      // next_ms at now + 1000 becomes now + 3000. The start check below then fails for this frame.
      if (!flyover::at_or_after(slot.next_ms, now + flyover::kPreloadLeadMs)) {
        slot.next_ms = now + flyover::kPreloadLeadMs;
      }
    }
    if (flyover::at_or_after(now, slot.next_ms)) flyover::start_flight(slot, screen_width);
  }
}

void Screen_OnGame::update_landmark() {
  // Both flags are cleared first, so each early return leaves the landmark unhovered; the paths
  // without a hover also clear the highlight, which would otherwise stay on.
  landmark_hovered = 0;
  landmark_label_visible = 0;
  if (game == nullptr || !flyover::is_landmark_map(game->map_key.c_str())) {
    map3d::clear_highlight();
    return;
  }
  const qm::shared::render::ViewProjectionState& view =
      qm::shared::render::view_projection_state();
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  bool hovered = false;
  std::array<map3d::box_corner, 8> corners{};
  // The tile test below also serves an active 3D view whose map has no such instance. If the box
  // exists but no corner can be projected, there is neither hover nor label.
  if (view.view_active && flyover::landmark_box(corners)) {
    flyover::ScreenBox box;
    if (flyover::landmark_screen_box(corners, view, box)) {
      const flyover::LandmarkLook look = flyover::landmark_look(
          box, mouse_x, mouse_y, layout.logical_width, layout.logical_height);
      hovered = look.hovered;
      landmark_label_x = look.label_x;
      landmark_label_y = look.label_y;
      landmark_label_visible = look.label_visible ? 1 : 0;
    }
  } else {
    const int tile_x = tile_under_pixel(mouse_x, view_origin_x, view_tile_x, view_pixel_x);
    const int tile_y = tile_under_pixel(mouse_y, view_origin_y, view_tile_y, view_pixel_y);
    hovered = flyover::is_landmark_tile(tile_x, tile_y);
    // Map pixels minus the camera give screen pixels: with the camera at x 2000 the label hangs at
    // 608. In this branch the label shows only while the landmark is hovered.
    landmark_label_x = flyover::kLandmarkLabelX - game->camera.x;
    landmark_label_y = flyover::kLandmarkLabelY - game->camera.y;
  }
  // A dialog under the mouse cancels the hover but not a label that the 3D box already made
  // visible.
  if (hovered && dialogs() != nullptr && dialogs()->is_point_over_dialog(mouse_x, mouse_y)) {
    hovered = false;
  }
  if (!hovered) {
    map3d::clear_highlight();
    return;
  }
  landmark_hovered = 1;
  // Hovering forces the label on, even if the box test above found it not visible.
  landmark_label_visible = 1;
  map3d::set_highlight(flyover::kLandmarkObject, flyover::kLandmarkX, flyover::kLandmarkY,
                       flyover::kLandmarkRadius, flyover::kHighlight[0], flyover::kHighlight[1],
                       flyover::kHighlight[2]);
}
