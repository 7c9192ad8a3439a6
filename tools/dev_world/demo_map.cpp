// Stub: replaced by the game side's helper.
#include "tools/dev_world/demo_map.h"

namespace qm::dev_world {

DemoMap DemoMap::load(const std::filesystem::path&) { return open_field(64, 64); }
DemoMap DemoMap::open_field(int width, int height) {
  DemoMap map;
  map.width_ = width;
  map.height_ = height;
  map.blocked_.assign(static_cast<std::size_t>(width) * height, 0);
  return map;
}
bool DemoMap::walkable(int x, int y) const {
  return inside(x, y) && blocked_[static_cast<std::size_t>(y) * width_ + x] == 0;
}
void DemoMap::set_blocked(int x, int y, bool blocked) {
  if (inside(x, y)) blocked_[static_cast<std::size_t>(y) * width_ + x] = blocked ? 1 : 0;
}

}  // namespace qm::dev_world
