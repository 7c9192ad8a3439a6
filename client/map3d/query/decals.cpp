// The ground decals of the frame: pushed by effects and labels while the view
// is drawn, drawn and emptied by the decal pass.
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { decal_list().clear(); });
}  // namespace

std::vector<decal_t>& decal_list() {
  static std::vector<decal_t> list;
  return list;
}

void push_decal(const decal_t& decal) {
  if (!is_active()) return;
  decal_list().push_back(decal);
}

}  // namespace map3d
