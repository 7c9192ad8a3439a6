// The guide's one process-wide state, and its end at the end of a stay.
#include "client/windows/tutorial/navi.h"

#include <utility>

namespace qm::client::navi {

NaviState& state() {
  static NaviState instance;
  return instance;
}

void forget_stay() {
  NaviState& s = state();
  NaviState next;
  next.loaded = s.loaded;
  next.steps = std::move(s.steps);
  next.menu_helps = std::move(s.menu_helps);
  next.city_maps = std::move(s.city_maps);
  next.drag_dx = s.drag_dx;
  next.drag_dy = s.drag_dy;
  next.seen_keys = std::move(s.seen_keys);
  next.seen_owner = std::move(s.seen_owner);
  next.seen_loaded = s.seen_loaded;
  s = std::move(next);
}

}  // namespace qm::client::navi
