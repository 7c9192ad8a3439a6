/*
 * Supplies the map's basic parts: timing tables, the frame clock of an animation, the start of a
 * slide between tiles, and bounds-checked lookup of window cells and grid tiles. The constructor
 * allocates both arrays at full size and fills action_timing from the rows below, so a lookup
 * needs only a range check and gives null outside it. Animations and slides read no clock
 * themselves; the caller passes the time in milliseconds. A slide begins with the object already
 * on its new tile and displaced from it by a pixel offset.
 */
#include "client/world/map/map_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "client/assets/clock.h"

namespace {

constexpr PixelOffset kTileSteps[9] = {{0, 0},  {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// Bytes of the appearance record and the drawing block that a new cell marks.
constexpr std::size_t kFreshAppearanceBytes[] = {39, 62};
constexpr std::size_t kEquipmentWordFirst = 28;
constexpr std::size_t kEquipmentWords = 8;

void mark_fresh_drawing(std::array<std::uint8_t, kMapDrawingBytes>& drawing) {
  for (std::size_t n = 0; n < kEquipmentWords; ++n) {
    const std::size_t at = kEquipmentWordFirst + 4 * n;
    drawing[at] = 0;
    drawing[at + 1] = 0;
    // The companion word: -1 = no equipment colour.
    drawing[at + 2] = 0xFF;
    drawing[at + 3] = 0xFF;
  }
}

// The slide length for a start offset: the base scaled by the larger offset
// over a whole tile, the base itself for none or exactly one tile.
std::uint32_t scaled_duration(std::uint32_t base, float offset_x, float offset_y) {
  // Keeps the speed even for partial slides: base 120 with offsets (16, -8) takes 60 ms, and 48
  // pixels take 180.
  const double m = std::max(std::fabs(double{offset_x}), std::fabs(double{offset_y}));
  if (m == 0.0 || m == 32.0) return base;
  const double scaled = static_cast<double>(base) * m / 32.0;
  // Written as a negated test so that NaN also lands here; converting NaN or too large a value to
  // an unsigned integer would be undefined.
  if (!(scaled < 4294967295.0)) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(scaled);
}

struct TimingRow {
  std::initializer_list<int> types;
  // stand, walk, attack, damage, dying as {max_frame, frame_ms}.
  ActionTiming stand, walk, attack, damage, dying;
};

// {0, 0} marks an action the type does not have.
const TimingRow kTimingRows[] = {
    {{10}, {3, 240}, {7, 63}, {3, 90}, {7, 150}, {7, 240}},
    {{11}, {3, 150}, {7, 70}, {3, 90}, {7, 150}, {7, 180}},
    {{12}, {3, 210}, {7, 60}, {3, 120}, {7, 150}, {7, 180}},
    {{13}, {3, 210}, {7, 60}, {3, 90}, {7, 150}, {7, 180}},
    {{14}, {3, 180}, {7, 60}, {3, 120}, {7, 150}, {7, 180}},
    {{15}, {7, 180}, {7, 60}, {3, 150}, {3, 180}, {7, 180}},
    {{16}, {3, 120}, {7, 55}, {3, 120}, {7, 150}, {7, 180}},
    {{17}, {3, 120}, {7, 40}, {3, 120}, {7, 150}, {7, 180}},
    {{18}, {3, 210}, {7, 90}, {3, 150}, {7, 150}, {7, 180}},
    {{19, 20}, {7, 250}, {7, 60}, {3, 150}, {3, 180}, {7, 180}},
    {{21, 22, 23}, {3, 250}, {7, 60}, {3, 120}, {7, 150}, {7, 180}},
    {{24, 93}, {7, 150}, {7, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{25, 26, 90}, {7, 250}, {7, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{27}, {3, 250}, {7, 50}, {3, 120}, {7, 120}, {7, 180}},
    {{28}, {3, 250}, {7, 60}, {5, 60}, {7, 120}, {9, 100}},
    {{29, 30}, {3, 250}, {7, 60}, {5, 120}, {7, 120}, {9, 100}},
    {{31}, {3, 250}, {7, 60}, {7, 120}, {7, 120}, {9, 100}},
    {{32, 98}, {3, 250}, {7, 60}, {7, 120}, {7, 120}, {11, 100}},
    {{33}, {3, 250}, {7, 80}, {7, 120}, {7, 120}, {11, 100}},
    {{34}, {3, 240}, {7, 80}, {3, 90}, {7, 150}, {7, 240}},
    {{35}, {9, 80}, {3, 20}, {3, 80}, {7, 80}, {7, 80}},
    {{36, 37, 38, 39, 40, 41}, {0, 250}, {0, 60}, {3, 120}, {0, 150}, {6, 200}},
    {{42}, {0, 250}, {0, 60}, {3, 120}, {0, 150}, {0, 200}},
    {{43, 48, 49, 50}, {7, 250}, {7, 60}, {7, 60}, {10, 120}, {9, 100}},
    {{44, 45, 46, 47}, {7, 250}, {7, 55}, {7, 60}, {10, 120}, {9, 100}},
    {{51}, {0, 250}, {7, 60}, {4, 60}, {0, 120}, {6, 100}},
    {{52}, {7, 250}, {7, 60}, {9, 70}, {7, 120}, {14, 100}},
    {{53}, {7, 250}, {7, 60}, {12, 60}, {7, 120}, {10, 70}},
    {{54}, {7, 250}, {7, 60}, {9, 60}, {7, 120}, {10, 100}},
    {{55}, {7, 250}, {7, 30}, {7, 100}, {7, 100}, {10, 150}},
    {{56}, {7, 250}, {7, 60}, {7, 60}, {7, 100}, {10, 150}},
    {{57}, {7, 300}, {7, 60}, {7, 100}, {7, 100}, {10, 150}},
    {{58, 59, 70, 71, 73, 74, 75, 76, 77, 78, 79, 80, 97},
     {7, 250}, {7, 70}, {7, 100}, {7, 100}, {10, 150}},
    {{60}, {7, 250}, {7, 80}, {7, 100}, {7, 100}, {10, 150}},
    {{61}, {7, 200}, {7, 70}, {7, 120}, {7, 60}, {10, 150}},
    {{62}, {7, 200}, {7, 55}, {7, 60}, {7, 60}, {10, 150}},
    {{63}, {7, 200}, {7, 55}, {7, 80}, {7, 60}, {8, 150}},
    {{64}, {40, 200}, {7, 160}, {3, 200}, {3, 200}, {3, 200}},
    {{65}, {7, 200}, {7, 100}, {7, 105}, {7, 60}, {10, 150}},
    {{66}, {7, 100}, {7, 90}, {7, 80}, {7, 60}, {18, 65}},
    {{67}, {3, 200}, {7, 80}, {3, 80}, {3, 60}, {6, 65}},
    {{68}, {3, 200}, {3, 70}, {3, 80}, {3, 60}, {6, 65}},
    {{69}, {3, 200}, {7, 70}, {3, 80}, {3, 60}, {6, 65}},
    {{72}, {7, 100}, {7, 70}, {7, 80}, {7, 60}, {10, 65}},
    {{81}, {7, 250}, {7, 70}, {7, 100}, {7, 100}, {18, 180}},
    {{82, 83, 84, 85, 86, 87, 88, 89}, {7, 250}, {7, 70}, {7, 100}, {7, 100}, {10, 180}},
    {{91}, {7, 250}, {7, 0}, {0, 0}, {7, 100}, {10, 180}},
    {{92}, {15, 100}, {7, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{99}, {3, 250}, {7, 80}, {7, 120}, {7, 120}, {9, 100}},
    {{110}, {7, 40}, {7, 80}, {3, 120}, {7, 150}, {7, 180}},
};

// Gives every type a walk of {7, 0} first, then lets the rows overwrite it. Types without a row
// keep zeros elsewhere, and a zero frame time means AnimationState::step never advances. If a type
// stood in two rows the later would win. Type numbers index the table unchecked, so they must stay
// below kTimingTypes.
void fill_action_timing(ActionTimingTable& table) {
  for (auto& row : table) row[1] = {7, 0};
  for (const TimingRow& r : kTimingRows) {
    for (int type : r.types) {
      auto& row = table[static_cast<std::size_t>(type)];
      // The columns are action numbers, not row positions: for type 10, attack {3, 90} goes to
      // column 3 and dying {7, 240} to column 10.
      row[0] = r.stand;
      row[1] = r.walk;
      row[3] = r.attack;
      row[6] = r.damage;
      row[10] = r.dying;
    }
  }
}

}  // namespace

PixelOffset direction_tile_step(int direction) {
  if (direction < 1 || direction > 8) return {};
  return kTileSteps[direction];
}

PixelOffset direction_pixel_offset(int direction) {
  const PixelOffset step = direction_tile_step(direction);
  // Direction 3 steps by (1, 0) and so starts at (-32, 0), one 32-pixel tile to the west.
  return {-32 * step.x, -32 * step.y};
}

// Action 9 and unknown values share the timing of action 0, so the frame time returned is always
// above zero.
ActionTiming player_action_timing(int action) {
  switch (action) {
    case 0: return {14, 60};
    case 1: return {7, 67};
    case 2: return {7, 37};
    case 3: return {7, 78};
    case 4: return {15, 88};
    case 5: return {3, 75};
    case 6: return {7, 70};
    case 7: return {3, 50};
    case 8: return {7, 78};
    case 10: return {7, 100};
    default: return {14, 60};
  }
}

// ---------------------------------------------------------------- animation

void AnimationState::clear() { *this = AnimationState{}; }

// Restarts the animation even when the action is the same. A last_step_ms of 0 tells step that the
// clock has not started, 255 stands for no earlier frame, and clearing finished lets a played-out
// one-shot run again.
void AnimationState::set(std::uint8_t new_action, std::uint8_t new_direction,
                         std::int16_t new_max_frame, std::int16_t new_frame_ms,
                         std::uint8_t new_loop, std::uint8_t start_frame) {
  action = new_action;
  direction = new_direction;
  max_frame = new_max_frame;
  frame_ms = new_frame_ms;
  loop = new_loop;
  frame = start_frame;
  previous_frame = 255;
  last_step_ms = 0;
  finished = 0;
}

bool AnimationState::step(std::uint32_t now) {
  if (finished != 0 || frame_ms <= 0) return false;
  previous_frame = frame;
  // The first call only starts the clock, so the start frame is shown for its full time.
  if (last_step_ms == 0) {
    last_step_ms = now;
    return false;
  }
  const std::uint32_t elapsed = now - last_step_ms;
  const auto per_frame = static_cast<std::uint32_t>(frame_ms);
  if (elapsed <= per_frame) return false;
  // At 100 ms a frame, 101 to 199 ms advance one, 250 two, and 300 or more three. The leftover
  // time is dropped because last_step_ms becomes now, so a long stall is not replayed.
  const std::uint32_t advance = elapsed < 2 * per_frame ? 1 : std::min<std::uint32_t>(elapsed / per_frame, 3);
  last_step_ms = now;
  frame = static_cast<std::uint8_t>(frame + advance);
  if (static_cast<std::int8_t>(frame) > max_frame) {
    if (loop != 0) {
      // Overshoot is not carried into the next round: from frame 6 with max_frame 7, advancing
      // three gives 9 and restarts at 0.
      frame = 0;
    } else {
      // The frame stays where it ran to, 8 to 10 for a max_frame of 7, and step does nothing more
      // until set or clear.
      finished = 1;
    }
  }
  return frame != previous_frame;
}

// ---------------------------------------------------------------- motion

void MotionOffset::clear() { *this = MotionOffset{}; }

// Unlike clear, this keeps direction, start_ms, duration_ms and draw_value.
void MotionOffset::snap_to_center() {
  active = 0;
  returning = 0;
  progress = 0.0f;
  start_x = start_y = 0.0f;
  offset_x = offset_y = 0.0f;
  draw_flag = 0;
}

void MotionOffset::start_step(std::uint8_t new_direction, std::uint32_t now,
                              std::uint32_t duration) {
  const PixelOffset start = direction_pixel_offset(new_direction);
  active = 1;
  direction = new_direction;
  returning = 0;
  progress = 0.0f;
  start_ms = now;
  duration_ms = duration;
  start_x = offset_x = static_cast<float>(start.x);
  start_y = offset_y = static_cast<float>(start.y);
}

void MotionOffset::start_slide(std::uint8_t new_direction, std::uint32_t now,
                               std::uint32_t base_duration, float from_x, float from_y) {
  active = 1;
  direction = new_direction;
  returning = 0;
  progress = 0.0f;
  start_ms = now;
  start_x = offset_x = from_x;
  start_y = offset_y = from_y;
  duration_ms = scaled_duration(base_duration, from_x, from_y);
}

void MotionOffset::restart_from_current(std::uint32_t now) {
  start_x = offset_x;
  start_y = offset_y;
  active = 1;
  returning = 1;
  progress = 0.0f;
  start_ms = now;
  // The return is shorter the nearer the object is: offsets (-20, 10) take 75 ms. At exactly zero
  // offset the full 120 is used.
  duration_ms = scaled_duration(120, offset_x, offset_y);
}

// ---------------------------------------------------------------- cells

MapCell::MapCell() {
  // The value 255 replaces the header's zero fill for the living object and the corpse alike, so a
  // cell filled with zero bytes is not the same as a new one.
  for (std::size_t at : kFreshAppearanceBytes) {
    appearance[at] = 255;
    corpse_appearance[at] = 255;
  }
  mark_fresh_drawing(drawing);
  mark_fresh_drawing(corpse_drawing);
}

// ---------------------------------------------------------------- map data

CMapData::CMapData(CGame* owner)
    : cells(static_cast<std::size_t>(kObjectWindowCells)),
      tiles(static_cast<std::size_t>(kMapGridSize) * kMapGridSize),
      game(owner) {
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  frame_ms = now;
  tick_ms = now;
  local_step_ms = 0;
  fill_action_timing(action_timing);
}

CMapData::~CMapData() = default;

MapCell* CMapData::cell_at_offset(int dx, int dy) {
  if (dx < 0 || dy < 0 || dx >= kObjectWindowSize || dy >= kObjectWindowSize) return nullptr;
  // dx is the outer index: (2, 5) is cell 167 and (80, 80) is 6560, the last. The pointer holds
  // only while cells is not resized.
  return &cells[static_cast<std::size_t>(dx) * kObjectWindowSize + static_cast<std::size_t>(dy)];
}

const MapCell* CMapData::cell_at_offset(int dx, int dy) const {
  return const_cast<CMapData*>(this)->cell_at_offset(dx, dy);
}

MapCell* CMapData::cell_at(int tile_x, int tile_y) {
  // Widened: any int tile and pivot give a difference without overflow.
  const std::int64_t dx = std::int64_t{tile_x} - pivot_x;
  const std::int64_t dy = std::int64_t{tile_y} - pivot_y;
  // Checked before narrowing, since a distant difference cut to int could land inside the window.
  // With pivot 100, tile 180 is the last one inside and 181 gives null; with pivot kNoView, grid
  // tiles 0 to 751 all lie outside.
  if (dx < 0 || dy < 0 || dx >= kObjectWindowSize || dy >= kObjectWindowSize) return nullptr;
  return cell_at_offset(static_cast<int>(dx), static_cast<int>(dy));
}

const MapCell* CMapData::cell_at(int tile_x, int tile_y) const {
  return const_cast<CMapData*>(this)->cell_at(tile_x, tile_y);
}

MapTile* CMapData::tile_at(int x, int y) {
  if (x < 0 || y < 0 || x >= kMapGridSize || y >= kMapGridSize) return nullptr;
  return &tiles[static_cast<std::size_t>(x) * kMapGridSize + static_cast<std::size_t>(y)];
}

const MapTile* CMapData::tile_at(int x, int y) const {
  return const_cast<CMapData*>(this)->tile_at(x, y);
}
