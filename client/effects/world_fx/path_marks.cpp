// The marks are not drawn yet: only where the last click mark stands and
// whether the path is fading are kept.
#include "client/effects/world_fx/path_marks.h"

#include "client/base/static_reset.h"

namespace {

PathMarksState& marks() {
  static PathMarksState state;
  return state;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { marks() = PathMarksState{}; });

}  // namespace

void show_click_mark(int tile_x, int tile_y) {
  PathMarksState& s = marks();
  s.mark_x = tile_x;
  s.mark_y = tile_y;
  ++s.marks_shown;
  s.fading = false;
}

void fade_path_marks() {
  PathMarksState& s = marks();
  s.fading = true;
  ++s.fades;
}

void update_path_marks() {}

const PathMarksState& path_marks_state() { return marks(); }
