// The marks are not drawn yet: only whether the path is fading is kept.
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

void fade_path_marks() {
  PathMarksState& s = marks();
  s.fading = true;
  ++s.fades;
}

void update_path_marks() {}

const PathMarksState& path_marks_state() { return marks(); }
