// The ground decals of the frame: pushed by effects and labels while the view
// is drawn, drawn and emptied by the decal pass.
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { decal_list().clear(); });

// The server decides how many marks and effects lie on the ground, and
// each decal samples its grid on the relief: past this many in one frame
// the rest are left out of it.
constexpr std::size_t kMaxDecals = kMaxDecalsAFrame;

bool reaches_view(const decal_t& d) {
  if (in_view_area(d.x, d.y)) return true;
  for (const float su : {-1.0f, 1.0f}) {
    for (const float sv : {-1.0f, 1.0f}) {
      const float x = d.x + su * d.axis_u[0] + sv * d.axis_v[0];
      const float y = d.y + su * d.axis_u[1] + sv * d.axis_v[1];
      if (in_view_area(x, y)) return true;
    }
  }
  return false;
}
}  // namespace

std::vector<decal_t>& decal_list() {
  static std::vector<decal_t> list;
  return list;
}

void push_decal(const decal_t& decal) {
  if (!is_active()) return;
  std::vector<decal_t>& list = decal_list();
  if (list.size() >= kMaxDecals || !reaches_view(decal)) return;
  list.push_back(decal);
}

}  // namespace map3d
