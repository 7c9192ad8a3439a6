// The elemental circle under a casting object. The cast's spell code is in
// the cell only for the first frames, so the chosen circle is remembered per
// object until its animation starts over or it has not been drawn for a while.
#include <cstdint>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"

namespace {

namespace sprite = qm::shared::sprite;

// The cell window is 81 by 81, so valid current_cell_x and current_cell_y run from 0 to 80.
// Anything outside ends the draw before the map is asked for a cell.
constexpr int kWindowCells = 81;
constexpr int kFirstCircleSheet = 212;
constexpr int kCircleFrames = 16;
constexpr std::int64_t kKeepMs = 1000;

// What the last call for one object settled on, and the frame and clock time of that call. The
// next call compares itself with these to tell a running cast from a new one.
struct CircleMemory {
  int kind = 0;
  int frame = 0;
  std::int64_t time_ms = 0;
};

std::unordered_map<std::uint16_t, CircleMemory>& circles() {
  static std::unordered_map<std::uint16_t, CircleMemory> memory;
  return memory;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { circles().clear(); });

// Gives the offset from kFirstCircleSheet, with 0 for a code that has no circle. Codes 89 and 93
// both give 9, which is sheet 221.
int circle_kind(int spell_code) {
  switch (spell_code) {
    case 79: return 10;
    case 89:
    case 93: return 9;
    case 96: return 8;
    case 97: return 11;
    case 98: return 12;
    case 99: return 13;
    default: return 0;
  }
}

}  // namespace

// True means a circle is chosen for this object, even when nothing could be drawn yet because the
// sheet is still loading or lacks the frame.
bool CGame::draw_magic_circle(const CEntityRenderState& state, int x, int y) {
  if (map_data == nullptr || current_cell_x < 0 || current_cell_x >= kWindowCells ||
      current_cell_y < 0 || current_cell_y >= kWindowCells) {
    return false;
  }
  const MapCell* cell = map_data->cell_at_offset(current_cell_x, current_cell_y);
  if (cell == nullptr) return false;

  const int code = cell->action_args[0];
  const std::int64_t now = qm::shared::get_time_ms();
  const auto [entry, added] = circles().try_emplace(state.object_id);
  CircleMemory& memory = entry->second;
  // Code 79 on the first frame stores kind 10. Later frames carrying code 0 fail all four tests
  // and keep it. Once the frame number drops or more than 1000 ms pass, code 0 is looked up as
  // well and clears the circle.
  if (added || code != 0 || state.frame < memory.frame || now - memory.time_ms > kKeepMs) {
    memory.kind = circle_kind(code);
  }
  // Stored even when no circle is chosen, since the next call measures its restart and its pause
  // against this one.
  memory.frame = state.frame;
  memory.time_ms = now;

  if (memory.kind == 0) return false;
  sprite::ISprite* sheet = effect_sprites.get(static_cast<std::uint64_t>(kFirstCircleSheet + memory.kind));
  if (sheet == nullptr) return false;
  if (!sheet->is_loaded()) {
    sheet->load_async(false);
    return true;
  }
  // Frame 18 shows circle frame 2. The remainder of a negative frame stays negative in C++, so the
  // lower bound has to be tested too.
  const int frame = state.frame % kCircleFrames;
  if (frame < 0 || frame >= sheet->frame_count()) return true;
  sprite::SpriteDrawParams solid;
  solid.smooth = true;
  solid.no_depth_list = true;
  sheet->draw(x, y + 1, frame, &solid);
  sprite::SpriteDrawParams glow;
  glow.alpha = 0.4f;
  glow.blend_mode = 1;
  sheet->draw(x, y + 1, frame, &glow);
  return true;
}
